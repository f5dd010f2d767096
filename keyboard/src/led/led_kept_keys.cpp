// What the input modes keep besides the number shown, the stack and the
// expression line: everything the next key reads (the key before it, a
// number still being typed with its decimals and exponent, what "=" repeats,
// the result the line shows and Ans, the values exact), so that a quit or a
// crash between two keys changes nothing the user sees. The plain keys (the
// number, the chain, the stack's texts, the line) are still written and read
// first; these come on top when they belong to them.
#include <algorithm>

#include "exact_value_text.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_view.h"
#include "standard_key_snapshot.h"

std::string UILEDView::standardKeysKey() const { return suffixedKey("Setting_LEDStandardKeys"); }
std::string UILEDView::rpnKeysKey() const { return suffixedKey("Setting_LEDRPNKeys"); }

std::string UILEDView::standardNumberForStore() {
    if (!standardExponent_) return getLastResultForStoreM();
    // The mantissa is the engine's; the exponent typed so far completes it.
    std::string exponent = standardExponentDigits_;
    if (exponent.empty() || exponent == "-") exponent = "0";
    QNumber whole{};
    asctoq((standardMantissa_ + "E" + exponent).c_str(), &whole);
    return storeTextOf(whole);
}

foundation::Dictionary UILEDView::standardKeys(const std::string& number) const {
    foundation::Dictionary kept = StandardKeySnapshot(*calcCore_).kept();
    kept.set("Number", number);  // the number it belongs to
    kept.set("PreviousKey", nPrevCommand_);
    kept.set("EnteredWhole", standardEnteredWhole_);
    kept.set("Exponent", standardExponent_);
    kept.set("Mantissa", standardMantissa_);
    kept.set("ExponentDigits", standardExponentDigits_);
    kept.set("Operator", sStandardCurOperator_);
    kept.set("Brackets", nNumLeftParentheses_);
    kept.set("Shown", sStandardInputNumbers_);
    kept.set("Displayed", ExactValueText(displayed_));
    return kept;
}

bool UILEDView::restoreStandardKeys(const foundation::Dictionary& kept, const std::string& number) {
    if (kept.getString("Number") != number) return false;  // another number's (an older file)
    const std::optional<StandardKeySnapshot> engine = StandardKeySnapshot::fromKept(kept);
    const foundation::Value& displayedText = kept.get("Displayed");
    const std::optional<ComplexQ> displayed =
        displayedText.asString() ? ValueOfExactText(*displayedText.asString()) : std::nullopt;
    const std::string exponentDigits = kept.getString("ExponentDigits");
    const bool exponent = kept.getBool("Exponent");
    if (!engine || !displayed || exponentDigits.size() > 13 ||
        (exponent && !IsSingleNumberText(kept.getString("Mantissa"), 10)))
        return false;
    engine->restore(*calcCore_);
    displayed_ = *displayed;
    nPrevCommand_ = static_cast<int>(kept.getInt("PreviousKey", -1));
    standardEnteredWhole_ = kept.getBool("EnteredWhole");
    standardExponent_ = exponent;
    standardMantissa_ = kept.getString("Mantissa");
    standardExponentDigits_ = exponentDigits;
    sStandardCurOperator_ = kept.getString("Operator");
    nNumLeftParentheses_ = static_cast<int>(std::clamp<std::int64_t>(kept.getInt("Brackets"), 0, kStackCapacity));
    // What was shown, unless it was a message (a refused key's, which shows
    // only until the next key): then the number under it.
    const std::string shown = kept.getString("Shown");
    if (IsSingleNumberText(shown, GetNumBaseDigit()) || IsSingleNumberText(ExpToE(shown, GetBase() == 147), GetNumBaseDigit()))
        sStandardInputNumbers_ = shown;
    return true;
}

foundation::Dictionary UILEDView::rpnKeys(const foundation::Array& texts, bool leaving) const {
    foundation::Array stack;
    for (int k = 0; k < calcCore_->m_nStackCount; ++k) stack.append(ExactValueText(calcCore_->m_stack[k]));
    return foundation::Dictionary{
        {"Texts", texts},  // the stack's texts it belongs to
        {"Stack", stack},
        // A mode entered afresh takes its first key as the first.
        {"PreviousKey", leaving ? -1 : nPrevCommand_},
        {"LineOnStack", bIsAddedInputTopToStack_},
        {"LineTyped", rpnInputTyped_},
        {"Line", sRPNInputString_},
        {"LastResult", ExactValueText(calcCore_->m_lastResult)},
    };
}

