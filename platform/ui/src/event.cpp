#include "ui/event.h"

#include "ui/view.h"
#include "ui/window.h"

namespace ui {

Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFrom(previousLocation_, nullptr) : previousLocation_;
}

TouchList Event::touchesForView(const View* view) const {
    TouchList out;
    for (auto& t : all_)
        if (t->view() && t->view()->isDescendantOf(view)) out.push_back(t);
    return out;
}

}  // namespace ui
