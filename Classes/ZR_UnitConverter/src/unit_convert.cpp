#include "unitconverter/unit_convert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/file_system.h"

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Equal as multisets: each entry of `a` pairs with a distinct equal entry of `b`.
bool sameEntries(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    std::vector<bool> used(b.size(), false);
    for (const auto& entry : a) {
        bool paired = false;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (!used[j] && b[j] == entry) {
                used[j] = paired = true;
                break;
            }
        }
        if (!paired) return false;
    }
    return true;
}

// The expression of `u` is exactly one numerator naming `other`, nothing below.
bool definedDirectlyAs(const UnitRecord& u, const UnitRecord& other) {
    return u.denominators.empty() && u.numerators.size() == 1 &&
           (u.numerators[0] == other.name || u.numerators[0] == other.symbol);
}

}  // namespace

void InitUnitRecord(UnitRecord& record) { record = UnitRecord{}; }

void FreeUnitRecord(UnitRecord& record) { record = UnitRecord{}; }

CUnitConvert::CUnitConvert() { units_.reserve(64); }

CUnitConvert::~CUnitConvert() = default;

void CUnitConvert::ClearUnits() { units_.clear(); }

bool CUnitConvert::AddUnit(const std::string& name, const std::string& symbol, double factor,
                           double offset, const std::string& baseUnit) {
    if (count() >= kCapacity) return false;
    UnitRecord unit;
    unit.name = name;
    unit.symbol = symbol;
    unit.factor = factor;
    unit.offset = offset;
    // A symbol that matches the base (in any letter case) is the base itself.
    if (!equalsIgnoringCase(symbol, baseUnit)) {
        std::string base = baseUnit;
        ReplaceChar(base, '_', ' ');
        unit.numerators.push_back(std::move(base));
    }
    units_.push_back(std::move(unit));
    return true;
}

int CUnitConvert::FindUnit(const std::string& text) const {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (units_[i].name == text || units_[i].symbol == text) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool CUnitConvert::IsSimpleUnit(const std::string& text) const {
    return std::any_of(units_.begin(), units_.end(), [&](const UnitRecord& u) {
        return (u.name == text || u.symbol == text) && u.numerators.empty() &&
               u.denominators.empty();
    });
}

void CUnitConvert::CopyUnit(UnitRecord& dst, const UnitRecord& src) {
    dst = UnitRecord{};
    dst.name = src.name;
    dst.symbol = src.symbol;
    dst.factor = src.factor;
    dst.offset = src.offset;
    dst.numerators = src.numerators;
    dst.denominators = src.denominators;
}

void CUnitConvert::CopyUnitAt(UnitRecord& dst, int index) const {
    if (index < 0 || index >= count()) {
        dst = UnitRecord{};
        return;
    }
    CopyUnit(dst, units_[static_cast<std::size_t>(index)]);
}

void CUnitConvert::FreeUnit(UnitRecord& record) {
    record.name.clear();
    record.symbol.clear();
    record.numerators.clear();
    record.denominators.clear();
}

std::size_t CUnitConvert::ReplaceChar(std::string& text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text.size();
}

bool CUnitConvert::ExpandList(UnitRecord& record, bool numerators, int depth) const {
    auto& list = numerators ? record.numerators : record.denominators;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = list[i];
        if (IsSimpleUnit(entry)) continue;
        const int found = FindUnit(entry);
        if (found == 0) continue;
        UnitRecord copy;
        CopyUnitAt(copy, found - 1);
        // A unit with an offset (a temperature) cannot be part of a product.
        if (copy.offset != 0) continue;
        if (!ExpandUnit(copy, depth + 1)) return false;

        std::vector<std::string> newNumerators, newDenominators;
        if (numerators) {
            record.factor *= copy.factor;
            newNumerators.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i));
            newNumerators.insert(newNumerators.end(), copy.numerators.begin(), copy.numerators.end());
            newNumerators.insert(newNumerators.end(), list.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                 list.end());
            newDenominators = record.denominators;
            newDenominators.insert(newDenominators.end(), copy.denominators.begin(),
                                   copy.denominators.end());
        } else {
            if (copy.factor == 0) return false;
            record.factor /= copy.factor;
            newNumerators = record.numerators;
            newNumerators.insert(newNumerators.end(), copy.denominators.begin(),
                                 copy.denominators.end());
            newDenominators.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i));
            newDenominators.insert(newDenominators.end(), copy.numerators.begin(),
                                   copy.numerators.end());
            newDenominators.insert(newDenominators.end(),
                                   list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end());
        }
        if (static_cast<int>(newNumerators.size()) > kMaxListEntries ||
            static_cast<int>(newDenominators.size()) > kMaxListEntries)
            return false;
        record.offset = 0;
        record.numerators = std::move(newNumerators);
        record.denominators = std::move(newDenominators);
    }
    return true;
}

bool CUnitConvert::ExpandUnit(UnitRecord& record, int depth) const {
    if (depth > kMaxExpansionDepth) return false;
    if (record.numeratorCount() > kMaxListEntries || record.denominatorCount() > kMaxListEntries)
        return false;
    return ExpandList(record, true, depth) && ExpandList(record, false, depth);
}

