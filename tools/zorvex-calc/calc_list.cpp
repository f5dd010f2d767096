#include "calc_list.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/special_functions.h"

bool ParseDataList(const std::string& text, std::vector<double>* values, std::string* error) {
    values->clear();
    if (text.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* stop = nullptr;
        const double v = std::strtod(item.c_str(), &stop);
        if (item.empty() || stop == item.c_str() || *stop != '\0' || !std::isfinite(v)) {
            *error = "bad list value '" + item + "'";
            return false;
        }
        values->push_back(v);
        if (values->size() > 65535) {
            *error = "the list holds at most 65535 values";
            return false;
        }
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void LoadDataList(ZorvexCore& engine, const std::vector<double>& values) {
    REG& list = engine.m_registers[kStatisticsListRegister];
    ZorvexCore::FreeRegister(&list);
    list.nType = kValueMatrix;
    list.nsVal.m = static_cast<std::uint16_t>(values.size());
    list.nsVal.n = 1;
    list.nsVal.pData = nullptr;
    if (!values.empty()) {
        list.nsVal.pData = static_cast<double*>(std::calloc(values.size(), sizeof(double)));
        std::memcpy(list.nsVal.pData, values.data(), values.size() * sizeof(double));
    }
}
