#include "ui/page_control.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kDot = 7;
constexpr double kGap = 9;
constexpr double kHeight = 36;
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

double PageControl::dotX(int page) const {
    double total = sizeForNumberOfPages(pages_).width;
    return bounds().x() + (bounds().width() - total) / 2 + page * (kDot + kGap);
}

void PageControl::endTracking(const Touch* touch, const Event& event) {
    if (!touch || pages_ < 2 || !bounds().contains(touch->locationInView(this))) return;
    double x = touch->locationInView(this).x;
    int page = x < dotX(shown_) + kDot / 2 ? current_ - 1 : current_ + 1;
    page = std::clamp(page, 0, pages_ - 1);
    if (page == current_) return;
    current_ = page;
    if (!defers_) shown_ = page;
    setNeedsDisplay();
    sendActionsForControlEvents(kControlEventValueChanged, &event);
}

void PageControl::draw(gfx::Context& ctx, const Rect&) {
    if (pages_ == 0 || (hidesForSinglePage_ && pages_ == 1)) return;
    double y = bounds().y() + (bounds().height() - kDot) / 2;
    for (int i = 0; i < pages_; ++i) {
        ctx.setFillColor(Color(1, 1, 1, i == shown_ ? 1 : 0.3));
        ctx.fillEllipseInRect(Rect(dotX(i), y, kDot, kDot));
    }
}

}  // namespace ui
