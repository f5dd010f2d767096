// The rows of the complex double table: each takes its operands from the top
// of the evaluator's operand array, computes with the kernels and stores the
// result or an error code.
//
// What sets them apart from plain complex arithmetic: the circular rows follow
// the angle mode (a complex argument or result is read in radians for that one
// row; the mode itself is the user's and never changes here), some rows round their real part to 12 decimals so that
// sin 180 degrees is 0 and sin 30 degrees exactly 0.5, tan, sec and csc refuse
// real arguments at their poles, and "^" goes through "root".
#include <cmath>
#include <cstdint>

#include "engine/decimal_rounding.h"
#include "engine/zorvex_core.h"
#include "word_value.h"

using namespace engine_detail;

namespace {

constexpr double kEntryPi = 3.141592653589793;
constexpr double kEntryHalfPi = 1.5707963267948966;
constexpr double kPowerRangeLimit = 709.78;  // ln|a| * |b| at or above: beyond the double range
constexpr double kLargestFactorial = 170;  // largest n with a finite n!
constexpr double kRootResidue = 1e-12;     // imaginary residue of "root" dropped below this
constexpr int kRoundedDecimals = 12;

// How a circular row treats the angle mode.
enum class Angle {
    kNone,
    kArgument,            // the real part of the argument is an angle
    kResultSwitchBefore,  // a complex argument is read in radians
    kResultSwitchAfter,   // a complex result is given in radians
};

// Real arguments where a row has a pole.
enum class Pole {
    kNone,
    kOddHalfPi,  // tan, sec: odd multiples of pi/2
    kPi,         // csc: multiples of pi, 0 included
};

struct UnaryRow {
    ComplexD (*kernel)(ComplexD);
    int error;  // stored when the result has a NaN part; 0: stored as it comes
    Angle angle;
    bool rounds;
    Pole pole;
};

using Z = ZorvexCore;

// clang-format off
constexpr UnaryRow kSinRow   {&Z::ComplexSinD,   kErrSin,       Angle::kArgument,           true,  Pole::kNone};
constexpr UnaryRow kCosRow   {&Z::ComplexCosD,   kErrCos,       Angle::kArgument,           true,  Pole::kNone};
constexpr UnaryRow kTanRow   {&Z::ComplexTanD,   kErrTan,       Angle::kArgument,           true,  Pole::kOddHalfPi};
constexpr UnaryRow kCotRow   {&Z::ComplexCotD,   kErrCotan,     Angle::kArgument,           false, Pole::kNone};
constexpr UnaryRow kSecRow   {&Z::ComplexSecD,   kErrSec,       Angle::kArgument,           true,  Pole::kOddHalfPi};
constexpr UnaryRow kCscRow   {&Z::ComplexCscD,   kErrCsc,       Angle::kArgument,           true,  Pole::kPi};
constexpr UnaryRow kAsinRow  {&Z::ComplexAsinD,  kErrArcsin,    Angle::kResultSwitchAfter,  false, Pole::kNone};
constexpr UnaryRow kAcosRow  {&Z::ComplexAcosD,  kErrArccos,    Angle::kResultSwitchBefore, false, Pole::kNone};
constexpr UnaryRow kAtanRow  {&Z::ComplexAtanD,  kErrArctan,    Angle::kResultSwitchBefore, false, Pole::kNone};
constexpr UnaryRow kAcotRow  {&Z::ComplexAcotD,  kErrArccot,    Angle::kResultSwitchBefore, false, Pole::kNone};
constexpr UnaryRow kAsecRow  {&Z::ComplexAsecD,  kErrArcSec,    Angle::kResultSwitchAfter,  false, Pole::kNone};
constexpr UnaryRow kAcscRow  {&Z::ComplexAcscD,  kErrArcCsc,    Angle::kResultSwitchAfter,  false, Pole::kNone};
constexpr UnaryRow kAcschRow {&Z::ComplexAcschD, kErrArcCsch,   Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kSqrtRow  {&Z::ComplexSqrtD,  kErrSquareRoot, Angle::kNone,              false, Pole::kNone};
constexpr UnaryRow kLnRow    {&Z::ComplexLogD,   0,             Angle::kNone,               true,  Pole::kNone};
constexpr UnaryRow kLgRow    {&Z::ComplexLog10D, 0,             Angle::kNone,               true,  Pole::kNone};
constexpr UnaryRow kExpRow   {&Z::ComplexExpD,   0,             Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kSinhRow  {&Z::ComplexSinhD,  kErrSinh,      Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kCoshRow  {&Z::ComplexCoshD,  kErrCosh,      Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kTanhRow  {&Z::ComplexTanhD,  kErrTanh,      Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kCothRow  {&Z::ComplexCothD,  kErrCotanh,    Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kSechRow  {&Z::ComplexSechD,  kErrSech,      Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kCschRow  {&Z::ComplexCschD,  kErrCsch,      Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kAsinhRow {&Z::ComplexAsinhD, kErrArcsinh,   Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kAcoshRow {&Z::ComplexAcoshD, kErrArccosh,   Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kAtanhRow {&Z::ComplexAtanhD, kErrArctanh,   Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kAcothRow {&Z::ComplexAcothD, kErrArccoth,   Angle::kNone,               false, Pole::kNone};
constexpr UnaryRow kAsechRow {&Z::ComplexAsechD, kErrArcSech,   Angle::kNone,               false, Pole::kNone};
// clang-format on

bool HasNaNPart(ComplexD z) { return std::isnan(z.x) || std::isnan(z.y); }

bool HasOperandsD(ZorvexCore& engine, const int* count, int first, int arity) {
    if (*count - first < arity) {
        engine.m_nError = kErrSyntax;
        return false;
    }
    return true;
}

double ToRadians(double angle, int mode) {
    if (mode == kAngleDegrees) return (angle * kEntryPi) / 180;
    if (mode == kAngleGrads) return (angle * kEntryPi) / 200;
    return angle;
}

double FromRadians(double angle, int mode) {
    if (mode == kAngleDegrees) return (angle * 180) / kEntryPi;
    if (mode == kAngleGrads) return (angle * 200) / kEntryPi;
    return angle;
}

// A real argument (in radians) that sits on a pole: the argument measured in
// quarter or half turns is, to 13 decimals, a whole number of the pole's kind.
bool IsAtPole(double radians, Pole pole) {
    const double q = std::fabs(radians) / (pole == Pole::kPi ? kEntryPi : kEntryHalfPi);
    if (!(q < 2147483648.0)) return false;  // no whole turn count fits an int: never a pole
    const auto k = static_cast<std::int32_t>(std::nearbyint(q));
    // The pole at 0 is 0 itself: a tiny angle has a value (csc 1E-20).
    if (k == 0) return q == 0 && pole == Pole::kPi;
    if (RoundToDecimalPlaces(q, 13) != static_cast<double>(k)) return false;
    return pole == Pole::kPi || k % 2 != 0;
}

// Replaces the top operand by r, or removes it and reports `error` when r has
// a NaN part (for rows that report one).
int StoreUnary(ZorvexCore& engine, ComplexD* operands, int* count, ComplexD r, const UnaryRow& row) {
    if (row.error != 0 && HasNaNPart(r)) {
        --*count;
        engine.m_nError = row.error;
        return 0;
    }
    if (row.rounds) r.x = RoundToDecimalPlaces(r.x, kRoundedDecimals);
    operands[*count - 1] = r;
    return 1;
}

int ApplyUnaryRow(ZorvexCore& engine, ComplexD* operands, int* count, int first, const UnaryRow& row) {
    if (!HasOperandsD(engine, count, first, 1)) return 0;
    ComplexD z = operands[*count - 1];
    // The mode of this one row: radians where a complex value is met.
    int mode = engine.m_nAngleMode;

    switch (row.angle) {
        case Angle::kNone:
            return StoreUnary(engine, operands, count, row.kernel(z), row);

        case Angle::kArgument:
            // The imaginary part is never converted: a complex argument is read
            // in radians.
            if (z.y != 0) mode = kAngleRadians;
            z.x = ToRadians(z.x, mode);
            if (row.pole != Pole::kNone && z.y == 0 && IsAtPole(z.x, row.pole)) {
                --*count;
                engine.m_nError = row.error;
                return 0;
            }
            return StoreUnary(engine, operands, count, row.kernel(z), row);

        case Angle::kResultSwitchBefore: {
            if (z.y != 0) mode = kAngleRadians;
            ComplexD r = row.kernel(z);
            if (r.y != 0) mode = kAngleRadians;  // a complex result stays in radians (acos 3)
            if (!HasNaNPart(r)) r.x = FromRadians(r.x, mode);
            return StoreUnary(engine, operands, count, r, row);
        }

        case Angle::kResultSwitchAfter: {
            ComplexD r = row.kernel(z);
            if (HasNaNPart(r)) return StoreUnary(engine, operands, count, r, row);
            if (r.y != 0) mode = kAngleRadians;
            r.x = FromRadians(r.x, mode);
            return StoreUnary(engine, operands, count, r, row);
        }
    }
    return 0;
}

// A real operand has an imaginary part of exactly 0.
bool IsRealD(ComplexD z) { return z.y == 0; }

// Replaces the two top operands by r.
void StoreBinary(ComplexD* operands, int* count, ComplexD r) {
    --*count;
    operands[*count - 1] = r;
}

}  // namespace

// ---- Unary rows driven by the row descriptions -------------------------------
int ZorvexCore::EntrySinD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kSinRow); }
int ZorvexCore::EntryCosD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kCosRow); }
int ZorvexCore::EntryTanD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kTanRow); }
int ZorvexCore::EntryCotD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kCotRow); }
int ZorvexCore::EntrySecD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kSecRow); }
int ZorvexCore::EntryCscD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kCscRow); }
int ZorvexCore::EntryAsinD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAsinRow); }
int ZorvexCore::EntryAcosD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAcosRow); }
int ZorvexCore::EntryAtanD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAtanRow); }
int ZorvexCore::EntryAcotD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAcotRow); }
int ZorvexCore::EntryAsecD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAsecRow); }
int ZorvexCore::EntryAcscD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAcscRow); }
int ZorvexCore::EntrySqrtD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kSqrtRow); }
int ZorvexCore::EntryLnD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kLnRow); }
int ZorvexCore::EntryLgD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kLgRow); }
int ZorvexCore::EntryExpD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kExpRow); }
int ZorvexCore::EntrySinhD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kSinhRow); }
int ZorvexCore::EntryCoshD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kCoshRow); }
int ZorvexCore::EntryTanhD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kTanhRow); }
int ZorvexCore::EntryCothD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kCothRow); }
int ZorvexCore::EntrySechD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kSechRow); }
int ZorvexCore::EntryCschD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kCschRow); }
int ZorvexCore::EntryAsinhD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAsinhRow); }
int ZorvexCore::EntryAcoshD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAcoshRow); }
int ZorvexCore::EntryAtanhD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAtanhRow); }
int ZorvexCore::EntryAcothD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAcothRow); }
int ZorvexCore::EntryAsechD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAsechRow); }
int ZorvexCore::EntryAcschD(ComplexD* o, int* c, int f) { return ApplyUnaryRow(*this, o, c, f, kAcschRow); }

