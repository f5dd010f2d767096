#include "user_checks.h"

#include <algorithm>
#include <typeinfo>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <memory>
#include <typeinfo>

#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "host/script_runner.h"
#include "ui/accessibility_name.h"
#include "ui/control.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/scroll_view.h"
#include "ui/table_view_cell.h"
#include "ui/view_controller.h"

namespace tour {

namespace {

// The packs' texts: English text -> the texts other packs give its keys.
struct Packs {
    std::map<std::string, std::set<std::string>> translations;
    std::set<std::string> german;  // every text of the German pack
};

void walk(const foundation::Value& value, const std::string& path, std::map<std::string, std::string>& out) {
    if (auto* d = value.asDictionary()) {
        for (const auto& [key, v] : *d) walk(v, path + "/" + key, out);
    } else if (const std::string* text = value.asString()) {
        out[path] = *text;
    }
}

const Packs& packs() {
    static const Packs all = [] {
        Packs p;
        const std::string folder = foundation::resourcePath() + "/languages/";
        std::map<std::string, std::string> english, german;
        if (auto v = foundation::readPropertyList(folder + "English.plist")) walk(*v, "", english);
        if (auto v = foundation::readPropertyList(folder + "German.plist")) walk(*v, "", german);
        for (const auto& [key, text] : german) p.german.insert(text);
        for (const auto& [key, text] : english) {
            auto it = german.find(key);
            if (it != german.end()) p.translations[text].insert(it->second);
        }
        // The converter's categories are named in English by their keys
        // ("kCategory Length"), which only the other packs list.
        const std::string category = "/kCategory ";
        for (const auto& [key, text] : german) {
            const size_t at = key.rfind(category);
            if (at != std::string::npos && !english.count(key))
                p.translations[key.substr(at + category.size())].insert(text);
        }
        return p;
    }();
    return all;
}

bool shown(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.05) return false;
    return true;
}

// The view's frame in window points, less what clipping ancestors hide.
ui::Rect visibleRect(const ui::View& view) {
    ui::Rect r = view.convertRect(view.bounds(), nullptr);
    for (const ui::View* v = view.superview(); v; v = v->superview())
        if (v->clipsToBounds() || dynamic_cast<const ui::ScrollView*>(v)) {
            const ui::Rect c = v->convertRect(v->bounds(), nullptr);
            const double x0 = std::max(r.minX(), c.minX()), y0 = std::max(r.minY(), c.minY());
            const double x1 = std::min(r.maxX(), c.maxX()), y1 = std::min(r.maxY(), c.maxY());
            r = ui::Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
        }
    return r;
}

void layoutTree(ui::View& view) {
    view.layoutIfNeeded();
    for (const auto& sub : view.subviews()) layoutTree(*sub);
}

bool isAncestor(const ui::View* ancestor, const ui::View* view) {
    for (const ui::View* v = view; v; v = v->superview())
        if (v == ancestor) return true;
    return false;
}

bool takesTaps(const ui::View* v) {
    return dynamic_cast<const ui::Control*>(v) || dynamic_cast<const ui::TableViewCell*>(v);
}

void collectLabelled(ui::View& view, const std::vector<std::string>& labels, std::vector<ui::View*>& out) {
    if (view.isHidden() || view.alpha() < 0.05) return;
    const std::string label = ui::SpokenLabel(view);
    if (!label.empty() && std::find(labels.begin(), labels.end(), label) != labels.end()) out.push_back(&view);
    for (const auto& sub : view.subviews()) collectLabelled(*sub, labels, out);
}

std::string masked(std::string text) {
    for (char& c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) c = '#';
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The screens in front: the views their controllers own, in paint order,
// and the title each navigation bar shows; not what scrolls or passes (rows
// reused, a scroll bar fading, a caret).
void signature(const ui::View& view, std::string& out) {
    if (view.isHidden() || view.alpha() < 0.05) return;
    // The window's own layers (a page, an alert, a pop-up laid over all)
    // and each controller's view.
    const bool layer = view.superview() && !view.superview()->superview();
    if (view.viewController() || layer) out += host::ViewClassName(view);
    // Named by its controller too: many screens are plain views (a menu, a
    // mail form), told apart by who owns them.
    if (const ui::ViewController* owner = view.viewController()) out += std::string(" of ") + typeid(*owner).name();
    if (view.viewController() || layer) out += "\n";
    if (auto* bar = dynamic_cast<const ui::NavigationBar*>(&view))
        if (ui::Label* title = bar->titleLabel(); title && !title->isHidden())
            out += "title \"" + masked(title->text()) + "\"\n";
    for (const auto& sub : view.subviews()) signature(*sub, out);
}

bool hasLetters(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c)) return true;
    return false;
}

