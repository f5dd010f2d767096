#include "screens/led_value_field.h"

std::string LedValueField::parsedText() const {
    std::string text;
    editor_.OutputParsedString(text);
    return text;
}

void LedValueField::showResult(const std::string& text) {
    editor_.Clear();
    editor_.InsertString(text, false);
    editor_.CaretToStart();
}
