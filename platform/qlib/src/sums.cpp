// Sums over whole arrays of values, each rounded once at the end however
// much the terms cancel: MPFR's mpfr_sum rounds the exact sum of an array
// correctly. The deviations about the mean work on the exact sums (held with
// as many bits as they need), so that values that are all equal have a
// spread of exactly 0 and no rounding of a mean leaves a trace in it.
#include <algorithm>
#include <vector>

#include "work.h"

using namespace qlib_detail;

namespace {

constexpr mpfr_rnd_t kNearest = MPFR_RNDN;

// A sum held with as many bits as it needs.
using Exact = Owned;

// The values as MPFR numbers of the kit's precision (or twice it, for their
// squares, which are then exact).
class Terms {
public:
    Terms(const QNumber* x, std::size_t n, bool squared) : values_(n), pointers_(n) {
        for (std::size_t i = 0; i < n; ++i) {
            mpfr_ptr v = &values_[i];
            mpfr_init2(v, squared ? 2 * kPrec : kPrec);
            mpfr_set(v, load(0, &x[i]), kNearest);
            if (squared) mpfr_sqr(v, v, kNearest);  // exact at twice the bits
            pointers_[i] = v;
        }
    }
    ~Terms() {
        for (__mpfr_struct& v : values_) mpfr_clear(&v);
    }
    Terms(const Terms&) = delete;
    Terms& operator=(const Terms&) = delete;
    mpfr_ptr const* pointers() const { return pointers_.data(); }
    std::size_t size() const { return pointers_.size(); }
    mpfr_ptr operator[](std::size_t i) const { return pointers_[i]; }

private:
    std::vector<__mpfr_struct> values_;
    std::vector<mpfr_ptr> pointers_;
};

// The bits that hold the exact sum of these terms: from the top of the
// largest (with room for the carries of n terms) down to the last bit of
// the one that reaches lowest.
mpfr_prec_t exactSumBits(mpfr_ptr const* terms, std::size_t n) {
    bool any = false;
    mpfr_exp_t top = 0, low = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!mpfr_regular_p(terms[i])) continue;
        const mpfr_exp_t e = mpfr_get_exp(terms[i]);
        const mpfr_exp_t l = e - static_cast<mpfr_exp_t>(mpfr_get_prec(terms[i]));
        top = any ? std::max(top, e) : e;
        low = any ? std::min(low, l) : l;
        any = true;
    }
    if (!any) return MPFR_PREC_MIN;
    mpfr_prec_t carries = 1;
    while ((std::size_t{1} << carries) <= n) ++carries;
    return static_cast<mpfr_prec_t>(top - low) + carries + 1;
}

// out becomes the exact sum of the terms (out is made as wide as needed).
void exactSum(Exact& out, mpfr_ptr const* terms, std::size_t n) {
    mpfr_set_prec(out.get(), exactSumBits(terms, n));
    mpfr_sum(out.get(), terms, n, kNearest);
}

// out = a * k, exactly.
void exactTimes(Exact& out, mpfr_srcptr a, long k) {
    mpfr_set_prec(out.get(), mpfr_get_prec(a) + 64);
    mpfr_mul_si(out.get(), a, k, kNearest);
}

// The terms' sum rounded once to the kit's precision.
void roundedSum(const Terms& terms, QNumber* c) {
    mpfr_ptr r = scratch(2);
    mpfr_set_zero(r, 1);
    mpfr_sum(r, terms.pointers(), terms.size(), kNearest);
    store(r, c);
}

}  // namespace

void qsum(const QNumber* x, std::size_t n, QNumber* c) { roundedSum(Terms(x, n, false), c); }

void qsumsquares(const QNumber* x, std::size_t n, QNumber* c) { roundedSum(Terms(x, n, true), c); }

void qmean(const QNumber* x, std::size_t n, QNumber* c) {
    if (n == 0) {
        qzero(c);
        return;
    }
    const Terms terms(x, n, false);
    Exact sum(MPFR_PREC_MIN);
    exactSum(sum, terms.pointers(), n);
    mpfr_ptr r = scratch(2);
    mpfr_div_ui(r, sum.get(), n, kNearest);
    store(r, c);
}

