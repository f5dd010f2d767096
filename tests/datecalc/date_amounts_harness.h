// The add and subtract screen's sums of date_amounts_check.py's lines, as the
// screen's model works them: shared by the test's fixed sample and the long
// run (bench/datecalc/date_amounts_differential).
#pragma once

#include <array>
#include <sstream>
#include <string>

#include "datecalc/date_arithmetic.h"
#include "foundation/time_zone.h"

// One generated line ("ZONE START SIGN amounts...") summed as the screen sums
// it, in the current locale's format with the 24-hour clock.
inline std::string DateAmountsSumShown(const std::string& line) {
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
