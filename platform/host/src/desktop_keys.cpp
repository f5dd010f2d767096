#include "desktop_keys.h"

#include <cctype>
#include <string>
#include <vector>

namespace host {

namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    ui::Key key;
    const char* name;  // SDL's own name of the key
};

constexpr KeyMapping kKeys[] = {
    {SDLK_RETURN, ui::Key::Return, "Return"},       {SDLK_KP_ENTER, ui::Key::Return, "Keypad Enter"},
    {SDLK_KP_ENTER, ui::Key::Return, "Enter"},  // a name a script can write in one word
    {SDLK_KP_ENTER, ui::Key::Return, "KP_Enter"},  // and as the number pad's other keys are named
    {SDLK_BACKSPACE, ui::Key::Backspace, "Backspace"}, {SDLK_DELETE, ui::Key::Delete, "Delete"},
    {SDLK_ESCAPE, ui::Key::Escape, "Escape"},       {SDLK_TAB, ui::Key::Tab, "Tab"},
    {SDLK_LEFT, ui::Key::Left, "Left"},             {SDLK_RIGHT, ui::Key::Right, "Right"},
    {SDLK_UP, ui::Key::Up, "Up"},                   {SDLK_DOWN, ui::Key::Down, "Down"},
    {SDLK_HOME, ui::Key::Home, "Home"},             {SDLK_END, ui::Key::End, "End"},
    {SDLK_PAGEUP, ui::Key::PageUp, "PageUp"},       {SDLK_PAGEDOWN, ui::Key::PageDown, "PageDown"},
};

// Ctrl (or the command key) with these letters edits the text in hand.
constexpr KeyMapping kEditShortcuts[] = {{SDLK_x, ui::Key::Cut, "X"},
                                         {SDLK_c, ui::Key::Copy, "C"},
                                         {SDLK_v, ui::Key::Paste, "V"},
                                         {SDLK_a, ui::Key::SelectAll, "A"}};

// The desktop's other copy and paste keys, beside Ctrl+C and Ctrl+V.
struct EditChord {
    SDL_Keycode sdl;
    Uint16 modifier;
    ui::Key key;
};
constexpr EditChord kEditChords[] = {{SDLK_INSERT, KMOD_SHIFT, ui::Key::Paste}, {SDLK_INSERT, KMOD_CTRL, ui::Key::Copy}};

// The number pad's decimal key, a point or a comma by the layout, with Num
// Lock on (off, it is a Delete key and types nothing).
constexpr KeyMapping kKeypadMarks[] = {{SDLK_KP_PERIOD, ui::Key::DecimalMark, "KP_Decimal"},
                                       {SDLK_KP_COMMA, ui::Key::DecimalMark, "KP_Separator"},
                                       {SDLK_KP_DECIMAL, ui::Key::DecimalMark, "KP_DecimalSeparator"}};

// The number pad's digits and signs with Num Lock on: the key is no command
// of its own; the desktop types its text after it, as for the top row's keys.
struct KeypadText {
    SDL_Keycode sdl;
    const char* name;
    const char* text;
};
constexpr KeypadText kKeypadTexts[] = {
    {SDLK_KP_0, "KP_0", "0"},           {SDLK_KP_1, "KP_1", "1"},
    {SDLK_KP_2, "KP_2", "2"},           {SDLK_KP_3, "KP_3", "3"},
    {SDLK_KP_4, "KP_4", "4"},           {SDLK_KP_5, "KP_5", "5"},
    {SDLK_KP_6, "KP_6", "6"},           {SDLK_KP_7, "KP_7", "7"},
    {SDLK_KP_8, "KP_8", "8"},           {SDLK_KP_9, "KP_9", "9"},
    {SDLK_KP_PLUS, "KP_Add", "+"},      {SDLK_KP_MINUS, "KP_Subtract", "-"},
    {SDLK_KP_MULTIPLY, "KP_Multiply", "*"}, {SDLK_KP_DIVIDE, "KP_Divide", "/"},
};

struct ModifierName {
    const char* name;
    Uint16 modifier;
};

constexpr ModifierName kModifierNames[] = {
    {"shift", KMOD_LSHIFT}, {"ctrl", KMOD_LCTRL}, {"control", KMOD_LCTRL}, {"alt", KMOD_LALT}, {"super", KMOD_LGUI}};

