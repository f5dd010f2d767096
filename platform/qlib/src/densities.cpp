// Probability densities and Fibonacci numbers, rounded once from values
// worked at as many bits as their arguments need.
//
// A density is worked from its logarithm. Near the mode of a large count the
// logarithms of its factors (k ln lambda, lambda and ln k! of a Poisson
// density, each about k ln k) cancel to a difference of a few units, so each
// is held to far below a unit: with as many bits as the largest argument has
// binary places above the point, and kGuardBits more. A term that grows
// beyond that (x^2 / 2v of a point far from its mean) leaves a logarithm far
// below the kit's smallest number, whose digits no longer matter. The
// density is then e to the logarithm, rounded once to the kit's precision:
// 0 below its smallest number, the overflow code above its largest.
#include <algorithm>
#include <initializer_list>

#include "work.h"

using namespace qlib_detail;

namespace {

constexpr mpfr_rnd_t kWorkRounding = MPFR_RNDN;
// Bits kept below the unit of the largest term: its rounding and the few
// operations after it leave the logarithm right to far beyond the kit's 336
// bits.
constexpr mpfr_prec_t kGuardBits = 420;

mpfr_prec_t bitsFor(std::initializer_list<mpfr_srcptr> arguments) {
    mpfr_exp_t top = 0;
    for (mpfr_srcptr a : arguments)
        if (mpfr_regular_p(a)) top = std::max(top, mpfr_get_exp(a));
    return kGuardBits + static_cast<mpfr_prec_t>(top);
}

// The arguments, copied at the working precision (exactly: they have at most
// the kit's bits).
class Arguments {
public:
    Arguments(std::initializer_list<const QNumber*> values) {
        mpfr_srcptr loaded[3] = {};
        for (const QNumber* q : values) {
            loaded[count_] = load(count_, q);
            ++count_;
        }
        bits_ = bitsFor({loaded[0], loaded[count_ > 1 ? 1 : 0], loaded[count_ > 2 ? 2 : 0]});
        for (int i = 0; i < count_; ++i) {
            mpfr_init2(values_[i], bits_);
            mpfr_set(values_[i], loaded[i], kWorkRounding);
        }
    }
    ~Arguments() {
        for (int i = 0; i < count_; ++i) mpfr_clear(values_[i]);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    mpfr_srcptr operator[](int i) const { return values_[i]; }
    mpfr_prec_t bits() const { return bits_; }

private:
    mpfr_t values_[3];
    int count_ = 0;
    mpfr_prec_t bits_ = kGuardBits;
};

// e^logValue rounded to the kit.
void storeExp(mpfr_ptr logValue, QNumber* c) {
    mpfr_exp(logValue, logValue, kWorkRounding);
    storeRounded(logValue, c);
}

void storeWhole(long v, QNumber* c) {
    mpfr_ptr r = scratch(2);
    mpfr_set_si(r, v, kWorkRounding);
    store(r, c);
}

// Counts up to this are taken as the product v! itself: MPFR's ln gamma of
// a small argument costs ten to a hundred times as much.
constexpr unsigned long kFactorialByProduct = 1000;

// ln(v!) = ln gamma(v + 1).
void logFactorial(mpfr_ptr out, mpfr_srcptr v, mpfr_ptr work) {
    if (mpfr_integer_p(v) && mpfr_cmp_ui(v, kFactorialByProduct) <= 0) {
        mpfr_fac_ui(out, mpfr_get_ui(v, kWorkRounding), kWorkRounding);
        mpfr_log(out, out, kWorkRounding);
        return;
    }
    mpfr_add_ui(work, v, 1, kWorkRounding);
    int sign = 0;
    mpfr_lgamma(out, &sign, work, kWorkRounding);
}

}  // namespace

void qpoissondensity(const QNumber* k, const QNumber* lambda, QNumber* c) {
    const Arguments a({k, lambda});
    if (mpfr_sgn(a[0]) < 0 || mpfr_sgn(a[1]) <= 0) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    Owned sum(a.bits()), term(a.bits()), work(a.bits());
    // k ln lambda - lambda - ln k!
    mpfr_log(term, a[1], kWorkRounding);
    mpfr_mul(sum, term, a[0], kWorkRounding);
    mpfr_sub(sum, sum, a[1], kWorkRounding);
    logFactorial(term, a[0], work);
    mpfr_sub(sum, sum, term, kWorkRounding);
    storeExp(sum, c);
}

void qbinomialdensity(const QNumber* k, const QNumber* n, const QNumber* p, QNumber* c) {
    const Arguments a({k, n, p});
    if (mpfr_sgn(a[0]) < 0 || mpfr_cmp(a[0], a[1]) > 0 || mpfr_sgn(a[2]) < 0 || mpfr_cmp_ui(a[2], 1) > 0) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    // A certain outcome: every trial fails (p = 0) or succeeds (p = 1).
    if (mpfr_zero_p(a[2])) return storeWhole(mpfr_zero_p(a[0]) ? 1 : 0, c);
    if (mpfr_cmp_ui(a[2], 1) == 0) return storeWhole(mpfr_equal_p(a[0], a[1]) ? 1 : 0, c);
    Owned sum(a.bits()), term(a.bits()), work(a.bits()), rest(a.bits());
    mpfr_sub(rest, a[1], a[0], kWorkRounding);  // n - k, exactly
    // ln n! - ln k! - ln (n-k)! + k ln p + (n-k) ln(1-p)
    logFactorial(sum, a[1], work);
    logFactorial(term, a[0], work);
    mpfr_sub(sum, sum, term, kWorkRounding);
    logFactorial(term, rest, work);
    mpfr_sub(sum, sum, term, kWorkRounding);
    mpfr_log(term, a[2], kWorkRounding);
    mpfr_mul(term, term, a[0], kWorkRounding);
    mpfr_add(sum, sum, term, kWorkRounding);
    mpfr_neg(work, a[2], kWorkRounding);
    mpfr_log1p(term, work, kWorkRounding);
    mpfr_mul(term, term, rest, kWorkRounding);
    mpfr_add(sum, sum, term, kWorkRounding);
    storeExp(sum, c);
}

void qgammadensity(const QNumber* x, const QNumber* k, const QNumber* theta, QNumber* c) {
    const Arguments a({x, k, theta});
    if (mpfr_sgn(a[0]) < 0 || mpfr_sgn(a[1]) <= 0 || mpfr_sgn(a[2]) <= 0) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    Owned sum(a.bits()), term(a.bits()), work(a.bits());
    if (mpfr_zero_p(a[0])) {
        // x^(k-1) at 0: 0 for a shape above 1, 1 for the shape 1 (the
        // density 1/theta), infinite below 1.
        const int shape = mpfr_cmp_ui(a[1], 1);
        if (shape < 0) {
            setLargest(c, false);
            qseterror(kQSingularity);
        } else if (shape > 0) {
            qzero(c);
        } else {
            mpfr_ui_div(sum, 1, a[2], kWorkRounding);
            storeRounded(sum, c);
        }
        return;
    }
    // (k-1) ln x - x/theta - k ln theta - ln gamma(k)
    mpfr_sub_ui(work, a[1], 1, kWorkRounding);
    mpfr_log(term, a[0], kWorkRounding);
    mpfr_mul(sum, term, work, kWorkRounding);
    mpfr_div(term, a[0], a[2], kWorkRounding);
    mpfr_sub(sum, sum, term, kWorkRounding);
    mpfr_log(term, a[2], kWorkRounding);
    mpfr_mul(term, term, a[1], kWorkRounding);
    mpfr_sub(sum, sum, term, kWorkRounding);
    int sign = 0;
    mpfr_lgamma(term, &sign, a[1], kWorkRounding);
    mpfr_sub(sum, sum, term, kWorkRounding);
    storeExp(sum, c);
}

void qgeometricdensity(const QNumber* k, const QNumber* p, QNumber* c) {
    const Arguments a({k, p});
    if (mpfr_cmp_ui(a[0], 1) < 0 || mpfr_sgn(a[1]) <= 0 || mpfr_cmp_ui(a[1], 1) > 0) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    // The first trial always succeeds when p = 1.
    if (mpfr_cmp_ui(a[1], 1) == 0) return storeWhole(mpfr_cmp_ui(a[0], 1) == 0 ? 1 : 0, c);
    Owned sum(a.bits()), term(a.bits()), work(a.bits());
    // (k-1) ln(1-p) + ln p
    mpfr_neg(work, a[1], kWorkRounding);
    mpfr_log1p(term, work, kWorkRounding);
    mpfr_sub_ui(work, a[0], 1, kWorkRounding);
    mpfr_mul(sum, term, work, kWorkRounding);
    mpfr_log(term, a[1], kWorkRounding);
    mpfr_add(sum, sum, term, kWorkRounding);
    storeExp(sum, c);
}

void qrayleighdensity(const QNumber* x, const QNumber* variance, QNumber* c) {
    const Arguments a({x, variance});
    if (mpfr_sgn(a[0]) < 0 || mpfr_sgn(a[1]) <= 0) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    if (mpfr_zero_p(a[0])) return qzero(c);
    Owned sum(a.bits()), term(a.bits());
    // ln x - x^2 / 2v - ln v
    mpfr_log(sum, a[0], kWorkRounding);
    mpfr_sqr(term, a[0], kWorkRounding);
    mpfr_div(term, term, a[1], kWorkRounding);
    mpfr_div_2ui(term, term, 1, kWorkRounding);
    mpfr_sub(sum, sum, term, kWorkRounding);
    mpfr_log(term, a[1], kWorkRounding);
    mpfr_sub(sum, sum, term, kWorkRounding);
    storeExp(sum, c);
}

void qgaussdensity(const QNumber* x, const QNumber* mean, const QNumber* variance, QNumber* c) {
    const Arguments a({x, mean, variance});
    if (mpfr_sgn(a[2]) <= 0) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    Owned sum(a.bits()), term(a.bits());
    // -(x - mean)^2 / 2v - ln(2 pi v) / 2
    mpfr_sub(sum, a[0], a[1], kWorkRounding);
    mpfr_sqr(sum, sum, kWorkRounding);
    mpfr_div(sum, sum, a[2], kWorkRounding);
    mpfr_const_pi(term, kWorkRounding);
    mpfr_mul(term, term, a[2], kWorkRounding);
    mpfr_mul_2ui(term, term, 1, kWorkRounding);
    mpfr_log(term, term, kWorkRounding);
    mpfr_add(sum, sum, term, kWorkRounding);
    mpfr_div_2ui(sum, sum, 1, kWorkRounding);
    mpfr_neg(sum, sum, kWorkRounding);
    storeExp(sum, c);
}

void qfibonacci(unsigned long n, QNumber* c) {
    mpz_t f;
    mpz_init(f);
    mpz_fib_ui(f, n);
    mpfr_ptr r = scratch(2);
    mpfr_set_z(r, f, kWorkRounding);
    mpz_clear(f);
    store(r, c);
}
