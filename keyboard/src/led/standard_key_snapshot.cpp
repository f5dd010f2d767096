/*
 * Copies the calculation state out of a ZorvexCore and writes it back, directly or by way of a
 * Dictionary of exact texts. The constructor fills a snapshot from a live engine and restore()
 * overwrites an engine with it; kept() and fromKept() are the matching pair for storage. pending_
 * runs from the top of the operator list down, while the stored array and the rebuilding of the
 * list start at the oldest, so restore(), kept() and fromKept() each walk in reverse. Since
 * restore() checks nothing, fromKept() has to refuse or clamp what does not fit.
 */
#include "standard_key_snapshot.h"

#include <algorithm>
#include <cstring>

#include "engine/text_utils.h"
#include "exact_value_text.h"

StandardKeySnapshot::StandardKeySnapshot(const ZorvexCore& core)
    : parenDepth_(core.m_nParenDepth),
      stackCount_(core.m_nStackCount),
      stack_(new ComplexQ[kStackCapacity]),
      inputState_(core.m_nInputState),
      fractionScale_(core.m_dFractionScale),
      valueCompleted_(core.m_bValueCompleted),
      lastCount_(core.m_nLastCount),
      lastInputState_(core.m_nLastInputState),
      lastOperands_{core.m_lastOperands[0], core.m_lastOperands[1]},
      lastResult_(core.m_lastResult),
      pendingOperand_(core.m_pendingOperand) {
    // All kStackCapacity entries are copied, not just the stackCount_ in use, so the array
    // allocated above without initial values is filled completely.
    std::memcpy(stack_.get(), core.m_stack, sizeof(ComplexQ) * kStackCapacity);
    // Starts at the list's head, so pending_[0] is the top. The texts are copied and outlive the
    // nodes; a null text becomes nullopt, which restore() turns back into a null text.
    for (const stack* node = core.m_pPendingOperators; node != nullptr; node = node->next)
        pending_.push_back(node->text != nullptr ? std::optional<std::string>(node->text) : std::nullopt);
    std::memcpy(pendingFunction_.data(), core.m_szPendingFunction, pendingFunction_.size());
}

void StandardKeySnapshot::restore(ZorvexCore& core) const {
    core.ClearError();
    core.m_nParenDepth = parenDepth_;
    core.m_nStackCount = stackCount_;
    std::memcpy(core.m_stack, stack_.get(), sizeof(ComplexQ) * kStackCapacity);
    // The list is made again from the bottom up, so its top comes out first.
    FreePendingOperators(core.m_pPendingOperators);
    // The first push below has to start from an empty list, not from the nodes just given up.
    core.m_pPendingOperators = nullptr;
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        core.m_pPendingOperators = PushPendingNode(core.m_pPendingOperators, *it ? (*it)->c_str() : nullptr);
    core.m_nInputState = inputState_;
    core.m_dFractionScale = fractionScale_;
    core.m_bValueCompleted = valueCompleted_;
    core.m_nLastCount = lastCount_;
    core.m_nLastInputState = lastInputState_;
    core.m_lastOperands[0] = lastOperands_[0];
    core.m_lastOperands[1] = lastOperands_[1];
    core.m_lastResult = lastResult_;
    core.m_pendingOperand = pendingOperand_;
    std::memcpy(core.m_szPendingFunction, pendingFunction_.data(), pendingFunction_.size());
}

// The blank that fromKept() fills. The stack is value-initialised here because a kept stack may be
// shorter than kStackCapacity, yet restore() copies the full capacity.
StandardKeySnapshot::StandardKeySnapshot()
    : parenDepth_(0),
      stackCount_(0),
      stack_(new ComplexQ[kStackCapacity]()),
      inputState_(-1),
      fractionScale_(0),
      valueCompleted_(false),
      lastCount_(0),
      lastInputState_(-1),
      lastOperands_{},
      lastResult_{},
      pendingOperand_{},
      pendingFunction_{} {}

namespace {

foundation::Array exactTexts(const ComplexQ* values, int count) {
    foundation::Array out;
    for (int k = 0; k < count; ++k) out.append(ExactValueText(values[k]));
    return out;
}

// Gives nullopt both for an entry that is not a string and for a string that ValueOfExactText
// cannot read, so the caller has one test for either.
std::optional<ComplexQ> exactValue(const foundation::Dictionary& kept, const char* key) {
    const foundation::Value& v = kept.get(key);
    return v.asString() ? ValueOfExactText(*v.asString()) : std::nullopt;
}

}  // namespace

