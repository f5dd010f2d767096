// Extended-precision number kit: real and complex numbers of 336 significant
// bits in a fixed 24-word layout, computed through MPFR (and MPC for complex
// functions) with round-to-nearest.
//
// Layout of a QNumber (24 unsigned 16-bit words):
//   w[0]       sign: 0 positive, 0xFFFF negative (any non-zero word reads as negative)
//   w[1]       biased binary exponent; 0 means the value is zero whatever the
//              other words hold; 0x4100 is the exponent of values in [1, 2)
//   w[2]       guard word, always 0 in stored values
//   w[3..23]   336-bit significand, most significant word first, leading 1
//              explicit in the top bit of w[3]
//
// Choices this kit makes:
//   * Exponent range: w[1] runs from 1 to 0x7FFF, so magnitudes lie in
//     [2^-16639, 2^16129). A result above that range becomes the largest value
//     (w[1] = 0x7FFF, all-ones significand) with its sign and stores the overflow
//     code; a result below it becomes 0 silently (asctoq alone reports underflow).
//   * There is no negative zero, infinity or NaN: every result is a finite value.
//   * etoq of NaN gives 0 and stores the domain code; of +-infinity gives
//     +-the largest value and stores the overflow code.
//   * qtoe of a value beyond the double range gives +-infinity and stores the
//     overflow code; values below the smallest subnormal give 0.
//   * qdiv with a = 0: b = 0 gives 0, any other b +-the largest value; both
//     store the singularity code.
//   * qlog of 0 gives -(largest value) with the singularity code; of a negative
//     number 0 with the domain code.
//   * qpow of a negative base with a non-integral exponent gives 0 with the
//     domain code; 0^y is 0 for y > 0, 1 for y = 0, and the largest value with
//     the singularity code for y < 0.
//   * qcpow of a negative real base and a real exponent that is, within 1e-60, a
//     fraction p/q in lowest terms with q odd and q <= 1000 gives the real value
//     (-1)^p |a|^b, so (-8)^(1/3) = -2 and (-8)^(2/3) = 4; any other non-integral
//     exponent gives the principal value exp(b ln a), so (-16)^0.25 = sqrt2(1+i).
//
// Argument order follows the kit's historical convention: inputs first, output
// last, and the binary operations qsub, qdiv, qcsub and qcdiv compute
// c = b - a and c = b / a. Every operation reads its inputs before it writes its
// output, so an output may alias an input.
//
// Error codes: one process-wide code, set by a faulting operation (a later fault
// overwrites an earlier one) and reset only by qclearerror.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kQWords = 24;
constexpr int kQSignificandBits = 336;
constexpr std::uint16_t kQExponentBias = 0x4100;  // w[1] of values in [1, 2)
constexpr std::uint16_t kQExponentMax = 0x7FFF;

struct QNumber {
    std::uint16_t w[kQWords];
};
static_assert(sizeof(QNumber) == 48, "QNumber keeps the 24-word layout");

struct ComplexQ {
    QNumber r;
    QNumber i;
};

// Kit error codes.
enum QErrorCode : int {
    kQNoError = 0,
    kQDomain = 1,
    kQSingularity = 2,
    kQOverflow = 3,
    kQUnderflow = 4,
};

// Constants.
extern const QNumber kQZero;
extern const QNumber kQHalf;
extern const QNumber kQOne;
extern const QNumber kQTwo;
extern const QNumber kQPi;
extern const QNumber kQE;
extern const QNumber kQLargest;

// Error state.
int qerrorflag();      // 1 when the kit's error code is not 0
int qerrorcode();      // the code itself (QErrorCode)
void qclearerror();    // sets the code to 0
void qseterror(int code);  // stores a code, as a faulting operation would

// Basic operations.
void qcopy(const QNumber* src, QNumber* dst);
void qzero(QNumber* x);
void qabsolute(QNumber* x);
int qiszero(const QNumber* x);
int qcompare(const QNumber* a, const QNumber* b);  // -1, 0, 1

