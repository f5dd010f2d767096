#include "ui/image_loading.h"

namespace ui {

Image imageFrom(const foundation::Image& image) {
    if (image.empty()) return {};
    // Same layout on both sides: premultiplied 0xAARRGGBB words, rows without padding.
    return Image::fromARGB32(image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4,
                             reinterpret_cast<const uint8_t*>(image.pixels().data()), image.scale());
}

Image imageFrom(foundation::Image&& image) {
    if (image.empty()) return {};
    const int w = image.pixelWidth(), h = image.pixelHeight();
    const double scale = image.scale();
    return Image::adoptPixels(std::move(image).takePixels(), w, h, scale);
}

Image imageFrom(const std::optional<foundation::Image>& image) { return image ? imageFrom(*image) : Image(); }

Image imageFrom(std::optional<foundation::Image>&& image) { return image ? imageFrom(std::move(*image)) : Image(); }

}  // namespace ui
