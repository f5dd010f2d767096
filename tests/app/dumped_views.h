// The views of a dump (host::DescribeViewTree, a script's `dump` step) read
// back as the screen showed them: each with its class, what it shows, and
// its frame in window points, worked out from the dump alone (each line's
// frame is in its parent's points, a parent that scrolls gives its offset).
// A test that reads the screen as a user does reads it from here, not from
// the views.
//
//   for (const DumpedView& v : ReadDump(dumpText()))
//       if (v.shown && v.viewClass == "ui::TypingNote") ...
#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "ui/view.h"

struct DumpedView {
    std::string viewClass;
    std::string label, value;    // the dump's quoted texts, escapes undone
    std::vector<std::string> lines;  // the lines it draws, when the dump gives them
    ui::Rect frame;              // in window points
    // The part the lists and pagers holding it (views that scroll, which
    // clip what they hold) leave in sight.
    ui::Rect inSight;
    bool shown = true;  // neither it nor a view holding it is hidden
    int depth = 0;
    int parent = -1;  // index of the view holding it
};

// The part two rectangles share; a rectangle of no size where they do not meet.
inline ui::Rect Overlap(const ui::Rect& a, const ui::Rect& b) {
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return ui::Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
}

inline std::vector<DumpedView> ReadDump(const std::string& dump) {
    std::vector<DumpedView> views;
    std::vector<int> open;  // the last view at each depth
    std::vector<ui::Point> offsets;  // what each open view's content is scrolled by
    std::vector<std::optional<ui::Rect>> clips;  // what the views that scroll above each leave in sight
    size_t from = 0;
    while (from < dump.size()) {
        size_t end = dump.find('\n', from);
        if (end == std::string::npos) end = dump.size();
        const std::string line = dump.substr(from, end - from);
        from = end + 1;
        const size_t indent = line.find_first_not_of(' ');
        const size_t paren = line.find(" (", indent);
        if (indent == std::string::npos || paren == std::string::npos) continue;
        DumpedView v;
        v.depth = static_cast<int>(indent / 2);
        v.viewClass = line.substr(indent, paren - indent);
        const size_t close = line.find(')', paren);
        double x = 0, y = 0, w = 0, h = 0;
        {
            const char* at = line.c_str() + paren + 2;
            char* next = nullptr;
            x = std::strtod(at, &next), y = std::strtod(next, &next), w = std::strtod(next, &next), h = std::strtod(next, &next);
        }
        // After the frame, in this order, each when it applies: " hidden",
        // " scrolled X Y", " lines "...", the label quoted, " = " and the
        // value quoted.
        std::string rest = line.substr(close + 1);
        const auto takeQuoted = [&rest]() {
            // The quoted text at the front of `rest`, taken off it.
            size_t i = 1;
            for (; i < rest.size() && rest[i] != '"'; ++i)
                if (rest[i] == '\\') ++i;
            const std::string quoted = rest.substr(0, i + 1);
            rest = i + 1 < rest.size() ? rest.substr(i + 1) : std::string();
            return UnquotedDumpText(quoted);
        };
        const auto takes = [&rest](const char* word) {
            if (rest.rfind(word, 0) != 0) return false;
            rest.erase(0, std::string(word).size());
            return true;
        };
        bool hidden = false;
        ui::Point scrolled{0, 0};
        if (takes(" hidden")) hidden = true;
        if (takes(" scrolled ")) {
            char* next = nullptr;
            scrolled.x = std::strtod(rest.c_str(), &next);
            scrolled.y = std::strtod(next, &next);
            rest.erase(0, static_cast<size_t>(next - rest.c_str()));
        }
        if (takes(" lines ")) {
            const std::string joined = takeQuoted();
            for (size_t a = 0;;) {
                const size_t b = joined.find('\n', a);
                v.lines.push_back(joined.substr(a, b == std::string::npos ? std::string::npos : b - a));
                if (b == std::string::npos) break;
                a = b + 1;
            }
        }
        if (takes(" ") && !rest.empty() && rest.front() == '"') v.label = takeQuoted();
        if (rest.rfind("= ", 0) == 0 || rest.rfind(" = ", 0) == 0) {
            rest.erase(0, rest.find('"'));
            v.value = takeQuoted();
        }
        open.resize(static_cast<size_t>(v.depth));
        offsets.resize(static_cast<size_t>(v.depth));
        clips.resize(static_cast<size_t>(v.depth));
        ui::Point origin{0, 0};
        std::optional<ui::Rect> clip;
        if (v.depth > 0 && !open.empty()) {
            v.parent = open.back();
            const DumpedView& p = views[static_cast<size_t>(v.parent)];
            origin = ui::Point{p.frame.x() - offsets.back().x, p.frame.y() - offsets.back().y};
            v.shown = p.shown;
            clip = clips.back();
            // What scrolls clips what it holds.
            if (p.viewClass.find("ScrollView") != std::string::npos || p.viewClass.find("TableView") != std::string::npos)
                clip = clip ? Overlap(*clip, p.frame) : p.frame;
        }
        v.shown = v.shown && !hidden;
        v.frame = ui::Rect(origin.x + x, origin.y + y, w, h);
        v.inSight = clip ? Overlap(v.frame, *clip) : v.frame;
        views.push_back(v);
        open.push_back(static_cast<int>(views.size()) - 1);
        offsets.push_back(scrolled);
        clips.push_back(clip);
    }
    return views;
}

// Do two window rectangles share more than a sliver (half a point)?
inline bool CoverEachOther(const ui::Rect& a, const ui::Rect& b) {
    return a.minX() < b.maxX() - 0.5 && b.minX() < a.maxX() - 0.5 && a.minY() < b.maxY() - 0.5 &&
           b.minY() < a.maxY() - 0.5;
}
