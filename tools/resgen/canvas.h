// Drawing one picture of the bundle and writing it in the variants the
// image loaders pick from: "name.ext" at one pixel per point and
// "name@2x.ext" at two, so the phone screen gets sharp pixels.
#pragma once

#include <functional>
#include <string>

#include "graphics/context.h"

namespace resgen {

enum class Format { Png, Jpeg };

using Painter = std::function<void(gfx::Context& ctx, gfx::Size size)>;

// Where the pictures go and how many were written.
class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    // Writes `relative` (e.g. "images/help.png") at scales 1 and 2. JPEG
    // pictures are flattened onto `matte` first, as JPEG has no alpha.
    bool picture(const std::string& relative, gfx::Size size, const Painter& paint,
                 gfx::Color matte = gfx::Color::black());
    // Writes one variant only, under its exact name (e.g. the tall screen's
    // "about-568h@2x.jpg").
    bool variant(const std::string& relative, gfx::Size size, double scale, const Painter& paint,
                 gfx::Color matte = gfx::Color::black());

    int written() const { return written_; }
    int failed() const { return failed_; }

private:
    bool write(const std::string& path, gfx::Size size, double scale, const Painter& paint,
               gfx::Color matte);

    std::string root_;
    int written_ = 0;
    int failed_ = 0;
};

// "images/a.png" -> "images/a@2x.png".
std::string withScaleSuffix(const std::string& relative, const std::string& suffix);

// ---- drawing helpers shared by the pictures ----
// One line of text centred on `center`.
void centeredText(gfx::Context& ctx, std::string_view text, gfx::Point center, const gfx::Font& font);
gfx::Size textSize(std::string_view text, const gfx::Font& font);
// A rounded rectangle filled with a top-to-bottom gradient.
void gradientRoundedRect(gfx::Context& ctx, const gfx::Rect& r, double radius, gfx::Color top,
                         gfx::Color bottom);
// A button face: a soft top-to-bottom gradient with a rim and a top light.
void buttonFace(gfx::Context& ctx, const gfx::Rect& r, double radius, gfx::Color top, gfx::Color bottom,
                gfx::Color rim);
// Strokes the current path in `ink`, `width` points wide.
void strokeWith(gfx::Context& ctx, gfx::Color ink, double width);
// A five-pointed star centred on `c`, point up, as the current path (not
// yet filled or stroked).
void star(gfx::Context& ctx, gfx::Point c, double outer, double inner);
// The menu buttons' glyph, the menu's grid of modules: four rounded tiles
// `tile` points square, `gap` apart, centred on `c`, filled in the current
// fill colour.
void moduleGrid(gfx::Context& ctx, gfx::Point c, double tile, double gap, double radius);

}  // namespace resgen
