// The colour record the plot views pass around: components 0 to 255 in the
// order red, blue, green, and an alpha of 0 to 1.
#pragma once

#include <cstdint>

#include "graphics/color.h"

struct GraphColor {
    std::uint8_t red = 0;
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    float alpha = 1;

    static constexpr GraphColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a = 1) {
        GraphColor c;
        c.red = r;
        c.green = g;
        c.blue = b;
        c.alpha = a;
        return c;
    }
    gfx::Color toColor() const { return gfx::Color::rgb255(red, green, blue, alpha); }
    gfx::Color opaque() const { return gfx::Color::rgb255(red, green, blue, 1); }
    bool operator==(const GraphColor&) const = default;
};
