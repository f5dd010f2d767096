#include "key_sequences_driver.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "app/main_view_controller.h"
#include "checker_run.h"
#include "host/headless_host.h"
#include "key_lines.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "keyboard/zr_keyboard.h"
#include "ui/accessibility_name.h"
#include "ui/button.h"
#include "ui/event.h"
#include "ui/window.h"

namespace {

// A key word of one ASCII character is typed ("=" too); any other is the
// pad's label ("[n]" is the pad's key n, whose label alone would be typed
// or would be a word of its own, as "[ENTER]").
bool typedKey(const std::string& key) { return key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x80; }

// A pad key's or a list row's label as a key word writes it: "_" for each
// blank (the words of a case are parted by blanks).
std::string labelOf(std::string key) {
    for (char& c : key)
        if (c == '_') c = ' ';
    return key;
}

}  // namespace

std::vector<KeySequenceCase> ParseKeySequenceCases(const std::string& generated) {
    return ParseKeyLines<KeySequenceCase>(
        generated, [](std::istream& head, KeySequenceCase& c) { return static_cast<bool>(head >> c.page >> c.mode); });
}

// The pages the cases name: the module and its calculator's display.
int KeySequenceDriver::moduleOf(const std::string& page) {
    return page == "basic"        ? kModuleBasic
           : page == "statistics" ? kModuleStatistics
           : page == "finance"    ? kModuleFinance
           : page == "base"       ? kModuleBaseConversion
                                  : kModuleScientific;
}

UILEDView* KeySequenceDriver::led(const std::string& page) {
    switch (moduleOf(page)) {
    case kModuleStatistics: {
        ZRStatisticsController* c = pager_.statisticsController();
        return c ? c->ledView() : nullptr;
    }
    case kModuleFinance: {
        ZRFinanceController* c = pager_.financeController();
        return c ? c->ledView() : nullptr;
    }
    case kModuleBaseConversion: {
        ZRBaseConversionController* c = pager_.baseConversionController();
        return c ? c->ledView() : nullptr;
    }
    default: {
        ZRScientificController* c = page == "basic" ? pager_.basicController() : pager_.scientificController();
        return c ? c->ledView() : nullptr;
    }
    }
}

ZRKeyboard* KeySequenceDriver::pad(const std::string& page) {
    switch (moduleOf(page)) {
    case kModuleStatistics: return pager_.statisticsController() ? pager_.statisticsController()->keyboard() : nullptr;
    case kModuleFinance: return pager_.financeController() ? pager_.financeController()->keyboard() : nullptr;
    case kModuleBaseConversion:
        return pager_.baseConversionController() ? pager_.baseConversionController()->keyboard() : nullptr;
    default: {
        ZRScientificController* c = page == "basic" ? pager_.basicController() : pager_.scientificController();
        return c ? c->keyboard() : nullptr;
    }
    }
}

std::vector<std::string> KeySequenceDriver::padLabels(const std::string& page) {
    std::vector<std::string> labels;
    if (!openPage(page)) return labels;
    ZRKeyboard* keys = pad(page);
    if (!keys) return labels;
    auto read = [&] {
        host_.window().renderFrame();
        for (int i = 0; i < keys->laidOutKeyCount(); ++i)
            if (ui::View* key = keys->keyViewAtIndex(i); key && !key->isHidden())
                labels.push_back(ui::SpokenLabel(*key));
    };
    read();
    // The second face, where the pad has one, and the trigonometry face
    // with its own second face.
    if (tapLabelled("2nd")) {
        read();
        tapLabelled("2nd");
    }
    if (tapLabelled("TRIG")) {
        read();
        if (tapLabelled("2nd")) {
            read();
            tapLabelled("2nd");
        }
        tapLabelled("ARITH");
    }
    return labels;
}

void KeySequenceDriver::writeCalculatorPadLabels(const std::string& folder) {
    for (const char* page : {"basic", "scientific"})
        for (const char* mode : {"STD", "RPN"})
            if (openPage(page) && pickMode(page, mode))
                writePadLabels(page, folder + "/" + page + "-" + mode + ".txt");
}

void KeySequenceDriver::writePadLabels(const std::string& page, const std::string& file) {
    std::ofstream labels(file);
    for (const std::string& label : padLabels(page)) labels << label << '\n';
}

KeySequenceRun KeySequenceDriver::runCalculatorCases(const std::string& checker, long seed, long count,
                                                     const std::string& folder, const char* own) {
    KeySequenceRun run;
    writeCalculatorPadLabels(folder);
    const std::string script = "/usr/bin/python3 " + checker;
    const std::string generated =
        CheckerOutput(own ? std::string("cat ") + own
                          : script + " generate " + std::to_string(seed) + " " + std::to_string(count) + " " + folder);
    run.cases = ParseKeySequenceCases(generated);
    if (own == nullptr && run.cases.size() != static_cast<size_t>(count)) {
        run.problem = "the generator gave " + std::to_string(run.cases.size()) + " cases:\n" + generated;
        return run;
    }
    const std::string shownFile = folder + "/shown.txt";
    std::ofstream out(shownFile);
    for (const KeySequenceCase& c : run.cases) {
        const std::string text = shownAfterEachKey(c);
        if (text.rfind('(', 0) == 0) {
            run.problem = c.line + ": " + text;
            return run;
        }
        out << c.line << '\t' << text << '\n';
    }
    out.close();
    run.report = CheckerOutput(script + " check " + folder + " < " + shownFile);
    return run;
}

