/*
 * Builds the table of screens the tour visits, each row pairing a screen name and traits with a
 * function that walks the application to it. Building the table takes no steps: a row's function
 * runs only when a caller invokes its open with a TourApp, and its answer tells whether the screen
 * was reached. Journeys() joins the shell and page rows, the quick help rows and the rows of the
 * four area functions into one list, built once and shared by its callers.
 */
#include "journeys.h"

#include "journey_steps.h"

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

// Adds kPage to whatever the caller passes, so a row names only what else varies: kSkinned |
// kShowsNumbers is 3 and becomes 11. The module number is captured by value because the function
// is called long after this one has returned.
Journey modulePage(const std::string& name, int module, unsigned traits) {
    return {name, traits | kPage, [module](TourApp& app) { return page(app, module); }};
}

std::vector<Journey> ShellAndPageJourneys() {
    using namespace KeyCode;
    // A row that leaves out the fourth value keeps reminder false. The first row sets it, so the
    // alert is already up after launch and its steps have nothing to do but answer true.
    return {
        // ---- the shell ----
        {"start-up reminder", kPlain, [](TourApp&) { return true; }, true},
        {"menu", kSkinned, [](TourApp& app) { return menu(app) != nullptr; }},
        {"settings", kPlain, [](TourApp& app) { return settings(app) != nullptr; }},
        {"settings/order", kPlain,
         [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionOrder); }},
        {"settings/order editing", kReorders,
         [](TourApp& app) {
             // The && chain stops at the first step that fails, so Edit is looked for only once
             // the order page's row has been tapped.
             return settingsRow(app, ZRSettingsController::kSectionOrder) && tapLabel(app, "Edit");
         }},
        {"settings/skin", kPlain, [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionSkin); }},
        {"settings/sound", kPlain,
         [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionSound, 1); }},
        {"settings/language", kPlain,
         [](TourApp& app) { return settingsRow(app, ZRSettingsController::kSectionLanguage); }},
        {"about", kPlain, [](TourApp& app) { return menuItem(app, kMenuAbout); }},
        {"feedback", kPlain, [](TourApp& app) { return menuItem(app, kMenuFeedback); }},
        // Offered on the share sheet.
        {"tell friends", kPlain,
         [](TourApp& app) { return menuItem(app, kMenuShare) && tapLabel(app, "Tell Friend"); }},
        {"rate", kPopup, [](TourApp& app) { return menuItem(app, kMenuRate); }},
        {"share", kPlain, [](TourApp& app) { return menuItem(app, kMenuShare); }},
        {"function reference", kPlain, [](TourApp& app) { return menuItem(app, kMenuFunctionReference); }},
        {"Scientific/quick help", kPopup, [](TourApp& app) { return quickHelp(app, kModuleScientific); }},
        // ---- the module pages ----
        modulePage("Scientific", kModuleScientific, kSkinned | kShowsNumbers),
        {"Scientific 1234567+3x4=", kPage | kSkinned | kShowsNumbers,
         [](TourApp& app) {
             // The controller is asked for only after page() has succeeded, since && evaluates
             // left to right. Digits are given as plain numbers, the other keys by their KeyCode
             // names.
             return page(app, kModuleScientific) &&
                    keys(app, app.pager().scientificController(),
                         {1, 2, 3, 4, 5, 6, 7, KeyPlus, 3, KeyMultiply, 4, KeyEquals});
         }},
        {"Scientific standard mode", kPage | kSkinned | kShowsNumbers,
         [](TourApp& app) {
             // The mode is picked before any key is tapped, so that 1234+5 is entered in standard
             // input (row 1) and not in the mode a start leaves.
             return page(app, kModuleScientific) && inputMode(app, app.pager().scientificController(), 1) &&
                    keys(app, app.pager().scientificController(), {1, 2, 3, 4, KeyPlus, 5});
         }},
        {"Scientific RPN mode", kPage | kSkinned | kShowsNumbers,
         [](TourApp& app) {
             // Row 2 is RPN. 1234 and 56 are each closed by ENTER and the 7 is not, so the screen
             // is checked with an entry still being typed.
             return page(app, kModuleScientific) && inputMode(app, app.pager().scientificController(), 2) &&
                    keys(app, app.pager().scientificController(), {1, 2, 3, 4, KeyRpnEnter, 5, 6, KeyRpnEnter, 7});
         }},
        modulePage("Basic", kModuleBasic, kSkinned | kShowsNumbers),
        {"Basic 123+4=", kPage | kSkinned | kShowsNumbers,
         [](TourApp& app) {
             return page(app, kModuleBasic) &&
                    keys(app, app.pager().basicController(), {1, 2, 3, KeyPlus, 4, KeyEquals});
         }},
        // The Basic page's other inputs (it starts in standard input), with
        // their own pads: the RPN pad has ENTER where "=" stands.
        {"Basic string mode", kPage | kSkinned | kShowsNumbers,
         [](TourApp& app) {
             // The strip's button is found by the mode it shows, so this relies on the page being
             // in standard input: in another mode no STD label would be there and the journey
             // would fail. The first tap opens the list, the second picks from it.
             return page(app, kModuleBasic) && tapLabel(app, "STD") && tapLabel(app, "STR - String") &&
                    keys(app, app.pager().basicController(), {1, 2, KeyPlus, 5});
         }},
        {"Basic RPN mode", kPage | kSkinned | kShowsNumbers,
         [](TourApp& app) {
             return page(app, kModuleBasic) && tapLabel(app, "STD") && tapLabel(app, "RPN") &&
                    keys(app, app.pager().basicController(), {1, 2, KeyRpnEnter, 3});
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
}

// Each module's quick help, over its page, for the modules that have one
// (its button on the status strip shows only there).
std::vector<Journey> QuickHelpJourneys() {
    std::vector<Journey> out;
    // Scientific is absent here because its quick help row stands among the shell's. The name is
    // joined to a suffix, giving for instance "Basic/quick help", and the module is copied into
    // each function, which outlives the loop.
    for (const auto& [name, module] : std::initializer_list<std::pair<const char*, int>>{
             {"Basic", kModuleBasic}, {"Base conversion", kModuleBaseConversion},
             {"Equation solver", kModuleEquationSolver}, {"Statistics", kModuleStatistics},
             {"Finance", kModuleFinance}, {"Graph", kModuleGraph}, {"Unit converter", kModuleUnitConverter},
             {"Date and time", kModuleDateTime}, {"Tip", kModuleTip}, {"Formula", kModuleFormula},
             {"Periodic table", kModulePeriodicTable}, {"Biorhythm", kModuleBiorhythm}})
        if (ModuleHasQuickHelp(module) && module != kModuleUnitConverter) out.push_back({std::string(name) + "/quick help", kPopup,
                       [module = module](TourApp& app) { return quickHelp(app, module); }});
    return out;
}

}  // namespace

const std::vector<Journey>& Journeys() {
    // Filled on the first call and kept until the program ends, so references to its rows stay
    // valid between calls.
    static const std::vector<Journey> table = [] {
        std::vector<Journey> all = ShellAndPageJourneys();
        // The list holds functions, called in this order, which fixes the order of the rows. Each
        // returned vector is a temporary that lives through the inner loop, so its rows can be
        // moved out rather than copied. A new area's function has to be added here for its screens
        // to be in the table.
        for (auto part : {QuickHelpJourneys, CalculatorJourneys, ToolJourneys, BookJourneys, TextJourneys})
            for (Journey& j : part()) all.push_back(std::move(j));
        return all;
    }();
    return table;
}

}  // namespace tour
