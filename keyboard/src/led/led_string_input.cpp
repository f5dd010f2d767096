// Expression (string) mode: the expression as items with a caret, what each
// key inserts, the engine text, the evaluation and its history entry.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>

#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_view.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"

namespace {

struct Insert {
    int code;
    std::vector<const char*> items;
};

// What a key inserts, item by item.
const std::vector<Insert>& insertTable() {
    static const std::vector<Insert> table = [] {
        std::vector<Insert> t;
        static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                             "A", "B", "C", "D", "E", "F"};
        for (int c = 0; c <= 15; ++c) t.push_back({c, {digits[c]}});
        const std::vector<Insert> rest = {
            {16, {kSignDivide}}, {18, {kSignMultiply}}, {20, {kSignMinus}}, {22, {"."}}, {23, {"(-"}}, {24, {"+"}},
            {28, {"[ans]"}}, {31, {"i"}}, {32, {"gcd("}}, {33, {"exp"}}, {34, {"lg("}}, {35, {"ln("}}, {36, {"^"}},
            {37, {"^", "2"}}, {38, {"^", "3"}}, {39, {"!"}}, {40, {"x"}}, {42, {"ran("}}, {43, {"lcm("}},
            {44, {" mod "}}, {45, {"10", "^"}}, {46, {"e", "^"}}, {47, {"\xE2\x88\x9A("}}, {48, {"2", "\xE2\x88\x9A("}},
            {49, {"3", "\xE2\x88\x9A("}}, {50, {"%"}}, {51, {"("}}, {52, {")"}}, {58, {"sinh("}}, {59, {"cosh("}},
            {60, {"tanh("}}, {61, {"sin("}}, {62, {"cos("}}, {63, {"tan("}}, {64, {"csc("}}, {65, {"sec("}},
            {66, {"pi"}}, {67, {"asinh("}}, {68, {"acosh("}}, {69, {"atanh("}}, {70, {"asin("}}, {71, {"acos("}},
            {72, {"atan("}}, {73, {"acsc("}}, {74, {"asec("}}, {76, {" and "}}, {77, {" or "}}, {78, {" xor "}},
            {79, {" nand "}}, {80, {" nor "}}, {81, {" shl "}}, {82, {" shr "}}, {83, {" rtl "}}, {84, {" rtr "}},
            {85, {"not("}}, {86, {"cpl("}}, {87, {"N(X)"}}, {88, {"ncr("}}, {89, {"sum(X)"}}, {90, {"sdv(X)"}},
            {91, {"avg(X)"}}, {92, {"avd(X)"}}, {93, {"dsq(X)"}}, {94, {"min(X)"}}, {95, {"npr("}}, {96, {"ssq(X)"}},
            {97, {"ssd(X)"}}, {98, {"median(X)"}}, {99, {"md(X)"}}, {100, {"gm(X)"}}, {101, {"max(X)"}},
            {112, {"syd("}}, {113, {"sln("}}, {114, {"fv("}}, {115, {"pv("}}, {116, {"nper("}}, {117, {"pmt("}},
            {118, {"rate("}}, {119, {"db("}}, {120, {"\xE2\x88\xAB("}}, {121, {"\xCE\xB4("}}, {122, {"\xC6\x92("}},
            {123, {"fnRoot("}}, {124, {"\xE2\x88\x8F("}}, {125, {"\xE2\x88\x91("}}, {126, {"fib("}},
            {132, {"1", kSignDivide}}, {198, {"IRR("}}, {199, {"NPV("}}, {200, {"abs("}}, {205, {"PoissonPDF("}},
            {206, {"BinomialPDF("}}, {207, {"GammaPDF("}}, {208, {"GeoPDF("}}, {209, {"RayPDF("}}, {210, {"GausPDF("}},
            {180, {"e"}}, {216, {"pi", kSignDivide, "2"}}, {244, {"\xE2\x88\x86%"}}, {245, {";"}}, {246, {"E"}}};
        t.insert(t.end(), rest.begin(), rest.end());
        return t;
    }();
    return table;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The keys that work on the number before them: an operator, a power, a
// postfix, a closing bracket, the exponent's mark.
constexpr int kKeysOnTheNumberBefore[] = {16, 18, 20, 24, 33, 36, 37, 38, 39, 44, 50, 52, 76, 77, 78,
                                          79, 80, 81, 82, 83, 84, 244, 245, 246};

// Of those, the ones that belong to the line rather than to a value: a
// closing bracket, the separator and the exponent's mark close or part what
// the line holds. Right after a result they go on with the line; every other
// one (an operator, a power, a postfix) goes on from the result shown, as
// Ans: 2 + 3 = x 4 is 20, never 2 + 3 x 4.
constexpr int kKeysOfTheLine[] = {KeyCode::KeyCloseParen, KeyCode::KeySemicolon, KeyCode::KeyExponent};

bool goesOnFromTheResult(int code) {
    return std::find(std::begin(kKeysOnTheNumberBefore), std::end(kKeysOnTheNumberBefore), code) !=
               std::end(kKeysOnTheNumberBefore) &&
           std::find(std::begin(kKeysOfTheLine), std::end(kKeysOfTheLine), code) == std::end(kKeysOfTheLine);
}

// Whether the key puts the start of an operand on the line (a digit, the
// point, a sign, Ans, a constant, a variable, a function, an opening
// bracket): right after a result such a key starts a new line, as a number
// entered from the memory or the constants does.
bool startsAnOperand(int code) {
    if (code == KeyCode::KeyRandomNumber) return true;
    if (std::find(std::begin(kKeysOnTheNumberBefore), std::end(kKeysOnTheNumberBefore), code) !=
        std::end(kKeysOnTheNumberBefore))
        return false;
    const auto& table = insertTable();
    return std::any_of(table.begin(), table.end(), [code](const Insert& insert) { return insert.code == code; });
}

}  // namespace

