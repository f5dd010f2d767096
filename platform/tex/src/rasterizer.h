// The typesetting pipeline behind the public entry points: parse, lay out,
// bound and paint, with one font and its glyph cache behind a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "ast.h"
#include "box.h"
#include "glyph_cache.h"
#include "math_font.h"
#include "tex/tex.h"

namespace tex {

class Rasterizer;

}  // namespace tex

struct TexRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
    int missing = 0;  // placeholder boxes drawn for what could not be shown

    // What the smooth picture is painted from.
    std::shared_ptr<tex::Rasterizer> owner;
    tex::DrawList items;
    long originX = 0;  // the bitmap's top-left corner in points
    long originY = 0;
    bool smoothPainted = false;
    std::vector<std::uint8_t> smooth;
};

namespace tex {

class Rasterizer : public std::enable_shared_from_this<Rasterizer> {
public:
    // A null font gives a rasterizer whose every call fails with kTexNoFont.
    static std::shared_ptr<Rasterizer> Create(std::unique_ptr<MathFont> font);
    // The process-wide rasterizer, with the font found on first use.
    static std::shared_ptr<Rasterizer> Shared();

    // As RasterizeLatex, on at most kTexMaxTextBytes of `text`.
    int rasterize(std::string_view text, int* width, int* height, TexRaster** raster);
    const unsigned char* smoothPixels(TexRaster& raster);
    const MathFont* font() const { return font_.get(); }

private:
    explicit Rasterizer(std::unique_ptr<MathFont> font);

    std::mutex mutex_;
    std::unique_ptr<MathFont> font_;
    std::unique_ptr<GlyphCache> cache_;
    Tree tree_;  // kept between calls to reuse its storage
};

}  // namespace tex
