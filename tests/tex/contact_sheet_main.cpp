// Writes the contact sheet to the PNG named on the command line, for a look
// at the rasterizer's output and for refreshing the golden image.
#include <cstdio>

#include "contact_sheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tex-contact-sheet out.png\n");
        return 2;
    }
    const GrayImage sheet = BuildContactSheet();
    if (!WriteGrayImagePng(sheet, argv[1])) {
        std::fprintf(stderr, "tex-contact-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[1], sheet.width, sheet.height);
    return 0;
}
