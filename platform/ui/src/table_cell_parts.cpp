/*
 * Draws the small pieces of table rows with paths and gradients, placed from each view's bounds.
 * The setters return early when nothing changes and otherwise ask for a redraw, so they can be
 * called repeatedly at little cost. The reorder grip draws its bars and passes touches to a
 * handler, which has to do the actual moving. The Delete button's picture is rendered once per
 * state and kept, while the grouped background is painted straight into the caller's context.
 */
#include "table_cell_parts.h"

#include <cmath>

#include "graphics/bitmap.h"

namespace ui::table_parts {

namespace {
const Color kChevron = Color::rgb255(128, 128, 128);
const Color kCheck = Color::rgb255(50, 79, 133);
const Color kDeleteRed = Color::rgb255(226, 35, 35);
const Color kInsertGreen = Color::rgb255(50, 176, 56);
const Color kGrip = Color::rgb255(150, 150, 150);
const Color kStripeBase = Color::rgb255(197, 204, 212);
const Color kStripeLight = Color::rgb255(203, 210, 216);
// Each period of 7 holds a light stripe 3 wide, which leaves 4 of the base colour.
constexpr double kStripePeriod = 7;
constexpr double kStripeWidth = 3;
}  // namespace

// Only the outer ends of a group are rounded. A middle row gets 0, which SelectionBackground takes
// as square on every side.
unsigned cornersFor(TableViewCellGroupPosition position) {
    switch (position) {
        case TableViewCellGroupPosition::Single:
            return gfx::kAllCorners;
        case TableViewCellGroupPosition::Top:
            return gfx::kCornerTopLeft | gfx::kCornerTopRight;
        case TableViewCellGroupPosition::Bottom:
            return gfx::kCornerBottomLeft | gfx::kCornerBottomRight;
        case TableViewCellGroupPosition::Middle:
            break;
    }
    return 0;
}

// ---------------------------------------------------------------- accessories

StandardAccessory::StandardAccessory(TableViewCellAccessoryType type) : type_(type) {
    setOpaque(false);
    // Only the detail button acts by itself; the other types leave touches to the views behind
    // them.
    setUserInteractionEnabled(type == TableViewCellAccessoryType::DetailDisclosureButton);
    // Depends on type_, already set by the initialiser, since the size is chosen from it.
    sizeToFit();
}

// The offered size is ignored: each type has one fixed size, and None takes no room.
Size StandardAccessory::sizeThatFits(Size) const {
    switch (type_) {
        case TableViewCellAccessoryType::DisclosureIndicator:
            return {10, 14};
        case TableViewCellAccessoryType::Checkmark:
            return {15, 14};
        case TableViewCellAccessoryType::DetailDisclosureButton:
            return {29, 31};
        case TableViewCellAccessoryType::None:
            break;
    }
    return {0, 0};
}

// The negative insets enlarge the area: a button of 29 by 31 answers touches in 45 by 43.
bool StandardAccessory::pointInside(Point p, const Event*) const {
    // The small round button takes touches a little around it.
    return bounds().insetBy(-8, -6).contains(p);
}

void StandardAccessory::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    ctx.setLineCap(gfx::LineCap::Round);
    switch (type_) {
        case TableViewCellAccessoryType::DisclosureIndicator: {
            // White on a selected row, like the row's text.
            ctx.setStrokeColor(isHighlighted() ? Color::whiteColor() : kChevron);
            ctx.setLineWidth(3);
            ctx.beginPath();
            // In bounds of 10 by 14 the line runs (2, 2), (7, 7), (2, 12). The margins leave room
            // for half the line width, 1.5, so the round ends are not cut off.
            ctx.moveTo({b.x() + 2, b.y() + 2});
            ctx.lineTo({b.maxX() - 3, b.midY()});
            ctx.lineTo({b.x() + 2, b.maxY() - 2});
            ctx.strokePath();
            break;
        }
        case TableViewCellAccessoryType::Checkmark: {
            ctx.setStrokeColor(isHighlighted() ? Color::whiteColor() : kCheck);
            ctx.setLineWidth(3);
            ctx.beginPath();
            // In bounds of 15 by 14 this is a short stroke from (2, 8) down to (6, 12), then a
            // long one up to (13, 2).
            ctx.moveTo({b.x() + 2, b.midY() + 1});
            ctx.lineTo({b.x() + 6, b.maxY() - 2});
            ctx.lineTo({b.maxX() - 2, b.y() + 2});
            ctx.strokePath();
            break;
        }
        case TableViewCellAccessoryType::DetailDisclosureButton: {
            // In bounds of 29 by 31 the disc spans x 3.5 to 25.5 and y 4.5 to 26.5, which leaves
            // space around it for the shadow.
            Rect circle(b.midX() - 11, b.midY() - 11, 22, 22);
            ctx.save();
            ctx.setShadow({0, 1}, 2, Color(0, 0, 0, 0.4));
            ctx.setFillColor(Color::whiteColor());
            ctx.fillEllipseInRect(circle);
            ctx.restore();
            // The restore above has ended the shadow, so only the white disc casts one. The
            // coloured disc is 2 smaller on each side, which leaves a white ring.
            ctx.save();
            ctx.beginPath();
            ctx.addEllipseInRect(circle.insetBy(2, 2));
            ctx.clip();
            Color top = isHighlighted() ? Color::rgb255(20, 70, 170) : Color::rgb255(80, 140, 240);
            Color bottom = isHighlighted() ? Color::rgb255(10, 40, 120) : Color::rgb255(20, 80, 200);
            ctx.drawLinearGradient(Gradient::evenly({top, bottom}), {0, circle.y()}, {0, circle.maxY()});
            ctx.restore();
            ctx.setStrokeColor(Color::whiteColor());
            ctx.setLineWidth(2.5);
            ctx.beginPath();
            ctx.moveTo({circle.midX() - 2, circle.midY() - 5});
            ctx.lineTo({circle.midX() + 3, circle.midY()});
            ctx.lineTo({circle.midX() - 2, circle.midY() + 5});
            ctx.strokePath();
            break;
        }
        case TableViewCellAccessoryType::None:
            break;
    }
}

