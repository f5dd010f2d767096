// Linking a file that includes this pulls in the library's LeakSanitizer
// suppressions (a static library member is only linked when referenced).
#pragma once

namespace gfx::detail {
extern int leakSuppressionsAnchor;
[[maybe_unused]] static int* const leakSuppressionsReference = &leakSuppressionsAnchor;
}  // namespace gfx::detail
