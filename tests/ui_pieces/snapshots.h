// Pictures of rendered screens, checked against small golden PNGs in
// the golden/ folder beside the test's sources (the folder the test runs
// in), with a tolerance for font rendering. With
// ZORVEX_UPDATE_GOLDEN=1 the golden is (re)written instead.
#pragma once

#include <string>

#include "graphics/image.h"

namespace pieces_test {

void expectLooksLike(const gfx::Image& picture, const std::string& name);

}  // namespace pieces_test
