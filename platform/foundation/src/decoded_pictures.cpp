#include "foundation/decoded_pictures.h"

#include <algorithm>

#include "bytes_key.h"

namespace foundation {

DecodedPictures::DecodedPictures(std::size_t largestBytes, std::size_t budgetBytes)
    : largest_(largestBytes), kept_(budgetBytes) {}

DecodedPictures& DecodedPictures::shared() {
    // Pictures of a pad key, a list's marks or a form's box are a few
    // kilobytes to a few hundred; a page's background, 640 by 1136 pixels on
    // the tall screen, is 2.9 MB, decoded again each time its page opens.
    // Never destroyed: a worker may still load a picture while the process
    // exits.
    static DecodedPictures* pictures = new DecodedPictures(4u << 20, 32u << 20);
    return *pictures;
}

std::optional<Image> DecodedPictures::find(std::span<const std::uint8_t> bytes) {
    const std::string key = keyOfBytes(bytes);
    std::lock_guard lock(mutex_);
    const Kept* kept = kept_.find(key);
    if (!kept || !std::equal(bytes.begin(), bytes.end(), kept->bytes.begin(), kept->bytes.end())) return std::nullopt;
    return kept->image;
}

void DecodedPictures::keep(std::span<const std::uint8_t> bytes, const Image& image) {
    const std::size_t pixels = image.pixels().size() * sizeof(std::uint32_t);
    if (image.empty() || pixels > largest_) return;
    const std::string key = keyOfBytes(bytes);
    std::lock_guard lock(mutex_);
    kept_.store(key, Kept{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), image}, bytes.size() + pixels);
}

std::size_t DecodedPictures::keptBytes() const {
    std::lock_guard lock(mutex_);
    return kept_.bytes();
}

}  // namespace foundation
