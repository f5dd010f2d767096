/*
 * Runs generated base-conversion cases against the live page and returns what its display reads.
 * The two parsers turn a generator's text into cases. Each shown() clears the line and picks word
 * size and radix through clearIn, enters the case with taps and key events, and reads the result
 * line. A step that cannot be taken ends the case with a note in parentheses in place of a result.
 * Every step acts on the one shared host and page, so the virtual clock is advanced after input
 * before the screen is read or touched again.
 */
#include "base_bits_driver.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "host/headless_host.h"
#include "key_lines.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "shell/setting_codes.h"
#include "ui/accessibility_name.h"
#include "ui/window.h"

namespace {

struct OperationKey {
    const char* op;
    int code;
    bool second;  // on the key's second face: 2nd first
};
constexpr OperationKey kOperationKeys[] = {
    {"and", KeyCode::KeyAnd, false}, {"or", KeyCode::KeyOr, false},    {"xor", KeyCode::KeyXor, true},
    {"nand", KeyCode::KeyNand, true}, {"nor", KeyCode::KeyNor, true},  {"shl", KeyCode::KeyShl, false},
    {"shr", KeyCode::KeyShr, true},  {"rtl", KeyCode::KeyRtl, false},  {"rtr", KeyCode::KeyRtr, true},
    {"not", KeyCode::KeyNot, false}, {"cpl", KeyCode::KeyCpl, true},
};

// `radix` is the base as a case names it, `code` the value the display's GetBase() gives for it;
// pickRadix matches on both.
struct RadixName {
    int radix;
    int code;
    const char* name;
};
constexpr RadixName kRadixNames[] = {{16, 147, "HEX"}, {10, 148, "DEC"}, {8, 149, "OCT"}, {2, 150, "BIN"}};
constexpr const char* kWordNames[] = {"BYTE", "WORD", "DWORD"};  // 8, 16, 32 bits

}  // namespace

// A line with fewer than five readable fields is skipped, so an operation with one operand, or
// "show", still needs something in the `y` column.
std::vector<BaseBitsCase> ParseBaseBitsCases(const std::string& generated) {
    std::vector<BaseBitsCase> cases;
    std::istringstream lines(generated);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        BaseBitsCase c;
        if (!(words >> c.word >> c.radix >> c.op >> c.x >> c.y)) continue;
        c.line = line;
        cases.push_back(c);
    }
    return cases;
}

std::vector<BaseKeysCase> ParseBaseKeysCases(const std::string& generated) {
    return ParseKeyLines<BaseKeysCase>(
        generated, [](std::istream& head, BaseKeysCase& c) { return static_cast<bool>(head >> c.word >> c.radix); });
}

// A 64-bit case runs only when the page already has that word size. For the smaller sizes this
// asks only for a display: on a 64-bit page pickWord still fails for them.
bool BaseBitsDriver::canRun(const BaseBitsCase& c) const {
    const UILEDView* led = page_.ledView();
    return led && (c.word != 64 ? true : SettingCode::wordSizeBits(led->GetBitWidth()) == 64);
}

bool BaseBitsDriver::tapLabelled(const std::string& label) { return TapShownLabelled(host_, label, 0.3); }

// Tries the face now showing, then presses 2nd and looks again. When neither face has the label,
// 2nd is pressed once more so that a failed search does not leave the pad switched for the next
// key.
bool BaseBitsDriver::tapPadLabel(const std::string& label) {
    ZRKeyboard* pad = page_.keyboard();
    if (!pad) return false;
    auto onFace = [&]() -> ui::View* {
        // A frame is drawn before each search, because the labels change when 2nd is pressed.
        host_.window().renderFrame();
        return ShownLabelled(*pad, label);
    };
    if (ui::View* key = onFace()) return host_.tap(key) && (host_.advance(0.05), true);
    if (!tapKey(KeyCode::KeyShift)) return false;
    if (ui::View* key = onFace()) return host_.tap(key) && (host_.advance(0.05), true);
    tapKey(KeyCode::KeyShift);
    return false;
}

// Goes by key code, not by the face showing: the caller presses 2nd first for a second-face
// operation.
bool BaseBitsDriver::tapKey(int code) {
    ZRKeyboard* pad = page_.keyboard();
    if (!pad) return false;
    auto keys = pad->keyViewHasKeyCode(code);
    if (keys.empty() || !host_.tap(keys.front())) return false;
    host_.advance(0.05);
    return true;
}

// Sends one event per byte, so the text must be ASCII; labels such as M− are tapped on the pad
// instead.
void BaseBitsDriver::type(const std::string& text) {
    for (char c : text) {
        host_.typeText(std::string(1, c));
        host_.advance(0.01);
    }
}

// The toolbar button bears the current radix's name, so going from 10 to 16 taps DEC to open the
// list, then HEX. When the radix is already right nothing is tapped.
bool BaseBitsDriver::pickRadix(int radix) {
    const int now = page_.ledView()->GetBase();
    const char* from = nullptr;
    const char* to = nullptr;
    for (const RadixName& r : kRadixNames) {
        if (r.code == now) from = r.name;
        if (r.radix == radix) to = r.name;
    }
    if (!from || !to) return false;
    if (std::string(from) == to) return true;
    return tapLabelled(from) && tapLabelled(to);
}

