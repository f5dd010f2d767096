// Small derived pictures: the pressed look of a button picture, for one.
#pragma once

#include "graphics/color.h"
#include "graphics/image.h"

namespace gfx {

// `color` laid over the picture's own pixels (transparent parts stay
// transparent); caps and scale are kept.
Image imageWithOverlay(const Image& image, const Color& color);
// The picture with its opacity multiplied by `alpha`.
Image imageWithAlpha(const Image& image, double alpha);

}  // namespace gfx
