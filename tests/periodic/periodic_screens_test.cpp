// The periodic table's screens in a headless window on the virtual clock:
// the module's start and the routing of its notifications, the grid, the
// card, the lists, the detail, options and web pages, and the copy menu.
#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "periodic/element_detail_page.h"
#include "periodic/element_images.h"
#include "periodic/element_info_card.h"
#include "periodic/element_list.h"
#include "periodic/element_web_page.h"
#include "periodic/table_grid.h"
#include "periodic/table_options.h"
#include "periodic_test_support.h"
#include "services/url_service.h"
#include "shell/server_config.h"
#include "ui/action_sheet.h"
#include "ui/activity_indicator.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/navigation_controller.h"
#include "ui/pasteboard.h"
#include "ui/segmented_control.h"
#include "ui/tab_bar_controller.h"
#include "ui/toolbar.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/window.h"

namespace {

// Takes the atomic number. The module must have its table and n must lie in 1 to 118, as the
// result is dereferenced unchecked. The copy may be changed by a test without touching the
// module's table.
ElementDictionary elementNamed(const ZRPeriodicTableMainViewController& m, int n) {
    return *ElementForAtomicNumber(*m.elements(), n);
}

// Takes a Value and not an int so that a test can also send a number out of range or a text, which
// the module has to refuse.
void postCopyRequest(const foundation::Value& number) {
    foundation::Dictionary info;
    info.set("atomicNumber", number);
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowCopyableElementProperties, nullptr, info);
}

}  // namespace

using PeriodicModule = PeriodicScreenTest;

TEST_F(PeriodicModule, FirstStartMakesAppDataAndDefaultsAndWritesNoFile) {
    auto& m = showModule();  // the element table is seeded from the bundle
    EXPECT_TRUE(foundation::directoryExists(foundation::appDataPath()));
    EXPECT_EQ(CurrentColorCategory(), "category");
    EXPECT_EQ(CurrentTemperatureUnit(), 0);
    ASSERT_TRUE(m.elements());
    EXPECT_EQ(m.elements()->size(), 118u);
    ASSERT_TRUE(m.tabBarController());
    EXPECT_EQ(m.tabBarController()->viewControllers().size(), 5u);
    EXPECT_EQ(m.title(), "Periodic Table");
    // The defaults live in memory only. Starting the module creates the folder but stores nothing
    // in it for the settings.
    EXPECT_FALSE(foundation::fileExists(PeriodicSettingsPath()));
}

TEST_F(PeriodicModule, ADamagedOrOlderCachedTableIsSeededAgain) {
    installResources();
    const std::string table = PeriodicResourcePath() + "/" + kElementTableFileName;
    // The damage is done before the module is shown, since the table is read at its start. The
    // full 118 elements afterwards show that the broken copy was replaced and not merely rejected.
    ASSERT_TRUE(foundation::writeFileAtomically(table, std::string("<?xml truncated")));
    auto& m = showModule();
    ASSERT_TRUE(m.elements());
    EXPECT_EQ(m.elements()->size(), 118u);
}

TEST_F(PeriodicModule, WithoutTheTableTheListsAreEmptyAndTheGridSaysSo) {
    // A current cached copy whose table is not an element array: kept, but unusable.
    installResources();
    // An empty dictionary is a well-formed property list, unlike the truncated text of the test
    // above, so the table is not seeded again.
    ASSERT_TRUE(foundation::writePropertyList(PeriodicResourcePath() + "/" + kElementTableFileName, foundation::Dictionary()));
    auto& m = showModule();
    EXPECT_FALSE(m.elements());
    EXPECT_EQ(m.list(kSortByName)->sections().size(), 0u);
    m.openPeriodicTable();
    settle();
    ASSERT_TRUE(m.tableScreen());
    ZRPTTableView* grid = m.tableScreen()->tableView();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->tiles().empty());
    EXPECT_TRUE(grid->focusFrame()->isHidden());
    ASSERT_TRUE(grid->emptyLabel());
    EXPECT_EQ(grid->emptyLabel()->text(), "No element data");
    host->tap({240, 200});  // taps do nothing
    settle();
    EXPECT_FALSE(grid->bubble());
}

