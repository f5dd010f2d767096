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
// A page that knows which parts its keyboard will ask for before it builds
// the rest of its screen hands them to cutAhead: they are cut on a worker
// thread meanwhile, and the find of their key waits for that worker (a join:
// it ends by itself) and keeps what it cut as if the caller had cut it.
//
// A key names the files the parts may come from together with each file's
// size and time of change, and the parts' rectangles: a strip replaced on
// disk, another skin or another screen is another key. At most kBudgetBytes
// of pixels are kept; the parts used longest ago go first.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/budgeted_cache.h"
#include "foundation/image.h"
#include "graphics/geometry.h"
#include "ui/types.h"

// The cache key of the parts `rects` (points) cut from the first of `files`
// that loads, on the current screen.
std::string StripPartsKey(const std::vector<std::string>& files, const std::vector<gfx::Rect>& rects);

// The parts `rects` (points) cut from the first of `files` that loads, on the
// current screen; nullopt when none loads. Touches nothing but the files.
std::optional<std::vector<std::optional<foundation::Image>>> CutStripParts(const std::vector<std::string>& files,
                                                                          const std::vector<gfx::Rect>& rects);

class StripPartsCache {
public:
    static constexpr std::size_t kBudgetBytes = 24u << 20;

    static StripPartsCache& shared();

    StripPartsCache() = default;
    ~StripPartsCache();
    StripPartsCache(const StripPartsCache&) = delete;
    StripPartsCache& operator=(const StripPartsCache&) = delete;

    // Waits for a cut of `key` begun by cutAhead and keeps it first; nullopt
    // when nothing is kept under the key (or its files did not load).
    std::optional<std::vector<ui::Image>> find(const std::string& key);
    void store(const std::string& key, std::vector<ui::Image> parts);
    // Starts cutting `rects` from `files` (as CutStripParts) on a worker, to
    // be kept under `key`. Nothing happens when the key is kept already or
    // being cut.
    void cutAhead(const std::string& key, std::vector<std::string> files, std::vector<gfx::Rect> rects);
    std::size_t bytes() const { return kept_.bytes(); }
    // Cuts begun by cutAhead that no find has taken yet, and all begun.
    std::size_t cutsUnderWay() const { return ahead_.size(); }
    std::size_t cutsBegunAhead() const { return begunAhead_; }
    // Drops what is kept; cuts still under way are waited for and dropped.
    void clear();

private:
    struct Ahead {
        std::thread worker;
        std::optional<std::vector<std::optional<foundation::Image>>> cut;  // the worker's, until joined
    };
    void settle(const std::string& key, Ahead& ahead);
    std::map<std::string, std::unique_ptr<Ahead>> ahead_;
    std::size_t begunAhead_ = 0;
    foundation::BudgetedCache<std::vector<ui::Image>> kept_{kBudgetBytes};
};