// ---------------------------------------------------------------- editing control

EditingControl::EditingControl(TableViewCellEditingStyle style) : style_(style) { setOpaque(false); }

void EditingControl::setEditingStyle(TableViewCellEditingStyle style) {
    if (style == style_) return;
    style_ = style;
    setNeedsDisplay();
}

void EditingControl::setTurned(bool turned) {
    if (turned == turned_) return;
    turned_ = turned;
    setNeedsDisplay();
}

void EditingControl::draw(gfx::Context& ctx, const Rect&) {
    if (style_ == TableViewCellEditingStyle::None) return;
    Rect b = bounds();
    // The disc sits 6 from the left edge and is not centred across, so it stays in place when the
    // view's width changes.
    Rect circle(b.x() + 6, b.midY() - 10, 20, 20);
    ctx.save();
    ctx.setShadow({0, 1}, 1.5, Color(0, 0, 0, 0.35));
    ctx.setFillColor(Color::whiteColor());
    ctx.fillEllipseInRect(circle);
    ctx.restore();
    // None has already returned, so what is not Delete here is Insert.
    Color fill = style_ == TableViewCellEditingStyle::Delete ? kDeleteRed : kInsertGreen;
    ctx.save();
    ctx.beginPath();
    ctx.addEllipseInRect(circle.insetBy(2, 2));
    ctx.clip();
    ctx.drawLinearGradient(Gradient::evenly({fill.withAlpha(0.85), fill}), {0, circle.y()}, {0, circle.maxY()});
    ctx.restore();
    ctx.setFillColor(Color::whiteColor());
    Point c = circle.center();
    // Insert is tested first, so turned_ affects only the delete sign. Both bars are 10 by 3 and
    // centred on c; together they make the plus, and either one alone is the minus.
    if (style_ == TableViewCellEditingStyle::Insert) {
        ctx.fillRect(Rect(c.x - 5, c.y - 1.5, 10, 3));
        ctx.fillRect(Rect(c.x - 1.5, c.y - 5, 3, 10));
    } else if (turned_) {
        ctx.fillRect(Rect(c.x - 1.5, c.y - 5, 3, 10));
    } else {
        ctx.fillRect(Rect(c.x - 5, c.y - 1.5, 10, 3));
    }
}

// ---------------------------------------------------------------- reorder grip

ReorderGrip::ReorderGrip(Handler handler) : handler_(std::move(handler)) { setOpaque(false); }

void ReorderGrip::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    ctx.setFillColor(kGrip);
    // Three bars, 18 wide and 2 tall, 5 apart: with midY at 22 their tops lie at 16, 21 and 26.
    for (int i = -1; i <= 1; ++i) ctx.fillRect(Rect(b.midX() - 9, b.midY() + i * 5 - 1, 18, 2));
}

// The four touch methods differ only in the phase they report. They send the first touch in window
// coordinates, because coordinates local to a grip that moves with its row would shift under the
// finger. An empty handler means touches are ignored.
void ReorderGrip::touchesBegan(const TouchList& touches, const Event&) {
    if (handler_) handler_(TouchPhase::Began, touches.front()->locationInView(nullptr));
}

