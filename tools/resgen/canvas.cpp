/*
 * Runs painter callbacks against in-memory bitmaps, saves the results as PNG or JPEG, and supplies
 * small drawing helpers for those painters. A picture is rendered once per scale, each time into a
 * new bitmap, and the file extension picks the encoder. Each variant is written under a temporary
 * name and then renamed, and its outcome feeds the written or failed count. The helpers that build
 * paths replace the context's current path.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include <unistd.h>

#include "graphics/bitmap.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "jpeg_writer.h"

namespace resgen {

namespace fs = std::filesystem;

std::string withScaleSuffix(const std::string& relative, const std::string& suffix) {
    const auto dot = relative.rfind('.');
    if (dot == std::string::npos) return relative + suffix;
    return relative.substr(0, dot) + suffix + relative.substr(dot);
}

bool Output::picture(const std::string& relative, gfx::Size size, const Painter& paint, gfx::Color matte) {
    // Both results are stored before they are combined, so a failure at scale 1 does not skip the
    // scale 2 file.
    const bool one = variant(relative, size, 1, paint, matte);
    const bool two = variant(withScaleSuffix(relative, "@2x"), size, 2, paint, matte);
    return one && two;
}

bool Output::variant(const std::string& relative, gfx::Size size, double scale, const Painter& paint,
                     gfx::Color matte) {
    const bool ok = write(root_ + "/" + relative, size, scale, paint, matte);
    ok ? ++written_ : ++failed_;
    if (!ok) std::fprintf(stderr, "resgen: cannot write %s\n", relative.c_str());
    return ok;
}

bool Output::write(const std::string& path, gfx::Size size, double scale, const Painter& paint,
                   gfx::Color matte) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Only the exact extension ".jpg" selects JPEG; any other name is written as PNG.
    const bool jpeg = fs::path(path).extension() == ".jpg";

    gfx::Bitmap bitmap(size, scale);
    {
        gfx::Context ctx(bitmap);
        // The matte has to go down before the painter runs, or it would cover the picture. PNGs
        // start without it.
        if (jpeg) {
            ctx.setFillColor(matte);
            ctx.fillRect({0, 0, size.width, size.height});
        }
        // The painter gets the size in points whatever the scale, so one painter serves both
        // variants.
        paint(ctx, size);
    }
    // Several build folders may generate at once: each writes its own
    // temporary file and renames it into place, so a reader never sees half
    // a picture.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    bool ok;
    if (jpeg) {
        const gfx::Image image = bitmap.image();
        // Pixels are stored row by row: at a width of 640, pixel (3, 2) lands at 2 * 640 + 3 =
        // 1283. The cast makes the product a size_t before it can overflow an int.
        std::vector<std::uint32_t> pixels(static_cast<size_t>(bitmap.pixelWidth()) * bitmap.pixelHeight());
        for (int y = 0; y < bitmap.pixelHeight(); ++y)
            for (int x = 0; x < bitmap.pixelWidth(); ++x)
                pixels[static_cast<size_t>(y) * bitmap.pixelWidth() + x] = bitmap.pixel(x, y);
        ok = writeJpeg(temporary, bitmap.pixelWidth(), bitmap.pixelHeight(), pixels);
    } else {
        ok = bitmap.writePng(temporary);
    }
    if (ok) {
        // The temporary file sits in the target's own folder, so the rename stays within one file
        // system.
        fs::rename(temporary, path, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temporary, ec);
    return ok;
}

gfx::Size textSize(std::string_view text, const gfx::Font& font) {
    // The limit of a million points leaves ordinary text unconstrained, so the result is the
    // text's own size.
    return gfx::measureText(gfx::defaultTextMetrics(), text, font, {1e6, 1e6}, gfx::LineBreakMode::Clip);
}

void centeredText(gfx::Context& ctx, std::string_view text, gfx::Point center, const gfx::Font& font) {
    const gfx::Size s = textSize(text, font);
    ctx.drawText(text, {center.x - s.width / 2, center.y - s.height / 2}, font);
}

void gradientRoundedRect(gfx::Context& ctx, const gfx::Rect& r, double radius, gfx::Color top,
                         gfx::Color bottom) {
    ctx.beginPath();
    ctx.addRoundedRect(r, radius);
    ctx.fillPathWithLinearGradient(gfx::Gradient::evenly({top, bottom}), {r.x(), r.y()},
                                   {r.x(), r.y() + r.height()});
}

void buttonFace(gfx::Context& ctx, const gfx::Rect& r, double radius, gfx::Color top, gfx::Color bottom,
                gfx::Color rim) {
    gradientRoundedRect(ctx, r, radius, top, bottom);
    ctx.beginPath();
    // Insetting by half a point keeps the 1-point rim inside r, covering 0 to 1 from the edge. The
    // light line at 1.5 then covers 1 to 2, just below it, and stops a radius short of each side
    // to stay off the corners.
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), radius);
    strokeWith(ctx, rim, 1);
    ctx.beginPath();
    ctx.moveTo({r.x() + radius, r.y() + 1.5});
    ctx.lineTo({r.x() + r.width() - radius, r.y() + 1.5});
    strokeWith(ctx, gfx::Color(1, 1, 1, 0.16), 1);
}

void strokeWith(gfx::Context& ctx, gfx::Color ink, double width) {
    ctx.setStrokeColor(ink);
    ctx.setLineWidth(width);
    ctx.strokePath();
}

void star(gfx::Context& ctx, gfx::Point c, double outer, double inner) {
    constexpr double kPi = std::numbers::pi;
    ctx.beginPath();
    for (int i = 0; i < 10; ++i) {
        // Ten corners lie 36 degrees apart, outer and inner in turn. The first is at -90 degrees,
        // which is straight up because y grows downwards.
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? inner : outer;
        const gfx::Point p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        i == 0 ? ctx.moveTo(p) : ctx.lineTo(p);
    }
    ctx.closePath();
}

void moduleGrid(gfx::Context& ctx, gfx::Point c, double tile, double gap, double radius) {
    // Half the grid's full side of 2 * tile + gap. With tile 10 and gap 4 it is 12, so the tiles
    // span -12 to -2 and 2 to 12 around the centre.
    const double half = tile + gap / 2;
    for (int i = 0; i < 4; ++i) {
        ctx.beginPath();
        ctx.addRoundedRect({c.x - half + (i % 2) * (tile + gap), c.y - half + (i / 2) * (tile + gap), tile, tile}, radius);
        ctx.fillPath();
    }
}

}  // namespace resgen
