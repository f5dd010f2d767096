// The steps the journeys take, as a user would: pages by swipe, the menu,
// taps on views and table rows, typed keys. Each answers false when the
// step could not be taken, so a journey that no longer reaches its screen
// is reported, never checked on the wrong screen.
#pragma once

#include <initializer_list>
#include <string>

#include "tour_app.h"
#include "ui/event.h"

class ZRMenuViewController;
class ZRSettingsController;
class ZRScientificController;
namespace ui {
class TableView;
class View;
}  // namespace ui

namespace tour {

// ---- steps a user takes, found by what the screen says ----
// Each notes, for leaving the screen after the visit, the screen in front
// before it and how to take it again.

// A finger on the middle of the control (or row) labelled `english`, or
// its words in the language in force, as the dump names it. False when the
// screen shows no such control.
bool tapLabel(TourApp& app, const std::string& english);
// A finger held on the control labelled so (a long press).
bool holdLabel(TourApp& app, const std::string& english);
// Taps the labels in turn; false at the first that is not on screen.
bool tapLabels(TourApp& app, std::initializer_list<const char*> englishLabels);
// Typed on the desktop keyboard, one key event a character.
bool typeKeys(TourApp& app, const std::string& text);
// A finger swiped from right to left across the middle of the screen
// (to the next of side-by-side pages).
bool swipeLeft(TourApp& app);
// A desktop key (Return, Escape, ...).
bool pressKey(TourApp& app, ui::Key key);

// The module's page, as a swipe to it leaves it (a journey's first step
// goes by the menu, even to the page on show).
bool page(TourApp& app, int module);
// The module's page with its quick help over it.
bool quickHelp(TourApp& app, int module);
ZRMenuViewController* menu(TourApp& app);
bool menuItem(TourApp& app, int item);
ZRSettingsController* settings(TourApp& app);
// The settings page's row (section, row) tapped.
bool settingsRow(TourApp& app, int section, int row = 0);
// The language chosen on the settings page, which is then closed.
bool chooseLanguage(TourApp& app, const std::string& language);
// The skin `skin` ("Black") chosen on the settings' skin page, the settings
// then closed as a user closes them.
bool chooseSkin(TourApp& app, const std::string& skin);
// A finger on the middle of the view.
bool tap(TourApp& app, ui::View* view);
// The mouse's right button on the middle of the view (the desktop's
// context menu).
bool rightClick(TourApp& app, ui::View* view);
// A finger on the start of the row's cell (its text, not its accessory).
bool tapRow(TourApp& app, ui::TableView* table, int row, int section = 0);
// Taps the LED page's keys on screen, by key code.
bool keys(TourApp& app, ZRScientificController* page, std::initializer_list<int> codes);
// The input mode picked on the strip under the display: 0 expression,
// 1 standard, 2 RPN.
bool inputMode(TourApp& app, ZRScientificController* page, int row);

}  // namespace tour
