// The periodic table's copy sheet (a tile held down on the turned grid):
// each choice shows its whole value on its button. In two 217-point columns
// "1st ionization energy: 1086.5 kJ/mol" was shortened in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app_test_support.h"
#include "periodic/element_detail_page.h"
#include "periodic/element_info_card.h"
#include "periodic/element_list.h"
#include "periodic/periodic_table_controller.h"
#include "periodic/table_options.h"
#include "periodic/table_grid.h"
#include "screen_checks.h"
#include "shell/module_catalogue.h"
#include "ui/action_sheet.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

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

// Mended: on the upright list in German the longer choices ("1.
// Ionisierungsenergie: 519.1 kJ/mol", "Wärmekapazität: 27.2 J/(mol·K)")
// ran to the very ends of their buttons, over the rounded ends of the
// picture. Every choice's drawn text keeps clear of the ends (their radius
// is 6 points, their border 1 more) and still shows whole, on one line, in
// both languages and on both heights. Actinium is the element the list
// shows first when held.
TEST_F(PeriodicCopySheetTest, EveryChoiceKeepsItsWordsOffItsButtonsRoundedEnds) {
    constexpr double kRoundedEnd = 7;
    constexpr double kSmallestReadableSize = 11;
    struct Variant {
        const char* language;
        ui::ScreenHeight height;
    };
    const Variant variants[] = {{"English", ui::ScreenHeight::Phone480},
                                {"German", ui::ScreenHeight::Phone480},
                                {"German", ui::ScreenHeight::Phone568}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.language) + (v.height == ui::ScreenHeight::Phone480 ? " 480" : " 568"));
        TearDown();
        SetUp();
        screen = v.height;
        chooseLanguageBeforeLaunch(v.language);
        launch();
        pager().displayModule(kModulePeriodicTable);
        settle();
        ui::View* actinium = viewLabelled("Ac");
        ASSERT_NE(actinium, nullptr) << dumpText();
        host->longPress(actinium->convertPoint(actinium->bounds().center(), nullptr));
        host->finishAnimations();
        host->advance(0.3);
        ui::ActionSheet* sheet = findSheet(host->window());
        ASSERT_NE(sheet, nullptr);
        host->snapshot();  // lays the buttons out as the screen draws them
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            auto* button = dynamic_cast<ui::Button*>(sheet->buttonView(i));
            ASSERT_NE(button, nullptr);
            const std::string title = sheet->buttonTitleAtIndex(i);
            ui::Label& label = *button->titleLabel();
            const ui::Label::DisplayLayout shown = label.displayLayout();
            ASSERT_EQ(shown.block.lines.size(), 1u) << title;
            EXPECT_EQ(shown.block.lines[0], title);
            EXPECT_GE(shown.font.size, kSmallestReadableSize) << title;
            const ui::Rect text = label.convertRect(shown.textRect, button);
            EXPECT_GE(text.minX(), kRoundedEnd) << title;
            EXPECT_LE(text.maxX(), button->bounds().width() - kRoundedEnd) << title;
        }
    }
}

// The turned grid in every colour category, as the Options tab picks it
// and its "Table" button shows the grid: the legend's heading
// ("Electronegativity(Pauling scale)" was cut to "Electronegativity(Pauling
// s…") and entries, and the card a tap on a tile opens, show whole, on both
// screens in English and German; a range's word is the screen's language's. Sodium's standard atomic weight has the
// most digits, 22.98976928 (IUPAC): the tile of its element page, opened
// from the list by number, shows it whole ("22.989769…" was all it showed).
struct PeriodicGridTexts {
    const char* options;
    const char* table;
    const char* byNumber;
    const char* sodium;
    std::vector<const char*> categories;  // the Options tab's colour rows, in order
};
const PeriodicGridTexts kPeriodicGridEnglish{"Options", "Table", "Number", "Sodium",
                                             {"Category", "Phase", "Melting Point", "Boiling Point",
                                              "Electronegativity", "Block"}};
const PeriodicGridTexts kPeriodicGridGerman{"Optionen", "Tabelle", "Nummer", "Natrium",
                                            {"Kategorie", "Aggregatzustand", "Schmelzpunkt", "Siedepunkt",
                                             "Elektronegativität", "Block"}};

