/*
 * Cuts rectangles out of image files and keeps the parts in memory under a key naming the screen,
 * the file stamps and the rectangles, so a replaced file leads to a new key. cutAhead starts the
 * cutting on a thread of its own; find waits for that thread, stores its parts and hands them out.
 * The maps have no lock: a worker writes only its own slot's cut, which is read after the join.
 */
#include "keyboard/strip_parts_cache.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/image.h"
#include "ui/image_loading.h"

namespace {

// "size:time" of a file, or "-" when there is none: enough to tell a file
// replaced on disk from the one that was cut.
std::string FileStamp(const std::string& path) {
    // The error_code overloads return instead of throwing, so a file that vanishes between the two
    // calls gives "-" too.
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
    // Four %g values take at most 13 characters each: with three spaces, the newline and the
    // closing null that is 57, so 64 holds either format.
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

std::optional<std::vector<std::optional<foundation::Image>>> CutStripParts(const std::vector<std::string>& files,
                                                                          const std::vector<gfx::Rect>& rects) {
    std::vector<foundation::Rect> parts;
    parts.reserve(rects.size());
    for (const gfx::Rect& r : rects) parts.push_back({r.x(), r.y(), r.width(), r.height()});
    // Order matters: the first file that yields a cut wins, and later ones are not opened.
    for (const std::string& file : files)
        if (auto cut = foundation::Image::partsOfFile(file, parts)) return cut;
    return std::nullopt;
}

StripPartsCache& StripPartsCache::shared() {
    static StripPartsCache cache;
    return cache;
}

StripPartsCache::~StripPartsCache() {
    // The workers read files and write only their own results: each is let
    // finish before the cache goes.
    for (auto& [key, ahead] : ahead_) ahead->worker.join();
}

void StripPartsCache::cutAhead(const std::string& key, std::vector<std::string> files, std::vector<gfx::Rect> rects) {
    if (rects.empty() || kept_.contains(key) || ahead_.count(key)) return;
    auto ahead = std::make_unique<Ahead>();
    // The object stays at this address when the unique_ptr moves into the map, so the worker may
    // write to it before or after that.
    Ahead* slot = ahead.get();
    try {
        slot->worker = std::thread([slot, files = std::move(files), rects = std::move(rects)] {
            slot->cut = CutStripParts(files, rects);
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the layout cuts the parts itself, as without
    }
    // Entered only once the thread runs: settle, clear and the destructor join every entry without
    // asking whether it is joinable.
    ahead_.emplace(key, std::move(ahead));
    ++begunAhead_;
}

// A failed cut stores nothing, so find then returns nullopt.
void StripPartsCache::settle(const std::string& key, Ahead& ahead) {
    ahead.worker.join();
    if (!ahead.cut) return;
    std::vector<ui::Image> parts;
    parts.reserve(ahead.cut->size());
    for (auto& part : *ahead.cut) parts.push_back(ui::imageFrom(std::move(part)));
    store(key, std::move(parts));
}

std::optional<std::vector<ui::Image>> StripPartsCache::find(const std::string& key) {
    if (auto pending = ahead_.find(key); pending != ahead_.end()) {
        settle(key, *pending->second);
        // Erased even after a failed cut, since a thread can be joined only once; cutAhead may
        // then try the key again.
        ahead_.erase(pending);
    }
    if (const std::vector<ui::Image>* parts = kept_.find(key)) return *parts;
    return std::nullopt;
}

void StripPartsCache::store(const std::string& key, std::vector<ui::Image> parts) {
    // Counted before the move, which may leave parts empty.
    const std::size_t bytes = PixelBytes(parts);
    kept_.store(key, std::move(parts), bytes);
}

void StripPartsCache::clear() {
    for (auto& [key, ahead] : ahead_) ahead->worker.join();
    ahead_.clear();
    kept_.clear();
}
