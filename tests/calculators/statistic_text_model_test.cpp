// The data editor's editing rules on its text alone: keys, paste, cut and
// the separator change, each checked for text, caret and count.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "calculators/statistic_data_set.h"
#include "calculators/statistic_text_model.h"
#include "keyboard/key_codes.h"

using namespace KeyCode;

namespace {

using Range = StatisticTextModel::Range;

// Builds the model in a fixed order. setItems with no items only fixes the separator, setText then
// puts the raw text in place, and the selection comes last because it is an offset into that text.
// A location of npos works only in this order: the cases that pass it expect the caret at the end
// of the text they start with.
StatisticTextModel modelWith(const std::string& text, Range selection, char separator = '\n') {
    StatisticTextModel model;
    model.setItems({}, separator);
    model.setText(text);
    model.setSelection(selection);
    return model;
}

TEST(StatisticTextModelTest, KeySequences) {
    struct Case {
        const char* name;
        std::string text;
        Range selection;
        // Sent one at a time through InputCommand. Digits are passed as their own values, so 4 is
        // the key "4".
        std::vector<int> keys;
        std::string expected;
        // Offset into the text after the last key. The selection must also have collapsed, since
        // its length is compared with 0.
        size_t caret;
        // Counts values, not separators: "5\n\n6\n" holds 2, while a lone "-" or an empty item
        // adds nothing. An unfinished "2e" already counts as 1.
        int count;
    };
    const size_t kEnd = std::string::npos;
    // Traced for "sign in the middle of typing": 1 and 2 give "12", the sign key puts "-" in front
    // and moves the caret from 2 to 3, and 3 gives "-123" with the caret at 4. The separator then
    // takes the caret to 5 and the last digit to 6, leaving two values. A separator key does not
    // always insert one: after "5." it only completes the item to "5.0", and right after "5\n" it
    // enters the 5 again.
    const Case cases[] = {
        {"digits and separator", "", {0, 0}, {4, KeyStatNext, 4, KeyPoint, 2, 5, KeyStatNext, KeyNegative, 1},
         "4\n4.25\n-1", 9, 3},
        {"point after a separator", "5\n", {kEnd, 0}, {KeyPoint}, "5\n0.", 4, 2},
        // A leading point is entered with its zero, as after a separator.
        {"point in an empty text", "", {0, 0}, {KeyPoint, 5}, "0.5", 3, 1},
        {"point at the very start", "5\n", {0, 0}, {KeyPoint}, "0.5\n", 2, 1},
        {"point at the start of an item with one", "2.5\n", {0, 0}, {KeyPoint}, "2.5\n", 0, 1},
        {"point after a separator before an item", "1\n5\n", {2, 0}, {KeyPoint}, "1\n0.5\n", 4, 2},
        {"point in an item that has one", "2.5\n", {1, 0}, {KeyPoint}, "2.5\n", 1, 1},
        {"point after a point", "2.\n", {2, 0}, {KeyPoint}, "2.\n", 2, 1},
        {"point later in an item with one", "2.5\n", {3, 0}, {KeyPoint}, "2.5\n", 3, 1},
        // The sign key keeps the caret among the value's digits.
        {"sign twice", "7\n", {1, 0}, {KeyNegative, KeyNegative}, "7\n", 1, 1},
        {"sign once", "7\n", {1, 0}, {KeyNegative}, "-7\n", 2, 1},
        {"sign, separator, next value", "", {0, 0}, {5, KeyNegative, KeyStatNext, 7}, "-5\n7", 4, 2},
        {"sign in the middle of typing", "", {0, 0}, {1, 2, KeyNegative, 3, KeyStatNext, 4}, "-123\n4", 6, 2},
        {"sign with the caret before the value", "12\n", {0, 0}, {KeyNegative}, "-12\n", 1, 1},
        {"sign off with the caret before the value", "-12\n", {0, 0}, {KeyNegative}, "12\n", 0, 1},
        // A lone sign is not yet a value.
        {"sign after the last separator", "7\n", {kEnd, 0}, {KeyNegative}, "7\n-", 3, 1},
        {"typed exponent", "", {0, 0}, {1, KeyExponent, KeyNegative, 3, KeyStatNext}, "1e-3\n", 5, 1},
        {"exponent only after a digit", "", {0, 0}, {KeyExponent, 1, KeyExponent, KeyExponent}, "1e", 2, 1},
        {"no point in an exponent", "", {0, 0}, {2, KeyExponent, 5, KeyPoint}, "2e5", 3, 1},
        {"no separator after an unfinished exponent", "", {0, 0}, {2, KeyExponent, KeyStatNext}, "2e", 2, 1},
        {"separator repeats the item", "5\n", {kEnd, 0}, {KeyStatNext}, "5\n5\n", 4, 2},
        {"separator repeats nothing after an empty item", "\n", {kEnd, 0}, {KeyStatNext}, "\n", 1, 0},
        {"separator completes a point", "5.", {kEnd, 0}, {KeyStatNext}, "5.0", 3, 1},
        {"separator after a sign", "-", {kEnd, 0}, {KeyStatNext}, "-", 1, 0},
        {"separator before a digit", "5\n6\n", {2, 0}, {KeyStatNext}, "5\n\n6\n", 3, 2},
        {"separator splits an item", "56\n", {1, 0}, {KeyStatNext}, "5\n6\n", 2, 2},
        {"separator at the start", "5\n", {0, 0}, {KeyStatNext}, "5\n", 0, 1},
        {"delete at position 0", "12\n", {0, 0}, {KeyDelete}, "2\n", 0, 1},
        {"delete before the caret", "12\n", {2, 0}, {KeyDelete}, "1\n", 1, 1},
        {"delete a selection exactly", "12\n34\n", {1, 3}, {KeyDelete}, "14\n", 1, 1},
        {"delete the whole text", "12\n34\n", {0, 6}, {KeyDelete}, "", 0, 0},
        {"typing over a selection", "12\n34\n", {1, 3}, {9}, "194\n", 2, 1},
        {"separator over a selection", "12\n34\n", {1, 3}, {KeyStatNext}, "1\n4\n", 2, 2},
        {"clear", "12\n34\n", {3, 0}, {KeyClear}, "", 0, 0},
        {"keys without a meaning", "1\n", {kEnd, 0}, {KeySpace, KeyHidePad, KeyPlus}, "1\n", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so neither text nor separator carries over from the one
        // before.
        StatisticTextModel model = modelWith(c.text, c.selection);
        for (int key : c.keys) model.InputCommand(key);
        EXPECT_EQ(model.text(), c.expected);
        EXPECT_EQ(model.selection(), (Range{c.caret, 0}));
        EXPECT_EQ(model.count(), c.count);
    }
}

// The count a key leaves is the count of the whole text, whatever the
// keys and wherever the caret or selection: random keys at random places
// (a fixed seed), checked after each against a count made afresh.
TEST(StatisticTextModelTest, TheCountAfterEveryKeyIsTheWholeTextsCount) {
    // The separator and delete keys are listed twice, giving each 2 chances in 11 instead of 1.
    // They are the keys that split, join and remove items, where a count kept up key by key is
    // easiest to get wrong.
    const int keys[] = {0, 1, 5, 9, KeyPoint, KeyNegative, KeyExponent, KeyStatNext, KeyStatNext, KeyDelete, KeyDelete};
    // The standard fixes the output of mt19937 for a given seed, and plain remainders are used in
    // place of library distributions, whose results may differ between implementations. A failing
    // step can therefore be reached again. The generator is shared by both separators, so the
    // second run continues the sequence.
    std::mt19937 random(20261213);
    for (char separator : {'\n', ' '}) {
        StatisticTextModel model;
        model.setItems({"1", "-2.5", "3e-4"}, separator);
        for (int step = 0; step < 4000; ++step) {
            // About one step in four moves the caret, and about a third of those moves also ask
            // for a selection. In between, keys act wherever the previous key left the caret, as
            // in real typing.
            if (random() % 4 == 0) {
                // The + 1 lets the caret stand after the last character and keeps the divisor from
                // being 0 when the text is empty. The length below is bounded the same way, so at
                // + length never passes the end of the text.
                const size_t at = random() % (model.text().size() + 1);
                const size_t length = random() % 3 == 0 ? random() % (model.text().size() - at + 1) : 0;
                model.setSelection({at, length});
            }
            const int key = keys[random() % std::size(keys)];
            model.InputCommand(key);
            // Stops at the first mismatch, because the model is carried from step to step and
            // later counts would inherit the error.
            ASSERT_EQ(model.count(), StatisticTextModel::countItems(model.text(), separator))
                << "step " << step << ", key " << key << ", text \"" << model.text() << "\"";
        }
    }
}

TEST(StatisticTextModelTest, PasteCases) {
    struct Case {
        const char* name;
        std::string text;
        Range selection;
        std::string pasted;
        // Decides how points and commas are read: "1.234,5" in mode 0 and "1,234.5" in mode 1 both
        // become 1234.5, and "2,5" in mode 2 becomes 2.5.
        int outputMode;
        std::string expected;
        char separator;
        size_t caret;
        // Whole words as they would have stood in the text: pasting "x" between the digits of "12"
        // reports "1x2", not "x".
        std::vector<std::string> refused;
    };
    const size_t kEnd = std::string::npos;
    // Traced for "over a selection inside an item": removing 3 characters at offset 1 of
    // "12\n34\n" leaves "1" and "4" around the caret. The first pasted value joins the left part
    // as 17 and the last joins the right part as 84, with the caret after the 8, at offset 4. The
    // ";" becomes the "\n" already in use; only a paste into an empty text brings its own
    // separator.
    const Case cases[] = {
        {"first paste brings its separator", "", {0, 0}, "1;2;3", 1, "1;2;3;", ';', 6, {}},
        {"a minus that starts a value stays", "", {0, 0}, "-4,5 7ab", 0, "-4.5 ", ' ', 5, {"7ab"}},
        // Words are read whole: never merged, never a sign dropped.
        {"a minus inside a word", "", {0, 0}, "4-5\n--6", 1, "", '\n', 0, {"4-5", "--6"}},
        {"a fraction and other values", "", {0, 0}, "1/2 -3 4.5", 1, "-3 4.5 ", ' ', 7, {"1/2"}},
        {"a difference", "", {0, 0}, "5-3", 1, "", '\n', 0, {"5-3"}},
        {"the Unicode minus", "", {0, 0}, "\xE2\x88\x92" "4", 1, "-4\n", '\n', 3, {}},
        {"rows and columns of a table", "", {0, 0}, "1\t2\n3\t4", 1, "1\t2\t3\t4\t", '\t', 8, {}},
        {"Windows line ends", "", {0, 0}, "1\r\n2\r\n", 1, "1\n2\n", '\n', 4, {}},
        {"group comma in mode 1", "", {0, 0}, "1,234.5", 1, "1234.5\n", '\n', 7, {}},
        {"a comma that is no group mark in mode 1", "", {0, 0}, "1,5", 1, "", '\n', 0, {"1,5"}},
        {"group point in mode 0", "", {0, 0}, "1.234,5", 0, "1234.5\n", '\n', 7, {}},
        {"decimal comma in mode 2", "", {0, 0}, "2,5", 2, "2.5\n", '\n', 4, {}},
        {"a point alone is the decimal mark in mode 0", "", {0, 0}, "2.5", 0, "2.5\n", '\n', 4, {}},
        {"two decimal points", "", {0, 0}, "3.1.4", 1, "", '\n', 0, {"3.1.4"}},
        {"pasted separator becomes the text's", "9\n", {kEnd, 0}, "1;2", 1, "9\n1\n2\n", '\n', 6, {}},
        {"inside an item rebuilds it", "12\n34\n", {1, 0}, "5", 1, "152\n34\n", '\n', 2, {}},
        {"over a selection inside an item", "12\n34\n", {1, 3}, "7;8", 1, "17\n84\n", '\n', 4, {}},
        {"at the end of a last item", "12", {1, 0}, "5", 1, "152\n", '\n', 2, {}},
        // A word refused inside a value leaves that value as it was.
        {"not a number inside an item", "12\n34\n", {1, 0}, "x", 1, "12\n34\n", '\n', 1, {"1x2"}},
        {"letters only", "1\n", {kEnd, 0}, "abc", 1, "1\n", '\n', 2, {"abc"}},
        // Exponent forms are read as their values, not as their digits
        // (1e-04 used to become 104).
        {"exponent forms", "", {0, 0}, "1e-04\n2.5\n-1e-05\n2.5E+3", 1, "0.0001\n2.5\n-0.00001\n2500\n", '\n', 25, {}},
        {"an e without exponent digits", "", {0, 0}, "7e", 1, "", '\n', 0, {"7e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatisticTextModel model = modelWith(c.text, c.selection);
        const auto outcome = model.paste(c.pasted, c.outputMode);
        EXPECT_EQ(model.text(), c.expected);
        EXPECT_EQ(model.separator(), c.separator);
        // modelWith starts each case with "\n", so any other final separator means that the paste
        // changed it.
        EXPECT_EQ(outcome.separatorChanged, c.separator != '\n');
        EXPECT_EQ(model.selection(), (Range{c.caret, 0}));
        EXPECT_EQ(model.count(), StatisticTextModel::countItems(c.expected, c.separator));
        EXPECT_EQ(outcome.refused, c.refused);
        EXPECT_FALSE(outcome.truncated);
    }
}

TEST(StatisticTextModelTest, CutAndSeparatorChange) {
    StatisticTextModel whole = modelWith("12\n34\n", {0, 0});
    // Cutting a whole item takes its separator along, so no empty item stays behind. Cutting part
    // of one, as below, leaves the separator in place.
    ASSERT_TRUE(whole.cut(0, "12"));
    EXPECT_EQ(whole.text(), "34\n");
    EXPECT_EQ(whole.count(), 1);

    StatisticTextModel part = modelWith("12\n34\n", {0, 0});
    ASSERT_TRUE(part.cut(1, "2"));
    EXPECT_EQ(part.text(), "1\n34\n");
    EXPECT_EQ(part.count(), 2);

    StatisticTextModel elsewhere = modelWith("12\n", {0, 0});
    // The text given must be found at the offset. Here "2" stands at offset 1, not "9", so the cut
    // is refused and nothing changes.
    EXPECT_FALSE(elsewhere.cut(1, "9"));
    EXPECT_EQ(elsewhere.text(), "12\n");

    StatisticTextModel spaced = modelWith("1\n\n2\n", {0, 0});
    // Changing the separator also drops the empty item between 1 and 2 instead of turning it into
    // a second blank.
    spaced.changeSeparator(' ');
    EXPECT_EQ(spaced.text(), "1 2 ");
    EXPECT_EQ(spaced.count(), 2);
    EXPECT_EQ(StatisticTextModel::separatorName(spaced.separator()), "Space");
    EXPECT_EQ(StatisticTextModel::separatorName('\t'), "Tab");
    EXPECT_EQ(StatisticTextModel::separatorForRow(0), '\n');
    EXPECT_EQ(StatisticTextModel::rowForSeparator(';'), 2);
    EXPECT_EQ(StatisticTextModel::rowForSeparator('x'), -1);
}

TEST(StatisticTextModelTest, PastingPast65535ValuesKeepsTheFirst) {
    std::string pasted;
    for (int i = 0; i < 70000; ++i) pasted += std::to_string(i % 10) + " ";
    StatisticTextModel model;
    model.setItems({"9"}, '\n');
    const auto outcome = model.paste(pasted, 1);
    EXPECT_TRUE(outcome.truncated);
    EXPECT_EQ(model.count(), kMaxStatisticValues);
    EXPECT_EQ(model.items().front(), "9");
    // The 9 already there takes one place, so kMaxStatisticValues - 1 pasted values fit. Counted
    // from 0, the last of them has index kMaxStatisticValues - 2, and each pasted value is its
    // index modulo 10.
    EXPECT_EQ(model.items().back(), std::to_string((kMaxStatisticValues - 2) % 10));
    EXPECT_EQ(model.text().back(), '\n');
    // The caret must lie within the shortened text, not where the full paste would have ended.
    EXPECT_LE(model.selection().location, model.text().size());
}

}  // namespace
