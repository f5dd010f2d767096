// The number side of the converter view: each key becomes one or more words
// of the engine's immediate-mode command engine, the engine's value is the
// input row's text, and that value converts to every listed unit.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/user_defaults.h"
#include "keyboard/key_codes.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"
#include "unitconverter/unit_value_text.h"

using namespace KeyCode;

namespace {

constexpr int kDecimal = kBaseDecimal;
constexpr int kWordSizeId = 142;
constexpr int kNormalNotation = kNotationNormal;
constexpr int kFixDigits = 4;
constexpr double kComplexThreshold = 1e-64;
constexpr const char* kInvalidParameters = "Invalid parameter(s)";
// The most digits an input row shows as they were typed: as many as the
// calculator pages show of a value. The engine's own results run longer
// (1/3 has 32 threes) and are written as the other rows are.
constexpr int kKeptInputDigits = 20;

// The digits of a number text's mantissa (its exponent's left out).
int DigitCount(std::string_view text) {
    int count = 0;
    for (char c : text.substr(0, text.find_first_of("eE")))
        if (c >= '0' && c <= '9') ++count;
    return count;
}

// The engine writes a number from 1E12 on with its exponent and a mantissa
// padded with zeros to its full width ("1.2345678901234000...E13"). A
// number of up to kKeptInputDigits significant digits whose whole part has
// no more is written out as typed ("12345678901234"); anything else is
// left as it is.
std::string PositionalWhenShort(const std::string& text) {
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string::npos) return text;
    const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
    if (exponent < 0 || exponent >= kKeptInputDigits) return text;
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits;
    for (std::size_t k = 0; k < e; ++k)
        if (text[k] >= '0' && text[k] <= '9') digits += text[k];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits.empty() || digits[0] == '0' || static_cast<int>(digits.size()) > kKeptInputDigits) return text;
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) digits.append(whole - digits.size(), '0');
    else digits.insert(whole, ".");
    return negative ? "-" + digits : digits;
}

// The engine words of a key; an empty list sends nothing.
struct KeyWords {
    int code;
    const char* words[8];
};
constexpr KeyWords kKeyWords[] = {
    {KeyDivide, {"/"}},        {KeyMultiply, {"*"}},      {KeyMinus, {"-"}},       {KeyPoint, {".."}},
    {KeyNegative, {"NEG"}},    {KeyPlus, {"+"}},          {33, {"iexp"}},          {34, {"lg"}},
    {35, {"ln"}},              {36, {"^"}},               {37, {"^", "2", "DoNothing"}},
    {38, {"^", "3", "DoNothing"}},                        {39, {"!"}},             {44, {"mod"}},
    {47, {"iroot"}},           {48, {"sqrt"}},            {49, {"^", "(", "1", "/", "3", ")", "DoNothing"}},
    {50, {"%"}},               {51, {"("}},               {52, {")"}},             {KeyDelete, {".", "0"}},
    {58, {"sinh"}},            {59, {"cosh"}},            {60, {"tanh"}},          {61, {"sin"}},
    {62, {"cos"}},             {63, {"tan"}},             {64, {"csc"}},           {65, {"sec"}},
    {66, {"PI"}},              {67, {"asinh"}},           {68, {"acosh"}},         {69, {"atanh"}},
    {70, {"asin"}},            {71, {"acos"}},            {72, {"atan"}},          {73, {"acsc"}},
    {74, {"asec"}},            {200, {"abs"}},
};

const KeyWords* wordsForKey(int code) {
    for (const KeyWords& k : kKeyWords)
        if (k.code == code) return &k;
    return nullptr;
}

double realPart(const QNumber& q) {
    double d = 0;
    ZorvexCore::QToDouble(&q, &d);
    return d;
}

int outputMode() { return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1; }

int fixDigitsSetting() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_DecimalDigitsInFix, 4)) : 4;
}

}  // namespace

const ComplexQ* UnitConverterView::GetLastResult() const { return &calcCore_->m_lastResult; }

