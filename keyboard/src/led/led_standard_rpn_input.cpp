// Standard mode (every key runs at once on the engine's command engine) and
// RPN mode (an input line pushed onto the engine's value stack).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#include "engine/errors.h"
#include "foundation/clock.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_number_fit.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_view.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "standard_key_snapshot.h"

namespace {

// True when the standard line holds one of the engine's messages (a value
// it cannot give) rather than a number.
bool isEngineMessage(std::string_view text) {
    return std::any_of(std::begin(ErrorMessageTable), std::end(ErrorMessageTable),
                       [&](const char* message) { return message && text == message; });
}

struct Words {
    int code;
    bool clear;
    std::vector<const char*> words;
    const char* op;  // nullptr keeps the indicator
    // Digits of the current radix ("00", "FF"): sent with the current base
    // id, since in base 148 the engine would read an "F" as no hex digit.
    bool digits = false;
};

// Standard mode: the words each key sends (base id 148 unless digits).
const std::vector<Words>& standardTable() {
    static const std::vector<Words> table = {
        {16, true, {"/"}, "\xC3\xB7"}, {18, true, {"*"}, "\xC3\x97"}, {20, true, {"-"}, "\xE2\x88\x92"},
        {22, true, {".."}, nullptr}, {23, true, {"NEG"}, nullptr}, {24, true, {"+"}, "+"},
        {32, true, {"GCD"}, "gcd(n1,n2)"}, {33, true, {"iexp"}, "exp"}, {34, true, {"lg"}, nullptr},
        {35, true, {"ln"}, nullptr}, {36, true, {"^"}, "x^y"}, {37, true, {"^", "2", "DoNothing"}, nullptr},
        {38, true, {"^", "3", "DoNothing"}, nullptr}, {39, true, {"!"}, nullptr}, {42, false, {"RAN"}, "ran(lo,up)"},
        {43, true, {"LCM"}, "lcm(n1,n2)"}, {44, true, {"mod"}, "mod"}, {47, true, {"iroot"}, "x^(1/y)"},
        {48, true, {"sqrt"}, nullptr}, {49, true, {"^", "(", "1", "/", "3", ")", "DoNothing"}, nullptr},
        {50, true, {"%"}, nullptr}, {54, false, {".", "0"}, nullptr}, {58, true, {"sinh"}, nullptr},
        {59, true, {"cosh"}, nullptr}, {60, true, {"tanh"}, nullptr}, {61, true, {"sin"}, nullptr},
        {62, true, {"cos"}, nullptr}, {63, true, {"tan"}, nullptr}, {64, true, {"csc"}, nullptr},
        {65, true, {"sec"}, nullptr}, {66, true, {"PI"}, nullptr}, {67, true, {"asinh"}, nullptr},
        {68, true, {"acosh"}, nullptr}, {69, true, {"atanh"}, nullptr}, {70, true, {"asin"}, nullptr},
        {71, true, {"acos"}, nullptr}, {72, true, {"atan"}, nullptr}, {73, true, {"acsc"}, nullptr},
        {74, true, {"asec"}, nullptr}, {76, true, {"and"}, "and"}, {77, true, {"or"}, "or"},
        {78, true, {"xor"}, "xor"}, {79, true, {"nand"}, "nand"}, {80, true, {"nor"}, "nor"},
        {81, true, {"shl"}, "shl"}, {82, true, {"shr"}, "shr"}, {83, true, {"rtl"}, "rtl"}, {84, true, {"rtr"}, "rtr"},
        {85, true, {"not"}, nullptr}, {86, true, {"cpl"}, nullptr}, {88, true, {"ncr"}, "ncr(n,k)"},
        {95, true, {"npr"}, "npr(n,k)"}, {200, true, {"abs"}, nullptr}, {225, true, {"0", "0"}, nullptr, true},
        {226, true, {"F", "F"}, nullptr, true}, {244, true, {"\xE2\x88\x86%"}, "\xE2\x88\x86%"}, {246, true, {"E"}, nullptr},
    };
    return table;
}

// A row that applies a one-operand function to the number shown: one word,
// no operator to show, and not one of the words that enter or change the
// number itself.
bool worksOnNumberShown(const Words& w) {
    static const std::string_view kNumberWords[] = {"..", "NEG", "PI", "E"};
    return w.op == nullptr && w.words.size() == 1 &&
           std::find(std::begin(kNumberWords), std::end(kNumberWords), w.words[0]) == std::end(kNumberWords);
}

}  // namespace

// After these keys the stack's top is a copy or a value being entered
// (ENTER's copy, a recalled or pasted value), and a new entry replaces it.
// π is a value of its own: a number typed after it goes above it
// (π 2 × is 2π).
bool RpnNewEntryReplacesTop(int previousCode) {
    static const int kReplaced[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 21, 22, 23, 41, 54, 197, 201, 202, 211};
    return std::find(std::begin(kReplaced), std::end(kReplaced), previousCode) != std::end(kReplaced);
}

bool RpnKeyTakesTwoEntries(int code) {
    using namespace KeyCode;
    static const int kTwo[] = {KeyDivide, KeyMultiply, KeyMinus, KeyPlus, KeyPercentChange, KeyPower, KeyMod,
                               KeyRoot, KeyNcr, KeyNpr, KeyRpnSwap};
    return std::find(std::begin(kTwo), std::end(kTwo), code) != std::end(kTwo);
}

bool StandardKeyRunsWords(int code) {
    const auto& table = standardTable();
    return std::any_of(table.begin(), table.end(), [code](const Words& w) { return w.code == code; });
}

