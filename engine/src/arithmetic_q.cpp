// Function-table rows for the basic operations, powers, roots, logarithms,
// factorial, percent and percent change, on extended-precision complex values.
#include <cmath>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

const QNumber& Hundred() {
    static const QNumber hundred = QFromDouble(100);
    return hundred;
}

ComplexQ Ten() { return ComplexFromDouble(10); }

// gamma(x + 1) for an x that is no whole number. The kit's gamma is slow for
// large arguments, so it is taken only on [1, 2) and carried from there by
// the recurrence gamma(y + 1) = y gamma(y), one product per unit of distance
// (as the whole factorials are). Below -2000 the value is under the kit's
// smallest magnitude: 0.
bool GammaOfShifted(const QNumber& x, QNumber* out) {
    static const QNumber farBelow = QFromDouble(-2000);
    if (qcompare(&x, &farBelow) < 0) {
        qzero(out);
        return true;
    }
    QNumber y;
    qadd(&x, &kQOne, &y);
    // f = y - floor(y) + 1 lies in [1, 2); steps = floor(y) - 1 may be negative.
    const double whole = std::floor(DoubleFromQ(y));
    const QNumber shift = QFromDouble(whole - 1);
    QNumber f;
    qsub(&shift, &y, &f);  // y - shift
    QNumber value;
    qgamma(&f, &value);
    if (qerrorflag()) return false;
    const long steps = static_cast<long>(whole) - 1;
    QNumber k = f;
    if (steps > 0) {
        for (long n = 0; n < steps; ++n) {  // gamma(f + n + 1) = (f + n) gamma(f + n)
            qmul(&value, &k, &value);
            qadd(&k, &kQOne, &k);
        }
    } else {
        for (long n = 0; n < -steps; ++n) {  // gamma(f - n - 1) = gamma(f - n) / (f - n - 1)
            qsub(&kQOne, &k, &k);              // k - 1
            qdiv(&k, &value, &value);          // value / k
        }
    }
    *out = value;
    return !qerrorflag();
}

}  // namespace

int ZorvexCore::BinaryQEntry(ComplexQ* operands, int* count, int first, BinaryCompute compute,
                             SavedOperand saved) {
    if (!HasOperands(count, first, 2)) return 0;
    const ComplexQ x = operands[*count - 2];
    const ComplexQ y = operands[*count - 1];
    *count -= 2;
    // Residue of sums that cancel (0.1+0.2-0.3) is set to 0 by RunQEntry.
    ComplexQ result = compute(*this, x, y);
    operands[(*count)++] = result;
    if (saved == SavedOperand::kLeft) m_pendingOperand = x;
    if (saved == SavedOperand::kRight) m_pendingOperand = y;
    return 1;
}

int ZorvexCore::UnaryQEntry(ComplexQ* operands, int* count, int first, UnaryCompute compute) {
    if (!HasOperands(count, first, 1)) return 0;
    const ComplexQ z = operands[*count - 1];
    operands[*count - 1] = compute(*this, z);
    return 1;
}

ComplexQ ZorvexCore::Log10Q(ComplexQ z) {
    if (qiszero(&z.i) && !qiszero(&z.r) && !IsNegative(z.r)) {
        // A positive real: ln z / ln 10 on the real line, ln 10 made once.
        static const QNumber lnTen = [] {
            const QNumber ten = QFromDouble(10);
            QNumber l;
            qlog(&ten, &l);
            return l;
        }();
        ComplexQ result = ComplexZero();
        QNumber lnZ;
        qlog(&z.r, &lnZ);
        qdiv(&lnTen, &lnZ, &result.r);
        if (qerrorflag()) m_nError = KitFaultError({z});
        return result;
    }
    ComplexQ lnZ = ComplexZero();
    ComplexQ lnTen = ComplexZero();
    ComplexQ ten = Ten();
    qclog(&z, &lnZ);
    qclog(&ten, &lnTen);
    ComplexQ result = ComplexZero();
    qcdiv(&lnTen, &lnZ, &result);
    if (qerrorflag()) m_nError = KitFaultError({z});
    return result;
}

int ZorvexCore::EntryAdd(ComplexQ* operands, int* count, int first) {
    return BinaryQEntry(operands, count, first,
                        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.ComplexAddQ(x, y); },
                        SavedOperand::kRight);
}

int ZorvexCore::EntrySubtract(ComplexQ* operands, int* count, int first) {
    if (*count - first == 1) {
        // A lone operand in its group: negation, computed by the kit directly.
        ComplexQ& z = operands[*count - 1];
        ComplexQ zero = ComplexZero();
        ComplexQ negated;
        qcsub(&z, &zero, &negated);
        z = negated;
        return 1;
    }
    return BinaryQEntry(operands, count, first,
                        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.ComplexSubQ(x, y); },
                        SavedOperand::kRight);
}

int ZorvexCore::EntryMultiply(ComplexQ* operands, int* count, int first) {
    return BinaryQEntry(operands, count, first,
                        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.ComplexMulQ(x, y); },
                        SavedOperand::kRight);
}

int ZorvexCore::EntryDivide(ComplexQ* operands, int* count, int first) {
    return BinaryQEntry(operands, count, first,
                        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.ComplexDivQ(x, y); },
                        SavedOperand::kRight);
}

int ZorvexCore::EntryPower(ComplexQ* operands, int* count, int first) {
    return BinaryQEntry(operands, count, first,
                        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.ComplexPowQ(x, y); },
                        SavedOperand::kRight);
}

