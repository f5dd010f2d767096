#include "ui/image_loading.h"

namespace ui {

Image imageFrom(const foundation::Image& image) {
    if (image.empty()) return {};
    // Same layout on both sides: premultiplied 0xAARRGGBB words, rows
    // without padding; neither side changes them.
    return Image::sharePixels(image.sharedPixels(), image.pixelWidth(), image.pixelHeight(), image.scale());
}

Image imageFrom(foundation::Image&& image) { return imageFrom(static_cast<const foundation::Image&>(image)); }

Image imageFrom(const std::optional<foundation::Image>& image) { return image ? imageFrom(*image) : Image(); }

Image imageFrom(std::optional<foundation::Image>&& image) { return image ? imageFrom(std::move(*image)) : Image(); }

}  // namespace ui