namespace {

// n sum (x - mean)^2 = n S2 - S1^2 (S1 the sum, S2 the sum of squares),
// exactly: out is made as wide as it needs.
void scaledSquaredDeviations(Exact& out, const QNumber* x, std::size_t n) {
    const Terms values(x, n, false), squares(x, n, true);
    Exact s1(MPFR_PREC_MIN), s2(MPFR_PREC_MIN);
    exactSum(s1, values.pointers(), n);
    exactSum(s2, squares.pointers(), n);
    Exact nS2(MPFR_PREC_MIN), s1Squared(2 * s1.bits());
    exactTimes(nS2, s2.get(), static_cast<long>(n));
    mpfr_sqr(s1Squared.get(), s1.get(), kNearest);
    mpfr_neg(s1Squared.get(), s1Squared.get(), kNearest);
    const mpfr_ptr parts[2] = {nS2.get(), s1Squared.get()};
    exactSum(out, parts, 2);
}

}  // namespace

void qsquareddeviations(const QNumber* x, std::size_t n, QNumber* c) {
    if (n == 0) {
        qzero(c);
        return;
    }
    Exact numerator(MPFR_PREC_MIN);
    scaledSquaredDeviations(numerator, x, n);
    mpfr_ptr r = scratch(2);
    mpfr_div_ui(r, numerator.get(), n, kNearest);
    store(r, c);
}

void qstandarddeviation(const QNumber* x, std::size_t n, bool sample, QNumber* c) {
    const std::size_t divisor = sample ? n - 1 : n;
    if (n == 0 || divisor == 0) {
        qzero(c);
        qseterror(kQSingularity);
        return;
    }
    // The root of the exact numerator over n (n - 1) or n^2, rounded once
    // at the end: the sum of squares of values near the largest number lies
    // past it, their spread does not.
    Exact numerator(MPFR_PREC_MIN);
    scaledSquaredDeviations(numerator, x, n);
    Owned spread(kPrec + 64);
    mpfr_div_ui(spread, numerator.get(), n, kNearest);
    mpfr_div_ui(spread, spread, divisor, kNearest);
    mpfr_sqrt(spread, spread, kNearest);
    storeRounded(spread, c);
}

void qmeanabsolutedeviation(const QNumber* x, std::size_t n, QNumber* c) {
    if (n == 0) {
        qzero(c);
        return;
    }
    // With S1 the exact sum, |x - S1/n| = |n x - S1| / n. Over the values
    // above the mean (sum A, count a) and below it (B, b):
    // sum |x - S1/n| = (n (A - B) - (a - b) S1) / n, all of it exact.
    const Terms values(x, n, false);
    Exact s1(MPFR_PREC_MIN);
    exactSum(s1, values.pointers(), n);
    std::vector<mpfr_ptr> above, below;
    Exact scaled(kPrec + 64);
    for (std::size_t i = 0; i < n; ++i) {
        mpfr_mul_ui(scaled.get(), values[i], n, kNearest);  // exact
        const int side = mpfr_cmp(scaled.get(), s1.get());
        if (side > 0) above.push_back(values[i]);
        if (side < 0) below.push_back(values[i]);
    }
    Exact sumAbove(MPFR_PREC_MIN), sumBelow(MPFR_PREC_MIN);
    exactSum(sumAbove, above.data(), above.size());
    exactSum(sumBelow, below.data(), below.size());
    Exact nA(MPFR_PREC_MIN), nB(MPFR_PREC_MIN), shift(MPFR_PREC_MIN);
    exactTimes(nA, sumAbove.get(), static_cast<long>(n));
    exactTimes(nB, sumBelow.get(), -static_cast<long>(n));
    exactTimes(shift, s1.get(), static_cast<long>(below.size()) - static_cast<long>(above.size()));
    const mpfr_ptr parts[3] = {nA.get(), nB.get(), shift.get()};
    Exact total(MPFR_PREC_MIN);
    exactSum(total, parts, 3);
    // Divided by n for the sum and by n again for its mean, in one rounding.
    mpfr_ptr r = scratch(2);
    mpfr_div_ui(r, total.get(), static_cast<unsigned long>(n) * static_cast<unsigned long>(n), kNearest);
    store(r, c);
}
