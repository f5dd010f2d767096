#include "finance/row_view.h"

#include "graphics/font.h"
#include "graphics/text_metrics.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"

namespace {

constexpr double kLargestSize = 13;
constexpr double kSmallestSize = 9;
// The least size a whole amount is drawn at before it is cut.
constexpr double kWholeNumberSize = 6.6;
constexpr double kShrinkStep = 0.2;
constexpr ui::Color kGridColor(0.776, 0.788, 0.808, 1);

RowView::Texts separated(const RowView::Texts& texts) {
    const int mode = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
    RowView::Texts out;
    for (size_t i = 0; i < texts.size(); ++i) out[i] = stringByAddingSeperator(texts[i], mode, SettingCode::kBaseDecimal);
    return out;
}

size_t characterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

RowView::RowView(const ui::Rect& frame, const Texts& texts, const Widths& widths, ui::Color text,
                 ui::Color background)
    : ui::View(frame), texts_(separated(texts)), widths_(widths), text_(text), background_(background) {
    setOpaque(true);
}

void RowView::setData(const Texts& texts, ui::Color text, ui::Color background) {
    texts_ = separated(texts);
    text_ = text;
    background_ = background;
    setNeedsDisplay();
}

double RowView::numberFontSize() const {
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    // Every amount column must hold its number whole (a balance of a
    // trillion too): the size is the largest at which all of them fit.
    const auto fits = [&](double size) {
        for (size_t i = 2; i < texts_.size(); ++i)
            if (metrics.measureLine(texts_[i], gfx::Font::system(size)).width > widths_[i] - 2) return false;
        return true;
    };
    // Counted in whole steps, so the sizes are exact and the floor is met.
    int steps = 0;
    const int maxSteps = static_cast<int>((kLargestSize - kSmallestSize) / kShrinkStep + 0.5);
    while (steps < maxSteps && !fits(kLargestSize - steps * kShrinkStep)) ++steps;
    const double size = kLargestSize - steps * kShrinkStep;
    if (fits(size)) return size;
    // Amounts the forms accept (a balance near a trillion) may go a little
    // smaller still to stay whole; what no size holds keeps the floor.
    for (double smaller = size - kShrinkStep; smaller >= kWholeNumberSize - 1e-9; smaller -= kShrinkStep)
        if (fits(smaller)) return smaller;
    return size;
}

void RowView::draw(gfx::Context& ctx, const ui::Rect&) {
    const double W = bounds().width(), H = bounds().height();
    ctx.setFillColor(background_);
    ctx.fillRect({0, 0, W, H});
    const gfx::Font font = gfx::Font::system(kLargestSize);
    const double t = gfx::defaultTextMetrics().measureLine(texts_[4].empty() ? "0" : texts_[4], font).height;
    const double y = (H - t) / 2;
    ctx.setFillColor(text_);
    const gfx::Font numbers = gfx::Font::system(numberFontSize());
    double x = 0;
    for (size_t i = 0; i < 5; ++i) {
        // A word in the first two columns ("Summe" on the total row) shrinks
        // as the numbers do rather than lose its end.
        gfx::Font words = font;
        if (i < 2)
            for (double size = kLargestSize - kShrinkStep;
                 size >= kSmallestSize - 1e-9 &&
                 gfx::defaultTextMetrics().measureLine(texts_[i], words).width > widths_[i] - 2;
                 size -= kShrinkStep)
                words = gfx::Font::system(size);
        ctx.drawText(texts_[i], {x, y, widths_[i], t}, i < 2 ? words : numbers, gfx::LineBreakMode::TailTruncation,
                     gfx::TextAlignment::Center);
        x += widths_[i];
    }
    ctx.setFillColor(kGridColor);
    ctx.fillRect({0, 0, W, 1});
    ctx.fillRect({0, 0, 1, H});
    x = 0;
    for (size_t i = 0; i < 4; ++i) {
        x += widths_[i];
        ctx.fillRect({x, 0, 1, H});
    }
}

std::string RowView::accessibilityValue() const {
    std::string out;
    for (size_t i = 0; i < texts_.size(); ++i) {
        if (i > 0) out += '\t';
        out += texts_[i];
    }
    return out;
}
