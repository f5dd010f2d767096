#include "calc_list.h"

#include <cmath>
#include <cstdlib>

#include "engine/special_functions.h"

bool ParseDataList(const std::string& text, std::vector<QNumber>* values, std::string* error) {
    values->clear();
    if (text.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* stop = nullptr;
        const double v = std::strtod(item.c_str(), &stop);
        // Plain decimals only: strtod's hexadecimal forms are no list values.
        const bool plain = item.find_first_not_of("0123456789+-.eE ") == std::string::npos;
        if (item.empty() || !plain || stop == item.c_str() || *stop != '\0' || std::isnan(v)) {
            *error = "bad list value '" + item + "'";
            return false;
        }
        // The text itself, not its double: 0.2 stays two tenths, and 1E400
        // is a value as on the statistics page, past the largest a double holds.
        QNumber decimal;
        qclearerror();
        asctoq(item.c_str(), &decimal);
        const bool tooLarge = qerrorcode() == kQOverflow;
        qclearerror();
        if (tooLarge) {
            *error = "list value '" + item + "' beyond the largest number";
            return false;
        }
        values->push_back(decimal);
        if (values->size() > 65535) {
            *error = "the list holds at most 65535 values";
            return false;
        }
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void LoadDataList(ZorvexCore& engine, const std::vector<QNumber>& values) { engine.SetStatisticsList(values); }
