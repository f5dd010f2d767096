// The good and bad days report: the days on which at least two cycles stand
// on their high day (good) or on their low day (bad).
//
//   auto entries = biorhythm::searchGoodBadDays(todayCount, endCount, true, true);
//   // entries[i].offset: +n good / -n bad, n days after today
//
// The high and low days are fixed phases (the largest whole number below a
// quarter and below three quarters of the period), not the chart's extremes.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace biorhythm {

struct BioReportEntry {
    // " Physical, Intellectual": the cycles concerned, a blank first.
    std::string text;
    // +n for a good day n days after today, -n for a bad day (n >= 1).
    int offset = 0;
    bool operator==(const BioReportEntry&) const = default;
};

struct ReportCycle {
    int period;
    int highDay, lowDay;
};
inline constexpr ReportCycle kReportCycles[] = {
    {23, 5, 17},
    {28, 6, 20},
    {33, 8, 24},
    {38, 9, 28},
};
inline const std::array<std::string, 4> kReportCycleNames{"Physical", "Emotional", "Intellectual", "Intuitional"};

// The search stops once this many entries exist.
inline constexpr int kMaxReportEntries = 5990;

// Days after `todayCount` (0 when negative) up to, not including, `endCount`,
// in date order; a day both good and bad gives two entries, the good first.
// Each entry names its cycles by `names` (the four in kReportCycles' order).
std::vector<BioReportEntry> searchGoodBadDays(int todayCount, int endCount, bool good, bool bad,
                                              const std::array<std::string, 4>& names = kReportCycleNames);

}  // namespace biorhythm
