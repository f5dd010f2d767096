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

using Texts = std::vector<std::string>;

TEST(StatisticDataFile, ValuesRoundTripExactly) {
    // Every digit as typed: no double between the text and the file.
    const Texts values = {"0.1", "0.000000001", "-3", "2.5", "1" + std::string(300, '0'),
                          "0.12345678901234567891", "123456789012345678901", "1" + std::string(400, '0'), "5."};
    const std::string text = StatisticDataFileText(values);
    EXPECT_EQ(text.substr(0, 3), "9\r\n");
    std::string line;
    for (const std::string& v : values) line += v + " ";
    EXPECT_EQ(text.substr(3), line + "\r\n");
    const auto back = ParseStatisticDataFile(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, values);
    EXPECT_EQ(StatisticDataFileText({}), "");
}

TEST(StatisticDataFile, ReadCases) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<Texts> expected;
    };
    const Case cases[] = {
        // A count that does not match the values is a damaged file, never
        // a data set padded with zeros or cut short.
        {"count above the values (a file cut short)", "3\r\n7 8 \r\n", std::nullopt},
        {"cut in the middle of the values", "3\r\n2 ", std::nullopt},
        // Mended: "1\r\n47 \r\n" cut in half read as the data set {4}, and
        // the next entry wrote over what was left of the file.
        {"cut inside its last value", "1\r\n4", std::nullopt},
        {"cut before the line's end", "2\r\n4 47 ", std::nullopt},
        {"count below the values", "2\r\n5 6 7 \r\n", std::nullopt},
        {"count 0", "0\r\n1 2 \r\n", std::nullopt},
        {"negative count", "-1\r\n1 2 \r\n", std::nullopt},
        {"count beyond 16 bits", "70000\r\n1 2 \r\n", std::nullopt},
        {"huge count", "99999999999999999999999\r\n1 \r\n", std::nullopt},
        {"no second line", "2\r\n", std::nullopt},
        {"no line end at all", "2", std::nullopt},
        {"not a number", "abc\r\n1 \r\n", std::nullopt},
        {"a value that is not a number", "2\r\nx 3 \r\n", std::nullopt},
        {"an infinity written by an older version", "1\r\ninf \r\n", std::nullopt},
        {"decimal comma", "1\r\n1,5 \r\n", std::nullopt},
        {"0-byte file: the emptied data set", "", Texts{}},
        {"eight-decimal file", "3\r\n4 4.25000000 -1 \r\n", Texts{"4", "4.25000000", "-1"}},
        {"zero written long", "2\r\n0.00000000 -0.00000000 \r\n", Texts{"0.00000000", "-0.00000000"}},
        {"LF only and extra blanks", " 2\n 1.5  2 \n9 9 \n", Texts{"1.5", "2"}},
        // Mended: a file followed by other bytes read as its values, and the
        // next entry wrote over the rest.
        {"other bytes after the values", "2\r\n1.5 2 \r\n\xff\xfe garbage", std::nullopt},
        {"exponent forms", "2\r\n1e-3 2.5E+400 \r\n", Texts{"1e-3", "2.5E+400"}},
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

// The values of a file of an older version, written with eight decimals,
// show as those versions showed them; a value typed with other decimals
// stays as typed.
TEST(StatisticDataFile, EightDecimalValuesShowTrimmed) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.50000000", "1.5"},   {"4.25000000", "4.25"}, {"0.10000000", "0.1"},  {"-0.00000000", "-0"},
        {"0.00000000", "0"},     {"-2.00000001", "-2.00000001"}, {"12.34500000", "12.345"},
        {"4", "4"},              {"2.50", "2.50"},        {"0.100000000", "0.100000000"}, {"1e-3", "1e-3"},
        {"1.00000000e5", "1.00000000e5"}};
    for (const auto& [file, shown] : cases) EXPECT_EQ(StatisticItemOfFileValue(file), shown) << file;
}

TEST(StatisticDataFile, ValueItems) {
    for (const char* good : {"5", "-5", "5.", ".5", "-0.5", "1e3", "1E-3", "2.5e+10", "007"})
        EXPECT_TRUE(IsStatisticValueText(good)) << good;
    for (const char* bad : {"", "-", ".", "-.", "e5", "1e", "1e-", "1..5", "1.2.3", "+5", "1 ", "inf", "nan", "0x10",
                            "1,5", "--5"})
        EXPECT_FALSE(IsStatisticValueText(bad)) << bad;
    EXPECT_EQ(StatisticValueTextOfItem("1e"), "1");
    EXPECT_EQ(StatisticValueTextOfItem("1e-"), "1");
    EXPECT_EQ(StatisticValueTextOfItem("-"), "");
    EXPECT_EQ(StatisticValueTextOfItem("-2.5e7"), "-2.5e7");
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
