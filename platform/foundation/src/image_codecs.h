// PNG (through Cairo) and JPEG (through libjpeg-turbo) decoders.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/image.h"

namespace foundation {

// Larger images are refused before decoding: nothing the program shows comes
// near this, and a damaged header must not make us allocate gigabytes.
constexpr std::uint32_t kMaxImageSide = 8192;

bool looksLikePng(std::span<const std::uint8_t> bytes);
bool looksLikeJpeg(std::span<const std::uint8_t> bytes);
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes);
std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace foundation
