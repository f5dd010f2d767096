/*
 * Owns one cairo ARGB32 surface measured in points, and remembers the scale that turns points into
 * pixels. The constructor goes through resize, which replaces the surface when its pixel size
 * changes and leaves it null for an empty size or a failed allocation. Drawing and reading methods
 * then treat null as an empty picture.
 */
#include "graphics/bitmap.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace gfx {

namespace {
int pixels(double points, double scale) {
    // The small subtraction absorbs rounding noise: 12.0000000001 stays 12 pixels while 12.3
    // becomes 13.
    double p = std::ceil(points * scale - 1e-9);
    return p < 1 ? 0 : static_cast<int>(std::min(p, 32767.0));
}
}  // namespace

Bitmap::Bitmap(Size points, double scale) { resize(points, scale); }

Bitmap::~Bitmap() {
    if (surface_) cairo_surface_destroy(surface_);
}

Bitmap::Bitmap(Bitmap&& o) noexcept
    : surface_(std::exchange(o.surface_, nullptr)), size_(o.size_), scale_(o.scale_) {}

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
    if (this != &o) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(o.surface_, nullptr);
        size_ = o.size_;
        scale_ = o.scale_;
    }
    return *this;
}

int Bitmap::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Bitmap::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

// Returns true when the old surface was dropped, so its contents are gone; false means the pixels
// survive, though size and scale are updated.
bool Bitmap::resize(Size points, double scale) {
    if (scale <= 0) scale = 1;
    int w = pixels(points.width, scale), h = pixels(points.height, scale);
    size_ = points;
    scale_ = scale;
    if (surface_ && w == pixelWidth() && h == pixelHeight()) return false;
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (w == 0 || h == 0) return true;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    return true;
}

void Bitmap::clear(const Color& c) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    // SOURCE overwrites the pixels, so a transparent colour erases; the default operator would
    // blend it over the old contents.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Image Bitmap::image() const {
    if (!surface_) return {};
    // Finishes pending cairo drawing before the pixel memory is read directly.
    cairo_surface_flush(surface_);
    return Image::fromARGB32(pixelWidth(), pixelHeight(), cairo_image_surface_get_stride(surface_),
                             cairo_image_surface_get_data(surface_), scale_);
}

bool Bitmap::writePng(const std::string& path) const { return writeSurfacePng(surface_, path); }

uint32_t Bitmap::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
    cairo_surface_flush(surface_);
    const uint8_t* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t v;
    std::memcpy(&v, row + x * 4, 4);
    return v;
}

}  // namespace gfx
