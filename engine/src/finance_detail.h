// Shared pieces of the financial functions.
#pragma once

#include "engine/zorvex_core.h"

namespace engine_detail {

// Amounts, rates and periods below this count as zero.
constexpr double kFinanceZero = 1e-12;

// value when finite; otherwise error -55 and 0.
double FinanceResult(ZorvexCore& engine, double value);
// Error -51 and 0.
double InvalidFinanceInput(ZorvexCore& engine);

}  // namespace engine_detail
