// Real arithmetic and elementary functions.
#include <cstring>

#include "work.h"

using namespace qlib_detail;

namespace {
// The functions here share one path: operands in the kit's layout are loaded into numbered MPFR
// slots, MPFR computes into a slot no operand holds, and the result is stored back. Arguments with
// no finite real answer are caught before the MPFR call, which leaves a substitute value in c and
// reports through qseterror.
constexpr mpfr_rnd_t kRnd = MPFR_RNDN;

using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

void unary(MpfrUnary f, const QNumber* x, QNumber* c) {
    mpfr_ptr r = scratch(2);
    f(r, load(0, x), kRnd);
    store(r, c);
}

// c = f(first, second).
void binary(MpfrBinary f, const QNumber* first, const QNumber* second, QNumber* c) {
    // Slots 0 and 1 hold the operands, so the result needs a third. c is written only after f has
    // finished, so it may be the same object as an operand.
    mpfr_ptr r = scratch(2);
    f(r, load(0, first), load(1, second), kRnd);
    store(r, c);
}

// The significand starts at w[3], and a normalised non-zero value has the top bit of that word
// set.
bool hasLeadingBit(const QNumber* q) { return (q->w[3] & 0x8000) != 0; }

// Magnitude comparison of two non-zero, normalised values.
int compareMagnitude(const QNumber* a, const QNumber* b) {
    // With both leading bits set, a larger exponent word means a larger magnitude; only equal
    // exponents need the significand words, most significant first.
    if (a->w[1] != b->w[1]) return a->w[1] < b->w[1] ? -1 : 1;
    for (int i = 3; i < kQWords; ++i)
        if (a->w[i] != b->w[i]) return a->w[i] < b->w[i] ? -1 : 1;
    return 0;
}
}  // namespace

// memmove keeps a copy onto itself valid.
void qcopy(const QNumber* src, QNumber* dst) { std::memmove(dst, src, sizeof *dst); }
void qzero(QNumber* x) { std::memset(x, 0, sizeof *x); }
void qabsolute(QNumber* x) { x->w[0] = 0; }
// The exponent word alone decides: zero there means the value is zero, whatever the other words
// hold.
int qiszero(const QNumber* x) { return x->w[1] == 0 ? 1 : 0; }

int qcompare(const QNumber* a, const QNumber* b) {
    const bool za = qiszero(a), zb = qiszero(b);
    // Comparing word by word is valid only for normalised values; zeros are exempt because they
    // have no leading bit.
    if ((!za && !hasLeadingBit(a)) || (!zb && !hasLeadingBit(b)))
        return mpfr_cmp(load(0, a), load(1, b));  // unnormalised input: let MPFR sort it out
    if (za && zb) return 0;
    const bool na = isNegative(a), nb = isNegative(b);
    if (za) return nb ? 1 : -1;
    if (zb) return na ? -1 : 1;
    if (na != nb) return na ? -1 : 1;
    const int m = compareMagnitude(a, b);
    // Among negatives the larger magnitude is the smaller value: for -3 and -2, m is 1 and the
    // result is -1.
    return na ? -m : m;
}

void qadd(const QNumber* a, const QNumber* b, QNumber* c) { binary(mpfr_add, a, b, c); }

// The first argument is taken from the second: a = 2, b = 5 gives 3.
void qsub(const QNumber* a, const QNumber* b, QNumber* c) { binary(mpfr_sub, b, a, c); }

void qmul(const QNumber* a, const QNumber* b, QNumber* c) { binary(mpfr_mul, a, b, c); }

// The first argument is the divisor: a = 2, b = 10 gives 5. With a zero, 0/0 gives zero and other
// quotients the largest number with the quotient's sign, both reported as a singularity.
void qdiv(const QNumber* a, const QNumber* b, QNumber* c) {
    if (qiszero(a)) {
        const bool negative = isNegative(a) != isNegative(b);
        if (qiszero(b))
            qzero(c);
        else
            setLargest(c, negative);
        qseterror(kQSingularity);
        return;
    }
    binary(mpfr_div, b, a, c);
}

