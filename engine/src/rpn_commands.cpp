// The RPN command engine: numbers are typed into the top of the value stack,
// operators and functions act on it at once, and stack words rearrange it. A
// command that fails leaves the stack exactly as it was before the command.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// Dispatches one command word at a time against m_stack, whose top is entry m_nStackCount - 1.
// RunRpnCommand takes a snapshot, tries the word groups in a fixed order and treats a word that
// matches none of them as a digit. The helpers report failure through the error field rather than
// to the caller, and an error still set at the end brings the snapshot back and gives 0. Undo and
// redo work apart from that snapshot: they exchange whole stacks between two histories of levels.
constexpr std::string_view kRpnBinaryOperatorWords[] = {
    "+",   "-",   "*",   "/",   "^",    "and", "or",  "nand", "nor", "xor", "iroot",  "GCD",
    "RAN", "LCM", "ncr", "npr", "MOD",  "iexp", "mod", "shl", "shr", "rtl", "rtr", kPercentChangeName,
};

// The comparison is exact, case included, which is why the table lists both "MOD" and "mod".
bool IsRpnBinaryOperator(std::string_view word) {
    for (std::string_view w : kRpnBinaryOperatorWords) {
        if (w == word) return true;
    }
    return false;
}

}  // namespace

// The snapshot covers the live entries, their count, the input state and the fraction scale.
// m_lastOperands is not part of it, so RunRpnCommand changes those values after typing only once
// the entry has succeeded.
void ZorvexCore::SaveRollbackState() {
    m_nLastCount = static_cast<std::uint32_t>(m_nStackCount);
    m_nLastInputState = m_nInputState;
    m_dLastFractionScale = m_dFractionScale;
    if (m_nStackCount > 0) {
        std::memcpy(LastStack(), m_stack, sizeof(ComplexQ) * static_cast<std::size_t>(m_nStackCount));
    }
}

void ZorvexCore::RestoreRollbackState() {
    // The count comes back first because it sizes the copy below. A command that failed on an
    // empty stack therefore copies nothing and leaves it empty again.
    m_nStackCount = static_cast<int>(m_nLastCount);
    m_nInputState = m_nLastInputState;
    m_dFractionScale = m_dLastFractionScale;
    if (m_nStackCount > 0) {
        std::memcpy(m_stack, LastStack(), sizeof(ComplexQ) * static_cast<std::size_t>(m_nStackCount));
    }
}

// The count a stack word reads from the top entry: its real part truncated to
// an unsigned integer, a negative value giving 0.
unsigned ZorvexCore::TopAsCount() const {
    // The stack must not be empty here; RunStackWord checks that before calling.
    double value = 0;
    QToDouble(&m_stack[m_nStackCount - 1].r, &value);
    // Written as a negated test so that a NaN also gives 0. With the cap below, it keeps the cast
    // within the range of unsigned, outside which the conversion is undefined. 2.9 gives 2.
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return 4294967295u;
    return static_cast<unsigned>(value);
}

// True means that the word was recognised, even when it failed and set an error; false lets
// RunRpnCommand go on to its remaining cases.
bool ZorvexCore::RunStackWord(std::string_view word) {
    using Primitive = bool (ZorvexCore::*)(int);
    struct CountedWord {
        std::string_view word;
        Primitive primitive;
    };
    // Words that take their count from the top entry, which they remove first.
    static constexpr CountedWord kCountedWords[] = {
        {"roll", &ZorvexCore::Roll},
        {"pick", &ZorvexCore::Pick},
        {"keep", &ZorvexCore::Keep},
    };
    for (const CountedWord& counted : kCountedWords) {
        if (word != counted.word) continue;
        if (m_nStackCount == 0) {
            m_nError = kErrSyntax;
            return true;
        }
        const unsigned n = TopAsCount();
        // The count goes before the primitive runs, so positions refer to the entries beneath it:
        // with 5 7 9 2, "roll" removes the 2 and calls Roll(2) on 5 7 9, giving 5 9 7. If the
        // primitive refuses, the rollback in RunRpnCommand brings the count back.
        --m_nStackCount;
        // Any count beyond the capacity becomes capacity + 1, which is more than the stack can
        // hold, so the primitives refuse it. A plain cast of 4294967295 to int would not keep it a
        // large count.
        const int clamped = n > static_cast<unsigned>(kStackCapacity) ? kStackCapacity + 1 : static_cast<int>(n);
        if (!(this->*counted.primitive)(clamped)) m_nError = kErrSyntax;
        return true;
    }

    if (word == "drop") {
        if (!Drop()) m_nError = kErrInvalidParameter;
    } else if (word == "clear") {
        Clear();
    } else if (word == "swap") {
        if (!Swap()) m_nError = kErrSyntax;
    } else if (word == "depth") {
        // The depth is read before the push, so it does not count itself: three entries push a 3.
        PushStackValue(ComplexFromDouble(m_nStackCount), kErrInvalidParameter);
    } else if (word == "over") {
        if (m_nStackCount < 2) {
            m_nError = kErrSyntax;
        } else {
            PushStackValue(m_stack[m_nStackCount - 2], kErrInvalidParameter);
        }
    } else if (word == "top") {
        if (m_nStackCount < 1) {
            m_nError = kErrSyntax;
        } else {
            PushStackValue(m_stack[m_nStackCount - 1], kErrInvalidParameter);
        }
    } else if (word == "last") {
        if (m_nStackCount < 1) {
            m_nError = kErrSyntax;
        } else {
            // The value comes from the remembered operand and not from the stack, though an empty
            // stack is still refused above.
            PushStackValue(m_lastOperands[0], kErrInvalidParameter);
        }
    } else if (word == "undo") {
        Undo();
    } else if (word == "redo") {
        Redo();
    } else {
        return false;
    }
    return true;
}

