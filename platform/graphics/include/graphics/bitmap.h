// An offscreen drawing target: a premultiplied ARGB32 pixel buffer measured
// in points at a scale (2 pixels per point on the phone screen). View layers,
// snapshots and offscreen drawing all use it.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "graphics/image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Bitmap {
public:
    Bitmap() = default;  // null: no pixels
    // Pixels are ceil(size × scale); starts fully transparent.
    Bitmap(Size points, double scale);
    ~Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    bool isNull() const { return surface_ == nullptr; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // Makes the buffer fit `points` at `scale`; keeps the pixels (and returns
    // false) when the pixel size does not change.
    bool resize(Size points, double scale);
    void clear(const Color& color = Color::clear());

    // A copy of the pixels as an image of the same scale.
    Image image() const;
    bool writePng(const std::string& path) const;
    uint32_t pixel(int x, int y) const;  // premultiplied 0xAARRGGBB

    cairo_surface_t* cairoSurface() const { return surface_; }

private:
    cairo_surface_t* surface_ = nullptr;
    Size size_;
    double scale_ = 1;
};

}  // namespace gfx
