// Time value of money: present and future value, payment, number of periods
// and interest rate, related by
//   pv (1+i)^n + pmt (1 + i type) ((1+i)^n - 1) / i + fv = 0,
// with i = rate / (periodsPerYear * 100), and pv + n pmt + fv = 0 at zero
// interest. Money received and paid have opposite signs. The finance form
// calls these directly, the "pv", "fv", "pmt", "nper" and "rate" special
// functions through expressions. The rate and the number of periods are
// worked in the kit's precision (growth_rates.cpp): in doubles the balance
// is noise near a rate of 0 and overflows for long terms at high rates.
#include <cmath>

#include "engine/zorvex_core.h"
#include "finance_detail.h"
#include "growth_rates.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace engine_detail {

double FinanceResult(ZorvexCore& engine, double value) {
    if (!std::isfinite(value)) {
        // A division the formulas do not test met zero (periodsPerYear 0,
        // for instance), or a power overflowed: no number to show.
        engine.m_nError = kErrInfiniteResult;
        return 0;
    }
    return value;
}

double InvalidFinanceInput(ZorvexCore& engine) {
    engine.m_nError = kErrInvalidFinanceArguments;
    return 0;
}

bool TvmAmountUndefined(TvmAmount which, int rateSign, int periodsSign, int perYearSign) {
    switch (which) {
        case TvmAmount::PresentValue: return rateSign < 0 || perYearSign <= 0 || periodsSign <= 0;
        case TvmAmount::FutureValue: return perYearSign <= 0 || periodsSign <= 0;
        case TvmAmount::Payment: return perYearSign == 0 || periodsSign == 0;  // their sizes count
    }
    return true;
}

bool DepreciationUndefined(Depreciation method, int costSign, int lifeSign, int periodSign, bool periodPastLife) {
    if (lifeSign <= 0) return true;
    return method == Depreciation::DecliningBalance && (costSign <= 0 || periodSign <= 0 || periodPastLife);
}

}  // namespace engine_detail

double ZorvexCore::TvmPresentValue(double rate, double nper, double pmt, double fv, double periodsPerYear,
                                   char type) {
    if (TvmAmountUndefined(TvmAmount::PresentValue, SignOf(rate), SignOf(nper), SignOf(periodsPerYear)))
        return InvalidFinanceInput(*this);
    if (std::fabs(rate) <= kFinanceZero) return FinanceResult(*this, -pmt * nper - fv);
    const double i = rate / (periodsPerYear * 100);
    if (std::fabs(i) < kFinanceZero) return 0;
    const double g = std::pow(1 + i, nper);
    if (std::fabs(g) < kFinanceZero) return 0;
    return FinanceResult(*this, ((g - 1) * (-pmt) / i * std::pow(1 + i, type) - fv) / g);
}

double ZorvexCore::TvmFutureValue(double rate, double nper, double pmt, double pv, double periodsPerYear,
                                  char type) {
    if (TvmAmountUndefined(TvmAmount::FutureValue, SignOf(rate), SignOf(nper), SignOf(periodsPerYear)))
        return InvalidFinanceInput(*this);
    if (std::fabs(rate) <= kFinanceZero) {
        if (std::fabs(nper) < kFinanceZero) return 0;
        return FinanceResult(*this, -pv - pmt * nper);
    }
    const double i = rate / (periodsPerYear * 100);
    if (std::fabs(i) < kFinanceZero) return InvalidFinanceInput(*this);
    const double m = std::pow(1 + i, nper);
    return FinanceResult(*this, -pv * m - (m - 1) * pmt / i * std::pow(1 + i, type));
}

double ZorvexCore::TvmPayment(double rate, double nper, double pv, double fv, double periodsPerYear, char type) {
    if (TvmAmountUndefined(TvmAmount::Payment, SignOf(rate), SignOf(nper), SignOf(periodsPerYear)))
        return InvalidFinanceInput(*this);
    nper = std::fabs(nper);
    periodsPerYear = std::fabs(periodsPerYear);
    if (std::fabs(rate) <= kFinanceZero) {
        if (nper < kFinanceZero) return InvalidFinanceInput(*this);
        return FinanceResult(*this, (-pv - fv) / nper);
    }
    const double i = rate / (periodsPerYear * 100);
    const double g = std::pow(1 + i, nper);
    if (std::fabs(g - 1) < kFinanceZero) return InvalidFinanceInput(*this);
    const double pmt = (-pv * g - fv) * i / ((g - 1) * std::pow(1 + i, type));
    if (std::fabs(pmt) < kFinanceZero) return InvalidFinanceInput(*this);  // no payment to make
    return FinanceResult(*this, pmt);
}

namespace {

// The form's inputs are typed decimals: they are taken as the decimals they
// stand for, not as the binary fractions nearest them.
TvmTerms TypedTerms(double nper, double pmt, double pv, double fv, double periodsPerYear, char type) {
    return {QFromTypedDouble(nper), QFromTypedDouble(pmt), QFromTypedDouble(pv),
            QFromTypedDouble(fv),   QFromTypedDouble(periodsPerYear), type != 0};
}

}  // namespace

double ZorvexCore::TvmPeriods(double rate, double pmt, double pv, double fv, double periodsPerYear, char type) {
    QNumber periods;
    const int error = SolveTvmPeriods(QFromTypedDouble(rate), TypedTerms(0, pmt, pv, fv, periodsPerYear, type), &periods);
    if (error != 0) {
        m_nError = error;
        return 0;
    }
    return FinanceResult(*this, DoubleFromQ(periods));
}

double ZorvexCore::TvmRate(double nper, double pmt, double pv, double fv, double periodsPerYear, char type) {
    tvmPeriods = nper;
    tvmPayment = pmt;
    tvmPresentValue = pv;
    tvmFutureValue = fv;
    tvmPeriodsPerYear = periodsPerYear;
    tvmPaymentAtBeginning = type;
    ClearError();
    FoundRate rate;
    if (!SolveTvmRate(TypedTerms(nper, pmt, pv, fv, periodsPerYear, type), &rate)) {
        m_nError = kErrRootNotFound;
        return 0;
    }
    return FinanceResult(*this, DoubleFromQ(rate.value));
}

double ZorvexCore::RoundTo(double value, int decimals) {
    const double f = std::pow(10.0, decimals);
    const double y = value * f;
    // Halves round away from zero on both sides; values too large to carry
    // a fraction are already whole.
    if (!std::isfinite(y) || std::fabs(y) >= 4503599627370496.0) return value;
    return std::round(y) / f;
}