ComplexQ ZorvexCore::RunRpnCommand(const char* command, int baseId) {
    SaveRollbackState();
    const std::string_view word(command != nullptr ? command : "");

    if (word.empty()) {
        // Nothing to do; an error left set still rolls back below.
    } else if (word == "NEG") {
        NegateStackTop();
    } else if (word == "Pop") {
        m_nInputState = -1;
        if (m_nStackCount == 0) return ComplexZero();
        // Returns the removed entry itself, not the new top, and skips the error check at the end.
        // An empty stack gives 0 without an error.
        return m_stack[--m_nStackCount];
    } else if (word == "DoNothing") {
        m_nInputState = -1;
    } else if (word == "=") {
        // Nothing: operators act as they are pressed.
    } else if (IsRpnBinaryOperator(word)) {
        ApplyFunctionToStack(command);
    } else if (word == "..") {
        EnterDecimalPoint(baseId);
        if (m_nError == 0 && m_nStackCount > 0) m_lastOperands[1] = m_stack[m_nStackCount - 1];
    } else if (word == "(" || word == ")") {
        // The number being typed is finished and becomes the value "last" recalls.
        m_nInputState = -1;
        m_lastOperands[0] = m_lastOperands[1];
    } else if (IsOneOperandFunctionWord(word) || word == "fib") {
        m_nInputState = -1;
        if (word == "%" && m_nStackCount >= 2) {
            PercentOfLeftOperand();  // the entry below stays
        } else {
            ApplyFunctionToStack(command);
        }
    } else if (RunStackWord(word)) {
        m_nInputState = -1;
    } else if (word[0] == '.') {
        return ClearKey(false);
    } else if (word == "PI") {
        EnterPi();
    } else {
        // A digit (or "i"). The number as typed so far is the last value.
        const bool typing = m_nInputState == 0 || m_nInputState == 2;
        EnterDigit(command, baseId);
        if (m_nError == 0 && m_nStackCount > 0) m_lastOperands[1] = m_stack[m_nStackCount - 1];
        if (typing && GetError() == 0) return TopOrZero();
    }

    if (GetError() != 0) {
        RestoreRollbackState();
        return ComplexZero();
    }
    return TopOrZero();
}

// ---- Stack primitives -----------------------------------------------------------

bool ZorvexCore::Drop() {
    if (m_nStackCount == 0) return false;
    --m_nStackCount;
    m_nInputState = -1;
    return true;
}

void ZorvexCore::Clear() {
    m_nStackCount = 0;
    m_nInputState = -1;
}

// Moves the nth entry to the top and shifts those above it down by one. The input state is left
// alone here, as in Pick, Swap and Keep; RunRpnCommand ends the typing for them.
bool ZorvexCore::Roll(int n) {
    // n counts from the top: 1 is the top itself. 0 would name the slot above it.
    if (n < 1 || n > m_nStackCount) return false;
    const int from = m_nStackCount - n;
    const ComplexQ moved = m_stack[from];
    std::memmove(&m_stack[from], &m_stack[from + 1], sizeof(ComplexQ) * static_cast<std::size_t>(n - 1));
    m_stack[m_nStackCount - 1] = moved;
    return true;
}

