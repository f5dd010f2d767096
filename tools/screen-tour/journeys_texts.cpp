// Journeys to the texts a page shows only after typing: the line over the
// pad that refuses a key (a long reason and how to go on; on a page, on the
// tip's tax dialog and on the finance forms), the solver's
// refusal with an example number in it, a long expression in the History
// list and a number longer than the display's line.
#include "journey_steps.h"
#include "journeys.h"

#include "modules/module_controllers.h"

namespace tour {

std::vector<Journey> TextJourneys() {
    std::string sum = "1";
    for (int k = 2; k <= 79; ++k) sum += "+" + std::to_string(k);
    return {
        {"Basic standard mode, a letter refused", kPage,
         [](TourApp& app) {
             // The page starts in standard input, which takes no names.
             return page(app, kModuleBasic) && typeKeys(app, "s");
         }},
        {"Equation solver, a second fraction bar refused", kPage,
         [](TourApp& app) { return page(app, kModuleEquationSolver) && typeKeys(app, "1/2/3"); }},
        {"Equation solver, an exponent refused", kPage,
         [](TourApp& app) { return page(app, kModuleEquationSolver) && typeKeys(app, "3e"); }},
        {"Tip, a letter refused", kPage, [](TourApp& app) { return page(app, kModuleTip) && typeKeys(app, "x"); }},
        // The line on a screen over the page: the tax dialog's rate, the
        // finance forms' boxes (it keeps clear of the top bar's way back).
        {"Tip/tax, a letter refused", kPlain,
         [](TourApp& app) { return page(app, kModuleTip) && tapLabel(app, "Tax") && typeKeys(app, "x"); }},
        {"Finance/TVM, a letter refused", kPlain,
         [](TourApp& app) { return page(app, kModuleFinance) && tapLabel(app, "TVM") && typeKeys(app, "x"); }},
        {"Finance/loan, a letter refused", kPlain,
         [](TourApp& app) { return page(app, kModuleFinance) && tapLabel(app, "LOAN") && typeKeys(app, "x"); }},
        {"Scientific, a number longer than a line", kPage | kShowsNumbers,
         [](TourApp& app) { return page(app, kModuleScientific) && typeKeys(app, std::string(40, '3')); }},
        {"Scientific/history of a long sum", kPage | kShowsNumbers,
         [sum](TourApp& app) {
             return page(app, kModuleScientific) && typeKeys(app, sum + "\n") && tapLabel(app, "HIS");
         }},
    };
}

}  // namespace tour