void texts(const ui::View& view, std::set<std::string>& out) {
    if (view.isHidden() || view.alpha() < 0.05) return;
    std::string label = view.accessibilityLabel();
    if (!label.empty()) out.insert(masked(label));
    if (const ui::DrawnTextLog* log = ui::DrawnTextLog::current())
        for (const gfx::DrawnText& t : log->textsOf(view)) out.insert(masked(t.asked));
    for (const auto& sub : view.subviews()) texts(*sub, out);
}

// The back button a navigation bar shows (named by the screen it goes back
// to), the one on top.
ui::View* navigationBack(ui::View& view) {
    if (view.isHidden() || view.alpha() < 0.05) return nullptr;
    ui::View* found = nullptr;
    if (auto* bar = dynamic_cast<ui::NavigationBar*>(&view))
        if (ui::View* back = bar->backButton(); back && shown(*back)) found = back;
    for (const auto& sub : view.subviews())
        if (ui::View* b = navigationBack(*sub)) found = b;
    return found;
}

}  // namespace

std::vector<std::string> Words(const std::string& english) {
    std::vector<std::string> out{english};
    auto it = packs().translations.find(english);
    if (it != packs().translations.end())
        for (const std::string& t : it->second)
            if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    return out;
}

ui::Point Middle(const ui::View& view) {
    const ui::Rect r = visibleRect(view);
    return ui::Point{r.midX(), r.midY()};
}

ui::View* FindLabelled(ui::View& root, const std::vector<std::string>& labels) {
    // Where the next frame puts them: rows and cells laid out as drawn.
    layoutTree(root);
    std::vector<ui::View*> found;
    collectLabelled(root, labels, found);
    const ui::Rect window = root.convertRect(root.bounds(), nullptr);
    ui::View* best = nullptr;
    int bestScore = 0;
    for (ui::View* v : found) {
        if (!shown(*v)) continue;
        const ui::Rect r = visibleRect(*v);
        if (r.width() < 1 || r.height() < 1) continue;
        const ui::Point m{r.midX(), r.midY()};
        if (m.x < window.minX() || m.y < window.minY() || m.x > window.maxX() || m.y > window.maxY()) continue;
        const ui::Point local = root.convertPointFrom(m, nullptr);
        ui::View* hit = root.hitTest(local);
        if (!hit) continue;
        int score = 0;
        if (isAncestor(v, hit)) score = 3;  // the finger lands on it
        else if (isAncestor(hit, v) && hit != &root) score = takesTaps(hit) ? 2 : 1;  // on the row or control it lies in
        if (score == 0) continue;
        // Equal scores: the later in paint order lies on top.
        if (score >= bestScore) best = v, bestScore = score;
    }
    return best;
}

std::string ScreenSignature(const ui::View& root) {
    // As the next frame shows them: a bar lays out its title when drawn.
    layoutTree(const_cast<ui::View&>(root));
    std::string out;
    signature(root, out);
    return out;
}

const std::vector<std::string>& LeavingWords() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all;
        for (const char* w : {"Back", "Close", "Hide Menu", "Done", "Cancel", "OK"})
            for (const std::string& t : Words(w))
                if (std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
        return all;
    }();
    return words;
}

std::vector<Finding> CheckLeaving(host::HeadlessHost& host, const std::function<void()>& settle,
                                  const std::function<bool()>& reopen, const std::string& from, bool control,
                                  const std::vector<std::string>& earlier) {
    std::vector<Finding> out;
    auto back = [&] {
        const std::string now = ScreenSignature(host.window());
        return now == from || std::find(earlier.begin(), earlier.end(), now) != earlier.end();
    };
    const std::string here = ScreenSignature(host.window());
    if (control) {
        // A navigation bar's back button first: a screen pushed in a
        // navigation keeps the close control of the one below in its bar.
        ui::View* control = navigationBack(host.window());
        // Then the words in the order a user reads them for leaving: an
        // editor's Cancel leaves it as it was, its Done keeps what it holds.
        for (const char* word : {"Back", "Close", "Hide Menu", "Cancel", "Done", "OK"})
            if (!control) control = FindLabelled(host.window(), Words(word));
        if (!control) {
            out.push_back({FindingKind::NoWayBack, "-", "no back or close control on screen"});
        } else {
            const std::string name = host::ViewClassName(*control) + " \"" + ui::SpokenLabel(*control) + "\"";
            host.tap(Middle(*control));
            settle();
            if (!back()) {
                out.push_back({FindingKind::NoWayBack, name, "tapped, the screen it came from is not in front"});
                // Somewhere else now: Escape is tried where the user is.
                if (ScreenSignature(host.window()) != here) return out;
            } else if (ScreenSignature(host.window()) != from) {
                // Back further than the last step (the menu closed as its
                // item opened): the step cannot be taken again from here.
                return out;
            } else if (!reopen() || (settle(), ScreenSignature(host.window()) != here)) {
                if (std::getenv("ZORVEX_TOUR_TRACE"))
                    std::fprintf(stderr, "-- opened:\n%s-- opened again:\n%s", here.c_str(),
                                 ScreenSignature(host.window()).c_str());
                out.push_back({FindingKind::NoWayBack, "-", "the screen did not open again by the same step"});
                return out;
            }
        }
    }
    host.pressKey(ui::Key::Escape);
    settle();
    if (!back())
        out.push_back({FindingKind::NoWayBack, "Escape", "pressed, the screen it came from is not in front"});
    return out;
}