class PeriodicGridTextsTest : public PeriodicCopySheetTest,
                              public ::testing::WithParamInterface<std::tuple<ui::ScreenHeight, bool>> {
protected:
    // The texts that do not fit under `root` as the screen shows them.
    std::vector<std::string> cutTextsUnder(ui::View& root) {
        std::vector<std::string> cut;
        for (const tour::Finding& f : tour::CheckScreen(root, host->snapshot()))
            if (f.kind == tour::FindingKind::CutText) cut.push_back(f.view + " " + f.detail);
        return cut;
    }
    // Empty when the label shows its text whole on one line within its
    // width; else what it shows.
    static std::string wholeOrWhy(ui::Label& label) {
        const ui::Label::DisplayLayout shown = label.displayLayout();
        if (shown.block.lines.size() != 1) return std::to_string(shown.block.lines.size()) + " lines";
        if (shown.block.lines[0] != label.text()) return "shows \"" + shown.block.lines[0] + "\"";
        if (shown.block.lineWidths[0] > label.bounds().width() + 0.5)
            return std::to_string(shown.block.lineWidths[0]) + " pt in " + std::to_string(label.bounds().width());
        return {};
    }
};

TEST_P(PeriodicGridTextsTest, TheLegendCardsAndAtomicWeightsShowWhole) {
    const auto& [height, german] = GetParam();
    const PeriodicGridTexts& texts = german ? kPeriodicGridGerman : kPeriodicGridEnglish;
    const std::string variant = std::string(german ? "de-" : "en-") + (height == ui::ScreenHeight::Phone480 ? "480" : "568");
    screen = height;
    orientation = ui::InterfaceOrientation::Landscape;
    if (german) chooseLanguageBeforeLaunch("German");
    launch();
    pager().displayModule(kModulePeriodicTable);
    settle();
    ZRPeriodicTableMainViewController& periodic = *pager().periodicTableController();
    for (std::size_t row = 0; row < texts.categories.size(); ++row) {
        const std::string category = texts.categories[row];
        SCOPED_TRACE(category);
        ASSERT_TRUE(tapLabelled(texts.options)) << dumpText();
        settle();
        ASSERT_TRUE(periodic.optionsTab() && periodic.optionsTab()->tableView());
        ui::TableView& options = *periodic.optionsTab()->tableView();
        options.scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(row), 0), ui::TableViewScrollPosition::Middle,
                                       false);
        host->advance(0.1);
        ui::TableViewCell* cell = options.cellForRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(row), 0));
        ASSERT_TRUE(cell && cell->textLabel());
        ASSERT_EQ(cell->textLabel()->text(), category);
        tapTableRow(options, static_cast<int>(row));
        ASSERT_TRUE(tapLabelled(texts.table)) << dumpText();
        host->finishAnimations();
        settle();
        ZRPTTableViewController* grid = periodic.tableScreen();
        ASSERT_TRUE(grid && grid->tableView() && grid->tableView()->window());
        ZRPTTableView& table = *grid->tableView();
        EXPECT_EQ(cutTextsUnder(table), std::vector<std::string>{});
        ASSERT_NE(table.legendTitle(), nullptr);
        EXPECT_FALSE(table.legendTitle()->text().empty());
        EXPECT_EQ(wholeOrWhy(*table.legendTitle()), "") << table.legendTitle()->text();
        // A range reads in the screen's language: "0.7 bis 1" in German
        // ("0.7 to 1" was left in English).
        for (int i = 0; i < ZRPTTableView::kLegendEntries; ++i) {
            ui::Label* entry = table.legendLabel(i);
            if (!entry || entry->isHidden()) continue;
            EXPECT_EQ(wholeOrWhy(*entry), "") << entry->text();
            EXPECT_EQ(entry->text().find(german ? " to " : " bis "), std::string::npos) << entry->text();
        }
        // Sodium's card.
        ASSERT_TRUE(host->tap(table.tiles().at(10).get()));
        host->finishAnimations();
        settle();
        ZRPTElementInfoPopoverController* card = table.card();
        ASSERT_TRUE(card && card->isViewLoaded());
        EXPECT_EQ(card->nameLabel()->text(), texts.sodium);
        for (ui::Label* label : {card->numberLabel(), card->symbolLabel(), card->nameLabel(), card->optionLabel()})
            EXPECT_EQ(wholeOrWhy(*label), "") << label->text();
        if (category == "Electronegativity" || category == "Elektronegativität")
            writeSnapshotFile("periodic-grid-" + variant + ".png");
        // Escape closes the card, then leaves the table as its back button does.
        for (int i = 0; i < 3 && table.window(); ++i) {
            host->pressKey(ui::Key::Escape);
            host->finishAnimations();
            settle();
        }
        ASSERT_EQ(table.window(), nullptr);
    }
    // Sodium's page from the list by number: its tile shows the weight whole.
    ASSERT_TRUE(tapLabelled(texts.byNumber)) << dumpText();
    settle();
    ASSERT_TRUE(periodic.list(1) && periodic.list(1)->tableView());
    ui::TableView& byNumber = *periodic.list(1)->tableView();
    byNumber.scrollToRowAtIndexPath(ui::IndexPath::forRow(10, 0), ui::TableViewScrollPosition::Middle, false);
    host->advance(0.1);
    tapTableRow(byNumber, 10);
    host->finishAnimations();
    settle();
    ZRPTElementDetailInfoViewController* detail = periodic.detailPage();
    ASSERT_TRUE(detail && detail->tile());
    EXPECT_EQ(detail->nameLabel()->text(), texts.sodium);
    ui::Label& weight = *detail->tile()->secondPropertyLabel();
    EXPECT_FALSE(weight.isHidden());
    EXPECT_EQ(weight.text(), "22.98976928");
    EXPECT_EQ(wholeOrWhy(weight), "");
    EXPECT_EQ(cutTextsUnder(*detail->tile()), std::vector<std::string>{});
    writeSnapshotFile("periodic-sodium-" + variant + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, PeriodicGridTextsTest,
                         ::testing::Combine(::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                                            ::testing::Bool()));