void UnitConverterView::freshNumber() {
    ComplexQ v = calcCore_->RunStandardCommand("=", kDecimal);
    if (calcCore_->GetError() == 0) calcCore_->ResetStackToValue(&v);
    else calcCore_->ResetStack();
    calcCore_->RunStandardCommand(".", kDecimal);
    commandValue_ = calcCore_->RunStandardCommand("0", kDecimal);
    typedNumber_ = "0";
    signBeforeDigits_ = false;
}

namespace {

// The engine's number is being typed: digits go on with it.
bool typingNumber(const ZorvexCore& core) { return core.m_nInputState == 0 || core.m_nInputState == 2; }

// Digits with at most one point, after an optional minus: a number the pad
// types key by key.
bool isTypedNumberText(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    return std::count(text.begin(), text.end(), '.') <= 1 && text.find_first_of("0123456789") != std::string_view::npos;
}

bool topIsZero(const ZorvexCore& core) {
    if (core.m_nStackCount == 0) return true;
    const ComplexQ& top = core.m_stack[core.m_nStackCount - 1];
    return qiszero(&top.r) && qiszero(&top.i);
}

}  // namespace

void UnitConverterView::endTypedNumber() {
    typedNumber_.clear();
    signBeforeDigits_ = false;
}

bool UnitConverterView::signsNumberToCome() const {
    const ZorvexCore& core = *calcCore_;
    if (core.m_pPendingOperators != nullptr && core.m_nInputState == 1) return true;
    return typingNumber(core) && !typedNumber_.empty() && topIsZero(core);
}

bool UnitConverterView::minusSignsFirstNumber() const {
    const ZorvexCore& core = *calcCore_;
    return core.m_pPendingOperators == nullptr && typingNumber(core) && typedNumber_ == "0" && topIsZero(core);
}

std::string UnitConverterView::heldButNotShown(const ZRKeyboard& keyboard) const {
    (void)keyboard;
    // The calculation the keys build, of which the rows show one number:
    // the operations waiting and their operands, the number being typed and
    // its waiting sign, and the memory (M+ shows nowhere).
    const ZorvexCore& core = *calcCore_;
    std::string held;
    for (const stack* op = core.m_pPendingOperators; op; op = op->next) {
        if (op->text) held += op->text;
        held += '\x1F';
    }
    held += std::to_string(core.m_nInputState) + '\x1F';
    const int count = std::clamp(core.m_nStackCount, 0, static_cast<int>(std::size(core.m_stack)));
    static constexpr char kHex[] = "0123456789abcdef";
    for (int k = 0; k < count; ++k)
        for (const QNumber* part : {&core.m_stack[k].r, &core.m_stack[k].i})
            for (std::uint16_t word : part->w)
                for (int shift = 12; shift >= 0; shift -= 4) held += kHex[(word >> shift) & 0xF];
    held += '\x1F' + typedNumber_ + (signBeforeDigits_ ? "-" : "+");
    held += '\x1F' + dictM_.getString("DictM_Numbers");
    return held;
}

void UnitConverterView::followTypedNumber(int code, int stateBefore) {
    if (!typingNumber(*calcCore_) || calcCore_->GetError() != 0) {
        endTypedNumber();
        return;
    }
    const bool goesOn = (stateBefore == 0 || stateBefore == 2) && !typedNumber_.empty();
    if (code >= KeyDigit0 && code <= KeyDigit9) {
        if (!goesOn || typedNumber_ == "0") typedNumber_.clear();
        typedNumber_ += static_cast<char>('0' + code);
    } else if (code == KeyPoint) {
        if (!goesOn) typedNumber_ = "0";
        typedNumber_ += '.';
    } else if (code == KeyClear) {
        typedNumber_ = "0";
        signBeforeDigits_ = false;
    } else if (code != KeyNegative) {
        endTypedNumber();
    }
    // The sign given before the digits goes to the engine with the first
    // digit that makes the number other than 0.
    if (signBeforeDigits_ && !topIsZero(*calcCore_)) {
        commandValue_ = calcCore_->RunStandardCommand("NEG", kDecimal);
        signBeforeDigits_ = false;
    }
}

