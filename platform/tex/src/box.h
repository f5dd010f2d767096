// Laid-out material: boxes with TeX metrics over a flat list of drawing items.
// Coordinates are in points, x to the right, y downwards, the baseline at
// y = 0 of a box.
#pragma once

#include <cstdint>
#include <vector>

#include "math_font.h"

namespace tex {

struct DrawItem {
    enum Kind : std::uint8_t { kGlyph, kRule };
    Kind kind = kGlyph;
    GlyphId glyph = 0;
    float size = 0;  // glyphs: pixels per em at scale 1
    float x = 0;     // glyphs: pen position on the baseline; rules: left edge
    float y = 0;     // glyphs: baseline; rules: top edge
    float width = 0;   // rules only
    float height = 0;  // rules only
};

// A box owns the drawing items [first, last) of the list it was laid out into.
struct Box {
    float width = 0;
    float height = 0;  // above the baseline
    float depth = 0;   // below the baseline
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    float italic = 0;        // italic correction already included in width
    bool isChar = false;     // a single glyph (scripts then sit closer)
    GlyphId glyph = 0;       // that glyph, for accents
    float accentX = 0;       // where an accent over the box centres
};

class DrawList {
public:
    std::vector<DrawItem>& items() { return items_; }
    const std::vector<DrawItem>& items() const { return items_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(items_.size()); }
    void clear() { items_.clear(); }

    void move(const Box& box, float dx, float dy) {
        for (std::uint32_t i = box.first; i < box.last; ++i) {
            items_[i].x += dx;
            items_[i].y += dy;
        }
    }
    void addGlyph(GlyphId glyph, float size, float x, float y) {
        items_.push_back({DrawItem::kGlyph, glyph, size, x, y, 0, 0});
    }
    void addRule(float x, float y, float width, float height) {
        items_.push_back({DrawItem::kRule, 0, 0, x, y, width, height});
    }

private:
    std::vector<DrawItem> items_;
};

}  // namespace tex
