// Statistics of the data list: register 29 as a one-column matrix, which the
// statistics page fills. These functions read it and never change it.
//
// They compute in the engine's extended precision on the decimals the user
// typed (SetStatisticsList), so that sums and means of decimals come out as
// exact decimals to every digit shown. A list put into the register as
// doubles alone is read as the shortest decimals of those doubles, which are
// the decimals typed whenever they had at most 15 digits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"

void ZorvexCore::SetStatisticsList(const std::vector<QNumber>& values) {
    REG& list = m_registers[kStatisticsListRegister];
    FreeRegister(&list);
    const std::size_t count = std::min<std::size_t>(values.size(), 65535);
    list.nType = kValueMatrix;
    list.nsVal.m = static_cast<std::uint16_t>(count);
    list.nsVal.n = 1;
    list.nsVal.pData = count > 0 ? static_cast<double*>(std::calloc(count, sizeof(double))) : nullptr;
    if (count > 0 && list.nsVal.pData == nullptr) list.nsVal.m = 0;  // out of memory: an empty list
    m_statisticsDecimals.assign(values.begin(), values.begin() + static_cast<long>(list.nsVal.m));
    const int saved = qerrorcode();
    for (std::size_t j = 0; j < m_statisticsDecimals.size(); ++j) {
        qtoe(&m_statisticsDecimals[j], &list.nsVal.pData[j]);
    }
    qclearerror();
    if (saved != 0) qseterror(saved);
}

namespace engine_detail {

namespace {

// The shortest decimal that reads back as d, as an extended value.
QNumber DecimalOfDouble(double d) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, d);
    if (ec != std::errc()) return QFromDouble(d);
    *end = '\0';
    QNumber q;
    asctoq(text, &q);
    return q;
}

// Whether the register still holds exactly the doubles of the decimals
// typed (a decimal beyond the double range stands as an infinity there).
bool HoldsTypedDecimals(const ZorvexCore& engine, const double* x, int m) {
    const std::vector<QNumber>& decimals = engine.m_statisticsDecimals;
    const int saved = qerrorcode();
    bool typed = decimals.size() == static_cast<std::size_t>(m);
    for (int j = 0; typed && j < m; ++j) {
        double d = 0;
        qtoe(&decimals[static_cast<std::size_t>(j)], &d);
        typed = d == x[j];
    }
    qclearerror();
    if (saved != 0) qseterror(saved);
    return typed;
}

// The register's doubles as decimals, for a list not typed as decimals.
std::vector<QNumber> DecimalsOfDoubles(const double* x, int m) {
    std::vector<QNumber> values;
    values.reserve(static_cast<std::size_t>(m));
    for (int j = 0; j < m; ++j) values.push_back(DecimalOfDouble(x[j]));
    return values;
}

bool Less(const QNumber& a, const QNumber& b) { return qcompare(&a, &b) < 0; }

// The sums are rounded once from their exact values, however much the
// values cancel ({1e-100, 1, 1e-100, -1} sums to 2e-100), and the
// deviations are about the exact mean: equal values have none at all.
QNumber Sum(const std::vector<QNumber>& x) {
    QNumber s;
    qsum(x.data(), x.size(), &s);
    return s;
}

QNumber SumOfSquares(const std::vector<QNumber>& x) {
    QNumber s;
    qsumsquares(x.data(), x.size(), &s);
    return s;
}

QNumber Mean(const std::vector<QNumber>& x) {
    QNumber m;
    qmean(x.data(), x.size(), &m);
    return m;
}

QNumber SquaredDeviations(const std::vector<QNumber>& x) {
    QNumber s;
    qsquareddeviations(x.data(), x.size(), &s);
    return s;
}

QNumber StandardDeviation(const std::vector<QNumber>& x, bool sample) {
    QNumber d;
    qstandarddeviation(x.data(), x.size(), sample, &d);
    return d;
}

QNumber MeanAbsoluteDeviation(const std::vector<QNumber>& x) {
    QNumber d;
    qmeanabsolutedeviation(x.data(), x.size(), &d);
    return d;
}

// The n-th root of the product of the n values' sizes, from the mean of their
// logarithms: it exists whenever that mean does, although the product of
// the values 1 to 9999, or of 500 values 1e-11, lies far outside what the
// calculator holds. A 0 among the values makes the product 0.
QNumber GeometricMean(const std::vector<QNumber>& x) {
    std::vector<QNumber> logs;
    logs.reserve(x.size());
    for (QNumber v : x) {
        if (qiszero(&v)) return kQZero;
        qabsolute(&v);
        QNumber log;
        qlog(&v, &log);
        logs.push_back(log);
    }
    QNumber meanLog, value;
    qmean(logs.data(), logs.size(), &meanLog);
    qexp(&meanLog, &value);
    return value;
}

