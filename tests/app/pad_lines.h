// A line typed on a calculator page's pad as a desktop user types it: one
// key event a character, Return for a line end, and a sign no desktop key
// types (the root and calculus signs, which their keys put in with their
// bracket, the percent change, the answer) tapped on the pad.
#pragma once

#include <string>
#include <string_view>

#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"

// The key with this code tapped where the pad shows it, else pressed as the
// desktop keyboard would (a key of another face of the pad).
inline void TapPadKey(host::HeadlessHost& host, ZRKeyboard& pad, int code) {
    auto keys = pad.keyViewHasKeyCode(code);
    if (!keys.empty() && keys.front()->isUserInteractionEnabled() && host.tap(keys.front())) {
        host.advance(0.05);
        return;
    }
    pad.pressCode(code);
    host.advance(0.05);
}

inline void TypeLineOnPad(host::HeadlessHost& host, ZRKeyboard& pad, std::string_view text) {
    struct PadSign {
        std::string_view text;
        int code;
    };
    static constexpr PadSign kPadSigns[] = {
        {"\xE2\x88\x9A(", KeyCode::KeyRoot},          {"\xE2\x88\xAB(", KeyCode::KeyIntegral},
        {"\xCE\xB4(", KeyCode::KeyDerivative},        {"\xC6\x92(", KeyCode::KeyEvaluate},
        {"\xE2\x88\x8F(", KeyCode::KeyProduct},       {"\xE2\x88\x91(", KeyCode::KeySummation},
        {"\xE2\x88\x86%", KeyCode::KeyPercentChange}, {"[ans]", KeyCode::KeyAnswer},
    };
    for (size_t i = 0; i < text.size();) {
        bool tapped = false;
        for (const PadSign& sign : kPadSigns) {
            if (text.substr(i, sign.text.size()) == sign.text) {
                TapPadKey(host, pad, sign.code);
                i += sign.text.size();
                tapped = true;
                break;
            }
        }
        if (tapped) continue;
        if (text[i] == '\n') {
            host.pressKey(ui::Key::Return);
            host.advance(0.1);
            ++i;
            continue;
        }
        // A character of several bytes (π) is one key event.
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        host.typeText(text.substr(i, n));
        i += n;
    }
}