namespace {

bool inDropSet(int code) { return RpnNewEntryReplacesTop(code); }

bool isComplex(const ComplexQ& v) {
    QNumber a = v.i, limit;
    qabsolute(&a);
    double tiny = 1e-64;
    ZorvexCore::DoubleToQ(&tiny, &limit);
    return qcompare(&a, &limit) >= 0;
}

bool isAboveTiny(const ComplexQ& v) {
    QNumber a = v.i, limit;
    qabsolute(&a);
    double tiny = 1e-64;
    ZorvexCore::DoubleToQ(&tiny, &limit);
    return qcompare(&a, &limit) > 0;
}

// Whether the standard engine waits for an operand: right after an
// operator, or right after "(" (not after a bracket closed: its value is
// the number shown).
bool operandAwaited(const ZorvexCore& core) {
    if (core.m_pPendingOperators == nullptr) return false;
    if (core.m_nInputState == 1) return true;
    const char* head = core.m_pPendingOperators->text;
    return core.m_nInputState == -1 && !core.m_bValueCompleted && head != nullptr && std::strcmp(head, "(") == 0;
}

// Whether the number being typed is still zero (no digit but 0 yet).
bool typingZero(const ZorvexCore& core) {
    if (core.m_nStackCount == 0 || (core.m_nInputState != 0 && core.m_nInputState != 2)) return false;
    const ComplexQ& top = core.m_stack[core.m_nStackCount - 1];
    return qiszero(&top.r) && qiszero(&top.i);
}

// The undo snapshot of one RPN key: input state, stack count and stack.
struct RpnSnapshot {
    int inputState = -1;
    int count = 0;
    std::unique_ptr<ComplexQ[]> stack;
    bool inputTyped = false;  // the input line still to be pushed when the mode is saved
    bool inputOnStack = false;  // the input line is the stack's top already
    std::string inputLine;
};

}  // namespace

// ---------------------------------------------------------------- shared

void UILEDView::seedLastResult(const ComplexQ& value) {
    if (isComplex(value)) {
        std::memset(&calcCore_->m_lastResult, 0, sizeof calcCore_->m_lastResult);
        std::memset(&calcCore_->m_pendingOperand, 0, sizeof calcCore_->m_pendingOperand);
        std::memset(calcCore_->m_szPendingFunction, 0, sizeof calcCore_->m_szPendingFunction);
    } else {
        calcCore_->m_lastResult = value;
    }
}

// A read-back check of a value as text: the text t stands for the value
// within the key's limit, or the key is refused ("Invalid parameter(s)").
std::optional<std::string> UILEDView::readBackText(int code, const ComplexQ& x, bool rpn) {
    std::vector<char> text(kQDecimalTextMax, '\0');
    if (code == KeyCode::KeyReciprocal) qtoasc(&x.r, text.data(), 64);
    else qtodecimal(&x.r, text.data(), text.size(), 64);
    QNumber back, d, limit;
    asctoq(text.data(), &back);
    qsub(&back, &x.r, &d);  // d = x - back
    qabsolute(&d);
    const double bound = !rpn && code == KeyCode::KeyEPower ? 64.0 : 0.1;
    ZorvexCore::DoubleToQ(&bound, &limit);
    if (code == KeyCode::KeyReciprocal) {
        // The reciprocal's text holds 64 digits: past about 1E60 a bound of
        // 0.1 would refuse every number whose digits do not all fit (1/x of
        // 2^500). It reads back to the digits it holds, 1e-30 of the value.
        const double digits = 1e-30;
        QNumber magnitude = x.r, relative, scale;
        qabsolute(&magnitude);
        ZorvexCore::DoubleToQ(&digits, &scale);
        qmul(&magnitude, &scale, &relative);
        if (qcompare(&relative, &limit) > 0) limit = relative;
    }
    if (qcompare(&d, &limit) >= 0) {
        calcCore_->m_nError = kErrInvalidParameter;
        return std::nullopt;
    }
    std::string t(text.data());
    const size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string("0") : t.substr(a);
}

// The checked keys in RPN: the top taken off, checked and worked out.
bool UILEDView::checkedRpnWords(int code) {
    ComplexQ x = calcCore_->RunRpnCommand("Pop", 148);
    const std::optional<std::string> t = readBackText(code, x, true);
    if (!t) return false;
    const char* base = code == KeyCode::KeyTenPower ? "10" : code == KeyCode::KeyEPower ? kTextEulerNumber : "1";
    const char* op = code == KeyCode::KeyReciprocal ? "/" : "^";
    for (const char* w : {base, "(", t->c_str(), op, "("}) displayed_ = calcCore_->RunRpnCommand(w, 148);
    return true;
}

// ---------------------------------------------------------------- standard mode

void UILEDView::sendStandard(const char* word, bool digitBase) {
    displayed_ = calcCore_->RunStandardCommand(word, digitBase ? GetBase() : 148);
}

void UILEDView::showStandardExponent() {
    if (!uiLEDStandardView_) return;
    const std::string mantissa = GetNotation() == 135 || GetNotation() == 137
                                     ? stringByAddingSeperator(standardMantissa_, curOutputMode_, 148)
                                     : standardMantissa_;
    uiLEDStandardView_->updateExpression(SplitCharacters(mantissa + "E" + standardExponentDigits_));
    // The mark alone ("93E") is already a key the next digit depends on.
    scheduleInputKeep();
}

