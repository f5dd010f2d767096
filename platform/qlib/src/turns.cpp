// Whole turns taken off an angle read as the decimal it stands for.
//
// A value the kit holds is the 336-bit rounding of what was typed: 1E150 is
// held within 2^161 of 10^150, and what that rounding leaves of a turn says
// nothing about 10^150's own remainder. The decimal is recovered first (the
// shortest one that rounds to the value: every decimal of up to 100
// significant digits comes back as typed), then reduced exactly.
#include <gmp.h>

#include <algorithm>
#include <cstdlib>

#include "work.h"

using namespace qlib_detail;

namespace {

// Enough digits for every 336-bit value to be read back unchanged.
constexpr int kRoundTripDigits = 103;
// Bits beyond the kit's precision that the reduction by 2 pi keeps at first;
// doubled while the remainder is so small that they do not cover it.
constexpr long kFirstGuardBits = 128;
constexpr long kMostGuardBits = 1L << 16;

// A decimal m 10^k with m a whole number.
struct Decimal {
    mpz_t m;
    long k = 0;
    Decimal() { mpz_init(m); }
    ~Decimal() { mpz_clear(m); }
    Decimal(const Decimal&) = delete;
    Decimal& operator=(const Decimal&) = delete;
};

// v to n significant digits.
void digitsOf(mpfr_srcptr v, int n, Decimal* d) {
    mpfr_exp_t e = 0;
    char* text = mpfr_get_str(nullptr, &e, 10, static_cast<std::size_t>(n), v, MPFR_RNDN);
    mpz_set_str(d->m, text, 10);
    mpfr_free_str(text);
    d->k = static_cast<long>(e) - n;
}

// d written into r, rounded once to r's precision.
void setDecimal(mpfr_ptr r, const Decimal& d) {
    mpz_t power;
    mpz_init(power);
    mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(std::labs(d.k)));
    if (d.k >= 0) {
        mpz_mul(power, power, d.m);
        mpfr_set_z(r, power, MPFR_RNDN);
    } else {
        mpq_t q;
        mpq_init(q);
        mpq_set_num(q, d.m);
        mpq_set_den(q, power);
        mpq_canonicalize(q);
        mpfr_set_q(r, q, MPFR_RNDN);
        mpq_clear(q);
    }
    mpz_clear(power);
}

// The shortest decimal that rounds to v at the kit's precision. A decimal
// that rounds back does so with one more digit too, so the count is found
// by halving.
void shortestDecimal(mpfr_srcptr v, Decimal* d) {
    mpfr_t back;
    mpfr_init2(back, kPrec);
    int low = 1;
    int high = kRoundTripDigits;
    while (low < high) {
        const int middle = (low + high) / 2;
        digitsOf(v, middle, d);
        setDecimal(back, *d);
        if (mpfr_equal_p(back, v))
            high = middle;
        else
            low = middle + 1;
    }
    digitsOf(v, low, d);
    mpfr_clear(back);
}

// r in [0, turn) written into c.
void storeRemainder(mpfr_srcptr r, QNumber* c) {
    mpfr_ptr kept = scratch(2);
    mpfr_set(kept, r, MPFR_RNDN);
    store(kept, c);
}

}  // namespace

void qdecimalremainder(const QNumber* x, unsigned long turn, QNumber* c) {
    mpfr_ptr v = load(0, x);
    if (mpfr_zero_p(v) || turn == 0) {
        qzero(c);
        return;
    }
    Decimal d;
    shortestDecimal(v, &d);
    mpz_t remainder;
    mpz_init(remainder);
    if (d.k >= 0) {
        // m 10^k mod turn = (m mod turn)(10^k mod turn) mod turn.
        mpz_t power, modulus;
        mpz_init_set_ui(modulus, turn);
        mpz_init_set_ui(power, 10);
        mpz_powm_ui(power, power, static_cast<unsigned long>(d.k), modulus);
        mpz_fdiv_r_ui(remainder, d.m, turn);
        mpz_mul(remainder, remainder, power);
        mpz_fdiv_r_ui(remainder, remainder, turn);
        mpz_clear(power);
        mpz_clear(modulus);
        mpfr_ptr r = scratch(3);
        mpfr_set_z(r, remainder, MPFR_RNDN);
        storeRemainder(r, c);
    } else {
        // m / 10^-k mod turn = (m mod turn 10^-k) / 10^-k.
        mpz_t scale;
        mpz_init(scale);
        mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(-d.k));
        mpz_mul_ui(remainder, scale, turn);
        mpz_fdiv_r(remainder, d.m, remainder);
        mpq_t q;
        mpq_init(q);
        mpq_set_num(q, remainder);
        mpq_set_den(q, scale);
        mpq_canonicalize(q);
        mpfr_ptr r = scratch(3);
        mpfr_set_q(r, q, MPFR_RNDN);
        storeRemainder(r, c);
        mpq_clear(q);
        mpz_clear(scale);
    }
    mpz_clear(remainder);
}

void qradianremainder(const QNumber* x, QNumber* c) {
    mpfr_ptr v = load(0, x);
    if (mpfr_zero_p(v)) {
        qzero(c);
        return;
    }
    Decimal d;
    shortestDecimal(v, &d);
    // The decimal and 2 pi to the bits of the decimal's whole part and
    // guard bits past the kit's: the remainder is then off by about
    // 2^-(336 + guard), which leaves its own 336 bits sure while it is
    // above 2^(8 - guard).
    const long whole = std::max(0L, static_cast<long>(mpfr_get_exp(v)));
    for (long guard = kFirstGuardBits;; guard *= 2) {
        const mpfr_prec_t bits = static_cast<mpfr_prec_t>(whole + kPrec + guard);
        mpfr_t value, turn, r;
        mpfr_init2(value, bits);
        mpfr_init2(turn, bits);
        mpfr_init2(r, bits);
        setDecimal(value, d);
        mpfr_const_pi(turn, MPFR_RNDN);
        mpfr_mul_2ui(turn, turn, 1, MPFR_RNDN);
        mpfr_fmod(r, value, turn, MPFR_RNDN);
        if (mpfr_sgn(r) < 0) mpfr_add(r, r, turn, MPFR_RNDN);
        const bool sure = mpfr_zero_p(r) || static_cast<long>(mpfr_get_exp(r)) > 8 - guard;
        if (sure || guard >= kMostGuardBits) storeRemainder(r, c);
        mpfr_clear(value);
        mpfr_clear(turn);
        mpfr_clear(r);
        if (sure || guard >= kMostGuardBits) return;
    }
}
