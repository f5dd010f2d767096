#include "biorhythm/bio_report.h"

namespace biorhythm {

std::vector<BioReportEntry> searchGoodBadDays(int todayCount, int endCount, bool good, bool bad) {
    std::vector<BioReportEntry> entries;
    const long long base = todayCount < 0 ? 0 : todayCount;
    for (int n = 1;; ++n) {
        const long long f = base + n;
        if (f >= endCount) break;
        std::string goodText = " ", badText = " ";
        int goodTally = 0, badTally = 0;
        for (const ReportCycle& cycle : kReportCycles) {
            const long long phase = f % cycle.period;
            if (phase == cycle.lowDay) {
                badText += cycle.name;
                ++badTally;
            } else if (phase == cycle.highDay) {
                goodText += cycle.name;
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
