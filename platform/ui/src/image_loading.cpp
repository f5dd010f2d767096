#include "ui/image_loading.h"

namespace ui {

Image imageFrom(const foundation::Image& image) {
    if (image.empty()) return {};
    // Same layout on both sides: premultiplied 0xAARRGGBB words, rows without padding.
    return Image::fromARGB32(image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4,
                             reinterpret_cast<const uint8_t*>(image.pixels().data()), image.scale());
}

Image imageFrom(const std::optional<foundation::Image>& image) { return image ? imageFrom(*image) : Image(); }

}  // namespace ui
