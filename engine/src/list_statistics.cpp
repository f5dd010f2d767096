// Statistics of the data list: register 29 as a one-column matrix, which the
// statistics page fills. These functions read it and never change it.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"

namespace engine_detail {

namespace {

struct ListSums {
    double s1 = 0;  // sum of the values
    double s2 = 0;  // sum of their squares
};

ListSums SumsOf(const double* x, int m) {
    ListSums s;
    for (int j = 0; j < m; ++j) {
        s.s1 += x[j];
        s.s2 += x[j] * x[j];
    }
    return s;
}

// The variance numerator m*S2 - S1^2 can come out a hair below zero for
// equal values; it is never truly negative.
double VarianceNumerator(const ListSums& s, int m) { return std::max(0.0, m * s.s2 - s.s1 * s.s1); }

double Median(const double* x, int m) {
    std::vector<double> sorted(x, x + m);
    std::sort(sorted.begin(), sorted.end(), [](double a, double b) { return a > b; });
    return m % 2 == 1 ? sorted[(m - 1) / 2] : (sorted[m / 2 - 1] + sorted[m / 2]) / 2;
}

// The most frequent value (values compared exactly); among equally frequent
// ones the one that comes first in the list. Equal values are counted from a
// sorted copy, so a list of tens of thousands of values costs no more than
// sorting it. A value that is not a number equals nothing and never wins.
double Mode(const double* x, int m) {
    std::vector<std::pair<double, int>> entries;  // value and its place in the list
    entries.reserve(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        if (!std::isnan(x[i])) entries.emplace_back(x[i], i);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
    });
    double best = x[0];
    std::size_t bestCount = 0;
    int bestPlace = m;
    for (std::size_t run = 0; run < entries.size();) {
        std::size_t end = run;
        while (end < entries.size() && entries[end].first == entries[run].first) ++end;
        const std::size_t count = end - run;
        const int place = entries[run].second;  // the value's first place
        if (count > bestCount || (count == bestCount && place < bestPlace)) {
            bestCount = count;
            bestPlace = place;
            best = x[place];
        }
        run = end;
    }
    return best;
}

}  // namespace

ComplexQ ListStatistic(ZorvexCore& engine, int id) {
    const REG& list = engine.m_registers[kStatisticsListRegister];
    if (list.nType != kValueMatrix || list.nsVal.n != 1) {
        engine.m_nError = kErrNoList;
        return ComplexZero();
    }
    const int m = list.nsVal.m;
    const double* x = list.nsVal.pData;
    if (x == nullptr && m > 0) {
        engine.m_nError = kErrNoList;
        return ComplexZero();
    }
    const ListSums s = SumsOf(x, m);

    // Statistics that have no value for an empty list (or, for the sample
    // deviation, a one-value list) are a division error.
    const bool needsValues = id != kSfListSum && id != kSfListSumOfSquares && id != kSfListCount &&
                             id != kSfListSquaredDeviations;
    if ((needsValues && m == 0) || (id == kSfListSampleDeviation && m <= 1)) {
        engine.m_nError = kErrDivision;
        return ComplexZero();
    }

    double value = 0;
    switch (id) {
        case kSfListSum: value = s.s1; break;
        case kSfListSumOfSquares: value = s.s2; break;
        case kSfListCount: value = m; break;
        case kSfListMean: value = s.s1 / m; break;
        case kSfListPopulationDeviation: value = std::sqrt(VarianceNumerator(s, m) / (static_cast<double>(m) * m)); break;
        case kSfListSampleDeviation:
            value = std::sqrt(VarianceNumerator(s, m) / ((static_cast<double>(m) - 1) * m));
            break;
        case kSfListMin: value = *std::min_element(x, x + m); break;
        case kSfListMax: value = *std::max_element(x, x + m); break;
        case kSfListMeanAbsoluteDeviation: {
            const double mean = s.s1 / m;
            for (int j = 0; j < m; ++j) value += std::fabs(x[j] - mean);
            value /= m;
            break;
        }
        case kSfListMedian: value = Median(x, m); break;
        case kSfListMode: value = Mode(x, m); break;
        case kSfListSquaredDeviations: {
            const double mean = m > 0 ? s.s1 / m : 0;
            for (int j = 0; j < m; ++j) value += (x[j] - mean) * (x[j] - mean);
            break;
        }
        case kSfListGeometricMean: {
            double product = 1;
            for (int j = 0; j < m; ++j) product *= x[j];
            if (m % 2 == 0 && product < 0) {
                engine.m_nError = kErrSquareRoot;
                return ComplexZero();
            }
            // An odd count with a negative product has no real root by pow:
            // not a number, reported as -55 by FiniteResult.
            value = std::pow(product, 1.0 / m);
            break;
        }
        default: break;
    }
    return FiniteResult(engine, value);
}

}  // namespace engine_detail
