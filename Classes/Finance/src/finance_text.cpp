#include "finance/finance_text.h"

#include <cstdio>

#include "engine/zorvex_core.h"

namespace finance {

double RoundToDigits(double value, int digits) { return ZorvexCore::RoundTo(value, digits); }

std::string FixedText(double value, int digits) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    std::string text = buffer;
    // "-0.00" and the like: the sign of a value too small to show.
    if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos &&
        text.find_first_of("ni") == std::string::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace finance
