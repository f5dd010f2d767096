// Shows an image (or its highlighted variant), placed by a content mode.
// Does not take touches unless told to.
#pragma once

#include "ui/view.h"

namespace ui {

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where an image of `content` size goes in `bounds` for a content mode.
Rect placeContent(ContentMode mode, Size content, const Rect& bounds);

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = Rect());
    // Sized to the image.
    explicit ImageView(const Image& image);

    const Image& image() const { return image_; }
    void setImage(const Image& image);
    const Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    Size sizeThatFits(Size size) const override;
    // Final: the picture is all an image view shows, which lets views share
    // it (sharedPicture) instead of copying it into layers of their own.
    void draw(gfx::Context& ctx, const Rect& dirty) final;
    gfx::Image sharedPicture(Rect& where) const override;
    bool hasNothingToDrawNow() const override;

private:
    const Image& shownImage() const;

    Image image_;
    Image highlightedImage_;
    bool highlighted_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace ui
