// Lists and titles a user found cut, in English and German on both screen
// heights: the function list's last row cut by the pop-up's foot on the
// short screen, "Geometrische Di…" in the distributions, the constants'
// names and values shortened with "…", and the counter's event time
// straddling the edge of the darker band behind the counts. Each screen is
// reached by taps on what the screen shows, and what its views show is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "app/menu_view_controller.h"
#include "app_test_support.h"
#include "calculators/scientific_page.h"
#include "calculators/statistics_page.h"
#include "datecalc/counter_engine_view.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "graphics/image.h"
#include "keyboard/lists/constant_list_controller.h"
#include "keyboard/lists/function_list_controller.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

using Variant = std::tuple<const char*, ui::ScreenHeight>;

class ListsReadWholeAppTest : public AppTest, public ::testing::WithParamInterface<Variant> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        screen = std::get<1>(GetParam());
        useRecordingControllers = false;
    }
    // The one module on, in the chosen language as a user who chose it
    // earlier has it.
    void startOn(int module) {
        writeOrder({{module, true}});
        chooseLanguageBeforeLaunch(std::get<0>(GetParam()));
        launch();
        pager().displayModule(module);
        settle();
    }
    // The list's part of the window, in window points.
    static ui::Rect shownPart(ui::TableView& list) { return list.convertRect(list.bounds(), nullptr); }
    // No row of the list at rest is cut by the list's edges: each lies wholly
    // inside the part shown or wholly outside it.
    static void expectWholeRows(ui::TableView& list, const std::string& what) {
        const ui::Rect shown = shownPart(list);
        int whole = 0;
        for (ui::TableViewCell* cell : list.visibleCells()) {
            const ui::Rect row = cell->convertRect(cell->bounds(), nullptr);
            const bool inside = row.minY() >= shown.minY() - 0.5 && row.maxY() <= shown.maxY() + 0.5;
            const bool outside = row.minY() >= shown.maxY() - 0.5 || row.maxY() <= shown.minY() + 0.5;
            EXPECT_TRUE(inside || outside) << what << ": \"" << cell->textLabel()->text() << "\" from " << row.minY()
                                           << " to " << row.maxY() << ", the list shows " << shown.minY() << " to "
                                           << shown.maxY();
            whole += inside ? 1 : 0;
        }
        EXPECT_GT(whole, 2) << what;
    }
    // What the label shows, its lines read together, is its whole text: no
    // "…", no letter lost.
    static void expectWholeText(const ui::Label& label, const std::string& what) {
        if (label.text().empty()) return;
        const auto layout = label.displayLayout();
        std::string shown, text = label.text();
        for (const std::string& line : layout.block.lines) shown += line;
        for (std::string* s : {&shown, &text}) std::erase_if(*s, [](char c) { return c == ' ' || c == '-' || c == '\n'; });
        EXPECT_EQ(shown, text) << what << " shows " << layout.block.lines.size() << " line(s) at "
                               << layout.font.size << " pt";
        EXPECT_LE(layout.block.lines.size() * layout.block.lineHeight, label.bounds().height() + 0.5) << what;
    }
};

std::string listsReadWholeVariantName(const ::testing::TestParamInfo<Variant>& info) {
    return std::string(std::get<0>(info.param)) +
           (std::get<1>(info.param) == ui::ScreenHeight::Phone480 ? "480" : "568");
}

// The function key's list on the scientific page and the distributions
// key's on the statistics page, opened by their keys.
TEST_P(ListsReadWholeAppTest, AKeysListShowsWholeRowsAndWholeNames) {
    struct Case {
        int module;
        const char* key;
    };
    for (const Case& c : {Case{kModuleScientific, "fx"}, Case{kModuleStatistics, "dist"}}) {
        SCOPED_TRACE(c.key);
        startOn(c.module);
        ASSERT_TRUE(tapLabelled(c.key));
        host->finishAnimations();
        settle();
        ZRListController* list = c.module == kModuleScientific ? pager().scientificController()->functionList()
                                                               : pager().statisticsController()->functionList();
        ASSERT_NE(list, nullptr);
        auto* table = dynamic_cast<ui::TableView*>(list->view().get());
        ASSERT_TRUE(table && table->window());
        expectWholeRows(*table, c.key);
        for (int row = 0; row < list->keyCount(); ++row) {
            table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None, false);
            table->layoutIfNeeded();
            ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            ASSERT_NE(cell, nullptr);
            cell->layoutIfNeeded();
            expectWholeText(*cell->textLabel(), cell->textLabel()->text());
        }
        quitApp();
    }
}

