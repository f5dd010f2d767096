// Display texts of the whole value stack, for the RPN view's stack list.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

// Turns the real part of each stack entry into one C string, bottom of the stack first, so the top
// comes last. The list and its strings come from calloc and pass to the caller to free. An empty
// stack and a failed list allocation look the same: 0 with *texts null.
int ZorvexCore::GetStackTexts(char*** texts, int baseId, int bitWidthId, int fixDigits, int notation,
                              int fractionDenominator) {
    *texts = nullptr;
    const int count = std::clamp(m_nStackCount, 0, kStackCapacity);
    if (count == 0) return 0;
    char** list = static_cast<char**>(std::calloc(static_cast<std::size_t>(count), sizeof(char*)));
    if (list == nullptr) return 0;

    constexpr int kStackDigits = 32;
    for (int k = 0; k < count; ++k) {
        char* text = static_cast<char*>(std::calloc(kFormatTextSize, 1));
        list[k] = text;
        // The slot stays null yet counts in the returned total, so readers must check each entry.
        if (text == nullptr) continue;
        const QNumber* value = &m_stack[k].r;
        char mantissa[kFormatTextSize];
        char exponent[kFormatTextSize];
        switch (notation) {
            case kNotationScientific:
                FormatRegister(mantissa, exponent, baseId, bitWidthId, value, kNotationScientific, kStackDigits, 4);
                break;
            case kNotationFixed:
                FormatRegister(mantissa, exponent, baseId, bitWidthId, value, kNotationFixed, kStackDigits, fixDigits);
                break;
            case kNotationFraction: {
                FormatRegister(mantissa, exponent, baseId, bitWidthId, value, kNotationNormal, kStackDigits, 4);
                // Text with an exponent part stays decimal; past here exponent is empty, so the
                // fraction written over mantissa is the whole text.
                if (exponent[0] != '\0') break;
                // Denominators up to 1000, 10^6 or 10^9 by the setting.
                int maxDenominator = 1000;
                // Setting 1 gives 1000 * 1000 = 10^6; the clamp to 2 stops at 10^9, which still
                // fits a 32-bit int.
                for (int step = std::clamp(fractionDenominator, 0, 2); step > 0; --step) maxDenominator *= 1000;
                FormatFractionQ(*value, mantissa, maxDenominator);
                break;
            }
            default:
                FormatRegister(mantissa, exponent, baseId, bitWidthId, value, kNotationNormal, kStackDigits, 4);
                break;
        }
        // Both parts are short (32 digits); the cut only guards the text.
        const std::size_t mantissaLength = std::strlen(mantissa);
        const std::size_t exponentLength =
            std::min(std::strlen(exponent), static_cast<std::size_t>(kFormatTextSize - 1) - mantissaLength);
        std::memcpy(text, mantissa, mantissaLength);
        // No terminator is copied: at most kFormatTextSize - 1 bytes go into the zeroed buffer, so
        // its last byte stays 0.
        std::memcpy(text + mantissaLength, exponent, exponentLength);
    }
    *texts = list;
    return count;
}
