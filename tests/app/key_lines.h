// What the key-sequence drivers share: the cases of a generator's output,
// and the key or control of the window that a case's label names, found and
// tapped.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ui/accessibility_name.h"
#include "ui/view.h"
#include "ui/window.h"

// The cases of a generator's output, one a line
// "HEAD<TAB>BRANCHES<TAB>KEYS" (KEYS parted by blanks, the line kept as
// written): `readHead(stream, case)` takes the case's own fields from HEAD;
// a line it refuses, or of another shape, is no case.
template <typename Case, typename ReadHead>
std::vector<Case> ParseKeyLines(const std::string& generated, ReadHead readHead) {
    std::vector<Case> cases;
    std::istringstream lines(generated);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) continue;
        Case c;
        std::istringstream head(line.substr(0, tab1));
        if (!readHead(head, c)) continue;
        std::istringstream keys(line.substr(tab2 + 1));
        for (std::string k; keys >> k;) c.keys.push_back(k);
        c.line = line;
        cases.push_back(c);
    }
    return cases;
}

// The front-most view below `view` (itself too) whose spoken label is
// `label`, where neither it nor what holds it is hidden or clear.
inline ui::View* ShownLabelled(ui::View& view, const std::string& label) {
    if (view.isHidden() || view.alpha() <= 0) return nullptr;
    for (auto it = view.subviews().rbegin(); it != view.subviews().rend(); ++it)
        if (ui::View* found = ShownLabelled(**it, label)) return found;
    return ui::SpokenLabel(view) == label ? &view : nullptr;
}

// A tap on the front-most shown view labelled `label` in the window (on
// what holds it where it has no room of its own), then `settle` seconds for
// what the tap opens; false when no such view shows.
inline bool TapShownLabelled(host::HeadlessHost& host, const std::string& label, double settle) {
    ui::View* view = ShownLabelled(host.window(), label);
    if (!view) {
        host.window().renderFrame();  // lists hold the rows a frame shows
        view = ShownLabelled(host.window(), label);
    }
    while (view && (view->bounds().width() <= 0 || view->bounds().height() <= 0)) view = view->superview();
    if (!view || !host.tap(view)) return false;
    host.finishAnimations();
    host.advance(settle);
    host.finishAnimations();
    return true;
}
