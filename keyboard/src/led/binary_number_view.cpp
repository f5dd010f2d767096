/*
 * Shows a binary number as groups of four digits, with bit numbers beneath some of them.
 * updateBinaryNumber cuts or pads the text and counts its groups, and draw then takes the groups
 * from the right, so that group 0 holds the lowest four bits. Cells, groups and bit numbers all
 * use this same index.
 */
#include "keyboard/led/binary_number_view.h"

#include <algorithm>

#include "graphics/text_metrics.h"
#include "shell/settings_store.h"

namespace {

// The platform's brown and blue, the colours when the skin has none.
const ui::Color kDigitDefault(0.6, 0.4, 0.2, 1);
const ui::Color kNumberDefault(0, 0, 1, 1);

}  // namespace

UILEDBinaryNumberView::UILEDBinaryNumberView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::white(1));
    setUserInteractionEnabled(false);
}

ui::Rect UILEDBinaryNumberView::cell(int i) const {
    const double width = bounds().width() / 8;
    // Cell 0 is the rightmost of eight and takes the upper half of the view; the lower half is for
    // the bit numbers. In a width of 320, cell 0 starts at 280.
    return ui::Rect(bounds().width() - (i + 1) * width, 0, width, bounds().height() / 2);
}

void UILEDBinaryNumberView::updateBinaryNumber(std::string_view digits, int bitWidth) {
    std::string s(digits);
    // Cutting from the front keeps the lowest bits.
    if (s.size() > kMaxDigits) s = s.substr(s.size() - kMaxDigits);
    bitWidth_ = bitWidth;
    const size_t wanted = static_cast<size_t>(std::clamp(bitWidth, 0, kMaxDigits));
    // Pads up to the word's width: "101" with 8 bits becomes "00000101", two groups. A longer text
    // is not shortened to the width.
    if (s.size() < wanted) s.insert(0, wanted - s.size(), '0');
    numberFrameBinary_ = static_cast<int>(s.size() / 4);
    text_ = s;
    setNeedsDisplay();
}

std::string UILEDBinaryNumberView::group(int i) const {
    if (i < 0 || i >= numberFrameBinary_) return {};
    // Counted from the end, so that a text whose length is not a multiple of
    // four loses its leading digits, never its lowest bits.
    return text_.substr(text_.size() - static_cast<size_t>(4 * (i + 1)), 4);
}

std::string UILEDBinaryNumberView::bitNumberOfGroup(int i) {
    if (i == 0) return "0";
    // Group i holds bits 4i to 4i + 3, and every second group is marked with its highest bit:
    // group 1 with 7, group 3 with 15.
    if (i % 2 == 1) return std::to_string(4 * i + 3);
    return {};
}

void UILEDBinaryNumberView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    ctx.clearRect(dirty);
    ctx.setFillColor(ui::Color::white(1));
    ctx.fillRect(dirty);
    const ui::Color digitColor = GetSkinColor(SkinDictionary, "LEDBinaryNumber_color_draw_binary", kDigitDefault);
    const ui::Color numberColor = GetSkinColor(SkinDictionary, "LEDBinaryNumber_color_draw_index", kNumberDefault);
    if (numberFrameBinary_ == 0) return;
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    const ui::Font digitFont{kBinaryStripFontFamily, 12};
    const ui::Font numberFont{kBinaryStripFontFamily, 10};
    for (int i = 0; i < numberFrameBinary_ && i < 8; ++i) {
        const ui::Rect c = cell(i);
        const std::string digits = group(i);
        const ui::Size ds = metrics.measureLine(digits, digitFont);
        const double dx = c.x() + (c.width() - ds.width) / 2;
        ctx.setFillColor(digitColor);
        ctx.drawText(digits, {dx, c.y() + (c.height() - ds.height) / 2}, digitFont);

        const std::string number = bitNumberOfGroup(i);
        if (number.empty()) continue;
        const ui::Size ns = metrics.measureLine(number, numberFont);
        double nx = dx;
        // The 0 is set flush right, under the lowest bit. A two-digit number is shifted left to
        // centre on a point 4 right of the group's start, near its first digit.
        if (i == 0) nx = dx + ds.width - ns.width;
        else if (number.size() == 2) nx = dx - ns.width / 2 + 4;
        ctx.setFillColor(numberColor);
        ctx.drawText(number, {nx, c.y() + c.height() + (c.height() - ns.height) / 2}, numberFont);
    }
}
