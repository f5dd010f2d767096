// The long run of the add and subtract screen's random sums: amounts of every
// unit up to the largest the screen takes, from random instants in zones
// with daylight saving, made by tests/datecalc/date_amounts_check.py, summed
// by the screen's model and checked by the same script against zoneinfo.
//
//   date_amounts_differential [--count N] [--seed S] [--out FILE]
//
// N defaults to 100000; the sums go to FILE (default date-amounts-shown.txt
// in the current folder) and the checker's report, disagreements and the
// counts, to standard output.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "datecalc/date_arithmetic.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"

namespace {

std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return "could not start: " + command;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
    return out;
}

// One generated line summed as the screen sums it: the USA format, 24 hours.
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

int main(int argc, char** argv) {
    long count = 100000;
    std::string seed = "20261214";
    std::string out = "date-amounts-shown.txt";
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string option = argv[k];
        if (option == "--count") count = std::atol(argv[k + 1]);
        else if (option == "--seed") seed = argv[k + 1];
        else if (option == "--out") out = argv[k + 1];
    }
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    const std::string script = std::string("/usr/bin/python3 ") + ZORVEX_DATE_AMOUNTS_CHECKER;
    std::istringstream made(CommandOutput(script + " generate " + seed + " " + std::to_string(count)));
    {
        std::ofstream shown(out);
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) shown << line << '\t' << SumShown(line) << '\n';
    }
    const std::string report = CommandOutput(script + " check < " + out);
    std::fputs(report.c_str(), stdout);
    return report.find(" disagreed 0") == std::string::npos ? 1 : 0;
}
