// Rewriting the numbers of an expression text into another radix.
#include <cstdlib>
#include <string>

#include "test_support.h"

using namespace engine_test;

namespace {

class EngineRadixText : public EngineTest {
protected:
    // The rewritten text, or "null" with the error code.
    std::string Convert(const std::string& text, int from, int to) {
        engine->ClearError();
        char* result = engine->ConvertRadixInText(text.c_str(), from, to);
        if (result == nullptr) return "null " + std::to_string(engine->GetError());
        std::string s(result);
        std::free(result);
        return s;
    }
};

struct RadixCase {
    int word;
    const char* text;
    int from;
    int to;
    const char* expected;
};

TEST_F(EngineRadixText, Conversions) {
    const RadixCase cases[] = {
        {8, "FF + 1", 16, 10, "255+1"},
        {8, "1FF", 16, 10, "255"},
        {16, "1FF", 16, 10, "511"},
        {8, "255*2", 10, 16, "FF*2"},
        {8, "5 and 3", 10, 2, "101 and 11"},   // blanks away from signs stay
        {16, " 7 - 1 ", 10, 8, " 7-1 "},        // first and last characters stay
        {32, "FFFFFFFF", 16, 10, "4294967295"},
        {64, "FFFFFFFFFFFFFFFF", 16, 10, "18446744073709551615"},
        {64, "18446744073709551615", 10, 16, "FFFFFFFFFFFFFFFF"},
        {64, "18446744073709551615", 10, 2, "1111111111111111111111111111111111111111111111111111111111111111"},
        {32, "sin(10)", 10, 16, "sin(A)"},
        {8, "VA+10", 16, 10, "VA+16"},         // names are not numbers, hex letters or not
        {8, "ABS(FF)", 16, 10, "ABS(255)"},
        {8, "2E5+1", 10, 16, "2E5+1"},
        {8, "", 16, 10, "null -40"},
        {8, "xyz", 10, 16, "xyz"},
    };
    for (const RadixCase& c : cases) {
        engine->m_nWordSize = c.word;
        EXPECT_EQ(Convert(c.text, c.from, c.to), c.expected) << c.text << " " << c.word;
    }
}

TEST_F(EngineRadixText, PendingErrorGivesNull) {
    engine->m_nError = kErrDivision;
    EXPECT_EQ(engine->ConvertRadixInText("1", 10, 16), nullptr);
    EXPECT_EQ(engine->GetError(), kErrDivision);
}

TEST_F(EngineRadixText, TextsBeyondTheWorkTextAreRefused) {
    engine->m_nWordSize = 8;
    // 2000 nines become 2000 four-digit binary numbers: too long.
    std::string nines;
    for (int k = 0; k < 2000; ++k) nines += k == 0 ? "9" : " 9";
    EXPECT_EQ(Convert(nines, 10, 2), "null -40");
    EXPECT_EQ(Convert(std::string(kWorkTextSize, '1'), 10, 2), "null -1");
    // The same text with fewer numbers fits.
    EXPECT_EQ(Convert("9 9", 10, 2), "1001 1001");
}

}  // namespace
