#include "q_helpers.h"

#include "engine/text_utils.h"

namespace engine_detail {

const QNumber& RealTolerance() {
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

}  // namespace engine_detail
