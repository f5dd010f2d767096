/*
 * Checks CUnitConvert by building small unit tables and converting values through them. Convert
 * finds two units by name or symbol and gives a factor, an offset and an inverse flag;
 * ApplyConversion then works out the value from these three. The helpers fill and convert join
 * both steps, so that a case needs just a value, two units and an expected result. Later tests
 * cover units defined through other units, error codes, size limits and the reading of a text
 * file's first line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/file_system.h"
#include "unitconverter/unit_convert.h"

namespace {

struct Row {
    const char *name, *symbol;
    double factor, offset;
};

// A category as the converter view fills it: every unit against the base.
void fill(CUnitConvert& units, std::initializer_list<Row> rows, const std::string& base, int type = 1) {
    units.ClearUnits();
    units.categoryType = type;
    for (const auto& r : rows) ASSERT_TRUE(units.AddUnit(r.name, r.symbol, r.factor, r.offset, base));
}

// Gives NAN when Convert refuses the pair. NAN is not near any number, so EXPECT_NEAR then fails
// instead of passing on a leftover value.
double convert(CUnitConvert& units, double value, const std::string& from, const std::string& to) {
    double factor = 0, offset = 0;
    bool inverse = false;
    if (!units.Convert(from, to, factor, offset, inverse)) return NAN;
    return ApplyConversion(value, factor, offset, inverse);
}

const std::initializer_list<Row> kTemperature = {
    {"Celsius", "°C", 1, 0},
    {"Kelvin", "K", 1, -273.15},
    {"Fahrenheit", "°F", 0.555555555555556, -17.777777777777778},
    {"Rankine", "°R", 0.555555555555556, -273.15},
    {"Delisle", "°De", -0.666666666666667, 100},
};

// From K to °F the value passes through °C: 0 K is -273.15 °C, and (-273.15 + 17.7778) / 0.5556 =
// -459.67 °F.
TEST(UnitConvert, TemperaturesConvertThroughTheBase) {
    CUnitConvert units;
    fill(units, kTemperature, "°C");
    struct Case {
        double value;
        const char *from, *to;
        double expected;
    } cases[] = {
        {0, "K", "°F", -459.67},      // neither side simple: factor and offsets both apply
        {0, "°C", "K", 273.15},       // from the base (simple) to a unit
        {100, "°C", "°F", 212},
        {373.15, "K", "°C", 100},     // to the base
        {0, "°C", "°De", 150},        // a negative factor is fine
        {491.67, "°R", "K", 273.15},
        {37, "°C", "°C", 37},
        {-40, "°F", "°F", -40},       // a unit to itself: factor 1, offset 0
    };
    for (const auto& c : cases)
        EXPECT_NEAR(convert(units, c.value, c.from, c.to), c.expected, 1e-9) << c.from << " -> " << c.to;
}

TEST(UnitConvert, ConvertByName) {
    CUnitConvert units;
    fill(units, kTemperature, "°C");
    EXPECT_NEAR(convert(units, 0, "Kelvin", "Fahrenheit"), -459.67, 1e-9);
}

TEST(UnitConvert, BaseSymbolInAnotherLetterCaseIsTheBase) {
    CUnitConvert units;
    // The base passed is "m" while the row's symbol is "M". The row still counts as the base and
    // gets no numerators, and the kilometre row refers to the base as it was passed.
    fill(units, {{"Metre", "M", 1, 0}, {"Kilometre", "km", 1000, 0}}, "m");
    EXPECT_TRUE(units.units()[0].numerators.empty());
    EXPECT_TRUE(units.IsSimpleUnit("M"));
    ASSERT_EQ(units.units()[1].numerators.size(), 1u);
    EXPECT_EQ(units.units()[1].numerators[0], "m");
}

TEST(UnitConvert, UnderscoresInTheBaseBecomeBlanks) {
    CUnitConvert units;
    fill(units, {{"Per km", "L/km", 0.01, 0}}, "L/100_km");
    EXPECT_EQ(units.units()[0].numerators[0], "L/100 km");
    // The database keeps the base with blanks; that is what the view passes.
    fill(units, {{"Per 100", "L/100 km", 1, 0}, {"Per km", "L/km", 100, 0}}, "L/100 km");
    EXPECT_NEAR(convert(units, 5, "L/100 km", "L/km"), 0.05, 1e-15);
}

// A "1" changes nothing on either side of the fraction, so 1·m/s and m/(s·1) both reduce to m/s
// and match.
TEST(UnitConvert, OneCancelsAndListsMatchAsMultisets) {
    UnitRecord a, b;
    a.numerators = {"1", "m"};
    a.denominators = {"s"};
    b.numerators = {"m"};
    b.denominators = {"s", "1"};
    CUnitConvert::CancelUnits(a);
    CUnitConvert::CancelUnits(b);
    EXPECT_TRUE(CUnitConvert::MatchNumerators(a, b));
    EXPECT_TRUE(CUnitConvert::MatchDenominators(a, b));

    // One denominator cancels one equal numerator: m·s·kg / (s·s) keeps an s below and becomes
    // m·kg/s.
    UnitRecord c;
    c.numerators = {"m", "s", "kg"};
    c.denominators = {"s", "s"};
    CUnitConvert::CancelUnits(c);
    EXPECT_EQ(c.numerators, (std::vector<std::string>{"m", "kg"}));
    EXPECT_EQ(c.denominators, (std::vector<std::string>{"s"}));
}

// Replacing K by its definition would multiply in a factor and lose the -273.15, so the numerator
// stays "K" and the factor stays 2.
TEST(UnitConvert, UnitsWithAnOffsetAreNotExpanded) {
    CUnitConvert units;
    fill(units, kTemperature, "°C");
    UnitRecord record;
    record.name = "x";
    record.symbol = "x";
    record.factor = 2;
    record.numerators = {"K"};
    ASSERT_TRUE(units.ExpandUnit(record));
    EXPECT_EQ(record.numerators, (std::vector<std::string>{"K"}));
    EXPECT_EQ(record.factor, 2);
}

TEST(UnitConvert, ExpansionFollowsChainsOfDefinitions) {
    // Defined through one another rather than the base: yd -> ft -> in -> m.
    CUnitConvert units;
    // fill gives one base to the whole table, so these rows are added by hand. One yard becomes 3
    // * 12 * 0.0254 = 0.9144 m, and yd to in expands both sides to m: 2 * 0.9144 / 0.0254 = 72.
    units.AddUnit("Metre", "m", 1, 0, "m");
    units.AddUnit("Inch", "in", 0.0254, 0, "m");
    units.AddUnit("Foot", "ft", 12, 0, "in");
    units.AddUnit("Yard", "yd", 3, 0, "ft");
    EXPECT_NEAR(convert(units, 1, "yd", "m"), 0.9144, 1e-15);
    EXPECT_NEAR(convert(units, 1, "m", "yd"), 1 / 0.9144, 1e-12);
    EXPECT_NEAR(convert(units, 2, "yd", "in"), 72, 1e-12);
}

// FindUnit counts positions from 1, which leaves 0 for not found, while units() is indexed from 0.
TEST(UnitConvert, FindUnitTakesTheFirstUnitByNameOrSymbol) {
    CUnitConvert units;
    units.AddUnit("Alpha", "b", 1, 0, "b");
    units.AddUnit("b", "c", 2, 0, "b");
    EXPECT_EQ(units.FindUnit("b"), 1);  // symbol of the first beats the name of the second
    EXPECT_EQ(units.FindUnit("c"), 2);
    EXPECT_EQ(units.FindUnit("Alpha"), 1);
    EXPECT_EQ(units.FindUnit("zzz"), 0);
}

TEST(UnitConvert, ReciprocalCategories) {
    // Base L/100 km; km/L and mpg read k / value (offset 1), L/km is a ratio.
    CUnitConvert units;
    fill(units,
         {{"Litre per 100 km", "L/100 km", 1, 0},
          {"Litre per km", "L/km", 0.01, 0},
          {"Kilometre per litre", "km/L", 100, 1},
          {"Mile per gallon", "mpg", 235.214583333333, 1}},
         "L/100_km", 3);
    // Units with offset 1 form one group and those with offset 0 the other. Crossing groups
    // divides by the value: 235.2146 / 10 = 23.52146. Within a group the ratio of the factors is
    // used: 20 km/L is 20 * 235.2146 / 100 = 47.04 mpg.
    struct Case {
        double value;
        const char *from, *to;
        double expected;
    } cases[] = {
        {10, "mpg", "L/100 km", 23.5214583333333},
        {5, "L/100 km", "km/L", 20},
        {20, "km/L", "mpg", 20 * 2.35214583333333},  // same group: ratio of factors
        {4, "L/100 km", "L/km", 0.04},
        {0, "L/100 km", "L/km", 0},                   // same group: 0 is 0
    };
    for (const auto& c : cases)
        EXPECT_NEAR(convert(units, c.value, c.from, c.to), c.expected, 1e-9) << c.from << " -> " << c.to;
    // The reciprocal of 0 is no number: 0 L/100 km goes infinitely far.
    EXPECT_TRUE(std::isinf(convert(units, 0, "L/100 km", "km/L")));
    EXPECT_TRUE(std::isinf(convert(units, 0, "mpg", "L/100 km")));
    double factor, offset;
    bool inverse;
    ASSERT_TRUE(units.Convert("mpg", "L/100 km", factor, offset, inverse));
    EXPECT_TRUE(inverse);
}

TEST(UnitConvert, FailuresSetTheErrorCode) {
    // "s" is a second simple unit in the table: nothing relates it to "m".
    CUnitConvert units;
    units.AddUnit("Metre", "m", 1, 0, "m");
    units.AddUnit("Zero", "z", 0, 0, "m");
    units.AddUnit("Second", "s", 1, 0, "s");
    double factor, offset;
    bool inverse;
    struct Case {
        const char *from, *to;
        int error;
    } cases[] = {
        {"m", "nothing", CUnitConvert::kErrorUnitNotFound},
        {"m", "z", CUnitConvert::kErrorNotConvertible},  // would divide by a zero factor
        {"m", "s", CUnitConvert::kErrorNotConvertible},  // two unrelated base units
    };
    for (const auto& c : cases) {
        // Cleared before each call, so that a code left by the case before can't satisfy the
        // check.
        units.error = 0;
        EXPECT_FALSE(units.Convert(c.from, c.to, factor, offset, inverse)) << c.from << " -> " << c.to;
        EXPECT_EQ(units.error, c.error);
    }
    // In type 3, going from z to the base divides by z's factor, which is 0, so this direction
    // fails too.
    units.categoryType = 3;
    units.error = 0;
    EXPECT_FALSE(units.Convert("z", "m", factor, offset, inverse));
    EXPECT_EQ(units.error, CUnitConvert::kErrorNotConvertible);
}

TEST(UnitConvert, SelfReferenceEndsWithAnError) {
    CUnitConvert units;
    units.AddUnit("Metre", "m", 1, 0, "m");
    // a is defined by b and b by a, so expansion never arrives at a simple unit and has to be
    // stopped.
    units.AddUnit("Loop", "a", 2, 0, "b");
    units.AddUnit("Pool", "b", 3, 0, "a");
    double factor, offset;
    bool inverse;
    EXPECT_FALSE(units.Convert("a", "m", factor, offset, inverse));
    EXPECT_EQ(units.error, CUnitConvert::kErrorNotConvertible);
    UnitRecord self;
    self.symbol = "a";
    self.factor = 1;
    self.numerators = {"a"};
    EXPECT_FALSE(units.ExpandUnit(self));
}

TEST(UnitConvert, ListsLongerThanTwentyFail) {
    CUnitConvert units;
    units.AddUnit("Metre", "m", 1, 0, "m");
    UnitRecord wide;
    wide.symbol = "w";
    wide.factor = 1;
    // m is the base and needs no replacing, so the length of 21 alone makes this fail.
    wide.numerators.assign(21, "m");
    EXPECT_FALSE(units.ExpandUnit(wide));
}

TEST(UnitConvert, CapacityIsBounded) {
    CUnitConvert units;
    // Names and symbols differ from row to row, so the table's size is the reason for the refusal
    // below, which must leave the count unchanged.
    for (int i = 0; i < CUnitConvert::kCapacity; ++i)
        ASSERT_TRUE(units.AddUnit("u" + std::to_string(i), "s" + std::to_string(i), 1, 0, "s0"));
    EXPECT_FALSE(units.AddUnit("one more", "x", 1, 0, "s0"));
    EXPECT_EQ(units.count(), CUnitConvert::kCapacity);
}

// A missing file gives an empty text. Otherwise the line keeps its newline, and a longer one is
// cut so that the 256-byte buffer holds 255 characters and the terminating zero.
TEST(UnitConvert, ReadFirstLine) {
    foundation::TemporaryFolder folder;
    char buffer[256];
    CUnitConvert::ReadFirstLine((folder.path() / "missing").string(), buffer);
    EXPECT_STREQ(buffer, "");
    {
        std::FILE* f = std::fopen((folder.path() / "rates").c_str(), "w");
        std::fputs("Rates 28 February 2025\n#Begin Currency\n", f);
        std::fclose(f);
    }
    CUnitConvert::ReadFirstLine((folder.path() / "rates").string(), buffer);
    EXPECT_STREQ(buffer, "Rates 28 February 2025\n");
    {
        std::FILE* f = std::fopen((folder.path() / "long").c_str(), "w");
        std::fputs(std::string(300, 'x').c_str(), f);
        std::fclose(f);
    }
    CUnitConvert::ReadFirstLine((folder.path() / "long").string(), buffer);
    EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
}

}  // namespace
