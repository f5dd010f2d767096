// Probability densities of the special functions PoissonPDF, BinomialPDF,
// GammaPDF, GeoPDF, RayPDF and GausPDF.
//
// They are computed by the number kit from the arguments as the engine holds
// them, each rounded once from its value worked at as many bits as the
// arguments need: every digit shown is right over the engine's whole range,
// a density of 5E-435 or of a count of 1E4000 as well as
// BinomialPDF(1;2;0.1), which is the exact decimal 0.18. The domains are
// tested on the same numbers, so a chance of 1E-2390 is a chance, not 0.
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"

namespace engine_detail {

namespace {

// A count: a whole number, exactly (2.5 is no count, nor 2 + 1E-30).
bool IsCount(const QNumber& v) {
    int quadrant = 0;
    return WholeQuadrant(v, &quadrant);
}

int Sign(const QNumber& v) { return qcompare(&v, &kQZero); }

bool AtMostOne(const QNumber& v) { return qcompare(&v, &kQOne) <= 0; }

// Whether the arguments lie in the distribution's domain; outside it a
// density has no value ("Invalid parameter(s)"), never a number a density
// cannot be (a negative one, or one of a count between two counts).
//   PoissonPDF(k; lambda)     k a count >= 0, lambda > 0
//   BinomialPDF(k; n; p)      n a count >= 0, k a count from 0 to n, 0 <= p <= 1
//   GammaPDF(x; k; theta)     x >= 0, shape k > 0, scale theta > 0
//   GeoPDF(k; p)              k a count >= 1 (the trial of the first success), 0 < p <= 1
//   RayPDF(x; variance)       x >= 0, variance > 0
//   GausPDF(x; mean; variance)  variance > 0
bool InDomain(int id, const QNumber* q) {
    switch (id) {
        case kSfPoisson: return IsCount(q[0]) && Sign(q[0]) >= 0 && Sign(q[1]) > 0;
        case kSfBinomial:
            return IsCount(q[0]) && IsCount(q[1]) && Sign(q[0]) >= 0 && qcompare(&q[0], &q[1]) <= 0 &&
                   Sign(q[2]) >= 0 && AtMostOne(q[2]);
        case kSfGamma: return Sign(q[0]) >= 0 && Sign(q[1]) > 0 && Sign(q[2]) > 0;
        case kSfGeometric: return IsCount(q[0]) && qcompare(&q[0], &kQOne) >= 0 && Sign(q[1]) > 0 && AtMostOne(q[1]);
        case kSfRayleigh: return Sign(q[0]) >= 0 && Sign(q[1]) > 0;
        case kSfGauss: return Sign(q[2]) > 0;
        default: return false;
    }
}

QNumber Density(int id, const QNumber* q) {
    QNumber value;
    switch (id) {
        case kSfPoisson: qpoissondensity(&q[0], &q[1], &value); break;
        case kSfBinomial: qbinomialdensity(&q[0], &q[1], &q[2], &value); break;
        case kSfGamma: qgammadensity(&q[0], &q[1], &q[2], &value); break;
        case kSfGeometric: qgeometricdensity(&q[0], &q[1], &value); break;
        case kSfRayleigh: qrayleighdensity(&q[0], &q[1], &value); break;
        case kSfGauss: qgaussdensity(&q[0], &q[1], &q[2], &value); break;
        default: qzero(&value); break;
    }
    return value;
}

}  // namespace

ComplexQ Distribution(ZorvexCore& engine, int id, ArgumentReader& reader) {
    QNumber q[kMaxSpecialArguments];
    int count = 0;
    for (; count < kMaxSpecialArguments; ++count) {
        const ArgumentReader::Read read = reader.NextValue(&q[count]);
        if (read == ArgumentReader::Read::kFailed) return ComplexZero();
        if (read == ArgumentReader::Read::kMissing) break;
    }
    if (count == kMaxSpecialArguments) {
        std::vector<char> further(static_cast<std::size_t>(kWorkTextSize));
        if (reader.NextText(further.data())) {
            engine.m_nError = kErrParenthesis;
            return ComplexZero();
        }
    }

    // Missing arguments are -56 for the discrete densities and GammaPDF, but
    // a syntax error for RayPDF and GausPDF.
    struct Shape {
        int arguments;
        int missingError;
    };
    static const Shape kShapes[] = {
        {2, kErrInvalidParameter},  // PoissonPDF (k; lamda)
        {3, kErrInvalidParameter},  // BinomialPDF (k; n; p)
        {3, kErrInvalidParameter},  // GammaPDF (x; k; theta)
        {2, kErrInvalidParameter},  // GeoPDF (k; p)
        {2, kErrParenthesis},       // RayPDF (x; variance)
        {3, kErrParenthesis},       // GausPDF (x; mean; variance)
    };
    const Shape& shape = kShapes[id - kSfPoisson];
    // More arguments than the density takes are refused, never left unread.
    if (count > shape.arguments) {
        engine.m_nError = kErrSyntax;
        return ComplexZero();
    }
    if (count < shape.arguments) {
        engine.m_nError = shape.missingError;
        return ComplexZero();
    }

    if (!InDomain(id, q)) {
        engine.m_nError = kErrInvalidParameter;
        return ComplexZero();
    }
    qclearerror();
    const QNumber value = Density(id, q);
    const int fault = qerrorcode();
    if (fault == kQNoError) return ComplexReal(value);
    qclearerror();
    // Past the largest number (a gamma density of a shape below 1 near 0),
    // or the shape below 1 at 0 itself, where the density has no value.
    engine.m_nError = fault == kQOverflow ? kErrOverflow : kErrInfiniteResult;
    return ComplexZero();
}

}  // namespace engine_detail
