// What the calculators give to and take from the desktop's clipboard.
// Expected texts written by hand.
#include "keyboard/led/clipboard_text.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// A text in, under an output mode, and what comes out.
struct TextCase {
    const char* text;
    int outputMode;  // 0: 1.234,5   1: 1,234.5   2: 1 234,5
    const char* expected;
};

TEST(ClipboardText, ACopiedExpressionUsesTheSignsOtherProgramsRead) {
    EXPECT_EQ(CopiedExpressionText("2\u00d73\u00f74\u22121"), "2*3/4-1");
    EXPECT_EQ(CopiedExpressionText("sin(30)"), "sin(30)");
    EXPECT_EQ(CopiedExpressionText(""), "");
}

TEST(ClipboardText, APasteLosesTheBlanksAroundItAndTheOutputModesGroupSeparators) {
    const TextCase cases[] = {
        {" 1,234.5\n", 1, "1234.5"},
        {"\t1.234,5\r\n", 0, "1234.5"},
        {"1 234,5", 2, "1234.5"},
        {"  42  ", 1, "42"},
        {"2*3", 1, "2*3"},
        {" \n ", 1, ""},
        {"hello world", 1, "hello world"},  // the page decides whether it is a number
    };
    for (const TextCase& c : cases) EXPECT_EQ(PastedCalculatorText(c.text, c.outputMode), c.expected) << c.text;
}

