#include "app/zr_scroll_view.h"

#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

// Whether `view` is (inside) the reorder grip of a table row: a grip drags
// its row from the first move, so the pages must neither hold its touch
// back nor take it over.
bool isReorderGrip(ui::View* view) {
    for (ui::View* v = view; v; v = v->superview())
        if (auto* cell = dynamic_cast<ui::TableViewCell*>(v)) {
            ui::View* grip = cell->reorderControl();
            return grip && (view == grip || view->isDescendantOf(grip));
        }
    return false;
}

}  // namespace

ZRScrollView::ZRScrollView(const ui::Rect& frame) : ui::ScrollView(frame) { setDirectionalLockEnabled(true); }

bool ZRScrollView::shouldDelayContentTouch(ui::View* hit) {
    // The biorhythm chart follows the finger from its first move.
    if (dynamic_cast<NonPagingDragArea*>(hit)) return false;
    if (isReorderGrip(hit)) return false;
    const bool innerScroller = hit && hit != this && dynamic_cast<ui::ScrollView*>(hit) &&
                               !dynamic_cast<ui::TableView*>(hit);
    return !innerScroller;
}

bool ZRScrollView::touchesShouldCancelInContentView(ui::View* view) {
    if (dynamic_cast<NonPagingDragArea*>(view) || dynamic_cast<ui::ScrollView*>(view) || isReorderGrip(view))
        return false;
    return ui::ScrollView::touchesShouldCancelInContentView(view);
}