// Each group of constants, as its row is tapped: every row's name and value
// shows whole (a value of a hundred digits rounded to the digits that fit,
// still the file's number), and the pop-up ends after a whole row.
TEST_P(ListsReadWholeAppTest, EveryConstantsNameAndValueShowsWhole) {
    startOn(kModuleScientific);
    ZRScientificController* page = pager().scientificController();
    const std::vector<std::vector<int>> groups = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1}, {2}, {3}};
    for (const std::vector<int>& path : groups) {
        SCOPED_TRACE(testing::Message() << "group " << path.front() << (path.size() > 1 ? "/" + std::to_string(path[1]) : ""));
        ASSERT_TRUE(tapLabelled("const"));
        host->finishAnimations();
        ConstantListController* level = page->keyboard()->constantListController();
        ASSERT_NE(level, nullptr);
        // Back to the first level, as its back button takes the user.
        while (level->navController().viewControllers().size() > 1) {
            ASSERT_TRUE(host->tap(level->navController().navigationBar().backButton()));
            host->finishAnimations();
            settle();
        }
        for (int row : path) {
            auto* table = dynamic_cast<ui::TableView*>(level->view().get());
            ASSERT_NE(table, nullptr);
            tapTableRow(*table, row);
            host->finishAnimations();
            settle();
            level = level->childController();
            ASSERT_NE(level, nullptr);
        }
        auto* table = dynamic_cast<ui::TableView*>(level->view().get());
        ASSERT_TRUE(table && table->window());
        expectWholeRows(*table, "at rest");
        // The level's title in the pop-up's bar shows whole beside the back button.
        ui::View* title = findShownView(page->keyboard()->constantListController()->navController().navigationBar(),
                                        [&](ui::View& v) {
                                            auto* label = dynamic_cast<ui::Label*>(&v);
                                            return label && label->text() == level->title();
                                        });
        ASSERT_NE(title, nullptr) << level->title();
        expectWholeText(*dynamic_cast<ui::Label*>(title), "the title");
        for (size_t row = 0; row < level->rows().size(); ++row) {
            const auto index = ui::IndexPath::forRow(static_cast<int>(row), 0);
            table->scrollToRowAtIndexPath(index, ui::TableViewScrollPosition::None, false);
            table->layoutIfNeeded();
            ui::TableViewCell* cell = table->cellForRowAtIndexPath(index);
            ASSERT_NE(cell, nullptr);
            cell->layoutIfNeeded();
            const std::string name = level->rows()[row].name;
            expectWholeText(*cell->textLabel(), name);
            ui::Label* value = cell->detailTextLabel();
            ASSERT_NE(value, nullptr);
            expectWholeText(*value, name + "'s value");
            // The number shown is the file's, to the digits shown.
            const std::string file = level->rows()[row].value;
            const double exact = std::strtod(file.c_str(), nullptr);
            const std::string text = value->text();
            char* end = nullptr;
            const double shown = std::strtod(text.c_str(), &end);
            if (end != text.c_str() && exact != 0) {
                EXPECT_LT(std::fabs(shown - exact) / std::fabs(exact), 1e-6) << name << ": " << text;
            }
        }
        table->setContentOffset({0, 0});
        host->pressKey(ui::Key::Escape);
        host->finishAnimations();
        settle();
    }
}

// The event's name, date and time stand above the darker band behind the
// counts; the time straddled the band's edge. The band's top is read off
// the screen: the first row, going down the page's left edge, darker than
// the one above it by a tenth or more.
TEST_P(ListsReadWholeAppTest, TheCountersEventTimeStandsAboveTheBand) {
    if (std::string(std::get<0>(GetParam())) != "English") GTEST_SKIP() << "the layout is the same in German";
    startOn(kModuleDateTime);
    ASSERT_TRUE(tapLabelled("Events"));
    host->finishAnimations();
    settle();
    ZRDateCalculatorController* date = pager().dateCalculatorController();
    ASSERT_TRUE(date && date->counterPage());
    CounterEngineView* counter = date->counterPage()->counter(kCounterModeDown);
    ASSERT_TRUE(counter && counter->window());
    const gfx::Image screen = host->snapshot();
    const ui::Rect area = counter->convertRect(counter->bounds(), nullptr);
    auto brightness = [&](double y) {
        const uint32_t p = screen.pixel(static_cast<int>(3 * screen.scale()), static_cast<int>(y * screen.scale()));
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    };
    double bandTop = -1;
    for (double y = area.minY() + 2; y < area.minY() + 250 && bandTop < 0; y += 1)
        if (brightness(y) < 0.9 * brightness(y - 2)) bandTop = y - 1;
    ASSERT_GT(bandTop, 0) << "no band found";
    auto textBox = [](ui::Label& label) { return label.convertRect(label.displayLayout().textRect, nullptr); };
    ASSERT_FALSE(counter->timeLabel().text().empty());
    for (ui::Label* title : {&counter->nameLabel(), &counter->dateLabel(), &counter->timeLabel()})
        EXPECT_LE(textBox(*title).maxY(), bandTop) << "\"" << title->text() << "\" reaches " << textBox(*title).maxY()
                                                   << ", the band starts at " << bandTop;
    EXPECT_GE(textBox(counter->dayLabel()).minY(), bandTop) << counter->dayLabel().text();
}

// Mended: with every module on, the menu's tiles run past the tall screen's
// foot and the list, 488 points over rows of 80, showed 8 points of the
// seventh row's tiles above the bottom bar: a stray stripe, not a row.
TEST_P(ListsReadWholeAppTest, TheMenuShowsWholeRowsOfTiles) {
    writeAllModulesOn();
    chooseLanguageBeforeLaunch(std::get<0>(GetParam()));
    launch();
    openMenu();
    ZRMenuViewController* menu = pager().menuViewController();
    ASSERT_NE(menu, nullptr);
    ui::TableView& list = *menu->tableView();
    ASSERT_TRUE(list.window()) << dumpText();
    host->window().renderFrame();  // the rows a frame shows
    // More tiles than room: the list scrolls, so its foot at rest is where
    // a stripe of a row could show.
    ASSERT_GT(list.contentSize().height, list.bounds().height());
    expectWholeRows(list, "menu");
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    EXPECT_EQ(pager().modalViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Variants, ListsReadWholeAppTest,
                         ::testing::Combine(::testing::Values("English", "German"),
                                            ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568)),
                         listsReadWholeVariantName);

}  // namespace
