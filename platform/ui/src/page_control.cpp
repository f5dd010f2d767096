/*
 * Draws a centred row of dots, one for each page, and steps the current page by one when a touch
 * ends to either side of the lit dot. The current page and the lit page are kept apart: with
 * deferral on, a tap changes the first and leaves the second until updateCurrentPageDisplay copies
 * it over.
 */
#include "ui/page_control.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kDot = 7;
constexpr double kGap = 9;
constexpr double kHeight = 36;
// Room kept free at each end of a row that had to be fitted.
constexpr double kEdge = 8;
}  // namespace

PageControl::PageControl(const Rect& frame) : Control(frame) { setOpaque(false); }

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    shown_ = current_;
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    shown_ = current_;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::updateCurrentPageDisplay() {
    shown_ = current_;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const {
    return {pages > 0 ? pages * kDot + (pages - 1) * kGap : 0, kHeight};
}

// A row wider than the bounds shrinks to leave kEdge at both ends. 20 pages need 20 * 7 + 19 * 9 =
// 311 points, so in 200 points the scale is 184 / 311, about 0.59.
double PageControl::dotScale() const {
    const double natural = sizeForNumberOfPages(pages_).width;
    const double room = bounds().width() - 2 * kEdge;
    return natural <= bounds().width() || natural <= 0 ? 1 : std::max(0.0, room) / natural;
}

Rect PageControl::dotRect(int page) const {
    const double scale = dotScale();
    const double dot = kDot * scale, pitch = (kDot + kGap) * scale;
    const double total = sizeForNumberOfPages(pages_).width * scale;
    const double x = bounds().x() + (bounds().width() - total) / 2 + page * pitch;
    return {x, bounds().y() + (bounds().height() - dot) / 2, dot, dot};
}

void PageControl::endTracking(const Touch* touch, const Event& event) {
    if (!touch || pages_ < 2 || !bounds().contains(touch->locationInView(this))) return;
    double x = touch->locationInView(this).x;
    // The side is judged from the lit dot but the step starts at current_, so repeated deferred
    // taps on one side keep advancing.
    int page = x < dotRect(shown_).midX() ? current_ - 1 : current_ + 1;
    page = std::clamp(page, 0, pages_ - 1);
    if (page == current_) return;
    current_ = page;
    if (!defers_) shown_ = page;
    setNeedsDisplay();
    sendActionsForControlEvents(kControlEventValueChanged, &event);
}

void PageControl::draw(gfx::Context& ctx, const Rect&) {
    if (pages_ == 0 || (hidesForSinglePage_ && pages_ == 1)) return;
    for (int i = 0; i < pages_; ++i) {
        ctx.setFillColor(Color(1, 1, 1, i == shown_ ? 1 : 0.3));
        ctx.fillEllipseInRect(dotRect(i));
    }
}

}  // namespace ui
