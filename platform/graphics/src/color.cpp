/*
 * Packs floating-point colours into 0xAARRGGBB words, clamping each channel to 0..1 and rounding
 * (0.5 gives 128), and blends two colours channel by channel without clamping.
 */
#include "graphics/color.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {
uint32_t channelByte(double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
}  // namespace

uint32_t Color::argb() const {
    return channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(b);
}

Color lerp(const Color& f, const Color& t, double k) {
    auto mix = [k](double x, double y) { return x + (y - x) * k; };
    return {mix(f.r, t.r), mix(f.g, t.g), mix(f.b, t.b), mix(f.a, t.a)};
}

}  // namespace gfx
