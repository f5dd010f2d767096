// The drawing vocabulary of the formula library's illustrations: clean
// textbook line diagrams on white paper, dark strokes of two widths, one
// accent colour for what the formula is about, and labels set in an italic
// serif like the typeset formulas beside them.
#pragma once

#include <string_view>

#include "pictures.h"

namespace resgen::figure {

inline constexpr Color kPaper = Color::whiteColor();
inline constexpr Color kInk = Color::rgb255(34, 40, 52);
inline constexpr Color kGuide = Color::rgb255(150, 156, 168);
// Deep enough to read as a line on white, and the shell's cyan family.
inline constexpr Color kAccent = Color::rgb255(0, 132, 196);
inline constexpr Color kTint = Color::rgb255(0, 132, 196, 0.12);

inline constexpr double kBold = 2;    // the objects: bodies, wires, paths
inline constexpr double kThin = 1.2;  // measures, rays and guides

// White paper under the whole figure.
void paper(Context& ctx, Size s);

void line(Context& ctx, Point a, Point b, Color ink, double width);
// A guide line of short dashes (normals, axes of symmetry, projections).
void dashed(Context& ctx, Point a, Point b, Color ink = kGuide, double width = 1);
// A filled arrow head at `tip`, pointing away from `from`.
void arrowHead(Context& ctx, Point from, Point tip, Color ink, double length = 8);
// A line from `a` ending in an arrow head at `b`.
void arrow(Context& ctx, Point a, Point b, Color ink, double width);
// A measure: a thin line with arrow heads at both ends.
void measure(Context& ctx, Point a, Point b, Color ink = kInk);
// A circular arc for an angle, radians measured clockwise on screen from +x.
void angleArc(Context& ctx, Point centre, double radius, double from, double to, Color ink = kInk);

// A symbol as the formula writes it: `base` in italic with an optional
// subscript (digits upright, letters italic), centred on `centre`.
void symbol(Context& ctx, std::string_view base, std::string_view subscript, Point centre,
            Color ink = kInk);
inline void symbol(Context& ctx, std::string_view base, Point centre, Color ink = kInk) {
    symbol(ctx, base, "", centre, ink);
}

}  // namespace resgen::figure
