// Extended-precision complex operations. Each wrapper runs the kit and turns a
// kit fault (new, or left from an earlier uncleared step) into the engine's
// error for it (KitFaultError: an overflow, or invalid parameters; a
// division by zero in the division itself); the value the kit wrote is
// returned all the same.
#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

ComplexQ One() { return ComplexReal(kQOne); }

}  // namespace

#define ZORVEX_KIT_UNARY(Name, kitCall)          \
    ComplexQ ZorvexCore::Name(ComplexQ z) {      \
        ComplexQ result = ComplexZero();         \
        kitCall(&z, &result);                    \
        if (qerrorflag()) m_nError = KitFaultError({z}); \
        return result;                           \
    }

ZORVEX_KIT_UNARY(ComplexAcoshQ, qcacosh)
ZORVEX_KIT_UNARY(ComplexAtanhQ, qcatanh)

#undef ZORVEX_KIT_UNARY

namespace {
bool Everywhere(const QNumber&) { return true; }
bool Positive(const QNumber& x) { return !qiszero(&x) && !IsNegative(x); }
bool WithinOne(const QNumber& x) {
    QNumber a = x;
    qabsolute(&a);
    return qcompare(&a, &kQOne) <= 0;
}
}  // namespace

// Real arguments take the kit's real functions: the same correctly rounded
// values as the complex ones, at a fraction of their cost.
#define ZORVEX_KIT_UNARY_REAL_FIRST(Name, kitCall, realCall, realDomain) \
    ComplexQ ZorvexCore::Name(ComplexQ z) {                              \
        ComplexQ result = ComplexZero();                                 \
        if (qiszero(&z.i) && realDomain(z.r)) {                          \
            realCall(&z.r, &result.r);                                   \
        } else {                                                         \
            kitCall(&z, &result);                                        \
        }                                                                \
        if (qerrorflag()) m_nError = KitFaultError({z});            \
        return result;                                                   \
    }

ZORVEX_KIT_UNARY_REAL_FIRST(ComplexLogQ, qclog, qlog, Positive)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexSinQ, qcsin, qsin, Everywhere)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexCosQ, qccos, qcos, Everywhere)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexAsinQ, qcasin, qasin, WithinOne)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexAcosQ, qcacos, qacos, WithinOne)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexAtanQ, qcatan, qatan, Everywhere)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexSinhQ, qcsinh, qsinh, Everywhere)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexCoshQ, qccosh, qcosh, Everywhere)
ZORVEX_KIT_UNARY_REAL_FIRST(ComplexAsinhQ, qcasinh, qasinh, Everywhere)

#undef ZORVEX_KIT_UNARY_REAL_FIRST

// The kit's binary operations take their operands in its own order:
// qcsub and qcdiv compute second minus first and second over first.
#define ZORVEX_KIT_BINARY(Name, kitCall, x, y)                \
    ComplexQ ZorvexCore::Name(ComplexQ a, ComplexQ b) {      \
        ComplexQ result = ComplexZero();                     \
        kitCall(&x, &y, &result);                            \
        if (qerrorflag()) m_nError = KitFaultError({a, b}); \
        return result;                                       \
    }

ZORVEX_KIT_BINARY(ComplexAddQ, qcadd, a, b)
ZORVEX_KIT_BINARY(ComplexSubQ, qcsub, b, a)
ZORVEX_KIT_BINARY(ComplexMulQ, qcmul, a, b)
ZORVEX_KIT_BINARY(ComplexPowQ, qcpow, a, b)

#undef ZORVEX_KIT_BINARY

namespace {
bool IsZeroQ(const ComplexQ& z) { return qiszero(&z.r) && qiszero(&z.i); }
}  // namespace

// A division by zero says so ("Division error", as in matrix mode and on
// the graphs), not that the operands were invalid.
ComplexQ ZorvexCore::ComplexDivQ(ComplexQ a, ComplexQ b) {
    ComplexQ result = ComplexZero();
    qcdiv(&b, &a, &result);
    if (qerrorflag()) m_nError = IsZeroQ(b) ? kErrDivision : KitFaultError({a, b});
    return result;
}

ComplexQ ZorvexCore::ComplexReciprocalQ(ComplexQ z) {
    ComplexQ result = ComplexZero();
    ComplexQ one = One();
    qcdiv(&z, &one, &result);
    if (qerrorflag()) m_nError = IsZeroQ(z) ? kErrDivision : KitFaultError({z});
    return result;
}

