#include "keyboard/led/clipboard_text.h"

#include "keyboard/led/led_texts.h"
#include "shell/number_text.h"

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string CopiedExpressionText(std::string_view shown) {
    std::string text(shown);
    replaceAll(text, kSignMultiply, "*");
    replaceAll(text, kSignDivide, "/");
    replaceAll(text, kSignMinus, "-");
    return text;
}

std::string PastedCalculatorText(std::string_view pasted, int outputMode) {
    while (!pasted.empty() && isBlank(pasted.front())) pasted.remove_prefix(1);
    while (!pasted.empty() && isBlank(pasted.back())) pasted.remove_suffix(1);
    return stringByRemovingSeperator(pasted, outputMode);
}
