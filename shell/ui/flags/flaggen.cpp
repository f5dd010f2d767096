// flaggen FOLDER: draws the flag pictures of the language page into FOLDER,
// one per language the bundle ships ("English.png", "German.png"), each in
// the screen's two variants (30 x 20 points at 1 and 2 pixels per point).
// The designs are the public flag patterns, drawn here from their
// proportions; the output is the same on every run.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/context.h"

namespace {

constexpr gfx::Size kFlagSize{30, 20};

// The flag of the United Kingdom on a 60 x 30 grid: the saltires of St
// Andrew and St Patrick (the red counterchanged: it lies below the white
// centre line in the hoist half, above it in the fly half), and the cross of
// St George with its white border.
void drawUnionFlag(gfx::Context& ctx) {
    const gfx::Color blue = gfx::Color::rgb255(1, 33, 105);
    const gfx::Color red = gfx::Color::rgb255(200, 16, 46);
    const gfx::Color white = gfx::Color::whiteColor();
    ctx.scaleBy(kFlagSize.width / 60, kFlagSize.height / 30);
    ctx.setFillColor(blue);
    ctx.fillRect({0, 0, 60, 30});

    struct Quarter {
        gfx::Rect area;
        gfx::Point from, to;  // the diagonal through it
        double redSide;       // +1: the red lies below the diagonal
    };
    const Quarter quarters[] = {
        {{0, 0, 30, 15}, {0, 0}, {60, 30}, +1},
        {{0, 15, 30, 15}, {0, 30}, {60, 0}, +1},
        {{30, 0, 30, 15}, {0, 30}, {60, 0}, -1},
        {{30, 15, 30, 15}, {0, 0}, {60, 30}, -1},
    };
    ctx.setLineCap(gfx::LineCap::Square);
    for (const Quarter& q : quarters) {
        ctx.save();
        ctx.clipToRect(q.area);
        ctx.setStrokeColor(white);
        ctx.setLineWidth(6);
        ctx.strokeLine(q.from, q.to);
        // The unit normal of the diagonal that points down the flag.
        const double dx = q.to.x - q.from.x, dy = q.to.y - q.from.y;
        const double length = std::hypot(dx, dy);
        double nx = -dy / length, ny = dx / length;
        if (ny < 0) nx = -nx, ny = -ny;
        const double shift = q.redSide;  // the red band runs from the line to 2 units off it
        ctx.setStrokeColor(red);
        ctx.setLineWidth(2);
        ctx.strokeLine({q.from.x + nx * shift, q.from.y + ny * shift}, {q.to.x + nx * shift, q.to.y + ny * shift});
        ctx.restore();
    }
    ctx.setFillColor(white);
    ctx.fillRect({25, 0, 10, 30});
    ctx.fillRect({0, 10, 60, 10});
    ctx.setFillColor(red);
    ctx.fillRect({27, 0, 6, 30});
    ctx.fillRect({0, 12, 60, 6});
}

// Three equal bands, black, red and gold.
void drawGermanFlag(gfx::Context& ctx) {
    const gfx::Color bands[] = {gfx::Color::rgb255(0, 0, 0), gfx::Color::rgb255(221, 0, 0),
                                gfx::Color::rgb255(255, 206, 0)};
    const double band = kFlagSize.height / 3;
    for (int k = 0; k < 3; ++k) {
        ctx.setFillColor(bands[k]);
        ctx.fillRect({0, band * k, kFlagSize.width, band});
    }
}

struct Flag {
    const char* language;
    void (*draw)(gfx::Context&);
};

const Flag kFlags[] = {
    {"English", drawUnionFlag},
    {"German", drawGermanFlag},
};

bool writeFlag(const Flag& flag, double scale, const std::filesystem::path& file) {
    gfx::Bitmap picture(kFlagSize, scale);
    {
        gfx::Context ctx(picture);
        ctx.save();
        flag.draw(ctx);
        ctx.restore();
        // A fine dark edge keeps light flags apart from the white row.
        ctx.setStrokeColor(gfx::Color(0, 0, 0, 0.35));
        ctx.setLineWidth(1 / scale);
        ctx.strokeRect({0.5 / scale, 0.5 / scale, kFlagSize.width - 1 / scale, kFlagSize.height - 1 / scale});
    }
    return picture.writePng(file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: flaggen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Flag& flag : kFlags) {
        const std::string name = flag.language;
        if (!writeFlag(flag, 1, folder / (name + ".png")) || !writeFlag(flag, 2, folder / (name + "@2x.png"))) {
            std::fprintf(stderr, "flaggen: cannot write the flag of %s into %s\n", flag.language,
                         folder.string().c_str());
            return 1;
        }
    }
    return 0;
}
