/*
 * Checks the functions that shape number texts: rounding to a number of digits, removing idle
 * zeros, and adding or removing group separators. Most cases are rows of a table, each holding an
 * operation, an input and the expected text, and one parameterised test runs them all. Small
 * factories bind a length, mode or base to a function so that every row's operation has the same
 * signature. Token arrays and grouping in place have a different shape and are tested directly at
 * the end.
 */
#include "shell/number_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/zorvex_core.h"

namespace {

struct TextCase {
    const char* what;
    std::function<std::string(const std::string&)> operation;
    std::string input;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what << " of \"" << c.input << "\""; }

auto standardize(int length) {
    // The length is captured by value because the lambda is stored in a TextCase and runs long
    // after this factory has returned. The other factories do the same.
    return [length](const std::string& s) {
        return stringByStandardizingZorvexResultToFitLength(s, length);
    };
}
// The mode picks the pair of signs: 0 groups with points and has a decimal comma, 1 groups with
// commas and has a decimal point, 2 groups with blanks. The cases below with other modes, 5 and 7,
// add no separators.
auto addSeparators(int mode, int base = kBaseDecimal) {
    return [mode, base](const std::string& s) { return stringByAddingSeperator(s, mode, base); };
}
auto removeSeparators(int mode) {
    return [mode](const std::string& s) { return stringByRemovingSeperator(s, mode); };
}
// Unlike addSeparators, which leaves a text such as 12345+2i alone, this handles whole expressions
// and groups each run of digits on its own.
auto expression(int mode, int base = kBaseDecimal) {
    return [mode, base](const std::string& s) {
        return expressionStringByAddingSeperator(s, mode, base);
    };
}
auto roundTo(int length) {
    return [length](const std::string& s) { return stringByRoundingUnlocaledNumberToLength(s, length); };
}
std::string removeZeros(const std::string& s) {
    return stringByRemoveMeaninglessZerosAfterDecimalSeparatorOfUnlocaledNumber(s);
}

// Has no state of its own; it gives both instantiations below a common name, so that they run
// through the same test body.
class NumberTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTable, GivesTheExpectedText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(c.operation(c.input), c.expected) << c.what << " of \"" << c.input << "\"";
}

// Standardizing rounds first and then removes zeros. The zero before the point counts as a digit:
// 0.000123456 at length 4 is cut to 0.000 and ends as 0. At length 3, 99.96 rounds up to 100.0 and
// becomes 100. An exponent does not count towards the length and is put back unchanged.
INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, NumberTextTable,
    ::testing::Values(
        TextCase{"standardize 4", standardize(4), "3.14159", "3.142"},
        TextCase{"standardize 4", standardize(4), "2.50000", "2.5"},
        TextCase{"standardize 4", standardize(4), "1234.56", "1235"},
        TextCase{"standardize 4", standardize(4), "0.000123456", "0"},
        TextCase{"standardize 3", standardize(3), "1.99999", "2"},
        TextCase{"standardize 3", standardize(3), "99.96", "100"},
        TextCase{"standardize 5", standardize(5), "1.23456789E+12", "1.2346E+12"},
        TextCase{"standardize 6 (complex: 3 per run)", standardize(6), "1+2.999999i", "1+3i"},
        TextCase{"remove zeros", removeZeros, "3.1400-2.500i", "3.14-2.5i"},
        TextCase{"remove zeros", removeZeros, "12.000", "12"},
        TextCase{"add mode 1", addSeparators(1), "1234567.891", "1,234,567.891"},
        TextCase{"add mode 0", addSeparators(0), "-1234567.891E+12", "-1.234.567,891E+12"},
        TextCase{"add mode 2", addSeparators(2), "12345678", "12 345 678"},
        TextCase{"add mode 1", addSeparators(1), "-123", "-123"},
        TextCase{"add mode 1 base 150", addSeparators(1, kBaseBinary), "1010101", "1010101"},
        TextCase{"expression mode 1", expression(1), "12345+6789.5", "12,345+6,789.5"},
        TextCase{"remove mode 0", removeSeparators(0), "1.234.567,5", "1234567.5"},
        TextCase{"remove mode 2", removeSeparators(2), "1 234 567,5", "1234567.5"}));

