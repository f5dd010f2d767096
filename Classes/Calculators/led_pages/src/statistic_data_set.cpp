#include "calculators/statistic_data_set.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/zorvex_core.h"
#include "foundation/folders.h"

CMatrixData::~CMatrixData() { Clear(); }

void CMatrixData::Resize(int rows, int cols, int registerIndex) {
    if (!core) return;
    Clear();
    if (registerIndex < 0 || registerIndex >= kRegisterCount) return;
    rows = std::clamp(rows, 0, kMaxStatisticValues);
    cols = std::clamp(cols, 0, kMaxStatisticValues);
    regIndex = registerIndex;
    REG& reg = core->m_registers[regIndex];
    // Filled by hand rather than through the engine's matrix setter, which
    // refuses 0 rows: the emptied data set is a matrix with no rows, so the
    // statistics count 0 values instead of answering "No list available".
    reg.nType = kValueMatrix;
    reg.nsVal.m = static_cast<std::uint16_t>(rows);
    reg.nsVal.n = static_cast<std::uint16_t>(cols);
    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    reg.nsVal.pData = count ? static_cast<double*>(std::calloc(count, sizeof(double))) : nullptr;
    if (count && !reg.nsVal.pData) reg.nsVal.m = 0;  // out of memory: an empty set, never a dangling size
}

void CMatrixData::Clear() {
    if (!core) return;
    if (regIndex >= 0) core->FreeRegisterAt(regIndex);
    regIndex = -1;
}

int CMatrixData::GetRowCount() const {
    if (!core || regIndex < 0) return 0;
    const REG& reg = core->m_registers[regIndex];
    return reg.nType == kValueMatrix ? reg.nsVal.m : 0;
}

double CMatrixData::GetAt(int row, int col) const {
    if (!core || regIndex < 0) return 0.0;
    const REG& reg = core->m_registers[regIndex];
    if (reg.nType != kValueMatrix || !reg.nsVal.pData) return 0.0;
    return reg.nsVal.pData[row * reg.nsVal.n + col];
}

void CMatrixData::SetAt(int row, int col, double value) {
    if (!core || regIndex < 0) return;
    REG& reg = core->m_registers[regIndex];
    if (reg.nType != kValueMatrix || !reg.nsVal.pData) return;
    reg.nsVal.pData[row * reg.nsVal.n + col] = value;
}

void CMatrixData::SetDecimals(const std::vector<QNumber>& values) {
    if (!core) return;
    Clear();
    core->SetStatisticsList(values);
    regIndex = kStatisticDataRegister;
}

std::string PlainDecimalOfExponentForm(std::string_view number) {
    const size_t e = number.find_first_of("eE");
    if (e == std::string_view::npos) return std::string(number);
    std::string_view mantissa = number.substr(0, e);
    std::string sign;
    if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+')) {
        if (mantissa[0] == '-') sign = "-";
        mantissa.remove_prefix(1);
    }
    // The digits without the point, and where the point stood.
    std::string digits;
    int pointAt = -1;
    for (char ch : mantissa) {
        if (ch == '.') {
            if (pointAt < 0) pointAt = static_cast<int>(digits.size());
        } else if (ch >= '0' && ch <= '9') {
            digits += ch;
        } else {
            return std::string(number);
        }
    }
    if (digits.empty()) return std::string(number);
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    std::string_view exponentText = number.substr(e + 1);
    if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    const auto [end, ec] = std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Beyond a few hundred places no double holds the value: left as written.
    if (ec != std::errc() || end != exponentText.data() + exponentText.size() || std::abs(exponent) > 400)
        return std::string(number);
    pointAt += exponent;
    // Leading and trailing zeros that carry no value go.
    while (digits.size() > 1 && digits.front() == '0' && pointAt > 1) {
        digits.erase(0, 1);
        --pointAt;
    }
    std::string out;
    if (pointAt <= 0) {
        out = "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
    } else if (static_cast<size_t>(pointAt) >= digits.size()) {
        out = digits + std::string(static_cast<size_t>(pointAt) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<size_t>(pointAt)) + "." + digits.substr(static_cast<size_t>(pointAt));
    }
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    if (out.find_first_not_of("0.") == std::string::npos) out = "0";
    return sign + out;
}