// Mended: arsenic's melting point showed 615 °C, its sublimation point,
// equal to the boiling point shown, and carbon's melting and boiling points
// both 3642. Held on the grid, arsenic's copy sheet gives its melting point
// with the pressure it holds at and its boiling point as a sublimation
// point; carbon's says it sublimes, in English and German. By hand from the
// sources the element table cites: arsenic melts at 817 °C under 3.63 MPa
// (Gokcen 1989; bodr's 1090 K) and sublimes at 615 °C; carbon sublimes at
// 3642 °C.
TEST_F(PeriodicCopySheetTest, ASublimingElementSaysSoAndGivesItsMeltingPressure) {
    struct Variant {
        const char* language;
        std::vector<std::string> arsenic, carbon;
    } variants[] = {
        {"English",
         {"Melting Point: 817\u00B0C at 3.63 MPa", "Boiling Point: 615\u00B0C (sublimation)"},
         {"Melting Point: sublimes", "Boiling Point: 3642\u00B0C (sublimation)"}},
        // In the number format the home has (USA: a decimal point).
        {"German",
         {"Schmelzpunkt: 817\u00B0C bei 3.63 MPa", "Siedepunkt: 615\u00B0C (Sublimation)"},
         {"Schmelzpunkt: sublimiert", "Siedepunkt: 3642\u00B0C (Sublimation)"}},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.language);
        TearDown();
        SetUp();
        chooseLanguageBeforeLaunch(v.language);
        launch();
        pager().displayModule(kModulePeriodicTable);
        settle();
        ZRPeriodicTableMainViewController& periodic = *pager().periodicTableController();
        periodic.openPeriodicTable();
        host->finishAnimations();
        settle();
        ZRPTTableViewController* grid = periodic.tableScreen();
        ASSERT_TRUE(grid && grid->tableView());
        for (const auto& [number, expected] : {std::pair{33, v.arsenic}, std::pair{6, v.carbon}}) {
            SCOPED_TRACE(number);
            ZRPTElementCellButton& tile = *grid->tableView()->tiles().at(static_cast<std::size_t>(number - 1));
            const ui::Rect at = tile.convertRect(tile.bounds(), nullptr);
            host->longPress(ui::Point(at.midX(), at.midY()));
            host->finishAnimations();
            host->advance(0.3);
            ui::ActionSheet* sheet = findSheet(host->window());
            ASSERT_NE(sheet, nullptr);
            std::vector<std::string> titles;
            for (int i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
            for (const std::string& line : expected)
                EXPECT_NE(std::find(titles.begin(), titles.end(), line), titles.end())
                    << line << " in " << ::testing::PrintToString(titles);
            writeSnapshotFile(std::string("periodic-sublimes-") + v.language + "-" + std::to_string(number) + ".png");
            host->pressKey(ui::Key::Escape);
            host->finishAnimations();
            settle();
        }
    }
}

}  // namespace