namespace {

// The rows on screen that show a reorder grip, top first: the grip's
// middle and what the row reads.
struct GripRow {
    ui::Point grip;
    std::string reads;
};

void gripRows(ui::View& view, const ui::Rect& screen, std::vector<GripRow>& out) {
    if (view.isHidden() || view.alpha() < 0.05) return;
    if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view)) {
        ui::View* grip = cell->reorderControl();
        if (grip && shown(*grip)) {
            const ui::Rect r = visibleRect(*grip);
            const ui::Point middle{r.midX(), r.midY()};
            if (r.width() > 0 && r.height() > 0 && screen.contains(middle)) {
                std::string reads;
                for (const std::string& t : ShownTexts(*cell)) reads += t + " / ";
                out.push_back({middle, reads});
            }
        }
        return;
    }
    for (const auto& sub : view.subviews()) gripRows(*sub, screen, out);
}

std::vector<GripRow> gripRows(ui::Window& window) {
    std::vector<GripRow> rows;
    gripRows(window, window.bounds(), rows);
    std::sort(rows.begin(), rows.end(), [](const GripRow& a, const GripRow& b) { return a.grip.y < b.grip.y; });
    return rows;
}

std::vector<std::string> readings(const std::vector<GripRow>& rows) {
    std::vector<std::string> out;
    for (const GripRow& r : rows) out.push_back(r.reads);
    return out;
}

}  // namespace

std::vector<Finding> CheckReorder(host::HeadlessHost& host, const std::function<void()>& settle) {
    const std::vector<GripRow> before = gripRows(host.window());
    if (before.size() < 2) return {{FindingKind::GestureIgnored, "-", "fewer than two rows show a reorder grip"}};
    // Down past the middle of the next row, slowly, as a finger takes a row.
    const ui::Point from = before[0].grip;
    const ui::Point to{from.x, before[1].grip.y + (before[1].grip.y - from.y) * 0.6};
    host.touchDown(from);
    host.advance(0.2);
    for (int step = 1; step <= 12; ++step) {
        host.touchMove(ui::Point{from.x, from.y + (to.y - from.y) * step / 12});
        host.advance(0.05);
    }
    host.touchUp(to);
    settle();
    const std::vector<std::string> after = readings(gripRows(host.window()));
    if (after == readings(before))
        return {{FindingKind::GestureIgnored, "\"" + before[0].reads + "\"",
                 "dragged by its reorder grip below the next row, the rows read in the same order"}};
    return {};
}

std::vector<Finding> CheckPan(host::HeadlessHost& host, const std::function<void()>& settle, const ui::Rect& area) {
    const ui::Rect inside = area.insetBy(area.width() * 0.25, area.height() * 0.25);
    auto pixels = [&] {
        const gfx::Image frame = host.snapshot();
        const double scale = frame.pixelWidth() / host.window().bounds().width();
        std::vector<uint32_t> out;
        for (double y = area.minY(); y < area.maxY(); y += 2)
            for (double x = area.minX(); x < area.maxX(); x += 2)
                out.push_back(frame.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale)));
        return out;
    };
    const auto before = pixels();
    // Slowly, a finger resting between moves: no flick.
    const ui::Point from{inside.minX(), inside.midY()};
    const ui::Point to{inside.maxX(), inside.maxY()};
    host.touchDown(from);
    for (int step = 1; step <= 16; ++step) {
        host.touchMove(ui::Point{from.x + (to.x - from.x) * step / 16, from.y + (to.y - from.y) * step / 16});
        host.advance(0.06);
    }
    host.advance(0.3);
    host.touchUp(to);
    settle();
    if (pixels() == before) return {{FindingKind::GestureIgnored, "-", "a slow drag across it moved nothing"}};
    return {};
}

std::set<std::string> ShownTexts(const ui::View& root) {
    std::set<std::string> out;
    texts(root, out);
    return out;
}

