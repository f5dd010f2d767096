#include "ui/image_view.h"

#include <algorithm>

namespace ui {

Rect placeContent(ContentMode mode, Size content, const Rect& b) {
    if (content.isEmpty()) return b;
    double cx = b.x() + (b.width() - content.width) / 2, cy = b.y() + (b.height() - content.height) / 2;
    double left = b.x(), right = b.maxX() - content.width, top = b.y(), bottom = b.maxY() - content.height;
    switch (mode) {
        case ContentMode::ScaleToFill:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            double sx = b.width() / content.width, sy = b.height() / content.height;
            double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            Size s(content.width * k, content.height * k);
            return Rect(b.x() + (b.width() - s.width) / 2, b.y() + (b.height() - s.height) / 2, s.width, s.height);
        }
        case ContentMode::Center:
            return Rect(cx, cy, content.width, content.height);
        case ContentMode::Top:
            return Rect(cx, top, content.width, content.height);
        case ContentMode::Bottom:
            return Rect(cx, bottom, content.width, content.height);
        case ContentMode::Left:
            return Rect(left, cy, content.width, content.height);
        case ContentMode::Right:
            return Rect(right, cy, content.width, content.height);
        case ContentMode::TopLeft:
            return Rect(left, top, content.width, content.height);
        case ContentMode::TopRight:
            return Rect(right, top, content.width, content.height);
        case ContentMode::BottomLeft:
            return Rect(left, bottom, content.width, content.height);
        case ContentMode::BottomRight:
            return Rect(right, bottom, content.width, content.height);
    }
    return b;
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(const Image& image) : ImageView(Rect(Point(), image.size())) { image_ = image; }

void ImageView::setImage(const Image& image) {
    if (image.sharesPixelsWith(image_) && image.leftCapWidth() == image_.leftCapWidth() &&
        image.topCapHeight() == image_.topCapHeight())
        return;
    image_ = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image) {
    highlightedImage_ = image;
    if (highlighted_) setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    if (!highlightedImage_.isNull()) setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
    if (mode == contentMode_) return;
    contentMode_ = mode;
    setNeedsDisplay();
}

Size ImageView::sizeThatFits(Size) const { return image_.size(); }

// The picture shown now: the highlighted one while highlighted, when there is one.
const Image& ImageView::shownImage() const {
    return (highlighted_ && !highlightedImage_.isNull()) ? highlightedImage_ : image_;
}

bool ImageView::hasNothingToDrawNow() const { return shownImage().isNull(); }

gfx::Image ImageView::sharedPicture(Rect& where) const {
    const Image& img = shownImage();
    if (img.isNull()) return {};
    // A stretchable image always fills, as draw() shows it.
    where = placeContent(img.isStretchable() ? ContentMode::ScaleToFill : contentMode_, img.size(), bounds());
    return img;
}

void ImageView::draw(gfx::Context& ctx, const Rect&) {
    const Image& img = shownImage();
    if (img.isNull()) return;
    // A stretchable image always fills: its caps say how.
    ContentMode mode = img.isStretchable() ? ContentMode::ScaleToFill : contentMode_;
    ctx.drawImage(img, placeContent(mode, img.size(), bounds()));
}

}  // namespace ui
