// The name of a control that shows a picture instead of words (a back
// arrow, the menu icon, a key's face): what a screen reader says for it and
// what a script or the dump finds it by. A view's own accessibility label
// (a label's text, a button's title) comes first; the name stands in where
// that is empty.
//
//   ui::SetAccessibilityName(*backButton, "Back");
//   ui::SpokenLabel(*backButton);   // "Back"
#pragma once

#include <string>

namespace ui {

class View;

// Names the view (an empty name removes it). The name goes with the view.
void SetAccessibilityName(const View& view, std::string name);
// The view's name, or "".
std::string AccessibilityName(const View& view);
// What the view is called: its accessibility label, else its name.
std::string SpokenLabel(const View& view);
// Drops the view's name; a view's end does it.
void ForgetAccessibilityName(const View& view);

}  // namespace ui
