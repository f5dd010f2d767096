// Function-table rows for the circular and hyperbolic functions and their
// inverses. Circular arguments and inverse results follow the angle mode,
// complex ones too (both parts are in the mode's unit), and the angle mode
// itself changes only when the user changes it.
#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// Radians per unit of the angle mode (pi/180, pi/200) and its reciprocal,
// each rounded once: a conversion is one multiplication, where a division
// would cost several times as much on every circular function.
struct AngleFactors {
    QNumber toRadians;
    QNumber fromRadians;
};

AngleFactors FactorsOver(double units) {
    AngleFactors f;
    const QNumber u = QFromDouble(units);
    qdiv(&u, &kQPi, &f.toRadians);    // pi / units
    qdiv(&kQPi, &u, &f.fromRadians);  // units / pi
    return f;
}

const AngleFactors* Factors(int angleMode) {
    static const AngleFactors degrees = FactorsOver(180);
    static const AngleFactors grads = FactorsOver(200);
    if (angleMode == kAngleDegrees) return &degrees;
    if (angleMode == kAngleGrads) return &grads;
    return nullptr;
}

void ToRadians(QNumber* angle, int angleMode) {
    if (const AngleFactors* f = Factors(angleMode)) qmul(angle, &f->toRadians, angle);
}

void FromRadians(QNumber* angle, int angleMode) {
    if (const AngleFactors* f = Factors(angleMode)) qmul(angle, &f->fromRadians, angle);
}

// |pi/2 - |x|| <= 1e-64: the right angles of the tangent.
bool IsRightAngle(const QNumber& x) {
    static const QNumber halfPi = [] {
        QNumber h;
        qmul(&kQPi, &kQHalf, &h);
        return h;
    }();
    QNumber absX = x;
    qabsolute(&absX);
    QNumber gap;
    qsub(&absX, &halfPi, &gap);
    return IsNegligible(gap);
}

// When the angle is a whole number of quarter turns (90 degrees, 100 grads or
// pi/2): true, with the number of quarter turns modulo 4.
bool IsQuarterTurns(const QNumber& angle, int angleMode, int* quadrant) {
    static const QNumber ninety = QFromDouble(90);
    static const QNumber hundred = QFromDouble(100);
    static const QNumber halfPi = [] {
        QNumber h;
        qmul(&kQPi, &kQHalf, &h);
        return h;
    }();
    const QNumber* quarter = angleMode == kAngleDegrees ? &ninety : angleMode == kAngleGrads ? &hundred : &halfPi;
    // A quarter turn of 90 degrees or 100 grads is whole, and so is every
    // multiple of it: an angle with a fraction is none, without dividing.
    int unused = 0;
    if (angleMode != kAngleRadians && !WholeQuadrant(angle, &unused)) return false;
    QNumber turns;
    qdiv(quarter, &angle, &turns);
    if (qiszero(&turns) && !qiszero(&angle)) return false;  // too small to count
    return WholeQuadrant(turns, quadrant);
}

// An angle this large or larger is reduced before use. Below it, the
// argument's own rounding and its conversion to radians move it by less than
// 2^-270 (the kit's functions reduce radians exactly), far below any digit
// shown; above it they would move it by whole degrees or turns.
constexpr int kReducedFromBits = 64;

// Whole turns taken off a real angle of 2^64 or more, the angle read as the
// decimal it stands for: 1E150 degrees is 280 degrees exactly (10^k mod 360
// is 280 for every k >= 3), and 1E150 radians is 10^150 less the whole turns
// of a 2 pi known to enough bits, never what is left of its rounding to the
// kit's 336 bits, which is nothing (sin 0, cos 1).
void TakeOffWholeTurns(QNumber* angle, int angleMode) {
    if (angle->w[1] == 0 || static_cast<int>(angle->w[1]) - kQExponentBias < kReducedFromBits) return;
    if (angleMode == kAngleDegrees)
        qdecimalremainder(angle, 360, angle);
    else if (angleMode == kAngleGrads)
        qdecimalremainder(angle, 400, angle);
    else
        qradianremainder(angle, angle);
}

}  // namespace

int ZorvexCore::AngleArgumentEntry(ComplexQ* operands, int* count, int first, Circular kind) {
    if (!HasOperands(count, first, 1)) return 0;
    ComplexQ z = operands[--*count];
    const bool real = IsRealQ(z);
    if (real) {
        qzero(&z.i);
        TakeOffWholeTurns(&z.r, m_nAngleMode);
        int quadrant = 0;
        if (IsQuarterTurns(z.r, m_nAngleMode, &quadrant)) {
            // Whole quarter turns have exact values: sin 180 is 0, not the
            // rounding residue of pi, and tan 270 is a pole like tan 90.
            static const int kSin[4] = {0, 1, 0, -1};
            static const int kCos[4] = {1, 0, -1, 0};
            const ComplexQ sine = ComplexFromDouble(kSin[quadrant]);
            const ComplexQ cosine = ComplexFromDouble(kCos[quadrant]);
            ComplexQ result = ComplexZero();
            switch (kind) {
                case Circular::kSin: result = sine; break;
                case Circular::kCos: result = cosine; break;
                case Circular::kTan:
                    if (kCos[quadrant] == 0) {
                        m_nError = kErrInvalidParameter;
                        return 0;
                    }
                    break;  // 0
                // The poles of sec and csc are poles, as tan's are, not a
                // division by zero the user typed.
                case Circular::kSec:
                case Circular::kCsc: {
                    const int divisor = kind == Circular::kSec ? kCos[quadrant] : kSin[quadrant];
                    if (divisor == 0)
                        m_nError = kErrInvalidParameter;
                    else
                        result = ComplexFromDouble(divisor);  // 1/1 and 1/-1
                    break;
                }
            }
            operands[(*count)++] = result;
            return 1;
        }
        ToRadians(&z.r, m_nAngleMode);
    } else {
        // A complex angle is in the unit the strip shows, as a real one is:
        // sin(i) in degrees is sin(i*pi/180).
        ToRadians(&z.r, m_nAngleMode);
        ToRadians(&z.i, m_nAngleMode);
    }
    if (kind == Circular::kTan && real && IsRightAngle(z.r)) {
        m_nError = kErrInvalidParameter;
        return 0;
    }
    ComplexQ result;
    switch (kind) {
        case Circular::kSin: result = ComplexSinQ(z); break;
        case Circular::kCos: result = ComplexCosQ(z); break;
        case Circular::kTan: result = ComplexTanQ(z); break;
        case Circular::kSec: result = ComplexSecQ(z); break;
        case Circular::kCsc: result = ComplexCscQ(z); break;
    }
    operands[(*count)++] = result;
    return 1;
}

