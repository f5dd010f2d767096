// The financial special functions of expressions: "NPV", "IRR", the
// depreciations "db", "syd" and "sln", and the TVM quantities "pv", "nper",
// "rate", "pmt" and "fv".
#include <cmath>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "finance_detail.h"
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
// the values as typed: the line shows more digits than a double holds,
// sln(1000;0;3) is a third of 1000 to every digit shown, and an amount of
// 1E400 or 1E-400 is an amount as any other.
QNumber NetPresentValueQ(const QNumber* a, int count) {
    const QNumber growth = QAdd(kQOne, QDivide(a[0], QFromInt(100)));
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

// v as a double (an infinity past the double range), the kit's error state
// left as it was.
double AsDouble(const QNumber& v) {
    const int saved = qerrorcode();
    const double d = DoubleFromQ(v);
    qclearerror();
    if (saved != 0) qseterror(saved);
    return d;
}

// The rate 1 - (salvage/cost)^(1/life) rounded to three decimals, as the
// finance form rounds it, from the ratio of the amounts (of any size); then
// the years as the form takes them. False when the rate has no value (a
// negative salvage under a root).
bool DecliningBalanceQ(const QNumber* a, int count, QNumber* out) {
    const double rounded = ZorvexCore::RoundTo(1 - std::pow(AsDouble(QDivide(a[1], a[0])), 1 / AsDouble(a[2])), 3);
    if (!std::isfinite(rounded)) return false;
    const QNumber rate = QDivide(QFromDouble(std::round(rounded * 1000)), QFromDouble(1000));
    const QNumber twelve = QFromDouble(12);
    const QNumber month = count >= 5 ? a[4] : twelve;
    const QNumber& cost = a[0];
    const QNumber depreciable = QSubtract(cost, a[1]);
    QNumber dep = QDivide(QMultiply(QMultiply(cost, rate), month), twelve);
    QNumber total = dep;
    const double lastYear = std::trunc(AsDouble(a[3]));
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
    *out = dep;
    return true;
}

int SignOf(const QNumber& v) { return qcompare(&v, &kQZero); }

// Whether the problem has an answer, by the rules the finance form's
// doubles follow, on the values as typed.
bool Undefined(int id, const QNumber* a) {
    switch (id) {
        case kSfStraightLine: return DepreciationUndefined(Depreciation::StraightLine, SignOf(a[0]), SignOf(a[2]), 1, false);
        case kSfSumOfYears:
            return DepreciationUndefined(Depreciation::SumOfYears, SignOf(a[0]), SignOf(a[2]), SignOf(a[3]), false);
        case kSfDecliningBalance: {
            const QNumber yearAfterLife = QAdd(a[2], kQOne);
            return DepreciationUndefined(Depreciation::DecliningBalance, SignOf(a[0]), SignOf(a[2]), SignOf(a[3]),
                                         qcompare(&a[3], &yearAfterLife) > 0);
        }
        case kSfPresentValue:  // rate; nper; pmt; fv; p/y
            return TvmAmountUndefined(TvmAmount::PresentValue, SignOf(a[0]), SignOf(a[1]), SignOf(a[4]));
        case kSfPayment:  // rate; nper; pv; fv; p/y
            return TvmAmountUndefined(TvmAmount::Payment, SignOf(a[0]), SignOf(a[1]), SignOf(a[4]));
        case kSfFutureValue:  // rate; nper; pmt; pv; p/y
            return TvmAmountUndefined(TvmAmount::FutureValue, SignOf(a[0]), SignOf(a[1]), SignOf(a[4]));
        default: return false;
    }
}

// The value of NPV, a depreciation or a TVM amount; false with the engine's
// error when it has none.
bool AmountOf(ZorvexCore& engine, int id, const QNumber* a, int count, char type, QNumber* value) {
    if (Undefined(id, a)) {
        engine.m_nError = kErrInvalidFinanceArguments;
        return false;
    }
    switch (id) {
        case kSfNpv: {
            // A rate of -100 % discounts every flow by a factor of 0.
            const QNumber wholeLoss = QFromInt(-100);
            if (qcompare(&a[0], &wholeLoss) == 0 && count > 1) {
                engine.m_nError = kErrInfiniteResult;
                return false;
            }
            *value = NetPresentValueQ(a, count);
            return true;
        }
        case kSfStraightLine: *value = StraightLineQ(a); return true;
        case kSfSumOfYears: *value = SumOfYearsQ(a); return true;
        case kSfDecliningBalance:
            if (DecliningBalanceQ(a, count, value)) return true;
            engine.m_nError = kErrInfiniteResult;
            return false;
        case kSfPresentValue:
            *value = SolveTvmAmount(TvmAmount::PresentValue, a[0], {a[1], a[2], kQZero, a[3], a[4], type != 0});
            return true;
        case kSfPayment:  // the count of periods and P/Y taken as sizes
            *value = SolveTvmAmount(TvmAmount::Payment, a[0], {QAbs(a[1]), kQZero, a[2], a[3], QAbs(a[4]), type != 0});
            if (!qiszero(value)) return true;
            engine.m_nError = kErrInvalidFinanceArguments;  // no payment to make
            return false;
        case kSfFutureValue:
            *value = SolveTvmAmount(TvmAmount::FutureValue, a[0], {a[1], a[2], a[3], kQZero, a[4], type != 0});
            return true;
        default: return false;
    }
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
    QNumber value;
    if (!AmountOf(engine, id, exact, count, type, &value)) return ComplexZero();
    const int fault = qerrorcode();
    if (fault == kQNoError) return ComplexReal(value);
    // Past the largest number, or a division the rules above leave open (a
    // rate of -100 % a period).
    qclearerror();
    engine.m_nError = fault == kQOverflow ? kErrOverflow : kErrInfiniteResult;
    return ComplexZero();
}

}  // namespace engine_detail