std::string UILEDView::randomNumberText() {
    // abs(sin(r)) for a pseudo-random integer r, in its shortest exact text.
    static std::mt19937 generator(std::random_device{}());
    const double value = std::fabs(std::sin(static_cast<double>(generator())));
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string UILEDView::getCurExpressionString() const {
    std::string text;
    for (const auto& item : curExpression_) text += item;
    return text;
}

std::string UILEDView::convertExpressionToCalculatedByCore(const std::string& text) const {
    return ConvertExpressionToEngineText(text, GetNumBaseDigit());
}

void UILEDView::setIndexCaret(int index) {
    caretIndex_ = std::clamp(index, 0, static_cast<int>(curExpression_.size()));
    if (uiLEDExpressionView_) uiLEDExpressionView_->setIndexCaret(caretIndex_);
}

void UILEDView::insertExpressionItemString(const std::string& item) { insertExpressionItemString(item, caretIndex_); }

void UILEDView::insertExpressionItemString(const std::string& item, int index) {
    if (index < 0 || index > static_cast<int>(curExpression_.size())) return;
    if (!expressionTakes({item}, index)) return;
    curExpression_.insert(curExpression_.begin() + index, item);
    setIndexCaret(index + 1);
    updateDisplayStringModeExpression();
}

bool UILEDView::expressionTakes(const std::vector<std::string>& items, int index) {
    // The engine's buffers hold kMaxExpressionBytes of text, terminator
    // included. A key or paste that would pass that is refused at once, with
    // the word "=" would give, rather than taken into a text that can never
    // be worked out. Summing the items costs next to nothing beside the
    // display's update, at any length the limit allows.
    size_t bytes = 0;
    for (const auto& item : curExpression_) bytes += item.size();
    for (const auto& item : items) bytes += item.size();
    bool fits = bytes < kMaxExpressionBytes;
    // What the engine reads can be longer than what the display shows (a
    // product's "*", a closing bracket, "fnDeriv" for the delta): checked
    // only once the text is long enough for that to matter.
    if (fits && bytes * 4 >= kMaxExpressionBytes) {
        std::string text;
        text.reserve(bytes);
        const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), curExpression_.size());
        for (size_t k = 0; k < at; ++k) text += curExpression_[k];
        for (const auto& item : items) text += item;
        for (size_t k = at; k < curExpression_.size(); ++k) text += curExpression_[k];
        fits = convertExpressionToCalculatedByCore(text).size() < kMaxExpressionBytes;
    }
    if (!fits) {
        PlayErrorSound();
        sResultOutput_ = "Overlength expression";
        updateDisplayStringModeResult();
    }
    return fits;
}