TEST_F(PeriodicModule, NotificationsOpenTheirScreens) {
    installResources();
    auto& m = showModule();
    auto& centre = foundation::NotificationCenter::defaultCenter();

    centre.post(kNotifyOpenZorvexMenu, m.list(0));
    // The module does not open the menu itself: it passes the request on to the pager that holds
    // it.
    EXPECT_EQ(pager->menuRequests, 1);

    // The table turns the phone while it shows, and back when it goes.
    centre.post(kNotifyOpenPeriodicTable, m.list(0));
    settle();
    // The table is presented by the pager, not by the module's tab bar, so it covers the whole
    // screen and can turn the window.
    EXPECT_EQ(pager->modalViewController(), m.tableScreen());
    EXPECT_EQ(host->window().bounds().size, ui::Size(480, 320));
    host->pressKey(ui::Key::Escape);  // the desktop's way back
    settle();
    EXPECT_FALSE(pager->modalViewController());
    EXPECT_EQ(host->window().bounds().size, ui::Size(320, 480));

    // A list row opens the detail page over the application's screen and moves the focus.
    centre.post(kNotifyShowElementDetailInfo, m.list(0), elementNamed(m, 11));
    settle();
    ASSERT_TRUE(m.detailPage());
    EXPECT_EQ(pager->modalViewController(), m.detailPage()->navigationController());
    EXPECT_EQ(m.detailPage()->nameLabel()->text(), "Sodium");
    // The focus is kept as an index counted from 0, so sodium, element 11, is stored as 10.
    EXPECT_EQ(PeriodicSettingsDictionary.getInt(kDictSetting_IndexFocusElement), 10);
    // The page has to be gone before the next request, or the check that nothing opened would find
    // this one still showing.
    m.detailPage()->onDone();
    settle();

    // A request without an element opens nothing; one without a number keeps the focus.
    centre.post(kNotifyShowElementDetailInfo, m.list(0));
    settle();
    EXPECT_FALSE(pager->modalViewController());
    ElementDictionary anonymous;
    anonymous.set("name", std::string("Nameless"));
    centre.post(kNotifyShowElementDetailInfo, m.list(0), anonymous);
    settle();
    EXPECT_EQ(PeriodicSettingsDictionary.getInt(kDictSetting_IndexFocusElement), 10);
    m.detailPage()->onDone();
    settle();
    // Only the options page writes the settings file.
    EXPECT_FALSE(foundation::fileExists(PeriodicSettingsPath()));
}

TEST_F(PeriodicModule, CopyMenuCopiesTheChosenValueAndRefusesBadNumbers) {
    installResources();
    auto& m = showModule();
    postCopyRequest(6);
    settle();
    ui::ActionSheet* sheet = ui::ActionSheet::visibleSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Copy C (Carbon)");
    // Cancel is button 0 and the seven values follow as 1 to 7. The same numbers select the
    // property in copyText, so 8 lies past the last one and gives an empty text.
    EXPECT_EQ(sheet->numberOfButtons(), 8);
    EXPECT_EQ(sheet->cancelButtonIndex(), 0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "Atomic weight: 12.011");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "Density: 2.267 g/cm³");
    // Carbon sublimes at 101.325 kPa: it has no melting point there.
    EXPECT_EQ(sheet->buttonTitleAtIndex(3), "Melting point: sublimes");
    EXPECT_EQ(sheet->buttonTitleAtIndex(4), "Boiling point: 3642°C (sublimation)");
    EXPECT_EQ(sheet->buttonTitleAtIndex(7), "1st ionization energy: 1086.5 kJ/mol");
    ASSERT_TRUE(sheet->pressButtonAtIndex(1));
    settle();
    EXPECT_EQ(ui::Pasteboard::general().string(), "12.011");

    postCopyRequest(6);
    settle();
    ASSERT_TRUE(ui::ActionSheet::visibleSheet());
    ui::ActionSheet::visibleSheet()->pressButtonAtIndex(2);
    settle();
    // The button shows the density with its unit, but the pasteboard gets only the part before the
    // blank.
    EXPECT_EQ(ui::Pasteboard::general().string(), "2.267");

    // In Fahrenheit a melting point of 0 copies 32, without the unit.
    chooseSettings("category", kTemperatureFahrenheit);
    // A changed copy gives a melting point that is easy to work out: 0 °C is 32 °F.
    ElementDictionary frozen = elementNamed(m, 6);
    frozen.set("meltingPointC", std::string("0"));
    EXPECT_EQ(ZRPeriodicTableMainViewController::copyText(frozen, 3), "32");
    EXPECT_EQ(ZRPeriodicTableMainViewController::copyText(elementNamed(m, 2), 3), "n/a");
    EXPECT_EQ(ZRPeriodicTableMainViewController::copyText(elementNamed(m, 6), 8), "");

    // The numbers just outside the table, a negative one and a symbol in place of a number. The
    // sheets opened above were closed by pressing a button, so a visible sheet here could only
    // come from one of these requests.
    for (const foundation::Value& bad : {foundation::Value(0), foundation::Value(119), foundation::Value(-5),
                                         foundation::Value(std::string("C"))}) {
        postCopyRequest(bad);
        settle();
        EXPECT_FALSE(ui::ActionSheet::visibleSheet());
    }
    // A request without any user info must be refused as well.
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowCopyableElementProperties);
    settle();
    EXPECT_FALSE(ui::ActionSheet::visibleSheet());
}

// ---- the grid -------------------------------------------------------------------

