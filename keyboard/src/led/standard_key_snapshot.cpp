#include "standard_key_snapshot.h"

#include <cstring>

#include "engine/text_utils.h"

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
    std::memcpy(stack_.get(), core.m_stack, sizeof(ComplexQ) * kStackCapacity);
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
