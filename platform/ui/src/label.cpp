/*
 * Shows a piece of text in a view, shrinking the font when asked so that the text fits. The
 * setters store a value and report the change through changed(), most of them only when the value
 * differs. Nothing measured is kept: displayLayout() works out the font, the lines and their
 * rectangle afresh from the current fields and bounds, and both draw() and wordsFrame() take its
 * result, so the reported frame agrees with what is painted. sizeThatFits() goes its own way and
 * measures with the full, unshrunk font.
 */
#include "ui/label.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Shrinking stops here even when no minimum was set.
constexpr double kSmallestFontSize = 1;
// Half-point steps are exact in binary floating point, so repeated adding and subtracting gathers
// no rounding error.
constexpr double kShrinkStep = 0.5;
}  // namespace

Label::Label(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
    setUserInteractionEnabled(false);
}

// Every setter ends here, so a new property that affects the look or the size should do so too.
void Label::changed() {
    setNeedsDisplay();
    contentDidChange();
}

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Label::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    changed();
}

void Label::setTextColor(const Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    changed();
}

// The colour shows only while highlighted, so otherwise it is stored without a redraw;
// setHighlighted() triggers one later.
void Label::setHighlightedTextColor(std::optional<Color> color) {
    highlightedTextColor_ = color;
    if (highlighted_) changed();
}

void Label::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    changed();
}

void Label::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    changed();
}

// Zero means no limit, and negative counts become zero. Clamping comes before the comparison, so
// passing -1 to an unlimited label changes nothing.
void Label::setNumberOfLines(int lines) {
    lines = std::max(0, lines);
    if (lines == numberOfLines_) return;
    numberOfLines_ = lines;
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    if (mode == lineBreakMode_) return;
    lineBreakMode_ = mode;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    if (on == adjustsFontSize_) return;
    adjustsFontSize_ = on;
    changed();
}

// Zero means no minimum was set; displayLayout() then stops at kSmallestFontSize.
void Label::setMinimumFontSize(double size) {
    minimumFontSize_ = std::max(0.0, size);
    changed();
}

void Label::setShadowColor(std::optional<Color> color) {
    shadowColor_ = color;
    changed();
}

void Label::setShadowOffset(Size offset) {
    shadowOffset_ = offset;
    changed();
}

// Bounds the words rather than the whole label, in the label's own coordinates and after any
// shrinking. With bounds 200 wide starting at 0 and a widest line of 80, x is 60 when centred and
// 120 when right aligned; other alignments start at the left edge.
Rect Label::wordsFrame() const {
    const DisplayLayout layout = displayLayout();
    double widest = 0;
    for (double w : layout.block.lineWidths) widest = std::max(widest, w);
    const Rect b = bounds();
    // A line wider than the label would otherwise make the offsets below negative and push x
    // outside the bounds.
    widest = std::min(widest, b.width());
    double x = b.x();
    if (alignment_ == TextAlignment::Center) x += (b.width() - widest) / 2;
    if (alignment_ == TextAlignment::Right) x += b.width() - widest;
    return Rect(x, layout.textRect.y(), widest, layout.textRect.height());
}