TEST_F(PeriodicModule, TilesStandByGroupAndPeriodOnBothScreens) {
    installResources();
    auto& m = showModule();
    struct Case {
        int number;
        ui::Rect regular, tall;
    };
    // On the regular screen the columns are 26 points apart, so group 18 starts at 6.5 + 17·26 =
    // 448.5. Elements 57 and 103 both carry group 3 but lie in separate rows below the table: 103
    // stands 14 places to the right, 58.5 + 14·26 = 422.5, and one row down, 263 + 26 = 289. Group
    // and period alone do not place them.
    const Case cases[] = {
        {1, {6.5, 74, 26, 26}, {8.5, 74, 30, 26}},
        {2, {448.5, 74, 26, 26}, {529.5, 74, 29.5, 26}},
        {57, {58.5, 263, 26, 26}, {70, 263, 29.5, 26}},
        {103, {422.5, 289, 26, 26}, {499, 289, 29.5, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const ElementDictionary e = elementNamed(m, c.number);
        EXPECT_EQ(ZRPTTableView::tileFrame(e, c.number - 1, false), c.regular);
        EXPECT_EQ(ZRPTTableView::tileFrame(e, c.number - 1, true), c.tall);
    }
    // Only the 18 groups and 7 periods have a place.
    ElementDictionary stray = elementNamed(m, 1);
    stray.set("group", 19);
    EXPECT_FALSE(ZRPTTableView::tileFrame(stray, 0, false));
    stray.set("group", 0);
    EXPECT_FALSE(ZRPTTableView::tileFrame(stray, 0, false));
    stray.set("group", 1);
    stray.set("period", 8);
    EXPECT_FALSE(ZRPTTableView::tileFrame(stray, 0, false));

    ElementArray table = *m.elements();
    // The stray now has group 1 and period 8, so it has no place. Its tile is still made, only
    // hidden, because code that uses the tiles counts on tile i belonging to element i.
    table.set(0, stray);
    ZRPTTableView grid({0, 0, 480, 320}, table);
    ASSERT_EQ(grid.tiles().size(), 118u);
    EXPECT_TRUE(grid.tiles()[0]->isHidden());
    EXPECT_EQ(grid.tiles()[1]->currentTitle(), "He");  // tile i still shows element i
    // The focus starts at index 0, which is the element that has lost its place, so there is no
    // tile to frame.
    EXPECT_TRUE(grid.focusFrame()->isHidden());
}

TEST_F(PeriodicModule, LegendFollowsTheColourCategoryAndTheUnit) {
    installResources();
    auto& m = showModule();
    ZRPTTableView grid({0, 0, 480, 320}, *m.elements());
    // Counts the legend rows in view. Rows that a category does not need are hidden and not
    // removed, so the loop goes over the full number of entries each time.
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < ZRPTTableView::kLegendEntries; ++i) n += !grid.legendLabel(i)->isHidden();
        return n;
    };
    EXPECT_EQ(grid.legendTitle()->text(), "Category");
    EXPECT_EQ(shown(), 10);
    // Changing the settings alone does not redraw anything. The grid reads them again when one of
    // its update methods is called.
    chooseSettings("block", 0);
    grid.updateColorCategoryOption();
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(grid.legendLabel(0)->text(), "s-block");
    EXPECT_EQ(grid.legendLabel(4)->text(), "n/a");
    EXPECT_TRUE(grid.legendSwatch(5)->isHidden());
    EXPECT_EQ(grid.tiles()[5]->colorIndex(), 1);  // carbon, p-block
    chooseSettings("boilingPointC", kTemperatureKelvin);
    grid.updateTemperatureOption();
    EXPECT_EQ(grid.legendTitle()->text(), "Boiling Point");
    // The bounds are kept in Celsius and converted for display: 0 and 500 °C become 273.15 and
    // 773.15 K.
    EXPECT_EQ(grid.legendLabel(0)->text(), "Below 273.15 K");
    EXPECT_EQ(grid.legendLabel(1)->text(), "273.15 to 773.15 K");
    EXPECT_EQ(shown(), 8);
    chooseSettings("meltingPointC", kTemperatureCelsius);
    grid.updateLegend();
    EXPECT_EQ(grid.legendLabel(5)->text(), "2000 to 4000°C");
    // The rows close up, so "n/a" follows directly after the last range: row 6 here, row 4 for the
    // blocks. The row is therefore not the colour index of the tiles, which is 8 for "n/a" in
    // these categories.
    EXPECT_EQ(grid.legendLabel(6)->text(), "n/a");
    chooseSettings("electronegativity", 0);
    grid.updateLegend();
    EXPECT_EQ(grid.legendTitle()->text(), "Electronegativity(Pauling scale)");
    EXPECT_EQ(grid.legendLabel(0)->text(), "0.7 to 1");
    EXPECT_EQ(grid.legendLabel(5)->text(), "3.4 to 3.98");
}

