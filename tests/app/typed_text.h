// Text typed as a desktop user types it: one key event a character (a UTF-8
// sequence is one character), a line end the Return key, the clock moving on
// a little after each key and once more at the end.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/headless_host.h"

inline void TypeKeysOneByOne(host::HeadlessHost& host, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            host.pressKey(ui::Key::Return);
        } else {
            std::size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            host.typeText(text.substr(i, n));
            i += n - 1;
        }
        host.advance(0.02);
    }
    host.advance(0.1);
}
