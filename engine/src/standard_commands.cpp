// The standard (algebraic) command engine: one key word per call. Digits build
// the number being typed on top of the value stack, binary operators wait in
// the pending-operator list by precedence, and "=" resolves them.
#include <cstring>
#include <string_view>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

constexpr std::string_view kBinaryOperatorWords[] = {
    kPercentChangeName, "+", "-", "*", "/", "^", "ncr", "npr", "and", "GCD", "LCM", "RAN", "or",
    "nand", "nor", "xor", "iroot", "iexp", "mod", "shl", "shr", "rtl", "rtr",
};

template <typename List>
bool IsOneOf(const List& list, std::string_view word) {
    for (std::string_view w : list) {
        if (w == word) return true;
    }
    return false;
}

bool IsStandardBinaryOperator(std::string_view word) { return IsOneOf(kBinaryOperatorWords, word); }

}  // namespace

// Words of the one-operand function keys, shared with the RPN engine.
bool ZorvexCore::IsOneOperandFunctionWord(std::string_view word) {
    static constexpr std::string_view kWords[] = {
        "tanh", "cosh", "sinh",  "sin",   "cos",   "tan",   "ctan",  "sqrt",  "asin", "acos", "atan",
        "actan", "lg",  "ln",    "log",   "exp",   "sec",   "csc",   "sech",  "csch", "ctanh", "acot",
        "asinh", "acosh", "atanh", "acoth", "asec", "acsc", "asech", "acsch", "inv",  "trans", "det",
        "rank",  "eigl", "eigv",  "diag",  "orth",  "tri",   "%",     "!",     "not",  "cpl",   "abs",
    };
    return IsOneOf(kWords, word);
}

// ---- Shared by both key engines --------------------------------------------------

ComplexQ ZorvexCore::TopOrZero() const {
    return m_nStackCount > 0 ? m_stack[m_nStackCount - 1] : ComplexZero();
}

bool ZorvexCore::PushStackValue(const ComplexQ& value, int fullError) {
    if (m_nStackCount >= kStackCapacity) {
        m_nError = fullError;  // the stack never grows past its 1024 entries
        return false;
    }
    m_stack[m_nStackCount++] = value;
    return true;
}

void ZorvexCore::ApplyFunctionToStack(const char* name) {
    const QFunctionEntry* entry = FindQFunction(name);
    if (entry != nullptr && entry->operation != nullptr) {
        RunQEntry(entry, m_stack, &m_nStackCount, 0);
    }
}

void ZorvexCore::ApplyPendingHead() {
    if (m_pPendingOperators == nullptr) return;
    // Take the word before the node is freed; "(" entries are simply dropped.
    char name[kFunctionNameSize] = {};
    if (m_pPendingOperators->text != nullptr) {
        std::strncpy(name, m_pPendingOperators->text, sizeof name - 1);
    }
    m_pPendingOperators = PopPendingNode(m_pPendingOperators);
    if (name[0] != '\0') ApplyFunctionToStack(name);
}

void ZorvexCore::NegateStackTop() {
    if (m_nStackCount == 0) return;
    ComplexQ& top = m_stack[m_nStackCount - 1];
    const ComplexQ zero = ComplexZero();
    ComplexQ negated;
    qcsub(&top, &zero, &negated);  // 0 - top
    top = negated;
}

bool ZorvexCore::PercentOfLeftOperand() {
    // The top becomes that percentage of the entry below it: 200 + 10 % is 200 + 20.
    ComplexQ& top = m_stack[m_nStackCount - 1];
    const ComplexQ& below = m_stack[m_nStackCount - 2];
    if (!qiszero(&top.i) || !qiszero(&below.i)) {
        m_nError = kErrComplexNotSupported;
        return false;
    }
    static const QNumber hundred = QFromDouble(100);
    QNumber product;
    qmul(&top.r, &below.r, &product);
    qdiv(&hundred, &product, &top.r);  // product / 100
    return true;
}

namespace {

int CommandRadixOfBase(int baseId) {
    switch (baseId) {
        case kBaseHexadecimal: return 16;
        case kBaseOctal: return 8;
        case kBaseBinary: return 2;
        default: return 10;
    }
}

// The value of a key's first character as a digit of the base.
int DigitOfKey(char c, int baseId) {
    if (baseId == kBaseHexadecimal && !(c >= '0' && c <= '9')) return c - 55;  // "A" = 10
    return c - '0';
}

// magnitude + addend, moving away from zero for a negative value so that
// digits typed after a sign change extend the number (-1 then 2 is -12).
void AddAwayFromZero(QNumber* magnitude, const QNumber& addend) {
    if (IsNegative(*magnitude)) {
        qsub(&addend, magnitude, magnitude);  // magnitude - addend
    } else {
        qadd(magnitude, &addend, magnitude);
    }
}

}  // namespace

