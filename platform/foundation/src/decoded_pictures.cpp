#include "foundation/decoded_pictures.h"

#include <algorithm>

namespace foundation {

DecodedPictures::DecodedPictures(std::size_t largestBytes, std::size_t budgetBytes)
    : largest_(largestBytes), kept_(budgetBytes) {}

DecodedPictures& DecodedPictures::shared() {
    // Pictures of a pad key, a list's marks or a form's box are a few
    // kilobytes to a few hundred; the pages' backgrounds, a megabyte or
    // more each and loaded once a page, are not kept. Never destroyed: a
    // worker may still load a picture while the process exits.
    static DecodedPictures* pictures = new DecodedPictures(1u << 20, 32u << 20);
    return *pictures;
}

std::optional<Image> DecodedPictures::find(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    const Kept* kept = kept_.find(path);
    if (!kept) return std::nullopt;
    if (!std::equal(bytes.begin(), bytes.end(), kept->bytes.begin(), kept->bytes.end())) {
        kept_.erase(path);
        return std::nullopt;
    }
    return kept->image;
}

void DecodedPictures::keep(const std::string& path, std::span<const std::uint8_t> bytes, const Image& image) {
    const std::size_t pixels = image.pixels().size() * sizeof(std::uint32_t);
    if (image.empty() || pixels > largest_) return;
    std::lock_guard lock(mutex_);
    kept_.store(path, Kept{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), image}, bytes.size() + pixels);
}

std::size_t DecodedPictures::keptBytes() const {
    std::lock_guard lock(mutex_);
    return kept_.bytes();
}

}  // namespace foundation
