// The floor the program's start is measured against: a program that links
// the same libraries as zorvex and, started as `start_floor --headless
// --snapshot FILE`, writes one picture of the window's size and ends. What
// zorvex takes over this is its own start: reading the bundle and the
// user's files, building the screens and drawing the first frame.
#include <cstdio>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/context.h"

int main(int argc, char** argv) {
    std::string target;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--snapshot") target = argv[i + 1];
    if (target.empty()) {
        std::fprintf(stderr, "usage: start_floor --headless --snapshot FILE\n");
        return 2;
    }
    gfx::Bitmap frame(gfx::Size{320, 480}, 2);
    gfx::Context(frame).fillRect(gfx::Rect(0, 0, 320, 480));
    // Written as zorvex writes its snapshot.
    return frame.writePng(target) ? 0 : 1;
}
