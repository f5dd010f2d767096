// The data set's file and its register: what is written, what reads back,
// and what a damaged or foreign file gives.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calculators/statistic_data_set.h"
#include "engine/zorvex_core.h"

namespace {

using Values = std::vector<double>;

TEST(StatisticDataFile, ValuesRoundTripExactly) {
    const Values values = {0.1, 1e-9, -3, 2.5, 1e300, 0.123456789, 5};
    const std::string text = StatisticDataFileText(values);
    EXPECT_EQ(text.substr(0, 3), "7\r\n");
    // Plain decimals, never an exponent form the editor could not read back.
    EXPECT_EQ(text.substr(3), "0.1 0.000000001 -3 2.5 1" + std::string(300, '0') + " 0.123456789 5 \r\n");
    const auto back = ParseStatisticDataFile(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ((*back)[i], values[i]) << i;
    EXPECT_EQ(StatisticDataFileText({}), "");
}

TEST(StatisticDataFile, ReadCases) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<Values> expected;
    };
    const Case cases[] = {
        {"count above the values", "3\r\n7 8 \r\n", Values{7, 8, 0}},
        {"count below the values", "2\r\n5 6 7 \r\n", Values{5, 6}},
        {"count 0", "0\r\n1 2 \r\n", std::nullopt},
        {"negative count", "-1\r\n1 2 \r\n", std::nullopt},
        {"count beyond 16 bits", "70000\r\n1 2 \r\n", std::nullopt},
        {"huge count", "99999999999999999999999\r\n1 \r\n", std::nullopt},
        {"no second line", "2\r\n", std::nullopt},
        {"no line end at all", "2", std::nullopt},
        {"not a number", "abc\r\n1 \r\n", std::nullopt},
        {"0-byte file: the emptied data set", "", Values{}},
        {"old eight-decimal file", "3\r\n4 4.25000000 -1 \r\n", Values{4, 4.25, -1}},
        {"old file with zero written long", "2\r\n0.00000000 -0.00000000 \r\n", Values{0, -0.0}},
        {"LF only and extra blanks", " 2\n 1.5  2 \n9 9 \n", Values{1.5, 2}},
        {"token without a number reads 0", "2\r\nx 3 \r\n", Values{0, 3}},
        {"decimal comma ends the number", "1\r\n1,5 \r\n", Values{1}},
        {"third line never read", "2\r\n1 \r\n2 \r\n", Values{1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = ParseStatisticDataFile(c.bytes);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.expected);
        }
    }
}

TEST(StatisticDataFile, ValueTexts) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"4.25", 4.25}, {"-7", -7}, {"-", 0},      {".", 0},       {"", 0},
                          {".5", 0.5},    {"1e3", 1000}, {"1e-400", 0}, {"2..5", 2}, {"inf", 0},
                          {"nan", 0},     {"0x10", 0}};
    for (const Case& c : cases) EXPECT_EQ(StatisticValueOfText(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(StatisticValueOfText("1e999")));
    EXPECT_EQ(FormatStatisticValue(5), "5");
    EXPECT_EQ(FormatStatisticValue(-3), "-3");
    EXPECT_EQ(FormatStatisticValue(1e-9), "0.000000001");
    EXPECT_EQ(FormatStatisticValue(-1e-5), "-0.00001");
    EXPECT_EQ(FormatStatisticValue(1e20), "100000000000000000000");
    EXPECT_EQ(FormatStatisticValue(0.0001), "0.0001");
    EXPECT_EQ(FormatStatisticValue(-0.0), "-0");
    EXPECT_EQ(PlainDecimalOfExponentForm("0.0001e2"), "0.01");
    EXPECT_EQ(PlainDecimalOfExponentForm("12.50e-1"), "1.25");
    EXPECT_EQ(PlainDecimalOfExponentForm("1e999"), "1e999");  // beyond any double: as written
    // The smallest double, written out whole: 323 zeros after the point, then 5.
    EXPECT_EQ(FormatStatisticValue(5e-324), "0." + std::string(323, '0') + "5");
}

TEST(CMatrixDataTest, FillsRegister29AndGivesItBack) {
    ZorvexCore engine;
    {
        CMatrixData data;
        EXPECT_EQ(data.GetRowCount(), 0);
        data.SetAt(0, 0, 1);  // no engine: nothing
        data.SetCore(&engine);
        data.Resize(3, 1, kStatisticDataRegister);
        for (int i = 0; i < 3; ++i) data.SetAt(i, 0, i + 1.5);
        EXPECT_EQ(data.GetRowCount(), 3);
        EXPECT_EQ(data.GetAt(2, 0), 3.5);
        engine.ClearError();
        REG avg = engine.Calculate("avg(X)", 0, 10);
        EXPECT_EQ(engine.GetError(), 0);
        ZorvexCore::FreeRegister(&avg);

        // The emptied data set: a matrix with no rows, so N(X) counts 0.
        data.Resize(0, 1, kStatisticDataRegister);
        const REG& reg = engine.m_registers[kStatisticDataRegister];
        EXPECT_EQ(reg.nType, kValueMatrix);
        EXPECT_EQ(reg.nsVal.m, 0);
        EXPECT_EQ(reg.nsVal.n, 1);
        engine.ClearError();
        engine.m_pszCachedExpression = nullptr;
        REG n = engine.Calculate("N(X)", 0, 10);
        EXPECT_EQ(engine.GetError(), 0);
        ZorvexCore::FreeRegister(&n);
    }
    // Destroyed: the register went back to the engine.
    EXPECT_NE(engine.m_registers[kStatisticDataRegister].nType, kValueMatrix);
    engine.ClearError();
    engine.m_pszCachedExpression = nullptr;
    REG none = engine.Calculate("N(X)", 0, 10);
    EXPECT_EQ(engine.GetError(), -49);  // "No list available"
    ZorvexCore::FreeRegister(&none);
}

}  // namespace
