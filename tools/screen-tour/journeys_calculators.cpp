// The calculators' screens beyond their pages: the strip's lists and
// pop-overs, History, the constants and function lists, the copy/paste
// menu, the statistics editor, the graph's colours and plot, the solver's
// panels.
#include "journey_steps.h"
#include "journeys.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/lists/constant_list_controller.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"

namespace tour {

namespace {

ZRScientificController* scientific(TourApp& app) {
    return page(app, kModuleScientific) ? app.pager().scientificController() : nullptr;
}

template <class Page>
UILEDToolbarView* strip(Page* page) {
    return page && page->ledView() ? page->ledView()->toolbarView() : nullptr;
}

bool stripButton(TourApp& app, ZRScientificController* page, int tag) {
    UILEDToolbarView* s = strip(page);
    return s && tap(app, s->getButtonWithTag(tag));
}

// 2+3= typed and cleared: History has a row.
bool withHistory(TourApp& app, ZRScientificController* page) {
    using namespace KeyCode;
    return keys(app, page, {2, KeyPlus, 3, KeyEquals});
}

// The constants list opened on the scientific page, and the rows `path`
// tapped down its levels (0: physical constants, then 0: universal).
bool constantsGroup(TourApp& app, std::initializer_list<int> path) {
    using namespace KeyCode;
    ZRScientificController* page = scientific(app);
    if (!keys(app, page, {KeyConstants}) || !page->keyboard()->constantListController()) return false;
    ConstantListController* level = page->keyboard()->constantListController();
    for (int row : path) {
        if (!level || !tapRow(app, dynamic_cast<ui::TableView*>(level->view().get()), row)) return false;
        level = level->childController();
    }
    return true;
}

bool history(TourApp& app) {
    ZRScientificController* page = scientific(app);
    return withHistory(app, page) && stripButton(app, page, kToolbarHistory) &&
           dynamic_cast<UIHistoryCalcViewController*>(app.pager().modalViewController()) != nullptr;
}

}  // namespace

std::vector<Journey> CalculatorJourneys() {
    using namespace KeyCode;
    return {
        // The strip's buttons read the choice in force: a fresh start's.
        {"Scientific/input modes", kSkinned | kPopup,
         [](TourApp& app) { return scientific(app) && tapLabel(app, "STR") && strip(app.pager().scientificController())->openListController(); }},
        {"Scientific/angles", kSkinned | kPopup,
         [](TourApp& app) { return scientific(app) && tapLabel(app, "DEG") && strip(app.pager().scientificController())->openListController(); }},
        {"Scientific/notations", kSkinned | kPopup,
         [](TourApp& app) { return scientific(app) && tapLabel(app, "NORM") && strip(app.pager().scientificController())->openListController(); }},
        {"Scientific/more", kSkinned | kPopup,
         [](TourApp& app) {
             UILEDToolbarView* s = strip(scientific(app));
             return s && tapLabel(app, "More") && s->remainController() != nullptr;
         }},
        {"Scientific/formula", kSkinned | kPopup,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             UILEDToolbarView* s = strip(page);
             if (!keys(app, page, {1, KeyDivide, 7, KeyPlus, 2}) || !s) return false;
             return tapLabels(app, {"More", "Formula view"}) && s->popover() && s->popover()->isPopoverVisible();
         }},
        {"Scientific/History", kPlain, [](TourApp& app) { return history(app); }},
        {"Scientific/History entry", kPopup,
         [](TourApp& app) {
             if (!history(app)) return false;
             auto* screen = dynamic_cast<UIHistoryCalcViewController*>(app.pager().modalViewController());
             return tapLabel(app, "2+3 =") && screen->openSheet() != nullptr;
         }},
        {"Scientific/copy and paste", kSkinned | kShowsNumbers | kPopup,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             if (!withHistory(app, page)) return false;
             UILEDExpressionLineView* line = page->ledView()->expressionView()->lineViewForLine(0);
             return rightClick(app, line) && page->ledView()->menuPopover() &&
                    page->ledView()->menuPopover()->isPopoverVisible();
         }},
        {"Scientific/constants", kPopup,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             return keys(app, page, {KeyConstants}) && page->keyboard()->constantListController() != nullptr;
         }},
        // Each group of constants, as a user reads it: names and values whole.
        {"Scientific/constants/universal", kPopup, [](TourApp& app) { return constantsGroup(app, {0, 0}); }},
        {"Scientific/constants/electromagnetic", kPopup, [](TourApp& app) { return constantsGroup(app, {0, 1}); }},
        {"Scientific/constants/atomic and nuclear", kPopup, [](TourApp& app) { return constantsGroup(app, {0, 2}); }},
        {"Scientific/constants/physico-chemical", kPopup, [](TourApp& app) { return constantsGroup(app, {0, 3}); }},
        {"Scientific/constants/adopted values", kPopup, [](TourApp& app) { return constantsGroup(app, {0, 4}); }},
        {"Scientific/constants/mathematical", kPopup, [](TourApp& app) { return constantsGroup(app, {1}); }},
        {"Scientific/constants/area formulas", kPopup, [](TourApp& app) { return constantsGroup(app, {2}); }},
        {"Scientific/constants/volume formulas", kPopup, [](TourApp& app) { return constantsGroup(app, {3}); }},
        {"Scientific/functions", kPopup,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             return keys(app, page, {KeyFunctionList}) && page->functionList() != nullptr;
         }},
        {"Base conversion/radixes", kSkinned | kPopup,
         [](TourApp& app) {
             return page(app, kModuleBaseConversion) && tapLabel(app, "DEC") &&
                    strip(app.pager().baseConversionController())->openListController();
         }},
        {"Base conversion/word sizes", kSkinned | kPopup,
         [](TourApp& app) {
             return page(app, kModuleBaseConversion) && tapLabel(app, "DWORD") &&
                    strip(app.pager().baseConversionController())->openListController();
         }},
        // The skin changed while the application runs: every page takes the
        // new skin as a fresh start in it would show it (the base conversion
        // page kept the old skin's strip colours, which a start in Black
        // never shows).
        {"Base conversion after a skin change", kPage,
         [](TourApp& app) {
             // The page built in the old skin first, then left for another
             // page, so that the menu brings it back after the change.
             return page(app, kModuleBaseConversion) && page(app, kModuleScientific) &&
                    chooseSkin(app, "Black") && page(app, kModuleBaseConversion);
         }},
        {"Statistics/data", kPlain,
         [](TourApp& app) {
             return page(app, kModuleStatistics) && tapLabel(app, "DATA") &&
                    app.pager().statisticsController()->dataEditor() != nullptr;
         }},
        {"Statistics/distributions", kPopup,
         [](TourApp& app) {
             return page(app, kModuleStatistics) && tapLabel(app, "dist") &&
                    app.pager().statisticsController()->functionList() != nullptr;
         }},
        {"Graph/colours", kPopup,
         [](TourApp& app) {
             if (!page(app, kModuleGraph)) return false;
             ZRGraphController* graph = app.pager().graphController();
             return tap(app, graph->colourButton(0)) && graph->colourPicker() != nullptr;
         }},
        {"Graph/plot", kPans,
         [](TourApp& app) {
             return page(app, kModuleGraph) && tapLabel(app, "DRAW") && app.pager().graphController()->plotView();
         }},
        {"Equation solver/results", kPage,
         [](TourApp& app) {
             return page(app, kModuleEquationSolver) && typeKeys(app, "1 -3 2") && pressKey(app, ui::Key::Return);
         }},
        // A system of two rows, solved, and a third row begun: the rows and
        // their delete buttons on the page, "=" solving the two again.
        {"Equation solver/system", kPage | kComesBack,
         [](TourApp& app) {
             return page(app, kModuleEquationSolver) && tapLabel(app, "EQN") && typeKeys(app, "1 1 3") &&
                    tapLabel(app, "Add row") && typeKeys(app, "1 -1 1") && pressKey(app, ui::Key::Return) &&
                    tapLabel(app, "Add row");
         }},
        {"Equation solver/graph", kPopup,
         [](TourApp& app) {
             return page(app, kModuleEquationSolver) && tapLabel(app, "Show graph");
         }},
    };
}

}  // namespace tour