// ---- Arithmetic ---------------------------------------------------------------
int ZorvexCore::EntryAddD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    StoreBinary(operands, count, ComplexAddD(operands[*count - 2], operands[*count - 1]));
    return 1;
}

int ZorvexCore::EntryMultiplyD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    StoreBinary(operands, count, ComplexMulD(operands[*count - 2], operands[*count - 1]));
    return 1;
}

int ZorvexCore::EntrySubtractD(ComplexD* operands, int* count, int first) {
    if (*count - first == 1) {
        // The only operand of its group: a leading minus sign.
        ComplexD& z = operands[*count - 1];
        z = {0 - z.x, 0 - z.y};
        return 1;
    }
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    StoreBinary(operands, count, ComplexSubD(operands[*count - 2], operands[*count - 1]));
    return 1;
}

int ZorvexCore::EntryDivideD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    const ComplexD x = operands[*count - 2];
    const ComplexD y = operands[*count - 1];
    if (y.x == 0 && y.y == 0) {
        *count -= 2;
        m_nError = kErrDivision;
        return 0;
    }
    StoreBinary(operands, count, ComplexDivD(x, y));
    return 1;
}

int ZorvexCore::EntryPercentD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 1)) return 0;
    ComplexD& z = operands[*count - 1];
    if (!IsRealD(z)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    z = {z.x / 100, 0};
    return 1;
}