TEST_F(PeriodicModule, ATapShowsTheCardInABubbleAndATouchOutsideClosesIt) {
    installResources();
    auto& m = showModule();
    m.openPeriodicTable();
    settle();
    ZRPTTableView* grid = m.tableScreen()->tableView();
    // The tiles follow the order of the table, so index 5 is carbon and index 10 sodium.
    ZRPTElementCellButton* carbon = grid->tiles()[5].get();
    ASSERT_TRUE(host->tap(carbon));
    settle();
    ASSERT_TRUE(grid->bubble());
    EXPECT_TRUE(grid->bubble()->isShown());
    // The tap moves the focus frame as well as opening the bubble.
    EXPECT_EQ(grid->focusFrame()->frame(), carbon->frame());
    ZRPTElementInfoPopoverController* card = grid->card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->symbolLabel()->text(), "C");
    EXPECT_EQ(card->optionLabel()->text(), "12.011");
    // The bubble points at the tile.
    const ui::Point tip = grid->bubble()->pointerTip();
    // One point of slack on each side allows for rounding of the pointer's position.
    EXPECT_GE(tip.x, carbon->frame().minX() - 1);
    EXPECT_LE(tip.x, carbon->frame().maxX() + 1);

    ASSERT_TRUE(host->tap(grid->tiles()[10].get()));  // sodium
    settle();
    // The grid keeps one card and gives it a new element. The pointer stays usable after the
    // bubble has closed, which the last step of this test relies on.
    EXPECT_EQ(grid->card(), card);  // the same card, another element
    EXPECT_EQ(card->nameLabel()->text(), "Sodium");

    host->tap({200, 140});  // empty space of the table (period 3, group 8)
    settle();
    EXPECT_FALSE(grid->bubble());

    // The card's detail button opens sodium's page over the table.
    card->showElementDetailInfo();
    settle();
    // Here the table screen presents the page, not the pager, so the page lies over the table and
    // the table is there again when it closes.
    EXPECT_EQ(m.tableScreen()->modalViewController(), m.detailPage()->navigationController());
    EXPECT_EQ(m.detailPage()->nameLabel()->text(), "Sodium");
}

TEST_F(PeriodicModule, ALongPressOnATileAsksForTheCopyMenuOnce) {
    installResources();
    auto& m = showModule();
    m.openPeriodicTable();
    settle();
    ZRPTTableView* grid = m.tableScreen()->tableView();
    int requests = 0;
    std::int64_t number = 0;
    // This observer listens beside the module's own, so the request is counted and the sheet still
    // opens. It writes to local variables of the test.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyShowCopyableElementProperties, [&](const foundation::Notification& n) {
            ++requests;
            number = n.userInfo.getInt("atomicNumber");
        });
    const ui::Rect iron = grid->tiles()[25]->frame();
    // Touches are given in window coordinates, while a tile's frame belongs to the grid, so the
    // centre is converted first.
    const ui::Point at = grid->convertPoint({iron.midX(), iron.midY()}, &host->window());
    host->touchDown(at);
    // The finger rests for 1.2 seconds in all, with a small move in between. Neither the move, the
    // further holding nor the release may send a second request.
    host->advance(0.7);
    host->touchMove({at.x + 3, at.y + 2});  // a finger that moves a little
    host->advance(0.5);
    host->touchUp({at.x + 3, at.y + 2});
    settle();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(number, 26);
    ASSERT_TRUE(ui::ActionSheet::visibleSheet());
    EXPECT_EQ(ui::ActionSheet::visibleSheet()->title(), "Copy Fe (Iron)");
}

// A right click on the desktop asks at once for what a long press asks for,
// and is no tap: no card bubble opens.
TEST_F(PeriodicModule, ARightClickOnATileAsksForTheCopyMenuAtOnce) {
    installResources();
    auto& m = showModule();
    m.openPeriodicTable();
    settle();
    ZRPTTableView* grid = m.tableScreen()->tableView();
    int requests = 0;
    std::int64_t number = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyShowCopyableElementProperties, [&](const foundation::Notification& n) {
            ++requests;
            number = n.userInfo.getInt("atomicNumber");
        });
    const ui::Rect iron = grid->tiles()[25]->frame();
    host->rightClick(grid->convertPoint({iron.midX(), iron.midY()}, &host->window()));
    // Checked before the clock moves, so the request must come out of the click itself. The second
    // check after settling makes sure that no delayed one follows.
    EXPECT_EQ(requests, 1);  // before any time passes
    EXPECT_EQ(number, 26);
    settle();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(grid->bubble());
    ASSERT_TRUE(ui::ActionSheet::visibleSheet());
    EXPECT_EQ(ui::ActionSheet::visibleSheet()->title(), "Copy Fe (Iron)");
}

// ---- card, lists, detail page ------------------------------------------------------

TEST_F(PeriodicModule, TheCardFollowsTheOptions) {
    installResources();
    auto& m = showModule();
    // The card is used on its own, without a grid or a bubble, so what changes it below is the
    // notifications and the direct call.
    ZRPTElementInfoPopoverController card(elementNamed(m, 6));
    card.view();
    EXPECT_EQ(card.numberLabel()->text(), "6");
    // The settings are changed before the announcement, because the card reads them when it hears
    // it.
    chooseSettings("block", 0);
    announceColorChange();
    EXPECT_EQ(card.optionLabel()->text(), "p-block");
    chooseSettings("category", 0);
    announceColorChange();
    EXPECT_EQ(card.optionLabel()->text(), "12.011");
    // Oganesson has no boiling point. Its text must stay "n/a" without a unit, whether the colour
    // or the unit is announced.
    card.setElementInfo(elementNamed(m, 118));
    chooseSettings("boilingPointC", kTemperatureFahrenheit);
    announceColorChange();
    EXPECT_EQ(card.optionLabel()->text(), "n/a");
    announceUnitChange();
    EXPECT_EQ(card.optionLabel()->text(), "n/a");
}

