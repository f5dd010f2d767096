#include "ui/image_loading.h"

namespace ui {

Image imageFrom(const foundation::Image& image) {
    if (image.empty()) return {};
    // Same layout on both sides: premultiplied 0xAARRGGBB words, rows
    // without padding; neither side changes them.
    return Image::sharePixels(image.sharedPixels(), image.pixelWidth(), image.pixelHeight(), image.scale());
}

Image imageFrom(const std::optional<foundation::Image>& image) { return image ? imageFrom(*image) : Image(); }

}  // namespace ui
