// The periodic table's copy sheet (a tile held down on the turned grid):
// each choice shows its whole value on its button. In two 217-point columns
// "1st ionization energy: 1086.5 kJ/mol" was shortened in the middle.
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "periodic/periodic_table_controller.h"
#include "periodic/table_grid.h"
#include "shell/module_catalogue.h"
#include "ui/action_sheet.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

ui::ActionSheet* findSheet(ui::View& root) {
    for (const auto& sub : root.subviews()) {
        if (auto* sheet = dynamic_cast<ui::ActionSheet*>(sub.get())) return sheet;
        if (ui::ActionSheet* found = findSheet(*sub)) return found;
    }
    return nullptr;
}

class PeriodicCopySheetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeOrder({{kModulePeriodicTable, true}});
    }
};

// Carbon's values as the element table holds them; its first ionization
// energy, 1086.5 kJ/mol, is the longest choice. The smallest size a choice
// may shrink to and still read: 11 points.
TEST_F(PeriodicCopySheetTest, TurnedGridsCopySheetShowsEveryChoiceWhole) {
    constexpr double kSmallestReadableSize = 11;
    for (const auto height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568}) {
        SCOPED_TRACE(height == ui::ScreenHeight::Phone480 ? "480" : "568");
        TearDown();
        SetUp();
        screen = height;
        orientation = ui::InterfaceOrientation::Landscape;
        launch();
        pager().displayModule(kModulePeriodicTable);
        settle();
        ZRPeriodicTableMainViewController& periodic = *pager().periodicTableController();
        periodic.openPeriodicTable();
        host->finishAnimations();
        settle();
        ZRPTTableViewController* grid = periodic.tableScreen();
        ASSERT_TRUE(grid && grid->tableView());
        ZRPTElementCellButton& carbon = *grid->tableView()->tiles().at(5);
        const ui::Rect tile = carbon.convertRect(carbon.bounds(), nullptr);
        host->longPress(ui::Point(tile.midX(), tile.midY()));
        host->finishAnimations();
        host->advance(0.3);
        ui::ActionSheet* sheet = findSheet(host->window());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title(), "Copy C (Carbon)");
        host->snapshot();  // lays the buttons out as the screen draws them
        bool sawIonization = false;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            auto* button = dynamic_cast<ui::Button*>(sheet->buttonView(i));
            ASSERT_NE(button, nullptr);
            const std::string title = sheet->buttonTitleAtIndex(i);
            sawIonization = sawIonization || title == "1st ionization energy: 1086.5 kJ/mol";
            ASSERT_GT(button->titleLabel()->bounds().width(), 0) << title;
            const ui::Label::DisplayLayout shown = button->titleLabel()->displayLayout();
            ASSERT_EQ(shown.block.lines.size(), 1u) << title;
            EXPECT_EQ(shown.block.lines[0], title);
            EXPECT_GE(shown.font.size, kSmallestReadableSize) << title;
        }
        EXPECT_TRUE(sawIonization);
        writeSnapshotFile(std::string("periodic-copy-sheet-") + (height == ui::ScreenHeight::Phone480 ? "480" : "568") +
                          ".png");
    }
}

}  // namespace
