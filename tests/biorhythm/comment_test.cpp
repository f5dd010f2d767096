/*
 * Checks how CBioComment turns a text file of advice, sorted by cycle and day kind, into HTML. The
 * path runs from LoadFile() through the kept texts to BuildCycleHtml() for one cycle or
 * BuildCommentHtml() for the whole page. Tests of the output load a fixture file from the test
 * data, while tests of the parser write their own small file. The fixture class puts a virtual
 * clock in force, because the choice among several texts depends on the current second.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "biorhythm/bio_comment.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "source_tree.h"

namespace {

const std::string kData = testing_support::SourcePath(ZORVEX_TEST_DATA) + "/";

class CommentTest : public ::testing::Test {
protected:
    // The clock is declared before the scope that refers to it: members are built in this order
    // and destroyed in reverse, so the override ends before the clock does.
    foundation::VirtualClock clock;
    foundation::ScopedClock scopedClock{clock};
    foundation::TemporaryFolder folder;

    // Each call writes to the same path, so a second call replaces the first text; load a file
    // before writing the next. The check is an EXPECT because GoogleTest's ASSERT macros need a
    // function returning void.
    std::string write(const std::string& text) {
        const std::string path = folder.str() + "/comments.dat";
        EXPECT_TRUE(foundation::writeFileAtomically(path, text));
        return path;
    }
};

// The kind digit and trend (I rising, D falling, - none) of every phase.
struct PhaseTable {
    int period;
    // One digit per phase, indexed by the day within the cycle. In the 23-day row, phase 5 has
    // kind 5 and phase 17 has kind 6, the two turning points where the trend is '-'.
    const char* kinds;
    const char* trends;
};
constexpr PhaseTable kPhases[] = {
    {23, "02233533322122444644422", "IIIII-DDDDDDDDDDD-IIIII"},
    {28, "0222335333222122444464444222", "IIIIII-DDDDDDDDDDDDD-IIIIIII"},
    {33, "022223335333222212224444644444222", "IIIIIIII-DDDDDDDDDDDDDDD-IIIIIIII"},
    {38, "02222333353333222212224444446444444222", "IIIIIIIII-DDDDDDDDDDDDDDDDDD-IIIIIIIII"},
};

TEST_F(CommentTest, EveryPhaseHasItsKindAndTrend) {
    CBioComment comment;
    ASSERT_TRUE(comment.LoadFile(kData + "one_text_each.dat"));
    for (const PhaseTable& t : kPhases) {
        // The loop below indexes the string by phase, so a row with too few digits has to stop the
        // test here.
        ASSERT_EQ(std::string(t.kinds).size(), static_cast<std::size_t>(t.period));
        for (int m = 0; m < t.period; ++m) {
            const int kind = t.kinds[m] - '0';
            EXPECT_EQ(CBioComment::DayKind(m, t.period), kind) << t.period << " phase " << m;
            // Three whole periods later the kind must be the same: phase 5 of 23 is also day 74.
            EXPECT_EQ(CBioComment::DayKind(m + 3 * t.period, t.period), kind);
            EXPECT_EQ(comment.IsHighDay(m, t.period), kind == kBioDayHigh);
            EXPECT_EQ(comment.IsLowDay(m, t.period), kind == kBioDayLow);
            // Medium takes in every kind from 0 up to kBioDayMedium, while high and low each match
            // a single kind.
            EXPECT_EQ(comment.IsMediumDay(m, t.period), kind <= kBioDayMedium);
            const std::string trend = t.trends[m] == 'I' ? ", Increase" : t.trends[m] == 'D' ? ", Decrease" : "";
            const std::string html = comment.BuildCycleHtml(m, t.period);
            const std::string expected = std::string(CBioComment::DayKindWord(static_cast<BioDayKind>(kind))) + trend + ".<";
            // The leading ">" and the closing ".<" pin down the whole cell, so a missing or
            // surplus trend fails: "High" alone does not match "High, Increase".
            EXPECT_NE(html.find(">" + expected), std::string::npos) << t.period << " phase " << m << ": " << html;
            // The fixture's advice names its own kind, which shows that the text came from the
            // matching place in the file. Its markup characters must appear as entities.
            EXPECT_NE(html.find(" kind " + std::to_string(kind) + " &lt;&amp;&gt; advice"), std::string::npos) << html;
        }
    }
}

TEST_F(CommentTest, WholePageFromAFixtureFile) {
    CBioComment comment;
    ASSERT_TRUE(comment.LoadFile(kData + "one_text_each.dat"));
    // These figures are only printed; kinds and trends come from the day passed below. The
    // physical value of day 5 would be about 99.1, yet the page must show the 99.9 given here.
    comment.SetValues(99.9f, 91.0f, 79.4f, 70.3f);
    // Day 5: physical maximum, emotional high, intellectual high, intuitional high.
    const std::string page = comment.BuildCommentHtml(5);
    // The comparison is byte for byte, so attribute spelling, double spaces and the newline that
    // each advice text keeps from its line in the file all count.
    const std::string expected =
        R"(<html><head><style>body{background-color:transparent;}</style></head><body><font face = "sans-serif" size = 3>)"
        R"(<table border="0"><tr><td with="10%"><font color="#ed008c" size = 3><b>Physical</b></font></td><td halign="left"><font color="#bababa" size = 3>99.9%.</font></td></tr></table>)"
        R"(<table width="100%"  border="0"><tr><td with="10%" valign="top"><font color="#ed008c" size = 3><b>Trend</b></font></td><td><font color="#bababa" size = 3>Maximum.</font></td></tr>)"
        R"(<tr><td valign="top"><font color="#ed008c" size = 3><b>Advice</b></font></td><td><font color="#bababa" size = 3>Physical kind 5 &lt;&amp;&gt; advice)" "\n"
        R"(</font></td></tr></table>)"
        R"(<table border="0"><tr><td with="10%"><font color="#00c9dd" size = 3><b>Emotional</b></font></td><td halign="left"><font color="#bababa" size = 3>91.0%.</font></td></tr></table>)"
        R"(<table width="100%"  border="0"><tr><td with="10%" valign="top"><font color="#00c9dd" size = 3><b>Trend</b></font></td><td><font color="#bababa" size = 3>High, Increase.</font></td></tr>)"
        R"(<tr><td valign="top"><font color="#00c9dd" size = 3><b>Advice</b></font></td><td><font color="#bababa" size = 3>Emotional kind 3 &lt;&amp;&gt; advice)" "\n"
        R"(</font></td></tr></table>)"
        R"(<table border="0"><tr><td with="10%"><font color="#732b8f" size = 3><b>Intellectual</b></font></td><td halign="left"><font color="#bababa" size = 3>79.4%.</font></td></tr></table>)"
        R"(<table width="100%"  border="0"><tr><td with="10%" valign="top"><font color="#732b8f" size = 3><b>Trend</b></font></td><td><font color="#bababa" size = 3>High, Increase.</font></td></tr>)"
        R"(<tr><td valign="top"><font color="#732b8f" size = 3><b>Advice</b></font></td><td><font color="#bababa" size = 3>Intellectual kind 3 &lt;&amp;&gt; advice)" "\n"
        R"(</font></td></tr></table>)"
        R"(<table border="0"><tr><td with="10%"><font color="#6cc900" size = 3><b>Intuitional</b></font></td><td halign="left"><font color="#bababa" size = 3>70.3%.</font></td></tr></table>)"
        R"(<table width="100%"  border="0"><tr><td with="10%" valign="top"><font color="#6cc900" size = 3><b>Trend</b></font></td><td><font color="#bababa" size = 3>High, Increase.</font></td></tr>)"
        R"(<tr><td valign="top"><font color="#6cc900" size = 3><b>Advice</b></font></td><td><font color="#bababa" size = 3>Intuitional kind 3 &lt;&amp;&gt; advice)" "\n"
        R"(</font></td></tr></table>)"
        R"(<br><br></font></body></html>)";
    EXPECT_EQ(page, expected);
}

TEST_F(CommentTest, CountLinesAreReadLeniently) {
    // Physical: kind 0 announces "  2 and words", kind 1 an empty count,
    // kind 2 sixty texts, kind 3 minus three; the rest follow in step.
    std::string text = "Physical\n  2 and words\nzero a\nzero b\n\n60\n";
    // All sixty lines have to be read although only the first 50 are kept; otherwise "medium 50"
    // would be taken for the next count line.
    for (int i = 0; i < 60; ++i) text += "medium " + std::to_string(i) + "\n";
    // Here -3 announces no texts for kind 3, then come one text for kind 4, none for kind 5 and
    // one for kind 6. That completes the seven counts of a cycle, so the next line is the name of
    // the following one.
    text += "-3\n1\nlow\n0\n1\nmax\n";
    text += "Emotional\n1\nemotional start\n";
    CBioComment comment;
    ASSERT_TRUE(comment.LoadFile(write(text)));
    EXPECT_EQ(comment.Texts(0, 0), (std::vector<std::string>{"zero a\n", "zero b\n"}));
    EXPECT_TRUE(comment.Texts(0, 1).empty());
    ASSERT_EQ(comment.Texts(0, 2).size(), 50u);
    EXPECT_EQ(comment.Texts(0, 2).back(), "medium 49\n");
    EXPECT_TRUE(comment.Texts(0, 3).empty());
    EXPECT_EQ(comment.Texts(0, 4), std::vector<std::string>{"low\n"});
    EXPECT_TRUE(comment.Texts(0, 5).empty());
    EXPECT_EQ(comment.Texts(0, 6), std::vector<std::string>{"max\n"});
    // The file stayed in step: the next cycle starts where it should.
    EXPECT_EQ(comment.Texts(1, 0), std::vector<std::string>{"emotional start\n"});
    // Nothing beyond the kept texts is ever picked.
    for (int day = 0; day < 23; ++day) EXPECT_NO_FATAL_FAILURE((void)comment.BuildCycleHtml(day, 23));
}

TEST_F(CommentTest, LongLinesAreCutAtACharacterBoundary) {
    std::string longLine(1021, 'a');
    longLine += "\xC3\xA9\xC3\xA9 tail";  // é starts at byte 1021 and ends at 1023
    // The announced count is 2 and the long line uses up both places: its remainder counts as the
    // second text, so "next" is not kept.
    const std::string text = "Physical\n2\n" + longLine + "\nnext\n";
    CBioComment comment;
    ASSERT_TRUE(comment.LoadFile(write(text)));
    const auto& texts = comment.Texts(0, 0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].size(), 1023u);
    EXPECT_EQ(texts[1], "\xC3\xA9 tail\n");
    // One byte further and the second é would be split: it moves whole.
    std::string shifted(1022, 'a');
    shifted += "\xC3\xA9 tail";
    CBioComment other;
    ASSERT_TRUE(other.LoadFile(write("Physical\n2\n" + shifted + "\n")));
    // The character would occupy bytes 1022 and 1023, across the limit of 1023 bytes, so the first
    // piece ends one byte early at 1022.
    EXPECT_EQ(other.Texts(0, 0)[0], std::string(1022, 'a'));
    EXPECT_EQ(other.Texts(0, 0)[1], "\xC3\xA9 tail\n");
}

TEST_F(CommentTest, MissingFileGivesOnlyTheFrame) {
    CBioComment comment;
    EXPECT_FALSE(comment.LoadFile(folder.str() + "/missing.dat"));
    // Without loaded texts no cycle block is written, not even its percentage; the head, the font
    // element and the closing breaks remain.
    EXPECT_EQ(comment.BuildCommentHtml(12),
              R"(<html><head><style>body{background-color:transparent;}</style></head><body><font face = "sans-serif" size = 3><br><br></font></body></html>)");
}

// Before the birth date the page says so, and each block speaks of the
// phase of the day shown, not of the birth day.
TEST_F(CommentTest, NegativeDayCountSaysItIsBeforeTheBirthDate) {
    CBioComment comment;
    ASSERT_TRUE(comment.LoadFile(kData + "one_text_each.dat"));
    // The value is 50 for all cycles, so finding "50.0%." below shows that the blocks are still
    // written for a negative day.
    comment.SetValues(50, 50, 50, 50);
    const std::string page = comment.BuildCommentHtml(-7);
    EXPECT_NE(page, comment.BuildCommentHtml(0));
    EXPECT_NE(page.find("before the birth date"), std::string::npos);
    EXPECT_NE(page.find("50.0%."), std::string::npos);
}

TEST_F(CommentTest, RandomPickIsOneOfTheTextsAndFixedWithinASecond) {
    std::string text = "Physical\n3\none\ntwo\nthree\n";
    CBioComment comment;
    ASSERT_TRUE(comment.LoadFile(write(text)));
    std::set<std::string> seen;
    // Each pass moves to a new second, and 0.9 s later the choice must be unchanged. Phase 0 has
    // kind 0, the one kind that was given texts.
    for (int second = 0; second < 40; ++second) {
        clock.setWallTime(1.7e9 + second);
        const std::string a = comment.BuildCycleHtml(0, 23);
        clock.setWallTime(1.7e9 + second + 0.9);
        EXPECT_EQ(comment.BuildCycleHtml(0, 23), a);
        // The search includes the end of the tag before and the newline and tag after, so a word
        // counts only where it is the whole advice.
        for (const char* t : {"one", "two", "three"})
            if (a.find(std::string(">") + t + "\n<") != std::string::npos) seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