bool UnitConverterView::replayNumber(const std::string& number) {
    if (!isTypedNumberText(number)) return false;
    const bool negative = number.front() == '-';
    const std::string digits = negative ? number.substr(1) : number;
    // The number being typed is the engine's top value: it goes, and the
    // digits are typed again in its place (what is pending stays).
    calcCore_->RunStandardCommand("Pop", kDecimal);
    calcCore_->ClearError();
    for (char c : digits) {
        const char word[2] = {c, 0};
        commandValue_ = calcCore_->RunStandardCommand(c == '.' ? ".." : word, kDecimal);
    }
    typedNumber_ = digits;
    // A minus on a number still 0 ("-0.") waits for its digits.
    signBeforeDigits_ = negative && topIsZero(*calcCore_);
    if (negative && !signBeforeDigits_) commandValue_ = calcCore_->RunStandardCommand("NEG", kDecimal);
    return true;
}

std::optional<std::string> UnitConverterView::typedNumberText() const {
    // The number being typed shows as typed: "12." with its point (the
    // engine's value would read 12, and the point look dropped), "0.50"
    // with its zero.
    if (typedNumber_.empty() || !typingNumber(*calcCore_) || DigitCount(typedNumber_) > kKeptInputDigits)
        return std::nullopt;
    return insertSeperatorToNumbers(signedTypedNumber(typedNumber_));
}

std::string UnitConverterView::signedTypedNumber(const std::string& digits) const {
    // A 0 shows its minus only while the minus waits for the digits.
    const bool engineNegative =
        calcCore_->m_nStackCount > 0 && realPart(calcCore_->m_stack[calcCore_->m_nStackCount - 1].r) < 0;
    const bool sign = signBeforeDigits_ || (engineNegative && digits != "0");
    return (sign ? "-" : "") + digits;
}

bool UnitConverterView::hasTypedCharacter() const {
    return !bChangeSelectedUnit_ && typingNumber(*calcCore_) && !typedNumber_.empty() &&
           (typedNumber_ != "0" || signBeforeDigits_);
}

void UnitConverterView::deleteLastTyped() {
    if (!hasTypedCharacter()) return;
    if (typedNumber_ == "0") {
        // Only the minus waiting for the digits was typed: it goes.
        signBeforeDigits_ = false;
        finishKey(KeyDelete, commandValue_);
        return;
    }
    std::string shorter = typedNumber_.substr(0, typedNumber_.size() - 1);
    if (shorter.empty()) shorter = "0";
    if (!replayNumber(signedTypedNumber(shorter))) return;
    finishKey(KeyDelete, commandValue_);
}

void UnitConverterView::keepInput() {
    if (!selectedUnit_) return;
    // The number as typed ("12." keeps its point); otherwise the row's value
    // in plain digits, an error as 0.
    std::string value = "0";
    if (!inputIsError_) {
        if (!typedNumber_.empty()) {
            value = signedTypedNumber(typedNumber_);
        } else if (selectedUnit_->hasResult) {
            value = deleteSeperatorFromNumbers(selectedUnit_->resultvalue);
        }
    }
    foundation::Dictionary kept;
    kept.set("category", categoryId());
    kept.set("unit", selectedUnit_->id);
    kept.set("value", value);
    // A row picked after the value was given: the quantity is kept as
    // given, in its own unit, so that a start converts the same quantity.
    if (quantity_.unitId >= 0 && quantity_.unitId != selectedUnit_->id && typedNumber_.empty()) {
        kept.set("quantityUnit", quantity_.unitId);
        kept.set("quantityValue", quantity_.isError ? std::string("0") : quantity_.text);
    }
    auto& defaults = foundation::UserDefaults::standard();
    if (const foundation::Dictionary* before = defaults.object(kUnitConverterInputKey).asDictionary();
        before && *before == kept)
        return;
    defaults.set(kUnitConverterInputKey, kept);
    defaults.synchronize();
}