TEST_F(PeriodicModule, ListsSortAndIndexTheirSections) {
    installResources();
    auto& m = showModule();
    const auto names = BuildElementSections(*m.elements(), kSortByName);
    std::string titles;
    for (const auto& s : names) titles += s.headerTitle;
    EXPECT_EQ(titles, "ABCDEFGHIKLMNOPRSTUVXYZ");  // no element name starts with J, Q or W
    const auto symbols = BuildElementSections(*m.elements(), kSortBySymbol);
    const auto c = std::find_if(symbols.begin(), symbols.end(), [](const ElementSection& s) { return s.headerTitle == "C"; });
    ASSERT_NE(c, symbols.end());
    // Within a letter the symbol list goes by atomic number, 6, 17, 20, and not by alphabet, which
    // would put Ca before Cl. The name list does go by alphabet: cadmium, 48, comes before carbon,
    // 6.
    EXPECT_EQ(c->rowValues[0].getString("symbol"), "C");
    EXPECT_EQ(c->rowValues[1].getString("symbol"), "Cl");
    EXPECT_EQ(c->rowValues[2].getString("symbol"), "Ca");
    const auto nameC = std::find_if(names.begin(), names.end(), [](const ElementSection& s) { return s.headerTitle == "C"; });
    EXPECT_EQ(nameC->rowValues[0].getString("name"), "Cadmium");
    const auto categories = BuildElementSections(*m.elements(), kSortByCategory);
    // The category sections stand in the order of the colour indices: Halogen is section 7 here
    // and colour 7 on a tile.
    ASSERT_EQ(categories.size(), 10u);
    EXPECT_EQ(categories[7].headerTitle, "Halogen");
    EXPECT_EQ(categories[7].rowValues.size(), 6u);
    // The list by number needs no sections of this kind; its rows are reached as section 0, row n
    // - 1.
    EXPECT_TRUE(BuildElementSections(*m.elements(), kSortByNumber).empty());

    ZRPTElementListViewController* list = m.list(kSortByName);
    EXPECT_EQ(list->indices().front(), "A");
    // The index strip maps straight to the sections: with A, B and C in front, entry 2 is section
    // 2.
    EXPECT_EQ(list->sectionForSectionIndexTitle(*list->tableView(), "C", 2), 2);
}

TEST_F(PeriodicModule, AColourChangeRecoloursVisibleAndLaterRows) {
    installResources();
    auto& m = showModule();
    ZRPTElementListViewController* list = m.list(kSortByNumber);
    m.tabBarController()->setSelectedIndex(kSortByNumber);
    settle();
    // The tile is found in the cell by its tag, and the cast gives null if the view with that tag
    // is of another class. The cell itself must exist, so each use comes after an ASSERT on it.
    auto tileOf = [](ui::TableViewCell* cell) {
        return dynamic_cast<ZRPTElementCellButton*>(cell->contentView()->viewWithTag(ZRPTElementListViewController::kTileTag));
    };
    ui::TableViewCell* hydrogen = list->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(hydrogen);
    EXPECT_EQ(tileOf(hydrogen)->colorIndex(), 9);  // Nonmetal
    EXPECT_EQ(hydrogen->tag(), 0);
    chooseSettings("phase", 0);
    announceColorChange();
    // This row was on screen when the change was announced, so its tile had to be recoloured where
    // it stood.
    EXPECT_EQ(tileOf(hydrogen)->colorIndex(), 2);  // Gas
    // Row 79 is mercury, element 80, far below the first rows. Its cell is filled only after the
    // change and must take the new colouring from the settings.
    list->tableView()->scrollToRowAtIndexPath({0, 79}, ui::TableViewScrollPosition::Middle, false);
    settle();
    ui::TableViewCell* mercury = list->tableView()->cellForRowAtIndexPath({0, 79});
    ASSERT_TRUE(mercury);
    EXPECT_EQ(tileOf(mercury)->colorIndex(), 1);  // Liquid
    EXPECT_EQ(mercury->tag(), 79);
}

TEST_F(PeriodicModule, DetailPageShowsTheElementAndTurnsWithThePhone) {
    installResources();
    auto& m = showModule();
    ZRPTElementDetailInfoViewController page(elementNamed(m, 1), kDetailScreenModal);
    page.view();
    // The order in this row is group, period, block.
    EXPECT_EQ(page.valueLabel(2)->text(), "1, 1, s");
    EXPECT_EQ(page.valueLabel(0)->text(), "1766");
    chooseSettings("category", kTemperatureKelvin);
    ElementDictionary frozen = elementNamed(m, 1);
    frozen.set("meltingPointC", std::string("0"));
    // The unit is read when an element is displayed, so the page needs no notification to show
    // kelvin here.
    page.updateDisplayDetailElement(frozen);
    EXPECT_EQ(page.valueLabel(8)->text(), "273.15 K");
    page.updateDisplayDetailElement(elementNamed(m, 118));
    EXPECT_EQ(page.valueLabel(8)->text(), "n/a");
    EXPECT_EQ(page.nameLabel()->text(), "Oganesson");
    EXPECT_EQ(page.titleLabel(3)->text(), "Atomic weight");
    EXPECT_EQ(page.tile()->currentTitle(), "Og");
    // The page is not in a window in this test, so the turn is handed to it directly. The widths
    // checked below are those for a screen 480 points wide.
    page.updateInterfaceOrientation(ui::InterfaceOrientation::Landscape);
    EXPECT_DOUBLE_EQ(page.valueLabel(5)->frame().width(), 460);
    EXPECT_DOUBLE_EQ(page.tile()->frame().x(), 404);
    EXPECT_DOUBLE_EQ(page.titleLabel(5)->frame().width(), 300);
    EXPECT_EQ(page.supportedInterfaceOrientations(), ui::kInterfaceOrientationMaskAll);
}

