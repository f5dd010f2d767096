#include "app/zr_scroll_view.h"

#include "ui/table_view.h"

ZRScrollView::ZRScrollView(const ui::Rect& frame) : ui::ScrollView(frame) { setDirectionalLockEnabled(true); }

bool ZRScrollView::shouldDelayContentTouch(ui::View* hit) {
    // The biorhythm chart follows the finger from its first move.
    if (dynamic_cast<NonPagingDragArea*>(hit)) return false;
    const bool innerScroller = hit && hit != this && dynamic_cast<ui::ScrollView*>(hit) &&
                               !dynamic_cast<ui::TableView*>(hit);
    return !innerScroller;
}

bool ZRScrollView::touchesShouldCancelInContentView(ui::View* view) {
    if (dynamic_cast<NonPagingDragArea*>(view) || dynamic_cast<ui::ScrollView*>(view)) return false;
    return ui::ScrollView::touchesShouldCancelInContentView(view);
}
