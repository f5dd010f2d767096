#include "keyboard/strip_parts_cache.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/image.h"

namespace {

// "size:time" of a file, or "-" when there is none: enough to tell a file
// replaced on disk from the one that was cut.
std::string FileStamp(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "-";
    const auto changed = std::filesystem::last_write_time(path, ec);
    if (ec) return "-";
    return std::to_string(size) + ":" + std::to_string(changed.time_since_epoch().count());
}

std::size_t PixelBytes(const std::vector<ui::Image>& parts) {
    std::size_t bytes = 0;
    for (const ui::Image& part : parts)
        bytes += static_cast<std::size_t>(part.pixelWidth()) * static_cast<std::size_t>(part.pixelHeight()) * 4;
    return bytes;
}

}  // namespace

std::string StripPartsKey(const std::vector<std::string>& files, const std::vector<gfx::Rect>& rects) {
    const foundation::ScreenMetrics screen = foundation::screenMetrics();
    char number[64];
    std::snprintf(number, sizeof number, "%g %g %g", screen.scale, screen.widthPoints, screen.heightPoints);
    std::string key = number;
    // Every name the screen's loader may take for each file, as it tries them.
    for (const std::string& file : files)
        for (const std::string& name : {foundation::insertBeforeExtension(file, "-568h@2x"),
                                        foundation::insertBeforeExtension(file, "@2x"), file})
            key += "\n" + name + " " + FileStamp(name);
    for (const gfx::Rect& r : rects) {
        std::snprintf(number, sizeof number, "\n%g %g %g %g", r.x(), r.y(), r.width(), r.height());
        key += number;
    }
    return key;
}

StripPartsCache& StripPartsCache::shared() {
    static StripPartsCache cache;
    return cache;
}

std::optional<std::vector<ui::Image>> StripPartsCache::find(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.parts;
}

void StripPartsCache::store(const std::string& key, std::vector<ui::Image> parts) {
    const std::size_t bytes = PixelBytes(parts);
    if (bytes > kBudgetBytes) return;
    if (auto it = entries_.find(key); it != entries_.end()) {
        bytes_ -= it->second.bytes;
        ages_.erase(it->second.age);
        entries_.erase(it);
    }
    while (bytes_ + bytes > kBudgetBytes && !ages_.empty()) {
        auto oldest = entries_.find(ages_.back());
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
        ages_.pop_back();
    }
    ages_.push_front(key);
    entries_[key] = Entry{std::move(parts), bytes, ages_.begin()};
    bytes_ += bytes;
}

void StripPartsCache::clear() {
    entries_.clear();
    ages_.clear();
    bytes_ = 0;
}