bool UILEDView::standardExponentKey(int code) {
    using namespace KeyCode;
    if (!standardExponent_) return false;
    std::string& digits = standardExponentDigits_;
    const bool signOnly = digits.empty() || digits == "-";
    if (code >= KeyDigit0 && code <= KeyDigit9) {
        if (digits.size() < 12) digits += static_cast<char>('0' + code);
    } else if ((code == KeyMinus || code == KeyNegative) && signOnly) {
        // A minus right after the E is the exponent's sign.
        digits = digits.empty() ? "-" : "";
    } else if (code == KeyPlus && signOnly) {
        digits.clear();
    } else if (code == KeyNegative) {
        digits = digits[0] == '-' ? digits.substr(1) : "-" + digits;
    } else if (code == KeyDelete) {
        if (digits.empty()) {
            standardExponent_ = false;
            updateDisplayStandardModeInputNumbers();
            return true;
        }
        digits.pop_back();
    } else if (code == KeyClear) {
        standardExponent_ = false;
        return false;
    } else {
        // The key that ends the number acts on it, unless the number was
        // too large to hold: then the calculation is over and the key is
        // spent on that.
        return !finishStandardExponent();
    }
    showStandardExponent();
    return true;
}

bool UILEDView::finishStandardExponent() {
    standardExponent_ = false;
    std::string exponent = standardExponentDigits_;
    if (exponent.empty() || exponent == "-") exponent = "0";
    // The mantissa is still the engine's number being typed: the whole
    // number takes its place rather than going on top of it, where it
    // would be the operand of what is pending (2 + 3e2 is 302).
    calcCore_->RunStandardCommand("Pop", 148);  // the mantissa goes
    addNumbersToStack(standardMantissa_ + "E" + exponent, 0);
    // It was typed, not entered whole: a digit after the key that ended it
    // (after x² or 1/x) takes its place as after any number typed.
    standardEnteredWhole_ = false;
    // A number too small to hold is 0, as on the expression line.
    if (calcCore_->GetError() == kErrUnderflow) calcCore_->ClearError();
    standardTail();
    // A number past the largest value the engine holds (1E9000) would go on
    // as that largest value, a number nobody typed: the calculation ends on
    // the overflow's message instead, as one that overflows on "=" does.
    if (calcCore_->GetError() == 0) return true;
    endFailedStandardCalculation();
    return false;
}

void UILEDView::endFailedStandardCalculation() {
    // The message stays on show, and the next number starts a new
    // calculation on an empty stack, with nothing pending and nothing for
    // "=" to repeat.
    calcCore_->ResetStack();
    calcCore_->ClearError();
    std::memset(&calcCore_->m_lastResult, 0, sizeof calcCore_->m_lastResult);
    std::memset(&calcCore_->m_pendingOperand, 0, sizeof calcCore_->m_pendingOperand);
    std::memset(calcCore_->m_szPendingFunction, 0, sizeof calcCore_->m_szPendingFunction);
    displayed_ = ComplexQ{};
    sStandardCurOperator_.clear();
    nNumLeftParentheses_ = 0;
    if (uiLEDStandardView_) uiLEDStandardView_->updateNumParenthesesLeft(0);
    updateDisplayStandardModeOperator();
}

