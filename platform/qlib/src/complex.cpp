// Complex arithmetic and elementary functions, through MPC.
#include <cstring>
#include <initializer_list>

#include "far_apart.h"
#include "work.h"

using namespace qlib_detail;

namespace {
// Each operation loads its operands into numbered MPC work slots, computes in a slot no operand
// occupies, and writes the caller's output last, which is what lets an output alias an input.
// Sums, products, quotients and the modulus go straight to MPC or MPFR; the one-argument functions
// share a helper that routes them through evaluateBounded. Zero divisors, the logarithm of zero
// and the arctangent poles are answered beforehand with a finite largest value and an error code.
constexpr mpc_rnd_t kComplexRnd = MPC_RNDNN;

bool isZero(const ComplexQ* z) { return qiszero(&z->r) && qiszero(&z->i); }

using MpcUnary = int (*)(mpc_ptr, mpc_srcptr, mpc_rnd_t);

// The lambda fixes the rounding mode and drops MPC's int return, so evaluateBounded sees a plain
// (out, in) callable. Slot 0 holds the input, so the result takes slot 1.
void complexUnary(MpcUnary f, const ComplexQ* z, ComplexQ* c) {
    mpc_ptr r = scratchc(1);
    evaluateBounded([f](mpc_ptr out, mpc_srcptr in) { f(out, in, kComplexRnd); }, loadc(0, z), r);
    storec(r, c);
}

// True when z is exactly re + i*im for the small integers given.
bool equals(const ComplexQ* z, int re, int im) {
    mpc_ptr v = loadc(0, z);
    return mpfr_cmp_si(mpc_realref(v), re) == 0 && mpfr_cmp_si(mpc_imagref(v), im) == 0;
}
}  // namespace

void qcadd(const ComplexQ* a, const ComplexQ* b, ComplexQ* c) {
    mpc_ptr r = scratchc(2);
    mpc_add(r, loadc(0, a), loadc(1, b), kComplexRnd);
    storec(r, c);
}

void qcsub(const ComplexQ* a, const ComplexQ* b, ComplexQ* c) {
    mpc_ptr r = scratchc(2);
    // Operands are swapped to give b - a: a = 1 and b = 3+i store 2+i.
    mpc_sub(r, loadc(1, b), loadc(0, a), kComplexRnd);
    storec(r, c);
}

void qcmul(const ComplexQ* a, const ComplexQ* b, ComplexQ* c) {
    // Each part with a single rounding: re = ar*br - ai*bi, im = ar*bi + ai*br.
    mpc_ptr x = loadc(0, a);
    mpc_ptr y = loadc(1, b);
    mpc_ptr r = scratchc(2);
    mpfr_fmms(mpc_realref(r), mpc_realref(x), mpc_realref(y), mpc_imagref(x), mpc_imagref(y),
              MPFR_RNDN);
    mpfr_fmma(mpc_imagref(r), mpc_realref(x), mpc_imagref(y), mpc_imagref(x), mpc_realref(y),
              MPFR_RNDN);
    storec(r, c);
}

void qcdiv(const ComplexQ* a, const ComplexQ* b, ComplexQ* c) {
    // Only the divisor is tested, so 0/0 also gives the positive largest value, whatever b's sign.
    if (isZero(a)) {
        std::memset(c, 0, sizeof *c);
        setLargest(&c->r, false);
        qseterror(kQOverflow);
        return;
    }
    mpc_ptr r = scratchc(2);
    mpc_div(r, loadc(1, b), loadc(0, a), kComplexRnd);
    storec(r, c);
}

void qcabs(const ComplexQ* z, QNumber* c) {
    mpfr_ptr r = scratch(2);
    mpc_abs(r, loadc(0, z), MPFR_RNDN);
    store(r, c);
}

void qclog(const ComplexQ* z, ComplexQ* c) {
    if (isZero(z)) {  // ln 0: -infinity, kept finite as the kit always is
        std::memset(c, 0, sizeof *c);
        setLargest(&c->r, true);
        qseterror(kQSingularity);
        return;
    }
    complexUnary(mpc_log, z, c);
}

void qcsin(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_sin, z, c); }
void qccos(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_cos, z, c); }
void qcsinh(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_sinh, z, c); }
void qccosh(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_cosh, z, c); }
void qctanh(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_tanh, z, c); }
void qcasin(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_asin, z, c); }
void qcacos(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_acos, z, c); }
void qcasinh(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_asinh, z, c); }
void qcacosh(const ComplexQ* z, ComplexQ* c) { complexUnary(mpc_acosh, z, c); }

void qcatan(const ComplexQ* z, ComplexQ* c) {
    for (int s : {1, -1}) {
        if (equals(z, 0, s)) {  // the poles at +-i
            std::memset(c, 0, sizeof *c);
            // The second argument selects the negative sign, so +i gives a positive imaginary part
            // and -i a negative one.
            setLargest(&c->i, s < 0);
            qseterror(kQSingularity);
            return;
        }
    }
    complexUnary(mpc_atan, z, c);
}

void qcatanh(const ComplexQ* z, ComplexQ* c) {
    for (int s : {1, -1}) {
        if (equals(z, s, 0)) {  // the poles at +-1
            std::memset(c, 0, sizeof *c);
            setLargest(&c->r, s < 0);
            qseterror(kQSingularity);
            return;
        }
    }
    complexUnary(mpc_atanh, z, c);
}
