#include "glyph_cache.h"

namespace tex {
namespace {

// Enough for every glyph of a few formulas at every size in use; past it the
// cache starts over rather than growing without end.
constexpr std::size_t kMaxCachedBitmaps = 8192;
// FreeType is never asked for sizes beyond this many pixels per em.
constexpr int kMaxPixelSize64 = 2000 * 64;

}  // namespace

const GlyphBitmap& GlyphCache::get(GlyphId glyph, int pixelSize64, GlyphMode mode) {
    if (pixelSize64 < 64) pixelSize64 = 64;
    if (pixelSize64 > kMaxPixelSize64) pixelSize64 = kMaxPixelSize64;
    const std::uint64_t key = static_cast<std::uint64_t>(glyph) | (static_cast<std::uint64_t>(pixelSize64) << 24) |
                              (static_cast<std::uint64_t>(mode) << 48);
    if (auto found = bitmaps_.find(key); found != bitmaps_.end()) return found->second;
    if (bitmaps_.size() >= kMaxCachedBitmaps) bitmaps_.clear();
    GlyphBitmap& bitmap = bitmaps_[key];
    render(glyph, pixelSize64, mode, bitmap);
    return bitmap;
}

void GlyphCache::render(GlyphId glyph, int pixelSize64, GlyphMode mode, GlyphBitmap& out) {
    FT_Face face = font_.face();
    if (currentSize64_ != pixelSize64) {
        if (FT_Set_Char_Size(face, 0, pixelSize64, 72, 72) != 0) return;
        currentSize64_ = pixelSize64;
    }
    const bool mono = mode == GlyphMode::kMono;
    const FT_Int32 flags = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face, glyph, flags) != 0) return;
    if (FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& source = face->glyph->bitmap;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = static_cast<int>(source.width);
    out.rows = static_cast<int>(source.rows);
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows), 0);
    for (int row = 0; row < out.rows; ++row) {
        const unsigned char* line = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        std::uint8_t* target = out.coverage.data() + static_cast<std::size_t>(row) * out.width;
        if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < out.width; ++x) {
                target[x] = (line[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            }
        } else if (source.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (int x = 0; x < out.width; ++x) target[x] = line[x];
        }
    }
}

}  // namespace tex
