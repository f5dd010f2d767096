// Net present value and internal rate of return of a series of cash flows.
#include <cmath>
#include <vector>

#include "engine/zorvex_core.h"
#include "finance_detail.h"
#include "growth_rates.h"
#include "q_helpers.h"

using namespace engine_detail;

double ZorvexCore::DiscountFlow(double value, double base, double rate, int periods) {
    return (value - base) / std::pow(1 + rate, periods);
}

double ZorvexCore::NetPresentValue(double initial, const double* flows, int count) {
    // flows[0] is the rate in percent; the first flow is one period away.
    double sum = 0;
    for (int j = 1; j < count; ++j) sum += DiscountFlow(flows[j], 0, flows[0] / 100, j);
    return sum + initial;
}

double ZorvexCore::InternalRateOfReturn(double initialFlow, const double* flows, int count) {
    if (count < 0 || (count > 0 && flows == nullptr)) return InvalidFinanceInput(*this);
    // The flows are typed decimals: each is taken as the decimal it stands for.
    std::vector<QNumber> all{QFromTypedDouble(initialFlow)};
    for (int k = 0; k < count; ++k) all.push_back(QFromTypedDouble(flows[k]));
    ClearError();
    FoundRate rate;
    if (!SolveInternalRate(all.data(), static_cast<int>(all.size()), &rate)) {
        m_nError = kErrRootNotFound;
        return 0;
    }
    return FinanceResult(*this, DoubleFromQ(rate.value));
}
