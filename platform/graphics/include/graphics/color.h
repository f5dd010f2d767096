// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
#pragma once

#include <cstdint>

namespace gfx {

struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // From 0..255 channel bytes, the way skins and layouts write colours.
    static constexpr Color rgb255(int r, int g, int b, double alpha = 1) {
        return {r / 255.0, g / 255.0, b / 255.0, alpha};
    }
    static constexpr Color white(double level, double alpha = 1) { return {level, level, level, alpha}; }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2 / 3.0, 2 / 3.0, 2 / 3.0, 1}; }
    static constexpr Color darkGray() { return {1 / 3.0, 1 / 3.0, 1 / 3.0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr bool isClear() const { return a <= 0; }
    constexpr bool isOpaque() const { return a >= 1; }

    // Packed 0xAARRGGBB, straight alpha (handy for tests and tables).
    uint32_t argb() const;
};

// Channel-wise blend, used by colour animations.
Color lerp(const Color& from, const Color& to, double t);

}  // namespace gfx
