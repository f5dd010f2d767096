// What a context reports of each text it draws, to an observer that asked
// (a check that reads the screen: did the text fit where it was drawn?).
// A context with no observer reports nothing and costs nothing more.
//
//   struct Log : gfx::TextObserver {
//       void textDrawn(const gfx::DrawnText& t) override { texts.push_back(t); }
//       std::vector<gfx::DrawnText> texts;
//   } log;
//   ctx.setTextObserver(&log);
#pragma once

#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/geometry.h"

namespace gfx {

// Rectangles are in points of the context's target, its top left at 0,0
// (device pixels over the scale): where the text landed, however the
// context was moved or turned.
struct DrawnText {
    std::string asked;               // the text the caller gave
    std::vector<std::string> lines;  // what was drawn, line by line, after shortening
    Font font;
    Rect ink;    // the glyphs' extent
    Rect frame;  // the box the caller gave it to fit in; null when drawn at a point
    Rect clip;   // the clip in force: what lies outside it does not show
};

class TextObserver {
public:
    virtual ~TextObserver() = default;
    virtual void textDrawn(const DrawnText& text) = 0;
};

}  // namespace gfx
