#include "biorhythm/bio_report.h"

#include <iterator>

namespace biorhythm {

std::vector<BioReportEntry> searchGoodBadDays(int todayCount, int endCount, bool good, bool bad,
                                              const std::array<std::string, 4>& names) {
    std::vector<BioReportEntry> entries;
    const long long base = todayCount < 0 ? 0 : todayCount;
    for (int n = 1;; ++n) {
        const long long f = base + n;
        if (f >= endCount) break;
        std::string goodText = " ", badText = " ";
        int goodTally = 0, badTally = 0;
        for (std::size_t c = 0; c < std::size(kReportCycles); ++c) {
            const ReportCycle& cycle = kReportCycles[c];
            const long long phase = f % cycle.period;
            // Each name is followed by ", "; the last pair is cut below.
            if (phase == cycle.lowDay) {
                badText += names[c] + ", ";
                ++badTally;
            } else if (phase == cycle.highDay) {
                goodText += names[c] + ", ";
                ++goodTally;
            }
        }
        if (goodTally >= 2 && good) {
            goodText.resize(goodText.size() - 2);
            entries.push_back({std::move(goodText), n});
        }
        if (badTally >= 2 && bad) {
            badText.resize(badText.size() - 2);
            entries.push_back({std::move(badText), -n});
        }
        if (static_cast<int>(entries.size()) >= kMaxReportEntries) break;
    }
    return entries;
}

}  // namespace biorhythm
