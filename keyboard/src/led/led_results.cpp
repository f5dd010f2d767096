// The number settings as the LED view reads them, and the texts of results:
// the redisplay after a settings change and the text of a result register.
#include <algorithm>
#include <cstring>

#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_number_fit.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_view.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"

namespace {

// Each mantissa and exponent buffer handed to the engine below has this size and is zeroed first,
// so an exponent the engine leaves unwritten reads as an empty string.
constexpr int kTextSize = 512;

// Checks structure only: the lead byte's top bits give the sequence length (0xE2 >> 4 is 14, so
// three bytes), and each byte after it must be 10xxxxxx. A stray continuation byte gets length 0
// and fails; an empty string passes.
bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Catches a sequence cut off by the end of the string before the loop below would index
        // past it.
        if (len == 0 || i + len > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

// A blank or empty string has no first kept character and comes back empty; otherwise the last one
// exists too and the length is at least 1.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

// Base conversion ignores the stored notation and works in 135. Elsewhere 137 brings in
// getFixDigits() and 138 turns a value without an exponent into a fraction.
int UILEDView::GetNotation() const {
    if (curModule_ == kLEDBaseConversion) return 135;
    return settingInt(notationKey(), 135, 135, 138);
}

// Outside base conversion the answer is 148, the decimal code, so the tests against 148 in this
// class mean "decimal". The codes do not follow the size of the radix: see GetNumBaseDigit().
int UILEDView::GetBase() const {
    return curModule_ == kLEDBaseConversion ? settingInt(kSetting_Base, 148, 147, 150) : 148;
}

int UILEDView::GetNumBaseDigit() const {
    switch (GetBase()) {
        case 147: return 16;
        case 150: return 2;
        case 149: return 8;
        default: return 10;
    }
}

int UILEDView::GetBitWidth() const {
    return curModule_ == kLEDBaseConversion ? settingInt(kSetting_BitWidth, 142, 140, 143) : 142;
}

int UILEDView::getModeTrigonom() const { return settingInt(angleKey(), 144, 144, 146); }

int UILEDView::getFixDigits() const { return settingInt(kSetting_DecimalDigitsInFix, 4, 0, 99); }

// Pushes the angle setting into the engine, which keeps its own copy: 144, 145 and 146 become
// modes 0, 1 and 2. Another code leaves the engine's mode as it was.
void UILEDView::updateModeTrigonomGlobal() {
    switch (getModeTrigonom()) {
        case 144: calcCore_->SetAngleMode(0); break;
        case 145: calcCore_->SetAngleMode(1); break;
        case 146: calcCore_->SetAngleMode(2); break;
        default: break;
    }
}

void UILEDView::updateBitWidthGlobal() {
    const int bits = SettingCode::wordSizeBits(GetBitWidth());
    // A width code that yields 0 bits keeps the engine's present word size.
    if (bits) calcCore_->m_nWordSize = bits;
}

// Joins the engine's separate mantissa and exponent into one text. hadExponent may be null when
// the caller has no use for it.
std::string UILEDView::formatValue(const QNumber& value, int notation, int fixDigits, bool* hadExponent) {
    char mantissa[kTextSize] = {}, exponent[kTextSize] = {};
    calcCore_->FormatRegister(mantissa, exponent, GetBase(), GetBitWidth(), &value, notation, 32, fixDigits);
    if (hadExponent) *hadExponent = exponent[0] != '\0';
    return std::string(mantissa) + exponent;
}

namespace {

int maxDenominator() {
    // The setting picks the largest denominator: 0 gives 1000, 1 gives 1000000, 2 gives
    // 1000000000. Without a settings dictionary the widest limit applies.
    int n = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_FractionDenominator, 2)) : 2;
    if (n < 1) return 1000;
    if (n >= 2) return 1000000000;
    return 1000000;
}

std::string fractionText(const QNumber& value) {
    char out[kFractionTextSize] = {};
    FormatFractionQ(value, out, maxDenominator());
    return out;
}

}  // namespace