void UILEDView::insertExpressionItems(const std::vector<std::string>& items) {
    if (items.empty()) return;
    int at = caretIndex_;
    if (!expressionTakes(items, at)) return;
    for (const auto& item : items) curExpression_.insert(curExpression_.begin() + at++, item);
    setIndexCaret(at);
    updateDisplayStringModeExpression();
}

void UILEDView::deleteExpressionItem() { deleteExpressionItemAtIndex(caretIndex_); }

void UILEDView::deleteExpressionItemAtIndex(int index) {
    if (index == static_cast<int>(curExpression_.size())) index = index - 1;
    if (index < 0) return;
    curExpression_.erase(curExpression_.begin() + index);
    setIndexCaret(index);
    updateDisplayStringModeExpression();
}

void UILEDView::inputCommandInputModeString(int code) {
    using namespace KeyCode;
    const bool afterResult = nPrevCommand_ == KeyEquals || nPrevCommand_ == KeyMemoryPlus || nPrevCommand_ == KeyMemoryMinus;
    if (afterResult) {
        // A message in place of a value (a division by zero) leaves the line
        // to be put right: an operator then goes on with it.
        const bool fromTheValue = goesOnFromTheResult(code) && IsResultText(sResultOutput_);
        if ((startsAnOperand(code) || fromTheValue) && !ExpressionTouchedFlag) {
            Clear();
            if (fromTheValue) insertExpressionItems({"[ans]"});
        } else {
            sResultOutput_.clear();
            updateDisplayStringModeResult();
        }
    }
    ExpressionTouchedFlag = false;
    // The word for a refused key stays only until the next key.
    if (!afterResult && sResultOutput_ == "Overlength expression") {
        sResultOutput_.clear();
        updateDisplayStringModeResult();
    }
    switch (code) {
        case KeyClear: Clear(); return;
        case KeyEquals:
            // The formula popover gives way to the result.
            if (uiLEDToolbarView_) uiLEDToolbarView_->closeFormula();
            evaluateExpression();
            return;
        case KeyDelete: deleteExpressionItem(); break;
        case KeyCaretLeft:
            if (caretIndex_ > 0) setIndexCaret(caretIndex_ - 1), updateDisplayStringModeExpression();
            break;
        case KeyCaretRight:
            if (caretIndex_ < static_cast<int>(curExpression_.size()))
                setIndexCaret(caretIndex_ + 1), updateDisplayStringModeExpression();
            break;
        case KeyRandomNumber: insertNumbers(randomNumberText()); break;
        default:
            // A key's items go in together or not at all.
            for (const Insert& insert : insertTable())
                if (insert.code == code) insertExpressionItems({insert.items.begin(), insert.items.end()});
            break;
    }
    showVisualFunctionHelp();
}

void UILEDView::moveCaretTo(int index) {
    index = std::clamp(index, 0, static_cast<int>(curExpression_.size()));
    if (index == caretIndex_) return;
    // One arrow step first: after a result it starts editing, as the arrows do.
    InputCommand(index < caretIndex_ ? KeyCode::KeyCaretLeft : KeyCode::KeyCaretRight);
    setIndexCaret(index);
    updateDisplayStringModeExpression();
    showVisualFunctionHelp();
}

