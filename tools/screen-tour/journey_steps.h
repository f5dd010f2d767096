// The steps the journeys take, as a user would: pages by swipe, the menu,
// taps on views and table rows, typed keys. Each answers false when the
// step could not be taken, so a journey that no longer reaches its screen
// is reported, never checked on the wrong screen.
#pragma once

#include <initializer_list>

#include "tour_app.h"

class ZRMenuViewController;
class ZRScientificController;
namespace ui {
class TableView;
class View;
}  // namespace ui

namespace tour {

// The module's page, as a swipe to it leaves it.
bool page(TourApp& app, int module);
// The module's page with its quick help over it.
bool quickHelp(TourApp& app, int module);
ZRMenuViewController* menu(TourApp& app);
bool menuItem(TourApp& app, int item);
// A finger on the middle of the view.
bool tap(TourApp& app, ui::View* view);
// A finger on the start of the row's cell (its text, not its accessory).
bool tapRow(TourApp& app, ui::TableView* table, int row, int section = 0);
// Taps the LED page's keys on screen, by key code.
bool keys(TourApp& app, ZRScientificController* page, std::initializer_list<int> codes);
// The input mode picked on the strip under the display: 0 expression,
// 1 standard, 2 RPN.
bool inputMode(TourApp& app, ZRScientificController* page, int row);

}  // namespace tour
