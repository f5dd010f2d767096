// Numeric integration by the tanh-sinh (double exponential) rule in the
// kit's precision. The substitution x = tanh(pi/2 sinh t) turns any integrand
// that is smooth inside the interval, even one with an integrable
// singularity at an end (sqrt x, 1/sqrt x, ln x at 0), into one whose
// trapezoid sums converge double exponentially: each halving of the step
// about doubles the correct digits.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// Finest step 2^-kLevels; the sums start at step 1.
constexpr int kLevels = 8;
constexpr int kFinestPerUnit = 1 << kLevels;
// Nodes are kept while their distance to the end is above 2^-kNodeDepth (of
// the half interval): far enough for an end singularity like 1/sqrt x to
// leave nothing the kit could see.
constexpr int kNodeDepth = 1200;
// Beyond this t every node lies nearer the end than that.
constexpr int kMaxT = 7;
// The sum is settled once its estimated error is this small next to the
// integral of |f|: about 90 digits, clear of the rounding the sum of some
// thousand terms gathers in the kit's 336 bits.
constexpr int kToleranceBits = 300;
// An integral sure to fewer digits than this is an error, not a value.
constexpr int kMinSureDigits = 3;
// An integrand that fails this close to an end (of the half interval) is
// taken to be singular there: the nodes beyond are left out.
constexpr int kEndFailureBits = 40;

struct Node {
    std::size_t index;   // t = index 2^-kLevels
    QNumber complement;  // 1 - x: the distance to the end, exact even when tiny
    QNumber weight;      // dx/dt
};

Node MakeNode(std::size_t index) {
    // With u = pi/2 sinh t: 1 - tanh u = 2 / (1 + e^2u), and the weight
    // pi/2 cosh t / cosh^2 u = 2 pi cosh t / (e^2u + 2 + e^-2u); two
    // exponentials in all.
    const QNumber halfPi = QMultiply(kQPi, kQHalf);
    const QNumber t = QMultiply(QFromInt(static_cast<long long>(index)), QPowerOfTwo(-kLevels));
    QNumber et, e2u;
    qexp(&t, &et);
    const QNumber inverse = QDivide(kQOne, et);
    const QNumber sinhT = QMultiply(kQHalf, QSubtract(et, inverse));
    const QNumber coshT = QMultiply(kQHalf, QAdd(et, inverse));
    const QNumber twoU = QMultiply(kQPi, sinhT);
    qexp(&twoU, &e2u);
    Node node;
    node.index = index;
    node.complement = QDivide(kQTwo, QAdd(kQOne, e2u));
    const QNumber coshSquaredTimesFour = QAdd(QAdd(e2u, kQTwo), QDivide(kQOne, e2u));
    node.weight = QDivide(QMultiply(QMultiply(QFromInt(4), halfPi), coshT), coshSquaredTimesFour);
    return node;
}

// The nodes a level adds: whole t at level 0, odd multiples of 2^-level
// after. Each level is computed once, when first needed (most integrals
// settle before the finest), and its time is not charged to the
// calculation that happened to need it first.
const std::vector<Node>& LevelNodes(int level) {
    static std::once_flag once[kLevels + 1];
    static std::vector<Node> tables[kLevels + 1];
    std::call_once(once[level], [level] {
        const std::size_t stride = static_cast<std::size_t>(kFinestPerUnit) >> level;
        const std::size_t step = level == 0 ? stride : 2 * stride;
        const std::size_t limit = static_cast<std::size_t>(kMaxT) * kFinestPerUnit;
        const auto start = CalculusBudget::Now();
        for (std::size_t index = stride; index <= limit; index += step) {
            Node node = MakeNode(index);
            if (BinaryExponent(node.complement) < -kNodeDepth) break;
            tables[level].push_back(node);
        }
        CalculusBudget::Forgive(CalculusBudget::Now() - start);
    });
    return tables[level];
}

struct SideState {
    std::size_t cut;     // nodes from this index on (in steps 2^-kLevels) are not used
    QNumber lastTerm;    // |w f| of the outermost node used
    std::size_t lastIndex = 0;
};

}  // namespace