void UILEDView::inputCommandInputModeStandard(int code) {
    using namespace KeyCode;
    const bool enteredWhole = standardEnteredWhole_;
    // A digit after a value entered whole (recalled, pasted, kept), or after
    // M+ or M-, starts a number of its own in place of the number shown:
    // inside a calculation it is that operand (36 - MR 1 = is 36 - 1), after
    // a result a new calculation, which repeats nothing.
    const bool afterMemoryKey = nPrevCommand_ == KeyMemoryPlus || nPrevCommand_ == KeyMemoryMinus;
    // DEL makes the number shown 0, being typed: a number being typed starts
    // again (the table's words); any other number shown (a one-operand key's
    // value, a result, a value recalled) gives way to a 0 as to a typed 0,
    // in its place: 2 + 3 x² DEL 4 = is 6. An exponent being typed loses its
    // last character instead.
    if (code == KeyDelete && !standardExponent_) {
        const int state = calcCore_->m_nInputState;
        if (!((state == 0 || state == 2) && !enteredWhole && !afterMemoryKey)) code = KeyDigit0;
    }
    const bool startsNumber = (code >= KeyDigit0 && code <= KeyHexF) || code == KeyPoint;
    // A digit after a closed bracket starts a number in the bracket's place
    // too: 3 + (3 + 1) 5 = is 3 + 5, never 4 + 5 with the 3 lost.
    if (startsNumber && calcCore_->m_pPendingOperators != nullptr && calcCore_->m_nInputState == -1 &&
        calcCore_->m_bValueCompleted && calcCore_->m_nStackCount > 0 && !operandAwaited(*calcCore_))
        calcCore_->m_nInputState = 3;
    if ((enteredWhole || afterMemoryKey) && startsNumber) {
        ZorvexCore& core = *calcCore_;
        if (core.m_pPendingOperators != nullptr) {
            if (!operandAwaited(core) && core.m_nStackCount > 0) core.m_nInputState = 3;
        } else if (afterMemoryKey) {
            core.m_nInputState = -1;  // the clear then empties the stack and what "=" repeats
            sendStandard(".");
        } else {
            core.m_nInputState = -1;
        }
    }
    standardEnteredWhole_ = false;
    if (standardExponentKey(code)) return;
    calcCore_->ClearError();
    // A key the engine refuses shows why and changes nothing else.
    const StandardKeySnapshot engineBefore(*calcCore_);
    const ComplexQ displayedBefore = displayed_;
    const std::string operatorBefore = sStandardCurOperator_;
    const int bracketsBefore = nNumLeftParentheses_;
    // (−) where a number is awaited, or while the number typed is still 0,
    // is the sign of the number to come: the page shows -0, and the digits
    // typed next make a negative number (2 + (−) 3 is 2 + (−3), never the
    // 2 negated). A second (−) takes the sign back.
    const bool signedZero = typingZero(*calcCore_) && sStandardInputNumbers_.rfind('-', 0) == 0;
    // (An empty stack: a failed calculation was ended, and the next number
    // starts a new one.)
    const bool numberAwaited = operandAwaited(*calcCore_) || calcCore_->m_nStackCount == 0;
    if (code == KeyNegative && (signedZero || typingZero(*calcCore_) || numberAwaited)) {
        Clear();
        if (!signedZero && !typingZero(*calcCore_)) sendStandard("0");  // the operand, begun
        standardTail();
        if (calcCore_->GetError() == 0 && !signedZero) {
            sStandardInputNumbers_ = "-" + sStandardInputNumbers_;
            updateDisplayStandardModeInputNumbers();
        }
        return;
    }
    if (code >= KeyDigit0 && code <= KeyDigit9) {
        Clear();
        const char digit[2] = {static_cast<char>('0' + code), 0};
        sendStandard(digit, true);
    } else if (code >= KeyHexA && code <= KeyHexF) {
        Clear();
        const char digit[2] = {static_cast<char>('A' + code - KeyHexA), 0};
        sendStandard(digit, true);
    } else if (code == KeyClear) {
        nNumLeftParentheses_ = 0;
        if (uiLEDStandardView_) uiLEDStandardView_->updateNumParenthesesLeft(0);
        sendStandard("=");
        if (calcCore_->GetError() == 0) calcCore_->ResetStackToValue(&displayed_);
        else calcCore_->ResetStack();
        sendStandard(".");
        sendStandard("0");
        Clear();
        sStandardResult_.clear();
        calcCore_->ClearError();
        updateModeTrigonomGlobal();
    } else if (code == KeyEquals) {
        sendStandard("=");
        if (calcCore_->GetError() == 0) calcCore_->ResetStackToValue(&displayed_);
        else calcCore_->ResetStack();
        nNumLeftParentheses_ = 0;
        if (uiLEDStandardView_) uiLEDStandardView_->updateNumParenthesesLeft(0);
    } else if (code == KeyOpenParen || code == KeyCloseParen) {
        Clear();
        sendStandard(code == KeyOpenParen ? "(" : ")");
        if (code == KeyOpenParen) ++nNumLeftParentheses_;
        else if (nNumLeftParentheses_ > 0) --nNumLeftParentheses_;
        if (uiLEDStandardView_) uiLEDStandardView_->updateNumParenthesesLeft(nNumLeftParentheses_);
    } else if (code == KeySquare || code == KeyCube || code == KeyCubeRoot || code == KeyTenPower ||
               code == KeyEPower || code == KeyReciprocal) {
        Clear();
        standardOneOperand(code, nullptr);
    } else if (code == KeyRandomNumber) {
        insertNumbers(randomNumberText());
        return;
    } else if (code == KeyHalfPi) {
        insertNumbers(kTextHalfPi);
        return;
    } else if (code >= KeyByteFlip && code <= KeyTwosComplement) {
        std::string bits = getLastResultForStoreM();
        if (GetBase() != 150) {
            if (char* converted = calcCore_->ConvertRadixInText(bits.c_str(), GetNumBaseDigit(), 2)) {
                bits = converted;
                std::free(converted);
            }
        }
        const int w = calcCore_->m_nWordSize;
        const std::string flipped = code == KeyByteFlip   ? ByteFlip(bits, w)
                                    : code == KeyWordFlip ? WordFlip(bits, w)
                                    : code == KeyOnesComplement ? OneComplement(bits, w)
                                                                : TwoComplement(bits, w);
        addNumbersToStack(flipped, 2);
        return;
    } else {
        const auto& table = standardTable();
        auto it = std::find_if(table.begin(), table.end(), [code](const Words& w) { return w.code == code; });
        if (it == table.end()) return;
        if (it->clear) Clear();
        if (worksOnNumberShown(*it))
            standardOneOperand(code, it->words[0]);
        else
            for (const char* word : it->words) sendStandard(word, it->digits);
        if (it->op) sStandardCurOperator_ = it->op;
    }
    standardTail();
    if (signedZero && calcCore_->GetError() == 0 && ((code >= KeyDigit0 && code <= KeyDigit9) || code == KeyPoint)) {
        // The sign typed before the digits: kept on a zero still, given to
        // the number once it is one.
        if (typingZero(*calcCore_)) {
            sStandardInputNumbers_ = "-" + sStandardInputNumbers_;
            updateDisplayStandardModeInputNumbers();
        } else {
            sendStandard("NEG");
            standardTail();
        }
    }
    if (calcCore_->GetError() == 0 && !isComplex(displayed_)) return;
    if (standardKeyEndsCalculation(code)) {
        // "=", ")" and an operator fail on the operations pending before
        // them: the calculation is over.
        endFailedStandardCalculation();
        return;
    }
    // The message stays on show; the sum, the brackets, the number and the
    // operator are those before the key.
    engineBefore.restore(*calcCore_);
    keyRefused_ = true;
    displayed_ = displayedBefore;
    standardEnteredWhole_ = enteredWhole;
    sStandardCurOperator_ = operatorBefore;
    nNumLeftParentheses_ = bracketsBefore;
    if (uiLEDStandardView_) uiLEDStandardView_->updateNumParenthesesLeft(nNumLeftParentheses_);
    updateDisplayStandardModeOperator();
}

bool UILEDView::standardKeyEndsCalculation(int code) {
    using namespace KeyCode;
    if (code == KeyEquals) return true;
    // A ")" with no "(" open is refused alone; one that closes a bracket
    // resolves what is pending inside it.
    if (code == KeyCloseParen) return calcCore_->GetError() != kErrParenthesis;
    const auto& table = standardTable();
    auto it = std::find_if(table.begin(), table.end(), [code](const Words& w) { return w.code == code; });
    return it != table.end() && it->op != nullptr;  // a binary operator resolves what is pending before it
}

