// The property lists parsed from bytes, kept for the next parse of the same
// bytes.
//
// Every start reads the same lists again: a language pack (the German one
// is some 85 KB of XML), the formula dictionary, the element table; a start
// in a new home copies the packs there and reads each copy. Each was parsed
// anew. A list is found again only for the very bytes it came from, and
// every reader gets a tree of its own (the kept one is never handed out):
// a reader that changes what it read changes nothing kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/budgeted_cache.h"
#include "foundation/value.h"

namespace foundation {

class ParsedPropertyLists {
public:
    // Lists of `smallestBytes` to `largestBytes` are kept, `budgetBytes` in
    // all (counted as their bytes, twice over for the parsed tree); the
    // least recently used go first.
    ParsedPropertyLists(std::size_t smallestBytes, std::size_t largestBytes, std::size_t budgetBytes);

    // The process's own.
    static ParsedPropertyLists& shared();

    // A copy of the list parsed from these very bytes, when kept.
    std::optional<Value> find(std::span<const std::uint8_t> bytes);
    // Keeps a copy of `value`, parsed from `bytes`, if its size is kept.
    void keep(std::span<const std::uint8_t> bytes, const Value& value);

    std::size_t keptBytes() const;

private:
    struct Kept {
        std::vector<std::uint8_t> bytes;
        Value value;
    };
    bool sizeKept(std::size_t size) const { return size >= smallest_ && size <= largest_; }
    const std::size_t smallest_;
    const std::size_t largest_;
    mutable std::mutex mutex_;  // lists are read on workers too
    BudgetedCache<Kept> kept_;
};

}  // namespace foundation
