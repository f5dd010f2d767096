// One fuzz input for the rasterizer: the bytes as a LaTeX text, typeset, with
// the bitmap contract checked on every success. A broken contract aborts.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzTexInput(const std::uint8_t* data, std::size_t size);
