// The good and bad days report: the days on which at least two cycles stand
// on their high day (good) or on their low day (bad).
//
//   auto entries = biorhythm::searchGoodBadDays(todayCount, endCount, true, true);
//   // entries[i].offset: +n good / -n bad, n days after today
//
// The high and low days are fixed phases (the largest whole number below a
// quarter and below three quarters of the period), not the chart's extremes.
#pragma once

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
    const char* name;  // with its trailing comma and blank
    int highDay, lowDay;
};
inline constexpr ReportCycle kReportCycles[] = {
    {23, "Physical, ", 5, 17},
    {28, "Emotional, ", 6, 20},
    {33, "Intellectual, ", 8, 24},
    {38, "Intuitional, ", 9, 28},
};

// The search stops once this many entries exist.
inline constexpr int kMaxReportEntries = 5990;

// Days after `todayCount` (0 when negative) up to, not including, `endCount`,
// in date order; a day both good and bad gives two entries, the good first.
std::vector<BioReportEntry> searchGoodBadDays(int todayCount, int endCount, bool good, bool bad);

}  // namespace biorhythm