// A one-operand key works on the number shown and on nothing else: the
// operations pending stay pending, "=" repeats what it repeated before,
// and a digit typed next starts a number in place of the key's result.
// Right after an operator the number shown is the left operand: its
// function value becomes the right one (2 + 3 x² = 11, 2 + x² = 6).
void UILEDView::standardOneOperand(int code, const char* word) {
    using namespace KeyCode;
    ZorvexCore& core = *calcCore_;
    const ComplexQ repeatOperand = core.m_pendingOperand;
    char repeatFunction[sizeof core.m_szPendingFunction];
    std::memcpy(repeatFunction, core.m_szPendingFunction, sizeof repeatFunction);
    if (core.m_nStackCount == 0 || core.m_nInputState == 1) {
        if (core.m_nStackCount >= kStackCapacity) {
            core.m_nError = kErrSyntax;
            return;
        }
        core.m_stack[core.m_nStackCount] = core.m_nStackCount > 0 ? core.m_stack[core.m_nStackCount - 1] : ComplexQ{};
        ++core.m_nStackCount;
    }
    if (word != nullptr) {
        sendStandard(word);
    } else {
        ComplexQ& top = core.m_stack[core.m_nStackCount - 1];
        auto run = [&core](const char* name, ComplexQ a, ComplexQ b, ComplexQ* out) {
            ComplexQ operands[2] = {a, b};
            int count = 2;
            const QFunctionEntry* entry = core.FindQFunction(name);
            if (entry == nullptr || core.RunQEntry(entry, operands, &count, 0) == 0 || core.GetError() != 0) return false;
            *out = operands[0];
            return true;
        };
        auto number = [](const char* text) {
            ComplexQ v{};
            asctoq(text, &v.r);
            return v;
        };
        ComplexQ result{}, third{};
        bool done = false;
        if (code == KeySquare) done = run("^", top, number("2"), &result);
        else if (code == KeyCube) done = run("^", top, number("3"), &result);
        else if (code == KeyCubeRoot) done = run("/", number("1"), number("3"), &third) && run("^", top, third, &result);
        else if (readBackText(code, top, false)) {
            const char* base = code == KeyTenPower ? "10" : code == KeyEPower ? kTextEulerNumber : "1";
            done = run(code == KeyReciprocal ? "/" : "^", number(base), top, &result);
        }
        if (done) top = result;
        else if (core.GetError() == 0) core.m_nError = kErrInvalidParameter;
        core.m_nInputState = -1;
        displayed_ = done ? result : ComplexQ{};
    }
    core.m_pendingOperand = repeatOperand;
    std::memcpy(core.m_szPendingFunction, repeatFunction, sizeof repeatFunction);
    if (core.GetError() == 0 && core.m_nStackCount > 0) {
        core.m_nInputState = 3;
        core.m_bValueCompleted = true;
    }
}

void UILEDView::standardTail() {
    const ComplexQ R = displayed_;
    seedLastResult(R);
    const int error = calcCore_->GetError();
    if (error != 0) PlayErrorSound();
    std::string text;
    if (!isComplex(R) && error == 0) {
        text = updateNotation().value_or(std::string());
    } else {
        text = isComplex(R) ? std::string("Invalid parameter(s)") : std::string(ErrorText(error));
        updateModeTrigonomGlobal();
    }
    sStandardInputNumbers_ = text;
    updateDisplayStandardModeInputNumbers();
    updateDisplayStandardModeOperator();
}

std::string UILEDView::addNumbersToStack(const std::string& number, int radix) {
    // A number whose exponent is being typed is finished first: the value
    // entered (MR, a paste) takes the place of all of it, not of its mantissa.
    if (curInputMode_ == 1 && standardExponent_) finishStandardExponent();
    std::string t = ExpToE(number, GetBase() == 147);
    if (t.rfind("0x", 0) == 0 || t.rfind("0X", 0) == 0) t = t.substr(2);
    if (radix != 0 && radix != GetNumBaseDigit()) {
        if (char* converted = calcCore_->ConvertRadixInText(t.c_str(), radix, GetNumBaseDigit())) {
            t = converted;
            std::free(converted);
        }
    }
    // One number only: a text that is not one (an expression pasted in
    // standard mode) is refused rather than entered with its signs lost.
    if (!IsSingleNumberText(t, GetNumBaseDigit())) {
        if (!t.empty()) PlayErrorSound();
        return {};
    }
    std::string digits = t;
    bool negative = false;
    if (digits.rfind("\xE2\x88\x92", 0) == 0) digits.replace(0, 3, "-");
    if (!digits.empty() && digits[0] == '-') {
        negative = true;
        digits.erase(0, 1);
    }
    calcCore_->ClearError();
    ComplexQ R{};
    const bool hasExponent = GetBase() != 147 && (digits.find('e') != std::string::npos || digits.find('E') != std::string::npos);
    // Inside a calculation (right after "(", or in place of a constant, a
    // function's value or a closed bracket) the number is an operand: what
    // is pending stays. Elsewhere "." and "0" start a fresh entry, a new
    // calculation after "=".
    const bool operand = curInputMode_ == 1 && calcCore_->m_pPendingOperators != nullptr &&
                         (calcCore_->m_nInputState == -1 || calcCore_->m_nInputState == 3);
    // A value of its own shown (a constant, a function's value, a closed
    // bracket) gives way to the number, as a typed number does: 2 x (3 + 1)
    // MR is 2 x MR.
    const bool replacesShown = calcCore_->m_nInputState == 3 ||
                               (calcCore_->m_nInputState == -1 && calcCore_->m_bValueCompleted);
    if (operand && replacesShown) calcCore_->RunStandardCommand("Pop", 148);
    if (curInputMode_ == 1 && !hasExponent && operand) {
        calcCore_->m_nInputState = -1;
        for (char c : digits) {
            const char word[2] = {c, 0};
            R = c == '.' ? calcCore_->RunStandardCommand("..", 148) : calcCore_->RunStandardCommand(word, GetBase());
        }
        if (negative) R = calcCore_->RunStandardCommand("NEG", 148);
    } else if (curInputMode_ == 1 && !hasExponent) {
        calcCore_->RunStandardCommand(".", 148);
        R = calcCore_->RunStandardCommand("0", 148);
        for (char c : digits) {
            const char word[2] = {c, 0};
            R = c == '.' ? calcCore_->RunStandardCommand("..", 148) : calcCore_->RunStandardCommand(word, GetBase());
        }
        if (negative) R = calcCore_->RunStandardCommand("NEG", 148);
    } else {
        const std::string whole = (negative ? "-" : "") + digits;
        // A number being typed gives way to the number entered, as ". 0"
        // clears it in the branch above (36 - 4 MR is 36 - MR, whatever MR
        // holds).
        if (curInputMode_ == 1 && !operand && (calcCore_->m_nInputState == 0 || calcCore_->m_nInputState == 2))
            calcCore_->RunStandardCommand("Pop", 148);
        calcCore_->m_nInputState = -1;
        R = calcCore_->RunStandardCommand(whole.c_str(), GetBase());
        if (curInputMode_ == 1) calcCore_->RunStandardCommand("Pop", 148);
        else calcCore_->RunRpnCommand("Pop", 148);
        calcCore_->m_nStackCount += 1;
    }
    displayed_ = R;
    seedLastResult(R);
    // The number entered is complete: "=" with nothing pending shows it.
    if (calcCore_->m_nStackCount > 0) calcCore_->m_bValueCompleted = true;
    standardEnteredWhole_ = true;
    return updateNotation().value_or(std::string());
}