void ZorvexCore::EnterDigit(const char* command, int baseId) {
    const char c = command[0];
    const bool newNumber = m_nInputState == -1 || m_nInputState == 1 || m_nInputState == 3;
    if (newNumber) {
        ComplexQ value = ComplexZero();
        if (std::strcmp(command, "i") == 0) {
            value.i = kQOne;
        } else if (baseId == kBaseDecimal) {
            asctoq(command, &value.r);
        } else {
            value.r = QFromDouble(DigitOfKey(c, baseId));
        }
        if (m_nInputState == 3 && m_nStackCount > 0) {
            m_stack[m_nStackCount - 1] = value;  // a digit replaces the constant just entered
        } else if (!PushStackValue(value, kErrSyntax)) {
            return;
        }
        m_nInputState = 0;
        return;
    }
    if (m_nStackCount == 0) return;
    ComplexQ& top = m_stack[m_nStackCount - 1];
    if (std::strcmp(command, "i") == 0) {
        // The imaginary unit ends the number being typed: 3 then i is 3i.
        const ComplexQ unit{kQZero, kQOne};
        ComplexQ product;
        qcmul(&top, &unit, &product);
        top = product;
        m_nInputState = -1;
        return;
    }
    if (m_nInputState == 0) {
        const QNumber radix = QFromDouble(CommandRadixOfBase(baseId));
        qmul(&top.r, &radix, &top.r);
        qmul(&top.i, &radix, &top.i);
        AddAwayFromZero(&top.r, QFromDouble(DigitOfKey(c, baseId)));
    } else if (m_nInputState == 2) {
        m_dFractionScale += 1;
        const QNumber ten = QFromDouble(10);
        const QNumber scale = QFromDouble(m_dFractionScale);
        QNumber place;
        qpow(&ten, &scale, &place);
        const QNumber digit = QFromDouble(c - '0');
        QNumber fraction;
        qdiv(&place, &digit, &fraction);  // digit / 10^scale
        AddAwayFromZero(&top.r, fraction);
    }
}

void ZorvexCore::EnterDecimalPoint(int baseId) {
    if (m_nInputState == 0) {
        m_dFractionScale = 0;
    } else if (m_nInputState == 1 || m_nInputState == -1 || m_nInputState == 3) {
        // After a value that is complete (a constant, a function's result)
        // the point starts a number of its own in its place, as a digit does.
        EnterDigit("0", baseId);
        m_dFractionScale = 0;
    }
    if (m_nError == 0) m_nInputState = 2;
}

bool ZorvexCore::EnterPi() {
    if (!PushStackValue(ComplexReal(kQPi), kErrSyntax)) return false;
    m_nInputState = 3;
    return true;
}

// ---- The standard engine ----------------------------------------------------------

ComplexQ ZorvexCore::FinishStandardCommand() {
    if (GetError() != 0) {
        // A failed key starts the calculation afresh.
        ResetStack();
        return ComplexZero();
    }
    return TopOrZero();
}

ComplexQ ZorvexCore::RepeatLastOperation() {
    ClearError();
    ComplexQ operands[2] = {m_lastResult, m_pendingOperand};
    int count = 2;
    const char* name = m_szPendingFunction;
    if (const QFunctionEntry* entry = FindQFunction(name); entry != nullptr && entry->operation != nullptr) {
        RunQEntry(entry, operands, &count, 0);
        // A one-operand function acted on the pending operand; apply it to
        // the last result as well.
        if (count > 1 && GetError() == 0) {
            count = 1;
            RunQEntry(entry, operands, &count, 0);
        }
    }
    if (GetError() != 0) {
        m_lastResult = ComplexZero();
        m_pendingOperand = ComplexZero();
        std::memset(m_szPendingFunction, 0, sizeof m_szPendingFunction);
        return ComplexZero();
    }
    m_lastResult = operands[0];
    return m_lastResult;
}

void ZorvexCore::ClearRepeatFields(bool wholeLastResult) {
    std::memset(m_szPendingFunction, 0, sizeof m_szPendingFunction);
    m_pendingOperand = ComplexZero();
    if (wholeLastResult) {
        m_lastResult = ComplexZero();
    } else {
        qzero(&m_lastResult.i);
    }
}

ComplexQ ZorvexCore::ClearKey(bool wholeLastResult) {
    if (m_nStackCount == 0) {
        ClearRepeatFields(wholeLastResult);
        return ComplexZero();
    }
    if (m_nInputState == -1) {
        ResetStack();
        ClearRepeatFields(wholeLastResult);
    } else if (m_nInputState == 0 || m_nInputState == 2) {
        --m_nStackCount;  // only the number being typed goes
    }
    m_nInputState = -1;
    return ComplexZero();
}

