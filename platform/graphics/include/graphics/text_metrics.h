// How wide and tall text is. Layout code (labels, buttons, row heights) asks a
// TextMetrics, never Pango directly, so tests can swap in FixedTextMetrics and
// get exact, font-independent numbers.
#pragma once

#include <string_view>

#include "graphics/font.h"
#include "graphics/geometry.h"

namespace gfx {

struct FontMetrics {
    double ascent = 0;      // baseline below the line's top
    double descent = 0;     // below the baseline
    double lineHeight = 0;  // distance between the tops of two lines
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // One line of text as it would be drawn: width, and the font's line height.
    virtual Size measureLine(std::string_view utf8, const Font& font) const = 0;
    virtual FontMetrics fontMetrics(const Font& font) const = 0;
};

// The real metrics, through Pango with unhinted metrics so that widths do not
// depend on the screen scale.
class PangoTextMetrics final : public TextMetrics {
public:
    Size measureLine(std::string_view utf8, const Font& font) const override;
    FontMetrics fontMetrics(const Font& font) const override;
    static PangoTextMetrics& shared();
};

// Every character (code point) is `advance × size` wide; a line is
// `lineSpacing × size` high with the baseline at 0.8 of it.
class FixedTextMetrics final : public TextMetrics {
public:
    explicit FixedTextMetrics(double advance = 0.5, double lineSpacing = 1.2)
        : advance_(advance), lineSpacing_(lineSpacing) {}
    Size measureLine(std::string_view utf8, const Font& font) const override;
    FontMetrics fontMetrics(const Font& font) const override;

private:
    double advance_;
    double lineSpacing_;
};

// Sets the text machinery of the calling thread up and starts reading the
// system's font configuration, which Pango does on a thread of its own: called
// first thing at start, that reading overlaps the rest of the launch instead
// of holding up the first text measured.
void prepareFonts();

// Metrics used by views unless a test installs others.
TextMetrics& defaultTextMetrics();
// Installs `metrics` (nullptr restores Pango). The caller keeps it alive.
void setDefaultTextMetrics(TextMetrics* metrics);

// Installs fake metrics for one scope, then restores the previous ones.
class ScopedTextMetrics {
public:
    explicit ScopedTextMetrics(TextMetrics& metrics);
    ~ScopedTextMetrics();
    ScopedTextMetrics(const ScopedTextMetrics&) = delete;
    ScopedTextMetrics& operator=(const ScopedTextMetrics&) = delete;

private:
    TextMetrics* previous_;
};

// Number of code points in a UTF-8 text (malformed bytes count one each).
size_t utf8Length(std::string_view utf8);
// Byte offset of code point `index` (clamped to the end).
size_t utf8Offset(std::string_view utf8, size_t index);

}  // namespace gfx
