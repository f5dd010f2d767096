// The short lists the calculator pages open in a pop-over (the display's
// copy and paste menu, the toolbar's mail menu) end after their last row and
// show each row's words on one line inside the row, in English and German,
// on both screen heights.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "calculators/scientific_page.h"
#include "calculators/statistics_page.h"
#include "graphics/text_metrics.h"
#include "keyboard/lists/function_list_controller.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "ui/label.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/view_controller.h"

namespace {

class PopoverListsAppTest : public RealPagesAppTest {
protected:
    struct Variant {
        const char* language;
        ui::ScreenHeight height;
        const char* more;  // the toolbar's button for the buttons it has no room for
        const char* mail;  // the mail button among them
    };
    static constexpr Variant kVariants[] = {{"English", ui::ScreenHeight::Phone480, "More", "Mail"},
                                            {"German", ui::ScreenHeight::Phone480, "Mehr", "E-Mail"},
                                            {"German", ui::ScreenHeight::Phone568, "Mehr", "E-Mail"}};

    // The list a shown pop-over holds, read as drawn: no sliver of a row
    // under the last one, and every row's words whole and clear of the row's
    // top and bottom (on one line, where `oneLineRows`).
    // A key's list where every name fits one line at some size takes the
    // largest such size for all its rows (18 points where the pop-up is
    // wide), not a smaller one that two-line rows would need.
    void checkRowsTakeTheLargestSizeThatHoldsEveryName(ZRListController& list) {
        auto* table = dynamic_cast<ui::TableView*>(list.popoverController()->contentViewController()->view().get());
        ASSERT_NE(table, nullptr);
        ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
        ASSERT_NE(cell, nullptr);
        ui::Label& label = *cell->textLabel();
        const ui::Font drawn = label.displayLayout().font;
        const double width = label.bounds().width();
        const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
        auto everyNameFits = [&](const ui::Font& font) {
            for (const std::string& text : list.texts())
                if (metrics.measureLine(text, font).width > width) return false;
            return true;
        };
        if (!everyNameFits(drawn)) return;  // two-line rows: checked by checkList
        if (drawn.size >= 18) return;
        EXPECT_FALSE(everyNameFits(drawn.withSize(drawn.size + 0.5)))
            << "rows at " << drawn.size << " pt where every name fits one line at " << drawn.size + 0.5;
    }

    void checkList(const ui::PopoverController& popover, const std::string& what, bool oneLineRows = true) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(popover.isPopoverVisible());
        auto* table = dynamic_cast<ui::TableView*>(popover.contentViewController()->view().get());
        ASSERT_NE(table, nullptr);
        host->snapshot();  // lays the rows out as drawn
        const int rows = table->numberOfRowsInSection(0);
        ASSERT_GT(rows, 0);
        const double shown = popover.contentFrame().height();
        const ui::Rect last = table->rectForRowAtIndexPath(ui::IndexPath::forRow(rows - 1, 0));
        const double row = last.height();
        // What shows under the last row: nothing; a list with more rows than
        // room ends after a whole row at rest.
        EXPECT_LE(shown, last.maxY() + 0.5) << rows << " rows of " << row << " in " << shown;
        const double part = std::fmod(shown, row);
        EXPECT_TRUE(part < 0.5 || part > row - 0.5) << rows << " rows of " << row << " in " << shown;
        for (int row = 0; row < rows; ++row) {
            // The rows in sight at rest (a longer list scrolls the rest in).
            if (table->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).maxY() > shown + 0.5) break;
            ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            ASSERT_NE(cell, nullptr);
            ui::Label& label = *cell->textLabel();
            const ui::Label::DisplayLayout drawn = label.displayLayout();
            if (oneLineRows) {
                EXPECT_EQ(drawn.block.lines.size(), 1u) << label.text();
            } else if (drawn.block.lines.size() > 1) {
                // A name takes two lines only where even the smallest size
                // the row allows would not hold it on one: two lines squeezed
                // into a row read as cramped ("Geometric PDF" in a narrow
                // pop-up).
                const ui::Font smallest = drawn.font.withSize(label.minimumFontSize());
                EXPECT_GT(gfx::defaultTextMetrics().measureLine(label.text(), smallest).width,
                          label.bounds().width())
                    << label.text() << " on " << drawn.block.lines.size() << " lines at " << drawn.font.size << " pt";
            }
            // Whole (its lines are its words), and clear of the row's top
            // and bottom, on any number of lines.
            std::string joined;
            for (const std::string& line : drawn.block.lines) joined += (joined.empty() ? "" : " ") + line;
            EXPECT_EQ(joined, label.text());
            const ui::Rect text = label.convertRect(drawn.textRect, cell);
            EXPECT_GE(text.y(), 4) << label.text() << " at " << drawn.font.size << " pt";
            EXPECT_LE(text.maxY(), cell->bounds().height() - 4) << label.text();
        }
    }
};

