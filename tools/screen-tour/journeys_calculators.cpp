// The calculators' screens beyond their pages: the strip's lists and
// pop-overs, History, the constants and function lists, the copy/paste
// menu, the statistics editor, the graph's colours and plot, the solver's
// panels.
#include "journey_steps.h"
#include "journeys.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/history_screen.h"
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

// One of the strip's option lists: 0 input modes, 1 angles, 2 notations,
// 14 radixes, 15 word sizes.
template <class Page>
bool stripList(TourApp& app, Page* page, int kind) {
    UILEDToolbarView* s = strip(page);
    if (!s) return false;
    s->openList(kind);
    app.settle();
    return s->openListController() != nullptr;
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
        {"Scientific/input modes", kSkinned,
         [](TourApp& app) { return stripList(app, scientific(app), 0); }},
        {"Scientific/angles", kSkinned | kPopup,
         [](TourApp& app) { return scientific(app) && tapLabel(app, "DEG") && strip(app.pager().scientificController())->openListController(); }},
        {"Scientific/notations", kSkinned | kPopup,
         [](TourApp& app) { return scientific(app) && tapLabel(app, "NORM") && strip(app.pager().scientificController())->openListController(); }},
        {"Scientific/more", kSkinned | kPopup,
         [](TourApp& app) {
             UILEDToolbarView* s = strip(scientific(app));
             return s && tap(app, s->moreButton()) && s->remainController() != nullptr;
         }},
        {"Scientific/formula", kSkinned,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             UILEDToolbarView* s = strip(page);
             if (!keys(app, page, {1, KeyDivide, 7, KeyPlus, 2}) || !s) return false;
             s->onShowFormular();
             app.settle();
             return s->popover() && s->popover()->isPopoverVisible();
         }},
        {"Scientific/History", kPlain, [](TourApp& app) { return history(app); }},
        {"Scientific/History entry", kPlain,
         [](TourApp& app) {
             if (!history(app)) return false;
             auto* screen = dynamic_cast<UIHistoryCalcViewController*>(app.pager().modalViewController());
             screen->touchRow(0);
             app.settle();
             return screen->openSheet() != nullptr;
         }},
        {"Scientific/copy and paste", kSkinned | kShowsNumbers,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             if (!withHistory(app, page)) return false;
             UILEDExpressionLineView* line = page->ledView()->expressionView()->lineViewForLine(0);
             if (!line) return false;
             const ui::Rect r = line->convertRect(line->bounds(), nullptr);
             app.host().rightClick(ui::Point{r.midX(), r.midY()});
             app.settle();
             return page->ledView()->menuPopover() && page->ledView()->menuPopover()->isPopoverVisible();
         }},
        {"Scientific/constants", kPopup,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             return keys(app, page, {KeyConstants}) && page->keyboard()->constantListController() != nullptr;
         }},
        {"Scientific/functions", kPopup,
         [](TourApp& app) {
             ZRScientificController* page = scientific(app);
             return keys(app, page, {KeyFunctionList}) && page->functionList() != nullptr;
         }},
        {"Base conversion/radixes", kSkinned,
         [](TourApp& app) {
             return page(app, kModuleBaseConversion) && stripList(app, app.pager().baseConversionController(), 14);
         }},
        {"Base conversion/word sizes", kSkinned,
         [](TourApp& app) {
             return page(app, kModuleBaseConversion) && stripList(app, app.pager().baseConversionController(), 15);
         }},
        {"Statistics/data", kPlain,
         [](TourApp& app) {
             if (!page(app, kModuleStatistics)) return false;
             app.pager().statisticsController()->openDataEditor();
             app.settle();
             return app.pager().statisticsController()->dataEditor() != nullptr;
         }},
        {"Graph/colours", kPlain,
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
             if (!page(app, kModuleEquationSolver)) return false;
             app.host().typeText("1 -3 2");
             app.host().pressKey(ui::Key::Return);
             app.settle();
             return true;
         }},
        {"Equation solver/graph", kPlain,
         [](TourApp& app) {
             if (!page(app, kModuleEquationSolver)) return false;
             app.pager().equationSolverController()->onShowGraph();
             app.settle();
             return true;
         }},
    };
}

}  // namespace tour
