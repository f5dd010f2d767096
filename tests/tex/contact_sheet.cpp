/*
 * Typesets a fixed table of LaTeX snippets and pastes the one-bit pictures that come back into a
 * single 8-bit gray image. Each table entry gives one row of three pictures: its label, the
 * snippet at normal size and the snippet at large size. All pictures are made before the image is
 * allocated, because the column widths and the total height depend on the largest of them. A
 * snippet that fails becomes a picture of size zero, which takes no room and draws nothing. Two
 * further functions store such an image as a PNG and read one back through cairo.
 */
#include "contact_sheet.h"

#include <cairo.h>

#include <algorithm>

#include "png_writer.h"
#include "tex/tex.h"

namespace {

// Blank pixels along the four edges of the sheet; kGap is the space between columns and between
// rows.
constexpr int kMargin = 8;
constexpr int kGap = 16;

// One bit a pixel, width / 8 bytes a row, the lowest bit of a byte leftmost.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
};

// The bits are copied because the raster that owns them is freed before returning. The copy relies
// on widths being multiples of 8, so that width / 8 is the exact row length.
Picture Rasterize(const std::string& text) {
    Picture picture;
    TexRaster* raster = nullptr;
    if (RasterizeLatex(text.c_str(), "tmp.gif", &picture.width, &picture.height, &raster) != kTexOk) return {};
    const unsigned char* bits = RasterPixels(raster);
    picture.bits.assign(bits, bits + static_cast<std::size_t>(picture.width / 8) * picture.height);
    FreeRaster(raster);
    return picture;
}

// Sets ink pixels only, so blank ones keep what the image already holds. Nothing is clipped: the
// caller must have sized the image to hold the whole picture at this position.
void Blit(const Picture& picture, int left, int top, GrayImage& image) {
    const int stride = picture.width / 8;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // For x = 10 this tests bit 2 of the row's byte 1.
            if ((picture.bits[y * stride + x / 8] >> (x % 8)) & 1) {
                image.pixels[static_cast<std::size_t>(top + y) * image.width + left + x] = 255;
            }
        }
    }
}

}  // namespace

const std::vector<ContactSheetEntry>& ContactSheetEntries() {
    // Table order is row order, so adding, moving or editing an entry changes the sheet and calls
    // for a new golden image. Labels are typeset too, inside \text{}, so a brace or backslash in
    // one would be read as LaTeX.
    static const std::vector<ContactSheetEntry> kEntries = {
        {"sizes", "\\tiny x \\small x \\normalsize x \\large x \\Large x \\LARGE x \\huge x \\Huge x"},
        {"scripts", "{x}^{2}+x_{i}+x_i^2+{2}^{{3}}^{2}+{2}^{}-1"},
        {"prime", "\\left( x^2 \\right)^{'}_{x=3}+f'(x)"},
        {"fractions", "1+\\frac{2}{3}-\\frac{\\frac{1}{2}}{3}+\\frac{(a+b)}{(c+d)}"},
        {"roots", "\\sqrt{x}+\\sqrt[3]{x}+\\sqrt{\\frac{a}{b}}+\\sqrt{x^2+1}"},
        {"delimiters", "\\left( \\frac{1}{2} \\right)\\left[ x \\right]\\left| x-1 \\right|\\left( 1+2 \\right)"},
        {"integral", "\\int_{0}^{1}{\\left( x^2 \\right)}\\hspace1dx"},
        {"sum", "\\displaystyle\\sum_{k=1,\\Delta=2}^{10}{\\left( k^2 \\right)}"},
        {"product", "\\displaystyle\\prod_{n=1}^{N}{X[n]}+\\sum_{k=1}^{n}k"},
        {"deviation", "\\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left(\\sum_{n=1}^{N}{X[n]}\\right)^2}{n*(n-1)}}"},
        {"mean deviation", "\\displaystyle\\frac{\\sum_{n=1}^{N}{\\left|X[n]-\\bar X\\right|}}{n}"},
        {"geometric mean", "\\displaystyle\\sqrt[n]{\\prod_{n=1}^{N}{X[n]}}"},
        {"hspace", "a\\hspace{50}b"},
        {"greek", "\\alpha\\beta\\gamma\\delta\\epsilon\\theta\\lambda\\mu\\pi\\sigma\\phi\\omega\\Gamma\\Delta\\Sigma\\Omega"},
        {"symbols", "\\bar X\\rightarrow a\\cdot b\\times c\\pm d\\le e\\ge f\\ne g+\\infty"},
        {"characters", "+-*/=<>?!,.;:'|[]%"},
        {"utf-8", "∆x=x_2-x_1"},
        {"text", "\\text{Area of a circle: } A=\\pi r^2"},
        {"fbox", "\\fbox{E=mc^{2}}"},
        {"matrix", "\\left[\\begin{matrix} 1 & 2.5 \\\\ 3 & 4 \\\\ \\end{matrix}\\right]"},
        {"matrix 3x3", "\\left[\\begin{matrix} 1 & 0 & -2 \\\\ 0.5 & 3 & 4 \\\\ 7 & 8 & 9 \\end{matrix}\\right]"},
        {"lines", "a+b=c\\\\x-y=z"},
        {"combinations", "C^{5}_3+P^{n}_r"},
        {"root interval", "\\left( x^2-2=0 \\right)_{0<=x<=2}"},
        {"placeholders", "3+\\int\\left(?\\right)+\\sqrt[\\left(?\\right)]{\\left(?\\right)}+gcd\\left(?\\right)"},
        {"formula page", "\\text{Formula:\\\\\\fbox{F=\\frac{G m_1 m_2}{r^2}}\\\\\\hspace{50}\\\\ + G : gravitational constant\\\\}\\\\"},
        {"library", "\\text\\frac{1}{C} = \\sum_{i=1}^n \\frac{1}{C_i}"},
        {"unknown", "\\foo x+\\unknowncommand"},
    };
    return kEntries;
}

