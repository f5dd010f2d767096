// Compares a rendered picture with a golden PNG in the golden/ folder beside
// the test's sources, allowing for the small differences font rendering
// brings between machines. ZORVEX_UPDATE_GOLDEN=1 rewrites the golden
// instead; a missing or different golden fails and leaves the picture in
// failed-pictures/ beside the test program, to be looked at.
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
