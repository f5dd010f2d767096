// Complex functions at points whose two parts lie far apart in magnitude.
//
// MPC rounds each part of a result correctly, and where one part of the
// argument is some thousands of binary orders below the other, the part of
// the result that hangs on the small one needs a working precision of about
// the gap: tens of seconds for a gap of 16000 bits. The kit keeps only 336
// bits, so the answer is found from three cheap evaluations instead:
//
//   w0 = f(z0)              z0: the small part set to a zero of its sign
//   w1 = f(z0 + s * 2^k)    s:  the small part, brought to 700 bits below
//   w2 = f(z0 + s * 2^(k-1))    the large one
//
// A part of w0 that is not zero is the answer's part: the small part moves
// it by far less than half a unit in its last place (checked from w1). A
// part of w0 that is zero grows in proportion with the small part (checked:
// w1 = 2 * w2 to 300 bits), so the answer's part is w1 * 2^-k, with the same
// 336 bits MPC would have given. Where either check fails (a branch point,
// a part that grows with the square), the function is called as it is.
#pragma once

#include <mpc.h>

#include <cstdlib>

#include "qlib/qlib.h"

namespace qlib_detail {

// Parts further apart than this (in binary orders) take the cheap route.
constexpr long kFarApartGap = 1024;
// Where the small part is brought for the evaluations.
constexpr long kEvaluationGap = 700;

// Owns an MPC number of the kit's precision: only this rare route allocates.
class LocalComplex {
public:
    LocalComplex() { mpc_init2(z_, kQSignificandBits); }
    ~LocalComplex() { mpc_clear(z_); }
    LocalComplex(const LocalComplex&) = delete;
    LocalComplex& operator=(const LocalComplex&) = delete;
    mpc_ptr get() { return z_; }

private:
    mpc_t z_;
};

// True when z has two non-zero parts further apart than kFarApartGap.
inline bool hasFarApartParts(mpc_srcptr z) {
    mpfr_srcptr re = mpc_realref(z);
    mpfr_srcptr im = mpc_imagref(z);
    if (!mpfr_regular_p(re) || !mpfr_regular_p(im)) return false;
    return std::labs(mpfr_get_exp(re) - mpfr_get_exp(im)) > kFarApartGap;
}

// r = f(z) as f(r, z) would give it, for z with far-apart parts; false
// (r undefined) when the cheap route cannot vouch for its answer.
template <class F>
bool evaluateFarApart(F&& f, mpc_srcptr z, mpc_ptr r) {
    const bool smallIsImaginary = mpfr_get_exp(mpc_imagref(z)) < mpfr_get_exp(mpc_realref(z));
    mpfr_srcptr small = smallIsImaginary ? mpc_imagref(z) : mpc_realref(z);
    mpfr_srcptr large = smallIsImaginary ? mpc_realref(z) : mpc_imagref(z);
    const long shift = mpfr_get_exp(large) - kEvaluationGap - mpfr_get_exp(small);

    LocalComplex point, w1, w2;
    mpc_set(point.get(), z, MPC_RNDNN);
    mpfr_ptr moving = smallIsImaginary ? mpc_imagref(point.get()) : mpc_realref(point.get());
    // A zero of the small part's sign keeps the point on its side of any cut.
    mpfr_set_zero(moving, mpfr_signbit(small) ? -1 : 1);
    f(r, point.get());
    mpfr_mul_2si(moving, small, shift, MPFR_RNDN);  // exact: only the exponent moves
    f(w1.get(), point.get());
    mpfr_mul_2si(moving, small, shift - 1, MPFR_RNDN);
    f(w2.get(), point.get());

    mpfr_t difference;
    mpfr_init2(difference, kQSignificandBits);
    bool vouched = true;
    for (int part = 0; part < 2 && vouched; ++part) {
        mpfr_ptr a0 = part ? mpc_imagref(r) : mpc_realref(r);
        mpfr_ptr a1 = part ? mpc_imagref(w1.get()) : mpc_realref(w1.get());
        mpfr_ptr a2 = part ? mpc_imagref(w2.get()) : mpc_realref(w2.get());
        if (!mpfr_number_p(a0) || !mpfr_number_p(a1) || !mpfr_number_p(a2)) {
            vouched = false;
        } else if (mpfr_zero_p(a0)) {
            if (mpfr_zero_p(a1) || mpfr_zero_p(a2)) {
                vouched = mpfr_zero_p(a1) && mpfr_zero_p(a2);
                continue;
            }
            mpfr_mul_2si(difference, a2, 1, MPFR_RNDN);
            mpfr_sub(difference, a1, difference, MPFR_RNDN);
            vouched = mpfr_zero_p(difference) ||
                      mpfr_get_exp(difference) < mpfr_get_exp(a1) - 300;
            if (vouched) mpfr_mul_2si(a0, a1, -shift, MPFR_RNDN);
        } else if (!mpfr_equal_p(a0, a1)) {
            mpfr_sub(difference, a1, a0, MPFR_RNDN);
            vouched = mpfr_get_exp(difference) - shift <
                      mpfr_get_exp(a0) - static_cast<long>(kQSignificandBits) - 4;
        }
    }
    mpfr_clear(difference);
    return vouched;
}

// f(r, z), by the cheap route where z's parts lie far apart.
template <class F>
void evaluateBounded(F&& f, mpc_srcptr z, mpc_ptr r) {
    if (hasFarApartParts(z) && evaluateFarApart(f, z, r)) return;
    f(r, z);
}

}  // namespace qlib_detail
