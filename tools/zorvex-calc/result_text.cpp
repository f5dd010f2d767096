/*
 * Turns an engine's state and a complex value into one line of text, with a pending error taking
 * precedence over the value.
 */
#include "result_text.h"

namespace {

int BaseIdOfRadix(int radix) {
    switch (radix) {
        case 2: return kBaseBinary;
        case 8: return kBaseOctal;
        case 16: return kBaseHexadecimal;
        default: return kBaseDecimal;
    }
}

std::string Trimmed(std::string text) {
    // Strips blanks at both ends; text of blanks alone becomes empty. For " 12 " begin is 1 and
    // the last non-blank is 2, so 2 characters are kept.
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string PartText(ZorvexCore& engine, const QNumber& part, const CalcOptions& options) {
    char mantissa[kFormatTextSize];
    char exponent[kFormatTextSize];
    engine.FormatRegister(mantissa, exponent, BaseIdOfRadix(options.radix), 0, &part, options.notation,
                          options.digits, options.fixDigits);
    return Trimmed(std::string(mantissa) + exponent);
}

}  // namespace

std::string ResultText(ZorvexCore& engine, const ComplexQ& value, const CalcOptions& options) {
    if (int code = engine.GetError(); code != 0) {
        return "error " + std::to_string(code) + ": " + ErrorText(code);
    }
    // The real part is printed even when zero; a zero imaginary part is left out.
    std::string text = PartText(engine, value.r, options);
    if (!qiszero(&value.i)) text += " " + PartText(engine, value.i, options) + "i";
    return text;
}
