// Compares a rendered picture with a golden PNG in the golden/ folder beside
// the test's sources,
// allowing for the small differences font rendering brings between machines.
// ZORVEX_UPDATE_GOLDEN=1 rewrites the golden instead; a missing golden fails
// and leaves the picture next to where it belongs, to be looked at.
#pragma once

#include <string>

#include "graphics/image.h"

namespace testing_support {

// Channel differences above this count as a changed pixel.
inline constexpr int kPixelTolerance = 40;
// Share of changed pixels allowed.
inline constexpr double kChangedShare = 0.006;

void expectMatchesGolden(const gfx::Image& actual, const std::string& name);

}  // namespace testing_support