bool KeySequenceDriver::openPage(const std::string& page) {
    pager_.displayModule(moduleOf(page));
    host_.advance(0.5);
    host_.finishAnimations();
    host_.advance(0.2);
    return led(page) != nullptr;
}

bool KeySequenceDriver::tapLabelled(const std::string& label) { return TapShownLabelled(host_, label, 0.1); }

bool KeySequenceDriver::tapBackControl() {
    std::function<ui::View*(ui::View&)> find = [&](ui::View& v) -> ui::View* {
        if (v.isHidden()) return nullptr;
        if (auto* button = dynamic_cast<ui::Button*>(&v)) {
            const ui::Rect r = button->convertRect(button->bounds(), nullptr);
            if (r.y() < 70 && r.x() < 60 && r.width() > 20) return &v;
        }
        for (const auto& child : v.subviews())
            if (ui::View* found = child ? find(*child) : nullptr) return found;
        return nullptr;
    };
    ui::View* back = find(host_.window());
    if (!back || !host_.tap(back)) return false;
    host_.finishAnimations();
    host_.advance(0.5);
    host_.finishAnimations();
    return true;
}

// The strip's mode button (it shows the mode in force) and the list's row.
bool KeySequenceDriver::pickMode(const std::string& page, const std::string& mode) {
    static const char* const kTitles[] = {"STR", "STD", "RPN"};
    UILEDView* view = led(page);
    if (!view) return false;
    const std::string now = kTitles[view->_curInputMode()];
    if (now == mode) return true;
    const int wanted = mode == "STR" ? 0 : mode == "STD" ? 1 : 2;
    const std::string row = mode == "STR" ? "STR - String" : mode == "STD" ? "STD - Standard" : mode;
    return tapLabelled(now) && (host_.advance(0.3), tapLabelled(row)) &&
           (host_.advance(0.3), led(page)->_curInputMode() == wanted);
}

// A key on the pad's face, or on its second face (2nd), or on the
// trigonometry face (π) or its second face (sin⁻¹).
bool KeySequenceDriver::tapPadKey(const std::string& label) {
    if (tapLabelled(label)) return true;
    // The second face goes back to the first by itself after one of its
    // keys; it is put back only where it stayed.
    const auto onSecondFace = [&] {
        const bool tapped = tapLabelled(label);
        if (!tapped || ShownLabelled(host_.window(), label)) tapLabelled("2nd");
        return tapped;
    };
    if (tapLabelled("2nd") && onSecondFace()) return true;
    if (tapLabelled("TRIG")) {
        const bool tapped = tapLabelled(label) || (tapLabelled("2nd") && onSecondFace());
        tapLabelled("ARITH");
        return tapped;
    }
    return false;
}

std::string KeySequenceDriver::display(const std::string& page) {
    UILEDView* view = led(page);
    if (!view) return "(no display)";
    std::string text;
    if (view->_curInputMode() == 2) {
        text = view->rpnView() ? view->rpnView()->accessibilityValue() : "(no stack)";
        // Rows as they read top down: the top ("1:") last.
        std::string joined;
        std::istringstream rows(text);
        for (std::string row; std::getline(rows, row);) joined += (joined.empty() ? "" : " | ") + row;
        return joined;
    }
    if (view->_curInputMode() == 0) {
        // The expression line's result, without its "= ".
        if (!view->expressionView()) return "(no expression)";
        text = view->expressionView()->resultText();
        return text.rfind("= ", 0) == 0 ? text.substr(2) : text;
    }
    return view->standardView() ? view->standardView()->accessibilityValue() : "(no number)";
}

std::string KeySequenceDriver::shownAfterEachKey(const KeySequenceCase& c) {
    std::vector<std::string> steps;
    const std::string last = shown(c, &steps);
    if (last.rfind('(', 0) == 0 || steps.size() != c.keys.size()) return last;
    std::string joined;
    for (const std::string& step : steps) joined += (joined.empty() ? "" : " \u2016 ") + step;
    return joined;
}

std::string KeySequenceDriver::shown(const KeySequenceCase& c, std::vector<std::string>* steps) {
    if (!openPage(c.page)) return "(page not opened)";
    if (!pickMode(c.page, c.mode)) return "(mode not picked)";
    host_.pressKey(ui::Key::Escape);  // AC
    host_.advance(0.05);
    for (const std::string& k : c.keys) {
        if (k == "\u21C4STR") {
            // The strip's mode list, to string input and back.
            if (!pickMode(c.page, "STR") || !pickMode(c.page, c.mode)) return "(mode not switched)";
        } else if (k == "ENTER") {
            host_.pressKey(ui::Key::Return);
        } else if (k == "BACK") {
            // The back control of the bar in front (the data editor's).
            if (!tapBackControl()) return "(no back control)";
        } else if (k == "\u2423") {
            host_.typeText(" ");  // a blank typed (between the letters of "mod" and its operands)
        } else if (k.size() > 2 && k.front() == '[' && k.back() == ']') {
            // A pad key whose label could be typed ("[n]"): tapped, not typed.
            if (!tapPadKey(labelOf(k.substr(1, k.size() - 2)))) return "(no key " + k + ")";
        } else if (typedKey(k)) {
            host_.typeText(k);
        } else if (!tapPadKey(labelOf(k))) {
            return "(no key " + k + ")";
        }
        host_.advance(0.02);
        if (steps) steps->push_back(display(c.page));
    }
    host_.advance(0.1);
    return display(c.page);
}
