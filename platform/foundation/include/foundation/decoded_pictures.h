// The pictures decoded from files, kept for the next load of the same file.
//
// The pages load the same small pictures again and again (a form's box on
// every focus change, a list's arrows on every row, a pad's strip at every
// shift, a page's background each time the page opens), and each load
// inflated and converted the file anew. A picture is found again by the very
// bytes it was decoded from, whichever file they were read from (a bundle's
// picture and its copy in the user's home are one), so a file changed or
// replaced on the disk is always decoded afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/budgeted_cache.h"
#include "foundation/image.h"

namespace foundation {

class DecodedPictures {
public:
    // Pictures up to `largestBytes` of pixels are kept, `budgetBytes` (file
    // bytes and pixels) in all; the least recently used go first.
    DecodedPictures(std::size_t largestBytes, std::size_t budgetBytes);

    // The process's own.
    static DecodedPictures& shared();

    // The picture decoded from these very bytes, when kept.
    std::optional<Image> find(std::span<const std::uint8_t> bytes);
    // Keeps `image`, decoded from `bytes`, if it is small enough.
    void keep(std::span<const std::uint8_t> bytes, const Image& image);

    std::size_t keptBytes() const;

private:
    struct Kept {
        std::vector<std::uint8_t> bytes;
        Image image;
    };
    const std::size_t largest_;
    mutable std::mutex mutex_;  // loads run on workers too
    BudgetedCache<Kept> kept_;
};

}  // namespace foundation
