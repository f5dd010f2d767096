#include "biorhythm/bio_comment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "biorhythm/bio_cycles.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"

namespace {

// The fixed days of each cycle's phases: the maximum, minimum and midline
// days are the whole days d with d < x <= d + 1 for x = P/4, 3P/4 and P/2.
struct PhaseDays {
    int period;
    int maximum, minimum, middle;
    int highFrom, highTo;  // the high days, the maximum excepted
    int lowFrom, lowTo;    // the low days, the minimum excepted
};
constexpr std::array<PhaseDays, 4> kPhaseDays{{
    {23, 5, 17, 11, 3, 8, 14, 20},
    {28, 6, 20, 13, 4, 9, 16, 24},
    {33, 8, 24, 16, 5, 11, 20, 29},
    {38, 9, 28, 18, 5, 13, 22, 34},
}};

const PhaseDays* phaseDays(int period) {
    for (const PhaseDays& p : kPhaseDays)
        if (p.period == period) return &p;
    return nullptr;
}

// The colour tag that opens each of a cycle's cells.
constexpr std::array<const char*, 4> kColourTags{
    R"(<font color="#ed008c" size = 3>)",
    R"(<font color="#00c9dd" size = 3>)",
    R"(<font color="#732b8f" size = 3>)",
    R"(<font color="#6cc900" size = 3>)",
};

std::string htmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Reads one line as a 1,024-byte line buffer would: the line feed is kept,
// and a longer line is cut at 1,023 bytes (moved back so that no UTF-8
// character is split), its rest being the next line. Empty at the end.
std::string readLine(std::string_view text, std::size_t& pos) {
    const std::size_t rest = text.size() - std::min(pos, text.size());
    const std::size_t feed = text.find('\n', pos);
    std::size_t length = feed == std::string_view::npos ? rest : feed - pos + 1;
    if (length > CBioComment::kMaxLineBytes) {
        length = CBioComment::kMaxLineBytes;
        // Back to the first byte of the character that would be cut.
        std::size_t cut = pos + length;
        while (cut > pos && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        if (cut > pos) length = cut - pos;
    }
    std::string line(text.substr(pos, length));
    pos += length;
    return line;
}

// A count line: leading blanks and a sign allowed, reading stops at the
// first other character; no digits read as 0.
long countOf(const std::string& line) {
    return std::strtol(line.c_str(), nullptr, 10);
}

}  // namespace

bool CBioComment::LoadFile(const std::string& path) {
    const auto bytes = foundation::readFileBytes(path);
    if (!bytes) return false;
    const std::string_view in(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::size_t pos = 0;
    for (auto& cycle : m_szComment) {
        (void)readLine(in, pos);  // the cycle's header
        for (auto& texts : cycle) {
            texts.clear();
            const long announced = countOf(readLine(in, pos));
            // Every announced line is read, so the file stays in step, but
            // only the first texts are kept; a negative count has none.
            for (long i = 0; i < announced; ++i) {
                std::string text = readLine(in, pos);
                if (i < kMaxTextsPerKind) texts.push_back(std::move(text));
            }
        }
    }
    return true;
}

void CBioComment::SetValues(float physical, float emotional, float intellectual, float intuitional) {
    m_fPhysical = physical;
    m_fEmotional = emotional;
    m_fIntellectual = intellectual;
    m_fIntuitional = intuitional;
}

float CBioComment::Percentage(int cycle) const {
    switch (cycle) {
        case 0: return m_fPhysical;
        case 1: return m_fEmotional;
        case 2: return m_fIntellectual;
        default: return m_fIntuitional;
    }
}

bool CBioComment::IsHighDay(int dayCount, int period) const {
    const PhaseDays* p = phaseDays(period);
    const int m = biorhythm::cyclePhase(dayCount, period);
    return p && m >= p->highFrom && m <= p->highTo && m != p->maximum;
}

bool CBioComment::IsLowDay(int dayCount, int period) const {
    const PhaseDays* p = phaseDays(period);
    const int m = biorhythm::cyclePhase(dayCount, period);
    return p && m >= p->lowFrom && m <= p->lowTo && m != p->minimum;
}

bool CBioComment::IsMediumDay(int dayCount, int period) const {
    const PhaseDays* p = phaseDays(period);
    const int m = biorhythm::cyclePhase(dayCount, period);
    return p && m != p->maximum && m != p->minimum && !IsHighDay(dayCount, period) && !IsLowDay(dayCount, period);
}

bool CBioComment::IsIncreasing(int dayCount, int period) const {
    const PhaseDays* p = phaseDays(period);
    const int m = biorhythm::cyclePhase(dayCount, period);
    return p && (m < p->maximum || m > p->minimum);
}

BioDayKind CBioComment::DayKind(int dayCount, int period) {
    const PhaseDays* p = phaseDays(period);
    if (!p) return kBioDayMedium;
    const int m = biorhythm::cyclePhase(dayCount, period);
    if (m == p->maximum) return kBioDayMaximum;
    if (m == p->minimum) return kBioDayMinimum;
    if (m == p->middle) return kBioDayCriticalMiddle;
    if (m == 0) return kBioDayCriticalStart;
    if (m >= p->lowFrom && m <= p->lowTo) return kBioDayLow;
    if (m >= p->highFrom && m <= p->highTo) return kBioDayHigh;
    return kBioDayMedium;
}

const char* CBioComment::DayKindWord(BioDayKind kind) {
    static constexpr std::array<const char*, kBioDayKindCount> kWords{
        "Critical", "Critical", "Medium", "High", "Low", "Maximum", "Minimum"};
    return kWords[static_cast<std::size_t>(kind)];
}

std::string CBioComment::BuildCycleHtml(int dayCount, int period) {
    const int cycle = biorhythm::cycleIndexOfPeriod(period);
    if (cycle < 0) return {};
    // Reseeded with the clock's whole seconds before each block: the blocks
    // of one page, built within one second, draw the same number.
    m_random.seed(static_cast<std::uint32_t>(
        static_cast<std::int64_t>(std::floor(foundation::currentClock().wallTime()))));
    const BioDayKind kind = DayKind(dayCount, period);
    const auto& texts = m_szComment[cycle][kind];
    if (texts.empty()) return {};
    const std::string& advice = texts[m_random() % texts.size()];

    std::string trend;
    if (kind != kBioDayMaximum && kind != kBioDayMinimum)
        trend = IsIncreasing(dayCount, period) ? m_words.increase : m_words.decrease;
    const std::string tag = kColourTags[cycle];
    char value[32];
    std::snprintf(value, sizeof value, "%.1f", static_cast<double>(Percentage(cycle)));
    std::string shownValue = value;
    std::replace(shownValue.begin(), shownValue.end(), '.', m_words.decimalMark);

    const std::string valueRow = "<tr><td with=\"10%\">" + tag + "<b>" + htmlEscaped(m_words.cycles[static_cast<std::size_t>(cycle)]) +
                                 "</b></font></td><td halign=\"left\"><font color=\"#bababa\" size = 3>" + shownValue +
                                 "%.</font></td></tr>";
    const std::string valueTable = "<table border=\"0\">" + valueRow + "</table>";
    const std::string trendRow = "<tr><td with=\"10%\" valign=\"top\">" + tag +
                                 "<b>" + htmlEscaped(m_words.trend) + "</b></font></td><td><font color=\"#bababa\" size = 3>" +
                                 htmlEscaped(m_words.kinds[static_cast<std::size_t>(kind)] + trend) + ".</font></td></tr>";
    const std::string adviceRow = "<tr><td valign=\"top\">" + tag +
                                  "<b>" + htmlEscaped(m_words.advice) + "</b></font></td><td><font color=\"#bababa\" size = 3>" +
                                  htmlEscaped(advice) + "</font></td></tr>";
    return valueTable + "<table width=\"100%\"  border=\"0\">" + trendRow + adviceRow + "</table>";
}

std::string CBioComment::BuildCommentHtml(int dayCount) {
    // Before the birth date the rhythms shown are those that run back from
    // it: the page says so, and each block speaks of the phase its number
    // is in (a clamp to the birth day gave the birth day's advice beside
    // another day's value).
    std::string blocks;
    if (dayCount < 0)
        blocks = "<p><font color=\"#bababa\" size = 3>" + htmlEscaped(m_words.beforeBirth) + "</font></p>";
    for (const auto& cycle : biorhythm::kBioCycles) blocks += BuildCycleHtml(dayCount, cycle.period);
    return "<html><head><style>body{background-color:transparent;}</style></head><body>"
           "<font face = \"sans-serif\" size = 3>" +
           blocks + "<br><br></font></body></html>";
}
