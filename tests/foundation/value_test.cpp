/*
 * Pins down how the value types share, copy, compare and convert what they hold. Arrays and
 * dictionaries act as handles, so the early tests write through one handle and read through
 * another, then check that a deep copy breaks that link. A parameterised table runs one stored
 * value through the integer, real and boolean reads, and the remaining tests cover key order,
 * fallbacks for failed reads and the text form of numbers.
 */
#include "foundation/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace foundation;

namespace {

// Both arrays hold a handle to the same dictionary, so a rename made through one array shows up
// through the other and in the original handle.
TEST(ValueTest, ContainersAreSharedByReference) {
    Dictionary item{{"name", "Ohm's law"}};
    Array favourites, history;
    favourites.append(item);
    history.append(item);
    favourites.at(0).asDictionary();
    // find gives a pointer to the element, where at(0) gives the value, and a write through either
    // reaches the shared contents.
    favourites.find(0)->asDictionary()->set("name", "Renamed");
    EXPECT_EQ(history.at(0).asDictionary()->getString("name"), "Renamed");
    EXPECT_TRUE(history.at(0).asDictionary()->sameObject(item));

    Dictionary alias = item;  // a copy of the handle, not of the contents
    alias.set("extra", 1);
    EXPECT_TRUE(item.contains("extra"));
}

// The inner dictionary sits in the outer one twice, directly and as list element 2, so the copy
// has to descend through dictionaries and arrays alike.
TEST(ValueTest, DeepCopyIsIndependentAndEqual) {
    Dictionary inner{{"n", 1}};
    Dictionary outer{{"inner", inner}, {"list", Array{1, "two", inner}}};
    Dictionary copy = outer.deepCopy();
    EXPECT_EQ(copy, outer);
    EXPECT_FALSE(copy.sameObject(outer));
    // Only the copy's nested dictionary changes to 2. The original still reads 1, which also makes
    // the two outer dictionaries unequal.
    copy.getDictionary("inner")->set("n", 2);
    EXPECT_EQ(inner.getInt("n"), 1);
    EXPECT_NE(copy, outer);
    // The shared dictionary inside the list was copied too.
    EXPECT_FALSE(copy.getArray("list")->at(2).asDictionary()->sameObject(inner));
}

TEST(ValueTest, DeepEqualityRules) {
    // Integers and reals compare by numeric value, but booleans and strings never equal a number,
    // even where a lenient read would convert them to it.
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_NE(Value(2), Value(2.5));
    EXPECT_NE(Value(true), Value(1));
    EXPECT_NE(Value("2"), Value(2));
    EXPECT_EQ(Value(Date{5}), Value(Date{5}));
    EXPECT_EQ(Value(Data{1, 2}), Value(Data{1, 2}));
    // Key order does not matter for equality, element order does.
    EXPECT_EQ(Dictionary({{"a", 1}, {"b", 2}}), Dictionary({{"b", 2}, {"a", 1}}));
    EXPECT_NE(Array({1, 2}), Array({2, 1}));
    // Both are empty, yet the kind of container still counts.
    EXPECT_NE(Value(Array()), Value(Dictionary()));
    // A real beyond the integer range is not equal to the clamped integer.
    EXPECT_NE(Value(std::numeric_limits<std::int64_t>::max()), Value(1e19));
}

// One row of the table: a stored value and what each read must give, with nullopt meaning that the
// read yields nothing.
struct LenientCase {
    Value stored;
    std::optional<std::int64_t> asInt;
    std::optional<double> asReal;
    std::optional<bool> asBool;
};

// GoogleTest finds this by its name and signature and uses it to show the parameter when a row
// fails.
void PrintTo(const LenientCase& c, std::ostream* os) { *os << c.stored.toString("(container or null)"); }

class LenientReadTest : public ::testing::TestWithParam<LenientCase> {};

// The three reads are judged separately because they can disagree: "YES" gives 1 and true but no
// real number.
TEST_P(LenientReadTest, ConvertsWhatSensiblyConverts) {
    const LenientCase& c = GetParam();
    EXPECT_EQ(c.stored.intValue(), c.asInt);
    EXPECT_EQ(c.stored.realValue(), c.asReal);
    EXPECT_EQ(c.stored.boolValue(), c.asBool);
}

// Fractions are cut toward zero (2.9 gives 2, -3.99 gives -3), and 1e300 is clamped to the largest
// integer. Surrounding spaces are accepted, but trailing letters reject the whole string.
INSTANTIATE_TEST_SUITE_P(
    Table, LenientReadTest,
    ::testing::Values(LenientCase{Value("2"), 2, 2.0, true},
                      LenientCase{Value(" 42 "), 42, 42.0, true},
                      LenientCase{Value("-7"), -7, -7.0, true},
                      LenientCase{Value("+3"), 3, 3.0, true},
                      LenientCase{Value("2.9"), 2, 2.9, true},
                      LenientCase{Value("1e3"), 1000, 1000.0, true},
                      LenientCase{Value("0"), 0, 0.0, false},
                      LenientCase{Value("YES"), 1, std::nullopt, true},
                      LenientCase{Value("false"), 0, std::nullopt, false},
                      LenientCase{Value("abc"), std::nullopt, std::nullopt, std::nullopt},
                      LenientCase{Value(""), std::nullopt, std::nullopt, std::nullopt},
                      LenientCase{Value("12abc"), std::nullopt, std::nullopt, std::nullopt},
                      LenientCase{Value(3.99), 3, 3.99, true},
                      LenientCase{Value(-3.99), -3, -3.99, true},
                      LenientCase{Value(1e300), std::numeric_limits<std::int64_t>::max(), 1e300, true},
                      LenientCase{Value(true), 1, 1.0, true},
                      LenientCase{Value(), std::nullopt, std::nullopt, std::nullopt},
                      LenientCase{Value(Array()), std::nullopt, std::nullopt, std::nullopt}));

// NaN compares false with every bound, so a clamp by range checks alone would let it through to a
// cast that C++ leaves undefined.
TEST(ValueTest, NaNDoesNotBecomeAnInteger) {
    EXPECT_EQ(Value(std::nan("")).intValue(), std::nullopt);
}

TEST(ValueTest, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    Dictionary d;
    d.set("z", 1);
    d.set("a", 2);
    d.set("m", 3);
    // Setting an existing key swaps 2 for 4 and keeps its place between z and m.
    d.set("a", 4);
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"z", "a", "m"}));
    // Removing the first key moves the later ones up a place, so lookups by key must follow them.
    EXPECT_TRUE(d.remove("z"));
    EXPECT_FALSE(d.remove("z"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "m"}));
    EXPECT_EQ(d.getInt("m"), 3);  // index still right after the removal
    EXPECT_EQ(d.getInt("a"), 4);
}