void UILEDView::standardBackspace() {
    if (standardExponent_) {
        InputCommand(KeyCode::KeyDelete);
        return;
    }
    // While a number is being typed, its last character goes and the rest
    // is entered again; otherwise the pad's delete key sets the number to 0.
    const int state = calcCore_->m_nInputState;
    const bool typing = state == 0 || state == 2;
    const std::string typed = sStandardInputNumbers_;
    std::string shorter = typed.size() > 1 ? typed.substr(0, typed.size() - 1) : std::string();
    // Right after the point the number's text has none yet: the point goes.
    if (state == 2 && typed.find('.') == std::string::npos) shorter = typed;
    if (!typing || shorter.empty() || typed.find_first_of("eE") != std::string::npos ||
        !IsSingleNumberText(shorter, GetNumBaseDigit())) {
        InputCommand(KeyCode::KeyDelete);
        return;
    }
    addNumbersToStack(shorter, 0);
    standardEnteredWhole_ = false;  // typed, one character less
    standardTail();
    nPrevCommand_ = KeyCode::KeyDelete;
}

void UILEDView::editingKey(ui::Key key) {
    using namespace KeyCode;
    if (curInputMode_ == 1) {
        if (key == ui::Key::Backspace) standardBackspace();
        return;
    }
    if (curInputMode_ != 0) {
        if (key == ui::Key::Backspace) InputCommand(KeyDelete);  // the input line's last character
        return;
    }
    const int count = static_cast<int>(curExpression_.size());
    switch (key) {
        case ui::Key::Backspace:
            // The pad's delete takes the item under the caret block; the
            // item left of the caret is the one under the block one step left.
            if (caretIndex_ == 0) return;
            if (caretIndex_ < count) InputCommand(KeyCaretLeft);
            InputCommand(KeyDelete);
            return;
        case ui::Key::Delete:
            if (caretIndex_ < count) InputCommand(KeyDelete);
            return;
        case ui::Key::Home: moveCaretTo(0); return;
        case ui::Key::End: moveCaretTo(count); return;
        case ui::Key::Up:
        case ui::Key::Down: {
            const int step = key == ui::Key::Up ? -1 : 1;
            std::optional<int> index;
            if (uiLEDExpressionView_) index = uiLEDExpressionView_->indexOnLineFromCaret(step);
            moveCaretTo(index.value_or(step < 0 ? 0 : count));
            return;
        }
        default: return;
    }
}

void UILEDView::evaluateExpression() {
    closeVisualFunctionHelp();
    const std::string result = calculateExpression(getCurExpressionString());
    const int error = calcCore_->GetError();
    if (error == 0 && !startsWith(result, "Empty") && !startsWith(result, "Overlength")) {
        addHistoryEntry(result);
    } else {
        PlayErrorSound();
    }
    sResultOutput_ = result;
    updateDisplayStringModeResult();
}

std::string UILEDView::calculateExpression(const std::string& text) {
    calcCore_->ClearError();
    if (text.empty()) return "Empty expression";
    if (text.size() >= kMaxExpressionBytes) return "Overlength expression";
    const std::string engineText = convertExpressionToCalculatedByCore(text);
    if (engineText.empty()) return "Empty string";
    // The engine's buffers hold 4096 bytes of UTF-8, terminator included.
    if (engineText.size() >= kMaxExpressionBytes) return "Overlength expression";
    const int radix = GetNumBaseDigit();
    updateModeTrigonomGlobal();
    updateBitWidthGlobal();
    ZorvexCore::FreeRegister(&m_regLastResultStringMode);
    calcCore_->m_pszCachedExpression = nullptr;
    m_regLastResultStringMode = calcCore_->Calculate(engineText.c_str(), 0, radix);
    std::string out;
    const int error = calcCore_->GetError();
    if (error == 0) {
        qcopy(&m_regLastResultStringMode.dblVal, &m_dLastResult);
        bool hasExponent = false;
        out = getResultStringFromREG(m_regLastResultStringMode, &hasExponent, false);
        calcCore_->FreeRegisterAt(1);
        REG& answer = calcCore_->m_registers[1];
        answer.nType = m_regLastResultStringMode.nType;
        qcopy(&m_regLastResultStringMode.dblVal, &answer.dblVal);
        qcopy(&m_regLastResultStringMode.imgVal, &answer.imgVal);
        if (GetBase() == 147) out = "0x" + out;
    } else {
        out = ErrorText(error);
    }
    // The engine keeps the user's angle mode for the keys that follow, in
    // every input mode (the standard and RPN keys do not set it again).
    updateModeTrigonomGlobal();
    const size_t a = out.find_first_not_of(" \t\n"), b = out.find_last_not_of(" \t\n");
    return a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
}

