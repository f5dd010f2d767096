// Error codes: the sticky engine code, the kit's code seen through it, texts.
#include "test_support.h"

using namespace engine_test;

namespace {

// The kit's code is shared by the whole process, so it is cleared first in case an earlier test
// left one behind.
TEST(EngineErrors, NewEngineReportsSyntaxErrorUntilCleared) {
    auto engine = std::make_unique<ZorvexCore>();
    qclearerror();
    EXPECT_EQ(engine->GetError(), -1);
    EXPECT_STREQ(ErrorText(engine->GetError()), "Syntax error");
    engine->ClearError();
    EXPECT_EQ(engine->GetError(), 0);
}

// A kit code appears as itself minus 64, which keeps it negative like the engine's own codes.
// ClearError resets both kinds, as the final qerrorcode check shows.
TEST(EngineErrors, KitCodesShowAsNegativeCodes) {
    auto engine = std::make_unique<ZorvexCore>();
    const std::pair<int, const char*> cases[] = {
        {kQDomain, "Domain error"}, {kQSingularity, "Singularity error"},
        {kQOverflow, "Overflow error"}, {kQUnderflow, "Underflow error"}};
    for (auto [kitCode, text] : cases) {
        engine->ClearError();
        qseterror(kitCode);
        EXPECT_EQ(engine->GetError(), kitCode - 64);
        EXPECT_STREQ(ErrorText(engine->GetError()), text);
    }
    engine->ClearError();
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_EQ(qerrorcode(), 0);
}

// The kit keeps one code for all engines, so a fault raised while one works is seen by the other,
// and clearing through either removes it for both.
TEST(EngineErrors, KitFaultOfOneEngineShowsInEveryEngineUntilCleared) {
    auto first = std::make_unique<ZorvexCore>();
    auto second = std::make_unique<ZorvexCore>();
    first->ClearError();
    second->ClearError();
    qseterror(kQOverflow);
    EXPECT_EQ(second->GetError(), kErrOverflow);
    first->ClearError();
    EXPECT_EQ(second->GetError(), 0);
}

TEST(EngineErrors, EngineCodeWinsOverKitCode) {
    auto engine = std::make_unique<ZorvexCore>();
    engine->ClearError();
    qseterror(kQOverflow);
    // Both codes are now set; GetError looks at the engine's own first, so the kit's overflow
    // stays hidden.
    engine->m_nError = kErrDivision;
    EXPECT_EQ(engine->GetError(), kErrDivision);
    engine->ClearError();
}

// The table is indexed by code + 64, so -64 is entry 0. Code -65 would land at -1, before the
// table, yet has its own text, while -66 and 3 fall back to "Unknown error".
TEST(EngineErrors, MessageTable) {
    EXPECT_STREQ(ErrorText(-51), "Invalid parameters");
    EXPECT_STREQ(ErrorText(-50), "Invalid parameters");
    EXPECT_STREQ(ErrorText(-53), "Invalid type error");
    EXPECT_STREQ(ErrorText(-11), "Invalid type error");
    EXPECT_STREQ(ErrorText(-8), "Syntax error");
    EXPECT_STREQ(ErrorText(-54), "Complex's not been supported");
    EXPECT_STREQ(ErrorText(-42), "Non-symetric Matrix");
    EXPECT_STREQ(ErrorText(-64), "Unknown error");
    EXPECT_STREQ(ErrorText(-65), "The data set is empty");
    EXPECT_STREQ(ErrorText(-66), "Unknown error");
    EXPECT_STREQ(ErrorText(3), "Unknown error");
    EXPECT_STREQ(ErrorText(0), "");
    EXPECT_STREQ(ErrorMessageTable[kErrRadixConversion + 64], "Radix conversion error");
}

}  // namespace