bool UILEDView::restoreRpnKeys(const foundation::Dictionary& kept, const foundation::Array& texts) {
    const std::optional<foundation::Array> keptTexts = kept.getArray("Texts");
    const std::optional<foundation::Array> stack = kept.getArray("Stack");
    if (!keptTexts || !stack || !(*keptTexts == texts) || stack->size() > static_cast<size_t>(kStackCapacity))
        return false;
    std::vector<ComplexQ> values;
    for (const foundation::Value& v : *stack) {
        const std::optional<ComplexQ> value = v.asString() ? ValueOfExactText(*v.asString()) : std::nullopt;
        if (!value) return false;
        values.push_back(*value);
    }
    const foundation::Value& last = kept.get("LastResult");
    const std::optional<ComplexQ> lastResult = last.asString() ? ValueOfExactText(*last.asString()) : std::nullopt;
    const std::string line = kept.getString("Line");
    if (!lastResult || line.size() > 128) return false;
    std::copy(values.begin(), values.end(), calcCore_->m_stack);
    calcCore_->m_nStackCount = static_cast<int>(values.size());
    calcCore_->m_lastResult = *lastResult;
    nPrevCommand_ = static_cast<int>(kept.getInt("PreviousKey", -1));
    bIsAddedInputTopToStack_ = kept.getBool("LineOnStack", true);
    rpnInputTyped_ = kept.getBool("LineTyped");
    sRPNInputString_ = line.empty() ? std::string("0") : line;
    return true;
}

namespace {

// A result register (the last result, Ans) as kept: its kind and its exact
// value; only the kinds the line's results take (a real, a complex number).
foundation::Dictionary keptRegister(const REG& reg) {
    return foundation::Dictionary{{"Type", static_cast<int>(reg.nType)},
                                  {"Value", ExactValueText(ComplexQ{reg.dblVal, reg.imgVal})}};
}

bool restoreRegister(const foundation::Value& kept, REG& reg) {
    const foundation::Dictionary* d = kept.asDictionary();
    if (!d) return false;
    const std::int64_t type = d->getInt("Type", -1);
    const foundation::Value& text = d->get("Value");
    const std::optional<ComplexQ> value = text.asString() ? ValueOfExactText(*text.asString()) : std::nullopt;
    if ((type != kValueReal && type != kValueComplex) || !value) return false;
    ZorvexCore::FreeRegister(&reg);
    reg.nType = static_cast<std::uint8_t>(type);
    reg.dblVal = value->r;
    reg.imgVal = value->i;
    return true;
}

bool keepsRegister(const REG& reg) { return reg.nType == kValueReal || reg.nType == kValueComplex; }

}  // namespace

std::string UILEDView::stringKeysKey() const { return suffixedKey("Setting_LEDStringKeys"); }

foundation::Dictionary UILEDView::stringKeys(const foundation::Array& items) const {
    foundation::Dictionary kept{
        {"Expression", items},  // the line it belongs to
        {"PreviousKey", nPrevCommand_},
        {"Result", sResultOutput_},
        {"LastValue", ExactValueText(ComplexQ{m_dLastResult, QNumber{}})},
    };
    if (keepsRegister(m_regLastResultStringMode)) kept.set("Last", keptRegister(m_regLastResultStringMode));
    if (keepsRegister(calcCore_->m_registers[1])) kept.set("Answer", keptRegister(calcCore_->m_registers[1]));
    return kept;
}

bool UILEDView::restoreStringKeys(const foundation::Dictionary& kept, const foundation::Array& items) {
    const std::optional<foundation::Array> line = kept.getArray("Expression");
    const foundation::Value& lastValue = kept.get("LastValue");
    const std::optional<ComplexQ> value = lastValue.asString() ? ValueOfExactText(*lastValue.asString()) : std::nullopt;
    if (!line || !(*line == items) || !value) return false;  // another line's (an older file)
    const std::string result = kept.getString("Result");
    if (result.size() > kMaxExpressionBytes) return false;
    m_dLastResult = value->r;
    if (!restoreRegister(kept.get("Last"), m_regLastResultStringMode)) ZorvexCore::FreeRegister(&m_regLastResultStringMode);
    restoreRegister(kept.get("Answer"), calcCore_->m_registers[1]);
    nPrevCommand_ = static_cast<int>(kept.getInt("PreviousKey", -1));  // after "=": a digit starts a new line
    // A message ("Division error") shows only until the next key, as in
    // standard input: a start shows the line without it.
    sResultOutput_ = IsResultText(result) ? result : std::string();
    return true;
}