void UILEDView::startNumberAfterResult() {
    // A number after a result starts a new expression, unless the user has
    // touched the old one to edit it.
    if (nPrevCommand_ != KeyCode::KeyEquals && nPrevCommand_ != KeyCode::KeyMemoryPlus &&
        nPrevCommand_ != KeyCode::KeyMemoryMinus)
        return;
    if (ExpressionTouchedFlag) {
        sResultOutput_.clear();
        updateDisplayStringModeResult();
    } else {
        Clear();
    }
    // What follows goes on with the new expression: the next letter of a
    // name typed a key at a time must not start yet another.
    nPrevCommand_ = -1;
}

bool UILEDView::typeLetters(const std::string& letters) {
    using namespace KeyCode;
    if (letters.empty()) return true;
    if (curInputMode_ == 0) {
        insertNumbers(letters);
        return true;
    }
    for (char c : letters) {
        if ((c != 'e' && c != 'E') || GetBase() != 148) return false;
        if (curInputMode_ == 1) {
            const int state = calcCore_->m_nInputState;
            const bool typing = (state == 0 || state == 2) && nPrevCommand_ != KeyEquals && !standardExponent_ &&
                                sStandardInputNumbers_.find_first_of("eE") == std::string::npos &&
                                IsSingleNumberText(sStandardInputNumbers_, 10);
            if (!typing) return false;
            standardExponent_ = true;
            standardMantissa_ = sStandardInputNumbers_;
            standardExponentDigits_.clear();
            showStandardExponent();
        } else if (!bIsAddedInputTopToStack_ && sRPNInputString_.find('E') == std::string::npos) {
            InputCommand(KeyExp);
        } else {
            return false;
        }
    }
    return true;
}

std::string UILEDView::typedLettersRefusal() {
    return LanguageManager::shared().getText(
        "kTyped_NoNames", "Keyboard",
        "Standard and RPN input take no names, only an e after a number for its exponent; expression input (STR) takes them");
}

bool UILEDView::takesTypedCode(int code) const {
    using namespace KeyCode;
    if (curInputMode_ == 0) return true;
    if ((code >= KeyDigit0 && code <= KeyDigit9) || code == KeyPoint || code == KeyEquals || code == KeyRpnEnter)
        return true;
    static constexpr int kRpnSigns[] = {KeyPlus, KeyMinus, KeyMultiply, KeyDivide, KeyPower, KeyFactorial, KeyPercent};
    if (curInputMode_ == 2) return std::find(std::begin(kRpnSigns), std::end(kRpnSigns), code) != std::end(kRpnSigns);
    if (code == KeyOpenParen || code == KeyCloseParen) return true;
    return StandardKeyRunsWords(code);
}

bool UILEDView::typeBlank() {
    if (curInputMode_ != 0) return false;
    startNumberAfterResult();
    insertExpressionItems({" "});
    return true;
}

void UILEDView::insertConstant(const std::string& number) {
    if (curInputMode_ != 0 || GetBase() != 148 || !IsLongNumber(number) || !IsSingleNumberText(number, 10)) {
        insertNumbers(number);
        return;
    }
    startNumberAfterResult();
    insertExpressionItems({LongNumberItem(number)});
}

