// The checks the screen tour runs on every screen it visits, from the view
// tree and the rendered frame:
//
//   cut text      a label, title or drawn text that does not fit its frame:
//                 cut off, shortened with "…", or more lines than the frame
//                 holds
//   broken word   a line that ends inside a word without a hyphen
//   off screen    a control or text wholly or partly outside the window, or
//                 partly hidden under an opaque view painted after it
//   contrast      text whose pixels stand out from the pixels behind it by
//                 less than 4.5:1 (under 14 points) or 3:1 (larger text);
//                 the glyph of a key or picture button against its key by
//                 less than 3:1, whatever the key's fading while it takes taps
//   shrunk text   a label shown at under 60 % of the size it was made with,
//                 or under 9 points: hard to read beside its neighbours
//   covered row   a list's text partly under a button that floats over the
//                 list (an add button), at rest as after scrolling
//   cut row       a row of a pop-over's list cut by the list's bottom edge
//                 at rest: a pop-over is sized to its rows, and one the
//                 screen shortens ends after a whole row
//   drawn unlike  a label or button title whose pixels in the frame do not
//                 show the text it holds (drawn_ink.h): a stale drawing, a
//                 title shortened or cut where it was meant to show whole
//
// A view hidden, faded out, scrolled out of sight or wholly under an opaque
// view is not on screen and is not checked. A view whose text may shorten by
// design says so (ui::View::setTextMayShorten) and is not counted as cut.
//
// Text a custom view draws itself (not through a label) is checked for the
// first three when a ui::DrawnTextLog was open while it drew: the log tells
// what each draw asked for, what it drew after shortening, where the glyphs
// landed, the box they were given and the clip in force.
//
//   ui::DrawnTextLog drawn;   // before the screen is first drawn
//   ...
//   auto findings = CheckScreen(host.window(), host.snapshot());
#pragma once

#include <string>
#include <vector>

#include "graphics/image.h"
#include "ui/image_view.h"
#include "ui/view.h"

namespace tour {

enum class FindingKind {
    CutText, BrokenWord, OffScreen, Contrast,
    NoWayBack,    // a screen its back or close control, or Escape, does not leave
    EnglishLeft,  // English on a German screen
    GestureIgnored,  // a drag on a reorder grip, or across a graph, that moved nothing
    ShrunkText,      // a label made smaller to fit: under 60 % of its size, or under 9 points
    StrayLine,       // at a fractional window scale, lines drawn where no view lies
    CutRow,          // a pop-over list's row cut by the list's bottom edge at rest
    // Found by drawn_checks.h: what a screen draws.
    Placeholder,     // a shown text with a placeholder left in it ("%@", "{0}")
    BrokenNumber,    // a line break inside a number, a hyphen added to an expression
    OffPlate,        // a button's title past the opaque shape of its picture
    Sliver,          // a list whose visible part ends in under a third of a row
    KeysBehind,      // keys typed over a covered page changed what the user cannot see
    // Found by note_checks.h.
    NoteOverControl,  // the line that refuses a typed key over a control that takes taps
    NotePassesTap,    // a tap on that line that reaches a view under it
    NoteUnreadable,   // a note that does not read whole: a line cut, or a word a line in a narrow column
    // Found by drawn_ink.h: a label's pixels against its text.
    DrawnUnlike,     // a label or button title whose pixels do not show the text it holds
    // Found by list_hint_checks.h and back_control_checks.h.
    EmptyList,       // a list with no rows and no text over it that says why
    HintUnshown,     // a hint that names a control no control in sight shows (hint_checks.h)
    BackCovered,     // a view over a bar's way back or title while the bar is in front
    // Found by number_checks.h: numbers shown and copied in the number format.
    NumberFormat,    // a shown number (or a decimal key's face) the format does not write so
    CopyFormat,      // a copied number with another decimal mark or with group marks
    CopyUnshown,     // a copy of one number the screen shows nowhere
};

const char* FindingKindName(FindingKind kind);
// A view as findings name it (its class, then the text it shows, cut to 48
// characters): the allow-list matches entries against this.
std::string FindingViewName(const ui::View& view);
// A measure in a finding's words: three significant digits.
std::string FindingFigure(double v);

struct Finding {
    FindingKind kind;
    // The view: its class and the text it shows, as "ui::Label \"Total\"".
    std::string view;
    // What is wrong, in a few words with the measured figures.
    std::string detail;
};

// The thresholds, shared with their tests.
inline constexpr double kShrinkFloor = 0.6;      // of a label's design size
inline constexpr double kSmallestTextSize = 9;   // points
inline constexpr double kPictureContrast = 3.0;  // a key's glyph on its cap

// The WCAG contrast ratio of two opaque colours (1 to 21).
double ContrastRatio(const gfx::Color& a, const gfx::Color& b);

struct CheckOptions {
    // When set, every text needs this contrast whatever its size (a display
    // read at a glance: 4.5).
    double minimumContrast = 0;
};

// Every finding on the screen `root` shows, with `frame` the window's
// rendered picture (any scale). `root` may be any view of the window: only
// its part is checked, its own frame standing for the window's edges.
std::vector<Finding> CheckScreen(const ui::View& root, const gfx::Image& frame, const CheckOptions& options = {});

// Where `lines`, the lines `text` was laid out in, end inside a word: with
// no hyphen, or with a hyphen the layout added where the interface
// language (gfx::hyphenationLanguage) does not break the word. The break
// ("Funktionsübe-|rsicht"), empty when there is none.
std::string BrokenWord(const std::string& text, const std::vector<std::string>& lines);

// Lines drawn where no view draws, at a fractional window scale: `frame`
// (any scale) against `reference`, the same screen at a whole scale. Where
// the reference is flat ground for two points around, the frame must be
// the same ground; a spot where it is not (a ghost frame's edge, a seam)
// is a finding, one per ten-point square.
std::vector<Finding> StrayLines(const gfx::Image& reference, const gfx::Image& frame);

// The contrast of the text in `area` (window points) of `frame`: the most
// common colour there is the ground, the pixel that stands out most from it
// the ink. Negative when the area holds no ink.
double InkContrast(const gfx::Image& frame, const ui::Rect& area);

// The contrast of a picture's glyph (a key's face, a picture button's
// sign) on `frame`: the frame's colours under the picture's solid pixels
// against those under its clear ones. A picture with no clear ground is
// measured as text in its area. Negative when nothing can be measured.
double PictureContrast(const gfx::Image& frame, const ui::ImageView& picture);

}  // namespace tour
