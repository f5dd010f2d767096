// Where the OpenType math font is found on a Debian system.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tex {

// The Debian paths tried in order when no override is given or it fails.
std::span<const char* const> DefaultMathFontPaths();

// The readable regular files among `override` (when not null or empty) and
// `candidates`, in that order; empty when none is readable.
std::vector<std::string> MathFontCandidates(const char* override,
                                            std::span<const char* const> candidates);

}  // namespace tex
