// The comment page under the biorhythm chart: for each cycle its percentage,
// the kind of day it is in that cycle with the trend, and one piece of advice
// picked from the comment file.
//
//   CBioComment comment;
//   comment.LoadFile(resources + "/data/Biorythm.dat");   // false: no advice
//   comment.SetValues(phy, emo, ie, iu);
//   webView->loadHTMLString(comment.BuildCommentHtml(days));
//
// The comment file is plain UTF-8 text: for each cycle (physical, emotional,
// intellectual, intuitional) a header line, then for each day kind 0–6 a
// count line and that many one-line texts.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The kind of a day in one cycle; it indexes the comment file's blocks.
enum BioDayKind : int {
    kBioDayCriticalStart = 0,  // phase 0
    kBioDayCriticalMiddle = 1, // the midline crossing downwards
    kBioDayMedium = 2,
    kBioDayHigh = 3,
    kBioDayLow = 4,
    kBioDayMaximum = 5,
    kBioDayMinimum = 6,
};
inline constexpr int kBioDayKindCount = 7;

// The words around the advice: the cycles' names, the two row titles, the
// day kinds (as DayKindWord orders them) and the trend's two directions.
struct BioCommentWords {
    std::array<std::string, 4> cycles{"Physical", "Emotional", "Intellectual", "Intuitional"};
    std::string trend = "Trend", advice = "Advice";
    std::array<std::string, kBioDayKindCount> kinds{"Critical", "Critical", "Medium", "High", "Low", "Maximum", "Minimum"};
    std::string increase = ", Increase", decrease = ", Decrease";
    // The decimal mark of the number format in force.
    char decimalMark = '.';
    std::string beforeBirth = "This date is before the birth date: the values run the rhythms back from it.";
};

class CBioComment {
public:
    static constexpr int kMaxTextsPerKind = 50;
    static constexpr std::size_t kMaxLineBytes = 1023;

    CBioComment() = default;
    virtual ~CBioComment() = default;

    // Reads the comment file; false (nothing changed) when it cannot be opened.
    bool LoadFile(const std::string& path);
    void SetValues(float physical, float emotional, float intellectual, float intuitional);
    // The words of the page in the reader's language (English until set).
    void SetWords(BioCommentWords words) { m_words = std::move(words); }

    bool IsHighDay(int dayCount, int period) const;
    bool IsLowDay(int dayCount, int period) const;
    // Every day that is no maximum, minimum, high or low day (the two
    // critical days too).
    bool IsMediumDay(int dayCount, int period) const;
    bool IsIncreasing(int dayCount, int period) const;
    // The kind shown for the day, tested in the page's order.
    static BioDayKind DayKind(int dayCount, int period);
    static const char* DayKindWord(BioDayKind kind);

    // One cycle's block; empty when the file holds no text for its kind.
    std::string BuildCycleHtml(int dayCount, int period);
    // The whole page; a negative day count builds day 0's page.
    std::string BuildCommentHtml(int dayCount);

    // What the file gave: the texts of a cycle (0–3) and kind (0–6).
    const std::vector<std::string>& Texts(int cycle, int kind) const { return m_szComment[cycle][kind]; }

private:
    float Percentage(int cycle) const;

    float m_fPhysical = 0, m_fEmotional = 0, m_fIntellectual = 0, m_fIntuitional = 0;
    // Texts by cycle index and day kind; at most kMaxTextsPerKind each. Their
    // number is the count the random pick divides by.
    std::array<std::array<std::vector<std::string>, kBioDayKindCount>, 4> m_szComment;
    std::mt19937 m_random;
    BioCommentWords m_words;
};