unsigned uiModifiers(Uint16 mod) {
    unsigned m = 0;
    if (mod & KMOD_SHIFT) m |= ui::kModShift;
    if (mod & KMOD_CTRL) m |= ui::kModControl;
    if (mod & KMOD_ALT) m |= ui::kModAlt;
    if (mod & KMOD_GUI) m |= ui::kModSuper;
    return m;
}

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<ui::KeyPress> desktopKeyPress(SDL_Keycode key, Uint16 modifiers) {
    for (const EditChord& k : kEditChords)
        if (k.sdl == key && (modifiers & k.modifier)) return ui::KeyPress{k.key, uiModifiers(modifiers)};
    for (const KeyMapping& k : kKeys)
        if (k.sdl == key) return ui::KeyPress{k.key, uiModifiers(modifiers)};
    if (modifiers & KMOD_NUM)
        for (const KeyMapping& k : kKeypadMarks)
            if (k.sdl == key) return ui::KeyPress{k.key, uiModifiers(modifiers)};
    if (modifiers & (KMOD_CTRL | KMOD_GUI))
        for (const KeyMapping& k : kEditShortcuts)
            if (k.sdl == key) return ui::KeyPress{k.key, uiModifiers(modifiers)};
    return std::nullopt;
}

std::optional<std::string_view> desktopKeyText(SDL_Keycode key, Uint16 modifiers) {
    if (!(modifiers & KMOD_NUM)) return std::nullopt;
    for (const KeypadText& k : kKeypadTexts)
        if (k.sdl == key) return std::string_view(k.text);
    return std::nullopt;
}

std::optional<NamedKey> desktopKeyNamed(std::string_view name) {
    Uint16 modifiers = 0;
    for (size_t plus = name.find('+'); plus != std::string_view::npos && plus + 1 < name.size();
         plus = name.find('+')) {
        std::string_view prefix = name.substr(0, plus);
        bool known = false;
        for (const ModifierName& m : kModifierNames)
            if (sameText(prefix, m.name)) {
                modifiers |= m.modifier;
                known = true;
            }
        if (!known) return std::nullopt;
        name.remove_prefix(plus + 1);
    }
    for (const KeyMapping& k : kKeys)
        if (sameText(name, k.name)) return NamedKey{k.sdl, modifiers};
    for (const KeyMapping& k : kEditShortcuts)
        if (sameText(name, k.name)) return NamedKey{k.sdl, modifiers};
    for (const KeyMapping& k : kKeypadMarks)
        if (sameText(name, k.name)) return NamedKey{k.sdl, static_cast<Uint16>(modifiers | KMOD_NUM)};
    for (const KeypadText& k : kKeypadTexts)
        if (sameText(name, k.name)) return NamedKey{k.sdl, static_cast<Uint16>(modifiers | KMOD_NUM)};
    if (sameText(name, "Insert")) return NamedKey{SDLK_INSERT, modifiers};
    return std::nullopt;
}

std::optional<std::string> desktopKeyName(const ui::KeyPress& press) {
    std::string held;
    if (press.modifiers & ui::kModShift) held += "Shift+";
    if (press.modifiers & ui::kModControl) held += "Ctrl+";
    if (press.modifiers & ui::kModAlt) held += "Alt+";
    if (press.modifiers & ui::kModSuper) held += "Super+";
    std::vector<std::string> names;
    for (const KeyMapping& k : kKeys) names.push_back(held + k.name);
    for (const KeyMapping& k : kKeypadMarks) names.push_back(held + k.name);
    for (const KeyMapping& k : kEditShortcuts) {
        names.push_back(held + k.name);
        names.push_back("Ctrl+" + held + k.name);
    }
    // Exactly this press first; else the edit key with the Ctrl a desktop
    // needs to send it (a press of Paste alone has no key of its own).
    for (bool exact : {true, false})
        for (const std::string& name : names) {
            if (name.find(' ') != std::string::npos) continue;  // a script's key is one word
            const auto named = desktopKeyNamed(name);
            const auto sent = named ? desktopKeyPress(named->key, named->modifiers) : std::nullopt;
            if (sent && sent->key == press.key &&
                (sent->modifiers == press.modifiers || (!exact && sent->modifiers == (press.modifiers | ui::kModControl))))
                return name;
        }
    return std::nullopt;
}

}  // namespace host