std::string FormatStatisticValue(double value) {
    // The shortest digits that read back to the value, then written out
    // with the point moved by the exponent: 1e300 is a 1 and 300 zeros,
    // not the 301 digits of the double nearest to it.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    return PlainDecimalOfExponentForm(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

QNumber StatisticDecimalOfText(std::string_view text) {
    QNumber zero{};
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    text.remove_prefix(i);
    std::string number;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        if (text[0] == '-') number += '-';
        text.remove_prefix(1);
    }
    // The same plain decimal numbers StatisticValueOfText reads: digits, one
    // point, an exponent only when digits follow it.
    size_t j = 0;
    bool digits = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, digits = true;
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, digits = true;
    }
    if (!digits) return zero;
    size_t end = j;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        const size_t exponentDigits = k;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
        if (k > exponentDigits) end = k;
    }
    number.append(text.substr(0, end));
    QNumber value;
    const int saved = qerrorcode();
    asctoq(number.c_str(), &value);
    qclearerror();
    if (saved != 0) qseterror(saved);
    return value;
}

double StatisticValueOfText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    text.remove_prefix(i);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return 0.0;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinity, too small is zero, as the C library reads them.
        const std::string_view number(text.data(), static_cast<size_t>(ptr - text.data()));
        const size_t e = number.find_first_of("eE");
        value = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-'
                    ? 0.0
                    : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string StatisticDataFileText(const std::vector<double>& values) {
    if (values.empty()) return {};
    std::string text = std::to_string(values.size()) + "\r\n";
    text.reserve(text.size() + values.size() * 8 + 2);
    for (double x : values) {
        text += FormatStatisticValue(x);
        text += ' ';
    }
    text += "\r\n";
    return text;
}

std::optional<std::vector<double>> ParseStatisticDataFile(std::string_view bytes) {
    if (bytes.empty()) return std::vector<double>{};
    const size_t firstEnd = bytes.find('\n');
    if (firstEnd == std::string_view::npos || firstEnd + 1 >= bytes.size()) return std::nullopt;
    // The count: leading blanks, an optional sign, decimal digits. Read as a
    // wide integer so that a huge count is refused rather than wrapped.
    std::string_view first = bytes.substr(0, firstEnd);
    size_t i = 0;
    while (i < first.size() && (first[i] == ' ' || first[i] == '\t' || first[i] == '\r')) ++i;
    first.remove_prefix(i);
    if (!first.empty() && first[0] == '+') first.remove_prefix(1);
    long long count = 0;
    auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), count);
    if (ec != std::errc() || count < 1 || count > kMaxStatisticValues) return std::nullopt;

    std::string_view second = bytes.substr(firstEnd + 1);
    const size_t secondEnd = second.find('\n');
    if (secondEnd != std::string_view::npos) second = second.substr(0, secondEnd + 1);
    std::vector<double> values(static_cast<size_t>(count), 0.0);
    size_t row = 0;
    size_t pos = 0;
    while (row < values.size() && pos < second.size()) {
        // Blanks alone cut the line; runs of them make no empty values.
        while (pos < second.size() && second[pos] == ' ') ++pos;
        if (pos >= second.size()) break;
        size_t end = second.find(' ', pos);
        if (end == std::string_view::npos) end = second.size();
        values[row++] = StatisticValueOfText(second.substr(pos, end - pos));
        pos = end;
    }
    return values;
}

std::string StatisticDataFilePath() {
    return (std::filesystem::path(foundation::applicationDocumentsPath()) / kStatisticDataFileName).string();
}
