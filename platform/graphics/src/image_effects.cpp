#include "graphics/image_effects.h"

#include <cairo.h>

namespace gfx {

namespace {

template <class Paint>
Image derive(const Image& image, Paint paint) {
    if (image.isNull()) return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight());
    cairo_t* cr = cairo_create(s);
    paint(cr, image.cairoSurface());
    cairo_destroy(cr);
    Image out = Image::adoptSurface(s, image.scale());
    return image.isStretchable() ? out.stretchable(image.leftCapWidth(), image.topCapHeight()) : out;
}

}  // namespace

Image imageWithOverlay(const Image& image, const Color& c) {
    return derive(image, [&](cairo_t* cr, cairo_surface_t* src) {
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_paint(cr);
    });
}

Image imageWithAlpha(const Image& image, double alpha) {
    return derive(image, [&](cairo_t* cr, cairo_surface_t* src) {
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint_with_alpha(cr, alpha);
    });
}

}  // namespace gfx
