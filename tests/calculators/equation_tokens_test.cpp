// The solver's input checks and text helpers.
#include <gtest/gtest.h>

#include "equation/equation_tokens.h"

namespace {

using namespace equation;

TEST(EquationTokens, TypingChecks) {
    struct Case {
        const char* text;
        bool polynomial;  // five tokens at most
        bool accepted;
    };
    // Text is judged as it stands mid-typing, so "1.", "1/" and a lone "-" pass because more keys
    // may follow. A second slash or point in one number, or a minus after a digit as in "1-2", is
    // refused at once.
    const Case cases[] = {
        {"1/2/3", true, false},    {"1..2", true, false},     {"--1", true, false},
        {"1-2", true, false},      {"-1/-2", true, true},     {"1.5/2.5", true, true},
        {"1.5.", true, false},     {"/2", true, false},       {"1 -/2", true, false},
        {"1  2", true, false},     {"", true, false},         {"1 2 3 4 5", true, true},
        {"1 2 3 4 5 6", true, false}, {"1 2 3 4 5 6", false, true}, {"1.", true, true},
        {"1/", true, true},        {"-", true, true},         {"1 2 ", true, true},
    };
    // The flag is passed inverted: false applies the limit of five tokens, true lifts it, which is
    // why "1 2 3 4 5 6" appears twice with opposite results.
    for (const Case& c : cases)
        EXPECT_EQ(ValidateParameters(c.text, !c.polynomial), c.accepted) << '"' << c.text << '"';
}

TEST(EquationTokens, FinalChecks) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Endings tolerated while typing, such as "1.", "1/" and "-", must fail here, while a lone
    // space still passes.
    const Case cases[] = {
        {"2 -3 1", true}, {"1.", false},  {"1/", false},   {"-", false},       {".5", false},
        {"-1/-2", true},  {"1.5/2.5", true}, {"1-2", false}, {"1 2 3 4 5 6", false}, {"", false},
        {" ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(FinalValidateParameters(c.text, false), c.accepted) << '"' << c.text << '"';
}

TEST(EquationTokens, TextHelpers) {
    // The string is edited in place. Only tokens with a slash are wrapped, and a leading minus
    // goes inside the parentheses.
    std::string mixed = "1 2/3";
    processFraction(mixed);
    EXPECT_EQ(mixed, "1 (2/3)");
    std::string negative = "-5/7";
    processFraction(negative);
    EXPECT_EQ(negative, "(-5/7)");
    std::string two = "1/2 3 -4/5";
    processFraction(two);
    EXPECT_EQ(two, "(1/2) 3 (-4/5)");

    EXPECT_EQ(CompleteTrailingPoints("5. 3 -2."), "5.0 3 -2.0");
    EXPECT_EQ(TrimmedDecimal(0.5, "%.12lf"), "0.5");
    EXPECT_EQ(TrimmedDecimal(-2, "%.12lf"), "-2");
    // Twelve places round this to "-0.000000000000", so the sign has to go along with the trailing
    // zeros.
    EXPECT_EQ(TrimmedDecimal(-1e-15, "%.12lf"), "0");
    EXPECT_EQ(TrimmedDecimal(1.4142135623730951, "%.12lf"), "1.414213562373");
}

// Numbers with an exponent, as other pages copy them, written out digit for
// digit (worked by hand); anything else is no such number.
TEST(EquationTokens, AnExponentIsWrittenOut) {
    struct Case {
        const char* word;
        const char* out;
    };
    // The exponent shifts the decimal mark: "12.5E1" moves it one place right to 125, "1.234E-2"
    // two places left, filling with zeros.
    const Case cases[] = {
        {"6.02E23", "602000000000000000000000"},
        {"1E-30", "0.000000000000000000000000000001"},
        {"6,02e23", "602000000000000000000000"},
        {"-2,5E+3", "-2500"},
        {"1.234E-2", "0.01234"},
        {"-1.5e0", "-1.5"},
        {"12.5E1", "125"},
        {"0.00012E2", "0.012"},
        {"1E", ""},
        {"e5", ""},
        {"1E2.5", ""},
        {"1/2E3", ""},
        {"1E99999", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WrittenOut(c.word, '.'), c.out) << c.word;
    // Without a mark of its own, the one given.
    EXPECT_EQ(WrittenOut("15E-1", ','), "1,5");
}

}  // namespace