// Arithmetic.
void qadd(const QNumber* a, const QNumber* b, QNumber* c);  // c = a + b
void qsub(const QNumber* a, const QNumber* b, QNumber* c);  // c = b - a
void qmul(const QNumber* a, const QNumber* b, QNumber* c);  // c = a * b
void qdiv(const QNumber* a, const QNumber* b, QNumber* c);  // c = b / a
void qpow(const QNumber* x, const QNumber* y, QNumber* c);  // c = x ^ y

// Sums over whole arrays of n values, each rounded once from the exact
// result however much the terms cancel (1e-100 + 1 + 1e-100 - 1 is 2e-100).
// The deviations are about the exact mean, so equal values have none.
void qsum(const QNumber* x, std::size_t n, QNumber* c);          // c = x[0] + ... + x[n-1]
void qsumsquares(const QNumber* x, std::size_t n, QNumber* c);   // c = x[0]^2 + ... + x[n-1]^2
void qmean(const QNumber* x, std::size_t n, QNumber* c);         // c = sum / n; 0 for n = 0
void qsquareddeviations(const QNumber* x, std::size_t n, QNumber* c);      // c = sum (x - mean)^2
// c = sqrt(sum (x - mean)^2 / n), or / (n - 1) for a sample's; rounded once,
// so values near the largest number have their spread although their
// squares lie past it. n = 0, or 1 for a sample: 0 and the singularity code.
void qstandarddeviation(const QNumber* x, std::size_t n, bool sample, QNumber* c);
void qmeanabsolutedeviation(const QNumber* x, std::size_t n, QNumber* c);  // c = sum |x - mean| / n

// Elementary functions.
void qexp(const QNumber* x, QNumber* c);
void qlog(const QNumber* x, QNumber* c);
// ln(1 + x) and e^x - 1, right to the last bit for a tiny x (a rate of
// 1E-30 keeps its digits, where 1 + x has lost them).
void qlog1p(const QNumber* x, QNumber* c);  // x < -1: domain code; x = -1: singularity code
void qexpm1(const QNumber* x, QNumber* c);
void qsqrt(const QNumber* x, QNumber* c);  // x < 0: 0 and the domain code
void qasin(const QNumber* x, QNumber* c);  // |x| > 1: 0 and the domain code
void qacos(const QNumber* x, QNumber* c);  // |x| > 1: 0 and the domain code
void qatan(const QNumber* x, QNumber* c);
// The angle of the point (x, y) from the positive x axis, in (-pi, pi]: the
// negative x axis gives pi (the kit has no negative zero), the origin 0.
void qatan2(const QNumber* y, const QNumber* x, QNumber* c);
void qtan(const QNumber* x, QNumber* c);  // radians
void qcosh(const QNumber* x, QNumber* c);
void qasinh(const QNumber* x, QNumber* c);
void qsin(const QNumber* x, QNumber* c);  // radians
void qcos(const QNumber* x, QNumber* c);
void qsinh(const QNumber* x, QNumber* c);
void qtanh(const QNumber* x, QNumber* c);
void qgamma(const QNumber* x, QNumber* c);  // 0 and negative integers: 0 and the domain code

// Probability densities, each rounded once from its value worked at as many
// bits as its arguments need (ln k! and k ln lambda of a count of 1E4000
// cancel to a few units): right to the kit's last bits over its whole range,
// 0 below its smallest number. Arguments outside the distribution's domain
// give 0 and the domain code (wholeness of counts is the caller's test).
void qpoissondensity(const QNumber* k, const QNumber* lambda, QNumber* c);      // k >= 0, lambda > 0
void qbinomialdensity(const QNumber* k, const QNumber* n, const QNumber* p, QNumber* c);  // 0 <= k <= n, 0 <= p <= 1
// x >= 0, k > 0, theta > 0; at x = 0 a shape below 1 gives the largest value
// and the singularity code.
void qgammadensity(const QNumber* x, const QNumber* k, const QNumber* theta, QNumber* c);
void qgeometricdensity(const QNumber* k, const QNumber* p, QNumber* c);         // k >= 1, 0 < p <= 1
void qrayleighdensity(const QNumber* x, const QNumber* variance, QNumber* c);   // x >= 0, variance > 0
void qgaussdensity(const QNumber* x, const QNumber* mean, const QNumber* variance, QNumber* c);  // variance > 0