// Formats the last result again under the current settings, stores it for the active input mode
// and redraws. Input mode 2 redraws its line and stack instead and returns nullopt, as does mode 0
// with no result yet; standardTail() turns nullopt into an empty text.
std::optional<std::string> UILEDView::updateNotation() {
    nPreNotation_ = GetNotation();
    if (curInputMode_ == 0 && sResultOutput_.empty()) return std::nullopt;
    if (curInputMode_ == 2) {
        updateDisplayRPNInputNumbers();
        updateDisplayRPNStack();
        return std::nullopt;
    }
    // A complex result is rebuilt from its register, since the path below formats a single QNumber
    // and would lose the imaginary part.
    if (curInputMode_ == 0 && m_regLastResultStringMode.nType == kValueComplex) {
        bool hasExponent = false;
        const std::string text = getResultStringFromREG(m_regLastResultStringMode, &hasExponent, false);
        sResultOutput_ = text;
        updateDisplayStringModeResult();
        return text;
    }
    const QNumber* value = GetLastResult();
    const int notation = GetNotation();
    char mantissa[kTextSize] = {}, exponent[kTextSize] = {};
    // Fractions are first formatted as 135 to learn whether the value needs an exponent. If it
    // does, the decimal mantissa and exponent stay; only a value without one is replaced by its
    // fraction.
    const int engineNotation = notation == 138 ? 135 : notation;
    const int fix = notation == 137 ? getFixDigits() : 4;
    calcCore_->FormatRegister(mantissa, exponent, GetBase(), GetBitWidth(), value, engineNotation, 32, fix);
    std::string text = mantissa;
    if (notation == 138 && exponent[0] == '\0') text = fractionText(*value);
    text += exponent;
    text = trimmed(text);
    // Malformed text becomes empty and, through the else, gets no "0x" either. addNumbersToStack()
    // strips that prefix again when such a text is entered.
    if (!validUtf8(text)) text.clear();
    else if (GetBase() == 147) text = "0x" + text;
    if (curInputMode_ == 1) {
        sStandardInputNumbers_ = text;
        updateDisplayStandardModeInputNumbers();
    } else {
        sResultOutput_ = text;
        updateDisplayStringModeResult();
    }
    return text;
}

// Builds the text of a real or complex register. normalOnly forces notation 135 whatever the
// setting; hasExponent must not be null, as it is written at once.
std::string UILEDView::getResultStringFromREG(const REG& reg, bool* hasExponent, bool normalOnly) {
    *hasExponent = false;
    // In other radixes only the real part is written, and hasExponent stays false.
    if (GetBase() != 148) return trimmed(formatValue(reg.dblVal, 135, 4, nullptr));
    const int setting = GetNotation();
    const int N = normalOnly ? 135 : setting;
    const bool complex = reg.nType == kValueComplex;
    char rm[kTextSize] = {}, re[kTextSize] = {}, im[kTextSize] = {}, ie[kTextSize] = {};
    const int engineNotation = N == 138 ? 135 : N;
    const int fix = N == 137 ? getFixDigits() : 4;
    calcCore_->FormatRegister(rm, re, 148, GetBitWidth(), &reg.dblVal, engineNotation, 32, fix);
    if (complex) calcCore_->FormatRegister(im, ie, 148, GetBitWidth(), &reg.imgVal, engineNotation, 32, fix);
    std::string real = rm, imag = im;
    if (N == 138) {
        if (re[0] == '\0') real = fractionText(reg.dblVal);
        if (complex && ie[0] == '\0') imag = fractionText(reg.imgVal);
    }
    if (re[0] != '\0' || ie[0] != '\0') {
        // This tests the user's setting, not N: with 136 chosen the flag stays false even when
        // normalOnly formats as 135.
        if (setting != 136) *hasExponent = true;
        real += re;
        imag += ie;
    }
    real = trimmed(real);
    imag = trimmed(imag);
    if (!complex) return real;
    // Fractions have no decimal zeros to strip, unless an exponent kept one of the parts in
    // decimal form.
    if (N != 138 || *hasExponent) {
        real = stringByRemoveMeaninglessZerosAfterDecimalSeparatorOfUnlocaledNumber(real);
        imag = stringByRemoveMeaninglessZerosAfterDecimalSeparatorOfUnlocaledNumber(imag);
    }
    // Signs and the unit coefficient are judged on the values, not on their texts. A zero real
    // part is left out, and a coefficient of 1 is not written: 3 and -1 give "3-i", 0 and 1 give
    // "i".
    QNumber zero{}, one{}, absImag = reg.imgVal;
    const double d1 = 1;
    ZorvexCore::DoubleToQ(&d1, &one);
    qabsolute(&absImag);
    const bool realZero = qcompare(&reg.dblVal, &zero) == 0;
    const int imagSign = qcompare(&reg.imgVal, &zero);
    std::string answer = realZero ? std::string() : real;
    if (imagSign != 0 && qcompare(&absImag, &one) == 0) {
        answer += imagSign < 0 ? "-i" : (realZero ? "i" : "+i");
    } else if (imagSign < 0) {
        // The formatted imaginary part brings its own minus (3 and -2 give "3-2i"); a positive one
        // needs a "+", but only after a real part.
        answer += imag + "i";
    } else if (imagSign > 0) {
        answer += (realZero ? "" : "+") + imag + "i";
    }
    return trimmed(answer);
}

