// What the calculators give to and take from the desktop's clipboard.
// Expected texts written by hand.
#include "keyboard/led/clipboard_text.h"

#include <gtest/gtest.h>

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

}  // namespace
