// Remainders, divisors, multiples, Fibonacci numbers, random numbers and the
// counting rows "ncr" and "npr".
#include <cmath>
#include <cstdlib>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "word_value.h"

using namespace engine_detail;

std::int64_t ZorvexCore::IntegerMod(std::int64_t a, std::int64_t b) {
    if (b == 0) {
        m_nError = kErrDivision;
        return 0;
    }
    // Every integer leaves remainder 0 by -1; the division itself would
    // overflow for the most negative value.
    if (b == -1) return 0;
    // The floored remainder: a = q b + r with q = floor(a / b), so r takes
    // the sign of b and |r| < |b| ((-7) mod 3 is 2, 7 mod -3 is -2).
    std::int64_t r = a % b;
    return r != 0 && (r < 0) != (b < 0) ? r + b : r;
}

std::int64_t ZorvexCore::Gcd(std::int64_t a, std::int64_t b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        std::int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

double ZorvexCore::Lcm(std::int64_t a, std::int64_t b) {
    std::int64_t divisor = Gcd(a, b);
    if (divisor == 0) return 0;  // both zero: the multiple is 0, not 0/0
    return static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(divisor);
}

double ZorvexCore::Fibonacci(double n) {
    if (n == 0) return 0;
    double p = 1;
    double q = 1;
    for (double k = 3; k <= n; ++k) {
        double next = p + q;
        p = q;
        q = next;
    }
    return q;
}

double ZorvexCore::ModChecked(double x, double y) {
    if (!IsWhole32(x) || !IsWhole32(y)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    return static_cast<double>(IntegerMod(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)));
}

ComplexQ ZorvexCore::RandomInRange(const QNumber* a, const QNumber* b) {
    const QNumber* lo = qcompare(a, b) <= 0 ? a : b;
    const QNumber* hi = lo == a ? b : a;
    double s = std::fabs(std::sin(static_cast<double>(std::rand())));
    QNumber span, scaled;
    qsub(lo, hi, &span);  // hi - lo
    QNumber factor = QFromDouble(s);
    qmul(&span, &factor, &scaled);
    ComplexQ result = ComplexZero();
    qadd(lo, &scaled, &result.r);
    return result;
}

namespace {

// Both values as doubles, or false when either fails the 32-bit test.
bool WholePair32(const QNumber* a, const QNumber* b, double* da, double* db) {
    *da = DoubleFromQ(*a);
    *db = DoubleFromQ(*b);
    return IsWhole32(*da) && IsWhole32(*db);
}

}  // namespace

ComplexQ ZorvexCore::ModQ(const QNumber* a, const QNumber* b) {
    double da, db;
    if (!WholePair32(a, b, &da, &db)) {
        m_nError = kErrInvalidType;
        return ComplexZero();
    }
    auto r = IntegerMod(static_cast<std::int64_t>(std::fabs(da)), static_cast<std::int64_t>(std::fabs(db)));
    return ComplexFromDouble(static_cast<double>(r));
}

ComplexQ ZorvexCore::LcmQ(const QNumber* a, const QNumber* b) {
    double da, db;
    if (!WholePair32(a, b, &da, &db)) {
        m_nError = kErrLcm;
        return ComplexZero();
    }
    // |a| / gcd * |b| in the kit, exactly: a multiple of two 32-bit numbers
    // may need 62 bits, more than a double's 53.
    const auto x = static_cast<std::int64_t>(std::fabs(da));
    const auto y = static_cast<std::int64_t>(std::fabs(db));
    const std::int64_t divisor = Gcd(x, y);
    if (divisor == 0) return ComplexZero();  // both zero: the multiple is 0
    return ComplexReal(QMultiply(QFromInt(x / divisor), QFromInt(y)));
}

ComplexQ ZorvexCore::GcdQ(const QNumber* a, const QNumber* b) {
    double da, db;
    if (!WholePair32(a, b, &da, &db)) {
        m_nError = kErrInvalidType;
        return ComplexZero();
    }
    auto g = Gcd(static_cast<std::int64_t>(std::fabs(da)), static_cast<std::int64_t>(std::fabs(db)));
    return ComplexFromDouble(static_cast<double>(g));
}

ComplexQ ZorvexCore::FibonacciQ(const QNumber* n) {
    double dn = DoubleFromQ(*n);
    if (!IsWhole32(dn) || dn < 0) {
        m_nError = kErrNotWholeNumber;
        return ComplexZero();
    }
    if (dn >= kFibonacciLimit) {
        m_nError = kErrOutOfRange;
        return ComplexZero();
    }
    // Worked exactly and rounded once: F(1023) has 213 digits, and every
    // one shown must be right.
    ComplexQ result = ComplexZero();
    qfibonacci(static_cast<unsigned long>(dn), &result.r);
    return result;
}

bool ZorvexCore::IsCountingWhole(const QNumber& q) {
    const double d = DoubleFromQ(q);
    return d == static_cast<double>(SaturateToInt32(d));
}

int ZorvexCore::CountingDomainError(const QNumber& n, const QNumber& k) {
    if (!IsCountingWhole(n) || !IsCountingWhole(k)) return kErrInvalidType;
    if (qcompare(&n, &k) < 0 || qcompare(&k, &kQZero) < 0) return kErrInvalidArguments;
    return 0;
}

namespace {

// Steps shared by the binary rows of this file whose routine takes the two
// real parts as QNumbers; compute receives (x, y) as the row table names them.
using PairCompute = ComplexQ (*)(ZorvexCore& engine, const QNumber& x, const QNumber& y);

int RealPairEntry(ZorvexCore& engine, ComplexQ* operands, int* count, int first, PairCompute compute,
                         bool checkCounting) {
    if (*count - first < 2) {
        engine.m_nError = kErrSyntax;
        return 0;
    }
    const ComplexQ x = operands[*count - 2];
    const ComplexQ y = operands[*count - 1];
    if (!IsRealQ(x) || !IsRealQ(y)) {
        engine.m_nError = kErrComplexNotSupported;
        return 0;
    }
    if (checkCounting) {
        if (const int error = ZorvexCore::CountingDomainError(x.r, y.r)) {
            engine.m_nError = error;
            return 0;
        }
        static const QNumber limit = QFromDouble(ZorvexCore::kFactorialLimit);
        if (qcompare(&x.r, &limit) > 0) {  // the products run once per unit of x
            engine.m_nError = kErrInvalidParameter;
            return 0;
        }
    }
    engine.m_pendingOperand = y;
    *count -= 2;
    operands[(*count)++] = compute(engine, x.r, y.r);
    return 1;
}

}  // namespace

int ZorvexCore::EntryNcr(ComplexQ* operands, int* count, int first) {
    return RealPairEntry(*this, operands, count, first,
                         [](ZorvexCore& e, const QNumber& x, const QNumber& y) {
                             ComplexQ out;
                             e.CombinationsQ(&out, &x, &y);
                             return out;
                         },
                         true);
}

int ZorvexCore::EntryNpr(ComplexQ* operands, int* count, int first) {
    return RealPairEntry(*this, operands, count, first,
                         [](ZorvexCore& e, const QNumber& x, const QNumber& y) {
                             ComplexQ out;
                             e.PermutationsQ(&out, &x, &y);
                             return out;
                         },
                         true);
}

int ZorvexCore::EntryRandom(ComplexQ* operands, int* count, int first) {
    return RealPairEntry(
        *this, operands, count, first,
        [](ZorvexCore& e, const QNumber& x, const QNumber& y) { return e.RandomInRange(&y, &x); }, false);
}

int ZorvexCore::EntryModAbsolute(ComplexQ* operands, int* count, int first) {
    return RealPairEntry(
        *this, operands, count, first,
        [](ZorvexCore& e, const QNumber& x, const QNumber& y) { return e.ModQ(&x, &y); }, false);
}

int ZorvexCore::EntryLcm(ComplexQ* operands, int* count, int first) {
    return RealPairEntry(
        *this, operands, count, first,
        [](ZorvexCore& e, const QNumber& x, const QNumber& y) { return e.LcmQ(&y, &x); }, false);
}

int ZorvexCore::EntryGcd(ComplexQ* operands, int* count, int first) {
    return RealPairEntry(
        *this, operands, count, first,
        [](ZorvexCore& e, const QNumber& x, const QNumber& y) { return e.GcdQ(&y, &x); }, false);
}

int ZorvexCore::EntryMod(ComplexQ* operands, int* count, int first) {
    return IntegerBinaryEntry(operands, count, first, WholeTest::kNone, &ZorvexCore::ModChecked);
}

int ZorvexCore::EntryModD(ComplexD* operands, int* count, int first) {
    return IntegerBinaryEntryD(operands, count, first, &ZorvexCore::ModChecked);
}