ComplexQ ZorvexCore::Integrate(const QNumber* lower, const QNumber* upper, char* integrand) {
    RadiansScope radians(*this);
    const ComplexQ zero = ComplexZero();
    ClearError();
    if (qcompare(lower, upper) == 0) return zero;
    QNumber a = *lower;
    QNumber b = *upper;
    const bool reversed = qcompare(&a, &b) > 0;
    if (reversed) std::swap(a, b);
    m_pszCachedExpression = integrand;

    const QNumber half = QMultiply(kQHalf, QSubtract(b, a));
    const QNumber middle = QMultiply(kQHalf, QAdd(a, b));
    const QNumber halfPi = QMultiply(kQPi, kQHalf);

    bool failed = false;
    auto evaluate = [&](const QNumber& x, QNumber* y) {
        if (!CalculusBudget::Spend()) {
            failed = true;
            return false;
        }
        ClearError();
        *y = EvaluateAtValue(&x).r;
        return GetError() == 0;
    };

    QNumber sum;      // sum of w f over the nodes used so far
    QNumber modulus;  // sum of |w f|
    {
        QNumber f;
        if (!evaluate(middle, &f)) {
            if (failed) m_nError = kErrIntegration;
            return zero;
        }
        sum = QMultiply(halfPi, f);
        modulus = QAbs(sum);
    }
    const std::size_t beyond = static_cast<std::size_t>(kMaxT) * kFinestPerUnit + 1;
    SideState sides[2] = {{beyond, kQZero}, {beyond, kQZero}};

    // Adds a level's nodes on both sides.
    auto addNodes = [&](int level) {
        for (const Node& node : LevelNodes(level)) {
            const std::size_t k = node.index;
            const QNumber offset = QMultiply(half, node.complement);
            for (int s = 0; s < 2; ++s) {
                SideState& side = sides[s];
                if (k >= side.cut) continue;
                const QNumber x = s == 0 ? QAdd(a, offset) : QSubtract(b, offset);
                if (qcompare(&x, s == 0 ? &a : &b) == 0) {
                    side.cut = k;  // the node has reached the end itself
                    continue;
                }
                QNumber f;
                if (!evaluate(x, &f)) {
                    if (failed) return false;
                    if (BinaryExponent(node.complement) > -kEndFailureBits) return false;
                    ClearError();
                    side.cut = k;  // singular at the end: what lies beyond is left out
                    continue;
                }
                const QNumber term = QMultiply(node.weight, f);
                sum = QAdd(sum, term);
                modulus = QAdd(modulus, QAbs(term));
                if (k > side.lastIndex) {
                    side.lastIndex = k;
                    side.lastTerm = QAbs(term);
                    // The terms fall double exponentially toward the ends, even
                    // with an integrable singularity there: once one at a whole
                    // t is below the tolerance, the rest add nothing.
                    if (level == 0 &&
                        BinaryExponent(side.lastTerm) - BinaryExponent(modulus) < -kToleranceBits - 16) {
                        side.cut = k + 1;
                    }
                }
            }
        }
        return true;
    };

    std::vector<QNumber> estimates;
    QNumber value = kQZero;
    QNumber error = kQZero;
    bool settled = false;
    for (int level = 0; level <= kLevels; ++level) {
        if (!addNodes(level)) {
            if (failed) {
                ClearError();
                m_nError = kErrIntegration;
            }
            return zero;
        }
        const QNumber scale = QMultiply(QPowerOfTwo(-level), QAbs(half));
        value = QMultiply(scale, sum);
        const QNumber magnitude = QMultiply(scale, modulus);
        estimates.push_back(value);
        if (estimates.size() < 3) continue;
        if (qiszero(&modulus)) {
            settled = true;  // the integrand is 0 at every node
            break;
        }

        // Each level about doubles the digits: the last difference squared
        // over the one before estimates the error of the newest sum.
        const QNumber d1 = QAbs(QSubtract(value, estimates[estimates.size() - 2]));
        const QNumber d2 = QAbs(QSubtract(value, estimates[estimates.size() - 3]));
        const double l1 = qiszero(&d1) ? -100000.0 : BinaryExponent(d1) - BinaryExponent(magnitude);
        const double l2 = qiszero(&d2) ? -100000.0 : BinaryExponent(d2) - BinaryExponent(magnitude);
        double bits = l1;  // not converging: the last difference is the error
        if (l1 < 0 && l2 < l1) bits = std::max(l1 * l1 / l2, 2 * l1);
        if (qiszero(&d1)) bits = -100000.0;
        // Rounding in the kit, and the parts beyond the last nodes used.
        bits = std::max(bits, static_cast<double>(-kQSignificandBits + 4));
        error = QPowerOfTwo(static_cast<int>(bits) + BinaryExponent(magnitude) + 1);
        const QNumber tail = QMultiply(scale, QAdd(sides[0].lastTerm, sides[1].lastTerm));
        if (qcompare(&tail, &error) > 0) error = tail;
        if (BinaryExponent(error) - BinaryExponent(magnitude) <= -kToleranceBits) {
            settled = true;
            break;
        }
    }
    if (!settled && SureDigits(value, error) < kMinSureDigits) {
        m_nError = kErrIntegration;
        return zero;
    }
    value = KeepSureDigits(value, error);
    if (reversed) value = QSubtract(kQZero, value);
    return ComplexReal(value);
}