// The n-th Fibonacci number (F(0) = 0, F(1) = 1), worked exactly and
// rounded once.
void qfibonacci(unsigned long n, QNumber* c);

// Whole turns taken off an angle, the angle read as the decimal it stands for
// (the shortest decimal that rounds to x: a typed decimal of up to 100
// significant digits exactly as typed). The remainder lies in [0, turn).
// qdecimalremainder: a turn of `turn` units (360 degrees, 400 grads),
// reduced exactly, so 1E150 degrees leaves 280. qradianremainder: a turn of
// 2 pi, reduced with as many bits of pi as the decimal's size needs, so every
// bit of the remainder is right for any x.
void qdecimalremainder(const QNumber* x, unsigned long turn, QNumber* c);
void qradianremainder(const QNumber* x, QNumber* c);

// Conversions.
void etoq(const double* d, QNumber* x);
void qtoe(const QNumber* x, double* d);

// Parses sign, digits, one ".", and an "e"/"E" exponent, with blanks allowed
// around the number. Anything else gives 0 and prints a diagnostic line to
// stderr. Exponents beyond the range store the overflow (3) or underflow (4) code.
void asctoq(const char* text, QNumber* x);

// Writes "-" or " ", one digit, ".", `digits` further digits (0 to 99, ties to
// even), then "E" and the decimal exponent. `out` needs digits + 16 chars.
void qtoasc(const QNumber* x, char* out, int digits);

// Positional decimal form with `digits` significant digits (1 to 99), trailing
// zeros and a trailing "." removed. Large or tiny magnitudes need long texts:
// this form assumes `out` holds kQDecimalTextMax chars. The sized form writes
// at most `size` chars including the terminator and returns false (writing "")
// when the text does not fit.
constexpr std::size_t kQDecimalTextMax = 5100;
void qtodecimal(const QNumber* x, char* out, int digits);
bool qtodecimal(const QNumber* x, char* out, std::size_t size, int digits);

// Complex operations.
void qcadd(const ComplexQ* a, const ComplexQ* b, ComplexQ* c);  // c = a + b
void qcsub(const ComplexQ* a, const ComplexQ* b, ComplexQ* c);  // c = b - a
void qcmul(const ComplexQ* a, const ComplexQ* b, ComplexQ* c);  // c = a * b
void qcdiv(const ComplexQ* a, const ComplexQ* b, ComplexQ* c);  // c = b / a; a = 0: largest, code 3
void qcpow(const ComplexQ* a, const ComplexQ* b, ComplexQ* c);  // c = a ^ b
void qcabs(const ComplexQ* z, QNumber* c);
void qclog(const ComplexQ* z, ComplexQ* c);
void qcsin(const ComplexQ* z, ComplexQ* c);
void qccos(const ComplexQ* z, ComplexQ* c);
void qcsinh(const ComplexQ* z, ComplexQ* c);
void qccosh(const ComplexQ* z, ComplexQ* c);
void qctanh(const ComplexQ* z, ComplexQ* c);
void qcasin(const ComplexQ* z, ComplexQ* c);
void qcacos(const ComplexQ* z, ComplexQ* c);
void qcatan(const ComplexQ* z, ComplexQ* c);  // z = +-i: singularity code
void qcasinh(const ComplexQ* z, ComplexQ* c);
void qcacosh(const ComplexQ* z, ComplexQ* c);
void qcatanh(const ComplexQ* z, ComplexQ* c);  // z = +-1: singularity code
