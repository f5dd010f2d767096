#include "graphics/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/compiled_patterns.h"
#include "graphics/hyphenation.h"
#include "source_tree.h"

namespace gfx {
namespace {

// With these metrics every character is 5 points wide and a line 12 high.
class TextLayoutTest : public ::testing::Test {
protected:
    FixedTextMetrics metrics{0.5, 1.2};
    Font font = Font::system(10);

    std::vector<std::string> lines(std::string_view text, Size box, LineBreakMode mode, int maxLines = 0) {
        return layoutText(metrics, text, font, box, mode, maxLines).lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, WrapsAtBlanksAndBreaksLongWords) {
    EXPECT_EQ(lines("one two three", {40, 0}, LineBreakMode::WordWrap), (Lines{"one two", "three"}));
    // A word wider than the box is cut between characters, and a hyphen marks
    // each cut (the hyphen takes room of its own).
    EXPECT_EQ(lines("abcdefghijkl", {25, 0}, LineBreakMode::WordWrap), (Lines{"abcd-", "efgh-", "ijkl"}));
    // Too narrow for two characters and a hyphen: cut without one.
    EXPECT_EQ(lines("abcdef", {10, 0}, LineBreakMode::WordWrap), (Lines{"ab", "cd", "ef"}));
    // Character wrap ignores word boundaries.
    EXPECT_EQ(lines("ab cdef", {20, 0}, LineBreakMode::CharacterWrap), (Lines{"ab c", "def"}));
    // Line feeds always break; an empty paragraph is an empty line.
    EXPECT_EQ(lines("a\n\nb", {100, 0}, LineBreakMode::WordWrap), (Lines{"a", "", "b"}));
    // No width: one line per paragraph.
    EXPECT_EQ(lines("one two three", {0, 0}, LineBreakMode::WordWrap), (Lines{"one two three"}));
}

// Mended: a long word broke wherever the characters ran out
// ("Funktionsübersi-cht", "D-ocuments/Outbox"). The syllables below are the
// dictionary's (Funk-ti-ons-über-sicht, Ein-stel-lun-gen), written by hand.
TEST_F(TextLayoutTest, LongWordsBreakAtTheLanguagesHyphenationPoints) {
    setCompiledPatternFolder(testing_support::SourcePath(ZORVEX_HYPHENATION_DIR));
    setHyphenationLanguage("de_DE");
    // Ten characters a line: "Funktions-" is the longest start that fits.
    EXPECT_EQ(lines("Funktionsübersicht", {50, 0}, LineBreakMode::WordWrap), (Lines{"Funktions-", "übersicht"}));
    EXPECT_EQ(lines("Einstellungen", {50, 0}, LineBreakMode::WordWrap), (Lines{"Einstel-", "lungen"}));
    // Punctuation around the word stays with it.
    EXPECT_EQ(lines("(Einstellungen)", {50, 0}, LineBreakMode::WordWrap), (Lines{"(Einstel-", "lungen)"}));
    setHyphenationLanguage("");
}

// A path or an address breaks only after its own separators and gains no
// hyphen, so what the lines show, read together, is the path.
TEST_F(TextLayoutTest, PathsAndAddressesBreakAfterTheirSeparatorsOnly) {
    setHyphenationLanguage("en");
    struct Case {
        const char* text;
        double width;
        Lines expected;
    };
    const Case cases[] = {
        {"Library/AppData/menuOptions.plist", 70, {"Library/", "AppData/", "menuOptions.", "plist"}},
        {"Documents/Outbox", 50, {"Documents/", "Outbox"}},
        {"https://example.org/zorvex", 100, {"https://example.org/", "zorvex"}},
        {"See ~/Documents/Outbox now", 70, {"See", "~/Documents/", "Outbox now"}},
        {"on/off-switch", 40, {"on/off-", "switch"}},
        // An address set in on its own line, as the mail to friends has it
        // ("…/app/zorv-ex" showed a hyphen the address does not have).
        {"at:\n   https://example.org/app/zorvex", 70, {"at:", "   https://", "example.org/", "app/zorvex"}},
        // The piece of an address left for the next line is still an address.
        {"https://example.org/zorvexcalculator", 60, {"https://", "example.org/", "zorvexcalcul", "ator"}},
        {"write to help@zorvexcalculator.example", 60, {"write to", "help@", "zorvexcalcul", "ator.example"}},
    };
    for (const Case& c : cases) {
        const Lines got = lines(c.text, {c.width, 0}, LineBreakMode::WordWrap);
        EXPECT_EQ(got, c.expected) << c.text;
        std::string joined;
        for (const std::string& line : got) joined += line;
        std::string unspaced = c.text;
        std::erase(unspaced, ' ');
        std::erase(unspaced, '\n');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, unspaced) << "nothing added or lost: " << c.text;
    }
    setHyphenationLanguage("");
}

TEST_F(TextLayoutTest, HeightLimitPutsTheRestOnTheLastLine) {
    // Two lines fit in 24 points; the second takes the rest, truncated.
    EXPECT_EQ(lines("one two three four", {40, 24}, LineBreakMode::TailTruncation),
              (Lines{"one two", "three f\u2026"}));
    // Word wrap keeps the wrapped line and drops what does not fit.
    EXPECT_EQ(lines("one two three four", {40, 24}, LineBreakMode::WordWrap), (Lines{"one two", "three"}));
    // A box lower than one line still shows one.
    EXPECT_EQ(lines("one two", {100, 5}, LineBreakMode::WordWrap).size(), 1u);
    EXPECT_EQ(lines("a b c d", {5, 0}, LineBreakMode::WordWrap, 2), (Lines{"a", "b"}));
}

TEST_F(TextLayoutTest, TruncationModes) {
    struct Case {
        LineBreakMode mode;
        const char* expected;
    } cases[] = {
        {LineBreakMode::TailTruncation, "abcd\u2026"},
        {LineBreakMode::HeadTruncation, "\u2026ghij"},
        {LineBreakMode::MiddleTruncation, "ab\u2026ij"},
        {LineBreakMode::Clip, "abcdefghij"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(truncateLine(metrics, "abcdefghij", font, 25, c.mode), c.expected);
    }
    // A line that fits is left alone, and a box too narrow for anything keeps the ellipsis.
    EXPECT_EQ(truncateLine(metrics, "abc", font, 15, LineBreakMode::TailTruncation), "abc");
    EXPECT_EQ(truncateLine(metrics, "abc", font, 2, LineBreakMode::TailTruncation), "\u2026");
}

TEST_F(TextLayoutTest, SingleLineTruncatesInsteadOfWrapping) {
    TextBlock b = layoutText(metrics, "Hello wonderful world", font, {50, 0}, LineBreakMode::TailTruncation, 1);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(b.lines[0], "Hello won\u2026");
    EXPECT_EQ(b.size, Size(50, 12));
}

TEST_F(TextLayoutTest, MeasuredSizeRoundsUp) {
    Font odd = Font::system(9);  // 4.5-point characters, 10.8-point lines
    EXPECT_EQ(measureText(metrics, "abc", odd, {0, 0}, LineBreakMode::WordWrap), Size(14, 11));
    EXPECT_EQ(measureText(metrics, "abc def", odd, {20, 0}, LineBreakMode::WordWrap), Size(14, 22));
    EXPECT_EQ(measureText(metrics, "", odd, {20, 0}, LineBreakMode::WordWrap), Size(0, 11));
}

TEST_F(TextLayoutTest, MultiByteCharactersCountOnce) {
    // "×" and "÷" are two bytes each but one character.
    EXPECT_EQ(metrics.measureLine("2\u00d73\u00f74", font).width, 25);
    EXPECT_EQ(truncateLine(metrics, "\u00d7\u00d7\u00d7\u00d7\u00d7\u00d7", font, 20, LineBreakMode::TailTruncation),
              "\u00d7\u00d7\u00d7\u2026");
}

}  // namespace
}  // namespace gfx