foundation::Dictionary StandardKeySnapshot::kept() const {
    foundation::Array pending;  // the oldest first; "" for an empty node
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) pending.append(*it ? **it : std::string());
    // Only the entries in use are stored. No count goes with them: fromKept() takes it from the
    // array's length, so the two cannot disagree.
    return foundation::Dictionary{
        {"Stack", exactTexts(stack_.get(), stackCount_)},
        {"Pending", pending},
        {"ParenDepth", parenDepth_},
        {"InputState", inputState_},
        {"FractionScale", fractionScale_},
        {"ValueCompleted", valueCompleted_},
        {"LastCount", static_cast<std::int64_t>(lastCount_)},
        {"LastInputState", lastInputState_},
        {"LastOperands", exactTexts(lastOperands_.data(), 2)},
        {"LastResult", ExactValueText(lastResult_)},
        {"RepeatOperand", ExactValueText(pendingOperand_)},
        {"RepeatFunction", std::string(pendingFunction_.data(), strnlen(pendingFunction_.data(), pendingFunction_.size()))},
    };
}

std::optional<StandardKeySnapshot> StandardKeySnapshot::fromKept(const foundation::Dictionary& kept) {
    // Filled step by step and dropped at the first refusal, so a caller never gets a half-read
    // snapshot.
    StandardKeySnapshot s;
    const std::optional<foundation::Array> stack = kept.getArray("Stack");
    const std::optional<foundation::Array> pending = kept.getArray("Pending");
    const std::optional<foundation::Array> operands = kept.getArray("LastOperands");
    // The size limit keeps the writes to stack_ below inside its kStackCapacity elements.
    if (!stack || !pending || !operands || stack->size() > static_cast<size_t>(kStackCapacity) ||
        pending->size() > static_cast<size_t>(kStackCapacity) || operands->size() != 2)
        return std::nullopt;
    for (size_t k = 0; k < stack->size(); ++k) {
        const std::string* text = stack->at(k).asString();
        const std::optional<ComplexQ> v = text ? ValueOfExactText(*text) : std::nullopt;
        if (!v) return std::nullopt;
        s.stack_[k] = *v;
    }
    s.stackCount_ = static_cast<int>(stack->size());
    for (size_t k = 0; k < 2; ++k) {
        const std::string* text = operands->at(k).asString();
        const std::optional<ComplexQ> v = text ? ValueOfExactText(*text) : std::nullopt;
        if (!v) return std::nullopt;
        s.lastOperands_[k] = *v;
    }
    // Newest first, as the engine's list holds them; each an operator the
    // engine knows, a bracket or an empty node.
    for (size_t k = pending->size(); k-- > 0;) {
        const std::string* text = pending->at(k).asString();
        if (text == nullptr || text->size() >= kFunctionNameSize) return std::nullopt;
        // The priority returned for nullptr serves as the mark of an unknown operator. "(" and the
        // empty text are let through before that comparison.
        if (!text->empty() && *text != "(" &&
            ZorvexCore::OperatorPriority(text->c_str()) == ZorvexCore::OperatorPriority(nullptr))
            return std::nullopt;
        s.pending_.push_back(text->empty() ? std::nullopt : std::optional<std::string>(*text));
    }
    const std::optional<ComplexQ> lastResult = exactValue(kept, "LastResult");
    const std::optional<ComplexQ> repeatOperand = exactValue(kept, "RepeatOperand");
    const std::string function = kept.getString("RepeatFunction");
    // The fallbacks -2 here and -1 for the scale lie outside the ranges accepted below, so falling
    // back on either means refusal.
    const std::int64_t inputState = kept.getInt("InputState", -2);
    const double scale = kept.getReal("FractionScale", -1);
    // Written as a negated range so that a NaN scale is refused too: both comparisons are false
    // for NaN, where "scale < 0 || scale > 4096" would let it pass.
    if (!lastResult || !repeatOperand || function.size() >= kFunctionNameSize || inputState < -1 || inputState > 3 ||
        !(scale >= 0 && scale <= 4096))
        return std::nullopt;
    s.lastResult_ = *lastResult;
    s.pendingOperand_ = *repeatOperand;
    // The name is shorter than the zero-filled buffer, as checked above, so a terminating zero
    // always follows it.
    std::memcpy(s.pendingFunction_.data(), function.data(), function.size());
    s.inputState_ = static_cast<int>(inputState);
    s.fractionScale_ = scale;
    // Clamped, not refused, and while still 64 bits wide: 4294967296 becomes kStackCapacity, where
    // narrowing first would usually make it 0.
    s.parenDepth_ = static_cast<int>(std::clamp<std::int64_t>(kept.getInt("ParenDepth"), 0, kStackCapacity));
    s.valueCompleted_ = kept.getBool("ValueCompleted");
    // A negative count becomes 0 here; cast straight to unsigned, -1 would be 4294967295.
    s.lastCount_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(kept.getInt("LastCount"), 0, kStackCapacity));
    s.lastInputState_ = static_cast<int>(std::clamp<std::int64_t>(kept.getInt("LastInputState", -1), -1, 3));
    return s;
}
