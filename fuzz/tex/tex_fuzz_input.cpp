#include "tex_fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tex/tex.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "rasterizer contract broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

void FuzzTexInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // stops at an embedded NUL when read
    int width = -1, height = -1;
    TexRaster* raster = nullptr;
    const int status = RasterizeLatex(text.c_str(), "tmp.gif", &width, &height, &raster);
    if (status != kTexOk) {
        Check(width == -1 && height == -1 && raster == nullptr, "a failure touched the outputs");
        return;
    }
    Check(raster != nullptr && width > 0 && height > 0 && width % 8 == 0, "bad bitmap size");
    Check(static_cast<long>(width) * height <= kTexMaxPixels, "bitmap over the size limit");
    const unsigned char* bits = RasterPixels(raster);
    Check(bits != nullptr, "no pixels");
    // Touch every byte so the sanitizers see any short buffer.
    unsigned sum = 0;
    for (long i = 0; i < static_cast<long>(width / 8) * height; ++i) sum += bits[i];
    (void)sum;
    if (size > 0 && (data[0] & 1) != 0) {
        const unsigned char* smooth = RasterSmoothPixels(raster);
        if (smooth != nullptr) sum += smooth[static_cast<long>(2 * width) * (2 * height) - 1];
    }
    Check(FreeRaster(raster) == 1, "FreeRaster did not return 1");
}
