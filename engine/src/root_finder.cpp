// "fnRoot": Brent's method on a bracketing interval in the kit's precision.
#include <algorithm>
#include <cmath>
#include <utility>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// The evaluation noise of f is taken as this fraction of its larger end
// value.
constexpr int kNoiseBits = 320;

}  // namespace

ComplexQ ZorvexCore::FindRoot(const QNumber* x1, const QNumber* x2) {
    const ComplexQ zero = ComplexZero();
    ClearError();
    bool exhausted = false;
    const QFunction f = [&](const QNumber& x, QNumber* y) {
        if (!CalculusBudget::Spend()) {
            exhausted = true;
            return false;
        }
        ClearError();
        *y = EvaluateAtValue(&x).r;
        return GetError() == 0;
    };
    auto notFound = [&] {
        ClearError();
        m_nError = kErrRootNotFound;
        return zero;
    };
    QNumber a = *x1;
    QNumber b = *x2;
    if (QCompare(a, b) > 0) std::swap(a, b);
    QNumber fa, fb;
    // A function that cannot be evaluated at an end brackets nothing.
    if (!f(a, &fa) || !f(b, &fb)) return notFound();
    if (!qiszero(&fa) && !qiszero(&fb) && IsNegative(fa) == IsNegative(fb)) return notFound();
    QRoot root;
    if (!BrentRootQ(f, a, b, fa, fb, &root)) return notFound();
    // A sign change across a pole or a jump is no root: there the function
    // grows rather than vanishes.
    const QNumber smallestEnd = QCompare(QAbs(fa), QAbs(fb)) < 0 ? QAbs(fa) : QAbs(fb);
    if (QCompare(QAbs(root.fx), smallestEnd) > 0) return notFound();
    // How far the root is sure: no digit beyond it may be shown. The noise
    // is relative to the function's size, at any scale: the root of
    // x - 1.5E-300 is 1.5E-300, not a 0 drowned in a fixed tolerance.
    const QNumber noise = QMultiply(QPowerOfTwo(-kNoiseBits), QCompare(QAbs(fa), QAbs(fb)) < 0 ? QAbs(fb) : QAbs(fa));
    const QNumber uncertainty = SureRootWidth(f, root, a, b, noise);
    if (exhausted) return notFound();
    ClearError();
    return ComplexReal(KeepSureDigits(root.x, uncertainty));
}
