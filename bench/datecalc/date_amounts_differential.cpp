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

#include "checker_run.h"
#include "date_amounts_harness.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "source_tree.h"

int main(int argc, char** argv) {
    const RunOptions options(argc, argv);
    const long count = options.number("--count", 100000);
    const std::string seed = options.text("--seed", "20261214");
    const std::string out = options.text("--out", "date-amounts-shown.txt");
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    const std::string script =
        std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_DATE_AMOUNTS_CHECKER);
    std::istringstream made(CheckerOutput(script + " generate " + seed + " " + std::to_string(count)));
    {
        std::ofstream shown(out);
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) shown << line << '\t' << DateAmountsSumShown(line) << '\n';
    }
    const std::string report = CheckerOutput(script + " check < " + out);
    std::fputs(report.c_str(), stdout);
    return report.find(" disagreed 0") == std::string::npos ? 1 : 0;
}
