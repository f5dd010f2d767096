// Pango behind the graphics layer: one shared measuring context, cached font
// descriptions and a small cache of shaped single-line layouts, so that a
// label redrawn sixty times a second is shaped only once.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string_view>

#include "graphics/font.h"
#include "graphics/geometry.h"
#include "graphics/text_metrics.h"

namespace gfx::pango_text {

// Unhinted metrics at 72 dpi: one font size unit is one point.
PangoContext* context();
const PangoFontDescription* description(const Font& font);

// A shaped layout of one line. The cache owns it; it stays valid until the
// next call into this module.
PangoLayout* layout(std::string_view utf8, const Font& font);

double lineWidth(std::string_view utf8, const Font& font);
FontMetrics fontMetrics(const Font& font);

// Draws one line with its top left corner at `topLeft`, in the cairo source.
void showLine(cairo_t* cr, std::string_view utf8, const Font& font, Point topLeft);
// The extent of the glyphs of one line drawn with its top left at `topLeft`
// (empty for blank text).
Rect inkRect(std::string_view utf8, const Font& font, Point topLeft);
// The line's outline as the current cairo path (for shadows and clipping).
void appendLinePath(cairo_t* cr, std::string_view utf8, const Font& font, Point topLeft);

}  // namespace gfx::pango_text