ComplexQ ZorvexCore::ComplexAbsQ(ComplexQ z) {
    ComplexQ result = ComplexZero();
    qcabs(&z, &result.r);
    if (qerrorflag()) m_nError = KitFaultError({z});
    return result;
}

namespace {

// 1 / t by the kit, into a zeroed result.
ComplexQ KitReciprocal(const ComplexQ& t) {
    ComplexQ result = ComplexZero();
    ComplexQ one = One();
    qcdiv(&t, &one, &result);
    return result;
}

}  // namespace

// Reciprocal functions: the inner wrapper reports its own fault, the division
// is tested again here.
#define ZORVEX_RECIPROCAL_OF(Name, Inner)                               \
    ComplexQ ZorvexCore::Name(ComplexQ z) {                             \
        const ComplexQ inner = Inner(z);                                \
        ComplexQ result = KitReciprocal(inner);                         \
        if (qerrorflag()) m_nError = KitFaultError({z, inner});         \
        return result;                                                  \
    }

ZORVEX_RECIPROCAL_OF(ComplexCscQ, ComplexSinQ)
ZORVEX_RECIPROCAL_OF(ComplexSecQ, ComplexCosQ)
ZORVEX_RECIPROCAL_OF(ComplexCschQ, ComplexSinhQ)
ZORVEX_RECIPROCAL_OF(ComplexSechQ, ComplexCoshQ)

#undef ZORVEX_RECIPROCAL_OF

// Inverse reciprocal functions: the inverse function of 1/z.
#define ZORVEX_INVERSE_OF_RECIPROCAL(Name, Inner)          \
    ComplexQ ZorvexCore::Name(ComplexQ z) {                \
        ComplexQ result = Inner(KitReciprocal(z));         \
        if (qerrorflag()) m_nError = KitFaultError({z});   \
        return result;                                     \
    }

ZORVEX_INVERSE_OF_RECIPROCAL(ComplexAcscQ, ComplexAsinQ)
ZORVEX_INVERSE_OF_RECIPROCAL(ComplexAsecQ, ComplexAcosQ)
ZORVEX_INVERSE_OF_RECIPROCAL(ComplexAcschQ, ComplexAsinhQ)
ZORVEX_INVERSE_OF_RECIPROCAL(ComplexAsechQ, ComplexAcoshQ)

#undef ZORVEX_INVERSE_OF_RECIPROCAL

// tan(x + iy) = (sin 2x + i sinh 2y) / (2 (cos^2 x + sinh^2 y)). For |y| >= 1
// numerator and denominator are divided by sinh^2 y, which keeps the terms in
// range; 1/sinh y is formed from exp(-|y|) so that a large negative y cannot
// overflow.
ComplexQ ZorvexCore::ComplexTanQ(ComplexQ z) {
    ComplexQ result = ComplexZero();
    if (qiszero(&z.i)) {
        // On the real line the kit's tangent is correctly rounded.
        qtan(&z.r, &result.r);
        if (qerrorflag()) m_nError = KitFaultError({z});
        return result;
    }
    QNumber absY = z.i;
    qabsolute(&absY);

    QNumber twoX, sin2x, cosX;
    qmul(&kQTwo, &z.r, &twoX);
    qsin(&twoX, &sin2x);
    qcos(&z.r, &cosX);
    QNumber cosX2;
    qmul(&cosX, &cosX, &cosX2);
    QNumber halfSin2x;
    qmul(&kQHalf, &sin2x, &halfSin2x);

    if (qcompare(&absY, &kQOne) < 0) {
        QNumber sinhY, sinhY2, d;
        qsinh(&z.i, &sinhY);
        qmul(&sinhY, &sinhY, &sinhY2);
        qadd(&cosX2, &sinhY2, &d);
        QNumber twoY, sinh2y, halfSinh2y;
        qmul(&kQTwo, &z.i, &twoY);
        qsinh(&twoY, &sinh2y);
        qmul(&kQHalf, &sinh2y, &halfSinh2y);
        qdiv(&d, &halfSin2x, &result.r);
        qdiv(&d, &halfSinh2y, &result.i);
    } else {
        QNumber minusAbsY, e, e2, oneMinusE2, twoE, s;
        qsub(&absY, &kQZero, &minusAbsY);
        qexp(&minusAbsY, &e);
        qmul(&e, &e, &e2);
        qsub(&e2, &kQOne, &oneMinusE2);
        qmul(&kQTwo, &e, &twoE);
        qdiv(&oneMinusE2, &twoE, &s);  // 1 / sinh|y|
        if (IsNegative(z.i)) qsub(&s, &kQZero, &s);
        QNumber s2, cosX2s2, denominator;
        qmul(&s, &s, &s2);
        qmul(&cosX2, &s2, &cosX2s2);
        qadd(&kQOne, &cosX2s2, &denominator);
        QNumber realNumerator, tanhY, cothY;
        qmul(&halfSin2x, &s2, &realNumerator);
        qdiv(&denominator, &realNumerator, &result.r);
        qtanh(&z.i, &tanhY);
        qdiv(&tanhY, &kQOne, &cothY);
        qdiv(&denominator, &cothY, &result.i);
    }
    if (qerrorflag()) m_nError = KitFaultError({z});
    return result;
}