void UILEDView::updateDisplayStandardModeInputNumbers() {
    if (!uiLEDStandardView_) return;
    const int notation = GetNotation();
    const bool grouped = GetBase() == 148 && (notation == 135 || notation == 137);
    const int mode = curOutputMode_;
    auto show = [grouped, mode](const std::string& t) { return grouped ? stringByAddingSeperator(t, mode, 148) : t; };
    // An engine error in the pack's language, shown whole, as words.
    if (isEngineMessage(sStandardInputNumbers_)) {
        uiLEDStandardView_->updateMessage(EngineErrorInLanguage(sStandardInputNumbers_));
        return;
    }
    std::string text = sStandardInputNumbers_;
    // Decimals being typed show the zeros the user typed (1.0 before 1.05).
    const bool typingDecimals =
        calcCore_->m_nInputState == 2 && !standardEnteredWhole_ && text.find_first_of("eE") == std::string::npos;
    if (!typingDecimals && fitsResultToLine(text))
        text = LEDFitResultText(text, settingInt(kSetting_MaxLengthOfScientificResult, 20, 1, 99),
                                UILEDStandardView::kNumberWidth, show);
    else
        text = show(text);
    uiLEDStandardView_->updateExpression(SplitCharacters(text));
    scheduleInputKeep();  // the number shown is the number kept
}

void UILEDView::updateDisplayStandardModeOperator() {
    if (uiLEDStandardView_) uiLEDStandardView_->updateOperator(sStandardCurOperator_);
}

// ---------------------------------------------------------------- RPN mode

void UILEDView::sendRpn(const char* word, bool digitBase) {
    displayed_ = calcCore_->RunRpnCommand(word, digitBase ? GetBase() : 148);
}

ComplexQ UILEDView::addCurInputStringToRPNStack() {
    ComplexQ answer{};
    double tiny = 1e-64;
    ZorvexCore::DoubleToQ(&tiny, &answer.r);
    answer.i = answer.r;
    if (!bIsAddedInputTopToStack_ && !sRPNInputString_.empty()) {
        calcCore_->RunRpnCommand(sRPNInputString_.c_str(), GetBase());
        answer = calcCore_->RunRpnCommand("(", 148);
        bIsAddedInputTopToStack_ = true;
        rpnInputTyped_ = false;
    }
    return answer;
}

void UILEDView::updateDisplayRPNStack() {
    if (!uiLEDRPNView_) return;
    uiLEDRPNView_->updateRPNStack(bIsAddedInputTopToStack_);
    scheduleInputKeep();  // the stack shown is the stack kept
}

