// libFuzzer entry for the picture readers: PNG and JPEG bytes as a file of
// the bundle or one the user chose hands them over. Whatever decodes whole
// must also cut, row by row, into the same pixels as cropping the whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "foundation/image.h"
#include "image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto whole = foundation::Image::decode(bytes);
    if (whole && (whole->pixelWidth() <= 0 || whole->pixelHeight() <= 0 || whole->pixelWidth() > 8192 || whole->pixelHeight() > 8192))
        std::abort();
    // A corner, a strip from the middle, one past every edge and one outside.
    const foundation::Rect parts[] = {{0, 0, 8, 8}, {3, 5, 17, 2}, {-4, -4, 1e6, 1e6}, {9000, 9000, 5, 5}};
    const auto cut = foundation::cutPngParts(bytes, parts);
    if (!whole || !cut) return 0;
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const auto expected = foundation::CropImage(*whole, parts[i]);
        const auto& got = (*cut)[i];
        if (expected.has_value() != got.has_value()) std::abort();
        if (!got) continue;
        if (got->pixelWidth() != expected->pixelWidth() || got->pixelHeight() != expected->pixelHeight()) std::abort();
        for (int y = 0; y < got->pixelHeight(); ++y)
            for (int x = 0; x < got->pixelWidth(); ++x)
                if (got->pixel(x, y) != expected->pixel(x, y)) std::abort();
    }
    return 0;
}