void UnitConverterView::restoreInput() {
    using Shape = foundation::PlistShape;
    static const Shape kKeptInput = Shape::dictionary(
        {{"category", Shape::number()}, {"unit", Shape::number()}, {"value", Shape::text()}});
    const foundation::Dictionary* kept = foundation::UserDefaults::standard().dictionary(kUnitConverterInputKey, kKeptInput);
    if (!kept || kept->getInt("category", -1) != categoryId() || isTypeFour() || isOnlineCategory()) return;
    const std::int64_t unitId = kept->getInt("unit", -1);
    const auto unit = std::find_if(tableDataArray_.begin(), tableDataArray_.end(),
                                   [&](const ConverterUnitRef& u) { return u->id == unitId; });
    if (unit == tableDataArray_.end()) return;
    selectedUnit_ = *unit;
    bChangeSelectedUnit_ = false;
    freshNumber();
    const std::int64_t quantityUnit = kept->getInt("quantityUnit", -1);
    if (const auto given = std::find_if(units_.begin(), units_.end(),
                                        [&](const ConverterUnitRef& u) { return u->id == quantityUnit; });
        given != units_.end()) {
        // The row was picked after the quantity was given in another: the
        // picked row takes the next number, the rows show that quantity.
        quantity_ = ConverterQuantity{quantityUnit, (*given)->symbol, kept->getString("quantityValue"), false};
        if (LeadingNumber(quantity_.text) == 0) quantity_.text = "0";
        inputIsError_ = false;
        bChangeSelectedUnit_ = true;
        showQuantity();
        return;
    }
    const std::string value = kept->getString("value");
    if (replayNumber(value)) {
        finishKey(KeyDigit0, commandValue_);
        return;
    }
    // A value no key types (an exponent, a result's many digits) shows as
    // pasted: the next key starts a number of its own.
    if (LeadingNumber(value) == 0 && value != "0") return;
    selectedUnit_->resultvalue = insertSeperatorToNumbers(value);
    selectedUnit_->hasResult = true;
    inputIsError_ = false;
    bChangeSelectedUnit_ = true;
    updateResultWithInputUnit(selectedUnit_);
}

bool UnitConverterView::isCleared() const {
    if (!selectedUnit_) return true;
    if (inputIsError_ || calcCore_->m_pPendingOperators != nullptr) return false;
    const std::string shown = deleteSeperatorFromNumbers(selectedUnit_->resultvalue);
    return shown.empty() || shown == "0";
}

void UnitConverterView::serveKey(int code) {
    if (bChangeSelectedUnit_) {
        bChangeSelectedUnit_ = false;
        freshNumber();
    }
    if (code == KeyDelete) {
        deleteLastTyped();
        return;
    }
    // A second point in a number adds nothing (the engine would start its
    // fraction over: 12.3 then . and 4 made 12.7).
    if (code == KeyPoint && typingNumber(*calcCore_) && typedNumber_.find('.') != std::string::npos) return;
    const int stateBefore = calcCore_->m_nInputState;
    calcCore_->ClearError();
    auto send = [this](const char* word) { commandValue_ = calcCore_->RunStandardCommand(word, kDecimal); };
    // (−) where a number is awaited, or while the number typed is still 0,
    // is the sign of the number to come, as on the calculator pages: the row
    // shows -0, and the digits typed next make a negative number (5 + (−) 3
    // is 5 + (−3), never the 5 negated). A second (−) takes the sign back.
    // A minus before any number (after AC, on a row just picked) is that
    // sign too: -40 shows −40 as it is typed, where 0 − 40 showed 40 until
    // "=" (the value is the same). After a number it subtracts.
    if ((code == KeyNegative && signsNumberToCome()) || (code == KeyMinus && minusSignsFirstNumber())) {
        if (!typingNumber(*calcCore_)) {
            send("0");  // the operand, begun
            typedNumber_ = "0";
        }
        signBeforeDigits_ = !signBeforeDigits_;
        finishKey(code, commandValue_);
        return;
    }

    if (code >= KeyDigit0 && code <= KeyDigit9) {
        const char digit[2] = {static_cast<char>('0' + code), 0};
        send(digit);
    } else if (code == KeyClear) {
        freshNumber();
        calcCore_->ClearError();
    } else if (code == KeyMemoryStore || code == 41) {
        return;
    } else if (code == KeyMemoryRecall) {
        memoryRecall();
        return;
    } else if (code == KeyMemoryClear) {
        dictM_ = foundation::Dictionary();
        dictMLoaded_ = true;
        return;
    } else if (code == KeyEquals || code == KeyMemoryPlus || code == KeyMemoryMinus) {
        if (isTypeFour() && code == KeyEquals) {
            send("DoNothing");
        } else {
            send("=");
            if (calcCore_->GetError() == 0) calcCore_->ResetStackToValue(&commandValue_);
            else calcCore_->ResetStack();
        }
    } else if (code == KeyTenPower || code == KeyEPower || code == KeyReciprocal) {
        commandValue_ = numberTakingKey(code);
    } else if (const KeyWords* k = wordsForKey(code)) {
        for (const char* word : k->words)
            if (word) send(word);
    }
    followTypedNumber(code, stateBefore);
    finishKey(code, commandValue_);
}

