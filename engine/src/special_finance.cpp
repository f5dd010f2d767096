// The financial special functions of expressions: "NPV", "IRR", the
// depreciations "db", "syd" and "sln", and the TVM quantities "pv", "nper",
// "rate", "pmt" and "fv".
#include <cmath>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "growth_rates.h"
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

// A found rate rounded to the digits that are sure.
ComplexQ SureRate(const FoundRate& rate) { return ComplexReal(KeepSureDigits(rate.value, rate.uncertainty)); }

// "rate": nper; pmt; pv; fv; p/y; type.
ComplexQ TvmRateOf(ZorvexCore& engine, const QNumber* a, char type) {
    FoundRate rate;
    if (!SolveTvmRate({a[0], a[1], a[2], a[3], a[4], type != 0}, &rate)) {
        engine.m_nError = kErrRootNotFound;
        return ComplexZero();
    }
    return SureRate(rate);
}

// "nper": rate; pmt; pv; fv; p/y; type.
ComplexQ TvmPeriodsOf(ZorvexCore& engine, const QNumber* a, char type) {
    QNumber periods;
    const int error = SolveTvmPeriods(a[0], {kQZero, a[1], a[2], a[3], a[4], type != 0}, &periods);
    if (error != 0) {
        engine.m_nError = error;
        return ComplexZero();
    }
    return ComplexReal(periods);
}

// "IRR": value0; value1; ...
ComplexQ InternalRateOf(ZorvexCore& engine, const QNumber* flows, int count) {
    FoundRate rate;
    if (!SolveInternalRate(flows, count, &rate)) {
        engine.m_nError = kErrRootNotFound;
        return ComplexZero();
    }
    return SureRate(rate);
}

// The net present value and the depreciations in the kit's precision, from
// the values as typed (the doubles have decided that there is an answer):
// the line shows more digits than a double holds, and sln(1000;0;3) is a
// third of 1000 to every digit shown.
QNumber NetPresentValueQ(const QNumber* a, int count) {
    const QNumber growth = QAdd(kQOne, QDivide(a[0], QFromDouble(100)));
    QNumber sum = kQZero;
    QNumber discount = kQOne;
    for (int j = 1; j < count; ++j) {
        discount = QMultiply(discount, growth);
        sum = QAdd(sum, QDivide(a[j], discount));
    }
    return sum;
}

QNumber StraightLineQ(const QNumber* a) { return QDivide(QSubtract(a[0], a[1]), a[2]); }

QNumber SumOfYearsQ(const QNumber* a) {
    const QNumber yearsLeft = QAdd(QSubtract(a[2], a[3]), kQOne);
    const QNumber digits = QMultiply(QAdd(a[2], kQOne), a[2]);
    return QDivide(QMultiply(QMultiply(QSubtract(a[0], a[1]), yearsLeft), kQTwo), digits);
}

// The rate rounded to three decimals, as the double computation rounds it,
// then the years as it takes them.
QNumber DecliningBalanceQ(const QNumber* a, const double* d, int count) {
    const double rounded = ZorvexCore::RoundTo(1 - std::pow(d[1] / d[0], 1 / d[2]), 3);
    const QNumber rate = QDivide(QFromDouble(std::round(rounded * 1000)), QFromDouble(1000));
    const QNumber twelve = QFromDouble(12);
    const QNumber month = count >= 5 ? a[4] : twelve;
    const QNumber& cost = a[0];
    const QNumber depreciable = QSubtract(cost, a[1]);
    QNumber dep = QDivide(QMultiply(QMultiply(cost, rate), month), twelve);
    QNumber total = dep;
    const double lastYear = std::trunc(d[3]);
    for (double k = 1; k < lastYear; ++k) {
        const QNumber next = QMultiply(QSubtract(cost, total), rate);
        const QNumber after = QAdd(total, next);
        dep = next;
        if (qcompare(&after, &total) == 0) break;
        total = after;
        if (qcompare(&total, &depreciable) > 0) {
            dep = QDivide(QMultiply(QSubtract(twelve, month), dep), twelve);
            break;
        }
    }
    return dep;
}

}  // namespace

