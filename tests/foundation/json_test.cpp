/*
 * Checks the JSON reader and writer: parseJson turns text into a Value or a result that tests
 * false, and toJson turns values back into text. Covered are key order, value kinds, rejected
 * input, large numbers and a round trip.
 */
#include "foundation/json.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace {

TEST(JsonTest, ParsesObjectsInOrderWithTheRightKinds) {
    auto v = parseJson(R"({"result":"success","udid":"AB-12","config":{"Ads":1,"rate":2.5,
        "message_enable":true,"none":null},"notifications":[{"NotificationId":7}]})");
    ASSERT_TRUE(v);
    const Dictionary& d = *v->asDictionary();
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"result", "udid", "config", "notifications"}));
    EXPECT_EQ(d.getString("result"), "success");
    auto config = d.getDictionary("config");
    EXPECT_TRUE(config->get("Ads").asInt());
    EXPECT_TRUE(config->get("rate").asReal());
    EXPECT_TRUE(config->get("message_enable").asBool());
    EXPECT_TRUE(config->get("none").isNull());
    EXPECT_EQ(d.getArray("notifications")->at(0).asDictionary()->getInt("NotificationId"), 7);
}

TEST(JsonTest, MalformedTextIsRejected) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}x", "\"\xff\""})
        EXPECT_FALSE(parseJson(text)) << text;
}

TEST(JsonTest, DeepNestingIsRejected) {
    // Depth has a limit somewhere between the two cases: 100 levels must still parse, 100000 must
    // not.
    EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_TRUE(parseJson(std::string(100, '[') + std::string(100, ']')));
}

TEST(JsonTest, LargeNumbersAndScalarsAtTheRoot) {
    // This is 2^64 - 1, too big for a signed 64-bit integer; as a double it rounds to 2^64, the
    // value expected.
    EXPECT_EQ(*parseJson("18446744073709551615"), Value(1.8446744073709552e19));
    EXPECT_EQ(*parseJson("-5"), Value(-5));
    EXPECT_EQ(*parseJson("\"x\""), Value("x"));
}

TEST(JsonTest, WritesValuesBack) {
    Dictionary d{{"b", 1}, {"a", Array{true, 2.5, "t\"x"}}, {"when", Date{0}}, {"bytes", Data{'h', 'i'}}};
    // Date and Data have no JSON type, so both come out as strings: UTC text and base64.
    EXPECT_EQ(toJson(d), R"({"b":1,"a":[true,2.5,"t\"x"],"when":"1970-01-01T00:00:00Z","bytes":"aGk="})");
    EXPECT_EQ(*parseJson(toJson(Array{1, "two"})), Value(Array{1, "two"}));
}

}  // namespace
