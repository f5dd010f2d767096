#include "ui/long_press_mark.h"

#include <unordered_set>

#include "ui/gesture_recognizer.h"
#include "ui/view.h"

namespace ui {

namespace {

// Few views are marked, so the marks sit apart from the views; a view's
// end removes its mark, so no new view at the same address inherits it.
std::unordered_set<const View*>& marked() {
    static std::unordered_set<const View*> views;
    return views;
}

}  // namespace

void MarkOpensOnLongPress(const View& view, bool opens) {
    if (opens)
        marked().insert(&view);
    else
        marked().erase(&view);
}

bool OpensOnLongPress(const View& view) {
    if (marked().count(&view)) return true;
    for (const auto& r : view.gestureRecognizers())
        if (r->isEnabled() && dynamic_cast<const LongPressGestureRecognizer*>(r.get())) return true;
    return false;
}

void ForgetLongPressMark(const View& view) {
    if (!marked().empty()) marked().erase(&view);
}

}  // namespace ui