// Copies the nth entry from the top, so 1 duplicates the top. It needs a free slot, which the word
// "pick" gains by removing its own count.
bool ZorvexCore::Pick(int n) {
    if (n < 1 || n > m_nStackCount || m_nStackCount >= kStackCapacity) return false;
    m_stack[m_nStackCount] = m_stack[m_nStackCount - n];
    ++m_nStackCount;
    return true;
}

bool ZorvexCore::Swap() {
    if (m_nStackCount < 2) return false;
    const ComplexQ top = m_stack[m_nStackCount - 1];
    m_stack[m_nStackCount - 1] = m_stack[m_nStackCount - 2];
    m_stack[m_nStackCount - 2] = top;
    return true;
}

// Keeps the top n entries in their order and drops those below; 0 empties the stack. The ranges
// may overlap, hence memmove.
bool ZorvexCore::Keep(int n) {
    if (n < 0 || n > m_nStackCount) return false;
    std::memmove(&m_stack[0], &m_stack[m_nStackCount - n], sizeof(ComplexQ) * static_cast<std::size_t>(n));
    m_nStackCount = n;
    return true;
}

// The caller owns the copy and releases it with std::free. A return of 0 covers a null out, an
// empty stack and a failed allocation; in the last two *out is null.
int ZorvexCore::CopyStack(ComplexQ** out) {
    if (out == nullptr) return 0;
    *out = nullptr;
    if (m_nStackCount == 0) return 0;
    auto* copy = static_cast<ComplexQ*>(std::calloc(static_cast<std::size_t>(m_nStackCount), sizeof(ComplexQ)));
    if (copy == nullptr) return 0;
    std::memcpy(copy, m_stack, sizeof(ComplexQ) * static_cast<std::size_t>(m_nStackCount));
    *out = copy;
    return m_nStackCount;
}

// ---- Undo and redo levels ---------------------------------------------------------

namespace {

// Saves the stack as the newest level of history; a full history forgets its oldest level.
void PushLevel(ZorvexCore::StackHistory& history, std::uint32_t* levels, const ComplexQ* stack, int count,
               int inputState) {
    if (*levels >= static_cast<std::uint32_t>(kUndoLevels)) {
        // Each level moves down one place, overwriting level 0, the oldest. The count inside the
        // loop is the moved level's own, capped at the capacity, and hides the parameter of the
        // same name.
        for (int k = 1; k < kUndoLevels; ++k) {
            const std::size_t count = history.counts[k] <= static_cast<std::uint32_t>(kStackCapacity)
                                          ? history.counts[k]
                                          : static_cast<std::size_t>(kStackCapacity);
            std::memcpy(history.stacks[k - 1], history.stacks[k], sizeof(ComplexQ) * count);
            history.counts[k - 1] = history.counts[k];
            history.inputStates[k - 1] = history.inputStates[k];
        }
        *levels = kUndoLevels - 1;
    }
    const std::uint32_t level = *levels;
    std::memcpy(history.stacks[level], stack, sizeof(ComplexQ) * static_cast<std::size_t>(count));
    history.counts[level] = static_cast<std::uint32_t>(count);
    history.inputStates[level] = inputState;
    ++*levels;
}

}  // namespace

void ZorvexCore::ExchangeLevel(bool undo) {
    std::uint32_t& fromLevels = undo ? m_nUndoLevels : m_nRedoLevels;
    std::uint32_t& toLevels = undo ? m_nRedoLevels : m_nUndoLevels;
    if (fromLevels == 0) return;
    // The level counts are public fields: never read past the 16 levels.
    if (fromLevels > static_cast<std::uint32_t>(kUndoLevels)) fromLevels = kUndoLevels;
    StackHistory& from = undo ? UndoHistory() : RedoHistory();
    StackHistory& to = undo ? RedoHistory() : UndoHistory();
    // The current stack must be saved in the opposite history before it is overwritten below. With
    // 3 undo levels and no redo level, an undo reads level 2 and leaves 2 and 1.
    PushLevel(to, &toLevels, m_stack, m_nStackCount, m_nInputState);
    const std::uint32_t level = --fromLevels;
    // A stored count above the capacity is cut to it, so the copy cannot run past the end of
    // m_stack.
    const std::uint32_t count = from.counts[level] <= static_cast<std::uint32_t>(kStackCapacity)
                                    ? from.counts[level]
                                    : static_cast<std::uint32_t>(kStackCapacity);
    std::memcpy(m_stack, from.stacks[level], sizeof(ComplexQ) * count);
    m_nStackCount = static_cast<int>(count);
    m_nInputState = from.inputStates[level];
}

void ZorvexCore::Undo() { ExchangeLevel(true); }

void ZorvexCore::Redo() { ExchangeLevel(false); }
