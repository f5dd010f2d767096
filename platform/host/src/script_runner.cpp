#include "host/script_runner.h"

#include <algorithm>

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <unistd.h>
#include <vector>

#include "desktop_keys.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "ui/accessibility_name.h"
#include "ui/long_press_mark.h"
#include "ui/alert_view.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace host {

namespace {

// Longest a scripted wait, drag or hold may take on the virtual clock, so a
// typo cannot run the loop for days.
constexpr double kLongestStep = 3600;

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool number(std::string_view text, double& out) {
    // from_chars for doubles is there in GCC 12; it takes no leading '+'.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

namespace {

// False for a view with room of its own that nothing of it shows: outside
// the window, or scrolled out of what clips it.
bool showsOnScreen(const ui::View& view, const ui::Window& window) {
    if (view.bounds().width() <= 0 || view.bounds().height() <= 0) return true;  // drawn by what holds it
    ui::Rect shown = view.convertRect(view.bounds(), nullptr).intersection(window.bounds());
    for (const ui::View* a = view.superview(); a && !shown.isNull() && !shown.isEmpty(); a = a->superview())
        if (a->clipsToBounds()) shown = shown.intersection(a->convertRect(a->bounds(), nullptr));
    return !shown.isNull() && !shown.isEmpty();
}

ui::View* frontMostNamed(ui::View& view, const std::string& name, const ui::Window& window) {
    if (view.isHidden() || view.alpha() <= 0) return nullptr;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (ui::View* found = frontMostNamed(**it, name, window)) return found;
    return ui::SpokenLabel(view) == name && showsOnScreen(view, window) ? &view : nullptr;
}

}  // namespace

ui::View* FrontMostNamed(ui::Window& window, const std::string& name) { return frontMostNamed(window, name, window); }

std::string ViewClassName(const ui::View& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

namespace {

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::string formatNumber(double v) {
    // Rounded to the hundredth, written as a stream writes a double (six
    // significant digits, "%g"): a dump is read by people and by scripts
    // alike. Written without a stream, which every dump made several
    // hundred times over and which showed in the typing tests' time.
    char text[32];
    const auto done = std::to_chars(text, text + sizeof text, std::round(v * 100) / 100, std::chars_format::general, 6);
    return std::string(text, done.ptr);
}

void describe(const ui::View& view, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += ViewClassName(view);
    const ui::Rect f = view.frame();
    out += " (" + formatNumber(f.x()) + " " + formatNumber(f.y()) + " " + formatNumber(f.width()) + " " +
           formatNumber(f.height()) + ")";
    if (view.isHidden()) out += " hidden";
    // Where a view that scrolls its content (a list, a pager) is turned to:
    // its subviews' frames are places in that content.
    if (const ui::Rect b = view.bounds(); b.x() != 0 || b.y() != 0)
        out += " scrolled " + formatNumber(b.x()) + " " + formatNumber(b.y());
    // A long press (and so a right click) opens something here.
    if (ui::OpensOnLongPress(view)) out += " long-press";
    // Where a text the view lays out itself breaks into lines.
    if (const std::vector<std::string> lines = view.shownLines(); lines.size() > 1) {
        std::string joined;
        for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
        out += " lines " + quotedText(joined);
    }
    // What the view reports it shows: its name, then " = " and its value.
    const std::string label = ui::SpokenLabel(view);
    const std::string value = view.accessibilityValue();
    if (!label.empty()) out += " " + quotedText(label);
    if (!value.empty()) out += " = " + quotedText(value);
    out += "\n";
    for (const auto& sub : view.subviews()) describe(*sub, depth + 1, out);
}

}  // namespace

std::string DescribeViewTree(const ui::View& root) {
    std::string out;
    describe(root, 0, out);
    return out;
}

bool ScriptRunner::run(std::istream& script, std::string& error) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        std::string why;
        if (!runLine(line, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            // An alert in front takes every tap and key: it says why.
            if (const ui::AlertView* alert = ui::AlertView::visibleAlert())
                error += " (an alert is in front: \"" + alert->title() + "\" \"" + alert->message() + "\")";
            return false;
        }
    }
    return true;
}

std::span<const ScriptStep> ScriptSteps() {
    static constexpr ScriptStep kSteps[] = {
        {"tap", "X Y", "a finger down and up (window points)"},
        {"drag", "X1 Y1 X2 Y2 SECONDS", "a finger moved over that time"},
        {"hold", "X Y SECONDS", "a finger kept down that long"},
        {"key", "NAME", "a desktop key as the window maps it (Escape, Return, Ctrl+C, KP_Decimal, KP_7)"},
        {"type", "TEXT", "typed text (the rest of the line)"},
        {"wait", "SECONDS", "the virtual clock moves on"},
        {"rotate", "landscape|portrait", "the phone turned"},
        {"press", "NAME", "a tap on the front-most view the dump names NAME"},
        {"layout", "", "a frame drawn, so lists hold the rows a frame shows (before a tap by place)"},
        {"snapshot", "FILE.png", "the window as a picture"},
        {"dump", "FILE.txt", "the view tree with what each view shows"},
        {"stay", "", "the process waits as it is until it is ended from outside"},
        {"answer", "", "a tap on the cancel button of the alert in front, when one is (a notice out of the way)"},
        {"alerts", "FILE.txt", "every alert that comes to the front from then on, added to the file"},
    };
    return kSteps;
}

bool ScriptRunner::runLine(std::string_view line, std::string& error) {
    const bool ran = runStep(line, error);
    noteAlert();
    return ran;
}

void ScriptRunner::noteAlert() {
    if (alertLog_.empty()) return;
    const ui::AlertView* alert = ui::AlertView::visibleAlert();
    std::string shown = alert ? alert->title() + "\n" + alert->message() + "\n" : std::string();
    if (shown == lastAlert_) return;
    lastAlert_ = std::move(shown);
    if (lastAlert_.empty()) return;
    std::FILE* log = std::fopen(alertLog_.c_str(), "a");
    if (!log) return;
    std::fputs(lastAlert_.c_str(), log);
    std::fclose(log);
}

bool ScriptRunner::runStep(std::string_view line, std::string& error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = words(line);
    if (w.empty() || w[0].front() == '#') return true;
    const std::string_view command = w[0];
    const auto steps = ScriptSteps();
    if (std::none_of(steps.begin(), steps.end(), [&](const ScriptStep& s) { return s.command == command; })) {
        error = "unknown command " + std::string(command);
        return false;
    }

    // Every number after the command, checked for count and form.
    std::vector<double> values;
    auto numbers = [&](size_t count) {
        if (w.size() != count + 1) {
            error = std::string(command) + " takes " + std::to_string(count) + " number" + (count == 1 ? "" : "s");
            return false;
        }
        for (size_t i = 1; i < w.size(); ++i) {
            double v = 0;
            if (!number(w[i], v)) {
                error = "not a number: " + std::string(w[i]);
                return false;
            }
            values.push_back(v);
        }
        return true;
    };
    auto duration = [&](double seconds) {
        if (seconds >= 0 && seconds <= kLongestStep) return true;
        error = "a time from 0 to " + std::to_string(static_cast<int>(kLongestStep)) + " seconds";
        return false;
    };
    // The rest of the line after the command, as written.
    auto rest = [&]() {
        std::string_view r = line.substr(static_cast<size_t>(command.data() - line.data()) + command.size());
        if (!r.empty() && (r.front() == ' ' || r.front() == '\t')) r.remove_prefix(1);
        return r;
    };
    auto fileArgument = [&](std::string& path) {
        if (w.size() != 2) {
            error = std::string(command) + " takes one file name";
            return false;
        }
        path = std::string(w[1]);
        return true;
    };

    if (command == "tap") {
        if (!numbers(2)) return false;
        host_.tap({values[0], values[1]});
    } else if (command == "drag") {
        if (!numbers(5) || !duration(values[4])) return false;
        // About sixty moves a second, as a real pointer sends them.
        int steps = std::max(1, static_cast<int>(std::ceil(values[4] * 60)));
        host_.drag({values[0], values[1]}, {values[2], values[3]}, values[4], steps);
    } else if (command == "hold") {
        if (!numbers(3) || !duration(values[2])) return false;
        host_.longPress({values[0], values[1]}, values[2]);
    } else if (command == "wait") {
        if (!numbers(1) || !duration(values[0])) return false;
        host_.advance(values[0]);
        // A wait stands for time in which the disk worker writes what it
        // was handed: what comes of a write (an alert that it failed) is on
        // the screen after the wait, as it is in the window by then.
        foundation::finishBackgroundSaves();
        host_.advance(0);
    } else if (command == "key") {
        if (w.size() != 2) {
            error = "key takes one key name";
            return false;
        }
        auto named = desktopKeyNamed(w[1]);
        auto press = named ? desktopKeyPress(named->key, named->modifiers) : std::nullopt;
        auto text = named ? desktopKeyText(named->key, named->modifiers) : std::nullopt;
        if (!press && !text) {
            error = "no such key: " + std::string(w[1]);
            return false;
        }
        // As the window hears it: the key, then the text the desktop types for it.
        if (press) host_.pressKey(press->key, press->modifiers);
        if (text) host_.typeText(*text);
    } else if (command == "type") {
        std::string_view text = rest();
        if (text.empty()) {
            error = "type takes the text to type";
            return false;
        }
        host_.typeText(text);
    } else if (command == "rotate") {
        // The phone turned, as Ctrl+R turns it in the window.
        const bool landscape = w.size() == 2 && w[1] == "landscape";
        if (w.size() != 2 || (!landscape && w[1] != "portrait")) {
            error = "rotate takes portrait or landscape";
            return false;
        }
        // The window turns only to a way up the screen in front accepts
        // (Ctrl+R does nothing on an upright-only page); a script asking for
        // another is told so rather than shown a page no user can see.
        const auto wanted = landscape ? ui::InterfaceOrientation::Landscape : ui::InterfaceOrientation::Portrait;
        if (!ui::InterfaceOrientationAllowed(host_.window().topSupportedInterfaceOrientations(), wanted)) {
            error = std::string("the screen in front does not turn ") + (landscape ? "to landscape" : "upright");
            return false;
        }
        host_.rotate(wanted);
    } else if (command == "snapshot") {
        std::string path;
        if (!fileArgument(path)) return false;
        if (!host_.writeSnapshot(path)) {
            error = "cannot write " + path;
            return false;
        }
    } else if (command == "answer") {
        // A notice that may or may not come (a damaged file found at start)
        // is answered as the user answers it, and a script goes on either way.
        if (ui::AlertView* alert = ui::AlertView::visibleAlert()) {
            ui::View* button = alert->buttonView(std::max(alert->cancelButtonIndex(), 0));
            if (button) host_.tap(button);
            host_.finishAnimations();
        }
    } else if (command == "press") {
        // By the name the dump shows, as a reader finds a control.
        const std::string name(rest());
        host_.window().renderFrame();  // lists hold the rows a frame shows
        ui::View* view = FrontMostNamed(host_.window(), name);
        // A title drawn by its button has no room of its own: the tap goes
        // to what holds it.
        while (view && (view->bounds().width() <= 0 || view->bounds().height() <= 0)) view = view->superview();
        if (!view || !host_.tap(view)) {
            error = "nothing on screen is named " + name;
            return false;
        }
        host_.finishAnimations();
        host_.advance(0.3);
        host_.finishAnimations();
    } else if (command == "layout") {
        // As a window draws a frame between events: lists lay out the rows
        // they show, so a tap by place after it finds them.
        if (w.size() != 1) {
            error = "layout takes nothing";
            return false;
        }
        host_.window().renderFrame();
    } else if (command == "alerts") {
        if (!fileArgument(alertLog_)) return false;
        lastAlert_.clear();
        noteAlert();
    } else if (command == "stay") {
        // The process stays as it is until it is ended from outside: a test
        // that ends it abruptly (a kill, as a crash or a power cut would)
        // finds it exactly where the script left it.
        for (;;) pause();
    } else if (command == "dump") {
        std::string path;
        if (!fileArgument(path)) return false;
        // The script's waits are the host's clock, not the disk's: what the
        // pages handed to the disk worker lands before the dump does, so a
        // test that ends the process once it sees the dump finds on disk
        // what the screen showed when it was taken.
        foundation::finishBackgroundSaves();
        if (!foundation::writeFileAtomically(path, DescribeViewTree(host_.window()))) {
            error = "cannot write " + path;
            return false;
        }
    } else {
        error = "unknown command " + std::string(command);
        return false;
    }
    return true;
}

}  // namespace host
