#include "screens/qm_label.h"

#include <limits>
#include <string_view>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"

namespace {

// The height `text` takes in `font`, wrapped at word boundaries to `width`,
// with no limit on the height.
double wrappedHeight(std::string_view text, const ui::Font& font, double width) {
    const ui::Size unlimited{width, std::numeric_limits<double>::max() / 4};
    return gfx::measureText(gfx::defaultTextMetrics(), text, font, unlimited, gfx::LineBreakMode::WordWrap)
        .height;
}

double lineWidth(std::string_view word, const ui::Font& font) {
    return gfx::defaultTextMetrics().measureLine(word, font).width;
}

}  // namespace

QMLabel::QMLabel(const ui::Rect& frame) : ui::Label(frame) {}

void QMLabel::setText(std::string text) {
    ui::Label::setText(std::move(text));
    // The starting size is taken once, from the font the owner set up before
    // the first text; later fits all start from it, so a short text after a
    // long one gets its full size back.
    if (originalSize_.height == 0) originalPointSize_ = font().size;
    originalSize_ = bounds().size;
    if (adjustsFontSizeToFitWidth() && numberOfLines() >= 2) {
        const ui::Font base = font().withSize(originalPointSize_);
        setFont(base.withSize(fontSizeWithFont(base, originalSize_)));
    }
    if (alignTextOnTop_) verticalAlignTop();
}

double QMLabel::fontSizeWithFont(const ui::Font& font, ui::Size box) const {
    const double minimum = minimumFontSize();
    double size = font.size;
    ui::Font trial = font;
    double height = wrappedHeight(text(), trial, box.width);
    while (height > box.height && height != 0 && size > minimum) {
        size -= 1;
        trial = font.withSize(size);
        height = wrappedHeight(text(), trial, box.width);
    }
    if (size <= minimum) return size;
    // A word never breaks inside: one wider than the label shrinks the font
    // further.
    std::string_view rest = text();
    while (true) {
        const size_t blank = rest.find(' ');
        const std::string_view word = rest.substr(0, blank);
        double width = lineWidth(word, trial);
        while (width > box.width && width != 0 && size > minimum) {
            size -= 1;
            trial = font.withSize(size);
            width = lineWidth(word, trial);
        }
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
    }
    return size;
}

void QMLabel::verticalAlignTop() {
    const ui::Rect frame = this->frame();
    const ui::Size text = gfx::measureText(gfx::defaultTextMetrics(), this->text(), font(),
                                           {frame.size.width, originalSize_.height}, lineBreakMode());
    setFrame({frame.origin.x, frame.origin.y, frame.size.width, text.height});
}

void QMLabel::setAlignTextOnTop(bool) {
    alignTextOnTop_ = true;
    if (!text().empty()) verticalAlignTop();
}

void QMLabel::boundsSizeDidChange(ui::Size oldSize) {
    ui::Label::boundsSizeDidChange(oldSize);
    // A label given a new size fits its text to it at once.
    setText(text());
}