TEST_F(PeriodicModule, HoldingTheDetailPageOpensItsCopyMenu) {
    installResources();
    auto& m = showModule();
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowElementDetailInfo, m.list(0), elementNamed(m, 79));
    settle();
    // The page sends the number of the element it shows, so the press can be anywhere on its
    // content and does not have to hit a tile.
    host->longPress({160, 300});
    settle();
    ASSERT_TRUE(ui::ActionSheet::visibleSheet());
    EXPECT_EQ(ui::ActionSheet::visibleSheet()->title(), "Copy Au (Gold)");
}

// ---- options ---------------------------------------------------------------------

// A choice holds from the tap: the user may go straight to the table, to
// another module or quit, and it is neither ignored nor lost.
TEST_F(PeriodicModule, OptionsAreStoredWhenTapped) {
    installResources();
    auto& m = showModule();
    // Records the announcements in order, so that a missing, doubled or swapped one shows up in
    // the comparison.
    std::vector<std::string> heard;
    auto colour = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateOptionColorCategoryChanged, [&](const foundation::Notification&) { heard.push_back("colour"); });
    auto unit = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateOptionTemperatureChanged, [&](const foundation::Notification&) {
            heard.push_back("unit");
            // Read from inside the observer: the file must already hold the new unit when the
            // change is announced, not some time after.
            EXPECT_EQ(foundation::readDictionary(PeriodicSettingsPath())->getInt(kDictSetting_TemperatureUnitType), 2);
        });
    ZRPTOptionViewController& options = *m.optionsTab();
    m.tabBarController()->setSelectedIndex(4);
    settle();
    ui::TableView& table = *options.tableView();
    // Tapping the chosen row again stores nothing.
    options.didSelectRowAtIndexPath(table, {0, 0});
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(foundation::fileExists(PeriodicSettingsPath()));

    options.didSelectRowAtIndexPath(table, {0, 5});  // Block
    // The checkmark moves with the tap, without the table having to be opened again.
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 5})->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(CurrentColorCategory(), "block");
    EXPECT_EQ(heard, (std::vector<std::string>{"colour"}));
    // The unit rows read as spelled: "Kevin(K)" and "Farenheit(°F)" were shown.
    const char* const units[] = {"Celsius (°C)", "Kelvin (K)", "Fahrenheit (°F)"};
    for (int row = 0; row < 3; ++row) {
        // A cell exists only for a row in view, and the second section may lie below the edge.
        // Scrolling and then laying out the table creates the cell before it is asked for.
        table.scrollToRowAtIndexPath({1, row}, ui::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        ui::TableViewCell* cell = table.cellForRowAtIndexPath({1, row});
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->textLabel()->text(), units[row]);
    }
    options.didSelectRowAtIndexPath(table, {1, 2});  // Fahrenheit
    EXPECT_EQ(heard, (std::vector<std::string>{"colour", "unit"}));
    // The unit was chosen last, yet the file must hold the earlier colour choice as well, because
    // the settings are stored as a whole.
    auto stored = foundation::readDictionary(PeriodicSettingsPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getString(kDictSetting_ColorCategory), "block");
    // Leaving the page announces nothing more.
    m.tabBarController()->setSelectedIndex(1);
    settle();
    EXPECT_EQ(heard.size(), 2u);

    // Phase, then straight to the table with its button.
    m.tabBarController()->setSelectedIndex(4);
    settle();
    options.didSelectRowAtIndexPath(table, {0, 1});
    options.onTable();
    settle();
    // A row of the first section is an index into kColorCategories, so row 1 must store the key of
    // entry 1.
    EXPECT_EQ(CurrentColorCategory(), kColorCategories[1].key);
    stored = foundation::readDictionary(PeriodicSettingsPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getString(kDictSetting_ColorCategory), kColorCategories[1].key);
}

TEST_F(PeriodicModule, TheGridsOptionsPageStaysInLandscape) {
    installResources();
    auto& m = showModule();
    m.openPeriodicTable();
    settle();
    m.tableScreen()->onTouchBtnOption();
    settle();
    ZRPTOptionViewController* options = m.tableScreen()->optionPage();
    ASSERT_TRUE(options);
    // Were portrait allowed, the window could turn while the options cover the grid. The size is
    // checked with the page open and again after it has closed.
    EXPECT_FALSE(ui::InterfaceOrientationAllowed(options->supportedInterfaceOrientations(), ui::InterfaceOrientation::Portrait));
    EXPECT_EQ(host->window().bounds().size, ui::Size(480, 320));
    options->didSelectRowAtIndexPath(*options->tableView(), {0, 1});  // Phase
    options->onDone();
    settle();
    // Leaving stored the choice and the grid behind took it.
    EXPECT_EQ(m.tableScreen()->tableView()->legendTitle()->text(), "Phase");
    EXPECT_EQ(host->window().bounds().size, ui::Size(480, 320));
}