GrayImage BuildContactSheet() {
    struct Row {
        Picture label, normal, large;
    };
    std::vector<Row> rows;
    int labelWidth = 0, normalWidth = 0, largeWidth = 0, height = kMargin;
    for (const ContactSheetEntry& entry : ContactSheetEntries()) {
        Row row;
        row.label = Rasterize(std::string("\\small \\text{") + entry.label + "}");
        row.normal = Rasterize(std::string("\\normalsize ") + entry.latex);
        row.large = Rasterize(std::string("\\large ") + entry.latex);
        labelWidth = std::max(labelWidth, row.label.width);
        normalWidth = std::max(normalWidth, row.normal.width);
        largeWidth = std::max(largeWidth, row.large.width);
        // The tallest of the three cells sets the row's height; the drawing loop below must
        // advance by the same amount.
        height += std::max({row.label.height, row.normal.height, row.large.height}) + kGap;
        rows.push_back(std::move(row));
    }
    GrayImage image;
    image.width = kMargin + labelWidth + kGap + normalWidth + kGap + largeWidth + kMargin;
    // The loop added a gap after the last row as well; the bottom margin replaces it. Rows 20 and
    // 30 high give 8 + 36 + 46 = 90, then 90 - 16 + 8 = 82.
    image.height = height - kGap + kMargin;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    int top = kMargin;
    for (const Row& row : rows) {
        const int rowHeight = std::max({row.label.height, row.normal.height, row.large.height});
        // An odd remainder goes below: a picture 20 high in a row of 31 gets 5 blank lines above
        // and 6 under it.
        const auto centred = [&](const Picture& picture) { return top + (rowHeight - picture.height) / 2; };
        Blit(row.label, kMargin, centred(row.label), image);
        Blit(row.normal, kMargin + labelWidth + kGap, centred(row.normal), image);
        Blit(row.large, kMargin + labelWidth + kGap + normalWidth + kGap, centred(row.large), image);
        top += rowHeight + kGap;
    }
    return image;
}

bool WriteGrayImagePng(const GrayImage& image, const std::string& path) {
    return WriteGrayPng(image.pixels.data(), image.width, image.height, path);
}

// Returns false and leaves the image as it was when the PNG cannot be loaded. Cairo hands back a
// surface object even then, so it is destroyed on that path too.
bool ReadGrayImagePng(const std::string& path, GrayImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // Redrawing onto an RGB24 surface gives 32-bit pixels whatever format the PNG was loaded in,
    // which the word-wise reading below needs.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
                                                      cairo_image_surface_get_height(surface));
    cairo_t* context = cairo_create(rgb);
    // White goes down first, so transparent parts of the PNG come out as paper and not as black.
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);
    cairo_set_source_surface(context, surface, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(rgb);
    image.width = cairo_image_surface_get_width(rgb);
    image.height = cairo_image_surface_get_height(rgb);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    // The stride counts bytes and may exceed width * 4, so each row is found through it.
    const int stride = cairo_image_surface_get_stride(rgb);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            // Takes the green byte, which equals red and blue in a gray picture, and inverts it:
            // white 255 becomes 0, black 0 becomes 255.
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = static_cast<std::uint8_t>(255u - ((row[x] >> 8) & 0xFF));
        }
    }
    cairo_surface_destroy(rgb);
    cairo_surface_destroy(surface);
    return true;
}
