/*
 * Opens a math font through both FreeType and HarfBuzz and answers questions about its glyphs from
 * HarfBuzz. Loading must succeed before anything else is asked, and the factory hands out only
 * fonts that loaded. Metrics, script alternates, variants and assemblies are looked up on first
 * use and then kept for the life of the font, so the references and spans returned for them stay
 * valid that long.
 */
#include "math_font.h"

#include <algorithm>

namespace tex {
namespace {

// Packs the glyph above an 8-bit detail, so glyph 5 gives 1280 for horizontal and 1281 for
// vertical.
std::uint64_t Key(GlyphId glyph, int detail) {
    return (static_cast<std::uint64_t>(glyph) << 8) | static_cast<std::uint64_t>(detail & 0xFF);
}

hb_direction_t Direction(bool vertical) { return vertical ? HB_DIRECTION_BTT : HB_DIRECTION_LTR; }

}  // namespace

std::unique_ptr<MathFont> MathFont::OpenFirstUsable(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::unique_ptr<MathFont> font(new MathFont());
        // A candidate that fails is destroyed at the end of this round, which frees whatever
        // load() had opened by then.
        if (font->load(path)) return font;
    }
    return nullptr;
}

// Each handle is stored in its member as soon as it exists, so an early return leaks nothing: the
// destructor releases the non-null ones.
bool MathFont::load(const std::string& path) {
    path_ = path;
    if (FT_Init_FreeType(&library_) != 0) return false;
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) return false;
    if (!FT_IS_SCALABLE(face_)) return false;
    blob_ = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob_ == nullptr) return false;
    hbFace_ = hb_face_create(blob_, 0);
    if (!hb_ot_math_has_data(hbFace_)) return false;
    unitsPerEm_ = static_cast<int>(hb_face_get_upem(hbFace_));
    if (unitsPerEm_ <= 0) return false;
    hbFont_ = hb_font_create(hbFace_);
    // With the scale equal to the em size, HarfBuzz reports positions in font design units.
    hb_font_set_scale(hbFont_, unitsPerEm_, unitsPerEm_);
    hb_ot_font_set_funcs(hbFont_);
    shapeBuffer_ = hb_buffer_create();
    const unsigned glyphCount = hb_face_get_glyph_count(hbFace_);
    // Sized once here and not resized later, which keeps references from metrics() valid.
    metrics_.resize(glyphCount);
    metricsKnown_.resize(glyphCount, false);
    return true;
}

// Releases in reverse order of creation. The face must go before its library, because
// FT_Done_FreeType also destroys the faces still open in it.
MathFont::~MathFont() {
    if (shapeBuffer_ != nullptr) hb_buffer_destroy(shapeBuffer_);
    if (hbFont_ != nullptr) hb_font_destroy(hbFont_);
    if (hbFace_ != nullptr) hb_face_destroy(hbFace_);
    if (blob_ != nullptr) hb_blob_destroy(blob_);
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

GlyphId MathFont::glyphFor(std::uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(hbFont_, codepoint, &glyph)) return 0;
    return glyph;
}

