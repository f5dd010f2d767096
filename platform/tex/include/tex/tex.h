// LaTeX math rasterizer: typesets a LaTeX math text with an OpenType math font
// and returns it as a 1-bit bitmap in which one pixel is one point on screen.
//
// Bitmap layout: 1 bit per pixel, 1 for ink; rows run from top to bottom with
// no gaps; within a row pixels run left to right, eight to a byte, the leftmost
// pixel in the least significant bit. Every bitmap is widened to a multiple of
// 8 pixels with the picture centred in the new width, so each row is exactly
// width / 8 bytes.
//
// Accepted text: the LaTeX the calculation engine writes (size directive,
// braces, scripts, \frac, \sqrt, \left...\right, big operators, \text, \fbox,
// matrices, "\\" line breaks, Greek and operator symbols) plus UTF-8 text.
// Unknown commands and bytes are drawn as a small hollow box; nothing in the
// text can make the rasterizer read or write out of bounds.
//
// The font is Latin Modern Math or a TeX Gyre math font from the Debian font
// packages; the environment variable ZORVEX_MATH_FONT names another OpenType
// math font to try first.
//
// Every entry point may be called from any thread; calls are serialised.
#pragma once

// A typeset picture; owned by the caller of RasterizeLatex, freed by FreeRaster.
struct TexRaster;

// Result codes of RasterizeLatex.
enum TexStatus : int {
    kTexOk = 0,
    kTexNothingToDraw = -1,  // empty text, or a text without any ink
    kTexTooDeep = -2,        // groups nested deeper than kTexMaxNesting
    kTexNoFont = -3,         // no usable OpenType math font was found
    kTexTooLarge = -4,       // the picture would exceed kTexMaxPixels
    kTexBadArgument = -5,    // a null text or out-parameter
};

// Only this many bytes of a text are read; the rest is ignored.
constexpr int kTexMaxTextBytes = 32767;
// Braces and command arguments may nest this deep; one level more fails.
constexpr int kTexMaxNesting = 64;
// Upper bound on width * height of a bitmap.
constexpr long kTexMaxPixels = 64L * 1024 * 1024;

// Typesets `text` (NUL-terminated, usually opening with a size directive such
// as "\normalsize " followed by a blank) and on success sets *width, *height
// (pixels, width a multiple of 8) and *raster (a new raster the caller owns)
// and returns kTexOk. On any failure, the empty text included, the three
// out-parameters are left untouched and a negative TexStatus is returned.
// `fileName` is accepted for the callers' sake and never used: no file is
// written.
int RasterizeLatex(const char* text, const char* fileName, int* width, int* height,
                   TexRaster** raster);

// 1 when the rasterizer knows the command `name` (a letter command given
// without its backslash, such as "frac" or "Omega"), else 0. Tools use it to
// refuse texts that would show hollow boxes.
int TexKnowsCommand(const char* name);

// The bitmap bytes of `raster` (height rows of width / 8 bytes), owned by the
// raster; null for a null raster.
unsigned char* RasterPixels(TexRaster* raster);

// Frees `raster` with its bitmaps and returns 1. A null raster is accepted and
// does nothing.
int FreeRaster(TexRaster* raster);

// A smoother picture of the same raster for display on a screen of scale 2:
// 8-bit coverage (0 none, 255 full ink), (2 * width) columns by (2 * height)
// rows, one byte per pixel, row-major, with the sizes and placement of the
// 1-bit bitmap. Rendered on first request and kept by the raster; null for a
// null raster or when it cannot be rendered.
const unsigned char* RasterSmoothPixels(TexRaster* raster);
