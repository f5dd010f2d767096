// The tour's check of the notes about typed keys (ui::TypingNote: the line
// that says why a key was refused, that a key changed nothing, that a field
// is full, that Escape keeps the input...): shown, a note must lie over no
// control that takes taps, take the taps on it and read whole. A control
// under it is one the user can no longer aim at (the tip page's tax button
// under a refusal), and a note squeezed into a column beside what it keeps
// clear of reads a word a line:
//
//   note over control   a shown ui::TypingNote whose frame covers part of a
//                       shown control (a button, a switch, a segment, a
//                       key, a picker, an input line, a row of a list) that
//                       takes taps, or the words of a caption
//                       (ui::IsCaption: the words beside a box), one
//                       finding a control
//
//   note passes tap     a point of a shown ui::TypingNote (its middle, its
//                       corners) where a tap reaches a view other than the
//                       note: what lies under it answers a tap the user
//                       aimed at the words
//
//   note unreadable     a shown ui::TypingNote that does not read whole: a
//                       line its words need that it does not draw, a part
//                       of it out of sight, or a word alone on a line while
//                       the note is narrower than the screen it lies on
//
//   auto findings = CheckShownNotes(host.window());
//   auto more = CheckRefusalNote(host, settle);  // types a key first
//   for (const NoteKind& kind : NoteKinds()) kind.bringUp(host, settle);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

// A view a finger works: a control by its own word (ui::View::actsAsControl),
// and what the tour knows takes taps whatever it says (an input line, a
// row of a list that takes taps on its rows).
bool TakesTaps(const ui::View& view);
// Every note over a control on the screen `root` shows.
std::vector<Finding> NotesOverControls(const ui::View& root);
// Every point of a shown note where a tap reaches something else.
std::vector<Finding> TapsThroughNotes(ui::Window& window);
// Every shown note that does not read whole.
std::vector<Finding> NotesUnreadable(const ui::View& root);
// The three above for every note the window shows.
std::vector<Finding> CheckShownNotes(ui::Window& window);
// The words of the first note the window shows; empty when none shows.
std::string ShownNoteText(const ui::View& root);

// The key no screen takes: typed on a screen, it brings up the refusal
// line wherever the screen has a pad (a field that takes text takes it).
inline constexpr const char* kKeyNoScreenTakes = "#";
// On the screen in front: kKeyNoScreenTakes typed, and the line it brings
// up (if any) checked for both. `settle` lets the key arrive.
std::vector<Finding> CheckRefusalNote(host::HeadlessHost& host, const std::function<void()>& settle);

// A way a user brings up a note, as keys typed one event a character on the
// screen in front: a key no screen takes, a letter after a digit, Escape,
// Backspace with nothing to take back, digits until a field or an input is
// full (or the keys change nothing), a paste of words that are no number.
// Screens that take none of them show no note, which is no finding.
struct NoteKind {
    std::string name;
    std::function<void(host::HeadlessHost&, const std::function<void()>& settle)> bringUp;
};
const std::vector<NoteKind>& NoteKinds();

}  // namespace tour
