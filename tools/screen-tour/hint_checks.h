// The tour's check that a hint names a control the screen shows, by what
// that control shows:
//
//   hint-unshown  a text in sight that tells the user to tap a control
//                 ("tap + to add one", "Tippen Sie auf Hinzufügen") where
//                 no control in sight shows those words (its title, a
//                 segment's title) or that symbol (its picture, read
//                 against the bundle's pictures of known symbols below)
//
// A hint names a control by the words after "tap" or "then" (English) and
// after "auf" in a sentence that says "tippen" (German). Words that start
// with an article ("the Date box", "a button", "den Stern") describe what
// to tap instead of naming it, and "here" is the hint itself: neither is
// checked.
//
//   for (const Finding& f : tour::HintsNamingUnshownControls(host.window())) ...;
#pragma once

#include <string>
#include <vector>

#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

std::vector<Finding> HintsNamingUnshownControls(const ui::View& root);

// What the hint `text` names for the user to tap, in its order: each the
// text from the name's first character to the end of the hint (the caller
// matches the faces it knows against its start). Descriptions are left out.
std::vector<std::string> NamedInHint(const std::string& text);

}  // namespace tour