ComplexQ ZorvexCore::RunStandardCommand(const char* command, int baseId) {
    if (command == nullptr || command[0] == '\0') return FinishStandardCommand();
    const std::string_view word(command);
    // Whether the previous key ended a value; each key below that ends one
    // sets it again.
    const bool valueCompleted = m_bValueCompleted;
    m_bValueCompleted = false;

    if (word == "NEG") {
        NegateStackTop();
        m_bValueCompleted = m_nStackCount > 0;
        return FinishStandardCommand();
    }
    if (word == "Pop") {
        m_nInputState = -1;
        if (m_nStackCount == 0) return ComplexZero();
        return m_stack[--m_nStackCount];
    }
    if (word == "DoNothing") {
        m_nInputState = -1;
        ApplyPendingHead();
        return FinishStandardCommand();
    }
    if (word == "=") {
        if (m_pPendingOperators == nullptr) {
            // A value just completed (a ")" that resolved everything, a number
            // or a function key) is the result itself; only "=" after "="
            // repeats the last operation (2 + 3 = = gives 8).
            if (valueCompleted && m_nStackCount > 0) {
                m_lastResult = TopOrZero();
                return FinishStandardCommand();
            }
            return RepeatLastOperation();
        }
        if (m_nInputState == 1 && m_nStackCount > 0 && m_pPendingOperators->text != nullptr &&
            IsStandardBinaryOperator(m_pPendingOperators->text)) {
            // An operator with no second number takes the first as the
            // second: 2 x = is 2 x 2, and a further "=" repeats it.
            if (!PushStackValue(TopOrZero(), kErrSyntax)) return FinishStandardCommand();
            m_nInputState = -1;
        }
        while (m_pPendingOperators != nullptr) {
            ClearError();
            ApplyPendingHead();
            if (m_nError == kErrSyntax) ClearError();  // a missing operand is ignored
            // Any other failure ends the calculation: applying the remaining
            // operators would show a number for a failed step (2 + 1/0).
            if (GetError() != 0) break;
        }
        m_lastResult = TopOrZero();
        return FinishStandardCommand();
    }
    if (IsStandardBinaryOperator(word)) {
        if (m_pPendingOperators != nullptr && m_nInputState == 1) {
            // An operator typed right after another replaces it.
            m_pPendingOperators = PopPendingNode(m_pPendingOperators);
            m_nInputState = 0;
        }
        if (m_pPendingOperators != nullptr) {
            while (m_pPendingOperators != nullptr &&
                   OperatorPriority(m_pPendingOperators->text) >= OperatorPriority(command)) {
                ApplyPendingHead();
            }
        } else if (m_nStackCount == 0) {
            EnterDigit("0", kBaseDecimal);
        }
        m_pPendingOperators = PushPendingNode(m_pPendingOperators, command);
        m_nInputState = 1;
        return FinishStandardCommand();
    }
    if (word == "..") {
        EnterDecimalPoint(baseId);
        m_bValueCompleted = true;
        return FinishStandardCommand();
    }
    if (word == "(") {
        m_pPendingOperators = PushPendingNode(m_pPendingOperators, command);
        m_nInputState = -1;
        return FinishStandardCommand();
    }
    if (word == ")") {
        m_nInputState = -1;
        while (m_pPendingOperators != nullptr &&
               !(m_pPendingOperators->text != nullptr && std::strcmp(m_pPendingOperators->text, "(") == 0)) {
            ApplyPendingHead();
        }
        if (m_pPendingOperators == nullptr) {
            m_nError = kErrParenthesis;
            return TopOrZero();
        }
        m_pPendingOperators = PopPendingNode(m_pPendingOperators);
        m_bValueCompleted = true;
        return FinishStandardCommand();
    }
    if (IsOneOperandFunctionWord(word)) {
        m_nInputState = -1;
        const bool percentOfLeft = word == "%" && m_nStackCount >= 2 && m_pPendingOperators != nullptr &&
                                   m_pPendingOperators->text != nullptr &&
                                   (std::strcmp(m_pPendingOperators->text, "+") == 0 ||
                                    std::strcmp(m_pPendingOperators->text, "-") == 0);
        if (percentOfLeft) {
            if (!PercentOfLeftOperand()) return TopOrZero();
        } else {
            ApplyFunctionToStack(command);
        }
        m_bValueCompleted = m_nStackCount > 0;
        return FinishStandardCommand();
    }
    if (word == "dauam") {
        m_nInputState = -1;
        if (m_nStackCount == 0) return ComplexZero();
        qzero(&m_stack[m_nStackCount - 1].r);
        return m_stack[m_nStackCount - 1];
    }
    if (word[0] == '.') return ClearKey(true);
    if (word == "PI") {
        // π is an operand of its own, as a constant key is on a pocket
        // calculator: it takes the place of the number shown when that number
        // is one (being typed, a function's value, a closed bracket, a result),
        // and is the operand awaited after an operator or "(": 2 + 5 π is
        // 2 + π, never 2, 5 and π with one operand too many.
        const bool replacesShown = m_nStackCount > 0 && m_nInputState != 1 &&
                                   (m_nInputState != -1 || valueCompleted || m_pPendingOperators == nullptr);
        if (replacesShown) --m_nStackCount;
        if (!EnterPi()) return FinishStandardCommand();
        m_bValueCompleted = true;
        return TopOrZero();
    }

    // Any other word is a digit (or the imaginary unit "i").
    const bool typing = m_nInputState == 0 || m_nInputState == 2;
    EnterDigit(command, baseId);
    m_bValueCompleted = m_nStackCount > 0;
    if (typing) return TopOrZero();
    return FinishStandardCommand();
}
