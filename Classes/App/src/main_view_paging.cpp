// The main pager's pages: geometry, tiling with recycled page views, the
// neighbours' controllers, and the settle step after a scroll.
#include <algorithm>
#include <cmath>

#include "app/main_view_controller.h"
#include "foundation/run_loop.h"
#include "shell/settings_store.h"
#include "ui/popover_controller.h"

namespace {

// Both scroll-end handlers cancel by this name before they schedule under it, so at most one
// settle step is waiting for this controller.
constexpr const char* kCalculateCurrentPage = "calculateCurrentPage";

}  // namespace

// ---------------------------------------------------------------- geometry

ui::Size ZorvexMainViewController::contentSizeForPagingScrollView() const {
    // Before the pager exists a 320 by 460 page stands in for its bounds. Three pages then give a
    // content size of 960 by 460.
    const ui::Rect b = pagingScrollView_ ? pagingScrollView_->bounds() : ui::Rect(0, 0, 320, 460);
    return {b.width() * pageCount(), b.height()};
}

ui::Point ZorvexMainViewController::contentOffsetForPageAtIndex(int index) const {
    const double width = pagingScrollView_ ? pagingScrollView_->bounds().width() : 320;
    return {width * index, 0};
}

ui::Rect ZorvexMainViewController::frameForPageAtIndex(int index) const {
    // The same page width must be used here, in the content size and in the offsets, or a page
    // would not lie where the pager stops.
    if (!pagingScrollView_) return {320.0 * index, kStatusStripHeight, 320, 480 - kStatusStripHeight};
    const ui::Rect b = pagingScrollView_->bounds();
    return {b.width() * index, b.y(), b.width(), b.height()};
}

// ---------------------------------------------------------------- tiling

void ZorvexMainViewController::tilePages() {
    if (!pagingScrollView_) return;
    const ui::Rect b = pagingScrollView_->bounds();
    const double width = b.width();
    const int last = pageCount() - 1;
    // With a width of 320 and an offset of 400, minX gives 1.25 and so page 1, while maxX - 1 =
    // 719 gives page 2: both are needed. Taking one point off matters at rest: at offset 320, maxX
    // is 640, which would ask for page 2 although nothing of it shows.
    int firstNeeded = static_cast<int>(std::floor(b.minX() / width));
    int lastNeeded = static_cast<int>(std::floor((b.maxX() - 1) / width));
    // Pulling beyond either end gives indexes outside the pages. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    firstNeeded = std::clamp(firstNeeded, 0, std::max(last, 0));
    lastNeeded = std::clamp(lastNeeded, 0, std::max(last, 0));
    // The clamps turn an empty pager into the range 0 to 0. Setting the end to -1 makes the range
    // empty, so each visible page is recycled and none is made.
    if (last < 0) lastNeeded = -1;  // no page at all

    for (auto it = visiblePages_.begin(); it != visiblePages_.end();) {
        const std::shared_ptr<ModuleView>& page = *it;
        if (page->index() >= firstNeeded && page->index() <= lastNeeded) {
            ++it;
            continue;
        }
        // The page gives up its number before it joins the recycled set, because the controller
        // lookups search that set by index too.
        page->setIndex(ModuleView::kRecycled);
        page->removeFromSuperview();
        page->setModuleController(nullptr);
        page->setImage(ui::Image());
        page->finishLoading();
        // The reference points into visiblePages_, so the recycled set must take its own share of
        // the page before the erase below ends the reference.
        recycledPages_.insert(page);
        it = visiblePages_.erase(it);
    }

    for (int index = firstNeeded; index <= lastNeeded; ++index) {
        if (isDisplayingPageForIndex(index)) continue;
        std::shared_ptr<ModuleView> page = dequeueRecycledPage();
        if (!page) page = std::make_shared<ModuleView>(frameForPageAtIndex(index));
        configurePage(*page, index);
        // The page has to carry its index and be in this set before its controller is set, since
        // that step finds the view by searching for the index.
        visiblePages_.insert(page);
        pagingScrollView_->addSubview(page);
        setModuleControllerForPageAtIndex(index);
    }
}

// It does not matter which recycled page comes out, as configurePage gives it a new frame and
// index. Null tells tilePages to build a fresh one.
std::shared_ptr<ModuleView> ZorvexMainViewController::dequeueRecycledPage() {
    if (recycledPages_.empty()) return nullptr;
    auto page = *recycledPages_.begin();
    recycledPages_.erase(recycledPages_.begin());
    return page;
}

void ZorvexMainViewController::configurePage(ModuleView& page, int index) {
    page.setFrame(frameForPageAtIndex(index));
    page.setIndex(index);
}

// The pointer does not own the page, and it is null when the index is not tiled, so callers test
// it.
ModuleView* ZorvexMainViewController::pageDisplayedAtIndex(int index) const {
    for (const auto& page : visiblePages_)
        if (page->index() == index) return page.get();
    return nullptr;
}