int ZorvexCore::EntryPercentChangeD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    // A fraction of the old value, not multiplied by 100.
    StoreBinary(operands, count, RelativeChangeD(operands[*count - 2], operands[*count - 1]));
    return 1;
}

int ZorvexCore::EntryIExpD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    const ComplexD x = operands[*count - 2];
    const ComplexD y = operands[*count - 1];
    StoreBinary(operands, count, ComplexMulD(x, ComplexPowD({10, 0}, y)));
    return 1;
}

int ZorvexCore::EntryAbsD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 1)) return 0;
    const double modulus = ComplexAbsD(operands[*count - 1]);
    if (std::isnan(modulus)) {
        --*count;
        m_nError = kErrAbsolute;
        return 0;
    }
    operands[*count - 1] = {modulus, 0};
    return 1;
}

int ZorvexCore::EntryFactorialD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 1)) return 0;
    ComplexD& z = operands[*count - 1];
    if (!IsRealD(z)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    const double n = z.x;
    if (std::floor(n) == n) {
        if (n < 0) {
            // The poles of the gamma function: no value at all.
            m_nError = kErrInvalidParameter;
            return 0;
        }
        if (n > kLargestFactorial) {
            m_nError = kErrOutOfRange;
            return 0;
        }
        double product = 1;
        for (int k = 2; k <= static_cast<int>(n); ++k) product *= k;
        z = {product, 0};
        return 1;
    }
    // Between the whole numbers n! is the gamma function at n + 1, as in the
    // expression engine.
    const double value = std::tgamma(n + 1);
    if (!std::isfinite(value)) {
        m_nError = kErrOutOfRange;
        return 0;
    }
    z = {value, 0};
    return 1;
}

