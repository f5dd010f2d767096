// Shared pieces of the financial functions.
#pragma once

#include "engine/zorvex_core.h"
#include "growth_rates.h"

namespace engine_detail {

// Whether a TVM amount has no value for these inputs, from the signs (-1, 0
// or 1) of the annual rate, the number of periods and the periods a year:
// one rule for the finance form's doubles and the expression line's exact
// values.
bool TvmAmountUndefined(TvmAmount which, int rateSign, int periodsSign, int perYearSign);

// The same for the depreciations: the signs of the cost, the life and the
// period, and whether the period lies past the year after the life.
enum class Depreciation { StraightLine, SumOfYears, DecliningBalance };
bool DepreciationUndefined(Depreciation method, int costSign, int lifeSign, int periodSign, bool periodPastLife);

inline int SignOf(double v) { return (v > 0) - (v < 0); }

// Amounts, rates and periods below this count as zero.
constexpr double kFinanceZero = 1e-12;

// value when finite; otherwise error -55 and 0.
double FinanceResult(ZorvexCore& engine, double value);
// Error -51 and 0.
double InvalidFinanceInput(ZorvexCore& engine);

}  // namespace engine_detail
