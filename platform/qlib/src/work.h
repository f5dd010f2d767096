// Conversion between QNumber and MPFR values, on per-thread work variables
// whose significands live in fixed arrays, so no call allocates.
#pragma once

#include <mpc.h>
#include <mpfr.h>

#include "qlib/qlib.h"

namespace qlib_detail {

constexpr mpfr_prec_t kPrec = kQSignificandBits;
constexpr int kLimbs = 6;  // 336 bits rounded up to 64-bit limbs
// MPFR exponent of a value x is E with x = 0.1f... * 2^E, so [1, 2) has E = 1.
constexpr long kExpOffset = static_cast<long>(kQExponentBias) - 1;

static_assert(sizeof(mp_limb_t) == 8, "the word packing assumes 64-bit limbs");

// A real work variable: index 0..kRealSlots-1.
constexpr int kRealSlots = 6;
mpfr_ptr load(int slot, const QNumber* q);
mpfr_ptr scratch(int slot);

// A complex work variable built from two QNumbers.
constexpr int kComplexSlots = 4;
mpc_ptr loadc(int slot, const ComplexQ* z);
mpc_ptr scratchc(int slot);

// Writes v into q with the kit's range rules: NaN gives 0 and the domain code,
// an infinity or a too-large exponent the signed largest value and the
// overflow code, a too-small exponent 0 (with the underflow code only when
// reportUnderflow is set).
void store(mpfr_srcptr v, QNumber* q, bool reportUnderflow = false);
void storec(mpc_srcptr z, ComplexQ* c);

void setLargest(QNumber* q, bool negative);

// An MPFR number of a precision of its own (the work variables above hold
// the kit's 336 bits), freed with it: for sums held exactly and for working
// at more bits than the kit keeps. store() takes it through a work variable.
class Owned {
public:
    explicit Owned(mpfr_prec_t bits) { mpfr_init2(v_, bits < MPFR_PREC_MIN ? MPFR_PREC_MIN : bits); }
    ~Owned() { mpfr_clear(v_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    mpfr_ptr get() { return v_; }
    operator mpfr_ptr() { return v_; }
    mpfr_prec_t bits() const { return mpfr_get_prec(v_); }

private:
    mpfr_t v_;
};

// v rounded once to the kit's precision and stored with store()'s rules.
void storeRounded(mpfr_srcptr v, QNumber* q);
inline bool isNegative(const QNumber* q) { return q->w[0] != 0 && q->w[1] != 0; }

}  // namespace qlib_detail
