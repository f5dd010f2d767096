// The typed keys of a page whose pad feeds an LED calculator: the
// calculator's input mode says what it takes, and refused letters get its
// reason on the keyboard's refusal line.
#pragma once

#include <string>

#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"

inline bool TypeLettersOnLED(UILEDView* led, ZRKeyboard* keyboard, const std::string& letters) {
    if (!led) return false;
    if (led->typeLetters(letters)) return true;
    if (keyboard) keyboard->refuseTyped(UILEDView::typedLettersRefusal());
    return false;
}
