// The converter's texts on their own: value forms, trimming, the symbol
// rule, the rate date, quote addresses and the case-insensitive filter.
#include <gtest/gtest.h>

#include "unitconverter/unit_value_text.h"

namespace {

TEST(ConverterValueText, ConvertedValuesTakeTheirForms) {
    struct Case {
        double value;
        int digits;
        bool input;
        const char* text;
    } cases[] = {
        {1.5, 4, false, "1.50"},         // trailing zeros go while two remain
        {2, 4, false, "2.0"},
        {123, 4, true, "123.0000"},      // the input row keeps four decimals
        {0, 4, false, "0"},
        {1e-13, 4, false, "1.000000000000e-13"},   // tiny is not nothing
        {-4.450490e-26, 4, false, "-4.450490000000e-26"},
        {1.234567e-7, 4, true, "1.234567000000e-07"},  // the input row too
        {0.003785411784, 4, false, "0.003785"},      // four significant digits at least
        {0.000868976, 4, false, "0.000869"},         // 0.0008690, its last zero dropped
        {0.0015, 4, false, "0.0015"},
        {0.0005, 4, true, "0.0005"},
        {0.5, 4, false, "0.50"},                     // an exact value keeps its short form
        {0.00099996, 4, false, "0.001"},            // rounds up to 0.001000
        {123.456, 2, false, "123.46"},               // at and above one the decimals chosen stay
        {1e12, 4, false, "1.000000000000e+12"},
        {-3.25, 2, false, "-3.25"},
        {0.000123, 8, false, "0.0001230"},
        {1e-6, 4, false, "1.000000000000e-06"},  // below the decimals' reach: never "0.0"
        {-4e-5, 4, false, "-4.000000000000e-05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertedValueText(c.value, c.digits, c.input), c.text) << c.value << " with " << c.digits;
}

TEST(ConverterValueText, CurrencyValuesUseFourDecimalsOrAnExponent) {
    EXPECT_EQ(CurrencyValueText(5, true), "5.0000");
    EXPECT_EQ(CurrencyValueText(0.00002, false), "2.0000000000e-05");  // never "0.0"
    EXPECT_EQ(CurrencyValueText(92.3456, false), "92.3456");
    EXPECT_EQ(CurrencyValueText(2, false), "2.0");
    EXPECT_EQ(CurrencyValueText(0, false), "0");
    EXPECT_EQ(CurrencyValueText(2e10, false), "2.0000000000e+10");
}

// A long trimmed text is rounded to twelve characters, not cut, and never
// ends with its point.
TEST(ConverterValueText, LongTextsAreRoundedToTwelveCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"123456.789999999", "123456.790"},
        {"0.1234567891239", "0.1234567891"},
        {"99999999999.99", "100000000000"},
        {"12345678901.96", "12345678902"},
        {"1.5e+20", "1.5e+20"},   // exponent forms are left alone
        {"1200", "1200"},         // no point, nothing to trim
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        TrimZero(text);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_NE(text.back(), '.');
    }
}

TEST(ConverterValueText, SymbolAbbreviationNeedsMatchingBrackets) {
    EXPECT_EQ(SymbolShownForUnit("xx(a.b)", "Something [ab]"), "xx");
    EXPECT_EQ(SymbolShownForUnit("xx(a.b)", "Something [ac]"), "xx(a.b)");
    EXPECT_EQ(SymbolShownForUnit("gal[US]", "Gallon [U.S.]"), "gal");
    EXPECT_EQ(SymbolShownForUnit("m", "Metre"), "m");
    EXPECT_EQ(SymbolShownForUnit("xx(a", "Name [a]"), "xx(a");  // an unclosed bracket stays
}

TEST(ConverterValueText, TheRateDateDropsTheFirstWordAndTheLineEnd) {
    EXPECT_EQ(CurrencyDateFromFirstLine("Rates 31 January 2025\n"), "(31 January 2025)");
    EXPECT_EQ(CurrencyDateFromFirstLine("2025-01-31\r\n"), "(2025-01-31)");
    EXPECT_EQ(CurrencyDateFromFirstLine(""), "");
    EXPECT_EQ(CurrencyDateFromFirstLine("\n"), "");
}

TEST(ConverterValueText, QuoteAddressesEscapeTheirValues) {
    EXPECT_EQ(QuoteAddress("http://q.test/c?f=$FROM$&t=$to$&v=$value$", "US$", "EUR", "1.500000"),
              "http://q.test/c?f=US%24&t=EUR&v=1.500000");
    EXPECT_EQ(QuoteAddress("http://q.test/$from$$to$", "A B", "C&D", ""), "http://q.test/A%20BC%26D");
}

TEST(ConverterValueText, FiltersFoldCaseBeyondAscii) {
    EXPECT_TRUE(ContainsIgnoringCase("Ångström", "ÅNG"));
    EXPECT_TRUE(ContainsIgnoringCase("Größe", "GRÖ"));
    EXPECT_TRUE(ContainsIgnoringCase("kilometre", "KM") == false);
    EXPECT_TRUE(ContainsIgnoringCase("Kilometre", "METRE"));
    EXPECT_FALSE(ContainsIgnoringCase("Metre", ""));
    EXPECT_EQ(LeadingNumber("12.5 EUR"), 12.5);
    EXPECT_EQ(LeadingNumber("Division error"), 0);
}

}  // namespace
