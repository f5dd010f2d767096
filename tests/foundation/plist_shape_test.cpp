// The shapes readers give for what they take from a property list: each
// kind takes what the lenient reads can use, a dictionary's listed keys
// hold their shapes where present (required ones always), and a shape made
// like a file's defaults takes what those defaults hold.
#include "foundation/plist_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace foundation;
using Shape = PlistShape;

namespace {

const Value kDate = Value(Date{1e9});

TEST(PlistShapeTest, EachKindTakesWhatItsReadsCanUse) {
    const struct {
        const char* name;
        Shape shape;
        std::vector<Value> taken, refused;
    } cases[] = {
        {"text", Shape::text(), {Value("a"), Value("")}, {Value(1), Value(true), kDate, Value(Data{1})}},
        {"number", Shape::number(), {Value(1), Value(2.5), Value(true), Value("12"), Value("-3.5")},
         {Value("twelve"), kDate, Value(Data{1}), Value(Array{})}},
        {"flag", Shape::flag(), {Value(true), Value(0), Value("YES"), Value("no"), Value("1")},
         {Value("maybe"), kDate, Value(Dictionary{})}},
        {"date", Shape::date(), {kDate}, {Value("2001-01-01"), Value(7)}},
        {"data", Shape::data(), {Value(Data{1, 2})}, {Value("ab"), Value(7)}},
        {"anything", Shape::anything(), {Value(1), kDate, Value(Array{})}, {}},
    };
    for (const auto& c : cases) {
        for (const Value& v : c.taken) EXPECT_TRUE(c.shape.fits(v)) << c.name;
        for (const Value& v : c.refused) EXPECT_FALSE(c.shape.fits(v)) << c.name;
    }
}

TEST(PlistShapeTest, ListsAndDictionariesHoldTheirShapesThrough) {
    const Shape cities = Shape::arrayOf(Shape::text());
    EXPECT_TRUE(cities.fits(Value(Array{"Hanoi", "Tokyo"})));
    EXPECT_TRUE(cities.fits(Value(Array{})));
    EXPECT_FALSE(cities.fits(Value(Array{"Hanoi", 4})));
    EXPECT_FALSE(cities.fits(Value(Dictionary{})));

    const Shape profile = Shape::dictionary({{"name", Shape::text(), Shape::kRequired}, {"birthday", Shape::date()}});
    EXPECT_TRUE(profile.fits(Value(Dictionary{{"name", "Ann"}, {"birthday", kDate}, {"other", 5}})));
    EXPECT_TRUE(profile.fits(Value(Dictionary{{"name", "Ann"}})));  // a key not required may be missing
    EXPECT_FALSE(profile.fits(Value(Dictionary{{"birthday", kDate}})));  // a required one may not
    EXPECT_FALSE(profile.fits(Value(Dictionary{{"name", "Ann"}, {"birthday", "1990"}})));

    const Shape counts = Shape::dictionaryOf(Shape::number());
    EXPECT_TRUE(counts.fits(Value(Dictionary{{"a", 1}, {"b", 2}})));
    EXPECT_FALSE(counts.fits(Value(Dictionary{{"a", 1}, {"b", "many"}})));

    const Shape either = Shape::oneOf({Shape::text(), Shape::arrayOf(Shape::text())});
    EXPECT_TRUE(either.fits(Value("2+2")));
    EXPECT_TRUE(either.fits(Value(Array{"2", "+", "2"})));
    EXPECT_FALSE(either.fits(Value(4)));
}

TEST(PlistShapeTest, AShapeLikeTheDefaultsTakesTheirKinds) {
    const Dictionary defaults{{"count", 4}, {"on", true}, {"index", "0"}, {"language", "English"},
                              {"when", kDate}, {"list", Array{"a"}}};
    const Shape shape = Shape::like(Value(defaults));
    EXPECT_TRUE(shape.fits(Value(defaults)));
    EXPECT_TRUE(shape.fits(Value(Dictionary{{"count", "7"}, {"on", 0}, {"index", 3}})));  // numbers as texts
    EXPECT_TRUE(shape.fits(Value(Dictionary{})));                                       // keys may be missing
    for (const char* key : {"count", "on", "index", "when"})
        EXPECT_FALSE(shape.fits(Value(Dictionary{{key, "not a number"}}))) << key;
    EXPECT_FALSE(shape.fits(Value(Dictionary{{"language", 7}})));
    EXPECT_FALSE(shape.fits(Value(Dictionary{{"list", Array{1}}})));
}

TEST(PlistShapeTest, WhatTheReaderChecksBeyondTheKindsCountsToo) {
    const Shape colour = Shape::usableWhen(Shape::text(), [](const Value& v) { return v.asString()->size() == 3; });
    EXPECT_TRUE(colour.fits(Value("abc")));
    EXPECT_FALSE(colour.fits(Value("abcd")));
    EXPECT_FALSE(colour.fits(Value(3)));  // the kinds first: the check never sees another kind
}

}  // namespace
