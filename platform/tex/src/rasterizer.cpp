/*
 * Runs the pipeline from LaTeX text to a 1-bit bitmap, and on request to a smooth one. rasterize
 * parses into tree_, lays that out into the raster's own drawing items, measures their ink and
 * paints them. The TexRaster keeps the items, the origin and its owner, so that smoothPixels can
 * repaint at twice the size. Both take mutex_, because callers share tree_ and the glyph cache.
 */
#include "rasterizer.h"

#include <cstdlib>

#include "font_locator.h"
#include "layout.h"
#include "parser.h"
#include "render.h"

namespace tex {
namespace {

constexpr float kSmoothScale = 2.0f;

}  // namespace

// The cache is built on *font_, so font_ has to be set first; the members' declaration order also
// destroys the cache before the font.
Rasterizer::Rasterizer(std::unique_ptr<MathFont> font) : font_(std::move(font)) {
    if (font_) cache_ = std::make_unique<GlyphCache>(*font_);
}

// std::make_shared cannot reach the private constructor, hence the plain new. The shared_ptr is
// what shared_from_this relies on later.
std::shared_ptr<Rasterizer> Rasterizer::Create(std::unique_ptr<MathFont> font) {
    return std::shared_ptr<Rasterizer>(new Rasterizer(std::move(font)));
}

std::shared_ptr<Rasterizer> Rasterizer::Shared() {
    // The static is initialised once, even with concurrent first calls, so later changes to the
    // environment variable have no effect.
    static const std::shared_ptr<Rasterizer> shared =
        Create(MathFont::OpenFirstUsable(MathFontCandidates(std::getenv("ZORVEX_MATH_FONT"), DefaultMathFontPaths())));
    return shared;
}

// The three outputs are written only when the result is kTexOk.
int Rasterizer::rasterize(std::string_view text, int* width, int* height, TexRaster** raster) {
    if (width == nullptr || height == nullptr || raster == nullptr) return kTexBadArgument;
    if (text.size() > static_cast<std::size_t>(kTexMaxTextBytes)) text = text.substr(0, kTexMaxTextBytes);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!font_) return kTexNoFont;
    if (!ParseLatex(text, kTexMaxNesting, tree_)) return kTexTooDeep;

    auto result = std::make_unique<TexRaster>();
    Layout layout(*font_, tree_, result->items);
    const Box box = layout.run();
    PixelRect ink;
    if (!InkBounds(result->items, box, *cache_, GlyphMode::kMono, 1.0f, ink) || ink.width() <= 0 || ink.height() <= 0) {
        return kTexNothingToDraw;
    }
    // Every bitmap is a whole number of bytes wide, the picture centred.
    const long inkWidth = ink.width();
    // An ink width of 13 pads to 16; of the 3 spare columns, one goes to the left and two to the
    // right.
    const long paddedWidth = (inkWidth + 7) / 8 * 8;
    if (paddedWidth > kTexMaxPixels || ink.height() > kTexMaxPixels || paddedWidth * ink.height() > kTexMaxPixels) {
        return kTexTooLarge;
    }
    PixelRect canvas = ink;
    canvas.left -= (paddedWidth - inkWidth) / 2;
    canvas.right = canvas.left + paddedWidth;
    PaintMono(result->items, *cache_, canvas, result->bits);

    result->width = static_cast<int>(paddedWidth);
    result->height = static_cast<int>(canvas.height());
    result->missing = layout.missingCount();
    result->owner = shared_from_this();
    result->originX = canvas.left;
    result->originY = canvas.top;
    *width = result->width;
    *height = result->height;
    *raster = result.release();
    return kTexOk;
}

const unsigned char* Rasterizer::smoothPixels(TexRaster& raster) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!raster.smoothPainted) {
        // Set before the size check, so a picture that is too large is not tried again and stays
        // null.
        raster.smoothPainted = true;
        const long scale = static_cast<long>(kSmoothScale);
        if (cache_ && static_cast<long>(raster.width) * raster.height * scale * scale <= kTexMaxPixels) {
            PixelRect canvas;
            canvas.left = raster.originX * scale;
            canvas.top = raster.originY * scale;
            canvas.right = canvas.left + raster.width * scale;
            canvas.bottom = canvas.top + raster.height * scale;
            PaintGray(raster.items, *cache_, kSmoothScale, canvas, raster.smooth);
        }
    }
    return raster.smooth.empty() ? nullptr : raster.smooth.data();
}

}  // namespace tex
