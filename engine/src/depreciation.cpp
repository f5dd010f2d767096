// Depreciation of an asset by the straight-line, sum-of-years'-digits and
// declining-balance methods.
#include <cmath>

#include "engine/zorvex_core.h"
#include "finance_detail.h"

using namespace engine_detail;

double ZorvexCore::StraightLineDepreciation(double cost, double salvage, double life) {
    if (DepreciationUndefined(Depreciation::StraightLine, SignOf(cost), SignOf(life), 1, false))
        return InvalidFinanceInput(*this);
    return FinanceResult(*this, (cost - salvage) / life);
}

double ZorvexCore::SumOfYearsDepreciation(double cost, double salvage, double life, double period) {
    if (DepreciationUndefined(Depreciation::SumOfYears, SignOf(cost), SignOf(life), SignOf(period), false))
        return InvalidFinanceInput(*this);
    return FinanceResult(*this, (cost - salvage) * (life - period + 1) * 2 / ((life + 1) * life));
}

double ZorvexCore::DecliningBalanceDepreciation(double cost, double salvage, double life, double period,
                                                double month) {
    if (DepreciationUndefined(Depreciation::DecliningBalance, SignOf(cost), SignOf(life), SignOf(period),
                              period > life + 1))
        return InvalidFinanceInput(*this);
    const double rate = RoundTo(1 - std::pow(salvage / cost, 1 / life), 3);
    // The first year counts only its months in service.
    double dep = cost * rate * month / 12;
    double total = dep;
    const double lastYear = std::trunc(period);
    for (double k = 1; k < lastYear; ++k) {
        const double next = (cost - total) * rate;
        if (total + next == total) {
            // Nothing is left to depreciate at this precision: every later
            // year repeats this one, so a long life ends here.
            dep = next;
            break;
        }
        dep = next;
        total += dep;
        if (total > cost - salvage) {
            // The salvage value is reached: the last year is partial.
            total -= dep;
            dep = (12 - month) * dep / 12;
            total += dep;
            break;
        }
    }
    return FinanceResult(*this, dep);
}
