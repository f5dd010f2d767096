#include "foundation/decoded_pictures.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace foundation {

struct DecodedPictures::Kept {
    std::vector<std::uint8_t> bytes;
    Image image;
    std::uint64_t lastUse = 0;
    std::size_t size() const { return bytes.size() + image.pixels().size() * sizeof(std::uint32_t); }
};

struct DecodedPictures::State {
    std::size_t largest;
    std::size_t budget;
    mutable std::mutex mutex;
    std::map<std::string, Kept> kept;
    std::size_t total = 0;
    std::uint64_t uses = 0;

    void drop(std::map<std::string, Kept>::iterator it) {
        total -= it->second.size();
        kept.erase(it);
    }
};

DecodedPictures::DecodedPictures(std::size_t largestBytes, std::size_t budgetBytes)
    : state_(new State{largestBytes, budgetBytes, {}, {}, 0, 0}) {}

DecodedPictures::~DecodedPictures() = default;

DecodedPictures& DecodedPictures::shared() {
    // Pictures of a pad key, a list's marks or a form's box are a few
    // kilobytes to a few hundred; the pages' backgrounds, a megabyte or
    // more each and loaded once a page, are not kept. Never destroyed: a
    // worker may still load a picture while the process exits.
    static DecodedPictures* pictures = new DecodedPictures(1u << 20, 32u << 20);
    return *pictures;
}

std::optional<Image> DecodedPictures::find(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->kept.find(path);
    if (it == state_->kept.end()) return std::nullopt;
    if (!std::equal(bytes.begin(), bytes.end(), it->second.bytes.begin(), it->second.bytes.end())) {
        state_->drop(it);
        return std::nullopt;
    }
    it->second.lastUse = ++state_->uses;
    return it->second.image;
}

void DecodedPictures::keep(const std::string& path, std::span<const std::uint8_t> bytes, const Image& image) {
    const std::size_t pixels = image.pixels().size() * sizeof(std::uint32_t);
    if (image.empty() || pixels > state_->largest || pixels + bytes.size() > state_->budget) return;
    std::lock_guard lock(state_->mutex);
    if (const auto it = state_->kept.find(path); it != state_->kept.end()) state_->drop(it);
    Kept entry{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), image, ++state_->uses};
    const std::size_t size = entry.size();
    while (!state_->kept.empty() && state_->total + size > state_->budget) {
        auto oldest = std::min_element(state_->kept.begin(), state_->kept.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        state_->drop(oldest);
    }
    state_->total += size;
    state_->kept.emplace(path, std::move(entry));
}

std::size_t DecodedPictures::keptBytes() const {
    std::lock_guard lock(state_->mutex);
    return state_->total;
}

}  // namespace foundation
