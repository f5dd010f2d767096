// The look every page starts from before its own styles: which elements
// are blocks, list items and table parts, the heading sizes, margins and
// the like, as HTML documents expect of a browser.
#pragma once

namespace services::detail {

extern const char* const kDefaultStyleSheet;

}  // namespace services::detail
