// Complex power a^b, with real results for odd roots of negative numbers.
#include <cmath>
#include <cstring>

#include "far_apart.h"
#include "work.h"

using namespace qlib_detail;

namespace {

constexpr int kMaxOddDenominator = 1000;

// When b is within 1e-60 of p/q with q odd and q <= 1000, returns true and
// whether p is odd. The smallest such q gives the fraction in lowest terms.
bool oddDenominatorFraction(mpfr_srcptr b, bool* numeratorOdd) {
    const double approx = mpfr_get_d(b, MPFR_RNDN);
    mpfr_ptr scaled = scratch(3);
    mpfr_ptr nearest = scratch(4);
    mpfr_ptr tolerance = scratch(5);
    // A cheap double test first, where the double is close enough to judge.
    const bool prefilter = std::fabs(approx) < 1e9;
    for (int q = 1; q <= kMaxOddDenominator; q += 2) {
        const double dq = approx * q;
        if (prefilter && std::fabs(dq - std::nearbyint(dq)) > 1e-6 * q) continue;
        mpfr_mul_ui(scaled, b, unsigned(q), MPFR_RNDN);
        mpfr_rint(nearest, scaled, MPFR_RNDN);
        mpfr_sub(scaled, scaled, nearest, MPFR_RNDN);
        mpfr_abs(scaled, scaled, MPFR_RNDN);
        mpfr_set_str(tolerance, "1e-60", 10, MPFR_RNDN);
        mpfr_mul_ui(tolerance, tolerance, unsigned(q), MPFR_RNDN);
        if (mpfr_cmp(scaled, tolerance) >= 0) continue;
        // Parity of the numerator: nearest / 2 is an integer exactly when p is even.
        mpfr_div_2ui(nearest, nearest, 1, MPFR_RNDN);
        *numeratorOdd = !mpfr_integer_p(nearest);
        return true;
    }
    return false;
}

void setReal(mpfr_srcptr v, ComplexQ* c) {
    store(v, &c->r);
    std::memset(&c->i, 0, sizeof c->i);
}

}  // namespace

void qcpow(const ComplexQ* a, const ComplexQ* b, ComplexQ* c) {
    mpc_ptr base = loadc(0, a);
    mpc_ptr power = loadc(1, b);
    mpfr_ptr br = mpc_realref(power);
    const bool baseReal = mpfr_zero_p(mpc_imagref(base));
    const bool powerReal = mpfr_zero_p(mpc_imagref(power));

    if (baseReal && mpfr_zero_p(mpc_realref(base))) {
        std::memset(c, 0, sizeof *c);
        const int s = mpfr_sgn(br);
        if (s == 0) {
            qcopy(&kQOne, &c->r);
            if (!powerReal) qseterror(kQDomain);  // 0^(iy) has no value
        } else if (s < 0) {
            setLargest(&c->r, false);
            qseterror(kQDomain);
        }
        return;
    }

    if (baseReal && powerReal) {
        mpfr_ptr ar = mpc_realref(base);
        mpfr_ptr r = scratch(2);
        if (mpfr_sgn(ar) > 0 || mpfr_integer_p(br)) {
            mpfr_pow(r, ar, br, MPFR_RNDN);
            setReal(r, c);
            return;
        }
        bool numeratorOdd = false;
        if (oddDenominatorFraction(br, &numeratorOdd)) {
            mpfr_abs(r, ar, MPFR_RNDN);
            mpfr_pow(r, r, br, MPFR_RNDN);
            if (numeratorOdd) mpfr_neg(r, r, MPFR_RNDN);
            setReal(r, c);
            return;
        }
    }

    // Bounded in each argument in turn: the base with the power held, and
    // within that, the power with the base held.
    auto powerOf = [power](mpc_ptr out, mpc_srcptr x) {
        evaluateBounded([x](mpc_ptr o, mpc_srcptr y) { mpc_pow(o, x, y, MPC_RNDNN); }, power, out);
    };
    mpc_ptr r = scratchc(2);
    evaluateBounded(powerOf, base, r);
    storec(r, c);
}