ComplexQ UnitConverterView::numberTakingKey(int code) {
    ComplexQ x = calcCore_->RunStandardCommand("Pop", kDecimal);
    std::vector<char> text(code == KeyReciprocal ? 2048 : kQDecimalTextMax, 0);
    if (code == KeyReciprocal) qtoasc(&x.r, text.data(), 64);
    else if (!qtodecimal(&x.r, text.data(), text.size(), 64)) text[0] = 0;
    QNumber back{}, difference{};
    asctoq(text.data(), &back);
    qsub(&back, &x.r, &difference);
    qabsolute(&difference);
    const double limit = code == KeyEPower ? 64 : 0.1;
    if (text[0] == 0 || realPart(difference) >= limit) {
        calcCore_->m_nError = -56;
        return ComplexQ{};
    }
    auto send = [this](const char* word) { return calcCore_->RunStandardCommand(word, kDecimal); };
    if (code == KeyReciprocal) {
        send("1");
        send("/");
    } else {
        send(code == KeyTenPower ? "10" : "2.718281828459045235360");
        send("^");
    }
    send(text.data());
    return send("DoNothing");
}

std::string UnitConverterView::formatQ(const QNumber& value, bool* hadExponent) {
    char mantissa[kFormatTextSize] = {}, exponent[kFormatTextSize] = {};
    calcCore_->FormatRegister(mantissa, exponent, kDecimal, kWordSizeId, &value, kNormalNotation, 32, kFixDigits);
    if (hadExponent) *hadExponent = exponent[0] != '\0';
    return std::string(mantissa) + exponent;
}

std::string UnitConverterView::updateNotation() {
    std::string text = formatQ(calcCore_->m_lastResult.r, nullptr);
    const std::size_t start = text.find_first_not_of(' ');
    text = start == std::string::npos ? "" : text.substr(start);
    // A value beyond a double keeps the engine's exponent form, which the
    // rows do not rewrite: shown without the mantissa's 31 zeros (1E600).
    const std::size_t e = text.find_first_of("eE");
    if (e != std::string::npos && text.find('.') < e && std::isinf(std::strtod(text.c_str(), nullptr))) {
        std::size_t end = e;
        while (end > 0 && text[end - 1] == '0') --end;
        if (end > 0 && text[end - 1] == '.') --end;
        text.erase(end, e - end);
    }
    return insertSeperatorToNumbers(PositionalWhenShort(text));
}

std::string UnitConverterView::insertSeperatorToNumbers(const std::string& text) const {
    return stringByAddingSeperator(text, outputMode(), kDecimal);
}

std::string UnitConverterView::deleteSeperatorFromNumbers(const std::string& text) const {
    return stringByRemovingSeperator(text, outputMode());
}

void UnitConverterView::finishKey(int code, const ComplexQ& value) {
    const bool complex = std::fabs(realPart(value.i)) >= kComplexThreshold;
    if (complex) {
        std::memset(&calcCore_->m_lastResult, 0, sizeof calcCore_->m_lastResult);
        std::memset(&calcCore_->m_pendingOperand, 0, sizeof calcCore_->m_pendingOperand);
        std::memset(calcCore_->m_szPendingFunction, 0, sizeof calcCore_->m_szPendingFunction);
    } else {
        calcCore_->m_lastResult = value;
    }
    const int error = calcCore_->GetError();
    if (error != 0) PlayErrorSound();
    std::string text;
    if (complex) text = EngineErrorInLanguage(kInvalidParameters);
    else if (error >= -64 && error <= -1) text = EngineErrorInLanguage(ErrorMessageTable[error + 64]);
    else if (error == 0) text = typedNumberText().value_or(updateNotation());
    else text = EngineErrorInLanguage("Unknown error");
    inputIsError_ = complex || error != 0;

    // A long text of a type-4 category is rewritten; an error text is kept
    // as it is, so the user sees what went wrong.
    if (isTypeFour() && !inputIsError_ && text.size() >= 12) {
        const double x = LeadingNumber(deleteSeperatorFromNumbers(text));
        text = insertSeperatorToNumbers(CurrencyValueText(x, true));
    }
    selectedUnit_->resultvalue = text;
    selectedUnit_->hasResult = true;

    if (code == KeyMemoryPlus) memoryPlusMinus(true);
    if (code == KeyMemoryMinus) memoryPlusMinus(false);

    if (isTypeFour() && code != KeyEquals) {
        cancelQuoteRun();
        zeroOtherRows();
        if (UnitConverterDB* db = database()) db->addRecentCategory(categoryId());
        updateSelectedCell();
    } else {
        updateResultWithInputUnit(selectedUnit_);
    }
}