void qpow(const QNumber* x, const QNumber* y, QNumber* c) {
    mpfr_ptr base = load(0, x);
    mpfr_ptr power = load(1, y);
    if (mpfr_zero_p(base)) {
        // For a zero base the power's sign decides: positive gives 0, zero gives 1 without an
        // error, negative gives the largest positive number.
        const int s = mpfr_sgn(power);
        if (s > 0) {
            qzero(c);
        } else if (s == 0) {
            qcopy(&kQOne, c);
        } else {
            setLargest(c, false);
            qseterror(kQSingularity);
        }
        return;
    }
    // A negative base needs a whole power: (-2)^3 passes, (-8)^0.5 is a domain error.
    if (mpfr_sgn(base) < 0 && !mpfr_integer_p(power)) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    mpfr_ptr r = scratch(2);
    mpfr_pow(r, base, power, kRnd);
    store(r, c);
}

void qexp(const QNumber* x, QNumber* c) { unary(mpfr_exp, x, c); }

void qlog(const QNumber* x, QNumber* c) {
    // Zero is tested before the sign, so a zero with its sign word set is still a singularity.
    if (qiszero(x)) {
        setLargest(c, true);
        qseterror(kQSingularity);
        return;
    }
    if (isNegative(x)) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    unary(mpfr_log, x, c);
}

void qlog1p(const QNumber* x, QNumber* c) {
    mpfr_ptr v = load(0, x);
    // The pole at -1 and the arguments below it both leave zero in c; only the error code tells
    // them apart.
    if (mpfr_cmp_si(v, -1) <= 0) {
        qzero(c);
        qseterror(mpfr_cmp_si(v, -1) == 0 ? kQSingularity : kQDomain);
        return;
    }
    mpfr_ptr r = scratch(2);
    mpfr_log1p(r, v, kRnd);
    store(r, c);
}

void qexpm1(const QNumber* x, QNumber* c) { unary(mpfr_expm1, x, c); }

void qsqrt(const QNumber* x, QNumber* c) {
    if (isNegative(x)) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    unary(mpfr_sqrt, x, c);
}

namespace {

// asin and acos are defined on [-1, 1] only.
void unitInterval(MpfrUnary f, const QNumber* x, QNumber* c) {
    mpfr_ptr v = load(0, x);
    if (mpfr_cmpabs_ui(v, 1) > 0) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    // With a single operand in slot 0, slot 1 is free for the result.
    mpfr_ptr r = scratch(1);
    f(r, v, kRnd);
    store(r, c);
}

}  // namespace

void qasin(const QNumber* x, QNumber* c) { unitInterval(mpfr_asin, x, c); }

void qacos(const QNumber* x, QNumber* c) { unitInterval(mpfr_acos, x, c); }

void qatan(const QNumber* x, QNumber* c) { unary(mpfr_atan, x, c); }

// The arguments keep their order here, unlike in qsub and qdiv.
void qatan2(const QNumber* y, const QNumber* x, QNumber* c) { binary(mpfr_atan2, y, x, c); }

void qtan(const QNumber* x, QNumber* c) { unary(mpfr_tan, x, c); }

void qcosh(const QNumber* x, QNumber* c) { unary(mpfr_cosh, x, c); }

void qasinh(const QNumber* x, QNumber* c) { unary(mpfr_asinh, x, c); }

void qsin(const QNumber* x, QNumber* c) { unary(mpfr_sin, x, c); }

void qcos(const QNumber* x, QNumber* c) { unary(mpfr_cos, x, c); }

void qsinh(const QNumber* x, QNumber* c) { unary(mpfr_sinh, x, c); }

void qtanh(const QNumber* x, QNumber* c) { unary(mpfr_tanh, x, c); }

void qgamma(const QNumber* x, QNumber* c) {
    mpfr_ptr v = load(0, x);
    // The poles: 0 and the negative integers.
    if (mpfr_zero_p(v) || (mpfr_sgn(v) < 0 && mpfr_integer_p(v))) {
        qzero(c);
        qseterror(kQDomain);
        return;
    }
    mpfr_ptr r = scratch(1);
    mpfr_gamma(r, v, kRnd);
    store(r, c);
}

void etoq(const double* d, QNumber* x) {
    mpfr_ptr r = scratch(2);
    // The double's binary value is taken as it is, so 0.1 arrives with its double rounding error.
    mpfr_set_d(r, *d, kRnd);
    store(r, x);
}

void qtoe(const QNumber* x, double* d) {
    const double v = mpfr_get_d(load(0, x), kRnd);
    // A value past the double range rounds to an infinity, which is reported and still written to
    // d.
    if (v == __builtin_huge_val() || v == -__builtin_huge_val()) qseterror(kQOverflow);
    *d = v;
}
