// The floor the program's start is measured against: a program that links
// the same libraries as zorvex and, started as `start_floor --headless
// --snapshot FILE`, writes one picture of the window's size and ends. What
// zorvex takes over this is its own start: reading the bundle and the
// user's files, building the screens and drawing the first frame.
//
// With --text it also draws one line in each of the three faces the first
// screen uses, with the system's fonts set up first thing as zorvex does:
// the part of any start that shows text, which no work of zorvex's own can
// take away (reading the font configuration, finding and loading each face).
#include <cstdio>
#include <initializer_list>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/text_metrics.h"

int main(int argc, char** argv) {
    std::string target;
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--snapshot" && i + 1 < argc) target = argv[++i];
        if (arg == "--text") text = true;
    }
    if (target.empty()) {
        std::fprintf(stderr, "usage: start_floor --headless [--text] --snapshot FILE\n");
        return 2;
    }
    if (text) gfx::prepareFonts();
    gfx::Bitmap frame(gfx::Size{320, 480}, 2);
    gfx::Context context(frame);
    context.fillRect(gfx::Rect(0, 0, 320, 480));
    if (text) {
        // The status strip's page name and the display's number and label.
        context.setFillColor(gfx::Color::rgb255(255, 255, 255));
        struct Line {
            const char* words;
            const char* family;
            double size;
            double top;
        };
        for (const Line& line : {Line{"Basic", "DejaVu Sans", 13, 4}, Line{"1234567890", "Liberation Sans", 30, 40},
                                 Line{"DEG", "Liberation Sans", 13, 90}})
            context.drawText(line.words, gfx::Point{8, line.top}, gfx::Font::named(line.family, line.size));
    }
    // Written as zorvex writes its snapshot.
    return frame.writePng(target) ? 0 : 1;
}
