#include "screens/led_value_field.h"

std::string LedValueField::parsedText() const {
    // Read as every page reads a line: what the user left open closes at
    // its end ("(-1.5", as the (−) key leaves it, is -1.5).
    std::string text;
    editor_.OutputParsedString(text);
    return text;
}

void LedValueField::showResult(const std::string& text) {
    editor_.Clear();
    editor_.InsertString(text, false);
    editor_.CaretToStart();
}

bool LedValueField::showsWhole() {
    // The visible part as the next drawing computes it.
    editor_.updateVisiblePart();
    const auto& state = editor_.state();
    return state.iBeginIndexVisPart == 0 && state.iEndIndexVisPart == editor_.objectCount() - 1;
}
