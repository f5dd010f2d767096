// Display texts: decimal notations, words of the word size, stack texts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "test_support.h"

using namespace engine_test;

namespace {

class EngineFormat : public EngineTest {
protected:
    // mantissa + "|" + exponent
    std::string Show(const QNumber& value, int baseId, int notation = kNotationNormal, int digits = 12,
                     int fixDigits = 4) {
        // Each buffer is eight bytes longer than the size the formatter may use. Both are filled
        // with 'x' first, so a write past kFormatTextSize shows up as a changed byte in the tail.
        char mantissa[kFormatTextSize + 8];
        char exponent[kFormatTextSize + 8];
        std::memset(mantissa, 'x', sizeof mantissa);
        std::memset(exponent, 'x', sizeof exponent);
        engine->FormatRegister(mantissa, exponent, baseId, 0, &value, notation, digits, fixDigits);
        // Nothing beyond the documented size is ever written.
        for (std::size_t k = kFormatTextSize; k < sizeof mantissa; ++k) {
            EXPECT_EQ(mantissa[k], 'x');
            EXPECT_EQ(exponent[k], 'x');
        }
        // The bound is strict because the terminator has to fit within kFormatTextSize as well.
        EXPECT_LT(std::strlen(mantissa), static_cast<std::size_t>(kFormatTextSize));
        return std::string(mantissa) + "|" + exponent;
    }
};

// In the expected texts, digits sets the decimals of a mantissa shown with an exponent ("-1.000"
// for 3), while fixDigits sets the decimals of a fixed text ("123.46" for 2). A positive mantissa
// with an exponent has a space where the minus sign would stand.
struct DecimalCase {
    const char* value;
    int notation;
    int digits;
    int fixDigits;
    const char* expected;
};

// Normal notation keeps 1e12 and 1e-12 positional and moves to an exponent at 1e13 and 1e-13.
// Fixed notation rounds ties away from zero, so 2.25 becomes 2.3 and -0.05 becomes -0.1, and a
// carry may lengthen the whole part, as when -9.96 becomes -10.0. At 1e13 fixed notation also
// falls back to the exponent form, which takes its 12 decimals from digits and ignores the 2 in
// fixDigits.
TEST_F(EngineFormat, Decimal) {
    const DecimalCase cases[] = {
        {"1e13", kNotationNormal, 12, 4, " 1.000000000000|E13"},
        {"-1e13", kNotationNormal, 3, 4, "-1.000|E13"},
        {"1e-13", kNotationNormal, 12, 4, " 1.000000000000|E-13"},
        {"1e12", kNotationNormal, 12, 4, "1000000000000|"},
        {"1e-12", kNotationNormal, 12, 4, "0.000000000001|"},
        {"0", kNotationNormal, 12, 4, "0|"},
        {"0.1", kNotationNormal, 12, 4, "0.1|"},
        {"2", kNotationNormal, 12, 4, "2|"},
        {"-2.5", kNotationScientific, 3, 4, "-2.500|E0"},
        {"123.456", kNotationFixed, 12, 2, "123.46|"},
        {"0.999", kNotationFixed, 12, 2, "1.00|"},
        {"12.7", kNotationFixed, 12, 0, "13|"},
        {"-9.96", kNotationFixed, 12, 1, "-10.0|"},
        {"-0.05", kNotationFixed, 12, 1, "-0.1|"},
        {"5", kNotationFixed, 12, 2, "5.00|"},
        {"1.5", kNotationFixed, 12, 3, "1.500|"},
        {"2.25", kNotationFixed, 12, 1, "2.3|"},
        {"1e13", kNotationFixed, 12, 2, " 1.000000000000|E13"},
    };
    for (const DecimalCase& c : cases) {
        EXPECT_EQ(Show(Q(c.value), kBaseDecimal, c.notation, c.digits, c.fixDigits), c.expected)
            << c.value << " notation " << c.notation;
    }
}

TEST_F(EngineFormat, TypedDecimalsStayVisible) {
    // With input state 2, a scale of 3 pads the text to three decimals, so trailing zeros stay on
    // display: 2 shows as "2.000", where the plain register text is "2".
    engine->m_nInputState = 2;
    engine->m_dFractionScale = 3;
    EXPECT_EQ(Show(Q("1.5"), kBaseDecimal), "1.500|");
    EXPECT_EQ(Show(Q("2"), kBaseDecimal), "2.000|");
    // A scale of a billion asks for far more decimals than the buffer holds. The exact text is
    // left open here; its length and the guard bytes inside Show are what count.
    engine->m_dFractionScale = 1e9;  // never beyond the text
    EXPECT_LT(Show(Q("2"), kBaseDecimal).size(), static_cast<std::size_t>(kFormatTextSize));
}

TEST_F(EngineFormat, OutputsStayWithinTheirSize) {
    // These values stretch the text in different ways: many significant digits, a long whole part,
    // four-digit exponents of both signs, and the smallest size still shown positionally.
    const char* values[] = {"-1.234567890123456789e-11", "-987654321098.765432109876543210987654321", "1e4000",
                            "-1e-4000", "0.000000000001"};
    for (const char* value : values) {
        for (int notation : {kNotationNormal, kNotationScientific, kNotationFixed}) {
            // The returned texts are dropped on purpose, since the checks that matter run inside
            // Show. Digit counts of 500 and -5 lie beyond both ends of the useful range and must
            // not lead to an overrun.
            Show(Q(value), kBaseDecimal, notation, 500, 500);
            Show(Q(value), kBaseDecimal, notation, -5, -5);
        }
    }
    // Binary in a 64-bit word gives the longest word text, 64 digits, and -1e4000 is far outside
    // what such a word can hold.
    engine->m_nWordSize = 64;
    Show(Q("-1e4000"), kBaseBinary);
}

struct WordCase {
    const char* value;
    int baseId;
    int word;
    const char* expected;
};

// Texts are padded with zeros to the full word: 16 bits take four hexadecimal digits, and 8 bits
// take three octal ones. Fractions are cut toward zero before the conversion, so -1.5 becomes -1
// and shows as FFFF. A whole number below 2^64 keeps its low bits, so 256 in 8 bits is 00. In
// contrast, 1e30 first saturates to 64 one bits, and its low 32 bits are then FFFFFFFF. For -256
// in 16 bits, 65536 - 256 = 65280, which is 177400 in octal.
TEST_F(EngineFormat, WordsOfTheWordSize) {
    const WordCase cases[] = {
        {"0", kBaseHexadecimal, 16, "0000|"},
        {"255", kBaseOctal, 8, "377|"},
        {"5", kBaseBinary, 8, "00000101|"},
        {"256", kBaseHexadecimal, 8, "00|"},
        {"3.9", kBaseHexadecimal, 8, "03|"},
        {"65535", kBaseOctal, 16, "177777|"},
        {"4294967295", kBaseHexadecimal, 32, "FFFFFFFF|"},
        {"18446744073709551615", kBaseHexadecimal, 64, "FFFFFFFFFFFFFFFF|"},
        {"18446744073709551614", kBaseHexadecimal, 64, "FFFFFFFFFFFFFFFE|"},  // beyond 2^53, still exact
        {"18446744073709551615", kBaseOctal, 64, "1777777777777777777777|"},
        {"9007199254740993", kBaseHexadecimal, 64, "0020000000000001|"},
        // Negative values show as two's complement in the word.
        {"-1", kBaseHexadecimal, 8, "FF|"},
        {"-1", kBaseHexadecimal, 32, "FFFFFFFF|"},
        {"-1", kBaseHexadecimal, 64, "FFFFFFFFFFFFFFFF|"},
        {"-2", kBaseBinary, 8, "11111110|"},
        {"-1.5", kBaseHexadecimal, 16, "FFFF|"},
        {"-256", kBaseOctal, 16, "177400|"},
        // 2^64 and above saturate instead of wrapping to zero.
        {"18446744073709551616", kBaseHexadecimal, 64, "FFFFFFFFFFFFFFFF|"},
        {"1e30", kBaseHexadecimal, 32, "FFFFFFFF|"},
    };
    for (const WordCase& c : cases) {
        engine->m_nWordSize = c.word;
        EXPECT_EQ(Show(Q(c.value), c.baseId), c.expected) << c.value << " in " << c.word << " bits";
    }
}

TEST_F(EngineFormat, IntegerInRadix) {
    // The longest result is 64 binary digits, plus the terminator.
    char out[65];
    engine->FormatIntegerInRadix(out, 255, 16, 8);
    EXPECT_STREQ(out, "FF");
    // Zero gives an empty text here, without the padding that FormatRegister shows for a word, so
    // a caller that needs a visible digit has to supply it.
    engine->FormatIntegerInRadix(out, 0, 2, 8);
    EXPECT_STREQ(out, "");
    engine->FormatIntegerInRadix(out, -1, 2, 64);
    EXPECT_EQ(std::string(out), std::string(64, '1'));
    engine->FormatIntegerInRadix(out, 511, 8, 8);  // three octal digits, but an 8-bit word
    EXPECT_STREQ(out, "377");
}

TEST_F(EngineFormat, PositionalTexts) {
    char out[kFormatTextSize];
    QNumber v = Q("1e20");
    // Unlike the register text, which has already moved to an exponent at 1e13, this writes out
    // all 21 digits of 1e20.
    engine->FormatPositional(out, kBaseDecimal, 0, &v, kNotationNormal, 64, 4);
    EXPECT_STREQ(out, "100000000000000000000");
    // The value rounds to zero at ten decimals, yet the text keeps its minus sign.
    v = Q("-1.23456789012345e-20");
    engine->FormatPositional(out, kBaseDecimal, 0, &v, kNotationFixed, 64, 10);
    EXPECT_STREQ(out, "-0.0000000000");
    v = Q("1e200");  // too long for a positional text: the scientific text instead
    engine->FormatPositional(out, kBaseDecimal, 0, &v, kNotationFixed, 64, 10);
    // The exponent lands in the same buffer as the mantissa, and there is no leading space as in
    // the register text.
    EXPECT_EQ(std::string(out).substr(0, 3), "1.0");
    EXPECT_NE(std::strstr(out, "E200"), nullptr);
}

class EngineStackTexts : public EngineTest {
protected:
    // GetStackTexts hands over an array and the texts in it, both owned by the caller. Each text
    // is copied and freed before the array itself, because the array holds the pointers needed to
    // free them.
    std::vector<std::string> Texts(int notation, int fixDigits = 4, int fractionDenominator = 0) {
        char** texts = nullptr;
        int count = engine->GetStackTexts(&texts, kBaseDecimal, 143, fixDigits, notation, fractionDenominator);
        std::vector<std::string> result;
        for (int k = 0; k < count; ++k) {
            result.emplace_back(texts[k]);
            std::free(texts[k]);
        }
        std::free(texts);
        return result;
    }
};

TEST_F(EngineStackTexts, EmptyStack) {
    // The pointer starts as a non-null dummy, so the test shows that an empty stack makes the call
    // store null and not just leave the argument alone.
    char** texts = reinterpret_cast<char**>(1);
    EXPECT_EQ(engine->GetStackTexts(&texts, kBaseDecimal, 143, 4, kNotationNormal, 0), 0);
    EXPECT_EQ(texts, nullptr);
}

TEST_F(EngineStackTexts, EveryNotation) {
    engine->m_stack[0] = C("1.5");
    engine->m_stack[1] = C("1e13");
    engine->m_stack[2] = C("0.333333333333");
    engine->m_stack[3] = C("-2.5");
    // The entries are written straight into m_stack, so the count has to be set by hand to match.
    // The texts come back in index order, starting with m_stack[0].
    engine->m_nStackCount = 4;
    // Stack texts carry 32 decimals in exponent form, with the exponent joined on. The same text
    // is expected for 1e13 in normal, fixed and fraction notation, as it is too large for the
    // positional form.
    const std::string e13 = " 1." + std::string(32, '0') + "E13";
    EXPECT_EQ(Texts(kNotationNormal),
              (std::vector<std::string>{"1.5", e13, "0.333333333333", "-2.5"}));
    EXPECT_EQ(Texts(kNotationFixed, 2), (std::vector<std::string>{"1.50", e13, "0.33", "-2.50"}));
    EXPECT_EQ(Texts(kNotationScientific)[0], " 1.5" + std::string(31, '0') + "E0");
    EXPECT_EQ(Texts(kNotationFraction), (std::vector<std::string>{"1 1/2", e13, "1/3", "-2 1/2"}));
}

TEST_F(EngineStackTexts, FractionDenominatorSetting) {
    engine->m_stack[0] = C("0.1234");
    engine->m_nStackCount = 1;
    // 0.1234 is exactly 617/5000. Setting 0 does not reach that denominator and gives the near
    // value 106/859, while setting 1 admits it.
    EXPECT_EQ(Texts(kNotationFraction, 4, 0)[0], "106/859");
    EXPECT_EQ(Texts(kNotationFraction, 4, 1)[0], "617/5000");
}

}  // namespace
