// A translucent rounded rectangle with a stroked border and a soft shadow,
// each corner rounded or square on demand. Its own background stays clear:
// setting another one has no effect.
#pragma once

#include "ui/view.h"

class RoundedView : public ui::View {
public:
    explicit RoundedView(const ui::Rect& frame = ui::Rect());

    ui::Color strokeColor = ui::Color::whiteColor();
    ui::Color rectColor = ui::Color(0, 0, 0, 0.7);
    double strokeWidth = 2;
    double cornerRadius = 5;
    bool bLowerLeftCorner = true;
    bool bLowerRightCorner = true;
    bool bHigherLeftCorner = true;
    bool bHigherRightCorner = true;

    // The radius drawn: cornerRadius, clamped to half the inset shape's
    // width and height.
    double usedCornerRadius() const;

    void setBackgroundColor(std::optional<ui::Color> color) override { (void)color; }
    void setOpaque(bool opaque) override { (void)opaque; }
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
};