void CUnitConvert::CancelUnits(UnitRecord& record) {
    std::vector<bool> keepNum(record.numerators.size(), true);
    std::vector<bool> keepDen(record.denominators.size(), true);
    for (std::size_t i = 0; i < record.numerators.size(); ++i) {
        for (std::size_t j = 0; j < record.denominators.size(); ++j) {
            if (keepDen[j] && record.denominators[j] == record.numerators[i]) {
                keepNum[i] = keepDen[j] = false;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < record.numerators.size(); ++i)
        if (record.numerators[i] == "1") keepNum[i] = false;
    for (std::size_t j = 0; j < record.denominators.size(); ++j)
        if (record.denominators[j] == "1") keepDen[j] = false;

    std::vector<std::string> numerators, denominators;
    for (std::size_t i = 0; i < record.numerators.size(); ++i)
        if (keepNum[i]) numerators.push_back(record.numerators[i]);
    for (std::size_t j = 0; j < record.denominators.size(); ++j)
        if (keepDen[j]) denominators.push_back(record.denominators[j]);
    record.numerators = std::move(numerators);
    record.denominators = std::move(denominators);
}

bool CUnitConvert::MatchNumerators(const UnitRecord& a, const UnitRecord& b) {
    return sameEntries(a.numerators, b.numerators);
}

bool CUnitConvert::MatchDenominators(const UnitRecord& a, const UnitRecord& b) {
    return sameEntries(a.denominators, b.denominators);
}

bool CUnitConvert::ComputeFactor(const UnitRecord& fromIn, const UnitRecord& toIn, double& factor,
                                 double& offset) const {
    UnitRecord from = fromIn, to = toIn;
    const bool fromSimple = IsSimpleUnit(from.symbol);
    const bool toSimple = IsSimpleUnit(to.symbol);

    if (fromSimple && toSimple) {
        if (from.symbol != to.symbol) return false;
        factor = 1;
        offset = 0;
        return true;
    }
    if (fromSimple) {
        if (!ExpandUnit(to)) return false;
        CancelUnits(to);
        if (!definedDirectlyAs(to, from) || to.factor == 0) return false;
        factor = 1 / to.factor;
        offset = -to.offset / to.factor;
        return true;
    }
    if (toSimple) {
        if (!ExpandUnit(from)) return false;
        CancelUnits(from);
        if (!definedDirectlyAs(from, to)) return false;
        factor = from.factor;
        offset = from.offset;
        return true;
    }
    if (from.denominators.empty() && from.numerators.size() == 1 && from.numerators[0] == to.symbol) {
        factor = from.factor;
        offset = from.offset;
        return true;
    }
    if (to.denominators.empty() && to.numerators.size() == 1 && to.numerators[0] == from.symbol) {
        if (to.factor == 0) return false;
        factor = 1 / to.factor;
        offset = -(to.offset / to.factor);
        return true;
    }
    if (!ExpandUnit(from) || !ExpandUnit(to)) return false;
    CancelUnits(from);
    CancelUnits(to);
    if (!MatchDenominators(from, to) || !MatchNumerators(from, to) || to.factor == 0) return false;
    factor = from.factor / to.factor;
    offset = (from.offset - to.offset) / to.factor;
    return true;
}

bool CUnitConvert::Convert(const std::string& fromText, const std::string& toText, double& factor,
                           double& offset, bool& inverse) {
    inverse = false;
    const int fromIndex = FindUnit(fromText);
    const int toIndex = FindUnit(toText);
    if (fromIndex == 0 || toIndex == 0) {
        error = kErrorUnitNotFound;
        return false;
    }
    UnitRecord from, to;
    CopyUnitAt(from, fromIndex - 1);
    CopyUnitAt(to, toIndex - 1);

    if (categoryType == 3) {
        // Reciprocal categories: the offset only sorts units into groups.
        // Within a group units convert by the ratio of their factors, across
        // groups by k / value. A zero factor has no meaning in either.
        if (from.factor == 0 || to.factor == 0) {
            error = kErrorNotConvertible;
            return false;
        }
        if (from.offset == to.offset) {
            factor = to.factor / from.factor;
        } else {
            inverse = true;
            factor = from.factor * to.factor;
        }
        offset = 0;
        return true;
    }
    if (!ComputeFactor(from, to, factor, offset)) {
        error = kErrorNotConvertible;
        return false;
    }
    return true;
}

void CUnitConvert::ReadFirstLine(const std::string& path, char* buffer) {
    // Through the guarded reader: a FIFO at the rate file's place must not
    // hold the page in open() waiting for a writer.
    buffer[0] = '\0';
    const foundation::FileContents contents = foundation::readFileContents(path);
    if (contents.status != foundation::FileReadStatus::Read) return;
    std::size_t length = 0;
    // As fgets into 256 bytes: the first line with its end, at most 255 bytes.
    while (length < contents.bytes.size() && length < 255) {
        const char c = static_cast<char>(contents.bytes[length]);
        buffer[length++] = c;
        if (c == '\n') break;
    }
    buffer[length] = '\0';
}

double ApplyConversion(double value, double factor, double offset, bool inverse) {
    if (!inverse) {
        const double scaled = value * factor;
        const double sum = scaled + offset;
        // A product past a double's range is no cancellation: it stays
        // infinite, and the page says overflow rather than 0.
        if (!std::isfinite(sum)) return sum;
        // A scale's fixed point (32 °F in °C, 491.67 °R in °C) cancels to the
        // rounding of its two terms, not to 0: what is left below a few units
        // in their last place is that rounding, and the value is 0.
        constexpr double kCancelledWithin = 8 * std::numeric_limits<double>::epsilon();
        if (std::fabs(sum) <= kCancelledWithin * std::max(std::fabs(scaled), std::fabs(offset))) return 0;
        return sum;
    }
    // k / 0 is no number: 0 L/100 km goes infinitely far on a litre. Shown
    // as 0 it read as a car that goes nowhere.
    if (value == 0) return std::numeric_limits<double>::infinity();
    return factor / value;
}