void UILEDView::updateDisplayStringModeResult() {
    if (!uiLEDExpressionView_) return;
    const int notation = GetNotation();
    // Fractions (138) and other radixes are shown without group separators.
    const bool grouped = GetBase() == 148 && notation >= 135 && notation <= 137;
    const int mode = curOutputMode_;
    auto show = [grouped, mode](const std::string& t) {
        return grouped ? expressionStringByAddingSeperator(t, mode, 148) : t;
    };
    // A message (an engine error, "Empty expression") in the pack's
    // language, shown whole; the result keeps the English words the
    // calculator's own checks read.
    if (const std::string message = EngineErrorInLanguage(sResultOutput_); message != sResultOutput_) {
        uiLEDExpressionView_->updateResult(message);
        scheduleInputKeep();
        return;
    }
    std::string text = sResultOutput_;
    if (fitsResultToLine(text)) {
        // The line shows "= " before the result.
        const double width = UILEDExpressionView::kResultWidth - LEDReadableTextWidth("= ");
        // show is passed in so that each shortened try is measured with its separators. Only the
        // local copy is shortened; sResultOutput_ keeps all its digits.
        text = LEDFitResultText(text, settingInt(kSetting_MaxLengthOfScientificResult, 20, 1, 99), width, show);
    } else {
        text = show(text);
    }
    uiLEDExpressionView_->updateResult(text);
    scheduleInputKeep();  // the result shown is the result kept
}

bool UILEDView::fitsResultToLine(const std::string& text) const {
    // Fixed decimals are the point of FIX, but not a 32-digit mantissa
    // before an exponent. Other radixes show every digit.
    if (curModule_ == kLEDBaseConversion || GetBase() != 148) return false;
    // Under 137, "3.1400" is shown in full while "1.25E40" may be shortened.
    return GetNotation() != 137 || text.find_first_of("eE") != std::string::npos;
}

void UILEDView::updateDisplayStringModeExpression() {
    if (!uiLEDExpressionView_) return;
    const std::vector<std::string> grouped = arrayByAddingSeperator(curExpression_, curOutputMode_, GetBase());
    // The caret block sits on the item at the caret: among the grouped items
    // that is the same item, after every separator before it, including one
    // right in front of it (12,34|0,567 puts the block on the "5", not on
    // the ","). A "." comes back as the decimal mark and is no separator.
    const int c = std::min(caretIndex_, static_cast<int>(curExpression_.size()));
    // Walks both lists together, g trailing q by the separators passed. With 1234567 grouped as
    // 1,234,567 and the caret at 4, g skips the two commas and stops on the "5" at 6, so the delta
    // is 6 - 4 = 2. With the caret at the end, g stops just past the last item.
    size_t g = 0;
    for (int q = 0; q <= c && q < static_cast<int>(curExpression_.size()); ++q) {
        const std::string& item = curExpression_[static_cast<size_t>(q)];
        // A decimal mark that came back as another character would never match, and the search
        // would run g to the end of the list; it simply takes one place.
        if (item != ".")
            while (g < grouped.size() && grouped[g] != item) ++g;
        if (q < c) ++g;
    }
    const int d = std::max(0, static_cast<int>(g) - c);
    uiLEDExpressionView_->set_carretIndexDelta(d);
    uiLEDExpressionView_->setIndexCaret(caretIndex_);
    char decimalMark = '.', groupMark = 0;
    OutputModeSeparators(curOutputMode_, &decimalMark, &groupMark);
    std::vector<std::string> shown;
    shown.reserve(grouped.size());
    // Items get their display form only now, because the walk above compares them with the raw
    // items of curExpression_.
    for (const auto& item : grouped) shown.push_back(ShownExpressionItem(item, decimalMark));
    uiLEDExpressionView_->updateExpression(shown);
    // An open formula popover follows the typing.
    if (uiLEDToolbarView_) uiLEDToolbarView_->expressionDidChange();
    // However the expression changed (a key, a typed name, a paste, a
    // history row), it is written.
    scheduleInputKeep();
}
