#include "keyboard/led/clipboard_text.h"

#include "keyboard/led/led_texts.h"
#include "shell/number_text.h"

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view withoutBlanksAround(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string CopiedExpressionText(std::string_view shown) {
    std::string text(shown);
    replaceAll(text, kSignMultiply, "*");
    replaceAll(text, kSignDivide, "/");
    replaceAll(text, kSignMinus, "-");
    return text;
}

std::string PastedCalculatorText(std::string_view pasted, int outputMode) {
    return stringByRemovingSeperator(withoutBlanksAround(pasted), outputMode);
}

std::string PastedExpressionText(std::string_view pasted, int outputMode) {
    const std::string_view text = withoutBlanksAround(pasted);
    char decimal = 0, group = 0;
    if (!OutputModeSeparators(outputMode, &decimal, &group) || group == '.') return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool parts = text[i] == group && i > 0 && isDigit(text[i - 1]) && i + 3 < text.size() &&
                           isDigit(text[i + 1]) && isDigit(text[i + 2]) && isDigit(text[i + 3]) &&
                           (i + 4 == text.size() || !isDigit(text[i + 4]));
        if (!parts) out += text[i];
    }
    return out;
}
