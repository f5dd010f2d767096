/*
 * Wraps the number kit's pointer-based calls in functions that take and return values, and adds
 * tests for size, sign and wholeness. Arithmetic goes through Apply, with the operands put in the
 * order the kit expects. The two wholeness tests read the exponent and significand words directly,
 * so they add no rounding. KitFaultError reads the error code the kit holds, so it belongs after
 * the failed operation.
 */
#include "q_helpers.h"

#include "engine/errors.h"
#include "engine/text_utils.h"

namespace engine_detail {

const QNumber& RealTolerance() {
    // Built on the first call and kept from then on, so callers may hold the reference.
    static const QNumber tolerance = QFromDouble(1e-64);
    return tolerance;
}

QNumber QFromDouble(double d) {
    QNumber q;
    DoubleToQ(&d, &q);
    return q;
}

double DoubleFromQ(const QNumber& q) {
    double d = 0;
    QToDouble(&q, &d);
    return d;
}

QNumber QFromInt(long long v) {
    // Integers up to 2^53 convert exactly through a double; the engine never
    // builds larger ones this way.
    return QFromDouble(static_cast<double>(v));
}

ComplexQ ComplexZero() {
    ComplexQ z;
    qzero(&z.r);
    qzero(&z.i);
    return z;
}

ComplexQ ComplexReal(const QNumber& r) {
    ComplexQ z;
    qcopy(&r, &z.r);
    qzero(&z.i);
    return z;
}

ComplexQ ComplexFromDouble(double d) { return ComplexReal(QFromDouble(d)); }

bool IsNegligible(const QNumber& v) {
    // qabsolute works in place, so the caller's value is copied first.
    QNumber a = v;
    qabsolute(&a);
    return qcompare(&a, &RealTolerance()) <= 0;
}

bool IsBelowTolerance(const QNumber& v) {
    QNumber a = v;
    qabsolute(&a);
    return qcompare(&a, &RealTolerance()) < 0;
}

bool IsNegative(const QNumber& v) { return qcompare(&v, &kQZero) < 0; }

int KitFaultError(std::initializer_list<ComplexQ> operands) {
    if (qerrorcode() != kQOverflow) return kErrInvalidParameter;
    for (const ComplexQ& z : operands)
        if (qiszero(&z.r) && qiszero(&z.i)) return kErrInvalidParameter;
    return kErrOverflow;
}

bool WholeQuadrant(const QNumber& v, int* quadrant) {
    *quadrant = 0;
    if (v.w[1] == 0) return true;
    // Bit b of the significand, b = 0 being the leading bit (weight 2^exponent).
    auto bit = [&v](int b) { return (v.w[3 + b / 16] >> (15 - b % 16)) & 1; };
    const int exponent = static_cast<int>(v.w[1]) - kQExponentBias;
    if (exponent < 0) return false;
    for (int b = exponent + 1; b < kQSignificandBits; ++b) {
        if (bit(b)) return false;  // a fraction
    }
    int units = 0;  // the two lowest integer bits
    // The range tests keep bit() inside the significand; integer bits past its end count as 0. For
    // -5, exponent 2 and bits 101 give units 1, and the sign makes it 4 - 1 = 3.
    if (exponent < kQSignificandBits) units = bit(exponent);
    if (exponent >= 1 && exponent - 1 < kQSignificandBits) units += 2 * bit(exponent - 1);
    *quadrant = v.w[0] != 0 ? (4 - units) % 4 : units;
    return true;
}

bool NearlyWholeQ(const QNumber& v) {
    if (v.w[1] == 0) return false;
    auto bit = [&v](int b) { return (v.w[3 + b / 16] >> (15 - b % 16)) & 1; };
    const int exponent = static_cast<int>(v.w[1]) - kQExponentBias;
    if (exponent < -1) return false;  // |v| < 1/2: nearest to 0
    const int first = exponent + 1;   // the first bit of the fraction
    // The fraction starts inside the margin, so no bit is left to test.
    if (first >= kNegligibleImaginaryPlaces) return true;
    const int value = bit(first);
    if (exponent == -1 && value == 0) return false;  // in [1/2, 1): near 1 only with all ones
    // All zeros lies just past a whole number, all ones just short of the next; 2.5 has fraction
    // bits 1, 0 and fails here.
    for (int b = first + 1; b < kNegligibleImaginaryPlaces; ++b) {
        if (bit(b) != value) return false;
    }
    return true;
}

namespace {

// One of the kit's two-operand operations, by value.
QNumber Apply(void (*operation)(const QNumber*, const QNumber*, QNumber*), const QNumber& first,
              const QNumber& second) {
    QNumber c;
    operation(&first, &second, &c);
    return c;
}

}  // namespace

QNumber QAdd(const QNumber& a, const QNumber& b) { return Apply(qadd, a, b); }
// The kit gets b first: 5 - 3 goes in as (3, 5).
QNumber QSubtract(const QNumber& a, const QNumber& b) { return Apply(qsub, b, a); }
QNumber QMultiply(const QNumber& a, const QNumber& b) { return Apply(qmul, a, b); }
QNumber QDivide(const QNumber& a, const QNumber& b) { return Apply(qdiv, b, a); }

}  // namespace engine_detail