// tanh z = -i tan(iz). Far from the imaginary axis the value is +-1 plus an
// imaginary part of about e^(-2|x|): the kit's complex tanh hunts for that
// part's digits at ever higher precision (seconds at |x| = 1e5, minutes at
// 1e6), so there the tangent's own form above gives it, through exp(-2|x|),
// at once. Near the axis the kit's correctly rounded tanh stays.
ComplexQ ZorvexCore::ComplexTanhQ(ComplexQ z) {
    static const QNumber kNearTheAxis = QFromDouble(64);
    QNumber absX = z.r;
    qabsolute(&absX);
    ComplexQ result = ComplexZero();
    if (qiszero(&z.i)) {
        qtanh(&z.r, &result.r);
    } else if (qcompare(&absX, &kNearTheAxis) <= 0) {
        qctanh(&z, &result);
    } else {
        ComplexQ iz;
        qsub(&z.i, &kQZero, &iz.r);  // iz = -y + ix
        iz.i = z.r;
        const ComplexQ t = ComplexTanQ(iz);
        result.r = t.i;  // -i (a + bi) = b - ai
        qsub(&t.r, &kQZero, &result.i);
    }
    if (qerrorflag()) m_nError = KitFaultError({z});
    return result;
}

namespace {

bool AboveFactorialLimit(const QNumber& n) {
    static const QNumber limit = QFromDouble(ZorvexCore::kFactorialLimit);
    return qcompare(&n, &limit) > 0;
}

// floor(n)! for n <= the limit; 1 below 1.
QNumber FactorialOf(const QNumber& n) {
    QNumber product = kQOne;
    QNumber k = kQOne;
    while (qcompare(&k, &n) <= 0) {
        qmul(&k, &product, &product);
        qadd(&k, &kQOne, &k);
    }
    return product;
}

}  // namespace

void ZorvexCore::FactorialQ(ComplexQ* out, const QNumber* n) {
    *out = ComplexZero();
    if (AboveFactorialLimit(*n)) {
        m_nError = kErrInvalidParameter;
        return;
    }
    out->r = FactorialOf(*n);
}

void ZorvexCore::PermutationsQ(ComplexQ* out, const QNumber* n, const QNumber* r) {
    *out = ComplexZero();
    QNumber d;
    qsub(r, n, &d);  // n - r
    if (AboveFactorialLimit(*n) || AboveFactorialLimit(d)) {
        m_nError = kErrInvalidParameter;
        return;
    }
    QNumber nFactorial = FactorialOf(*n);
    QNumber dFactorial = FactorialOf(d);
    qdiv(&dFactorial, &nFactorial, &out->r);
}

void ZorvexCore::CombinationsQ(ComplexQ* out, const QNumber* n, const QNumber* r) {
    *out = ComplexZero();
    QNumber d;
    qsub(r, n, &d);  // n - r
    if (AboveFactorialLimit(*n) || AboveFactorialLimit(d) || AboveFactorialLimit(*r)) {
        m_nError = kErrInvalidParameter;
        return;
    }
    ComplexQ permutations;
    PermutationsQ(&permutations, n, r);
    QNumber rFactorial = FactorialOf(*r);
    qdiv(&rFactorial, &permutations.r, &out->r);
}