void UnitConverterView::zeroOtherRows() {
    for (const auto& unit : tableDataArray_)
        if (unit != selectedUnit_) {
            unit->resultvalue = "0";
            unit->hasResult = true;
        }
}

void UnitConverterView::updateResultWithInputUnit(const ConverterUnitRef& input) {
    if (!input) return;
    if (isOnlineCategory()) {
        startQuoteRun(input);
        return;
    }
    // A category opens converting 0: its input row shows that 0, as the
    // rows under it show what it makes, never a blank over their zeros.
    if (!input->hasResult || input->resultvalue.empty()) {
        input->resultvalue = "0";
        input->hasResult = true;
    }
    quantity_.unitId = input->id;
    quantity_.symbol = input->symbol;
    quantity_.text = deleteSeperatorFromNumbers(input->resultvalue);
    quantity_.isError = inputIsError_ && input == selectedUnit_;
    showQuantity();
}

void UnitConverterView::showQuantity() {
    if (quantity_.unitId < 0) {
        // None given yet in this category: the input row's value is it.
        if (selectedUnit_) updateResultWithInputUnit(selectedUnit_);
        else updateSelectedCell();
        return;
    }
    const std::string& typed = quantity_.text;
    const bool inputIsError = quantity_.isError;
    const double x = inputIsError ? 0 : LeadingNumber(typed);
    // The engine holds values far beyond a double (1E400): such an input
    // keeps its own text, and what no double can hold shows the engine's
    // overflow error, never a silent 0.
    const bool beyondDouble = !inputIsError && std::isinf(std::strtod(typed.c_str(), nullptr));
    const std::string overflowText = EngineErrorInLanguage(ErrorMessageTable[kErrOverflow + 64]);
    const int digits = fixDigitsSetting();
    // The input row keeps the number as typed, pasted or recalled: rewritten
    // in the other rows' form it lost digits (0.1234567890123 showed 0.1235,
    // and Ctrl+C copied that). Only a longer text, an engine result such as
    // 1/3, is written anew.
    const bool keepsText = typed.size() < 12 || DigitCount(typed) <= kKeptInputDigits;
    for (const auto& unit : tableDataArray_) {
        const bool isInput = unit->id == quantity_.unitId;
        if (isInput && inputIsError) continue;
        if (isInput && (keepsText || beyondDouble)) {
            // Written again in the number format in force (a change of the
            // format shows here too).
            unit->resultvalue = insertSeperatorToNumbers(typed);
            unit->hasResult = true;
            continue;
        }
        double factor = 0, offset = 0;
        bool inverse = false;
        if (!pUnitConvert_->Convert(quantity_.symbol, unit->symbol, factor, offset, inverse)) {
            // No stale number: a unit that does not convert shows nothing.
            unit->resultvalue.clear();
            unit->hasResult = true;
            continue;
        }
        const double v = ApplyConversion(x, factor, offset, inverse);
        if (beyondDouble || !std::isfinite(v)) {
            // A reciprocal of 0 (0 min/km in km/h) is no number at all;
            // anything else past a double overflowed.
            const bool noValue = !beyondDouble && inverse && x == 0;
            unit->resultvalue = noValue ? EngineErrorInLanguage(ErrorMessageTable[kErrInfiniteResult + 64]) : overflowText;
            unit->hasResult = true;
            continue;
        }
        const std::string text = isDefaultCurrency() ? CurrencyValueText(v, isInput) : ConvertedValueText(v, digits, isInput);
        unit->resultvalue = insertSeperatorToNumbers(text);
        unit->hasResult = true;
    }
    if (UnitConverterDB* db = database()) db->addRecentCategory(categoryId());
    updateSelectedCell();
}