std::optional<std::string> UILEDView::valueOfExpression(const std::string& text) {
    const std::string engineText = convertExpressionToCalculatedByCore(text);
    if (engineText.empty() || engineText.size() >= kMaxExpressionBytes) return std::nullopt;
    // An engine of its own: the page's engine holds the pending operation and
    // the stack of the input in hand.
    ZorvexCore engine;
    engine.m_nWordSize = calcCore_->m_nWordSize;
    engine.SetAngleMode(calcCore_->m_nAngleMode);
    engine.ClearError();
    REG value = engine.Calculate(engineText.c_str(), 0, GetNumBaseDigit());
    std::optional<std::string> out;
    if (engine.GetError() == 0 && value.nType == kValueReal) {
        std::string t = formatValue(value.dblVal, GetBase() == 148 ? 136 : 135, 4, nullptr);
        const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        if (a != std::string::npos) out = t.substr(a, b - a + 1);
    }
    ZorvexCore::FreeRegister(&value);
    return out;
}

void UILEDView::tellNoValue(const std::string& text) {
    PlayErrorSound();
    LanguageManager& lm = LanguageManager::shared();
    std::string message = lm.getText("kUILEDView_NoValueMessage", "UILED",
                                     "%@ has no value to enter here. Expression input (STR) takes it as it is.");
    const std::string shown = text.size() > 40 ? text.substr(0, 40) + "\u2026" : text;
    if (const size_t at = message.find("%@"); at != std::string::npos) message.replace(at, 2, shown);
    alertPresenter().showAlert(
        AlertRequest::simple(lm.getText("kUILEDView_NoValue", "UILED", "No value"), message, lm.getText("kOK", "More", "OK")));
}

void UILEDView::insertNumbers(const std::string& number) {
    if (number.empty()) return;
    std::string text = stringByRemoveMeaninglessZerosAfterDecimalSeparatorOfUnlocaledNumber(number);
    if (curInputMode_ != 0 && !IsSingleNumberText(ExpToE(text, GetBase() == 147), GetNumBaseDigit())) {
        // Standard and RPN input take one number: an expression goes in as
        // its value, and one without a value is refused with a word.
        auto value = valueOfExpression(text);
        if (!value) {
            tellNoValue(number);
            return;
        }
        text = *value;
    }
    if (curInputMode_ == 0) {
        startNumberAfterResult();
        std::string copy = text;
        auto replace = [&copy](const std::string& from, const std::string& to) {
            for (size_t p = copy.find(from); p != std::string::npos; p = copy.find(from, p + to.size()))
                copy.replace(p, from.size(), to);
        };
        replace("[VRE]", "[ans]");
        replace("*", kSignMultiply);
        replace("/", kSignDivide);
        replace("-", kSignMinus);
        insertExpressionItems(SplitCharacters(copy));
    } else if (curInputMode_ == 1) {
        addNumbersToStack(text, 0);
    } else {
        if (!bIsAddedInputTopToStack_ && rpnInputTyped_) {
            // A number being typed goes onto the stack first, as ENTER
            // would put it there, and stays under the value entered.
            addCurInputStringToRPNStack();
        } else if (bIsAddedInputTopToStack_ && nPrevCommand_ >= 0) {
            if (RpnNewEntryReplacesTop(nPrevCommand_)) {
                // A value entered rather than computed is replaced, not stacked on.
                if (IsSingleNumberText(ExpToE(text, GetBase() == 147), GetNumBaseDigit())) {
                    calcCore_->ClearError();
                    calcCore_->RunRpnCommand("drop", 148);
                    calcCore_->ClearError();
                }
            }
        }
        const std::string shown = addNumbersToStack(text, 0);
        if (!shown.empty() || IsSingleNumberText(ExpToE(text, GetBase() == 147), GetNumBaseDigit())) {
            bIsAddedInputTopToStack_ = true;
            nPrevCommand_ = KeyCode::KeyGotoAux;
        }
        updateDisplayRPNStack();
    }
}
