// One OpenType math font: glyph lookup, glyph metrics and the MATH table
// (constants, italic corrections, size variants and glyph assemblies), all in
// font design units. Owns its FreeType face, which the glyph cache renders from.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

namespace tex {

using GlyphId = std::uint32_t;

struct GlyphMetrics {
    int advance = 0;
    int xMin = 0, xMax = 0;  // ink extent; y grows upwards
    int yMin = 0, yMax = 0;
    int italicCorrection = 0;
    int topAccent = 0;  // horizontal attachment of accents; advance / 2 by default
};

struct GlyphVariant {
    GlyphId glyph = 0;
    int advance = 0;  // size along the stretch direction
};

struct GlyphPart {
    GlyphId glyph = 0;
    int startConnector = 0;
    int endConnector = 0;
    int fullAdvance = 0;
    bool extender = false;
};

class MathFont {
public:
    // Opens the first candidate that is an OpenType font with a MATH table;
    // null when none is.
    static std::unique_ptr<MathFont> OpenFirstUsable(const std::vector<std::string>& paths);
    ~MathFont();
    MathFont(const MathFont&) = delete;
    MathFont& operator=(const MathFont&) = delete;

    const std::string& path() const { return path_; }
    int unitsPerEm() const { return unitsPerEm_; }
    FT_Face face() const { return face_; }

    // Glyph of a code point; 0 when the font lacks it.
    GlyphId glyphFor(std::uint32_t codepoint) const;
    // The glyph with the font's script-style alternates applied (level 1 for
    // scripts, 2 for scripts of scripts); `glyph` itself when there is none.
    GlyphId scriptGlyph(std::uint32_t codepoint, GlyphId glyph, int level);

    const GlyphMetrics& metrics(GlyphId glyph);
    int constant(hb_ot_math_constant_t which) const;

    std::span<const GlyphVariant> variants(GlyphId glyph, bool vertical);
    // Parts from bottom to top (or left to right); empty when the glyph has no
    // assembly.
    std::span<const GlyphPart> assembly(GlyphId glyph, bool vertical);
    int minConnectorOverlap(bool vertical) const;

private:
    MathFont() = default;
    bool load(const std::string& path);

    std::string path_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    hb_buffer_t* shapeBuffer_ = nullptr;
    int unitsPerEm_ = 1000;

    std::vector<GlyphMetrics> metrics_;
    std::vector<bool> metricsKnown_;
    std::unordered_map<std::uint64_t, GlyphId> scriptGlyphs_;
    std::unordered_map<std::uint64_t, std::vector<GlyphVariant>> variants_;
    std::unordered_map<std::uint64_t, std::vector<GlyphPart>> assemblies_;
};

}  // namespace tex
