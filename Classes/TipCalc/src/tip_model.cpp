#include "tipcalc/tip_model.h"

#include <algorithm>
#include <cstdlib>

#include "shell/number_text.h"
#include "shell/setting_codes.h"

namespace tipcalc {

TipResult CalcTip(double bill, int percent, int people, bool taxOn, double taxRate) {
    TipResult r;
    const double p = percent;
    const double n = std::max(people, 1);
    r.tip = bill * p / 100;
    if (taxOn) {
        r.tax = bill * taxRate / 100;
        r.total = bill * (taxRate / 100 + 1) + bill * p / 100;
    } else {
        r.total = bill * (p / 100 + 1);
    }
    r.tipPerPerson = r.tip / n;
    r.totalPerPerson = r.total / n;
    return r;
}

std::optional<std::string> EditTipText(std::string_view shown, int key, int outputMode) {
    if (shown.size() >= kTipTextLimit && key != kTipKeyClear) return std::nullopt;
    std::string t = stringByRemovingSeperator(shown, outputMode);
    const size_t point = t.find('.');
    if (point != std::string::npos && t.size() - point - 1 >= 2 && key != kTipKeyClear) return std::nullopt;
    if (std::atof(t.c_str()) == 0) {
        if (key == kTipKeyPoint) return std::string("0.");
        if (point == std::string::npos) t.clear();
    }
    if (key >= 0 && key <= 9) t += static_cast<char>('0' + key);
    else if (key == kTipKeyClear) t = "0";
    else if (key == kTipKeyPoint) {
        if (t.find('.') == std::string::npos) t += '.';
    } else {
        return std::nullopt;
    }
    if (t.empty()) t = "0";
    return t;
}

std::optional<std::string> ReplayTipText(std::string_view typed, int outputMode) {
    if (typed.empty()) return std::nullopt;
    std::string t = "0";
    for (char c : typed) {
        const int key = c >= '0' && c <= '9' ? c - '0' : c == '.' ? kTipKeyPoint : -1;
        if (key < 0) return std::nullopt;
        auto next = EditTipText(stringByAddingSeperator(t, outputMode, SettingCode::kBaseDecimal), key, outputMode);
        if (!next) return std::nullopt;
        t = *next;
    }
    // A key the pad passes over (a second point, a leading zero) leaves a
    // text the pad never shows.
    if (t != typed) return std::nullopt;
    return t;
}

int ClampPercentRow(long long row) { return static_cast<int>(std::clamp<long long>(row, 0, 50)); }
int ClampPeopleRow(long long row) { return static_cast<int>(std::clamp<long long>(row, 0, 29)); }

}  // namespace tipcalc
