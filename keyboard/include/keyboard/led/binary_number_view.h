// UILEDBinaryNumberView: the base conversion page's strip of binary digits,
// in eight cells of four digits (the lowest bits on the right, 32 bits at
// most) with the bit numbers 0, 7, 15, 23 and 31 under their groups. It only
// displays; the LED toolbar shows it in a popover and the LED calculator
// feeds it.
#pragma once

#include <string>
#include <string_view>

#include "ui/view.h"

// The strip's text family (the digits and the bit numbers).
inline constexpr const char* kBinaryStripFontFamily = "Liberation Sans";

class UILEDBinaryNumberView : public ui::View {
public:
    static constexpr ui::Size kSize{300, 40};
    static constexpr int kMaxDigits = 32;

    explicit UILEDBinaryNumberView(const ui::Rect& frame = ui::Rect(0, 0, kSize.width, kSize.height));

    // Takes the digits (most significant first) and the word size in bits:
    // the last 32 digits, padded with "0" up to the word size (32 at most).
    void updateBinaryNumber(std::string_view digits, int bitWidth);

    const std::string& digits() const { return text_; }
    std::string accessibilityValue() const override { return text_; }
    int groups() const { return numberFrameBinary_; }
    int bitWidth() const { return bitWidth_; }
    // The four digits of group i (0: the lowest bits).
    std::string group(int i) const;
    // The bit number under group i, or empty.
    static std::string bitNumberOfGroup(int i);
    // Cell i (0: the lowest bits) of the eight, laid from the right edge
    // leftwards. The cells share the width the strip has (a popover may give
    // it less than kSize), so the lowest group and its bit number stay in sight.
    ui::Rect cell(int i) const;

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    int numberFrameBinary_ = 0;
    std::string text_;
    int bitWidth_ = 0;
};
