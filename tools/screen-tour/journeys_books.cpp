// The reference modules' screens beyond their pages: the periodic table's
// grid, card, options, detail, web and copy screens; the biorhythm's
// profiles, editor, details, report and go-to date; the formula books'
// calculate page, forms, detail, favourites, history, new-formula steps and
// the item editors.
#include "biorhythm/bio_profile_view_controller.h"
#include "foundation/notification_center.h"
#include "journey_steps.h"
#include "journeys.h"
#include "modules/module_controllers.h"
#include "periodic/element_data.h"
#include "periodic/element_detail_page.h"
#include "periodic/element_web_page.h"
#include "periodic/table_grid.h"
#include "screens/formula_view_controller.h"
#include "screens/parameter_data_list.h"
#include "ui/popover_controller.h"
#include "shell/module_catalogue.h"
#include "editors/form_pages.h"
#include "editors/new_formula_view_controller.h"
#include "ui/navigation_controller.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/scroll_view.h"
#include "ui/tab_bar_controller.h"

namespace tour {

namespace {

ZRPeriodicTableMainViewController* periodic(TourApp& app) {
    return page(app, kModulePeriodicTable) ? app.pager().periodicTableController() : nullptr;
}

ZRPTTableViewController* grid(TourApp& app) {
    ZRPeriodicTableMainViewController* m = periodic(app);
    if (!m || !tapLabel(app, "Table")) return nullptr;
    return m->tableScreen();
}

// The list's tab, by the name its tab shows.
bool periodicTab(TourApp& app, const char* tab) {
    ZRPeriodicTableMainViewController* m = periodic(app);
    return m && tapLabel(app, tab);
}

ZRBiorhythmController* biorhythm(TourApp& app) {
    return page(app, kModuleBiorhythm) ? app.pager().biorhythmController() : nullptr;
}

ZRFormulaController* formula(TourApp& app) {
    if (!page(app, kModuleFormula)) return nullptr;
    app.host().finishAnimations();
    return app.pager().formulaController();
}

// The first formula of the first book's first category, as three taps
// open it.
ZRFormulaController* calculatePage(TourApp& app) {
    ZRFormulaController* f = formula(app);
    if (!f || !f->formulaViewController()) return nullptr;
    ui::TableView* list = f->formulaViewController()->tableView();
    for (int step = 0; step < 3; ++step)
        if (!tapRow(app, list, 0)) return nullptr;
    app.host().finishAnimations();
    return f->curNode() ? f : nullptr;
}

// The new formula's step: its add button, then a swipe to each next page.
// The pages after step 3 are the parameters': one, its count typed on step 3.
bool wizardStep(TourApp& app, int step) {
    ZRFormulaController* f = formula(app);
    if (!f || !f->formulaViewController() || !tapLabel(app, "New Formula")) return false;
    ui::NavigationController* nav = f->formulaViewController()->editorPage();
    auto* wizard = nav ? dynamic_cast<NewFormulaViewController*>(nav->topViewController()) : nullptr;
    if (!wizard) return false;
    for (int i = 0; i < step; ++i) {
        if (i == 2 && !(tap(app, wizard->m_pForm3()->m_pEditNumberParameter()) && typeKeys(app, "1") &&
                        pressKey(app, ui::Key::Return)))
            return false;
        if (!swipeLeft(app)) return false;
    }
    return true;
}

// The row of the formula list showing the item of that stored name; -1
// when none does.
int rowNamed(FormulaViewController& list, const std::string& name) {
    ui::TableView* table = list.tableView();
    for (int row = 0; table && row < table->numberOfRowsInSection(0); ++row)
        if (auto item = list.itemAtRow(row); item && item->formulaName() == name) return row;
    return -1;
}

// The rows of `path` tapped from the books one after the other: the
// formula page, or null when a row is not there.
ZRFormulaController* formulaPath(TourApp& app, std::initializer_list<const char*> path) {
    ZRFormulaController* f = formula(app);
    if (!f || !f->formulaViewController()) return nullptr;
    FormulaViewController& list = *f->formulaViewController();
    for (const char* level : path)
        if (!tapRow(app, list.tableView(), rowNamed(list, level))) return nullptr;
    app.host().finishAnimations();
    return f;
}

// The editor of the item `name`: the rows of `path` tapped from the books
// one after the other, then the item's icon (its actions) and Edit.
bool itemEditor(TourApp& app, std::initializer_list<const char*> path, const char* name) {
    ZRFormulaController* f = formulaPath(app, path);
    if (!f) return false;
    FormulaViewController& list = *f->formulaViewController();
    const int row = rowNamed(list, name);
    if (row < 0) return false;
    list.tableView()->layoutIfNeeded();
    ui::TableViewCell* cell = list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    return cell && tap(app, cell->accessoryView()) && tapLabel(app, "Edit") && list.editorPage() != nullptr;
}

}  // namespace

std::vector<Journey> BookJourneys() {
    return {
        {"Periodic table/grid", kTurns, [](TourApp& app) { return grid(app) != nullptr; }},
        {"Periodic table/card", kTurns,
         [](TourApp& app) {
             ZRPTTableViewController* g = grid(app);
             return g && tap(app, g->tableView()->tiles()[5].get()) && g->tableView()->card() != nullptr;
         }},
        {"Periodic table/grid options", kTurns,
         [](TourApp& app) {
             ZRPTTableViewController* g = grid(app);
             return g && tapLabel(app, "Options") && g->optionPage() != nullptr;
         }},
        {"Periodic table/by number", kPage, [](TourApp& app) { return periodicTab(app, "Number"); }},
        {"Periodic table/by symbol", kPage, [](TourApp& app) { return periodicTab(app, "Symbol"); }},
        {"Periodic table/by category", kPage, [](TourApp& app) { return periodicTab(app, "Category"); }},
        {"Periodic table/options", kPage, [](TourApp& app) { return periodicTab(app, "Options"); }},
        {"Periodic table/detail", kTurns,
         [](TourApp& app) {
             ZRPeriodicTableMainViewController* m = periodic(app);
             return m && tapLabel(app, "Actinium") && m->detailPage() != nullptr;
         }},
        {"Periodic table/copy", kPlain,
         [](TourApp& app) {
             // A finger held on an element's tile.
             return periodic(app) && holdLabel(app, "Ac");
         }},
        {"Periodic table/grid copy", kTurns,
         [](TourApp& app) {
             return grid(app) && holdLabel(app, "C");
         }},
        {"Periodic table/web page", kTurns,
         [](TourApp& app) {
             // The detail's More, which opens the element's page.
             ZRPeriodicTableMainViewController* m = periodic(app);
             return m && tapLabel(app, "Actinium") && m->detailPage() && tapLabel(app, "More");
         }},
        {"Biorhythm/profiles", kPage,
         [](TourApp& app) { return biorhythm(app) && tapLabel(app, "Profile") && app.pager().biorhythmController()->profileController(); }},
        {"Biorhythm/profiles editing", kPage | kReorders,
         [](TourApp& app) {
             // Two profiles, each added with its name typed, then Edit.
             return biorhythm(app) && tapLabels(app, {"Profile", "Add", "Name"}) && typeKeys(app, "Ann") &&
                    tapLabels(app, {"Done", "Add", "Name"}) && typeKeys(app, "Bob") && tapLabels(app, {"Done", "Edit"});
         }},
        {"Biorhythm/profile editor", kPlain,
         [](TourApp& app) {
             ZRBiorhythmController* b = biorhythm(app);
             return b && tapLabels(app, {"Profile", "Add"}) && b->profileController() && b->profileController()->editor();
         }},
        {"Biorhythm/details", kPage,
         [](TourApp& app) { return biorhythm(app) && tapLabel(app, "Details") && app.pager().biorhythmController()->detailsController(); }},
        {"Biorhythm/report", kPage,
         [](TourApp& app) { return biorhythm(app) && tapLabel(app, "Summary") && app.pager().biorhythmController()->reportController(); }},
        {"Biorhythm/report of a profile", kPage,
         [](TourApp& app) {
             // A profile added with its name typed, the profiles left by
             // Escape, then the report, which has a row for it.
             return biorhythm(app) && tapLabels(app, {"Profile", "Add", "Name"}) && typeKeys(app, "Ann") &&
                    tapLabel(app, "Done") && pressKey(app, ui::Key::Escape) && tapLabel(app, "Summary") &&
                    app.pager().biorhythmController()->reportController();
         }},
        {"Biorhythm/go to date", kPlain,
         [](TourApp& app) { return biorhythm(app) && tapLabel(app, "Go to date") && app.pager().biorhythmController()->gotoDateController(); }},
        {"Formula/calculate", kPage | kShowsNumbers, [](TourApp& app) { return calculatePage(app) != nullptr; }},
        {"Formula/forms", kPopup,
         [](TourApp& app) {
             // A formula of several forms, its form button tapped as a
             // user taps it (a formula of one form has no list to show).
             ZRFormulaController* f =
                 formulaPath(app, {"Dynamics and Mechanics", "Kinematics", "Equations of uniform acceleration"});
             if (!f || !f->curNode() || !tap(app, f->formButton())) return false;
             app.settle();
             return f->formulaFormList() && f->formulaFormList()->popoverController()->isPopoverVisible();
         }},
        {"Formula/detail", kPlain,
         [](TourApp& app) {
             // By the picture button, found by its name.
             ZRFormulaController* f = calculatePage(app);
             return f && tapLabel(app, "Details") && f->detailView() != nullptr;
         }},
        {"Formula/favourites", kPage, [](TourApp& app) { return formula(app) && tapLabel(app, "Fav"); }},
        {"Formula/history", kPage, [](TourApp& app) { return formula(app) && tapLabel(app, "His"); }},
        {"Formula/menu", kPlain,
         [](TourApp& app) {
             return formula(app) && tapLabel(app, "\u2630");
         }},
        {"Formula/explorer", kPlain,
         [](TourApp& app) {
             // A category's actions, from its icon, and Move.
             ZRFormulaController* f = formula(app);
             if (!f || !f->formulaViewController()) return false;
             return tapRow(app, f->formulaViewController()->tableView(), 0) && tapLabels(app, {"Actions", "Move"}) &&
                    f->explorer() != nullptr;
         }},
        {"Formula/new step 1", kPlain, [](TourApp& app) { return wizardStep(app, 0); }},
        {"Formula/new step 2", kPlain, [](TourApp& app) { return wizardStep(app, 1); }},
        {"Formula/new step 3", kPlain, [](TourApp& app) { return wizardStep(app, 2); }},
        {"Formula/new step 4", kPlain, [](TourApp& app) { return wizardStep(app, 3); }},
        // The editors of each kind of item: a category, a calculable formula,
        // one with a list of values, a theory and a cheat sheet.
        {"Formula/category editor", kPlain,
         [](TourApp& app) { return itemEditor(app, {"Astrophysic"}, "Cosmology"); }},
        {"Formula/formula editor", kPlain,
         [](TourApp& app) { return itemEditor(app, {"Astrophysic", "Cosmology"}, "Hubble's law"); }},
        {"Formula/formula editor with a list of values", kPlain,
         [](TourApp& app) { return itemEditor(app, {"Electric Engineering", "DC circuits"}, "Resistance of a wire"); }},
        {"Formula/theory editor", kPlain,
         [](TourApp& app) { return itemEditor(app, {"Astrophysic", "Cosmology"}, "Friedmann equation"); }},
        {"Formula/cheat sheet editor", kPlain,
         [](TourApp& app) { return itemEditor(app, {"Astrophysic", "Cosmology"}, "Astronomical units"); }},
    };
}

}  // namespace tour
