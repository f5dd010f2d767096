#include "foundation/parsed_property_lists.h"

#include <algorithm>

#include "bytes_key.h"

namespace foundation {

ParsedPropertyLists::ParsedPropertyLists(std::size_t smallestBytes, std::size_t largestBytes, std::size_t budgetBytes)
    : smallest_(smallestBytes), largest_(largestBytes), kept_(budgetBytes) {}

ParsedPropertyLists& ParsedPropertyLists::shared() {
    // The user's small files (settings, the module order), rewritten at
    // every change, are cheap to parse and not kept; the bundle's tables
    // and packs are. Never destroyed: a worker may still read a list while
    // the process exits.
    static ParsedPropertyLists* lists = new ParsedPropertyLists(4u << 10, 2u << 20, 16u << 20);
    return *lists;
}

std::optional<Value> ParsedPropertyLists::find(std::span<const std::uint8_t> bytes) {
    if (!sizeKept(bytes.size())) return std::nullopt;
    const std::string key = keyOfBytes(bytes);
    std::lock_guard lock(mutex_);
    const Kept* kept = kept_.find(key);
    if (!kept || !std::equal(bytes.begin(), bytes.end(), kept->bytes.begin(), kept->bytes.end())) return std::nullopt;
    return kept->value.deepCopy();
}

void ParsedPropertyLists::keep(std::span<const std::uint8_t> bytes, const Value& value) {
    if (!sizeKept(bytes.size())) return;
    Kept kept{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), value.deepCopy()};
    const std::string key = keyOfBytes(bytes);
    std::lock_guard lock(mutex_);
    kept_.store(key, std::move(kept), 3 * bytes.size());
}

std::size_t ParsedPropertyLists::keptBytes() const {
    std::lock_guard lock(mutex_);
    return kept_.bytes();
}

}  // namespace foundation