int ZorvexCore::AngleResultEntry(ComplexQ* operands, int* count, int first,
                                 ComplexQ (ZorvexCore::*function)(ComplexQ)) {
    if (!HasOperands(count, first, 1)) return 0;
    const ComplexQ z = operands[--*count];
    ComplexQ w = (this->*function)(z);
    // A complex angle comes back in the strip's unit too: asin(2) in
    // degrees is 90 - 75.456...i, never a radian value under DEG.
    if (IsRealQ(w)) qzero(&w.i);
    FromRadians(&w.r, m_nAngleMode);
    FromRadians(&w.i, m_nAngleMode);
    operands[(*count)++] = w;
    return 1;
}

ComplexQ ZorvexCore::AngleOfPointQ(const QNumber* y, const QNumber* x) {
    // The quadrant comes from the signs of both coordinates, which atan(y/x)
    // has lost: (-3, 4) lies at 126.87 degrees, not at -53.13.
    ComplexQ angle = ComplexZero();
    qatan2(y, x, &angle.r);
    FromRadians(&angle.r, m_nAngleMode);
    return angle;
}

int ZorvexCore::HyperbolicEntry(ComplexQ* operands, int* count, int first,
                                ComplexQ (ZorvexCore::*function)(ComplexQ), bool inverse) {
    if (!HasOperands(count, first, 1)) return 0;
    ComplexQ z = operands[--*count];
    if (!inverse && IsRealQ(z)) qzero(&z.i);
    ComplexQ w = (this->*function)(z);
    if (inverse && IsRealQ(w)) qzero(&w.i);
    operands[(*count)++] = w;
    return 1;
}

int ZorvexCore::EntrySin(ComplexQ* o, int* c, int f) { return AngleArgumentEntry(o, c, f, Circular::kSin); }
int ZorvexCore::EntryCos(ComplexQ* o, int* c, int f) { return AngleArgumentEntry(o, c, f, Circular::kCos); }
int ZorvexCore::EntryTan(ComplexQ* o, int* c, int f) { return AngleArgumentEntry(o, c, f, Circular::kTan); }
int ZorvexCore::EntrySec(ComplexQ* o, int* c, int f) { return AngleArgumentEntry(o, c, f, Circular::kSec); }
int ZorvexCore::EntryCsc(ComplexQ* o, int* c, int f) { return AngleArgumentEntry(o, c, f, Circular::kCsc); }

int ZorvexCore::EntryAsin(ComplexQ* o, int* c, int f) { return AngleResultEntry(o, c, f, &ZorvexCore::ComplexAsinQ); }
int ZorvexCore::EntryAcos(ComplexQ* o, int* c, int f) { return AngleResultEntry(o, c, f, &ZorvexCore::ComplexAcosQ); }
int ZorvexCore::EntryAtan(ComplexQ* o, int* c, int f) { return AngleResultEntry(o, c, f, &ZorvexCore::ComplexAtanQ); }
int ZorvexCore::EntryAsec(ComplexQ* o, int* c, int f) { return AngleResultEntry(o, c, f, &ZorvexCore::ComplexAsecQ); }
int ZorvexCore::EntryAcsc(ComplexQ* o, int* c, int f) { return AngleResultEntry(o, c, f, &ZorvexCore::ComplexAcscQ); }

int ZorvexCore::EntrySinh(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexSinhQ, false); }
int ZorvexCore::EntryCosh(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexCoshQ, false); }
int ZorvexCore::EntryTanh(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexTanhQ, false); }
int ZorvexCore::EntrySech(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexSechQ, false); }
int ZorvexCore::EntryCsch(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexCschQ, false); }

int ZorvexCore::EntryAsinh(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexAsinhQ, true); }
int ZorvexCore::EntryAcosh(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexAcoshQ, true); }
int ZorvexCore::EntryAtanh(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexAtanhQ, true); }
int ZorvexCore::EntryAsech(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexAsechQ, true); }
int ZorvexCore::EntryAcsch(ComplexQ* o, int* c, int f) { return HyperbolicEntry(o, c, f, &ZorvexCore::ComplexAcschQ, true); }
