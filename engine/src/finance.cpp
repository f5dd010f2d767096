// Time value of money: present and future value, payment, number of periods
// and interest rate, related by
//   pv (1+i)^n + pmt (1 + i type) ((1+i)^n - 1) / i + fv = 0,
// with i = rate / (periodsPerYear * 100), and pv + n pmt + fv = 0 at zero
// interest. Money received and paid have opposite signs. The finance form
// calls these directly, the "pv", "fv", "pmt", "nper" and "rate" special
// functions through expressions.
#include <cmath>

#include "engine/zorvex_core.h"
#include "finance_detail.h"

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

}  // namespace engine_detail

double ZorvexCore::TvmPresentValue(double rate, double nper, double pmt, double fv, double periodsPerYear,
                                   char type) {
    if (rate < 0 || periodsPerYear <= 0 || nper <= 0) return InvalidFinanceInput(*this);
    if (std::fabs(rate) <= kFinanceZero) return FinanceResult(*this, -pmt * nper - fv);
    const double i = rate / (periodsPerYear * 100);
    if (std::fabs(i) < kFinanceZero) return 0;
    const double g = std::pow(1 + i, nper);
    if (std::fabs(g) < kFinanceZero) return 0;
    return FinanceResult(*this, ((g - 1) * (-pmt) / i * std::pow(1 + i, type) - fv) / g);
}

double ZorvexCore::TvmFutureValue(double rate, double nper, double pmt, double pv, double periodsPerYear,
                                  char type) {
    if (periodsPerYear <= 0 || nper <= 0) return InvalidFinanceInput(*this);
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
    if (periodsPerYear == 0 || nper == 0) return InvalidFinanceInput(*this);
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

double ZorvexCore::TvmPeriods(double rate, double pmt, double pv, double fv, double periodsPerYear, char type) {
    if (pv * fv > 0) return InvalidFinanceInput(*this);
    if (std::fabs(rate) <= kFinanceZero) {
        if (std::fabs(pmt) < kFinanceZero) return InvalidFinanceInput(*this);
        return FinanceResult(*this, -(pv + fv) / pmt);
    }
    const double i = rate / (periodsPerYear * 100);
    const double b = 1 + i;
    const double bt = std::pow(b, type);
    const double den = i * pv + bt * pmt;
    if (den == 0) return InvalidFinanceInput(*this);
    const double g = (-i * fv + bt * pmt) / den;
    if (g <= 0) return InvalidFinanceInput(*this);
    return FinanceResult(*this, std::log(g) / std::log(b));
}

double ZorvexCore::TvmBalance(double rate) {
    const double i = rate / 100 / tvmPeriodsPerYear;
    const double g = std::pow(1 + i, tvmPeriods);
    return tvmPresentValue * g + tvmPayment * (tvmPaymentAtBeginning * i + 1) * (g - 1) / i + tvmFutureValue;
}

double ZorvexCore::FindTvmRate(double x1, double x2) { return FindRootBracketed(x1, x2, &ZorvexCore::TvmBalance); }

double ZorvexCore::TvmRate(double nper, double pmt, double pv, double fv, double periodsPerYear, char type) {
    tvmPeriods = nper;
    tvmPayment = pmt;
    tvmPresentValue = pv;
    tvmFutureValue = fv;
    tvmPeriodsPerYear = periodsPerYear;
    tvmPaymentAtBeginning = type;
    if (std::fabs(pv + nper * pmt + fv) < kFinanceZero) return 0;  // no interest at all
    // Positive rates up to 1000 % a year first, then negative ones.
    double r = FindTvmRate(kFinanceZero, 1000);
    if (GetError() != 0) {
        // Negative rates: a periodic rate above -100 %, where (1 + i)^n stays
        // a real growth factor. The balance may have the same sign at both
        // ends (an even number of periods), so the interval is cut up.
        ClearError();
        const double lowest = periodsPerYear > 0 ? -100 * periodsPerYear * (1 - 1e-9) : -999;
        r = FindRootInPieces(lowest, -kFinanceZero, &ZorvexCore::TvmBalance);
    }
    if (GetError() != 0) return 0;
    return FinanceResult(*this, r);
}

double ZorvexCore::RoundTo(double value, int decimals) {
    const double f = std::pow(10.0, decimals);
    const double y = value * f;
    // Halves round away from zero on both sides; values too large to carry
    // a fraction are already whole.
    if (!std::isfinite(y) || std::fabs(y) >= 4503599627370496.0) return value;
    return std::round(y) / f;
}