// Rounding alone keeps its zeros, unlike standardizing: -1.999 at length 3 gives -2.00, and the
// sign is not counted as a digit. In expressions the digits of an exponent stay together, as in
// 2E1000+1,234, while the E in VE+12345 follows no number, so the digits after it are grouped.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, NumberTextTable,
    ::testing::Values(
        // Runs of a point and zeros.
        TextCase{"remove zeros", removeZeros, ".0", ""},
        TextCase{"remove zeros", removeZeros, "0.0", "0"},
        TextCase{"remove zeros", removeZeros, "12.", "12"},
        TextCase{"remove zeros keeps integers", removeZeros, "1200", "1200"},
        TextCase{"remove zeros keeps the exponent", removeZeros, "1.500E+10", "1.5E+10"},
        // Within the length: unchanged, trailing zeros included.
        TextCase{"round 6", roundTo(6), "1.2300", "1.2300"},
        TextCase{"round empty", roundTo(3), "", ""},
        // Leading zeros after the point count as digits.
        TextCase{"round 3", roundTo(3), "0.0456", "0.05"},
        // A carry past the first digit keeps the decimals.
        TextCase{"round 2", roundTo(2), "9.96", "10.0"},
        // An integer part longer than the length is kept whole and rounded at
        // its last digit, so its magnitude never changes.
        TextCase{"round 4", roundTo(4), "123456.7", "123457"},
        TextCase{"round 4", roundTo(4), "12345.4", "12345"},
        TextCase{"round 4 (no point)", roundTo(4), "1234567", "1234567"},
        TextCase{"round 3 with sign", roundTo(3), "-1.999", "-2.00"},
        TextCase{"round 0", roundTo(0), "3.7", "4"},
        // Grouping rules.
        TextCase{"four digits", addSeparators(1), "1234", "1,234"},
        TextCase{"three digits", addSeparators(1), "123", "123"},
        TextCase{"after a minus", addSeparators(1), "-1234", "-1,234"},
        TextCase{"after a plus", addSeparators(1), "+123", "+123"},
        TextCase{"leading blank", addSeparators(1), " 123", "123"},
        TextCase{"leading blank, six digits", addSeparators(1), " 123456", "123,456"},
        TextCase{"decimals never grouped", addSeparators(1), "0.1234567", "0.1234567"},
        TextCase{"already grouped", addSeparators(1), "1,234,567", "1,234,567"},
        TextCase{"error text", addSeparators(1), "Error 12345", "Error 12345"},
        TextCase{"complex", addSeparators(1), "12345+2i", "12345+2i"},
        TextCase{"letter B..y", addSeparators(1), "12345x", "12345x"},
        TextCase{"A is grouped", addSeparators(1), "A12345", "A12,345"},
        TextCase{"hexadecimal base", addSeparators(1, kBaseHexadecimal), "12345", "12345"},
        TextCase{"mode without separators", addSeparators(7), "12345.5", "12345.5"},
        TextCase{"empty", addSeparators(1), "", ""},
        // Removing: mode 0 drops the points before commas become points.
        TextCase{"remove mode 1", removeSeparators(1), "1,234,567.5", "1234567.5"},
        TextCase{"remove other mode", removeSeparators(5), "12,5", "12.5"},
        // Expressions: everything between runs kept; exponents never grouped.
        TextCase{"expression", expression(0), "sin(12345.5)*2", "sin(12.345,5)*2"},
        TextCase{"expression exponent", expression(1), "2E1000+1234", "2E1000+1,234"},
        TextCase{"expression signed exponent", expression(1), "1.5E-12345", "1.5E-12345"},
        TextCase{"expression register", expression(1), "VE+12345", "VE+12,345"},
        TextCase{"expression binary base", expression(1, kBaseBinary), "1010101", "1010101"}));

TEST(NumberText, StandardizingGroupsNothingAndKeepsTheRest) {
    // Rounding leaves zeros of its own; they go too.
    EXPECT_EQ(stringByStandardizingZorvexResultToFitLength("-0.30000000000000000000001", 20), "-0.3");
    // The leading 0 and 19 decimals make 20 digits, ending in 17899. The next digit is 8, so this
    // rounds up to 17900, and the two new zeros are removed, leaving 179 at the end.
    EXPECT_EQ(stringByStandardizingZorvexResultToFitLength("-0.98803162409286178998774890729446", 20),
              "-0.98803162409286179");
    // A text that is no number passes through whole, even though it is longer than the length
    // asked for.
    EXPECT_EQ(stringByStandardizingZorvexResultToFitLength("Error", 4), "Error");
    // Despite the similar name, this function leaves the trailing zeros that the longer-named one
    // would remove.
    EXPECT_EQ(stringByRemoveMeaninglessZeros("1.500"), "1.500");
}

TEST(NumberText, TokenArraysGrowByOneElementPerSeparator) {
    const std::vector<std::string> tokens = {"1", "2", "3", "4", "+", "5"};
    // Groups are counted from the right end of a run, so four digits get the comma after the
    // first. The separator is an element of its own, so the tokens behind it move up by one index.
    EXPECT_EQ(arrayByAddingSeperator(tokens, 1, kBaseDecimal),
              (std::vector<std::string>{"1", ",", "2", "3", "4", "+", "5"}));
    // Longer tokens are kept and end a group.
    const std::vector<std::string> mixed = {"sin", "(", "1", "2", "3", "4", "5", ".", "5", ")"};
    // In mode 0 the point token is replaced by a comma in place, while the group point is a new
    // element: ten tokens become eleven.
    EXPECT_EQ(arrayByAddingSeperator(mixed, 0, kBaseDecimal),
              (std::vector<std::string>{"sin", "(", "1", "2", ".", "3", "4", "5", ",", "5", ")"}));
    // An empty array gives an empty array, with no stray separator.
    EXPECT_EQ(arrayByAddingSeperator({}, 1, kBaseDecimal), std::vector<std::string>{});
}

TEST(NumberText, GroupingInPlace) {
    std::string text = "9876543.21e5";
    // The first sign replaces the decimal point and the second goes between groups. Only the
    // integer part is grouped; the decimals and the exponent are left as they are.
    GroupDecimalDigits(text, ',', ' ', kBaseDecimal);
    EXPECT_EQ(text, "9 876 543,21e5");
    std::string untouched = "9876543";
    // Outside the decimal base the text is not touched, although these seven digits would be
    // grouped in base ten.
    GroupDecimalDigits(untouched, ',', '.', kBaseOctal);
    EXPECT_EQ(untouched, "9876543");
}

}  // namespace
