// Pictures of the formula module's page for a person to look at, at both
// phone heights and at the phone's scale: the formulas tab inside a book
// with a search, the calculate page after a calculation and its functions
// page, both pick lists, the detail page, a cheat sheet, the favourites and
// an alert. Written to $ZORVEX_SNAPSHOT_DIR (or a temporary folder).
#include <gtest/gtest.h>

#include "formula_screen_support.h"
#include "keyboard/key_codes.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "screens/favorites_history_list.h"
#include "screens/formula_view_controller.h"
#include "screens/parameter_data_list.h"
#include "screens/ui_image_control.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

using FormulaPageSnapshot = FormulaScreenTest;

struct PageScreen {
    ui::ScreenHeight height;
    const char* suffix;
};
constexpr PageScreen kPageScreens[] = {{ui::ScreenHeight::Phone480, "480"}, {ui::ScreenHeight::Phone568, "568"}};

TEST_F(FormulaPageSnapshot, TheFormulasTabInsideABookWithASearch) {
    for (const PageScreen& s : kPageScreens) {
        relaunch();
        startHost(s.height, 2);
        auto& m = showModule();
        FormulaViewController& list = *m.formulaViewController();
        formulaModuleState().m_pFormulaEngine->browseItemAtIndex(2);  // Electric Engineering
        list.onSearch("res");
        settle();
        ASSERT_GT(list.tableView()->numberOfRowsInSection(0), 1);
        writeSnapshot(std::string("formulas-search-") + s.suffix);
    }
}

TEST_F(FormulaPageSnapshot, TheCalculatePageAfterACalculationAndItsFunctionsPage) {
    for (const PageScreen& s : kPageScreens) {
        startOverInAnEmptyHome();
        startHost(s.height, 2);
        auto& m = showModule();
        ASSERT_TRUE(openFormulaNamed("Ohm's law"));
        tapView(*m.rowViews(2).m_pCheckboxView);
        tapRow(0);
        pressKeys({1, 2});
        tapRow(1);
        pressKeys({0, KeyCode::KeyPoint, 5});
        press(25);
        ASSERT_EQ(rowText(2), "24.00000");
        writeSnapshot(std::string("calculate-") + s.suffix);
        press(30);
        writeSnapshot(std::string("calculate-functions-") + s.suffix);
    }
}

TEST_F(FormulaPageSnapshot, BothPickLists) {
    for (const PageScreen& s : kPageScreens) {
        relaunch();
        startHost(s.height, 2);
        auto& m = showModule();
        ASSERT_TRUE(openFormulaNamed("Resistance of a wire"));
        tapView(*m.rowViews(1).m_pValueAccessory);
        ASSERT_TRUE(m.parameterDataList()->popoverController()->isPopoverVisible());
        writeSnapshot(std::string("value-list-") + s.suffix);
        m.parameterDataList()->popoverController()->dismissPopoverAnimated(false);
        settle();

        ASSERT_TRUE(openFormulaNamed("Equations of uniform acceleration"));
        tapView(*m.formButton());
        ASSERT_TRUE(m.formulaFormList()->popoverController()->isPopoverVisible());
        writeSnapshot(std::string("forms-list-") + s.suffix);
        m.formulaFormList()->popoverController()->dismissPopoverAnimated(false);
        settle();
    }
}

TEST_F(FormulaPageSnapshot, TheDetailPageACheatSheetTheFavouritesAndAnAlert) {
    for (const PageScreen& s : kPageScreens) {
        relaunch();
        startHost(s.height, 2);
        auto& m = showModule();
        ASSERT_TRUE(openFormulaNamed("Ohm's law"));
        tapView(*m.favoriteButton());
        tapView(*m.detailButton());
        ASSERT_NE(m.detailView(), nullptr);
        writeSnapshot(std::string("detail-") + s.suffix);
        tapView(*m.detailButton());

        ASSERT_TRUE(openFormulaNamed("Logarithm rules"));
        writeSnapshot(std::string("cheat-sheet-") + s.suffix);

        ASSERT_TRUE(openFormulaNamed("Resistance of a wire"));
        tapView(*m.favoriteButton());
        ASSERT_TRUE(openFormulaNamed("Equations of uniform acceleration"));
        tapView(*m.favoriteButton());
        tapView(*m.tabButton(kFormulaTabFavorites));
        writeSnapshot(std::string("favorites-") + s.suffix);

        tapView(*m.favoritesViewController()->deleteAllButton());
        ASSERT_NE(ui::AlertView::visibleAlert(), nullptr);
        writeSnapshot(std::string("alert-delete-all-") + s.suffix);
        // Yes: the favourites are on disk as they change, so the next screen
        // starts from none again.
        ui::AlertView::visibleAlert()->pressButtonAtIndex(1);
        settle();
    }
}

}  // namespace
