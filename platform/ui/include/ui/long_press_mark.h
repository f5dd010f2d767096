// The views a long press opens something on (a row's sheet, a display's
// copy and paste menu, a tile's copy sheet, a clock's date chooser), and so
// a right click too (Window::sendSecondaryClick). A view that carries an
// enabled long-press gesture is one by itself; a view that times a hold of
// its own, and a row or control whose press opens a sheet, is marked where
// that press is wired. The dump shows the mark ("long-press"), so a test
// finds every such place a screen shows.
//
//   ui::MarkOpensOnLongPress(*cell, mode == kHistory);
//   ui::OpensOnLongPress(*cell);   // true
#pragma once

namespace ui {

class View;

// Marks (or unmarks: a reused row that no longer opens) the view.
void MarkOpensOnLongPress(const View& view, bool opens = true);
// Marked, or carrying an enabled long-press gesture.
bool OpensOnLongPress(const View& view);
// Drops the view's mark; a view's end does it.
void ForgetLongPressMark(const View& view);

}  // namespace ui
