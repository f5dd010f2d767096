// Static text: one or several lines, aligned, truncated or shrunk to fit.
// Like the platform label the screens were written for, a new label has a
// white opaque background, black 17-point system text, one line, tail
// truncation, and does not take touches.
#pragma once

#include <optional>
#include <string>

#include "graphics/text_layout.h"
#include "ui/view.h"

namespace ui {

class Label : public View {
public:
    explicit Label(const Rect& frame = Rect());

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0 = as many lines as the height holds.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    // One-line labels: the font shrinks until the text fits the width, down
    // to minimumFontSize; beyond that the text is shortened. Word-wrapped
    // labels of several lines: the font shrinks until the longest word fits,
    // down to minimumFontSize; beyond that the word is hyphenated.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size);
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> color);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);

    // What draw() shows: the font after shrinking, the lines, and the
    // rectangle they are centred in (vertically centred in the bounds).
    struct DisplayLayout {
        Font font;
        gfx::TextBlock block;
        Rect textRect;
    };
    DisplayLayout displayLayout() const;
    // Where the words are drawn in the bounds: as wide as the widest line,
    // placed as the alignment places it, as tall as the lines.
    Rect wordsFrame() const;

    std::string accessibilityLabel() const override { return text_; }
    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

protected:
    // Called after any property that changes the text's look or size.
    virtual void contentDidChange() {}

private:
    void changed();

    std::string text_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode lineBreakMode_ = LineBreakMode::TailTruncation;
    int numberOfLines_ = 1;
    double minimumFontSize_ = 0;
    bool adjustsFontSize_ = false;
    bool highlighted_ = false;
    bool enabled_ = true;
};

}  // namespace ui
