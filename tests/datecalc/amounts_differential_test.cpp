// A class of sums rather than a few: random amounts of every unit, up to the
// largest the add and subtract screen takes, from random instants in zones
// with daylight saving (a quarter of them on or near a change of the clocks),
// made by date_amounts_check.py from a fixed seed, summed by the screen's
// model and handed back to the same script, which works each in Python's
// zoneinfo.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datecalc/date_arithmetic.h"
#include "foundation/file_system.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"

namespace {

// What a command prints, standard error with it.
std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return "could not start: " + command;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
    return out;
}

// One generated line ("ZONE START SIGN amounts...") summed as the screen sums
// it, in the USA format with the 24-hour clock.
std::string SumShown(const std::string& line) {
    std::istringstream in(line);
    std::string zone, sign;
    double start = 0;
    in >> zone >> start >> sign;
    std::array<std::string, kAmountFieldCount> amounts;
    for (auto& amount : amounts) {
        in >> amount;
        if (amount == "-") amount.clear();
    }
    const auto named = foundation::TimeZone::named(zone);
    if (!named) return "no zone " + zone;
    foundation::ScopedSystemTimeZone inZone(*named);
    return CalculateAddSubtract(foundation::Date{start}, amounts, sign == "-", 1, true).text;
}

}  // namespace

TEST(DateAmountsDifferential, RandomAmountsAgreeWithZoneinfo) {
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    const std::string script = std::string("/usr/bin/python3 ") + ZORVEX_DATE_AMOUNTS_CHECKER;
    std::istringstream made(CommandOutput(script + " generate 20261213 300"));
    std::vector<std::string> sums;
    for (std::string line; std::getline(made, line);)
        if (!line.empty()) sums.push_back(line);
    ASSERT_EQ(sums.size(), 300u) << made.str();
    foundation::TemporaryFolder folder("zorvex-date-amounts");
    const std::string shownFile = folder.str() + "/shown.txt";
    {
        std::ofstream out(shownFile);
        for (const std::string& sum : sums) out << sum << '\t' << SumShown(sum) << '\n';
    }
    const std::string report = CommandOutput(script + " check < " + shownFile);
    EXPECT_NE(report.find("checked 300 disagreed 0"), std::string::npos) << report;
}
