// Does a label's drawing show the text the view tree says it shows? The
// check reads the rendered frame, not the label's layout: the text the
// label holds (what a dump and a screen reader give) is drawn afresh at the
// label's font into a scratch picture, and its ink is laid over the ink the
// frame holds in the label's place. A label whose text changed while its
// pixels did not (a stale drawing), or whose title shows shortened or cut
// where the whole title was meant to show, draws ink where its text has
// none, or none where its text has some.
//
// The ground each pixel is read against is the window composited there
// without the label (its own background kept): what other views draw on or
// under it (a key's lamp, a plate's rim, a picture, a row's line, a text of
// another view) is ground, not ink, and where a view painted after the
// label covers it (a refusal line over a field) nothing is judged. A pixel
// is ink when it stands out from that ground by at least half of what the
// text's colour does there; the two pictures are compared with a pixel of
// leeway each way (anti-aliased edges, a half-point position rounded
// differently) and the best shift of up to two pixels (a baseline rounded
// to another pixel), so only whole strokes count: a missed stroke in any
// stretch of the text one letter-height wide is a finding. A label that
// lays its text out whole is compared with its own lines (their blanks at
// the ends trimmed); one that shortened it, with the whole text.
#pragma once

#include <string>

#include "graphics/image.h"
#include "ui/label.h"
#include "ui/types.h"

namespace tour {

struct InkComparison {
    bool judged = false;      // false when nothing could be compared (no contrast, no room)
    int missing = 0;          // strokes' pixels of the text with no ink near them in the frame
    int extra = 0;            // ink in the frame with none of the text near it
    double worstStretch = 0;  // the most unlike pixels in one stretch one letter-height wide
    double needed = 0;        // what a stretch may hold before it counts
    double worstAt = 0;       // the stretch's left edge, window points
};

// `label` as it shows in `frame` (any scale), `clip` the part of the window
// its ancestors leave it (window points). With `whole`, the text must show
// whole (on one line, or on as many lines as its width needs); else as the
// label lays it out (a text that may shorten by design).
InkComparison CompareInk(const ui::Label& label, const gfx::Image& frame, const ui::Rect& clip, bool whole);

// The detail of a drawn-unlike finding, empty when the drawing shows the
// text.
std::string DrawnUnlike(const ui::Label& label, const gfx::Image& frame, const ui::Rect& clip, bool whole);

}  // namespace tour