void UILEDView::updateDisplayRPNInputNumbers() {
    if (!uiLEDRPNView_) return;
    std::string line = sRPNInputString_;
    // The line shows what was typed: "1." and "1.0" are on their way to
    // 1.05. Only a line with more digits than the display holds is rounded
    // to fit, as a result is.
    const int fits = settingInt(kSetting_MaxLengthOfScientificResult, 20, 1, 99);
    const auto digits = std::count_if(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (curModule_ != kLEDBaseConversion && GetNotation() != 137 && digits > fits)
        line = stringByStandardizingZorvexResultToFitLength(line, fits);
    uiLEDRPNView_->updateRPNInput(line, bIsAddedInputTopToStack_);
    scheduleInputKeep();
}

void UILEDView::inputCommandInputModeRPN(int code) {
    using namespace KeyCode;
    calcCore_->ClearError();
    RpnSnapshot snapshot;
    snapshot.inputState = calcCore_->m_nInputState;
    snapshot.count = calcCore_->m_nStackCount;
    snapshot.stack.reset(new ComplexQ[kStackCapacity]);
    std::memcpy(snapshot.stack.get(), calcCore_->m_stack, sizeof(ComplexQ) * kStackCapacity);
    snapshot.inputTyped = rpnInputTyped_;
    snapshot.inputOnStack = bIsAddedInputTopToStack_;
    snapshot.inputLine = sRPNInputString_;
    // A refused key leaves everything as before it, the typed number too:
    // pushing it for the operation cleared its flag, and without it a mode
    // switch or the save at the end would drop the number. A top that was
    // on the stack before the key stays there: taken for a line being
    // typed, the next digit would be added to its text.
    auto restore = [&] {
        calcCore_->m_nInputState = snapshot.inputState;
        calcCore_->m_nStackCount = snapshot.count;
        std::memcpy(calcCore_->m_stack, snapshot.stack.get(), sizeof(ComplexQ) * kStackCapacity);
        rpnInputTyped_ = snapshot.inputTyped;
        bIsAddedInputTopToStack_ = snapshot.inputOnStack;
        sRPNInputString_ = snapshot.inputLine;
        // The engine's error is sticky: left set, it would refuse the push
        // of the typed number at the next mode switch or save.
        calcCore_->ClearError();  // the refusal is over
        keyRefused_ = true;
        updateDisplayRPNInputNumbers();
        updateDisplayRPNStack();
    };

    // A minus right after the E of a number being typed is the exponent's sign.
    if (code == KeyMinus && !bIsAddedInputTopToStack_ && !sRPNInputString_.empty() && sRPNInputString_.back() == 'E')
        code = KeyNegative;
    const bool entryKey = (code >= KeyDigit0 && code <= KeyDigit9) || code == KeyPoint || code == KeyNegative ||
                          code == KeyExp || code == KeyDelete || code == KeyExponent;
    if (entryKey) {
        if (bIsAddedInputTopToStack_) {
            if (inDropSet(nPrevCommand_)) sendRpn("drop");
            calcCore_->ClearError();
            sRPNInputString_ = "0";
            bIsAddedInputTopToStack_ = false;
            updateDisplayRPNStack();
        }
        std::string& line = sRPNInputString_;
        if (code <= KeyDigit9) {
            // The 0 a cleared line shows is no digit typed, with a sign
            // typed before it too: (−) 3 is -3.
            if (line == "0" || line == "-0") line.pop_back();
            line.push_back(static_cast<char>('0' + code));
        } else if (code == KeyPoint) {
            if (line.find('.') == std::string::npos) line.push_back('.');
            if (!line.empty() && line[0] == '.') line.insert(0, "0");
        } else if (code == KeyNegative) {
            const size_t e = line.find('E');
            line.insert(e == std::string::npos ? 0 : e + 1, "-");
            for (size_t p = line.find("--"); p != std::string::npos; p = line.find("--")) line.erase(p, 2);
        } else if (code == KeyExp) {
            line.push_back('E');
        } else if (code == KeyDelete) {
            if (!line.empty()) line.pop_back();
            // A line left without a digit (a sign alone) is 0, as a line of
            // one digit DEL'd is: "-" entered would be the minus operator.
            if (line.find_first_of("0123456789") == std::string::npos) line = "0";
        }
        rpnInputTyped_ = true;
        updateDisplayRPNInputNumbers();
        return;
    }
    // Keys that enter a value: a number being typed goes onto the stack
    // first, as ENTER would put it there, and stays under the value.
    if (code == KeyRandomNumber || code == KeyHalfPi) {
        insertNumbers(code == KeyRandomNumber ? randomNumberText() : std::string(kTextHalfPi));
        return;
    }
    // A line typed before the mode was entered (one kept above a full
    // stack) goes onto the stack first, as one typed since.
    // (The "0" a clear leaves on the line is no number typed.)
    const bool typedLine = !bIsAddedInputTopToStack_ && rpnInputTyped_;
    if (nPrevCommand_ != -1 || rpnInputTyped_) addCurInputStringToRPNStack();
    const bool linePushedNow = typedLine && bIsAddedInputTopToStack_;

    // An operator of two operands that finds one is refused, "−" as "+",
    // "×" and "÷" are (the sign of one number is (−)).
    if (RpnKeyTakesTwoEntries(code) && calcCore_->m_nStackCount < 2) {
        PlayErrorSound();
        restore();
        return;
    }
    const auto two = uiLEDRPNView_ ? uiLEDRPNView_->getTwoTopstack() : std::vector<std::string>{};
    const std::string t0 = two.size() > 0 ? two[0] : std::string(), t1 = two.size() > 1 ? two[1] : std::string();
    const std::string T = t0;
    const int rows = uiLEDRPNView_ ? uiLEDRPNView_->getCountStack() : 0;
    std::optional<std::string> history;
    bool withResult = true;
    auto words = [&](std::initializer_list<const char*> list, bool thenPush) {
        for (const char* w : list) sendRpn(w);
        if (thenPush) sendRpn("(");
    };
    static const char* const kTrig[] = {"sinh", "cosh", "tanh", "sin", "cos", "tan", "csc", "sec"};
    static const char* const kArc[] = {"asinh", "acosh", "atanh", "asin", "acos", "atan", "acsc", "asec"};
    switch (code) {
        case KeyDivide: case KeyMultiply: case KeyMinus: case KeyPlus: case KeyPercentChange: {
            const char* w = code == KeyDivide ? "/" : code == KeyMultiply ? "*" : code == KeyMinus ? "-"
                            : code == KeyPlus ? "+" : "\xE2\x88\x86%";
            arrRpnTmp_ = {t0, t1};
            // As the user reads it: the entry below, the sign, the top.
            history = t1 + w + t0;
            words({w}, true);
            break;
        }
        case KeyPower: history = t1 + "^" + t0; words({"^"}, false); break;
        case KeyMod: history = t1 + "MOD" + t0; words({"MOD"}, false); break;
        case KeyRoot: history = t1 + "^(1/" + t0 + ")"; words({"iroot"}, false); break;
        case KeyNcr: history = "C(" + t1 + ";" + t0 + ")"; words({"ncr"}, false); break;
        case KeyNpr: history = "A(" + t1 + ";" + t0 + ")"; words({"npr"}, false); break;
        case KeyGcd: case KeyLcm:
            if (rows > 1) history = std::string(code == KeyGcd ? "GCD(" : "LCM(") + t0 + ";" + t1 + ")";
            words({code == KeyGcd ? "GCD" : "LCM"}, false);
            break;
        case KeyRpnSwap: Clear(); history = "SWAP(" + t0 + ";" + t1 + ")"; words({"swap"}, false); break;
        case KeyLog10: history = "lg(" + T + ")"; words({"lg"}, false); break;
        case KeyLn: history = "ln(" + T + ")"; words({"ln"}, false); break;
        case KeyAbs: history = "abs(" + T + ")"; words({"abs"}, false); break;
        case KeyFactorial: history = T + "!"; words({"!"}, false); break;
        case KeySquare: history = T + "^2"; words({"(", "2", "^"}, true); break;
        case KeyCube: history = T + "^3"; words({"(", "3", "^"}, true); break;
        case KeySquareRoot: history = "sqrt(" + T + ")"; words({"sqrt"}, true); break;
        case KeyCubeRoot: history = T + "^(1/3)"; words({"(", "1", "(", "3", "/", "^"}, true); break;
        case KeyPercent: history = rows <= 1 ? T + "%" : t0 + "*" + t1 + "%"; words({"%"}, false); break;
        case KeyTenPower: case KeyEPower: case KeyReciprocal:
            history = code == KeyTenPower ? "10^(" + T + ")" : code == KeyEPower ? "e^(" + T + ")" : "1/" + T;
            checkedRpnWords(code);
            break;
        case KeyRpnUndo: case KeyRpnRedo:
            Clear(); history = code == KeyRpnUndo ? "Undo" : "Redo"; withResult = false;
            words({code == KeyRpnUndo ? "undo" : "redo"}, false);
            break;
        case KeyRpnDrop: Clear(); history = "Drop"; words({"drop"}, false); break;
        case KeyRpnDepth: Clear(); history = "Depth"; words({"depth"}, false); break;
        case KeyRpnOver: Clear(); history = "Over"; words({"over"}, false); break;
        case KeyRpnLast: Clear(); history = "Last"; words({"last"}, false); break;
        case KeyRpnRoll: Clear(); history = "Roll(" + T + ")"; words({"roll"}, false); break;
        case KeyRpnPick: Clear(); history = "Pick(" + T + ")"; words({"pick"}, false); break;
        case KeyRpnKeep: Clear(); history = "Keep(" + T + ")"; words({"keep"}, false); break;
        case KeyRpnClear: Clear(); history = "Clear"; withResult = false; words({"clear"}, false); break;
        case KeyEquals: words({")"}, false); break;
        case KeyOpenParen: case KeyCloseParen: case KeyRpnEnter: words({"top"}, false); break;
        case KeyRandom: words({"RAN"}, false); break;
        case KeyPi:
            Clear();
            sRPNInputString_.clear();
            // The line is empty now: the display shows no row for it.
            updateDisplayRPNInputNumbers();
            // A number typed before π was pushed by this key and stays.
            if (bIsAddedInputTopToStack_ && !linePushedNow && inDropSet(nPrevCommand_)) sendRpn("drop");
            words({"PI", "("}, false);
            break;
        case KeyClear: {
            Clear();
            arrRpnTmp_.clear();
            if (nPrevCommand_ != -1) {
                const bool lastIsClear = !arrWriteFileRpn_.empty() &&
                    arrWriteFileRpn_.at(arrWriteFileRpn_.size() - 1).asDictionary() &&
                    arrWriteFileRpn_.at(arrWriteFileRpn_.size() - 1).asDictionary()->getString("DictHistoryItem_Expression") == "All Clear=";
                if (!lastIsClear) addRpnHistory("All Clear=", "0");
            }
            sendRpn(".");
            calcCore_->ClearError();
            sRPNInputString_ = "0";
            bIsAddedInputTopToStack_ = false;
            rpnInputTyped_ = false;
            updateDisplayRPNInputNumbers();
            updateDisplayRPNStack();
            return;
        }
        default:
            if (code >= KeySinh && code <= KeySec) {
                history = std::string(kTrig[code - KeySinh]) + "(" + T + ")";
                words({kTrig[code - KeySinh]}, false);
            } else if (code >= KeyAsinh && code <= KeyAsec) {
                history = std::string(kArc[code - KeyAsinh]) + "(" + T + ")";
                words({kArc[code - KeyAsinh]}, false);
            } else {
                return;
            }
    }
    const ComplexQ R = displayed_;
    if (calcCore_->GetError() != 0) {
        PlayErrorSound();
        restore();
        return;
    }
    seedLastResult(R);
    if (history) {
        // RPN mode keeps no complex values made by these operations.
        if (isAboveTiny(R)) {
            PlayErrorSound();
            restore();
            return;
        }
        addRpnHistory(*history + "\n", withResult ? getLastResultForStoreM() : std::string());
    }
    updateDisplayRPNStack();
}

void UILEDView::addRpnHistory(const std::string& text, const std::string& result) {
    foundation::Dictionary item;
    item.set("DictHistoryItem_Expression", text);
    item.set("DictHistoryItem_Result", result);
    item.set("DictHistoryItem_TimeStamp", foundation::Date{foundation::currentClock().wallTime()});
    item.set("DictHistoryItem_BaseDigit", GetBase());
    item.set("DictHistoryItem_BitWidth", GetBitWidth());
    item.set("DictHistoryItem_TrigonomMode", getModeTrigonom());
    arrWriteFileRpn_.append(item);
}
