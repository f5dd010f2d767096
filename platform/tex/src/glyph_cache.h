// Rendered glyph bitmaps, kept by glyph, pixel size and mode so that a glyph is
// rasterised by FreeType once per size.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "math_font.h"

namespace tex {

enum class GlyphMode : std::uint8_t {
    kMono,  // 1-bit, hinted for black-and-white output
    kGray,  // anti-aliased coverage, lightly hinted
};

struct GlyphBitmap {
    int left = 0;  // offset of the first column from the pen position
    int top = 0;   // offset of the first row above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // width * rows; 0..255 (mono: 0 or 255)
};

class GlyphCache {
public:
    explicit GlyphCache(MathFont& font) : font_(font) {}

    // The glyph rendered at `pixelSize64` (pixels per em in 1/64) with its
    // origin on a whole pixel; an empty bitmap when FreeType cannot render it.
    const GlyphBitmap& get(GlyphId glyph, int pixelSize64, GlyphMode mode);

private:
    void render(GlyphId glyph, int pixelSize64, GlyphMode mode, GlyphBitmap& out);

    MathFont& font_;
    int currentSize64_ = 0;
    std::unordered_map<std::uint64_t, GlyphBitmap> bitmaps_;
};

}  // namespace tex
