/*
 * Draws a filled and stroked box with a shadow, inset by 5 on each side of a see-through view so
 * that the stroke and shadow have room. Each corner is rounded only if its flag is set.
 */
#include "unitconverter/rounded_view.h"

#include <algorithm>

#include "graphics/context.h"

RoundedView::RoundedView(const ui::Rect& frame) : ui::View(frame) {
    ui::View::setOpaque(false);
    ui::View::setBackgroundColor(ui::Color::clear());
}

double RoundedView::usedCornerRadius() const {
    const ui::Rect b = bounds();
    const double w = std::max(0.0, b.width() - 10), h = std::max(0.0, b.height() - 10);
    // Half the shorter side is the limit: a 30 by 100 view has a 20 by 90 box, so a cornerRadius
    // of 20 comes out as 10.
    return std::min({cornerRadius, w / 2, h / 2});
}

void RoundedView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    (void)dirty;
    const ui::Rect b = bounds();
    const ui::Rect shape(5, 5, b.width() - 10, b.height() - 10);
    if (shape.width() <= 0 || shape.height() <= 0) return;
    ctx.save();
    ctx.setLineWidth(strokeWidth);
    ctx.setStrokeColor(strokeColor);
    ctx.setFillColor(rectColor);
    ctx.setShadow({-1, 1}, 4);
    unsigned corners = 0;
    if (bHigherLeftCorner) corners |= gfx::kCornerTopLeft;
    if (bHigherRightCorner) corners |= gfx::kCornerTopRight;
    if (bLowerRightCorner) corners |= gfx::kCornerBottomRight;
    if (bLowerLeftCorner) corners |= gfx::kCornerBottomLeft;
    ctx.beginPath();
    ctx.addRoundedRect(shape, usedCornerRadius(), corners);
    ctx.drawPath(gfx::PathDrawingMode::FillStroke);
    ctx.restore();
}
