// Pieces every list row of the formula module has: the separator line at the
// row's foot and the icon of the item's type at its right end.
#pragma once

#include <optional>
#include <string>

#include "ui/types.h"

namespace ui {
class TableViewCell;
class View;
}  // namespace ui

inline constexpr int kFormulaRowSeparatorTag = 1000;

// The icon picture of an item "Type": fx0 not calculable, fx1 calculable,
// fx2 category, cs anything else (cheat sheets).
const char* FormulaTypeIconName(const std::optional<std::string>& type);

// Adds the separator picture to a row's content view once, at `frame`,
// keeping its distance to the bottom.
void AddFormulaRowSeparator(ui::View& content, const ui::Rect& frame);

// Shows the type icon as the cell's accessory, sized as the "fx1" picture
// and centred in a row `rowHeight` high; an icon already there is reused.
void SetFormulaTypeIcon(ui::TableViewCell& cell, const std::optional<std::string>& type, double rowHeight, int tag);