// ---- Powers and roots -----------------------------------------------------------
namespace {

// radicand^(1/degree), shared by "root" and "iroot". A real radicand with a
// real degree whose power came out real takes the C library's real pow; the
// imaginary residue of a complex power below 1e-12 is dropped, so (-2)^2 is real.
ComplexD RootOf(ComplexD radicand, ComplexD degree, double rightOperandImaginary) {
    const ComplexD r = ZorvexCore::ComplexReciprocalD(degree);
    if (radicand.y == 0 && radicand.x > 0 && rightOperandImaginary == 0 && r.y == 0) {
        // A positive real radicand has the argument 0, so the complex power's
        // imaginary part is exactly 0 whenever its modulus e^(ln(v) r) is
        // finite: the real pow is the result, without the rest of the complex
        // power (the plotter's x^2 comes this way at every point).
        const double l = std::log(radicand.x);  // ln|v|, as LogModulusD gives it here
        if (std::isfinite(l) && std::isfinite(r.x) && std::isfinite(std::exp(l * r.x))) {
            return {std::pow(radicand.x, r.x), 0};
        }
    }
    const ComplexD p = ZorvexCore::ComplexPowD(radicand, r);
    ComplexD result = p;
    if (p.y == 0 && rightOperandImaginary == 0 && r.y == 0) result = {std::pow(radicand.x, r.x), 0};
    if (-kRootResidue < result.y && result.y < kRootResidue) result.y = 0;
    return result;
}

}  // namespace

