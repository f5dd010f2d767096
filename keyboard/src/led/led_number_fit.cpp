#include "keyboard/led/led_number_fit.h"

#include <algorithm>

#include "graphics/text_metrics.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_texts.h"
#include "shell/number_text.h"

double LEDReadableTextWidth(const std::string& text) {
    return gfx::defaultTextMetrics().measureLine(text, LEDFont(kLEDReadableFontSize)).width;
}

namespace {

// No character of a shown number is wider than one and a half times the type
// size (the LED face's widest, "@", is about one): a text that fits even so
// is not measured, and a start showing 0 loads no face at the readable size.
constexpr double kWidestCharacterInSizes = 1.5;

bool SurelyFits(const std::string& shown, double width) {
    return static_cast<double>(gfx::utf8Length(shown)) * kWidestCharacterInSizes * kLEDReadableFontSize <= width;
}

}  // namespace

std::string LEDFitResultText(const std::string& text, int maxDigits, double width,
                             const std::function<std::string(const std::string&)>& show) {
    if (!IsResultText(text)) return show(text);
    std::string shown = show(stringByStandardizingZorvexResultToFitLength(text, std::max(maxDigits, 1)));
    // Each digit less takes about a digit's width off; a handful of steps at most.
    for (int digits = std::max(maxDigits, 1) - 1;
         digits >= 1 && !SurelyFits(shown, width) && LEDReadableTextWidth(shown) > width; --digits)
        shown = show(stringByStandardizingZorvexResultToFitLength(text, digits));
    return shown;
}
