/*
 * Keeps one text clipboard for the whole program: a read goes to the backend when one is set,
 * while a write updates both it and the text held here.
 */
#include "ui/pasteboard.h"

namespace ui {

Pasteboard& Pasteboard::general() {
    static Pasteboard* board = new Pasteboard;  // lives as long as the program
    return *board;
}

std::optional<std::string> Pasteboard::string() const {
    if (backend_) return backend_->read();
    return text_;
}

void Pasteboard::setString(const std::string& text) {
    ++changeCount_;
    text_ = text;
    if (backend_) backend_->write(text);
}

bool Pasteboard::hasStrings() const {
    std::optional<std::string> s = string();
    return s && !s->empty();
}

}  // namespace ui
