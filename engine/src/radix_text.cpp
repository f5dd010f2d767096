// Rewriting every number of an expression text from one radix into another,
// as the views do when the user switches the radix.
#include <cctype>
#include <cstring>
#include <string>

#include "engine/zorvex_core.h"

namespace {

bool IsArithmeticSign(char c) { return c == '*' || c == '+' || c == '-' || c == '/'; }

}  // namespace

char* ZorvexCore::ConvertRadixInText(const char* expr, int fromRadix, int toRadix) {
    if (GetError() != 0) return nullptr;
    const std::size_t length = expr != nullptr ? strnlen(expr, kWorkTextSize) : 0;
    if (length >= static_cast<std::size_t>(kWorkTextSize)) {
        m_nError = kErrSyntax;
        return nullptr;
    }

    std::string result;
    std::size_t i = 0;
    while (i < length) {
        const char c = expr[i];
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // A word of letters and digits is a number when all of it is
            // digits of the radix; names such as VA or ABS stay as they are.
            std::size_t j = i;
            while (j < length && std::isalnum(static_cast<unsigned char>(expr[j]))) ++j;
            const std::string word(expr + i, j - i);
            bool number = true;
            for (char d : word) number = number && IsDigitInRadix(d, fromRadix);
            if (number) {
                char digits[kUInt64TextSize];
                UInt64ToText(CutToWordSize(TextToWordInRadix(word.c_str(), fromRadix)), digits, toRadix);
                result += digits;
            } else {
                result += word;
            }
            i = j;
            continue;
        }
        // Blanks inside the text next to an arithmetic sign are dropped.
        const bool inner = i > 0 && i + 1 < length;
        if (c == ' ' && inner && (IsArithmeticSign(expr[i - 1]) || IsArithmeticSign(expr[i + 1]))) {
            ++i;
            continue;
        }
        result += c;
        ++i;
    }
    if (result.empty() || result.size() >= static_cast<std::size_t>(kWorkTextSize)) {
        m_nError = kErrRadixConversion;
        return nullptr;
    }
    return strdup(result.c_str());
}
