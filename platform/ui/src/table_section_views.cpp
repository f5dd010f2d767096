/*
 * Draws section titles for plain and grouped tables, and the strip of index titles that jumps
 * between sections. A title view only paints, with groupedFooterHeight measuring a footer's text
 * beforehand so its view can be given enough height. In the strip, drawing and touch share
 * rowHeight and top, so the title under the finger is the one picked. Tracking passes each touch
 * to pick, which tells the table when the title changes.
 */
#include "table_section_views.h"

#include <algorithm>
#include <cmath>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "ui/table_view.h"

namespace ui {

namespace {
const Color kGroupedTitle = Color::rgb255(76, 86, 108);
const Color kIndexText = Color::rgb255(92, 102, 120);
constexpr double kGroupedTitleInset = 9;
constexpr double kGroupedFooterFont = 15;
constexpr double kIndexRowHeight = 16;
constexpr double kIndexMargin = 6;

Font headerFont(TableViewStyle style) { return Font::boldSystem(style == TableViewStyle::Grouped ? 17 : 18); }
}  // namespace

// ---------------------------------------------------------------- titles

SectionTitleView::SectionTitleView(TableViewStyle style, bool header, std::string title, double groupLeft)
    : style_(style), header_(header), title_(std::move(title)), groupLeft_(groupLeft) {
    setOpaque(false);
    setUserInteractionEnabled(false);
}

// Must agree with the footer branch of draw on font and side insets, or the text would wrap
// differently from what was measured. The limit of 1e6 leaves the height practically free. The
// added 12 covers the 6 that draw leaves above the text and another 6 below.
double SectionTitleView::groupedFooterHeight(const std::string& title, double width) {
    Size s = gfx::measureText(gfx::defaultTextMetrics(), title, Font::system(kGroupedFooterFont),
                              Size(std::max(1.0, width - 2 * (TableView::kGroupMargin + kGroupedTitleInset)), 1e6),
                              LineBreakMode::WordWrap);
    return std::ceil(s.height) + 12;
}

void SectionTitleView::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    if (style_ == TableViewStyle::Plain) {
        // A grey-blue bar with the title in white.
        ctx.drawLinearGradient(Gradient::evenly({Color::rgb255(144, 159, 170), Color::rgb255(184, 193, 200)}),
                               {0, b.y()}, {0, b.maxY()});
        ctx.setFillColor(Color::rgb255(113, 125, 133));
        ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
        ctx.setFillColor(Color::rgb255(165, 177, 186));
        ctx.fillRect(Rect(b.x(), b.maxY() - 1, b.width(), 1));
        Font font = headerFont(style_);
        double h = gfx::defaultTextMetrics().fontMetrics(font).lineHeight;
        ctx.save();
        ctx.setShadow({0, 1}, 0, Color(0, 0, 0, 0.45));
        ctx.setFillColor(Color::whiteColor());
        // Centred vertically and rounded to a whole coordinate; the width leaves 12 free on both
        // sides.
        ctx.drawText(title_, Point(b.x() + 12, b.y() + std::round((b.height() - h) / 2)), b.width() - 24, font,
                     LineBreakMode::TailTruncation);
        ctx.restore();
        return;
    }
    // Grouped: dark grey-blue text with a white emboss, over the stripes.
    ctx.save();
    ctx.setShadow({0, 1}, 0, Color(1, 1, 1, 0.9));
    ctx.setFillColor(kGroupedTitle);
    // The same inset is used left and right, which keeps the text in line with the group box.
    double inset = groupLeft_ + kGroupedTitleInset;
    if (header_) {
        Font font = headerFont(style_);
        double h = gfx::defaultTextMetrics().fontMetrics(font).lineHeight;
        // Header text hangs from the bottom edge, 7 above it, so extra height becomes space over
        // the title.
        ctx.drawText(title_, Point(b.x() + inset, b.maxY() - h - 7), b.width() - 2 * inset, font,
                     LineBreakMode::TailTruncation);
    } else {
        ctx.drawText(title_, Rect(b.x() + inset, b.y() + 6, b.width() - 2 * inset, b.height() - 6),
                     Font::system(kGroupedFooterFont), LineBreakMode::WordWrap, TextAlignment::Center);
    }
    ctx.restore();
}

// ---------------------------------------------------------------- index strip

SectionIndexView::SectionIndexView() { setOpaque(false); }

void SectionIndexView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    setNeedsDisplay();
}

// Titles get 16 each until they no longer fit, then share the space: at height 400, 10 titles keep
// 16, while 26 get 388 / 26, about 14.9. The early return avoids dividing by zero.
double SectionIndexView::rowHeight() const {
    double available = bounds().height() - 2 * kIndexMargin;
    if (titles_.empty()) return kIndexRowHeight;
    return std::min(kIndexRowHeight, available / static_cast<double>(titles_.size()));
}

// Centres the block of titles: 10 titles of 16 in a height of 400 start 120 below the top edge.
double SectionIndexView::top() const {
    Rect b = bounds();
    return b.y() + (b.height() - rowHeight() * static_cast<double>(titles_.size())) / 2;
}

// Touches above or below the titles count as the first or last one, so a finger may slide past the
// ends. With top 120 and rows of 16, y = 150 gives 1. Only an empty strip gives -1.
int SectionIndexView::indexAt(double y) const {
    if (titles_.empty()) return -1;
    int i = static_cast<int>(std::floor((y - top()) / rowHeight()));
    return std::clamp(i, 0, static_cast<int>(titles_.size()) - 1);
}

void SectionIndexView::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    if (isTracking()) {
        ctx.setFillColor(Color(0, 0, 0, 0.2));
        // The radius is half the inset width, so the backdrop shown during a touch has fully round
        // ends.
        ctx.addRoundedRect(b.insetBy(3, 2), (b.width() - 6) / 2);
        ctx.fillPath();
    }
    double h = rowHeight();
    // Follows the row height but stays between 7 and 12: rows of 16 give 12, rows of 8 give 7.
    Font font = Font::boldSystem(std::min(12.0, std::max(7.0, h - 3)));
    double lh = gfx::defaultTextMetrics().fontMetrics(font).lineHeight;
    ctx.setFillColor(kIndexText);
    double y = top();
    for (const std::string& t : titles_) {
        ctx.drawText(t, Rect(b.x(), y + (h - lh) / 2, b.width(), lh), font, LineBreakMode::Clip, TextAlignment::Center);
        y += h;
    }
}

// Reports a title only when it differs from the last one, so small movements within one row do not
// make the table jump again.
void SectionIndexView::pick(const Touch& touch) {
    int i = indexAt(touch.locationInView(this).y);
    if (i < 0 || i == last_) return;
    last_ = i;
    // The table may have gone while the finger is still down.
    if (auto* table = dynamic_cast<TableView*>(superview())) table->sectionIndexTouched(i);
}

bool SectionIndexView::beginTracking(const Touch& touch, const Event&) {
    // Forgetting the last pick lets a new touch report its title even if the previous touch ended
    // on it.
    last_ = -1;
    setNeedsDisplay();
    pick(touch);
    return true;
}

// No redraw here: the strip looks the same whichever title is picked.
bool SectionIndexView::continueTracking(const Touch& touch, const Event&) {
    pick(touch);
    return true;
}

// Lifting the finger picks nothing more; the table stays at the last reported section.
void SectionIndexView::endTracking(const Touch*, const Event&) {
    last_ = -1;
    setNeedsDisplay();
}

void SectionIndexView::cancelTracking(const Event&) {
    last_ = -1;
    setNeedsDisplay();
}

}  // namespace ui
