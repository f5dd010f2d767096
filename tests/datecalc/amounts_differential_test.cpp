// A class of sums rather than a few: random amounts of every unit, up to the
// largest the add and subtract screen takes, from random instants in zones
// with daylight saving (some starting on or near a change of the clocks),
// sums whose calendar amount lands in an hour a change skipped or repeated,
// and sums reaching the year 6000 or just past it, made by
// date_amounts_check.py from a fixed seed, summed by the screen's model and
// handed back to the same script, which works each in Python's zoneinfo and
// counts the branches reached (an empty one fails).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "checker_run.h"
#include "date_amounts_harness.h"
#include "foundation/file_system.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "source_tree.h"

TEST(DateAmountsDifferential, RandomAmountsAgreeWithZoneinfo) {
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    const std::string script =
        std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_DATE_AMOUNTS_CHECKER);
    std::istringstream made(CheckerOutput(script + " generate 20261213 300"));
    std::vector<std::string> sums;
    for (std::string line; std::getline(made, line);)
        if (!line.empty()) sums.push_back(line);
    ASSERT_EQ(sums.size(), 300u) << made.str();
    foundation::TemporaryFolder folder("zorvex-date-amounts");
    const std::string shownFile = folder.str() + "/shown.txt";
    {
        std::ofstream out(shownFile);
        for (const std::string& sum : sums) out << sum << '\t' << DateAmountsSumShown(sum) << '\n';
    }
    const std::string report = CheckerOutput(script + " check < " + shownFile);
    EXPECT_NE(report.find("checked 300 disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}
