#include "ui/accessibility_name.h"

#include <unordered_map>

#include "ui/view.h"

namespace ui {

namespace {

// Few views carry a name (the picture controls), so they sit apart from the
// view itself; a view's end removes its entry, so no new view at the same
// address inherits a name.
std::unordered_map<const View*, std::string>& names() {
    static std::unordered_map<const View*, std::string> table;
    return table;
}

}  // namespace

void SetAccessibilityName(const View& view, std::string name) {
    if (name.empty())
        names().erase(&view);
    else
        names()[&view] = std::move(name);
}

std::string AccessibilityName(const View& view) {
    auto it = names().find(&view);
    return it == names().end() ? std::string() : it->second;
}

std::string SpokenLabel(const View& view) {
    std::string label = view.accessibilityLabel();
    return label.empty() ? AccessibilityName(view) : label;
}

void ForgetAccessibilityName(const View& view) {
    if (!names().empty()) names().erase(&view);
}

}  // namespace ui
