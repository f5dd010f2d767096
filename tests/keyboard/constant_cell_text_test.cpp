// A constant's value rounded to the significant digits a row has room for:
// half up, carried through nines, its exponent kept. The expectations are
// written by hand.
#include <gtest/gtest.h>

#include <string>

#include "keyboard/lists/constant_cell_text.h"

namespace {

TEST(ConstantCellText, NumbersRoundHalfUpToTheirSignificantDigits) {
    struct Case {
        const char* number;
        int digits;
        const char* rounded;
    };
    const Case cases[] = {
        {"3.14159265358979", 6, "3.14159"},
        {"2.718281828", 4, "2.718"},
        {"1.25", 2, "1.3"},                      // half up
        {"9.9996", 4, "10.00"},                  // carried through the nines
        {"0.0174532925199", 5, "0.017453"},      // leading zeros are not significant
        {"-1.23456e-3", 3, "-1.23e-3"},          // sign and exponent kept
        {"22.41396954e-3", 5, "22.414e-3"},
        {"299792458", 3, "300000000"},           // digits before the point stay as zeros
        {"999.6", 3, "1000"},
        {"12", 5, "12"},                         // no more digits than it has
        {"a*b*sin(C)/2", 3, "a*b*sin(C)/2"},     // no number: unchanged
        {"1e", 2, "1e"},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundedNumber(c.number, c.digits), c.rounded) << c.number;
}

// A long name takes two lines and a long number fewer digits, its unit
// whole; a short one stays on the one-line row.
TEST(ConstantCellText, LongNamesTakeTwoLinesAndLongValuesFewerDigits) {
    const ConstantCellText shortOne = ConstantCellTextFor("pi", "3.14159", 250);
    EXPECT_EQ(shortOne.value, "3.14159");
    EXPECT_EQ(shortOne.height, 48);
    const ConstantCellText longOne = ConstantCellTextFor(
        "molar volume of ideal gas (273.15 K, 101.325 kPa)",
        "22.413969540000000000000000000000000000000000000000000000000000000001e-3 m^3 mol^-1", 250);
    EXPECT_GT(longOne.height, 48);
    EXPECT_EQ(longOne.value.substr(0, 9), "22.413969");
    EXPECT_NE(longOne.value.find("e-3 m^3 mol^-1"), std::string::npos) << longOne.value;
    EXPECT_LT(longOne.value.size(), 60u) << longOne.value;
}

}  // namespace
