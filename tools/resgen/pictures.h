// The groups of pictures resgen writes into the bundle.
#pragma once

#include "canvas.h"

namespace resgen {

// The drawing names every group of pictures uses.
using gfx::Color;
using gfx::Context;
using gfx::Font;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// images/menu/: the module and item icons with their pressed variants, the
// hide tile's icon, the bottom bar, the row and the highlight backgrounds.
void writeMenuPictures(Output& out);
// The module pages' menu button (images/menu_button.png), which other
// groups draw under their own names too.
void drawMenuButton(Context& ctx, Size s);

// images/: the status strip's help and lock buttons, the back button, the
// module pages' menu button and the rate prompt; about.jpg.
void writeShellPictures(Output& out);
// Help/images/: the pictures of the quick-help and reference pages.
void writeHelpPictures(Output& out);
// BiorhythmRes/images/Pulvane/: the biorhythm module's backgrounds, buttons,
// row marks and report icons.
void writeBiorhythmPictures(Output& out);
// skins/*/: the keyboards' key-picture and key-cap strips and the LED
// display's pictures, per skin; images/: option marks and tick boxes.
void writeKeyboardPictures(Output& out);
// images/: the compact expression editor's scroll arrows.
void writeEditorPictures(Output& out);

// images/Financial/, images/Background.png and images/DateCalc/btn_Menu.png:
// the finance forms' boxes, ticks, begin/end buttons and tabs, the forms'
// background and the menu button of the finance, tip and date pages.
void writeFinancePictures(Output& out);
// images/TipCalc/: the tip page's background, mask, keys and glyphs, the
// people mark and the tax dialog's pictures.
void writeTipPictures(Output& out);
// images/Graph/ and images/EquationSolver/: the graph module's buttons, bars,
// colour picker and header, and the equation solver's paper, add, graph and
// delete buttons.
void writeCalculatorPictures(Output& out);
// images/DateCalc/: the date module's tab icons, background, value boxes,
// picker masks, panels, tick marks, counter backgrounds and buttons.
void writeDatePictures(Output& out);
// images/DateCalc/ClockImage/: the timers', stopwatch's and More list's
// page background, buttons, progress groove and thumb, and row icons.
void writeTimerPictures(Output& out);
// images/DateCalc/world Clock/ and images/sk1-6.png, tickRandom.png,
// tick-box.png: the world clock's rows, dials, hands, buttons and skin panel.
void writeClockPictures(Output& out);
// skins/*/: the LED toolbar's picture buttons; images/history/: the history
// screen's bars and buttons.
void writeToolbarPictures(Output& out);

// PeriodicTableRes/images/: the periodic table's tiles, legend swatches,
// focus frame, grid background, buttons and tab icons.
void writePeriodicPictures(Output& out);

// images/unitConverter/ and skins/*/images/: the unit converter's list
// marks, bar buttons, search box and clothing wheels, and per skin its tab,
// round, cancel and menu buttons and row lines.
void writeUnitConverterPictures(Output& out);

// fImages/: the formula module's boxes, row accessories, row type icons and
// bar buttons; and the formula library's illustrations, which it writes
// through writeFormulaFigures.
void writeFormulaPictures(Output& out);
// Images/ and fImages/: the formula editors' backgrounds, help button, tab
// icon, text-box frame and the list's new-formula button.
void writeFormulaEditorPictures(Output& out);
// Formulas/<book>/Image/: the line diagrams the library's formulas show on
// their detail pages.
void writeFormulaFigures(Output& out);

}  // namespace resgen
