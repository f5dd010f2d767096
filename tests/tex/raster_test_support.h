// Helpers shared by the rasterizer tests: typesetting through the public
// entry points and measuring the ink of the result.
#pragma once

#include <string>
#include <vector>

#include "tex/tex.h"

struct Rendered {
    int status = kTexOk;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bits;
    int missing = 0;  // placeholder boxes drawn
    // Ink extent: columns [left, right], rows [top, bottom]; -1 when blank.
    int left = -1, right = -1, top = -1, bottom = -1;

    bool ok() const { return status == kTexOk; }
    bool pixel(int x, int y) const { return (bits[static_cast<std::size_t>(y * (width / 8) + x / 8)] >> (x % 8)) & 1; }
    int inkWidth() const { return right - left + 1; }
    int inkHeight() const { return bottom - top + 1; }
    int inkCount() const;
};

Rendered Render(const std::string& text);

// The font the process-wide rasterizer uses is present.
bool MathFontAvailable();
