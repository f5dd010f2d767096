// Screens the number formats' run visits beside the tour's own: the
// calculators with a result that has more digits than the display shows
// and a group mark, their copy and paste menu open, a value with decimals
// where each of the calculators' other copies (Ctrl+C) reads it, and an
// element whose atomic weight has decimals. They are no screens of their own, so the
// tour's table (and every run sampled from it) stays as it is.
#include "journey_steps.h"
#include "journeys.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "periodic/element_detail_page.h"
#include "shell/module_catalogue.h"

namespace tour {

namespace {

UILEDView* ledOf(TourApp& app, int module) {
    ZorvexMainViewController& pager = app.pager();
    switch (module) {
        case kModuleBasic: return pager.basicController()->ledView();
        case kModuleScientific: return pager.scientificController()->ledView();
        case kModuleStatistics: return pager.statisticsController()->ledView();
        case kModuleFinance: return pager.financeController()->ledView();
    }
    return nullptr;
}

// The module's page with `keys` typed and worked with Return; with `menu`,
// the display's copy and paste menu opened by a right click on it.
Journey worked(const std::string& screen, int module, const std::string& keys, bool menu) {
    return {screen, kPage, [module, keys, menu](TourApp& app) {
                if (!page(app, module) || !typeKeys(app, keys) || !pressKey(app, ui::Key::Return)) return false;
                if (!menu) return true;
                UILEDView* led = ledOf(app, module);
                if (!led) return false;
                ui::View* display = led->expressionView() ? static_cast<ui::View*>(led->expressionView()->lineViewForLine(0))
                                                          : static_cast<ui::View*>(led->standardView());
                return rightClick(app, display) && led->menuPopover() && led->menuPopover()->isPopoverVisible();
            }};
}

}  // namespace

std::vector<Journey> NumberJourneys() {
    return {
        worked("Basic 2/3=", kModuleBasic, "2/3", false),
        worked("Basic 2/3=/copy and paste", kModuleBasic, "2/3", true),
        worked("Scientific 1234/7=/copy and paste", kModuleScientific, "1234/7", true),
        worked("Statistics 2/3=/copy and paste", kModuleStatistics, "2/3", true),
        worked("Finance 2/3=/copy and paste", kModuleFinance, "2/3", true),
        // The calculators' copy of a value as typed (engine text, a point
        // for the decimal mark), each way a user reaches it: a finance
        // box's value, the solver's roots, and the line that stays after
        // an error shows in the result's place.
        {"Finance/TVM 2.5 typed in a box", kPlain,
         [](TourApp& app) { return page(app, kModuleFinance) && tapLabel(app, "TVM") && typeKeys(app, "2.5"); }},
        {"Equation solver 2 -5 2 solved", kPage,
         [](TourApp& app) {
             return page(app, kModuleEquationSolver) && typeKeys(app, "2 -5 2") && pressKey(app, ui::Key::Return);
         }},
        {"Scientific 1.5/0=, an error", kPage,
         [](TourApp& app) {
             return page(app, kModuleScientific) && typeKeys(app, "1.5/0") && pressKey(app, ui::Key::Return);
         }},
        {"Periodic table/detail of aluminium", kTurns,
         [](TourApp& app) {
             return page(app, kModulePeriodicTable) && tapLabel(app, "Aluminium") &&
                    app.pager().periodicTableController()->detailPage() != nullptr;
         }},
    };
}

}  // namespace tour
