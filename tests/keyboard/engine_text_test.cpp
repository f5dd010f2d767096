// The one reader of a typed line, as every page calls it. One row per input:
// what the line shows and what the engine is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/led/led_texts.h"

namespace {

struct Row {
    const char* shown;
    const char* engine;
};

TEST(SharedEngineText, EveryLineHasOneReading) {
    const std::vector<Row> rows = {
        // roots: an index before the sign, else a square root
        {"3\xE2\x88\x9A(8)", "RT(3;8)"},
        {"(1+2)\xE2\x88\x9A(8)", "RT((1+2);8)"},
        {"\xE2\x88\x9A(8)", "RT(2;8)"},
        {"1+\xE2\x88\x9A(8)", "1+RT(2;8)"},
        {"sin(2)\xE2\x88\x9A(8)", "RT(sin(2);8)"},
        {"2.5\xE2\x88\x9A(8)", "RT(2.5;8)"},
        {"2\xC2\xB8" "5\xE2\x88\x9A(8)", "RT(2\xC2\xB8" "5;8)"},
        // products shown side by side
        {"2(", "2*()"},
        {"2x", "2*x"},
        {"(1)(2)", "(1)*(2)"},
        {"2i3", "2*i*3"},
        {"2e", "2e"},
        {"2A", "2*A"},  // no digit in radix 10: a name after a number
        {"3^2", "3^2"},
        {"[ans][ans]", "[VRE]*[VRE]"},
        {"5!i", "5!*i"},
        {"5%)", "5%)"},
        // signs, names and points
        {"6\xC3\x97" "2\xC3\xB7" "3\xE2\x88\x92" "1", "6*2/3-1"},
        {"[ans]+1", "[VRE]+1"},
        // Ans spelt out is the answer key, in either case; a longer name is not
        {"Ans+1", "[VRE]+1"},
        {"2ANS", "2*[VRE]"},
        {"ans2", "[VRE]*2"},
        {"sin Ans", "sin[VRE]"},
        {"sin [ans]", "sin[VRE]"},
        {"Answer", "Answer"},
        {".5+\xC2\xB8" "5", "0.5+0\xC2\xB8" "5"},
        {"2exp3", "2 exp 3"},
        {"2 iexp 3", "2 iexp 3"},
        {"2iexp3", "2 iexp 3"},
        {"\xE2\x88\xAB(x;x;0;1)", "fnInt(x;x;0;1)"},
        {"\xCE\xB4(x^2;x;3)", "fnDeriv(x^2;x;3)"},
        {"\xE2\x88\x91(x;x;1;3)+\xE2\x88\x8F(x;x;1;3)", "fnSum(x;x;1;3)+fnProduct(x;x;1;3)"},
        {"\xC6\x92(x;x;2)", "fnEval(x;x;2)"},
        // a number may end in its point; a point needs a digit beside it
        {"5.", "5"},
        {"sin(30.)", "sin(30)"},
        {"5.+1", "5+1"},
        {"5.!", "5!"},
        {"5.E3", "5E3"},
        {"2\xC2\xB8", "2"},
        {"1.2.", "1.2."},
        {".", "."},
        {"1+.", "1+."},
        // a minus where an operand is awaited is the sign of the operand
        // that follows
        {"2^\xE2\x88\x92" "2", "2^(-2)"},
        {"7 mod \xE2\x88\x92" "3", "7 mod (-3)"},
        {"2\xC3\x97\xE2\x88\x92" "3^2!", "2*(-3^2!)"},
        {"2^\xE2\x88\x92" "3^2", "2^(-3)^2"},
        {"2\xE2\x88\x92\xE2\x88\x92" "3", "2-(-3)"},
        {"2^-sin(30)+1", "2^(-sin(30))+1"},
        {"1\xC3\xB7-(1+1)", "1/(-(1+1))"},
        {"2exp-3", "2 exp (-3)"},
        {"2*-1.5e-3", "2*(-1.5e-3)"},
        {"2e-3", "2e-3"},
        {"(-2)", "(-2)"},
        {"-3^2", "-3^2"},
        {"-2*3", "-2*3"},
        {"-2 and 3", "-2 and 3"},
        {"sin -30", "sin(-30)"},
        {"2*-lg 50%", "2*(-lg 50%)"},
        {"-7 mod 3", "(-7) mod 3"},
        {"(-7 mod 3)", "((-7) mod 3)"},
        {"-8 shr 1", "(-8) shr 1"},
        {"-20\xE2\x88\x86%10", "(-20)\xE2\x88\x86%10"},
        {"10\xE2\x88\x86%-5", "10\xE2\x88\x86%(-5)"},
        {"gcd(-7 mod 3;5)", "gcd((-7) mod 3;5)"},
        {"1+-", "1+-"},
        // brackets left open close at the end
        {"sin(30", "sin(30)"},
        {"sin(x", "sin(x)"},
        // a+b% where b% is the whole second operand of the sum
        {"200+5%", "(200)*(1+5%)"},
        {"-15+5%", "(-15)*(1+5%)"},
        {"100-20%\xC3\x97" "100", "100-20%*100"},
        {"100+20%^2", "100+20%^2"},
        {"100+20%!", "100+20%!"},
        {"200+3!%", "(200)*(1+3!%)"},
        {"100+5%-1", "(100)*(1+5%)-1"},
        {"gcd(12;100+5%)", "gcd(12;(100)*(1+5%))"},
        {"1 and 100+5%", "1 and (100)*(1+5%)"},
        {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(ConvertExpressionToEngineText(r.shown), r.engine) << r.shown;
}

// The reader ends on every line: each printable character and each pair of
// them, with and without a blank between, in each radix the pages use.
TEST(SharedEngineText, EveryPairOfCharactersIsReadInEveryRadix) {
    std::vector<std::string> characters;
    for (char c = ' '; c <= '~'; ++c) characters.emplace_back(1, c);
    for (const char* sign : {"\xC3\x97", "\xC3\xB7", "\xE2\x88\x92", "\xE2\x88\x9A", "\xE2\x88\x86",
                             "\xC2\xB8", "\xC6\x92"})
        characters.emplace_back(sign);
    size_t lines = 0;
    for (int radix : {2, 8, 10, 16}) {
        for (const std::string& a : characters) {
            for (const std::string& b : characters) {
                for (const char* between : {"", " "}) {
                    ConvertExpressionToEngineText(a + between + b, radix);
                    ++lines;
                }
            }
        }
    }
    EXPECT_EQ(lines, 4u * characters.size() * characters.size() * 2);
}

// In radix 16 the letters A to F are digits: 2A is one number, and 1E-3 is
// 1E minus 3, no exponent.
TEST(SharedEngineText, HexadecimalDigitsAreOneNumber) {
    const std::vector<Row> rows = {
        {"2A", "2A"},
        {"1E-3", "1E-3"},
        {"FF+1", "FF+1"},
        {"1E-3%", "(1E)*(1-3%)"},
        {"not(A)", "not(A)"},
        {"F F", "F F"},  // a blank inside a number stays, for the engine to refuse
        {"Ans+A", "[VRE]+A"},  // a name of letters beyond F is no number
    };
    for (const Row& r : rows) EXPECT_EQ(ConvertExpressionToEngineText(r.shown, 16), r.engine) << r.shown;
}

}  // namespace
