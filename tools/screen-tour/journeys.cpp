#include "journeys.h"

#include "app/about_controller.h"
#include "app/menu_view_controller.h"
#include "app/module_order_controller.h"
#include "app/settings_controller.h"
#include "app/status_bar.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/navigation_controller.h"

namespace tour {

namespace {

bool page(TourApp& app, int module) {
    app.pager().displayModule(module);
    app.settle();
    return CurrentModuleId == module;
}

ZRMenuViewController* menu(TourApp& app) {
    app.pager().pressMenu();
    app.settle();
    return app.pager().menuViewController();
}

ZRSettingsController* settings(TourApp& app) {
    ZRMenuViewController* m = menu(app);
    if (!m) return nullptr;
    m->didSelItemMenuAtIndex(kMenuSettings);
    app.settle();
    return m->settingsController();
}

bool settingsRow(TourApp& app, int section, int row = 0) {
    ZRSettingsController* s = settings(app);
    if (!s) return false;
    s->didSelectRowAtIndexPath(*s->tableView(), ui::IndexPath::forRow(row, section));
    app.settle();
    return true;
}

bool menuItem(TourApp& app, int item) {
    ZRMenuViewController* m = menu(app);
    if (!m) return false;
    m->didSelItemMenuAtIndex(item);
    app.settle();
    return true;
}

// Taps the keys of the LED page on screen, by key code.
bool keys(TourApp& app, ZRScientificController* page, std::initializer_list<int> codes) {
    if (!page || !page->keyboard()) return false;
    for (int code : codes) {
        auto views = page->keyboard()->keyViewHasKeyCode(code);
        if (views.empty() || !app.host().tap(views.front())) return false;
        app.host().advance(0.05);
    }
    app.settle();
    return true;
}

// The input mode picked on the strip under the display: 0 expression,
// 1 standard, 2 RPN.
bool inputMode(TourApp& app, ZRScientificController* page, int row) {
    if (!page || !page->ledView()) return false;
    UILEDToolbarView* strip = page->ledView()->toolbarView();
    strip->openList(0);
    if (!strip->openListController()) return false;
    strip->openListController()->selectRow(row);
    app.settle();
    return true;
}

Journey modulePage(const std::string& name, int module, unsigned traits) {
    return {name, traits, [module](TourApp& app) { return page(app, module); }};
}

}  // namespace

const std::vector<Journey>& Journeys() {
    using namespace KeyCode;
    static const std::vector<Journey> table = {
        // ---- the shell ----
        {"start-up reminder", kPlain, [](TourApp&) { return true; }, true},
        {"menu", kSkinned, [](TourApp& app) { return menu(app) != nullptr; }},
        {"settings", kPlain, [](TourApp& app) { return settings(app) != nullptr; }},
        {"settings/order", kPlain,
         [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionOrder); }},
        {"settings/skin", kPlain, [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionSkin); }},
        {"settings/sound", kPlain,
         [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionSound, 1); }},
        {"settings/language", kPlain,
         [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionLanguage); }},
        {"about", kPlain, [](TourApp& app) { return menuItem(app, kMenuAbout); }},
        {"function reference", kPlain, [](TourApp& app) { return menuItem(app, kMenuFunctionReference); }},
        {"quick help", kPlain,
         [](TourApp& app) {
             if (!page(app, kModuleScientific)) return false;
             app.pager().statusBar()->pressHelp();
             app.settle();
             return true;
         }},
        // ---- the module pages ----
        modulePage("Scientific", kModuleScientific, kSkinned | kShowsNumbers),
        {"Scientific 1234567+3x4=", kSkinned | kShowsNumbers,
         [](TourApp& app) {
             return page(app, kModuleScientific) &&
                    keys(app, app.pager().scientificController(),
                         {1, 2, 3, 4, 5, 6, 7, KeyPlus, 3, KeyMultiply, 4, KeyEquals});
         }},
        {"Scientific standard mode", kSkinned | kShowsNumbers,
         [](TourApp& app) {
             return page(app, kModuleScientific) && inputMode(app, app.pager().scientificController(), 1) &&
                    keys(app, app.pager().scientificController(), {1, 2, 3, 4, KeyPlus, 5});
         }},
        {"Scientific RPN mode", kSkinned | kShowsNumbers,
         [](TourApp& app) {
             return page(app, kModuleScientific) && inputMode(app, app.pager().scientificController(), 2) &&
                    keys(app, app.pager().scientificController(), {1, 2, 3, 4, KeyRpnEnter, 5, 6, KeyRpnEnter, 7});
         }},
        modulePage("Basic", kModuleBasic, kSkinned | kShowsNumbers),
        {"Basic 123+4=", kSkinned | kShowsNumbers,
         [](TourApp& app) {
             return page(app, kModuleBasic) &&
                    keys(app, app.pager().basicController(), {1, 2, 3, KeyPlus, 4, KeyEquals});
         }},
        modulePage("Base conversion", kModuleBaseConversion, kSkinned | kShowsNumbers),
        modulePage("Equation solver", kModuleEquationSolver, kPlain),
        modulePage("Statistics", kModuleStatistics, kSkinned | kShowsNumbers),
        modulePage("Finance", kModuleFinance, kShowsNumbers),
        modulePage("Graph", kModuleGraph, kPlain),
        modulePage("Unit converter", kModuleUnitConverter, kShowsNumbers),
        modulePage("Date and time", kModuleDateTime, kPlain),
        modulePage("Tip", kModuleTip, kShowsNumbers),
        modulePage("Formula", kModuleFormula, kPlain),
        modulePage("Periodic table", kModulePeriodicTable, kPlain),
        modulePage("Biorhythm", kModuleBiorhythm, kPlain),
    };
    return table;
}

}  // namespace tour