std::vector<Finding> EnglishLeft(const ui::View& root, const std::set<std::string>& except) {
    std::vector<Finding> out;
    const Packs& p = packs();
    for (const std::string& text : ShownTexts(root)) {
        if (!hasLetters(text) || except.count(text) || p.german.count(text)) continue;
        auto it = p.translations.find(text);
        if (it == p.translations.end()) continue;
        std::string german;
        for (const std::string& t : it->second)
            if (t != text) german = t;
        if (german.empty()) continue;
        out.push_back({FindingKind::EnglishLeft, "\"" + text + "\"", "English; German says \"" + german + "\""});
    }
    return out;
}

namespace {

bool showsAndTakesTouches(const ui::View& view) {
    const ui::Rect shownPart = visibleRect(view);
    return view.isUserInteractionEnabled() && shownPart.width() >= 1 && shownPart.height() >= 1;
}

// The view of the front-most view controller under `view` that shows and
// takes touches. Null when no controller's view shows.
const ui::View* frontController(const ui::View& view, const ui::View* front) {
    if (view.isHidden() || view.alpha() <= 0) return front;
    if (view.viewController() && showsAndTakesTouches(view)) front = &view;
    for (const auto& sub : view.subviews()) front = frontController(*sub, front);
    return front;
}

// The screen in front: in the window's top layer (its last child that shows
// and takes touches), the front-most controller's view, or the layer itself
// when it has none. A form, a sheet's dimmed cover or a pop-over's panel is
// laid on the window by itself, with no controller of its own: it is in
// front of the pages' controllers, which it covers.
const ui::View* frontScreen(const ui::View& window) {
    const ui::View* layer = nullptr;
    for (const auto& sub : window.subviews())
        if (!sub->isHidden() && sub->alpha() > 0 && showsAndTakesTouches(*sub)) layer = sub.get();
    if (!layer) return frontController(window, nullptr);
    const ui::View* front = frontController(*layer, nullptr);
    return front ? front : layer;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Each part the user cannot see, by the view that heads it: a subtree
// outside the screen in front, or one hidden inside it.
void unseen(const ui::View& view, const ui::View* front, bool inFront, std::map<const ui::View*, std::string>& out) {
    if (&view == front) inFront = true;
    if (view.isHidden() || (!inFront && !isAncestor(&view, front))) {
        out[&view] = host::DescribeViewTree(view);
        return;
    }
    for (const auto& sub : view.subviews()) unseen(*sub, front, inFront, out);
}

}  // namespace

std::map<const ui::View*, std::string> UnseenParts(const ui::View& root) {
    layoutTree(const_cast<ui::View&>(root));
    std::map<const ui::View*, std::string> out;
    unseen(root, frontScreen(root), false, out);
    return out;
}

const std::vector<std::string>& FrontCheckKeys() {
    static const std::vector<std::string> keys{"7", "x", "+", "."};
    return keys;
}

std::vector<Finding> CheckKeysInFront(host::HeadlessHost& host, const std::function<void()>& settle) {
    settle();
    const auto first = UnseenParts(host.window());
    settle();
    const auto before = UnseenParts(host.window());
    for (const std::string& key : FrontCheckKeys()) {
        host.typeText(key);
        host.advance(0.05);
    }
    // Return last: it is the key that asks for a result ("=") on a page and
    // presses the default button of a screen in front, so it must not reach
    // the page a list or a sheet covers either.
    host.pressKey(ui::Key::Return);
    host.advance(0.05);
    settle();
    const auto after = UnseenParts(host.window());
    // A part that stays unseen and changed: the first line that differs. A
    // part that came into sight or went out of it is what the keys did in
    // front (a note shown over the pad); a part that changes by itself (a
    // clock beneath) is left out.
    for (const auto& [view, was] : before) {
        const auto now = after.find(view);
        const auto earlier = first.find(view);
        if (now == after.end() || now->second == was || earlier == first.end() || earlier->second != was) continue;
        // The word a page says about typed keys (a note that the screen in
        // front keeps them) is the page answering, not taking, the keys.
        const auto said = [](const std::string& line) { return line.find("ui::TypingNote (") != std::string::npos; };
        std::vector<std::string> a = linesOf(was), b = linesOf(now->second);
        std::erase_if(a, said);
        std::erase_if(b, said);
        // A part hidden inside the screen in front follows that screen's
        // layout (a plate sized to the value typed over it, an ellipsis set
        // after the text): where it stands is not what it holds, so only its
        // contents count.
        if (view->isHidden()) {
            static const std::regex frame(R"(\(-?[0-9.]+ -?[0-9.]+ -?[0-9.]+ -?[0-9.]+\))");
            for (auto* lines : {&a, &b})
                for (std::string& line : *lines) line = std::regex_replace(line, frame, "()");
        }
        if (a == b) continue;
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        return {{FindingKind::KeysBehind, i < b.size() ? b[i] : "(views gone)",
                 "was " + (i < a.size() ? a[i] : std::string("(no view)"))}};
    }
    return {};
}

}  // namespace tour
