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

namespace {

// The leading decimal number of a text in the engine's precision; whether
// the engine's number kit could not hold it goes to `outOfRange`.
QNumber decimalOfText(std::string_view text, bool* outOfRange) {
    if (outOfRange) *outOfRange = false;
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
    qclearerror();
    asctoq(number.c_str(), &value);
    if (outOfRange) *outOfRange = qerrorcode() == kQOverflow || qerrorcode() == kQUnderflow;
    qclearerror();
    if (saved != 0) qseterror(saved);
    return value;
}

}  // namespace

QNumber StatisticDecimalOfText(std::string_view text) { return decimalOfText(text, nullptr); }

bool IsStatisticValueInRange(std::string_view text) {
    bool outOfRange = false;
    decimalOfText(text, &outOfRange);
    return !outOfRange;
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

bool IsStatisticValueText(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t exponentStart = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == exponentStart) return false;
    }
    return i == text.size();
}

std::string StatisticValueTextOfItem(std::string_view item) {
    // An exponent the user has begun but not yet given digits counts for
    // nothing: "1e-" is the value 1.
    const size_t e = item.find_first_of("eE");
    if (e != std::string_view::npos && item.find_first_not_of("+-", e + 1) == std::string_view::npos)
        item = item.substr(0, e);
    return IsStatisticValueText(item) ? std::string(item) : std::string();
}

std::string StatisticDataFileText(const std::vector<std::string>& values) {
    if (values.empty()) return {};
    std::string text = std::to_string(values.size()) + "\r\n";
    size_t length = text.size() + 2;
    for (const std::string& value : values) length += value.size() + 1;
    text.reserve(length);
    for (const std::string& value : values) {
        text += value;
        text += ' ';
    }
    text += "\r\n";
    return text;
}

std::optional<std::vector<std::string>> ParseStatisticDataFile(std::string_view bytes) {
    if (bytes.empty()) return std::vector<std::string>{};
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
    // The values' line ends as every writer ends it: without its line end
    // the file was cut, perhaps inside a value that still reads as one.
    const size_t secondEnd = second.find('\n');
    if (secondEnd == std::string_view::npos) return std::nullopt;
    // Lines after it (as older files may hold) are numbers too; anything
    // else after it is a file written by something else, which a save
    // would drop unread.
    for (std::string_view rest = second.substr(secondEnd); !rest.empty();) {
        const size_t start = rest.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
        if (!IsStatisticValueText(rest.substr(0, end))) return std::nullopt;
        rest.remove_prefix(end);
    }
    second = second.substr(0, secondEnd);
    if (!second.empty() && second.back() == '\r') second.remove_suffix(1);
    std::vector<std::string> values;
    values.reserve(static_cast<size_t>(count));
    size_t pos = 0;
    while (pos < second.size()) {
        // Blanks alone cut the line; runs of them make no empty values.
        while (pos < second.size() && second[pos] == ' ') ++pos;
        if (pos >= second.size()) break;
        size_t end = second.find(' ', pos);
        if (end == std::string_view::npos) end = second.size();
        const std::string_view value = second.substr(pos, end - pos);
        // A value that is not a number, or more values than the count, is a
        // file written by something else or damaged: never read as data.
        if (!IsStatisticValueText(value) || values.size() == static_cast<size_t>(count)) return std::nullopt;
        values.emplace_back(value);
        pos = end;
    }
    // Fewer values than the count: the file was cut short. Reading the
    // missing ones as zeros would save them as data at the next entry.
    if (values.size() != static_cast<size_t>(count)) return std::nullopt;
    return values;
}

std::string StatisticItemOfFileValue(std::string_view value) {
    constexpr size_t kLegacyDecimals = 8;
    const size_t point = value.find('.');
    const bool legacy = point != std::string_view::npos && value.size() - point - 1 == kLegacyDecimals &&
                        value.find_first_not_of("0123456789", point + 1) == std::string_view::npos;
    if (!legacy) return std::string(value);
    std::string text(value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string StatisticDataFilePath() {
    return (std::filesystem::path(foundation::applicationDocumentsPath()) / kStatisticDataFileName).string();
}