int ZorvexCore::EntryRootD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    const ComplexD degree = operands[*count - 2];
    const ComplexD radicand = operands[*count - 1];
    StoreBinary(operands, count, RootOf(radicand, degree, radicand.y));
    return 1;
}

int ZorvexCore::EntryIRootD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    const ComplexD radicand = operands[*count - 2];
    const ComplexD degree = operands[*count - 1];
    StoreBinary(operands, count, RootOf(radicand, degree, degree.y));
    return 1;
}

int ZorvexCore::EntryPowerD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    const ComplexD base = operands[*count - 2];
    const ComplexD exponent = operands[*count - 1];
    if (exponent.x == 0 && exponent.y == 0) {
        StoreBinary(operands, count, {1, 0});  // for every base, 0 and NaN included
        return 1;
    }
    // NaN fails the test too; a zero base gives -infinity and passes.
    if (!(std::log(ComplexAbsD(base)) * ComplexAbsD(exponent) < kPowerRangeLimit)) {
        m_nError = kErrOutOfRange;
        return 0;
    }
    // a^b as the (1/b)-th root of a.
    operands[*count - 2] = ComplexReciprocalD(exponent);
    operands[*count - 1] = base;
    return EntryRootD(operands, count, first);
}

// ---- Bitwise rows -----------------------------------------------------------------
namespace {

enum class Whole { k32, k64 };

bool PassesWholeTest(double v, Whole test) { return test == Whole::k32 ? IsWhole32(v) : IsWhole64(v); }

}  // namespace

int ZorvexCore::BitwiseEntryD(ComplexD* operands, int* count, int first, bool wholeTest64,
                              double (ZorvexCore::*compute)(double, double)) {
    if (!HasOperandsD(*this, count, first, 2)) return 0;
    const ComplexD x = operands[*count - 2];
    const ComplexD y = operands[*count - 1];
    if (!IsRealD(y) || !IsRealD(x)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    const Whole test = wholeTest64 ? Whole::k64 : Whole::k32;
    if (!PassesWholeTest(x.x, test) || !PassesWholeTest(y.x, test)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    StoreBinary(operands, count, {(this->*compute)(x.x, y.x), 0});
    return 1;
}

int ZorvexCore::EntryAndD(ComplexD* o, int* c, int f) { return BitwiseEntryD(o, c, f, true, &ZorvexCore::AndD); }
int ZorvexCore::EntryOrD(ComplexD* o, int* c, int f) { return BitwiseEntryD(o, c, f, true, &ZorvexCore::OrD); }
int ZorvexCore::EntryXorD(ComplexD* o, int* c, int f) { return BitwiseEntryD(o, c, f, true, &ZorvexCore::XorD); }
int ZorvexCore::EntryNandD(ComplexD* o, int* c, int f) { return BitwiseEntryD(o, c, f, true, &ZorvexCore::NandD); }
int ZorvexCore::EntryNorD(ComplexD* o, int* c, int f) { return BitwiseEntryD(o, c, f, false, &ZorvexCore::NorD); }

int ZorvexCore::EntryNotD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 1)) return 0;
    ComplexD& z = operands[*count - 1];
    if (!IsRealD(z)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    const std::uint64_t word = ~WordPattern(z.x, m_nWordSize) & WordMask(m_nWordSize);
    z = {static_cast<double>(word), 0};
    return 1;
}

int ZorvexCore::EntryComplementD(ComplexD* operands, int* count, int first) {
    if (!HasOperandsD(*this, count, first, 1)) return 0;
    ComplexD& z = operands[*count - 1];
    if (!IsRealD(z)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    const std::uint64_t word = (0 - WordPattern(z.x, m_nWordSize)) & WordMask(m_nWordSize);
    z = {static_cast<double>(word), 0};
    return 1;
}
