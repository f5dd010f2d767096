// The standard key engine's state as a key found it, put back when the
// engine refuses the key (a domain error, an overflow, a full stack): the
// pending operators and brackets, the number being typed and the last
// result stay as they were, so "=" after the refusal finishes the sum the
// user was making and a mode switch keeps the number shown before the key.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "foundation/value.h"

class StandardKeySnapshot {
public:
    explicit StandardKeySnapshot(const ZorvexCore& core);
    // The engine as it was when the snapshot was taken; its error cleared.
    void restore(ZorvexCore& core) const;
    // The snapshot as the page keeps it between runs: every value exact, so
    // that what the next key does after a restart is what it does without one.
    foundation::Dictionary kept() const;
    // A kept snapshot read back; nullopt when the dictionary holds none that
    // fits the engine (a damaged or foreign file).
    static std::optional<StandardKeySnapshot> fromKept(const foundation::Dictionary& kept);

private:
    StandardKeySnapshot();
    int parenDepth_;
    int stackCount_;
    std::unique_ptr<ComplexQ[]> stack_;
    std::vector<std::optional<std::string>> pending_;  // top first
    int inputState_;
    double fractionScale_;
    bool valueCompleted_;
    std::uint32_t lastCount_;
    int lastInputState_;
    std::array<ComplexQ, 2> lastOperands_;
    ComplexQ lastResult_;
    ComplexQ pendingOperand_;
    std::array<char, kFunctionNameSize> pendingFunction_;
};