TEST(ValueTest, MissingKeysAndIndexesGiveFallbacks) {
    Dictionary d{{"s", "text"}, {"list", Array{1}}};
    EXPECT_TRUE(d.get("absent").isNull());
    EXPECT_EQ(d.getInt("absent", -1), -1);
    EXPECT_EQ(d.getString("absent", "def"), "def");
    // The key exists but "text" is no number, so a failed conversion falls back just as a missing
    // key does.
    EXPECT_EQ(d.getInt("s", 5), 5);
    EXPECT_FALSE(d.getArray("s"));
    EXPECT_FALSE(d.getDictionary("list"));
    // Starting from one element, the two ignored calls change nothing and the insert adds 3,
    // leaving 1 and 3.
    Array a{1};
    EXPECT_TRUE(a.at(7).isNull());
    EXPECT_EQ(a.find(7), nullptr);
    a.set(7, 2);      // out of range: ignored
    a.removeAt(7);    // out of range: ignored
    a.insert(99, 3);  // past the end: appended
    EXPECT_EQ(a, Array({1, 3}));
}

// Reals print in short form, so 0.1 shows no binary rounding digits. Data has no text form and
// takes the fallback.
TEST(ValueTest, StringValueOfNumbers) {
    EXPECT_EQ(Value(2).toString(), "2");
    EXPECT_EQ(Value(2.5).toString(), "2.5");
    EXPECT_EQ(Value(0.1).toString(), "0.1");
    EXPECT_EQ(Value(true).toString(), "1");
    EXPECT_EQ(Value(Data{}).toString("none"), "none");
}

}  // namespace
