// Net present value and internal rate of return of a series of cash flows.
#include <cmath>
#include <vector>

#include "engine/zorvex_core.h"
#include "finance_detail.h"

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

double ZorvexCore::NpvAtRate(double rate) {
    if (npvFlows == nullptr) return 0;
    npvFlows[0] = rate;
    return NetPresentValue(npvInitialFlow, npvFlows, npvFlowCount);
}

double ZorvexCore::InternalRateOfReturn(double initialFlow, const double* flows, int count) {
    if (count < 0 || (count > 0 && flows == nullptr)) return InvalidFinanceInput(*this);
    // Element 0 carries the trial rate for NpvAtRate, the flows follow.
    std::vector<double> work(static_cast<std::size_t>(count) + 1, 0.0);
    for (int k = 0; k < count; ++k) work[static_cast<std::size_t>(k) + 1] = flows[k];
    npvInitialFlow = initialFlow;
    npvFlows = work.data();
    npvFlowCount = count + 1;

    double r = FindRootBracketed(0, 100, &ZorvexCore::NpvAtRate);
    if (GetError() != 0) {
        ClearError();
        // Above -100 %, where every discount factor is finite; cut up when
        // both ends have the same sign.
        r = FindRootInPieces(-100 * (1 - 1e-9), 0, &ZorvexCore::NpvAtRate);
    }
    npvFlows = nullptr;
    if (GetError() != 0) return 0;
    return FinanceResult(*this, r / 100);
}
