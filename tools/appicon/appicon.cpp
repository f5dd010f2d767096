// appicon: draws the application's desktop icon, a calculator with its
// display and keys, once as a vector picture (the hicolor theme's scalable
// size) and once as a 256-pixel PNG, from the same drawing code.
//
//   appicon OUTPUT_FOLDER   ->  zorvex.svg, zorvex.png
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kSize = 256;  // the drawing's own units

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void draw(cairo_t* cr) {
    // The body: a dark rounded slab with a soft top light.
    roundedRect(cr, 28, 12, 200, 232, 30);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 12, 0, 244);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.27, 0.30, 0.36);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.12, 0.13, 0.16);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // The display, with a pale LED green.
    roundedRect(cr, 46, 30, 164, 56, 10);
    cairo_set_source_rgb(cr, 0.72, 0.84, 0.66);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.22, 0.14);
    for (int i = 0; i < 3; ++i) {  // three digit bars at the right, as a number reads
        roundedRect(cr, 132 + i * 24, 44, 16, 28, 3);
        cairo_fill(cr);
    }

    // Four rows of four keys; the last column are the operators, "=" in orange.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const double x = 46 + col * 42, y = 102 + row * 36;
            roundedRect(cr, x, y, 36, 30, 7);
            if (col == 3 && row == 3) cairo_set_source_rgb(cr, 0.95, 0.55, 0.15);
            else if (col == 3) cairo_set_source_rgb(cr, 0.42, 0.48, 0.58);
            else cairo_set_source_rgb(cr, 0.86, 0.87, 0.89);
            cairo_fill(cr);
        }
}

bool writeSvg(const std::string& path) {
    cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), kSize, kSize);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

bool writePng(const std::string& path, int pixels) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, pixels / kSize, pixels / kSize);
    draw(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: appicon OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!writeSvg(folder + "/zorvex.svg") || !writePng(folder + "/zorvex.png", 256)) {
        std::fprintf(stderr, "appicon: cannot write the icon into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