ComplexQ FinanceFunction(ZorvexCore& engine, int id, ArgumentReader& reader) {
    const FinanceShape* shape = nullptr;
    for (const FinanceShape& s : kFinanceShapes) {
        if (s.id == id) shape = &s;
    }
    if (shape == nullptr) return ComplexZero();

    QNumber exact[kMaxSpecialArguments];
    const int count = reader.ReadValues(exact, shape->maxArguments);
    if (count < 0) return ComplexZero();
    if (count < shape->minArguments) {
        engine.m_nError = kErrParenthesis;
        return ComplexZero();
    }
    const char type = count >= 6 && !qiszero(&exact[5]) ? 1 : 0;
    // The rates and the number of periods are worked from the values as
    // typed, in the kit's precision: the page shows more digits than a
    // double holds.
    switch (id) {
        case kSfRate: return TvmRateOf(engine, exact, type);
        case kSfPeriods: return TvmPeriodsOf(engine, exact, type);
        case kSfIrr: return InternalRateOf(engine, exact, count);
        default: break;
    }
    double a[kMaxSpecialArguments];
    for (int k = 0; k < count; ++k) a[k] = DoubleFromQ(exact[k]);

    double value = 0;
    switch (id) {
        case kSfNpv: value = ZorvexCore::NetPresentValue(0, a, count); break;
        case kSfDecliningBalance:
            value = engine.DecliningBalanceDepreciation(a[0], a[1], a[2], a[3], count >= 5 ? a[4] : 12);
            break;
        case kSfSumOfYears: value = engine.SumOfYearsDepreciation(a[0], a[1], a[2], a[3]); break;
        case kSfStraightLine: value = engine.StraightLineDepreciation(a[0], a[1], a[2]); break;
        case kSfPresentValue: value = engine.TvmPresentValue(a[0], a[1], a[2], a[3], a[4], type); break;
        case kSfPayment: value = engine.TvmPayment(a[0], a[1], a[2], a[3], a[4], type); break;
        case kSfFutureValue: value = engine.TvmFutureValue(a[0], a[1], a[2], a[3], a[4], type); break;
        default: break;
    }
    if (engine.GetError() != 0) return ComplexZero();
    // The doubles above decided whether the problem has an answer; its
    // digits come from the values as typed, in the kit's precision, as the
    // rate's do: the line shows more digits than a double holds, and large
    // flows that nearly cancel leave only noise in doubles.
    switch (id) {
        case kSfPresentValue:  // rate; nper; pmt; fv; p/y
            return ComplexReal(SolveTvmAmount(TvmAmount::PresentValue, exact[0],
                                              {exact[1], exact[2], kQZero, exact[3], exact[4], type != 0}));
        case kSfPayment:  // rate; nper; pv; fv; p/y, the count of periods and P/Y taken as sizes
            return ComplexReal(SolveTvmAmount(TvmAmount::Payment, exact[0],
                                              {QAbs(exact[1]), kQZero, exact[2], exact[3], QAbs(exact[4]), type != 0}));
        case kSfFutureValue:  // rate; nper; pmt; pv; p/y
            return ComplexReal(SolveTvmAmount(TvmAmount::FutureValue, exact[0],
                                              {exact[1], exact[2], exact[3], kQZero, exact[4], type != 0}));
        case kSfNpv:
            if (std::isfinite(value)) return ComplexReal(NetPresentValueQ(exact, count));
            break;
        case kSfStraightLine: return ComplexReal(StraightLineQ(exact));
        case kSfSumOfYears: return ComplexReal(SumOfYearsQ(exact));
        case kSfDecliningBalance: return ComplexReal(DecliningBalanceQ(exact, a, count));
        default: break;
    }
    return FiniteResult(engine, value);
}

}  // namespace engine_detail
