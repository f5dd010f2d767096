// The tour's checks that look at what a screen draws, not only at the
// frames its views hold:
//
//   lines short    a label that draws fewer lines than its text needs at
//                  its width (the rest cut, with an ellipsis or without;
//                  a line break of the text lost with them)
//   placeholder    a shown text that still holds a placeholder: "%@",
//                  "%d", "%s", "%1", "{0}", or a lone "%" and a letter
//   broken number  a line break the layout put inside a number ("333,33" |
//                  "3"), or a hyphen it added to an expression or number
//                  ("18+1-" | "9"): in a calculator a hyphen reads as minus
//   off plate      a button's title that runs past the opaque shape its
//                  picture draws (the rounded ends of a plate)
//   sliver         a list whose visible part ends in under a third of a
//                  row: a row that shows only its top edge
//   cut at rest    a text of a page that scrolls (not a list's row) whose
//                  lines the page's foot cuts through their letters at
//                  rest: it starts in sight whole or waits wholly below
//
//   auto findings = CheckDrawing(host.window());
#pragma once

#include <string>
#include <vector>

#include "screen_checks.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/view.h"

namespace tour {

// A row showing under this part of its height at a list's foot is a sliver.
inline constexpr double kSliverPart = 1.0 / 3.0;

// The placeholder `text` holds, as it stands in the text; empty when none.
std::string PlaceholderIn(const std::string& text);

// Where `lines`, the lines `text` was laid out in, break a number or an
// expression: a break between two digits, or between a digit and its
// group's mark, or a hyphen the layout added to a word holding a digit.
// The break ("333,33|3"), empty when none.
std::string BrokenNumber(const std::string& text, const std::vector<std::string>& lines);

// The lines a label of several lines draws against the lines its text
// needs at its width and font; empty when it draws them all.
std::string LinesShort(const ui::Label& label);

// The title of a button with a picture (its background or its image
// stretched over it) outside the picture's opaque pixels; empty when the
// title lies on the plate, or the button has no such picture.
std::string TitleOffPlate(const ui::Button& button);

// A list's foot ending `shown` points into a row of `rowHeight`: the
// detail of a sliver, empty when none.
std::string SliverAt(double shown, double rowHeight);

// A text whose lines (`lines` of `lineHeight` from `top`) a page's foot at
// `foot` runs through, all in one frame: the line it cuts through its
// letters, with what shows of it; empty when the foot lies between lines
// (within the slack of a line's edge) or outside the text.
std::string LineCutAt(double top, double lineHeight, int lines, double foot);

// Every finding of these kinds on the screen `root` shows: shown views
// only (not hidden, not faded out, not clipped out of sight).
std::vector<Finding> CheckDrawing(const ui::View& root);

}  // namespace tour
