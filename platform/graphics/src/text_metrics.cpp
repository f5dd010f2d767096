/*
 * Measures lines of text, either through Pango or by multiplying a code point count by a fixed
 * advance. Callers of defaultTextMetrics() get the object one file-level pointer names, or the
 * shared Pango one while it is null. setDefaultTextMetrics() and ScopedTextMetrics both overwrite
 * that pointer.
 */
#include "graphics/text_metrics.h"

#include "pango_text.h"

namespace gfx {

namespace {
// Borrowed, not owned: the object must outlive its installation.
TextMetrics* installedMetrics = nullptr;
}  // namespace

size_t utf8Length(std::string_view s) {
    size_t count = 0;
    // UTF-8 continuation bytes look like 10xxxxxx; skipping them counts "é" (C3 A9) as 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

size_t utf8Offset(std::string_view s, size_t index) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == index) return i;
            ++seen;
        }
    }
    return s.size();
}

Size PangoTextMetrics::measureLine(std::string_view utf8, const Font& font) const {
    double width = pango_text::lineWidth(utf8, font);
    return {width, pango_text::fontMetrics(font).lineHeight};
}

FontMetrics PangoTextMetrics::fontMetrics(const Font& font) const { return pango_text::fontMetrics(font); }

void prepareFonts() { (void)pango_text::context(); }

PangoTextMetrics& PangoTextMetrics::shared() {
    static PangoTextMetrics metrics;
    return metrics;
}

Size FixedTextMetrics::measureLine(std::string_view utf8, const Font& font) const {
    return {static_cast<double>(utf8Length(utf8)) * advance_ * font.size, lineSpacing_ * font.size};
}

FontMetrics FixedTextMetrics::fontMetrics(const Font& font) const {
    double lh = lineSpacing_ * font.size;
    // The first two add up to the third: 16, 4 and 20 when lh is 20.
    return {0.8 * lh, 0.2 * lh, lh};
}

TextMetrics& defaultTextMetrics() {
    return installedMetrics ? *installedMetrics : PangoTextMetrics::shared();
}

void setDefaultTextMetrics(TextMetrics* metrics) { installedMetrics = metrics; }

ScopedTextMetrics::ScopedTextMetrics(TextMetrics& metrics) : previous_(installedMetrics) {
    installedMetrics = &metrics;
}

// Nested scopes must end in reverse order, or an outdated pointer is put back.
ScopedTextMetrics::~ScopedTextMetrics() { installedMetrics = previous_; }

}  // namespace gfx
