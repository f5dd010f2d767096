#include "work.h"

#include <cstdint>
#include <cstring>

namespace qlib_detail {
namespace {

struct RealSlot {
    mp_limb_t limbs[kLimbs];
    __mpfr_struct v;
};
struct ComplexSlot {
    mp_limb_t re[kLimbs];
    mp_limb_t im[kLimbs];
    __mpc_struct z;
};

// Plain data, so thread_local needs no guard or constructor.
thread_local RealSlot tRealSlots[kRealSlots];
thread_local ComplexSlot tComplexSlots[kComplexSlots];

// Four 16-bit words, first one most significant, as one limb.
inline mp_limb_t fourWords(const std::uint16_t* w) {
    std::uint64_t x;
    std::memcpy(&x, w, sizeof x);  // little-endian: w[0] lands in the low bits
    x = ((x & 0xFFFF0000FFFF0000ull) >> 16) | ((x & 0x0000FFFF0000FFFFull) << 16);
    return (x >> 32) | (x << 32);
}

inline void putFourWords(mp_limb_t limb, std::uint16_t* w) {
    std::uint64_t x = (limb >> 32) | (limb << 32);
    x = ((x & 0xFFFF0000FFFF0000ull) >> 16) | ((x & 0x0000FFFF0000FFFFull) << 16);
    std::memcpy(w, &x, sizeof x);
}

void unpack(mpfr_ptr v, mp_limb_t* limbs, const QNumber* q) {
    if (q->w[1] == 0) {
        mpfr_custom_init_set(v, MPFR_ZERO_KIND, 0, kPrec, limbs);
        return;
    }
    // Significand words are most significant first; each limb takes four of
    // them, the top limb words 0..3, the bottom limb word 20 alone.
    const std::uint16_t* s = q->w + 3;
    for (int l = 5, i = 0; l >= 1; --l, i += 4) limbs[l] = fourWords(s + i);
    limbs[0] = mp_limb_t(s[20]) << 48;

    long exponent = long(q->w[1]) - kExpOffset;
    // A value written by hand may lack its leading bit; normalise it.
    if ((limbs[5] >> 63) == 0) {
        bool any = false;
        for (int l = 0; l < kLimbs; ++l) any = any || limbs[l] != 0;
        if (!any) {
            mpfr_custom_init_set(v, MPFR_ZERO_KIND, 0, kPrec, limbs);
            return;
        }
        while ((limbs[5] >> 63) == 0) {
            for (int l = kLimbs - 1; l > 0; --l) limbs[l] = (limbs[l] << 1) | (limbs[l - 1] >> 63);
            limbs[0] <<= 1;
            --exponent;
        }
    }
    const int kind = q->w[0] != 0 ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND;
    mpfr_custom_init_set(v, kind, exponent, kPrec, limbs);
}

}  // namespace

mpfr_ptr load(int slot, const QNumber* q) {
    RealSlot& s = tRealSlots[slot];
    unpack(&s.v, s.limbs, q);
    return &s.v;
}

mpfr_ptr scratch(int slot) {
    RealSlot& s = tRealSlots[slot];
    mpfr_custom_init_set(&s.v, MPFR_ZERO_KIND, 0, kPrec, s.limbs);
    return &s.v;
}

mpc_ptr loadc(int slot, const ComplexQ* z) {
    ComplexSlot& s = tComplexSlots[slot];
    unpack(mpc_realref(&s.z), s.re, &z->r);
    unpack(mpc_imagref(&s.z), s.im, &z->i);
    return &s.z;
}

mpc_ptr scratchc(int slot) {
    ComplexSlot& s = tComplexSlots[slot];
    mpfr_custom_init_set(mpc_realref(&s.z), MPFR_ZERO_KIND, 0, kPrec, s.re);
    mpfr_custom_init_set(mpc_imagref(&s.z), MPFR_ZERO_KIND, 0, kPrec, s.im);
    return &s.z;
}

void setLargest(QNumber* q, bool negative) {
    q->w[0] = negative ? 0xFFFF : 0;
    q->w[1] = kQExponentMax;
    q->w[2] = 0;
    for (int i = 3; i < kQWords; ++i) q->w[i] = 0xFFFF;
}

void store(mpfr_srcptr v, QNumber* q, bool reportUnderflow) {
    if (mpfr_nan_p(v)) {
        std::memset(q, 0, sizeof *q);
        qseterror(kQDomain);
        return;
    }
    if (mpfr_inf_p(v)) {
        setLargest(q, mpfr_signbit(v));
        qseterror(kQOverflow);
        return;
    }
    if (mpfr_zero_p(v)) {
        std::memset(q, 0, sizeof *q);
        return;
    }
    const long biased = long(mpfr_get_exp(v)) + kExpOffset;
    if (biased > long(kQExponentMax)) {
        setLargest(q, mpfr_signbit(v));
        qseterror(kQOverflow);
        return;
    }
    if (biased < 1) {
        std::memset(q, 0, sizeof *q);
        if (reportUnderflow) qseterror(kQUnderflow);
        return;
    }
    // Every work variable has 336-bit precision, so the significand fills the
    // top 336 bits of six limbs.
    const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(v));
    q->w[0] = mpfr_signbit(v) ? 0xFFFF : 0;
    q->w[1] = static_cast<std::uint16_t>(biased);
    q->w[2] = 0;
    std::uint16_t* s = q->w + 3;
    for (int l = 5, i = 0; l >= 1; --l, i += 4) putFourWords(limbs[l], s + i);
    s[20] = std::uint16_t(limbs[0] >> 48);
}

void storeRounded(mpfr_srcptr v, QNumber* q) {
    mpfr_ptr r = scratch(5);
    mpfr_set(r, v, MPFR_RNDN);
    store(r, q);
}

void storec(mpc_srcptr z, ComplexQ* c) {
    store(mpc_realref(z), &c->r);
    store(mpc_imagref(z), &c->i);
}

}  // namespace qlib_detail
