// The rasterizer's C-style entry points, as the views call them.
#include <cstring>

#include "rasterizer.h"
#include "symbols.h"
#include "tex/tex.h"

int RasterizeLatex(const char* text, const char* /*fileName: nothing is written*/, int* width, int* height,
                   TexRaster** raster) {
    if (text == nullptr) return kTexBadArgument;
    // strnlen reads no further than the limit, so longer text is cut there and a buffer of that
    // length needs no terminator.
    const std::size_t length = strnlen(text, static_cast<std::size_t>(kTexMaxTextBytes));
    return tex::Rasterizer::Shared()->rasterize(std::string_view(text, length), width, height, raster);
}

// The pointer belongs to the raster and is invalid after FreeRaster.
unsigned char* RasterPixels(TexRaster* raster) {
    return raster == nullptr || raster->bits.empty() ? nullptr : raster->bits.data();
}

// Deleting null does nothing, and the result is 1 either way.
int FreeRaster(TexRaster* raster) {
    delete raster;
    return 1;
}

const unsigned char* RasterSmoothPixels(TexRaster* raster) {
    if (raster == nullptr || !raster->owner) return nullptr;
    return raster->owner->smoothPixels(*raster);
}

// The name is given without its backslash.
int TexKnowsCommand(const char* name) { return name != nullptr && tex::FindCommand(name) != nullptr ? 1 : 0; }
