// What the date module's pages share on screen: labels in the module's
// style, the module's pictures, the value box and the menu button.
#pragma once

#include <memory>
#include <string>

#include "datecalc/event_model.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"

// A label with those settings and a minimum font size of 11 points.
std::shared_ptr<ui::Label> MakeLabel(double x, double y, double width, double height, const std::string& text,
                                     ui::Color textColor, std::optional<ui::Color> backgroundColor, ui::Font font);
// The words laid over an empty list of a dark page (the timers, the
// stopwatch's laps) that say how its rows come: shown only while the list
// holds none.
std::shared_ptr<ui::Label> EmptyListHint(const ui::Rect& over);
void ShowEmptyListHint(ui::Label& hint, const std::string& text, bool listEmpty);
// A picker wheel's row: bold digits of `fontSize` points, centred on clear.
std::shared_ptr<ui::Label> WheelRowLabel(double width, double height, double fontSize);
// A picture of the bundle ("images/DateCalc/..."); the null image when missing.
ui::Image DateCalcImage(const std::string& relativePath);
// The highlight around the value being edited, its corners kept at any size.
ui::Image SelectAreaImage();
// The value box drawn `width` points wide: 5-point caps, the middle stretched.
ui::Image ValueBoxImage();
// The module pages' menu button at (x, 8), sending the menu action.
std::shared_ptr<ui::Button> DateCalcMenuButton(double x);
// Puts that button on the left of a tab's first screen. It opens the menu,
// which is no way back: Escape leaves it alone.
void SetDateCalcMenuButton(ui::NavigationItem& item, double x);
double DateCalcScreenHeight();
// The counters' detail line words in the current language.
CounterUnitWords CounterWordsInLanguage();
// The rectangle grown by `by` points on every side.
ui::Rect Grown(const ui::Rect& r, double by);