// Mended: the mail menu's list was 3 points taller than its rows (a sliver
// of an empty row under the last), and its first row wrapped onto two lines
// that touched the row's top.
TEST_F(PopoverListsAppTest, TheCopyAndMailMenusEndAfterTheirLastRowAndReadOnOneLine) {
    bool first = true;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(std::string(v.language) + (v.height == ui::ScreenHeight::Phone480 ? " 480" : " 568"));
        if (!first) startOverInAnEmptyHome();
        first = false;
        screen = v.height;
        chooseLanguageBeforeLaunch(v.language);
        writeOrder({{kModuleScientific, true}});
        launch();
        showModule(kModuleScientific);
        UILEDView& led = *pager().scientificController()->ledView();
        host->typeText("12+3");
        host->pressKey(ui::Key::Return);
        settle();
        UILEDExpressionLineView* line = led.expressionView()->lineViewForLine(0);
        ASSERT_NE(line, nullptr);
        host->rightClick(line->convertPoint(line->bounds().center(), nullptr));
        host->advance(0.5);
        ASSERT_NE(led.menuPopover(), nullptr);
        checkList(*led.menuPopover(), "copy and paste");
        host->pressKey(ui::Key::Escape);
        host->advance(0.5);
        ASSERT_TRUE(tapLabelled(v.more)) << dumpText();
        host->advance(0.5);
        ASSERT_TRUE(tapLabelled(v.mail)) << dumpText();
        host->advance(0.5);
        ASSERT_NE(led.toolbarView()->popover(), nullptr);
        checkList(*led.toolbarView()->popover(), "mail");
        host->pressKey(ui::Key::Escape);
        host->advance(0.5);
    }
}

// Mended: the distribution list was 2 points taller than its six rows, the
// function list 4 points taller than its twelve. Mended too: in the narrow
// pop-up beside the dist key "Geometric PDF" took two lines squeezed into
// its 38-point row, 2 points from its top and bottom; the rows take the
// size at which every name reads on one line.
TEST_F(PopoverListsAppTest, TheKeysListsEndAfterTheirLastRow) {
    bool first = true;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(std::string(v.language) + (v.height == ui::ScreenHeight::Phone480 ? " 480" : " 568"));
        if (!first) startOverInAnEmptyHome();
        first = false;
        screen = v.height;
        chooseLanguageBeforeLaunch(v.language);
        writeOrder({{kModuleScientific, true}, {kModuleStatistics, true}});
        launch();
        showModule(kModuleStatistics);
        ASSERT_TRUE(tapLabelled("dist")) << dumpText();
        host->advance(0.5);
        ZRListController* distributions = pager().statisticsController()->functionList();
        ASSERT_NE(distributions, nullptr);
        // Its rows may take two lines where the pop-up is narrow.
        checkList(*distributions->popoverController(), "distributions", false);
        checkRowsTakeTheLargestSizeThatHoldsEveryName(*distributions);
        host->pressKey(ui::Key::Escape);
        host->advance(0.5);
        showModule(kModuleScientific);
        ASSERT_TRUE(tapLabelled("fx")) << dumpText();
        host->advance(0.5);
        ZRListController* functions = pager().scientificController()->functionList();
        ASSERT_NE(functions, nullptr);
        checkList(*functions->popoverController(), "functions", false);
        checkRowsTakeTheLargestSizeThatHoldsEveryName(*functions);
        host->pressKey(ui::Key::Escape);
        host->advance(0.5);
    }
}

}  // namespace