// ---- the web page ------------------------------------------------------------------

TEST(ElementAddresses, EachPieceIsEscapedOnce) {
    EXPECT_EQ(ElementInfoAddress("https://elements.test/{name}", "Carbon"), "https://elements.test/carbon");
    // The name is put in lower case and then escaped byte by byte: ö is two bytes in UTF-8 and
    // becomes %C3%B6, and the blank becomes %20.
    EXPECT_EQ(ElementInfoAddress("https://elements.test/{name}", "Röntgen ium"), "https://elements.test/r%C3%B6ntgen%20ium");
    // An empty template gives an empty address. The web page turns off the segment of such a
    // source.
    EXPECT_EQ(ElementInfoAddress("", "Carbon"), "");
    // The number is filled up with zeros to three digits, 6 to 006, while 118 already has three.
    EXPECT_EQ(ElementVideoAddress("https://videos.test/videos/{number}.htm", 6), "https://videos.test/videos/006.htm");
    EXPECT_EQ(ElementVideoAddress("https://videos.test/videos/{number}.htm", 118), "https://videos.test/videos/118.htm");
    // A complete address keeps its escapes; only what can never stand in one is escaped.
    EXPECT_EQ(EscapeForAddress("https://w.test/wiki/Caf%C3%A9"), "https://w.test/wiki/Caf%C3%A9");
    // The percent sign is left alone here, since escaping it again would turn %C3 into %25C3 and
    // change the address.
    EXPECT_EQ(EscapeForAddress("https://w.test/wiki/Café au lait"), "https://w.test/wiki/Caf%C3%A9%20au%20lait");
}

TEST_F(PeriodicModule, WebPageOpensEachSourceAndStopsItsIndicator) {
    installResources();
    auto& m = showModule();
    // The recorder takes the place of the system's opener while the test runs: addresses are kept
    // in a list and no browser starts.
    auto opener = std::make_shared<services::RecordingUrlOpener>();
    services::ScopedUrlOpener useOpener(opener);
    ServerConfig servers;
    servers.elementInfoURLTemplate = "https://elements.test/{name}";
    servers.elementVideoURLTemplate = "https://videos.test/videos/{number}.htm";
    // The configuration is global, and it is set before the page receives its element so that the
    // segments can follow the templates.
    ServerConfig::setCurrent(servers);

    auto page = std::make_shared<ZRPTElementInfoWebViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(page);
    page->setElementInfo(elementNamed(m, 6));
    pager->presentModalViewController(navigation, false);
    settle();
    // Nothing opens before a source is picked.
    EXPECT_TRUE(opener->urls().empty());
    page->segmentedControl()->setSelectedSegmentIndex(0);
    // The action is called by hand after the index is set, in the order a tap would bring about.
    page->segmentAction();
    settle();
    ASSERT_FALSE(opener->urls().empty());
    EXPECT_EQ(opener->urls().back(), "https://en.wikipedia.org/wiki/Carbon");
    EXPECT_FALSE(page->indicator()->isAnimating());
    page->segmentedControl()->setSelectedSegmentIndex(1);
    page->segmentAction();
    settle();
    EXPECT_EQ(opener->urls().back(), "https://elements.test/carbon");
    page->segmentedControl()->setSelectedSegmentIndex(2);
    page->segmentAction();
    settle();
    EXPECT_EQ(opener->urls().back(), "https://videos.test/videos/006.htm");

    // A refused hand-over stops the indicator.
    opener->setOpensUrls(false);
    page->displayWebURL("https://elements.test/carbon");
    // The refusal is not known when the call returns, so the indicator still runs at this point
    // and stops only once the clock has moved on.
    EXPECT_TRUE(page->indicator()->isAnimating());
    settle();
    EXPECT_FALSE(page->indicator()->isAnimating());

    // Empty templates turn their segments off.
    ServerConfig::setCurrent(ServerConfig{});
    page->setElementInfo(elementNamed(m, 118));
    // The first source takes its address from the element itself, so it needs no template and
    // stays on.
    EXPECT_TRUE(page->segmentedControl()->isEnabledForSegment(0));
    EXPECT_FALSE(page->segmentedControl()->isEnabledForSegment(1));
    EXPECT_FALSE(page->segmentedControl()->isEnabledForSegment(2));
    page->done();
    settle();
    EXPECT_FALSE(pager->modalViewController());
}

// ---- screens of every size -----------------------------------------------------

class PeriodicScreens : public PeriodicScreenTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    void SetUp() override {
        PeriodicScreenTest::SetUp();
        // The base class has already made a host and a pager, and this replaces them with ones of
        // the height under test. The resources are installed after that, so the tests only have to
        // show the module.
        RestartHost(host, pager, GetParam(), 2);
        installResources();
    }
    // Used in the failure messages and in the names of the snapshots, so that the two heights do
    // not overwrite each other's pictures.
    std::string screenName() const { return GetParam() == ui::ScreenHeight::Phone568 ? "568" : "480"; }
};

