// A row of dots, one per page, the current one bright. A tap left of the
// current dot goes one page back, right of it one page on, and sends
// "value changed". Dots too many for the control's width at their natural
// size and spacing are drawn smaller and closer, all inside its width.
#pragma once

#include "ui/control.h"

namespace ui {

class PageControl : public Control {
public:
    explicit PageControl(const Rect& frame = Rect());

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    // When set, a tap changes currentPage but the dots wait for
    // updateCurrentPageDisplay (the owner scrolls first).
    bool defersCurrentPageDisplay() const { return defers_; }
    void setDefersCurrentPageDisplay(bool defers) { defers_ = defers; }
    void updateCurrentPageDisplay();

    Size sizeForNumberOfPages(int pages) const;
    // Where the dot of `page` is drawn, in the control's coordinates.
    Rect dotRect(int page) const;
    Size sizeThatFits(Size size) const override { (void)size; return sizeForNumberOfPages(pages_); }
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    void endTracking(const Touch* touch, const Event& event) override;

private:
    // The scale the dots and their gaps are drawn at: 1, or less so that
    // the row fits the width.
    double dotScale() const;

    int pages_ = 0;
    int current_ = 0;
    int shown_ = 0;
    bool hidesForSinglePage_ = false;
    bool defers_ = false;
};

}  // namespace ui