// Whether the product of the values is negative: an odd count of negative
// values and no 0.
bool NegativeProduct(const std::vector<QNumber>& x) {
    bool negative = false;
    for (const QNumber& v : x) {
        if (qiszero(&v)) return false;
        if (IsNegative(v)) negative = !negative;
    }
    return negative;
}

// The middle value, or the mean of the two middle ones (rounded once, so
// two values near the largest number have a median although their sum lies
// past it).
QNumber Median(std::vector<QNumber> sorted) {
    std::sort(sorted.begin(), sorted.end(), Less);
    const std::size_t m = sorted.size();
    return m % 2 == 1 ? sorted[m / 2] : Mean({sorted[m / 2 - 1], sorted[m / 2]});
}

// The most frequent value; among equally frequent ones the one that comes
// first in the list. Equal values are counted from a sorted copy, so a list
// of tens of thousands of values costs no more than sorting it.
QNumber Mode(const std::vector<QNumber>& x) {
    std::vector<std::pair<QNumber, int>> entries;  // value and its place in the list
    entries.reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) entries.emplace_back(x[i], static_cast<int>(i));
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return Less(a.first, b.first); });
    std::size_t bestCount = 0;
    int bestPlace = static_cast<int>(x.size());
    for (std::size_t run = 0; run < entries.size();) {
        std::size_t end = run;
        while (end < entries.size() && qcompare(&entries[end].first, &entries[run].first) == 0) ++end;
        const std::size_t count = end - run;
        const int place = entries[run].second;  // the value's first place (the sort is stable)
        if (count > bestCount || (count == bestCount && place < bestPlace)) {
            bestCount = count;
            bestPlace = place;
        }
        run = end;
    }
    return x[static_cast<std::size_t>(bestPlace)];
}

}  // namespace

ComplexQ ListStatistic(ZorvexCore& engine, int id) {
    const REG& list = engine.m_registers[kStatisticsListRegister];
    if (list.nType != kValueMatrix || list.nsVal.n != 1) {
        engine.m_nError = kErrNoList;
        return ComplexZero();
    }
    const int m = list.nsVal.m;
    if (list.nsVal.pData == nullptr && m > 0) {
        engine.m_nError = kErrNoList;
        return ComplexZero();
    }

    // Statistics that have no value for an empty list say that the data set
    // is empty; the sample deviation of one value has no value either (a
    // division by n - 1 = 0).
    const bool needsValues = id != kSfListSum && id != kSfListSumOfSquares && id != kSfListCount &&
                             id != kSfListSquaredDeviations;
    if (needsValues && m == 0) {
        engine.m_nError = kErrEmptyDataSet;
        return ComplexZero();
    }
    if (id == kSfListSampleDeviation && m <= 1) {
        engine.m_nError = kErrDivision;
        return ComplexZero();
    }

    // The typed decimals hold every value the engine does (1e400, 1e-400);
    // a list of doubles alone with an infinity in it has no finite
    // statistics.
    const bool typed = HoldsTypedDecimals(engine, list.nsVal.pData, m);
    for (int j = 0; j < m && !typed; ++j) {
        if (!std::isfinite(list.nsVal.pData[j])) {
            engine.m_nError = kErrInfiniteResult;
            return ComplexZero();
        }
    }
    const std::vector<QNumber> x = typed ? engine.m_statisticsDecimals : DecimalsOfDoubles(list.nsVal.pData, m);
    const QNumber count = QFromInt(m);
    QNumber value = kQZero;
    switch (id) {
        case kSfListSum: value = Sum(x); break;
        case kSfListSumOfSquares: value = SumOfSquares(x); break;
        case kSfListCount: value = count; break;
        case kSfListMean: value = Mean(x); break;
        case kSfListPopulationDeviation: value = StandardDeviation(x, false); break;
        case kSfListSampleDeviation: value = StandardDeviation(x, true); break;
        case kSfListMin: value = *std::min_element(x.begin(), x.end(), Less); break;
        case kSfListMax: value = *std::max_element(x.begin(), x.end(), Less); break;
        case kSfListMeanAbsoluteDeviation: value = MeanAbsoluteDeviation(x); break;
        case kSfListMedian: value = Median(x); break;
        case kSfListMode: value = Mode(x); break;
        case kSfListSquaredDeviations: value = SquaredDeviations(x); break;
        case kSfListGeometricMean:
            value = GeometricMean(x);
            if (NegativeProduct(x)) {
                // The real m-th root of a negative product: an odd root is
                // negative (-2, -2, -2 give -2); an even one has no real value.
                if (m % 2 == 0) {
                    engine.m_nError = kErrSquareRoot;
                    return ComplexZero();
                }
                value = QSubtract(kQZero, value);
            }
            break;
        default: break;
    }
    // A result is as the engine holds it, beyond the double range too (the
    // sum of 1e308 and 1e308 is 2E308), as every other result is.
    return ComplexReal(value);
}

}  // namespace engine_detail