ComplexQ ZorvexCore::RootQ(ComplexQ radicand, ComplexQ degree) {
    const ComplexQ reciprocal = ComplexReciprocalQ(degree);
    return GetError() != 0 ? reciprocal : ComplexPowQ(radicand, reciprocal);
}

int ZorvexCore::EntryRoot(ComplexQ* operands, int* count, int first) {
    // x root y: the x-th root of y. A 0th root is a division by zero, and
    // says so rather than what the power of the kit's largest number gives.
    return BinaryQEntry(
        operands, count, first,
        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.RootQ(y, x); },
        SavedOperand::kLeft);
}

int ZorvexCore::EntryIRoot(ComplexQ* operands, int* count, int first) {
    // x iroot y: the y-th root of x.
    return BinaryQEntry(
        operands, count, first,
        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.RootQ(x, y); },
        SavedOperand::kRight);
}

int ZorvexCore::EntryExp(ComplexQ* operands, int* count, int first) {
    return BinaryQEntry(
        operands, count, first,
        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.ComplexMulQ(x, e.ComplexPowQ(Ten(), y)); },
        SavedOperand::kNone);
}

int ZorvexCore::EntryIExp(ComplexQ* operands, int* count, int first) {
    return BinaryQEntry(
        operands, count, first,
        [](ZorvexCore& e, const ComplexQ& x, const ComplexQ& y) { return e.ComplexMulQ(x, e.ComplexPowQ(Ten(), y)); },
        SavedOperand::kRight);
}

int ZorvexCore::EntrySqrt(ComplexQ* operands, int* count, int first) {
    return UnaryQEntry(operands, count, first, [](ZorvexCore& e, const ComplexQ& z) {
        if (qiszero(&z.i) && !qiszero(&z.r) && !IsNegative(z.r)) {
            // The correctly rounded square root is z^(1/2) itself, without
            // the power's logarithm and exponential.
            ComplexQ root = ComplexZero();
            qsqrt(&z.r, &root.r);
            if (qerrorflag()) e.m_nError = KitFaultError({z});
            return root;
        }
        if (qiszero(&z.i) && IsNegative(z.r)) {
            // A negative real: i sqrt|z|, with no rounding residue in the
            // real part.
            ComplexQ root = ComplexZero();
            QNumber magnitude = z.r;
            qabsolute(&magnitude);
            qsqrt(&magnitude, &root.i);
            if (qerrorflag()) e.m_nError = KitFaultError({z});
            return root;
        }
        return e.ComplexPowQ(z, ComplexReal(kQHalf));
    });
}

int ZorvexCore::EntryLg(ComplexQ* operands, int* count, int first) {
    return UnaryQEntry(operands, count, first, [](ZorvexCore& e, const ComplexQ& z) { return e.Log10Q(z); });
}

int ZorvexCore::EntryLn(ComplexQ* operands, int* count, int first) {
    return UnaryQEntry(operands, count, first, [](ZorvexCore& e, const ComplexQ& z) { return e.ComplexLogQ(z); });
}

int ZorvexCore::EntryAbs(ComplexQ* operands, int* count, int first) {
    return UnaryQEntry(operands, count, first, [](ZorvexCore& e, const ComplexQ& z) { return e.ComplexAbsQ(z); });
}

int ZorvexCore::EntryFactorial(ComplexQ* operands, int* count, int first) {
    if (!HasOperands(count, first, 1)) return 0;
    ComplexQ& z = operands[*count - 1];
    if (!IsRealQ(z)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    static const QNumber limit = QFromDouble(kFactorialLimit);
    if (qcompare(&z.r, &limit) > 0) {
        m_nError = kErrInvalidParameter;
        return 0;
    }
    int quadrant = 0;
    const bool whole = WholeQuadrant(z.r, &quadrant);
    if ((whole || NearlyWholeQ(z.r)) && IsNegative(z.r)) {
        // The poles of the gamma function: no value at all. A value within
        // its rounding of a negative whole number is at the pole too: beside
        // it the gamma function is 1/(n! e), e being nothing but that
        // rounding, so (pi/(-1)/pi%)! has no value, not 7.0E-57.
        m_nError = kErrInvalidParameter;
        return 0;
    }
    if (whole) {
        // Whole numbers keep the exact product.
        ComplexQ product;
        FactorialQ(&product, &z.r);
        z = product;
        return 1;
    }
    // Between the whole numbers n! is the gamma function at n + 1, so 0.5!
    // is sqrt(pi)/2 and not 0! = 1.
    ComplexQ result = ComplexZero();
    if (!GammaOfShifted(z.r, &result.r)) {
        m_nError = kErrInvalidParameter;
        return 0;
    }
    z = result;
    return 1;
}

int ZorvexCore::EntryPercent(ComplexQ* operands, int* count, int first) {
    if (!HasOperands(count, first, 1)) return 0;
    ComplexQ& z = operands[*count - 1];
    if (!IsRealQ(z)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    ComplexQ result = ComplexZero();
    qdiv(&Hundred(), &z.r, &result.r);
    z = result;
    return 1;
}

int ZorvexCore::EntryPercentChange(ComplexQ* operands, int* count, int first) {
    if (!HasOperands(count, first, 2)) return 0;
    const ComplexQ x = operands[*count - 2];
    const ComplexQ y = operands[*count - 1];
    *count -= 2;
    // (y - x) / x: a change from 0 is a division by zero, and says so.
    ComplexQ change;
    qcsub(&x, &y, &change);
    change = ComplexDivQ(change, x);
    if (GetError() != 0) return 0;
    if (!IsRealQ(change)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    operands[(*count)++] = change;
    m_pendingOperand = x;
    return 1;
}
