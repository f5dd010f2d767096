/*
 * Checks that keeping parsed property lists for reuse never shows in the results. The first two
 * tests go through parsePropertyList and read the same or similar bytes repeatedly, changing
 * results or damaging input in between. The last drives ParsedPropertyLists directly, with small
 * limits, to check which sizes it keeps and what it drops when its budget is full.
 */
#include "foundation/parsed_property_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/property_list.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::ParsedPropertyLists;
using foundation::Value;

namespace {

// An XML dictionary of `rows` texts and a list of numbers, some kilobytes
// long: large enough to be kept.
std::string tableText(int rows, const std::string& last = "end") {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>numbers</key>\n\t<array><integer>1</integer><integer>2</integer></array>\n";
    for (int i = 0; i < rows; ++i)
        text += "\t<key>kText" + std::to_string(i) + "</key>\n\t<string>Words of row " + std::to_string(i) + "</string>\n";
    // The last text is a parameter so that two tables can differ in one word only.
    return text + "\t<key>last</key>\n\t<string>" + last + "</string>\n</dict>\n</plist>\n";
}

std::vector<std::uint8_t> listBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(ParsedPropertyListsTest, AReaderThatChangesWhatItReadChangesNoLaterRead) {
    const std::vector<std::uint8_t> bytes = listBytes(tableText(200));
    ASSERT_GT(bytes.size(), 4096u);
    std::optional<Value> first = foundation::parsePropertyList(bytes);
    ASSERT_TRUE(first && first->asDictionary());
    // A reference into the first result, so the changes below are made in place on what the reader
    // returned.
    Dictionary& table = *first->asDictionary();
    table.set("last", "changed");
    table.set("added", 1);
    ASSERT_TRUE(table.find("numbers") && table.find("numbers")->asArray());
    Array numbers = *table.find("numbers")->asArray();  // shares the list
    // The append goes through a copy that shares storage with the parsed array, so it must not
    // reach the kept list: the next read still has to find two numbers.
    numbers.append(3);

    const std::optional<Value> again = foundation::parsePropertyList(bytes);
    ASSERT_TRUE(again && again->asDictionary());
    const Dictionary& read = *again->asDictionary();
    EXPECT_EQ(read.getString("last"), "end");
    EXPECT_FALSE(read.contains("added"));
    ASSERT_TRUE(read.find("numbers") && read.find("numbers")->asArray());
    EXPECT_EQ(read.find("numbers")->asArray()->size(), 2u);
    // One numbers entry, 200 rows and the last entry make 202; the added key would make it 203.
    EXPECT_EQ(read.size(), 202u);

    // The read that found the kept list changes it too: the next is as the file.
    std::optional<Value> second = foundation::parsePropertyList(bytes);
    ASSERT_TRUE(second && second->asDictionary());
    second->asDictionary()->set("last", "changed again");
    const std::optional<Value> third = foundation::parsePropertyList(bytes);
    ASSERT_TRUE(third && third->asDictionary());
    EXPECT_EQ(third->asDictionary()->getString("last"), "end");
}

TEST(ParsedPropertyListsTest, OtherBytesReadAsTheyAre) {
    // Alike in size, one word apart; then cut short; then damaged.
    const std::vector<std::uint8_t> one = listBytes(tableText(200, "one"));
    // Both words have three letters, so the sizes are equal and a lookup by size alone would
    // return the wrong table.
    const std::vector<std::uint8_t> two = listBytes(tableText(200, "two"));
    ASSERT_EQ(one.size(), two.size());
    ASSERT_TRUE(foundation::parsePropertyList(one));
    const std::optional<Value> second = foundation::parsePropertyList(two);
    ASSERT_TRUE(second && second->asDictionary());
    EXPECT_EQ(second->asDictionary()->getString("last"), "two");
    // The final 40 bytes hold the last string and the closing tags, so the text now stops right
    // after a key.
    const std::vector<std::uint8_t> cut(one.begin(), one.end() - 40);
    EXPECT_FALSE(foundation::parsePropertyList(cut));
    std::vector<std::uint8_t> damaged = one;
    damaged[damaged.size() / 2] = '<';
    EXPECT_FALSE(foundation::parsePropertyList(damaged));
    // Read a second time to check that a failed parse fails again and is not answered from
    // something kept.
    EXPECT_FALSE(foundation::parsePropertyList(damaged));
    EXPECT_EQ(foundation::parsePropertyList(one)->asDictionary()->getString("last"), "one");
}

TEST(ParsedPropertyListsTest, KeepsOnlyListsOfTheSizesItKeepsWithinItsBudget) {
    // Lists of 10 to 100 bytes, each counted thrice: room for two of 60.
    ParsedPropertyLists lists(10, 100, 400);
    const std::vector<std::uint8_t> small(5, 'a'), large(101, 'b'), a(60, 'c'), b(60, 'd'), c(60, 'e');
    // 5 bytes is under the minimum of 10 and 101 is over the maximum of 100, so neither is kept
    // and the count stays at zero.
    lists.keep(small, Value(1));
    lists.keep(large, Value(2));
    EXPECT_EQ(lists.keptBytes(), 0u);
    EXPECT_FALSE(lists.find(small));
    lists.keep(a, Value(3));
    lists.keep(b, Value(4));
    // Two lists of 60 bytes, each counted three times, make 360 of the 400 allowed.
    EXPECT_EQ(lists.keptBytes(), 360u);
    ASSERT_TRUE(lists.find(a));  // a is now the more recently used
    // A third list would bring the total to 540, so one has to go. The lookup of a just above
    // leaves b as the least recently used, and b is dropped.
    lists.keep(c, Value(5));
    EXPECT_EQ(lists.find(a)->toInt(), 3);
    EXPECT_FALSE(lists.find(b));
    EXPECT_EQ(lists.find(c)->toInt(), 5);
    // Same size as the kept lists but other content, so it must not be found.
    EXPECT_FALSE(lists.find(std::vector<std::uint8_t>(60, 'f')));
}
