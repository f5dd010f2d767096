/*
 * Dresses a list row with its foot line and the type picture at its right end. Both steps look for
 * what an earlier use of the cell left behind, so they can run again on a recycled cell without
 * piling up views.
 */
#include "screens/formula_row_parts.h"

#include <cmath>
#include <memory>

#include "library/formula_dictionary.h"
#include "screens/formula_images.h"
#include "screens/ui_image_control.h"
#include "ui/image_view.h"
#include "ui/table_view_cell.h"

const char* FormulaTypeIconName(const std::optional<std::string>& type) {
    // An empty optional equals no string, so an item without a type falls through to the last
    // picture.
    if (type == std::string(kFormulaTypeUncalculableLeaf)) return "fImages/fx0.png";
    if (type == std::string(kFormulaTypeCalculableLeaf)) return "fImages/fx1.png";
    if (type == std::string(kFormulaTypeList)) return "fImages/fx2.png";
    return "fImages/cs.png";
}

void AddFormulaRowSeparator(ui::View& content, const ui::Rect& frame) {
    // When the line is already there `frame` is ignored; the flexible top margin moves it as the
    // content view's height changes.
    if (content.viewWithTag(kFormulaRowSeparatorTag)) return;
    auto line = std::make_shared<ui::ImageView>(frame);
    line->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleWidth);
    line->setImage(FormulaBundleFileImage("images/unitConverter/line_fav.png"));
    line->setTag(kFormulaRowSeparatorTag);
    content.addSubview(line);
}

void SetFormulaTypeIcon(ui::TableViewCell& cell, const std::optional<std::string>& type, double rowHeight, int tag) {
    const ui::Size size = FormulaResourceImage("fImages/fx1.png").size();
    const double w = std::floor(size.width), h = std::floor(size.height);
    // The cast gives null for a missing accessory or one of another class, and a new control then
    // takes its place.
    std::shared_ptr<UIImageControl> icon = std::dynamic_pointer_cast<UIImageControl>(
        cell.accessoryView() ? cell.accessoryView()->shared_from_this() : nullptr);
    if (!icon) icon = std::make_shared<UIImageControl>();
    // A 30 by 30 picture in a row 45 high gets x 290 and y 7.5.
    icon->setFrame(ui::Rect(320 - w, (rowHeight - h) / 2, w, h));
    icon->setTag(tag);
    icon->setImage(FormulaResourceImage(FormulaTypeIconName(type)));
    // The icon only shows the type; a tap belongs to the row.
    icon->setUserInteractionEnabled(false);
    cell.setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell.setAccessoryView(icon);
}
