// The financial special functions of expressions: "NPV", "IRR", the
// depreciations "db", "syd" and "sln", and the TVM quantities "pv", "nper",
// "rate", "pmt" and "fv".
#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"

namespace engine_detail {

namespace {

// How many arguments a function reads at most, and needs at least.
struct FinanceShape {
    int id;
    int maxArguments;
    int minArguments;
};

const FinanceShape kFinanceShapes[] = {
    {kSfNpv, kMaxSpecialArguments, 1},
    {kSfIrr, kMaxSpecialArguments, 2},
    {kSfDecliningBalance, 5, 4},  // cost; salvage; life; period; month = 12
    {kSfSumOfYears, 4, 4},        // cost; salvage; life; period
    {kSfStraightLine, 3, 3},      // cost; salvage; life
    {kSfPresentValue, 6, 5},      // rate; nper; pmt; fv; p/y; type = 0
    {kSfPeriods, 6, 5},           // rate; pmt; pv; fv; p/y; type = 0
    {kSfRate, 6, 5},              // nper; pmt; pv; fv; p/y; type = 0
    {kSfPayment, 6, 5},           // rate; nper; pv; fv; p/y; type = 0
    {kSfFutureValue, 6, 5},       // rate; nper; pmt; pv; p/y; type = 0
};

}  // namespace

ComplexQ FinanceFunction(ZorvexCore& engine, int id, ArgumentReader& reader) {
    const FinanceShape* shape = nullptr;
    for (const FinanceShape& s : kFinanceShapes) {
        if (s.id == id) shape = &s;
    }
    if (shape == nullptr) return ComplexZero();

    double a[kMaxSpecialArguments];
    const int count = reader.ReadValues(a, shape->maxArguments);
    if (count < 0) return ComplexZero();
    if (count < shape->minArguments) {
        engine.m_nError = kErrParenthesis;
        return ComplexZero();
    }
    const char type = count >= 6 && a[5] != 0 ? 1 : 0;

    double value = 0;
    switch (id) {
        case kSfNpv: value = ZorvexCore::NetPresentValue(0, a, count); break;
        case kSfIrr: value = engine.InternalRateOfReturn(a[0], a + 1, count - 1); break;
        case kSfDecliningBalance:
            value = engine.DecliningBalanceDepreciation(a[0], a[1], a[2], a[3], count >= 5 ? a[4] : 12);
            break;
        case kSfSumOfYears: value = engine.SumOfYearsDepreciation(a[0], a[1], a[2], a[3]); break;
        case kSfStraightLine: value = engine.StraightLineDepreciation(a[0], a[1], a[2]); break;
        case kSfPresentValue: value = engine.TvmPresentValue(a[0], a[1], a[2], a[3], a[4], type); break;
        case kSfPeriods: value = engine.TvmPeriods(a[0], a[1], a[2], a[3], a[4], type); break;
        case kSfRate: value = engine.TvmRate(a[0], a[1], a[2], a[3], a[4], type); break;
        case kSfPayment: value = engine.TvmPayment(a[0], a[1], a[2], a[3], a[4], type); break;
        case kSfFutureValue: value = engine.TvmFutureValue(a[0], a[1], a[2], a[3], a[4], type); break;
        default: break;
    }
    if (engine.GetError() != 0) return ComplexZero();
    return FiniteResult(engine, value);
}

}  // namespace engine_detail
