// The byte-string helpers at their edges, including the ones that used to
// throw or loop: empty find texts and delimiters, positions past the end.
#include <gtest/gtest.h>

#include "library/string_helpers.h"

namespace {

// Each case runs through both the copying and the in-place version, which must agree. Bytes of the
// set inside the text stay, and an empty set removes nothing.
TEST(StringHelpers, TrimRemovesSetBytesAtBothEndsOnly) {
    struct Case {
        std::string text, set, expected;
    } cases[] = {
        {" \t\r\n \n", " \r\n\t", ""},
        {"..1.2..", ".", "1.2"},
        {"  keep  ", "", "  keep  "},
        {"", ".", ""},
        {"a.b", ".", "a.b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimCopy(c.text, c.set), c.expected) << c.text;
        std::string inPlace = c.text;
        TrimInPlace(inPlace, c.set);
        EXPECT_EQ(inPlace, c.expected) << c.text;
    }
}

// Replacing "x" by "xx" would never end if the inserted text were searched again. "aaa" becomes
// "ba" because the match at 0 uses up two bytes and the single "a" left over no longer matches.
TEST(StringHelpers, ReplaceAllResumesAfterTheInsertedText) {
    struct Case {
        std::string text, find, replacement, expected;
    } cases[] = {
        {"a)(b)(c", ")(", ")*(", "a)*(b)*(c"},
        {"x", "x", "xx", "xx"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "z", "y", "abc"},
        {"abc", "", "y", "abc"},  // empty find: unchanged copy, no endless loop
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected) << c.text;
}

// The delimiter's bytes are first trimmed from both ends of the text, so "..1..2.." becomes "1..2"
// and then splits into "1", an empty piece and "2". Text with nothing left still gives one empty
// piece.
TEST(StringHelpers, SplitTrimsTheCallersTextAndAppendsPieces) {
    struct Case {
        std::string text, delimiter;
        std::vector<std::string> pieces;
        std::string trimmed;
    } cases[] = {
        {"1.2.3", ".", {"1", "2", "3"}, "1.2.3"},
        {"..1..2..", ".", {"1", "", "2"}, "1..2"},
        {"", ".", {""}, ""},
        {"....", ".", {""}, ""},
        {"\"a\" \"b\"", "\" \"", {"a", "b"}, "a\" \"b"},
        {"a.b", "", {"a.b"}, "a.b"},  // empty delimiter: one piece
    };
    for (const Case& c : cases) {
        // A copy, because the call trims its argument in place.
        std::string text = c.text;
        std::vector<std::string> pieces;
        SplitString(text, c.delimiter, pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
        EXPECT_EQ(text, c.trimmed) << c.text;
    }
    // Pieces already in the vector must stay in front of the new ones.
    std::vector<std::string> kept{"old"};
    std::string text = "x.y";
    SplitString(text, ".", kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"old", "x", "y"}));
}

TEST(StringHelpers, CuttingNeverReadsPastTheText) {
    EXPECT_EQ(LeftString("abc", 5), "abc");
    EXPECT_EQ(LeftString("abc", 2), "ab");
    EXPECT_EQ(RightString("abc", 0), "");
    EXPECT_EQ(RightString("abc", 2), "bc");
    EXPECT_EQ(RightString("abc", 7), "abc");  // count past the length: the whole text
    EXPECT_EQ(SubString("abcdef", 4, 10), "ef");
    // A position equal to the length is still valid and gives an empty text.
    EXPECT_EQ(SubString("abcdef", 6, 1), "");
    EXPECT_EQ(SubString("abc", 99, 1), "");  // position past the end: empty text
}

// Letters such as ö and ß are several bytes outside ASCII in UTF-8, so they pass through
// unchanged.
TEST(StringHelpers, CaseChangesTouchAsciiLettersOnly) {
    EXPECT_EQ(ToUpperString("größe 1a"), "GRößE 1A");
    EXPECT_EQ(ToLowerString("ÄB-C"), "Äb-c");
}

}  // namespace

#include "library/wide_string.h"

namespace {

TEST(WideStrings, RoundTripCharactersAndReplaceBrokenOnes) {
    EXPECT_EQ(getwstring("aπ€😀"), (std::u32string{U'a', U'π', U'€', U'😀'}));
    EXPECT_EQ(stringWithwstring(U"aπ€😀"), "aπ€😀");
    // 0xC3 opens a two-byte character whose second byte is absent.
    EXPECT_EQ(getwstring("\xC3"), std::u32string{U'\uFFFD'});         // cut short
    EXPECT_EQ(getwstring("\xC0\xAF"), (std::u32string{U'\uFFFD', U'\uFFFD'}));  // overlong
    // 0xD800 is a surrogate, which UTF-8 can't encode, so the three bytes of U+FFFD take its
    // place.
    EXPECT_EQ(stringWithwstring(std::u32string{char32_t(0xD800)}), "\xEF\xBF\xBD");
    EXPECT_TRUE(getwstring("").empty());
}

}  // namespace