void ZorvexMainViewController::setModuleControllerForPageAtIndex(int index) {
    // Made here even when no page view shows the page: a neighbour's
    // controller is ready before its page slides in.
    ZRModuleController* module = moduleControllerForPageIndex(index);
    for (const auto* pages : {&visiblePages_, &recycledPages_}) {
        auto found = std::find_if(pages->begin(), pages->end(), [&](const auto& p) { return p->index() == index; });
        if (found == pages->end()) continue;
        (*found)->setImage(ui::Image());
        // A controller already in place is left alone, while the image is cleared in either case.
        if ((*found)->moduleController() != module) (*found)->setModuleController(module);
    }
}

// Unlike the setter, this never asks for a module controller: it only detaches the one held by a
// page view with this index, if there is such a view.
void ZorvexMainViewController::resetModuleControllerForPageAtIndex(int index) {
    for (const auto* pages : {&visiblePages_, &recycledPages_}) {
        auto found = std::find_if(pages->begin(), pages->end(), [&](const auto& p) { return p->index() == index; });
        if (found == pages->end()) continue;
        (*found)->setImage(ui::Image());
        (*found)->setModuleController(nullptr);
    }
}

// Keeps controllers on the viewed page and its direct neighbours. At index 3 of 6 pages, pages 0,
// 1 and 5 are reset and pages 2 and 4 are prepared; page 3 got its own when it was tiled. The
// first and last page have one neighbour only.
void ZorvexMainViewController::didStartViewingPageAtIndex(int index) {
    const int count = pageCount();
    if (index > 0) {
        for (int i = 0; i <= index - 2; ++i) resetModuleControllerForPageAtIndex(i);
        setModuleControllerForPageAtIndex(index - 1);
    }
    if (index >= count - 1) return;
    for (int i = index + 2; i < count; ++i) resetModuleControllerForPageAtIndex(i);
    setModuleControllerForPageAtIndex(index + 1);
}

// ---------------------------------------------------------------- current page

void ZorvexMainViewController::setCurrentPageIndex(int index) {
    currentPageIndex_ = index;
    updateStatusBarWithPageIndex(index);
}

void ZorvexMainViewController::updateStatusBarWithPageIndex(int index) {
    // A negative index would turn into a huge number in the unsigned cast.
    if (statusBar_ && index >= 0) statusBar_->setCurrentIndex(static_cast<unsigned>(index));
}

// The page under the middle of the view counts: at width 320, offset 150 has its middle at 310 and
// gives page 0, offset 170 has it at 330 and gives page 1. The pager must exist, which both
// callers make sure of.
int ZorvexMainViewController::pageIndexAtMiddle() const {
    const ui::Rect b = pagingScrollView_->bounds();
    const int index = static_cast<int>(std::floor(b.midX() / b.width()));
    return std::clamp(index, 0, std::max(pageCount() - 1, 0));
}

// The settle step: it takes the page under the middle as current, ends the loading state begun
// during the scroll and displays the module.
void ZorvexMainViewController::calculateCurrentPage() {
    if (!pagingScrollView_ || pageCount() == 0) return;
    const int index = pageIndexAtMiddle();
    setCurrentPageIndex(index);
    if (ModuleView* page = pageDisplayedAtIndex(index)) page->finishLoading();
    displayModuleAtPageIndex(currentPageIndex_);
}

// ---------------------------------------------------------------- scrolling

void ZorvexMainViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != pagingScrollView_.get()) return;
    // Tiling goes first, so that the page view looked up below is already there. currentPageIndex_
    // stays as it is until the settle step, so the preparation below repeats with each scroll
    // event while another page is under the middle.
    tilePages();
    if (pageCount() == 0) return;
    const int index = pageIndexAtMiddle();
    // Nothing is prepared for the last page while it slides in; it is
    // activated when the scroll settles.
    if (index != currentPageIndex_ && index < pageCount() - 1) {
        updateStatusBarWithPageIndex(index);
        didStartViewingPageAtIndex(index);
        if (ModuleView* page = pageDisplayedAtIndex(index)) page->startLoading();
    }
}

void ZorvexMainViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView != pagingScrollView_.get()) return;
    // A page that slides away takes what it had open with it: a pop-over
    // left up would float over the next page.
    ui::PopoverController::dismissShownPopovers(false);
}

void ZorvexMainViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    // When the pager will still glide, the settle step is left to the end of the deceleration.
    if (&scrollView != pagingScrollView_.get() || willDecelerate) return;
    auto& loop = foundation::RunLoop::main();
    loop.cancelPerforms(this, kCalculateCurrentPage);
    loop.performAfterDelay(kSettleDelay, [this] { calculateCurrentPage(); }, this, kCalculateCurrentPage);
}

void ZorvexMainViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != pagingScrollView_.get()) return;
    auto& loop = foundation::RunLoop::main();
    loop.cancelPerforms(this, kCalculateCurrentPage);
    loop.performAfterDelay(kSettleDelay, [this] { calculateCurrentPage(); }, this, kCalculateCurrentPage);
}