Label::DisplayLayout Label::displayLayout() const {
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    DisplayLayout out;
    out.font = font_;
    Rect b = bounds();
    // A zero width or an empty text gives nothing to scale by, so the font stays as set.
    if (adjustsFontSize_ && numberOfLines_ == 1 && b.width() > 0 && !text_.empty()) {
        double width = metrics.measureLine(text_, font_).width;
        if (width > b.width()) {
            double floorSize = std::max(minimumFontSize_, kSmallestFontSize);
            // Widths grow with the size: start from the proportional guess, then step down.
            double size = std::clamp(std::floor(font_.size * b.width() / width / kShrinkStep) * kShrinkStep,
                                     floorSize, font_.size);
            // The guess is rounded down and widths need not scale exactly, so larger sizes are
            // tried first. Font 17 with text 200 wide in a width of 150 gives 12.75, rounded to
            // 12.5; this loop then tries 13 and goes on while the text fits.
            while (size + kShrinkStep <= font_.size &&
                   metrics.measureLine(text_, font_.withSize(size + kShrinkStep)).width <= b.width())
                size += kShrinkStep;
            // Covers a guess that was too large. At floorSize it stops even if the text is still
            // too wide, leaving the rest to the line break mode in layoutText().
            while (size > floorSize && metrics.measureLine(text_, font_.withSize(size)).width > b.width())
                size = std::max(floorSize, size - kShrinkStep);
            out.font = font_.withSize(size);
        }
    }
    if (adjustsFontSize_ && numberOfLines_ != 1 && lineBreakMode_ == LineBreakMode::WordWrap && b.width() > 0) {
        // Several lines break between words: the font shrinks until the
        // longest word fits the width, down to minimumFontSize; a word that
        // still does not fit is hyphenated.
        auto longestWord = [&](const Font& font) {
            double widest = 0;
            size_t start = 0;
            while (start < text_.size()) {
                // Words end at a space or a newline. Two separators in a row give an empty word,
                // which the stop > start test skips, and the last word ends at the end of the
                // text.
                size_t stop = text_.find_first_of(" \n", start);
                if (stop == std::string::npos) stop = text_.size();
                if (stop > start)
                    widest = std::max(widest, metrics.measureLine(std::string_view(text_).substr(start, stop - start), font).width);
                start = stop + 1;
            }
            return widest;
        };
        const double floorSize = std::max(minimumFontSize_, kSmallestFontSize);
        double size = font_.size;
        while (size > floorSize && longestWord(font_.withSize(size)) > b.width())
            size = std::max(floorSize, size - kShrinkStep);
        // And until the lines fit the height the label has and the number
        // of lines it allows: laid out with no limit, so that a text the
        // limit would cut counts as too tall.
        auto tallerThanTheLabel = [&](double at) {
            const gfx::TextBlock lines =
                gfx::layoutText(metrics, text_, font_.withSize(at), Size(b.width(), 0), lineBreakMode_, 0);
            // Only a positive limit counts here, since zero allows as many lines as the text
            // needs.
            if (numberOfLines_ > 0 && lines.lines.size() > static_cast<size_t>(numberOfLines_)) return true;
            // Half a point of slack keeps rounding from costing a font step: in a height of 40,
            // lines measuring 40.4 fit and 40.6 do not. A label with no height yet is not limited
            // by it.
            return b.height() > 0 && lines.size.height > b.height() + 0.5;
        };
        while (size > floorSize && tallerThanTheLabel(size)) size = std::max(floorSize, size - kShrinkStep);
        out.font = font_.withSize(size);
    }
    // The final layout uses the chosen font with the real bounds and line limit, so text that
    // still does not fit at the smallest size is handled here.
    out.block = gfx::layoutText(metrics, text_, out.font, b.size, lineBreakMode_, numberOfLines_);
    double height = out.block.lines.size() * out.block.lineHeight;
    // Centres the lines vertically on a whole offset: 17 high in 44 gives 13. Text taller than the
    // label gets a negative offset and spills over both edges, so 25 in 20 starts at -3.
    double y = b.y() + std::floor((b.height() - height) / 2);
    out.textRect = Rect(b.x(), y, b.width(), height);
    return out;
}

// The proposed size is ignored. One line reports its natural width rounded up, so the label is not
// a fraction too narrow; several lines wrap at the current width, so the width must be set before
// asking for the height.
Size Label::sizeThatFits(Size) const {
    if (text_.empty()) return {0, 0};
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    if (numberOfLines_ == 1) {
        Size s = metrics.measureLine(text_, font_);
        return {std::ceil(s.width), std::ceil(s.height)};
    }
    // Several lines wrap within the current width.
    Size constraint(bounds().width() > 0 ? bounds().width() : 0, 0);
    return gfx::layoutText(metrics, text_, font_, constraint, lineBreakMode_, numberOfLines_).size;
}

void Label::draw(gfx::Context& ctx, const Rect&) {
    if (text_.empty()) return;
    DisplayLayout layout = displayLayout();
    Color color = (highlighted_ && highlightedTextColor_) ? *highlightedTextColor_ : textColor_;
    // Scales the colour's own alpha instead of replacing it, so a colour at 0.8 is drawn at 0.36
    // and stays translucent in proportion.
    if (!enabled_) color = color.withAlpha(color.a * 0.45);
    ctx.setFillColor(color);
    if (shadowColor_ && !shadowColor_->isClear()) ctx.setShadow(shadowOffset_, 0, *shadowColor_);
    ctx.drawTextBlock(layout.block, layout.textRect, layout.font, alignment_);
}

}  // namespace ui
