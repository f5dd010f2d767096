// Immutable pictures: premultiplied ARGB32 pixels with a scale (pixels per
// point). Copies share the pixels. A stretchable image keeps its corners and
// stretches the one-point band after the left and top caps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Image {
public:
    Image() = default;  // the null image: draws nothing, size 0 x 0

    // PNG file; null when the file is missing or not a PNG.
    static Image fromPngFile(const std::string& path, double scale = 1);
    // Copies premultiplied ARGB32 pixels (native-endian 32-bit words, as
    // Cairo and the image decoders lay them out). Null on bad dimensions.
    static Image fromARGB32(int pixelWidth, int pixelHeight, int stride, const uint8_t* pixels, double scale = 1);
    // Keeps `pixels` (width * height premultiplied ARGB32 words, rows without
    // padding) as the picture's own, without a copy. Null on bad dimensions.
    static Image adoptPixels(std::vector<uint32_t> pixels, int pixelWidth, int pixelHeight, double scale = 1);
    // Shows `pixels`, laid out alike, without a copy: the picture keeps them
    // alive, and nobody may change them any more.
    static Image sharePixels(std::shared_ptr<const std::vector<uint32_t>> pixels, int pixelWidth, int pixelHeight,
                             double scale = 1);
    // Takes a reference to an ARGB32 image surface (the surface is not copied:
    // the caller must not draw into it any more).
    static Image adoptSurface(cairo_surface_t* surface, double scale = 1);

    bool isNull() const { return !data_; }
    explicit operator bool() const { return !isNull(); }

    Size size() const;  // in points
    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return scale_; }

    // The same pixels, stretchable with caps in points (0 = not stretched on that axis).
    Image stretchable(int leftCapWidth, int topCapHeight) const;
    int leftCapWidth() const { return leftCap_; }
    int topCapHeight() const { return topCap_; }
    bool isStretchable() const { return leftCap_ > 0 || topCap_ > 0; }

    // A copy of the part `points` (in points; scaled to pixels and clipped to
    // the picture). Null when nothing is left.
    Image cropped(const Rect& points) const;

    // Writes a PNG, atomically (temporary file, then rename). False on failure.
    bool writePng(const std::string& path) const;

    // One pixel, premultiplied 0xAARRGGBB; 0 outside the picture.
    uint32_t pixel(int x, int y) const;

    cairo_surface_t* cairoSurface() const { return data_.get(); }
    // True when both share the same pixels (cheap identity test for caches).
    bool sharesPixelsWith(const Image& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<cairo_surface_t> data_;
    double scale_ = 1;
    int leftCap_ = 0;
    int topCap_ = 0;
};

// Writes a cairo image surface as PNG atomically; shared by images and bitmaps.
bool writeSurfacePng(cairo_surface_t* surface, const std::string& path);

}  // namespace gfx
