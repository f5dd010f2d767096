// The pager's scroll view. A touch waits a moment to see whether it becomes
// a swipe, except on an inner scroll view (a table excepted) or on a view
// that keeps its drags (the biorhythm chart, a NonPagingDragArea), which get
// their touches at once; and a drag that starts on either stays with it and
// never turns into paging.
#pragma once

#include "modules/non_paging_drag_area.h"
#include "ui/scroll_view.h"

class ZRScrollView : public ui::ScrollView {
public:
    explicit ZRScrollView(const ui::Rect& frame);

    bool touchesShouldCancelInContentView(ui::View* view) override;

protected:
    bool shouldDelayContentTouch(ui::View* hit) override;
};
