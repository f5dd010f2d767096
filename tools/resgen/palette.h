// The colours of the shell's pictures: a dark graphite ground, grey for
// things at rest and the menu's cyan for the pressed and chosen state.
#pragma once

#include "graphics/color.h"

namespace resgen::palette {

inline constexpr gfx::Color kGround = gfx::Color::rgb255(39, 41, 46);
inline constexpr gfx::Color kGroundDark = gfx::Color::rgb255(27, 29, 33);
inline constexpr gfx::Color kGroundLight = gfx::Color::rgb255(54, 57, 64);
inline constexpr gfx::Color kRest = gfx::Color::rgb255(167, 169, 172);
inline constexpr gfx::Color kAccent = gfx::Color::rgb255(0, 204, 255);
inline constexpr gfx::Color kAccentDeep = gfx::Color::rgb255(0, 92, 122);
inline constexpr gfx::Color kWarm = gfx::Color::rgb255(255, 184, 64);
inline constexpr gfx::Color kPaper = gfx::Color::rgb255(236, 239, 244);
inline constexpr gfx::Color kInk = gfx::Color::rgb255(40, 48, 62);

}  // namespace resgen::palette
