// Soft shadows: a blur of an 8-bit alpha mask.
#pragma once

#include <cstdint>

namespace gfx {

// Three box passes each way approximate a Gaussian with deviation `sigma`
// pixels. Works in place on a w × h mask with the given row stride.
void blurAlphaMask(uint8_t* data, int width, int height, int stride, double sigma);

}  // namespace gfx
