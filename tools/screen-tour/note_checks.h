// The tour's check of the line that says why a typed key was refused (or
// changed nothing): shown, it must lie over no control that takes taps.
// It takes no touches itself, so a control under it still answers a tap the
// user can no longer aim (the tip page's tax button under a refusal):
//
//   note over control   a shown ui::TypingNote whose frame covers part of a
//                       shown control (a button, a switch, a segment, a
//                       key, a picker) that takes taps, or the words of a
//                       caption (ui::IsCaption: the words beside a box),
//                       one finding a control
//
//   auto findings = NotesOverControls(host.window());
#pragma once

#include <vector>

#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

// Every note over a control on the screen `root` shows.
std::vector<Finding> NotesOverControls(const ui::View& root);

}  // namespace tour