// The cache key holds the code point and level but not `glyph`, so callers must pass the glyph
// that belongs to the code point.
GlyphId MathFont::scriptGlyph(std::uint32_t codepoint, GlyphId glyph, int level) {
    if (level <= 0 || glyph == 0) return glyph;
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 8) | static_cast<std::uint64_t>(level);
    if (auto found = scriptGlyphs_.find(key); found != scriptGlyphs_.end()) return found->second;
    // Shaping one character with the script-style feature picks the font's
    // optical alternate for small sizes, if it has one.
    hb_buffer_clear_contents(shapeBuffer_);
    hb_buffer_add_codepoints(shapeBuffer_, &codepoint, 1, 0, 1);
    // Clearing the buffer also resets its direction and script, so both are set for each shaping
    // call.
    hb_buffer_set_direction(shapeBuffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(shapeBuffer_, HB_SCRIPT_MATH);
    // The feature value is the level, which selects the alternate; the range 0 to ~0u covers the
    // whole buffer.
    hb_feature_t feature{HB_TAG('s', 's', 't', 'y'), static_cast<std::uint32_t>(level), 0, ~0u};
    hb_shape(hbFont_, shapeBuffer_, &feature, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(shapeBuffer_, &count);
    GlyphId result = glyph;
    // After shaping, the codepoint field holds a glyph index. A result of several glyphs, or of
    // glyph 0, falls back to the plain glyph.
    if (count == 1 && info[0].codepoint != 0) result = info[0].codepoint;
    scriptGlyphs_.emplace(key, result);
    return result;
}

const GlyphMetrics& MathFont::metrics(GlyphId glyph) {
    static const GlyphMetrics kNone{};
    // An index beyond the font gets shared all-zero metrics instead of an out-of-range read.
    if (glyph >= metrics_.size()) return kNone;
    if (!metricsKnown_[glyph]) {
        GlyphMetrics& m = metrics_[glyph];
        m.advance = hb_font_get_glyph_h_advance(hbFont_, glyph);
        hb_glyph_extents_t extents{};
        // Without extents the ink box stays all zero.
        if (hb_font_get_glyph_extents(hbFont_, glyph, &extents)) {
            m.xMin = extents.x_bearing;
            m.xMax = extents.x_bearing + extents.width;
            m.yMax = extents.y_bearing;
            // HarfBuzz extents run downwards from the top, so height is normally negative: a
            // bearing of 700 and a height of -720 give yMin -20.
            m.yMin = extents.y_bearing + extents.height;
        }
        m.italicCorrection = hb_ot_math_get_glyph_italics_correction(hbFont_, glyph);
        m.topAccent = hb_ot_math_get_glyph_top_accent_attachment(hbFont_, glyph);
        metricsKnown_[glyph] = true;
    }
    return metrics_[glyph];
}

int MathFont::constant(hb_ot_math_constant_t which) const {
    return hb_ot_math_get_constant(hbFont_, which);
}

// The list is cached even when empty, so a glyph without variants is asked about once per
// direction. Map growth does not move the stored vectors, so earlier spans survive later calls.
std::span<const GlyphVariant> MathFont::variants(GlyphId glyph, bool vertical) {
    const std::uint64_t key = Key(glyph, vertical ? 1 : 0);
    auto found = variants_.find(key);
    if (found == variants_.end()) {
        std::vector<GlyphVariant> list;
        hb_ot_math_glyph_variant_t buffer[32];
        unsigned offset = 0;
        for (;;) {
            // Goes in as the buffer's capacity and comes back as the number filled, so it is reset
            // each round. With 40 variants the rounds bring 32 and 8, and offset 40 ends the loop.
            unsigned count = 32;
            const unsigned total = hb_ot_math_get_glyph_variants(hbFont_, glyph, Direction(vertical), offset,
                                                                 &count, buffer);
            for (unsigned i = 0; i < count; ++i) {
                list.push_back({buffer[i].glyph, static_cast<int>(buffer[i].advance)});
            }
            offset += count;
            if (count == 0 || offset >= total) break;
        }
        found = variants_.emplace(key, std::move(list)).first;
    }
    return found->second;
}

// Reads and caches in the same way as variants(), in blocks of 16 parts.
std::span<const GlyphPart> MathFont::assembly(GlyphId glyph, bool vertical) {
    const std::uint64_t key = Key(glyph, vertical ? 1 : 0);
    auto found = assemblies_.find(key);
    if (found == assemblies_.end()) {
        std::vector<GlyphPart> list;
        hb_ot_math_glyph_part_t buffer[16];
        unsigned offset = 0;
        for (;;) {
            unsigned count = 16;
            const unsigned total = hb_ot_math_get_glyph_assembly(hbFont_, glyph, Direction(vertical), offset,
                                                                 &count, buffer, nullptr);
            for (unsigned i = 0; i < count; ++i) {
                list.push_back({buffer[i].glyph, static_cast<int>(buffer[i].start_connector_length),
                                static_cast<int>(buffer[i].end_connector_length),
                                static_cast<int>(buffer[i].full_advance),
                                (buffer[i].flags & HB_OT_MATH_GLYPH_PART_FLAG_EXTENDER) != 0});
            }
            offset += count;
            if (count == 0 || offset >= total) break;
        }
        found = assemblies_.emplace(key, std::move(list)).first;
    }
    return found->second;
}

int MathFont::minConnectorOverlap(bool vertical) const {
    return hb_ot_math_get_min_connector_overlap(hbFont_, Direction(vertical));
}

}  // namespace tex