// The web page fills its screen in both orientations: the toolbar lies on
// the bottom edge (a 568 screen showed a black band under it), the web view
// reaches down to it, and the segmented bar stays inside the screen (in
// landscape it ran off the right edge).
TEST_P(PeriodicScreens, TheWebPageFitsItsScreenInBothOrientations) {
    auto opener = std::make_shared<services::RecordingUrlOpener>();
    services::ScopedUrlOpener useOpener(opener);
    auto& m = showModule();
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowElementDetailInfo, m.list(0), elementNamed(m, 26));
    settle();
    m.detailPage()->onShowMoreElementInfoOnWeb();
    settle();
    ZRPTElementInfoWebViewController& page = *m.detailPage()->webPage();
    for (const auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::Landscape}) {
        host->rotate(orientation);
        settle();
        // The frames are read only after the turn has settled and a frame has been drawn, when the
        // layout for the new size has been carried out.
        host->window().renderFrame();
        const ui::Rect window = host->window().bounds();
        const std::string what =
            screenName() + (orientation == ui::InterfaceOrientation::Landscape ? " landscape" : " portrait");
        // The three views may have different parents. Converting to a null view gives window
        // coordinates, in which their edges can be compared.
        const auto onScreen = [](const ui::View& v) { return v.convertRect(v.bounds(), nullptr); };
        const ui::Rect bar = onScreen(*page.toolbar());
        const ui::Rect segments = onScreen(*page.segmentedControl());
        const ui::Rect web = onScreen(*page.webView());
        EXPECT_DOUBLE_EQ(bar.maxY(), window.height()) << what;
        EXPECT_DOUBLE_EQ(bar.x(), 0) << what;
        EXPECT_DOUBLE_EQ(bar.width(), window.width()) << what;
        EXPECT_DOUBLE_EQ(web.maxY(), bar.y()) << what;
        EXPECT_DOUBLE_EQ(web.width(), window.width()) << what;
        EXPECT_GE(segments.x(), 0) << what;
        EXPECT_LE(segments.maxX(), window.width()) << what;
        EXPECT_GE(segments.y(), bar.y()) << what;
        EXPECT_LE(segments.maxY(), bar.maxY()) << what;
        // Each segment's title shows whole in its share of the bar (bold 12 points).
        const ui::SegmentedControl& control = *page.segmentedControl();
        // The title is measured in a practically endless box, so that neither wrapping nor
        // clipping makes it look narrower than it is. The 8 points are room beside the text, and
        // the segments share the bar equally.
        for (int i = 0; i < control.numberOfSegments(); ++i) {
            const std::string title = control.titleForSegment(i);
            const double needed = gfx::measureText(gfx::defaultTextMetrics(), title, ui::Font::boldSystem(12),
                                                   ui::Size(1e6, 1e6), ui::LineBreakMode::Clip)
                                      .width;
            EXPECT_LE(needed + 8, control.bounds().width() / control.numberOfSegments()) << what << " " << title;
        }
        writeSnapshot(host->window(), "web-page-" + what);
    }
    // Back to portrait, the orientation the test began in, before the page closes.
    host->rotate(ui::InterfaceOrientation::Portrait);
    page.done();
    settle();
}

// Every entry of a list's index shows whole in the index strip: the bold
// 12-point letters of the name and symbol lists fit; category names would
// show as cut fragments ("ali Me", "ctinid"), so the category list has none.
TEST_P(PeriodicScreens, EveryIndexEntryShowsWhole) {
    auto& m = showModule();
    const ui::Font indexFont = ui::Font::boldSystem(12);
    for (const int sortMode : {kSortByName, kSortBySymbol, kSortByCategory}) {
        // The sort mode is also the number of the list's tab. A list has to be on screen to get
        // its final size and its index strip.
        m.tabBarController()->setSelectedIndex(sortMode);
        settle();
        ui::TableView& table = *m.list(sortMode)->tableView();
        table.layoutIfNeeded();
        const std::vector<std::string> titles = m.list(sortMode)->sectionIndexTitlesForTableView(table);
        ui::View* strip = table.sectionIndexView();
        // The strip must exist exactly when there are titles. For the category list neither does,
        // and the loop goes on without measuring.
        EXPECT_EQ(strip != nullptr, !titles.empty()) << sortMode;
        writeSnapshot(host->window(), "list-" + std::to_string(sortMode) + "-" + screenName());
        if (!strip) continue;
        for (const std::string& title : titles) {
            const double width = gfx::measureText(gfx::defaultTextMetrics(), title, indexFont, ui::Size(1e6, 1e6),
                                                  ui::LineBreakMode::Clip)
                                     .width;
            EXPECT_LE(width, strip->bounds().width()) << "sort " << sortMode << ": \"" << title << "\"";
        }
    }
}

// Runs each of these tests once for each height. The name function gives plain digits because
// googletest accepts only letters, digits and underscores in a parameter's name.
INSTANTIATE_TEST_SUITE_P(Heights, PeriodicScreens,
                         ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                         [](const auto& info) {
                             return std::string(info.param == ui::ScreenHeight::Phone568 ? "568" : "480");
                         });
