// The rule that turns rounding residue into 0, the same for every row of the
// extended-precision function table.
//
// Every operand carries the rounding of its last bit, so a result is only
// known to within what that rounding moves it: |df/dz| |z| 2^-336 for each
// part of each operand. A part of the result smaller than that (with a wide
// margin) is residue, not a value: sin(11 pi) is 0, not 2.3E-100, and
// e^(i pi) is -1, not -1 - 8.2E-103 i. The sensitivity is measured on the
// function itself, by moving each operand part by a tiny relative step, so
// no function needs a list of its zeros. The measure runs only when a part
// of the result is far below the operands and the result, which plain
// arithmetic seldom gives.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// A part far below the others (this many binary places) is looked at.
constexpr int kSuspectPlaces = 300;
// The step by which each operand part is moved, relative: 2^-kStepPlaces.
constexpr int kStepPlaces = 200;
// A part below the sensitivity by this many binary places is residue: the
// kit holds 336 bits, so this leaves 12 bits of margin above its last bit.
constexpr int kResiduePlaces = 324;

int BinaryExponentOf(const QNumber& v) {
    return v.w[1] == 0 ? INT_MIN / 4 : static_cast<int>(v.w[1]) - static_cast<int>(kQExponentBias);
}

int ScaleOf(const ComplexQ& z) { return std::max(BinaryExponentOf(z.r), BinaryExponentOf(z.i)); }

const QNumber& RelativeStep() {
    static const QNumber step = [] {
        QNumber s;
        const QNumber two = kQTwo;
        const QNumber exponent = QFromDouble(-kStepPlaces);
        qpow(&two, &exponent, &s);
        return s;
    }();
    return step;
}

}  // namespace

int ZorvexCore::RunQEntry(const QFunctionEntry* entry, ComplexQ* operands, int* count, int first) {
    const int before = *count;
    // The operands an entry can take: one or two from the top.
    ComplexQ inputs[2];
    const int held = std::min(before - first, 2);
    for (int k = 0; k < held; ++k) inputs[k] = operands[before - held + k];

    const int done = (this->*entry->operation)(operands, count, first);
    if (done == 0 || GetError() != 0 || *count < 1) return done;
    const int arity = before - *count + 1;
    if (arity < 1 || arity > held) return done;
    if (std::strcmp(entry->name, "RAN") == 0) return done;  // no function of its operands

    ComplexQ& result = operands[*count - 1];
    const ComplexQ* const used = inputs + (held - arity);
    int scale = ScaleOf(result);
    for (int k = 0; k < arity; ++k) scale = std::max(scale, ScaleOf(used[k]));
    auto suspect = [&](const QNumber& part) {
        return !qiszero(&part) && BinaryExponentOf(part) < scale - kSuspectPlaces;
    };
    if (!suspect(result.r) && !suspect(result.i)) return done;

    // The sensitivity of each part of the result: the sum over the operand
    // parts of |f(moved) - f| / step in that part, so 348! + i keeps its i.
    const ComplexQ savedPending = m_pendingOperand;
    QNumber sensitivityR = kQZero;
    QNumber sensitivityI = kQZero;
    bool measured = false;
    for (int k = 0; k < arity; ++k) {
        for (int part = 0; part < 2; ++part) {
            const QNumber& value = part == 0 ? used[k].r : used[k].i;
            if (qiszero(&value)) continue;
            ComplexQ moved[2];
            for (int j = 0; j < arity; ++j) moved[j] = used[j];
            QNumber& target = part == 0 ? moved[k].r : moved[k].i;
            QNumber delta;
            qmul(&value, &RelativeStep(), &delta);
            qadd(&target, &delta, &target);
            int movedCount = arity;
            (this->*entry->operation)(moved, &movedCount, 0);
            if (GetError() != 0 || movedCount != 1) {
                ClearError();
                continue;
            }
            ComplexQ difference;
            qcsub(&result, &moved[0], &difference);  // moved - result
            qabsolute(&difference.r);
            qabsolute(&difference.i);
            qadd(&sensitivityR, &difference.r, &sensitivityR);
            qadd(&sensitivityI, &difference.i, &sensitivityI);
            measured = true;
        }
    }
    m_pendingOperand = savedPending;
    ClearError();
    if (!measured) return done;
    // |f(moved) - f| / step, compared by binary exponents.
    auto isResidue = [](const QNumber& part, const QNumber& sensitivity) {
        return !qiszero(&part) && !qiszero(&sensitivity) &&
               BinaryExponentOf(part) < BinaryExponentOf(sensitivity) + kStepPlaces - kResiduePlaces;
    };
    if (isResidue(result.r, sensitivityR)) qzero(&result.r);
    if (isResidue(result.i, sensitivityI)) qzero(&result.i);
    return done;
}