void UnitConverterView::updateSettingChanges() {
    const int mode = outputMode();
    if (mode == RecordedOutputMode) return;
    // The quantity is kept without the format's marks: its rows are
    // written again in the new format.
    if (isOnlineCategory() || isTypeFour()) {
        if (selectedUnit_ && selectedUnit_->hasResult && !inputIsError_) {
            const std::string plain = stringByRemovingSeperator(selectedUnit_->resultvalue, RecordedOutputMode);
            selectedUnit_->resultvalue = stringByAddingSeperator(plain, mode, kDecimal);
        }
        updateResultWithInputUnit(selectedUnit_);
        return;
    }
    showQuantity();
}

// ---------------------------------------------------------------- memory

void UnitConverterView::loadMemory() {
    if (dictMLoaded_) return;
    dictMLoaded_ = true;
    using Shape = foundation::PlistShape;
    static const Shape kMemory = Shape::dictionary({{"DictM_Numbers", Shape::text()}, {"DictM_Base", Shape::number()}});
    if (const foundation::Dictionary* d = foundation::UserDefaults::standard().dictionary(kUnitConverterMemoryKey, kMemory))
        dictM_ = d->deepCopy();
}

void UnitConverterView::storeMemory() {
    foundation::UserDefaults::standard().set(kUnitConverterMemoryKey, dictM_.deepCopy());
    foundation::UserDefaults::standard().synchronize();
}

void UnitConverterView::memoryRecall() {
    loadMemory();
    if (!selectedUnit_) return;
    const std::string m = dictM_.getString("DictM_Numbers");
    selectedUnit_->resultvalue = insertSeperatorToNumbers(m.empty() ? "0" : m);
    selectedUnit_->hasResult = true;
    inputIsError_ = false;
    updateResultWithInputUnit(selectedUnit_);
}

void UnitConverterView::memoryPlusMinus(bool plus) {
    loadMemory();
    const std::string last = getLastResultForStoreM();
    if (!plus) {
        DoM("-", last);
        return;
    }
    if (!dictM_.empty()) {
        DoM("+", last);
        return;
    }
    if (last.empty()) return;
    dictM_.set("DictM_Numbers", last);
    dictM_.set("DictM_Base", 10);
    storeMemory();
}

void UnitConverterView::DoM(const std::string& op, const std::string& value) {
    if (value.empty() || value == "0") return;
    std::string m = dictM_.getString("DictM_Numbers");
    if (m.empty()) m = "0";
    const std::int64_t base = dictM_.getInt("DictM_Base", 10);
    if (base != 0 && base != 10) {
        if (char* converted = calcCore_->ConvertRadixInText(m.c_str(), static_cast<int>(base), 10)) {
            m = converted;
            std::free(converted);
        }
    }
    const std::string expression = m + op + "(" + value + ")";
    calcCore_->ClearError();
    REG result = calcCore_->Calculate(expression.c_str(), 0, 10);
    if (calcCore_->GetError() == 0 && (result.nType == kValueReal || result.nType == kValueComplex)) {
        bool exponent = false;
        std::string text = formatQ(result.dblVal, &exponent);
        const std::size_t start = text.find_first_not_of(' ');
        text = start == std::string::npos ? "" : text.substr(start);
        if (!text.empty()) {
            dictM_.set("DictM_Numbers", text);
            dictM_.set("DictM_Base", 10);
            storeMemory();
        }
    }
    ZorvexCore::FreeRegister(&result);
    calcCore_->ClearError();
}

std::string UnitConverterView::getLastResultForStoreM() {
    std::string text = formatQ(calcCore_->m_lastResult.r, nullptr);
    const std::size_t start = text.find_first_not_of(' ');
    const std::size_t end = text.find_last_not_of(' ');
    return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}