void ReorderGrip::touchesMoved(const TouchList& touches, const Event&) {
    if (handler_) handler_(TouchPhase::Moved, touches.front()->locationInView(nullptr));
}

void ReorderGrip::touchesEnded(const TouchList& touches, const Event&) {
    if (handler_) handler_(TouchPhase::Ended, touches.front()->locationInView(nullptr));
}

// Kept apart from Ended, so the handler can tell an interrupted drag from a drop.
void ReorderGrip::touchesCancelled(const TouchList& touches, const Event&) {
    if (handler_) handler_(TouchPhase::Cancelled, touches.front()->locationInView(nullptr));
}

// ---------------------------------------------------------------- selection

SelectionBackground::SelectionBackground(TableViewCellSelectionStyle style) : style_(style) {
    setOpaque(false);
    // Purely a backdrop: it must not take touches meant for the row.
    setUserInteractionEnabled(false);
}

void SelectionBackground::setStyle(TableViewCellSelectionStyle style) {
    if (style == style_) return;
    style_ = style;
    setNeedsDisplay();
}

// Takes corner bits of the kind cornersFor returns.
void SelectionBackground::setCorners(unsigned corners) {
    if (corners == corners_) return;
    corners_ = corners;
    setNeedsDisplay();
}

void SelectionBackground::draw(gfx::Context& ctx, const Rect&) {
    if (style_ == TableViewCellSelectionStyle::None) return;
    Rect b = bounds();
    Color top = style_ == TableViewCellSelectionStyle::Blue ? Color::rgb255(5, 140, 245) : Color::rgb255(205, 205, 205);
    Color bottom = style_ == TableViewCellSelectionStyle::Blue ? Color::rgb255(1, 93, 230) : Color::rgb255(170, 170, 170);
    ctx.save();
    // With no corner bits the clip is skipped and the gradient fills the full rectangle. The save
    // and restore around this keep the clip from affecting later drawing.
    if (corners_) {
        ctx.beginPath();
        ctx.addRoundedRect(b, kGroupRadius, corners_);
        ctx.clip();
    }
    ctx.drawLinearGradient(Gradient::evenly({top, bottom}), {0, b.y()}, {0, b.maxY()});
    ctx.restore();
}

// ---------------------------------------------------------------- pictures

Image deleteButtonImage(bool pressed) {
    // One slot per state, 0 for normal and 1 for pressed, kept as long as the program runs. A null
    // image means that state has not been drawn yet.
    static Image images[2];
    Image& image = images[pressed ? 1 : 0];
    if (!image.isNull()) return image;
    gfx::Bitmap bitmap({20, 30}, 2);
    {
        // The inner scope destroys the context before the bitmap is made into an image, so drawing
        // has ended by then.
        gfx::Context ctx(bitmap);
        // Inset by half a unit so the outline, 1 wide and centred on this edge, covers whole
        // units: its left side fills x 0 to 1.
        Rect r(0.5, 0.5, 19, 29);
        ctx.save();
        ctx.beginPath();
        ctx.addRoundedRect(r, 6);
        ctx.clip();
        Color top = pressed ? Color::rgb255(170, 20, 20) : Color::rgb255(236, 98, 98);
        Color bottom = pressed ? Color::rgb255(130, 0, 0) : Color::rgb255(190, 10, 10);
        // The upper half is flat, and the colour turns between 0.5 and 0.52, that is from y = 15
        // to 15.6 of 30. This gives the sharp line of a glossy button.
        ctx.drawLinearGradient(Gradient({{0, top}, {0.5, top.withAlpha(1)}, {0.52, bottom}, {1, bottom}}), {0, 0},
                               {0, 30});
        ctx.restore();
        ctx.setStrokeColor(Color::rgb255(110, 0, 0));
        ctx.setLineWidth(1);
        ctx.addRoundedRect(r, 6);
        ctx.strokePath();
    }
    // Both caps, 9 and 14, are larger than the corner radius of 6, so the corners keep their shape
    // when the picture is stretched.
    image = bitmap.image().stretchable(9, 14);
    return image;
}

void drawGroupedBackground(gfx::Context& ctx, const Rect& area) {
    ctx.setFillColor(kStripeBase);
    ctx.fillRect(area);
    ctx.setFillColor(kStripeLight);
    // Rounds down to a multiple of 7, so stripes keep the same positions whatever area is drawn,
    // and separate redraws line up. An area starting at x = 16 gets its first stripe at 14 to 17.
    double first = std::floor(area.x() / kStripePeriod) * kStripePeriod;
    for (double x = first; x < area.maxX(); x += kStripePeriod)
        ctx.fillRect(Rect(x, area.y(), kStripeWidth, area.height()));
}

}  // namespace ui::table_parts
