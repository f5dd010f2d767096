// The desktop keys the application takes, shared by the window host (which
// hears them from SDL) and scripted runs (which name them), so a script's
// "key Escape" is exactly what pressing Escape in the window sends.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/event.h"

namespace host {

// The key press the window sends for a desktop key with these modifiers;
// nullopt for keys the application does not take (letters come as text).
std::optional<ui::KeyPress> desktopKeyPress(SDL_Keycode key, Uint16 modifiers);

// The text the desktop types after this key: a number pad digit or sign
// with Num Lock on ("7", "+"); nullopt for every other key.
std::optional<std::string_view> desktopKeyText(SDL_Keycode key, Uint16 modifiers);

// A key by name, as SDL names it ("Escape", "Return", "Left", ...; case does
// not matter), with optional modifiers before it: "Ctrl+C", "Shift+Tab".
// nullopt for a name no key has.
struct NamedKey {
    SDL_Keycode key;
    Uint16 modifiers;
};
std::optional<NamedKey> desktopKeyNamed(std::string_view name);

// The name a script writes for the key press ("Ctrl+V", "Shift+Tab"): the
// one desktopKeyNamed reads back as the same press. nullopt for a press no
// desktop key sends.
std::optional<std::string> desktopKeyName(const ui::KeyPress& press);

}  // namespace host
