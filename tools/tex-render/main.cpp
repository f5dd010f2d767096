// tex-render: typesets a LaTeX math text and writes it as a PNG.
//
//   tex-render [--smooth] [--zoom N] 'LaTeX text' out.png
//
// The default output is the 1-bit bitmap, each pixel drawn N times N (N = 1
// unless --zoom is given); --smooth writes the anti-aliased picture at twice
// the resolution instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "png_writer.h"
#include "tex/tex.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tex-render [--smooth] [--zoom N] 'LaTeX text' out.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool smooth = false;
    int zoom = 1;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--smooth") == 0) {
            smooth = true;
        } else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc) {
            zoom = std::atoi(argv[++i]);
            if (zoom < 1 || zoom > 16) return Usage();
        } else {
            return Usage();
        }
    }
    if (argc - i != 2) return Usage();
    const char* text = argv[i];
    const std::string path = argv[i + 1];

    int width = 0, height = 0;
    TexRaster* raster = nullptr;
    const int status = RasterizeLatex(text, "tmp.gif", &width, &height, &raster);
    if (status != kTexOk) {
        std::fprintf(stderr, "tex-render: cannot typeset the text (status %d)\n", status);
        return 1;
    }
    bool written = false;
    if (smooth) {
        written = WriteGrayPng(RasterSmoothPixels(raster), 2 * width, 2 * height, path);
    } else {
        written = WriteMonoPng(RasterPixels(raster), width, height, zoom, path);
    }
    FreeRaster(raster);
    if (!written) {
        std::fprintf(stderr, "tex-render: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", path.c_str(), width, height);
    return 0;
}
