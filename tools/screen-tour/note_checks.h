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
//   note passes tap     a point of a shown ui::TypingNote (its middle, its
//                       corners) where a tap reaches a view other than the
//                       note: what lies under it answers a tap the user
//                       aimed at the words
//
//   auto findings = NotesOverControls(host.window());
//   auto more = CheckRefusalNote(host, settle);  // types a key first
#pragma once

#include <functional>
#include <vector>

#include "host/headless_host.h"
#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

// Every note over a control on the screen `root` shows.
std::vector<Finding> NotesOverControls(const ui::View& root);
// Every point of a shown note where a tap reaches something else.
std::vector<Finding> TapsThroughNotes(ui::Window& window);

// The key no screen takes: typed on a screen, it brings up the refusal
// line wherever the screen has a pad (a field that takes text takes it).
inline constexpr const char* kKeyNoScreenTakes = "#";
// On the screen in front: kKeyNoScreenTakes typed, and the line it brings
// up (if any) checked for both. `settle` lets the key arrive.
std::vector<Finding> CheckRefusalNote(host::HeadlessHost& host, const std::function<void()>& settle);

}  // namespace tour