// Works like pickRadix: from 32 to 8 bits it taps DWORD, then BYTE. A 64-bit word has no index, so
// it passes only when the page is already in it.
bool BaseBitsDriver::pickWord(int word) {
    const int now = SettingCode::wordSizeBits(page_.ledView()->GetBitWidth());
    if (now == word) return true;
    const int index = word == 8 ? 0 : word == 16 ? 1 : word == 32 ? 2 : -1;
    const int nowIndex = now == 8 ? 0 : now == 16 ? 1 : now == 32 ? 2 : -1;
    if (index < 0 || nowIndex < 0) return false;
    return tapLabelled(kWordNames[nowIndex]) && tapLabelled(kWordNames[index]);
}

// Every case starts on a cleared line in its word size and radix; a note
// when either could not be picked.
std::string BaseBitsDriver::clearIn(int word, int radix) {
    // The first Escape empties the line before the toolbar changes, since a radix change rewrites
    // what stands there; the second leaves it clear after the picks.
    host_.pressKey(ui::Key::Escape);
    host_.advance(0.05);
    if (!pickWord(word)) return "(word size not picked)";
    if (!pickRadix(radix)) return "(radix not picked)";
    host_.pressKey(ui::Key::Escape);
    host_.advance(0.05);
    return "";
}

// The result line once the last key has settled, without its "= ".
std::string BaseBitsDriver::result(UILEDView& led) {
    host_.advance(0.1);
    const std::string r = led.expressionView()->resultText();
    return r.rfind("= ", 0) == 0 ? r.substr(2) : r;
}

// The order of the tests matters: toolbar names are recognised before pad labels, and "=" before
// the one-character branch that would type it.
std::string BaseBitsDriver::shown(const BaseKeysCase& c) {
    UILEDView* led = page_.ledView();
    if (!led) return "(no display)";
    if (const std::string note = clearIn(c.word, c.radix); !note.empty()) return note;
    for (const std::string& k : c.keys) {
        int radix = 0;
        for (const RadixName& r : kRadixNames)
            if (k == r.name) radix = r.radix;
        int word = 0;
        // The index gives the size: WORD is 1, and 8 << 1 is 16 bits.
        for (int w = 0; w < 3; ++w)
            if (k == kWordNames[w]) word = 8 << w;
        if (radix != 0) {
            if (!pickRadix(radix)) return "(radix not picked)";
        } else if (word != 0) {
            if (!pickWord(word)) return "(word size not picked)";
        } else if (k == "=") {
            host_.pressKey(ui::Key::Return);
        } else if (k == "BACKSPACE") {
            host_.pressKey(ui::Key::Backspace);
        } else if (k == "COPY") {
            host_.pressKey(ui::Key::Copy, ui::kModControl);
        } else if (k == "PASTE") {
            host_.pressKey(ui::Key::Paste, ui::kModControl);
            host_.advance(0.1);
            // A refused paste leaves the line empty and says why on it.
            const std::string said = led->expressionView()->resultText();
            if (ui::SpokenLabel(*led->expressionView()).empty() && !said.empty())
                return "[paste refused: " + said + "]";
        } else if (k.size() > 2 && k.front() == '[' && k.back() == ']') {
            // A digit's pad key tapped (it rests where the radix lacks it).
            if (!tapPadLabel(k.substr(1, k.size() - 2))) return "(no key " + k + ")";
        } else if (k.size() == 1) {
            // A bare "7" is typed, while "[7]" taps the pad's key.
            type(k);
        } else if (!tapPadLabel(k)) {
            return "(no key " + k + ")";
        }
        host_.advance(0.02);
    }
    // After the memory keys, whether the toolbar's M shows, as the screen
    // shows it.
    const bool memoryKeys = std::any_of(c.keys.begin(), c.keys.end(), [](const std::string& k) {
        return k == "MC" || k == "M+" || k == "M\u2212" || k == "MR";
    });
    const std::string shown = result(*led);
    if (!memoryKeys) return shown;
    host_.window().renderFrame();
    return shown + (ShownLabelled(*led, "M") ? " [M]" : " [no M]");
}

// For "show" no key is found, so only `x` is typed before Return and `y` is ignored.
std::string BaseBitsDriver::shown(const BaseBitsCase& c) {
    UILEDView* led = page_.ledView();
    if (!led) return "(no display)";
    if (const std::string note = clearIn(c.word, c.radix); !note.empty()) return note;
    const OperationKey* key = nullptr;
    for (const OperationKey& k : kOperationKeys)
        if (c.op == k.op) key = &k;
    if (c.op != "show" && !key) return "(no such operation)";
    const bool unary = c.op == "not" || c.op == "cpl";
    if (!unary) type(c.x);
    if (key) {
        if (key->second && !tapKey(KeyCode::KeyShift)) return "(no 2nd key)";
        if (!tapKey(key->code)) return "(no key for " + c.op + ")";
    }
    // NOT and CPL are tapped before their operand, and the typed ")" closes the argument: not 1 is
    // the key, then "1)". The other operations go between `x` and `y`.
    if (unary) type(c.x + ")");
    else if (key) type(c.y);
    host_.pressKey(ui::Key::Return);
    return result(*led);
}
