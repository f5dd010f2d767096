/*
 * Builds a page that is just a clear view, 320 points wide, with a menu button at the left of the
 * navigation bar.
 */
#include "datecalc/placeholder_tabs.h"

#include "datecalc/date_ui.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"

void DateCalcPlainPage::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, DateCalcScreenHeight()));
    root->setBackgroundColor(std::nullopt);
    root->setOpaque(false);
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(DateCalcMenuButton(0)));
    setView(root);
}
