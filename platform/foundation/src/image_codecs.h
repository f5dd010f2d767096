// PNG (through libpng, or Cairo for the rarer kinds) and JPEG (through
// libjpeg-turbo) decoders.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/image.h"

namespace foundation {

// Larger images are refused before decoding: nothing the program shows comes
// near this, and a damaged header must not make us allocate gigabytes.
constexpr std::uint32_t kMaxImageSide = 8192;
// The limits of every other thing a picture file may claim: a PNG chunk's
// bytes (an RGBA row of the largest side needs 32 KB a row, compressed in
// chunks of a few hundred KB; text and colour profiles far less), the count
// of its ancillary chunks kept, a JPEG's working memory (a progressive
// picture of the largest side holds its coefficients whole) and its scans.
constexpr std::uint32_t kMaxPngChunkBytes = 8 * 1024 * 1024;
constexpr std::uint32_t kMaxPngAncillaryChunks = 256;
constexpr long kMaxJpegWorkingBytes = 512L * 1024 * 1024;
constexpr int kMaxJpegScans = 1000;

bool looksLikePng(std::span<const std::uint8_t> bytes);
bool looksLikeJpeg(std::span<const std::uint8_t> bytes);
// A PNG whose chunks all lie within its bytes, each whole (CRC), to its end
// chunk, or a JPEG that ends with its end marker: what a copy of a picture
// must be to be taken as it is, without decoding it.
bool looksWhole(std::span<const std::uint8_t> bytes);
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes);
std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes);

// A part of a picture in whole pixels, inside it.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The whole pixels covering `rect` (pixels, either corner first), clipped to a
// picture of `width` x `height`; nullopt when nothing is left.
std::optional<PixelRect> coveringPixels(const Rect& rect, int width, int height);

// Cuts `parts` out of a PNG, decoding its rows only down to the lowest part
// and never holding the whole picture: each part is filled from the rows as
// they come. The parts come back in order, with scale 1 (nullopt for a part
// outside the picture). nullopt when the bytes are no PNG that decodes.
std::optional<std::vector<std::optional<Image>>> cutPngParts(std::span<const std::uint8_t> bytes,
                                                             std::span<const Rect> parts);

}  // namespace foundation