// The expression fields read a paste by the one rule of every page: a mark
// that cannot part digits in threes is the decimal mark, a lone one before
// three digits follows the number format.
TEST(ClipboardText, AnExpressionFieldsPasteReadsNumbersAsEveryPageDoes) {
    const TextCase cases[] = {
        {" 1,234.5\n", 1, "1234.5"},
        {"1,234,567*x", 1, "1234567*x"},
        {"1,23", 1, "1.23"},        // not a group of three: the decimal mark
        {"2,5*x", 1, "2.5*x"},
        {"sin(30)", 1, "sin(30)"},
        {"1 234,5", 2, "1234.5"},
        {"[VRE]-2.5", 0, "[VRE]-2.5"},
        {"1.234", 0, "1234"},       // as the calculators read it in Europa
        {" \t ", 1, ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(PastedCalculatorText(c.text, c.outputMode), c.expected) << c.text;
}

// Word by word, a blank parts values: France's "1 234,5" is two words there.
TEST(ClipboardText, WordsAreReadOneByOne) {
    EXPECT_EQ(ReadNumberMarksByWord("1 234,5", 2, " "), "1 234.5");
    EXPECT_EQ(ReadNumberMarksByWord("1.234;2,5\n-3", 0, " ;\n"), "1234;2.5\n-3");
    EXPECT_EQ(ReadNumberMarksByWord("1,5 2", 1, " "), "1.5 2");
    EXPECT_EQ(ReadNumberMarksByWord("", 1, " "), "");
}

// The marks of a number in either convention: the output mode's own read as
// it writes them, a mark that cannot part digits in threes as the decimal
// mark, and a lone mark before three digits by the output mode.
TEST(ClipboardText, NumbersAreReadByTheirMarks) {
    const TextCase cases[] = {
        {"1.234.569,5", 0, "1234569.5"}, {"1234569.5", 0, "1234569.5"}, {"1.234", 0, "1234"},
        {"1.234", 1, "1.234"},           {"1,234", 1, "1234"},          {"1,234", 0, "1.234"},
        {"2,5*4", 1, "2.5*4"},           {"2.5*4", 0, "2.5*4"},         {"1 234,5", 2, "1234.5"},
        {"1.204E24", 0, "1.204E24"},     {"-0,25+1.5", 2, "-0.25+1.5"}, {"log2(8)", 1, "log2(8)"},
        {"1.2.3", 1, "1.2.3"},  // no reading: left for the page to refuse
    };
    for (const TextCase& c : cases) EXPECT_EQ(ReadNumberMarks(c.text, c.outputMode), c.expected) << c.text;
}

// A paste where it lands: a page's base and word (0 bits: a page of decimal
// numbers). Values by hand, checked with Python's int(): int("ffff", 16) is
// 65535, 2**32 - 5 is 0xFFFFFFFB, 2**8 is 256.
struct LandingCase {
    const char* text;
    PasteTarget target;
    const char* expected;  // the text entered, or the refusal's words
};

void expectLandings(const LandingCase* begin, const LandingCase* end) {
    for (const LandingCase* c = begin; c != end; ++c) {
        const PastedNumber read = ReadPastedNumber(c->text, 1, c->target);
        EXPECT_EQ(read.refusal.empty() ? read.text : read.refusal, c->expected)
            << c->text << " in base " << c->target.radix << ", " << c->target.wordBits << " bits";
    }
}

TEST(ClipboardText, OurCopyIsReadInTheBaseItWasCopiedIn) {
    CopyCalculatorText("0x0000FFFF", 1, 16);
    const LandingCase fromHex[] = {
        {"0x0000FFFF", {10, 0}, "65535"},          {"0x0000FFFF", {16, 32}, "FFFF"},
        {"0x0000FFFF", {8, 32}, "177777"},         {"0x0000FFFF", {2, 16}, "1111111111111111"},
        {"0x0000FFFF", {10, 32}, "65535"},         {"0x0000FFFF", {16, 8}, kPasteTooLargeForTheWord},
    };
    expectLandings(std::begin(fromHex), std::end(fromHex));
    CopyCalculatorText("1010", 1, 2);
    const LandingCase fromBin[] = {{"1010", {10, 0}, "10"}, {"1010", {16, 32}, "A"}, {"1010", {2, 32}, "1010"}};
    expectLandings(std::begin(fromBin), std::end(fromBin));
    CopyCalculatorText("-5", 1, 10);
    const LandingCase negative[] = {
        {"-5", {16, 32}, "FFFFFFFB"}, {"-5", {2, 8}, "11111011"}, {"-5", {10, 0}, "-5"},
    };
    expectLandings(std::begin(negative), std::end(negative));
    CopyCalculatorText("-129", 1, 10);
    const LandingCase beyond[] = {{"-129", {16, 8}, kPasteTooLargeForTheWord}, {"-129", {16, 16}, "FF7F"}};
    expectLandings(std::begin(beyond), std::end(beyond));
    CopyCalculatorText("1234567.5", 1, 10);
    const LandingCase fraction[] = {{"1234567.5", {16, 32}, kPasteNotAWholeNumber},
                                    {"1234567.5", {10, 32}, kPasteNotAWholeNumber},
                                    {"1234567.5", {10, 0}, "1234567.5"}};
    expectLandings(std::begin(fraction), std::end(fraction));
    CopyCalculatorText("1A*2", 1, 16);
    const LandingCase expression[] = {{"1A*2", {10, 0}, kPasteNotOneNumber}, {"1A*2", {16, 32}, "1A*2"}};
    expectLandings(std::begin(expression), std::end(expression));
    // 2**64 is past every word.
    CopyCalculatorText("18446744073709551616", 1, 10);
    const LandingCase huge[] = {{"18446744073709551616", {16, 64}, kPasteTooLargeForTheWord}};
    expectLandings(std::begin(huge), std::end(huge));
}

TEST(ClipboardText, TextFromOutsideIsReadInThePagesBaseButAHexMarkIsHexEverywhere) {
    CopyCalculatorText("something else", 1, 10);  // our last copy is another text
    const LandingCase cases[] = {
        {"0x1F", {10, 0}, "31"},      {"0x1F*2", {10, 0}, "31*2"},  {"0x1F", {8, 32}, "37"},
        {"0x1f", {16, 32}, "1f"},     {"1010", {2, 32}, "1010"},    {"1010", {10, 0}, "1010"},
        {"0x100", {16, 8}, "100"},    {"0x100", {2, 8}, kPasteTooLargeForTheWord},
        {"2.5", {16, 32}, "2.5"},     {"2.5", {10, 32}, kPasteNotAWholeNumber},
        {"log0x1", {10, 0}, "log0x1"},  // a name runs into it: no mark
    };
    expectLandings(std::begin(cases), std::end(cases));
}

}  // namespace
