#include "screens/led_value_field.h"

std::string LedValueField::parsedText() const {
    std::string text;
    editor_.OutputParsedString(text);
    // The (−) key opens a bracket for the negative number it starts; a value
    // field holds one number, so whatever the user left open closes at its
    // end ("(-1.5" is -1.5).
    long open = 0;
    for (char c : text) open += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (open > 0) text.append(static_cast<std::size_t>(open), ')');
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
