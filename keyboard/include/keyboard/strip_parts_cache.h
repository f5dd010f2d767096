// Key pictures cut from the keyboards' picture strips, kept for the whole
// program. Every page builds its keyboard from the same few strips, and each
// build decoded them again: a sixth of the time a page took to open, and of
// a session that goes from page to page. The pictures share their pixels
// with the keys that show them, so a kept part costs nothing while a key
// shows it.
//
//   const std::string key = StripPartsKey(files, rects);
//   if (auto parts = StripPartsCache::shared().find(key)) ...;
//   StripPartsCache::shared().store(key, parts);
//
// A key names the files the parts may come from together with each file's
// size and time of change, and the parts' rectangles: a strip replaced on
// disk, another skin or another screen is another key. At most kBudgetBytes
// of pixels are kept; the parts used longest ago go first.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/geometry.h"
#include "ui/types.h"

// The cache key of the parts `rects` (points) cut from the first of `files`
// that loads, on the current screen.
std::string StripPartsKey(const std::vector<std::string>& files, const std::vector<gfx::Rect>& rects);

class StripPartsCache {
public:
    static constexpr std::size_t kBudgetBytes = 24u << 20;

    static StripPartsCache& shared();

    std::optional<std::vector<ui::Image>> find(const std::string& key);
    void store(const std::string& key, std::vector<ui::Image> parts);
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Entry {
        std::vector<ui::Image> parts;
        std::size_t bytes = 0;
        std::list<std::string>::iterator age;
    };
    std::map<std::string, Entry> entries_;
    std::list<std::string> ages_;  // most recently used first
    std::size_t bytes_ = 0;
};
