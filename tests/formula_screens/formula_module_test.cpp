// The formula module's page: its start, the tabs of the bottom bar, the
// formulas tab, and the favourites and history with their files.
#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "formula_screen_support.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "screens/favorites_history_list.h"
#include "screens/formula_content_view.h"
#include "screens/formula_images.h"
#include "screens/formula_row_parts.h"
#include "screens/formula_view_controller.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

constexpr ui::Color kSelectedTitle{0, 0.8, 1, 1};
constexpr ui::Color kPlainTitle{183 / 255.0, 182 / 255.0, 183 / 255.0, 1};

// Gives an empty string when no tab was ever stored, which the first-start test relies on.
std::string storedTab() { return foundation::UserDefaults::standard().string(kFormulaLastTabKey); }

// Same size and the same pixels on a coarse grid.
bool samePicture(const ui::Image& a, const ui::Image& b) {
    // A missing picture equals nothing, not even another missing one, so a wrong file name cannot
    // make a comparison pass.
    if (a.isNull() || b.isNull() || a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return false;
    // Compares every fifth pixel in both directions; a picture 53 pixels wide is read at x = 0, 5,
    // up to 50, which is 11 columns.
    for (int y = 0; y < a.pixelHeight(); y += 5)
        for (int x = 0; x < a.pixelWidth(); x += 5)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// Lists the names of the direct children in stored order. A missing child array counts as empty, a
// value that is not a formula item is skipped, and an item without a name appears as "".
std::vector<std::string> namesOf(const QMFormulaDictionary& root) {
    std::vector<std::string> names;
    for (const foundation::Value& v : root.formulaChildArray().value_or(foundation::Array()))
        if (auto item = FormulaItemFromValue(v)) names.push_back(item->formulaName().value_or(""));
    return names;
}

// The visible cell of a table row whose text view or label shows `name`.
ui::TableViewCell* rowNamed(ui::TableView& table, const std::string& name) {
    // Lays the table out first, so that the cells match its current data. Only cells on screen are
    // searched: null can mean that the row is absent or merely scrolled out of view.
    table.layoutIfNeeded();
    for (ui::TableViewCell* cell : table.visibleCells()) {
        // Rows show their name either in a formula text view or in a plain label. A failed cast
        // gives null, so each kind of row simply passes by the check meant for the other.
        if (auto* text = dynamic_cast<FormulaContentView*>(cell->contentView()->viewWithTag(FormulaContentView::kTag)))
            if (text->m_sContent() == name) return cell;
        if (auto* label = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(FormulaItemList::kNameLabelTag)))
            if (label->text() == name) return cell;
    }
    return nullptr;
}

using FormulaModule = FormulaScreenTest;

// ---------------------------------------------------------------- start-up

TEST_F(FormulaModule, AFirstStartShowsTheFormulasTabWithAllChosen) {
    auto& m = showModule();
    EXPECT_EQ(m.mode(), kFormulaTabFormulas);
    EXPECT_EQ(storedTab(), "") << "a start that changes nothing writes nothing";
    ASSERT_NE(m.formulaViewController(), nullptr);
    EXPECT_EQ(m.formulaViewController()->view()->superview(), m.view().get());
    EXPECT_EQ(m.tabButton(kFormulaTabFormulas)->titleColorForState(ui::kControlStateNormal), kSelectedTitle);
    // Only one tab may look chosen, so the other three are checked for the plain colour as well.
    for (int tab : {kFormulaTabFavorites, kFormulaTabHistory, kFormulaTabCalculate})
        EXPECT_EQ(m.tabButton(tab)->titleColorForState(ui::kControlStateNormal), kPlainTitle) << tab;
    EXPECT_TRUE(samePicture(m.tabButton(kFormulaTabFormulas)->backgroundImageForState(ui::kControlStateNormal),
                            FormulaBundleFileImage("images/unitConverter/btn_small_focus.png")));
    EXPECT_TRUE(samePicture(m.tabButton(kFormulaTabFavorites)->backgroundImageForState(ui::kControlStateNormal),
                            FormulaBundleFileImage("images/unitConverter/btn_small.png")));
    EXPECT_EQ(m.title(), "Formula");
    EXPECT_EQ(ActiveFormulaController(), &m);
    EXPECT_EQ(formulaModuleState().m_nCurrentNode, -1);
    EXPECT_TRUE(formulaModuleState().m_pOpenBookTree);
}

// Only favourites and history bring back a tab other than formulas. A stored "calculate" and an
// unknown text both fall back to the formulas tab, and the stored text is not corrected.
TEST_F(FormulaModule, TheStoredTabIsRestoredExceptTheCalculateTab) {
    struct Case {
        const char* stored;
        int mode;
    };
    for (const Case& c : {Case{"favorites", kFormulaTabFavorites}, Case{"history", kFormulaTabHistory},
                          Case{"calculate", kFormulaTabFormulas}, Case{"formulas", kFormulaTabFormulas},
                          Case{"nonsense", kFormulaTabFormulas}}) {
        // Stored before the relaunch, because the module picks its tab while it starts.
        foundation::UserDefaults::standard().set(kFormulaLastTabKey, std::string(c.stored));
        relaunch();
        auto& m = showModule();
        EXPECT_EQ(m.mode(), c.mode) << c.stored;
        // A start leaves the stored text as it is: it gives the same tab again.
        EXPECT_EQ(storedTab(), c.stored) << c.stored;
    }
}

TEST_F(FormulaModule, EachTabButtonShowsItsTabAndRewritesTheStoredTab) {
    auto& m = showModule();
    struct Case {
        int mode;
        const char* stored;
    };
    // The module starts on the formulas tab, so that tab comes last; in this order each tap is a
    // real change of tab.
    for (const Case& c : {Case{kFormulaTabFavorites, "favorites"}, Case{kFormulaTabHistory, "history"},
                          Case{kFormulaTabCalculate, "calculate"}, Case{kFormulaTabFormulas, "formulas"}}) {
        tapView(*m.tabButton(c.mode));
        EXPECT_EQ(m.mode(), c.mode);
        EXPECT_EQ(storedTab(), c.stored);
        EXPECT_EQ(m.tabButton(c.mode)->titleColorForState(ui::kControlStateNormal), kSelectedTitle);
        const bool listShown = c.mode != kFormulaTabCalculate;
        // Subviews are kept from back to front, so the last one is what the user sees on top.
        ui::View* front = m.view()->subviews().back().get();
        if (listShown) {
            // Favourites, history and formulas each have a controller of their own, whose view
            // must be in front. The calculate tab has none here and is recognised by its page no
            // longer being hidden.
            ui::ViewController* tab = c.mode == kFormulaTabFormulas    ? static_cast<ui::ViewController*>(m.formulaViewController())
                                      : c.mode == kFormulaTabFavorites ? static_cast<ui::ViewController*>(m.favoritesViewController())
                                                                       : static_cast<ui::ViewController*>(m.historyViewController());
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(front, tab->view().get());
        }
        EXPECT_EQ(m.calculablePage()->isHidden(), listShown);
    }
    // With no formula the calculate page is empty and the keyboard is up.
    tapView(*m.tabButton(kFormulaTabCalculate));
    EXPECT_EQ(m.tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(samePicture(m.tabButton(kFormulaTabCalculate)->backgroundImageForState(ui::kControlStateNormal),
                            FormulaBundleFileImage("images/unitConverter/btn_big.png")));
    // The keyboard's top edge lies 200 above the bottom of the page when it is up; on a page 369
    // high that is y = 169.
    EXPECT_EQ(m.keyboard()->frame().origin.y, m.calculablePage()->bounds().size.height - 200);
}

TEST_F(FormulaModule, PagesAndBarFollowTheScreenHeight) {
    struct Case {
        ui::ScreenHeight height;
        double page, barY, tab;
    };
    // The bar begins where the pages end: 44 + 369 = 413, and 44 + 457 = 501. The taller phone
    // adds 88 points to each of the three values, and the list ends one point above the bar's y
    // value: 412 and 500.
    for (const Case& c : {Case{ui::ScreenHeight::Phone480, 369, 413, 412}, Case{ui::ScreenHeight::Phone568, 457, 501, 500}}) {
        // The module is started afresh for each height, so its views are laid out for the new host
        // and not left over from the last one.
        relaunch();
        startHost(c.height);
        auto& m = showModule();
        EXPECT_EQ(m.calculablePage()->frame(), ui::Rect(0, 44, 320, c.page));
        EXPECT_EQ(m.uncalculablePage()->frame(), ui::Rect(0, 44, 320, c.page));
        for (int tab = kFormulaTabFormulas; tab <= kFormulaTabCalculate; ++tab)
            EXPECT_EQ(m.tabButton(tab)->frame().origin.y, c.barY);
        EXPECT_EQ(m.menuButton()->frame(), ui::Rect(1, c.barY, 53, 46));
        EXPECT_EQ(m.formulaViewController()->view()->frame(), ui::Rect(0, 0, 320, c.tab));
    }
}

TEST_F(FormulaModule, TheMenuButtonAsksThePagerForTheMenu) {
    auto& m = showModule();
    tapView(*m.menuButton());
    EXPECT_EQ(pager->menuRequests, 1);
}

// Sets up three levels to go back through, with the book underneath, the calculate tab above it
// and the detail page on top. Escape must remove them from the top down.
TEST_F(FormulaModule, EscapeGoesBackOneStep) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    // Goes through the engine and not through a tap, so the formulas tab moves into a book while
    // the calculate tab stays in front.
    formulaModuleState().m_pFormulaEngine->browseItemAtIndex(2);  // a book shown in the formulas tab
    tapView(*m.detailButton());
    const ui::KeyPress escape{ui::Key::Escape, 0};
    // Each Escape undoes one step: the detail page, the calculate tab, the book.
    EXPECT_TRUE(m.keyDown(escape));
    // Each step is allowed to finish before the next key, so that one Escape is not handled while
    // the previous page is still closing.
    settle();
    EXPECT_EQ(m.detailView(), nullptr);
    EXPECT_EQ(m.mode(), kFormulaTabCalculate);
    EXPECT_TRUE(m.keyDown(escape));
    settle();
    EXPECT_EQ(m.mode(), kFormulaTabFormulas);
    EXPECT_EQ(m.formulaViewController()->stripTitle(), "Electric Engineering");
    EXPECT_TRUE(m.keyDown(escape));
    settle();
    EXPECT_EQ(m.formulaViewController()->stripTitle(), "Formulas");
    // The return value tells whether the key was used; at the top of the formulas tab there is no
    // step left and it must be false.
    EXPECT_FALSE(m.keyDown(escape)) << "nothing left to go back from";
}

// ---------------------------------------------------------------- formulas tab

TEST_F(FormulaModule, EnteringABookAndGoingUp) {
    auto& m = showModule();
    FormulaViewController& list = *m.formulaViewController();
    EXPECT_EQ(list.stripTitle(), "Formulas");
    // At the top level there is nothing above, so the button is disabled until a book is entered.
    EXPECT_FALSE(list.upButton()->isEnabled());
    ui::TableViewCell* book = rowNamed(*list.tableView(), "Electric Engineering");
    ASSERT_NE(book, nullptr);
    tapView(*book);
    EXPECT_EQ(list.stripTitle(), "Electric Engineering");
    EXPECT_TRUE(list.upButton()->isEnabled());
    EXPECT_NE(rowNamed(*list.tableView(), "DC circuits"), nullptr);
    EXPECT_EQ(m.mode(), kFormulaTabFormulas);
    tapView(*list.upButton());
    EXPECT_EQ(list.stripTitle(), "Formulas");
    EXPECT_NE(rowNamed(*list.tableView(), "Electric Engineering"), nullptr);
}

TEST_F(FormulaModule, ASearchMarksItsMatchesAndATappedHitOpensTheFormula) {
    auto& m = showModule();
    FormulaViewController& list = *m.formulaViewController();
    ASSERT_TRUE(list.searchBar()->becomeFirstResponder());
    // Typed in capitals to show that case does not matter for the match, while the search text
    // itself is kept as typed.
    host->typeText("OHM");
    host->pressKey(ui::Key::Return);
    settle();
    EXPECT_EQ(list.currentSearchText(), "OHM");
    ui::TableViewCell* hit = rowNamed(*list.tableView(), "Ohm's law");
    ASSERT_NE(hit, nullptr);
    auto* text = dynamic_cast<FormulaContentView*>(hit->contentView()->viewWithTag(FormulaContentView::kTag));
    ASSERT_NE(text, nullptr);
    // The marked range covers the first three characters of "Ohm's law", in the text as displayed.
    EXPECT_EQ(text->m_arrHighlightRange(), (std::vector<FormulaTextRange>{{0, 3}}));
    list.searchBar()->resignFirstResponder();
    // Sets a different book on purpose: opening the hit must switch to the book the formula
    // belongs to, which the check on "Electric Engineering" below confirms.
    formulaModuleState().m_strCurrentBook = "Math";
    tapView(*hit);
    EXPECT_EQ(m.mode(), kFormulaTabCalculate);
    ASSERT_TRUE(m.curNode());
    EXPECT_EQ(m.curNode()->formulaName(), "Ohm's law");
    EXPECT_EQ(formulaModuleState().m_strCurrentBook, "Electric Engineering");
    EXPECT_EQ(m.titleLabel()->text(), "Ohm's law");
}

// ---------------------------------------------------------------- favourites and history

TEST_F(FormulaModule, TheHistoryPutsTheLatestFirstButKeepsItsOrderWhenReopenedFromIt) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    ASSERT_TRUE(openFormulaNamed("Resistance of a wire"));
    // Opening a formula again moves its entry to the front and adds no second one, so three
    // openings leave two names.
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    EXPECT_EQ(namesOf(formulaModuleState().m_pHistoryRoot),
              (std::vector<std::string>{"Ohm's law", "Resistance of a wire"}));

    tapView(*m.tabButton(kFormulaTabHistory));
    ui::TableViewCell* older = rowNamed(*m.historyViewController()->tableView(), "Resistance of a wire");
    ASSERT_NE(older, nullptr);
    // Opened from the history itself, the formula becomes the current one but its entry stays in
    // second place, so the list does not rearrange itself under the user's finger.
    tapView(*older);
    EXPECT_EQ(m.curNode()->formulaName(), "Resistance of a wire");
    EXPECT_EQ(namesOf(formulaModuleState().m_pHistoryRoot),
              (std::vector<std::string>{"Ohm's law", "Resistance of a wire"}));
    // The next opening from elsewhere moves to the top as usual.
    ASSERT_TRUE(openFormulaNamed("Resistance of a wire"));
    EXPECT_EQ(namesOf(formulaModuleState().m_pHistoryRoot),
              (std::vector<std::string>{"Resistance of a wire", "Ohm's law"}));
}

TEST_F(FormulaModule, TheStarTogglesTheFavouriteAndItsPicture) {
    auto& m = showModule();
    // Without a current formula the star has nothing to add, so both the picture and the list must
    // stay as they were.
    tapView(*m.favoriteButton());  // no formula: nothing
    EXPECT_EQ(m.favoriteImageName(), "fImages/NotFavorite.png");
    EXPECT_TRUE(namesOf(formulaModuleState().m_pFavoritesRoot).empty());

    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    EXPECT_EQ(m.favoriteImageName(), "fImages/NotFavorite.png");
    tapView(*m.favoriteButton());
    EXPECT_EQ(m.favoriteImageName(), "fImages/Favorite.png");
    ASSERT_TRUE(openFormulaNamed("Resistance of a wire"));
    tapView(*m.favoriteButton());
    // Favourites keep the order in which they were starred, with the newest last; the history puts
    // the newest first.
    EXPECT_EQ(namesOf(formulaModuleState().m_pFavoritesRoot),
              (std::vector<std::string>{"Ohm's law", "Resistance of a wire"}));
    // A second tap takes out the formula now shown, the wire's resistance, and leaves the other
    // favourite in place.
    tapView(*m.favoriteButton());
    EXPECT_EQ(m.favoriteImageName(), "fImages/NotFavorite.png");
    EXPECT_EQ(namesOf(formulaModuleState().m_pFavoritesRoot), (std::vector<std::string>{"Ohm's law"}));
}

// The formula stays current while another tab is in front. Deleting its entry from the list must
// therefore reach back to the star on the module's page, which would otherwise still show a
// favourite.
TEST_F(FormulaModule, DeletingTheShownFormulasFavouriteUpdatesTheStar) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    tapView(*m.favoriteButton());
    tapView(*m.tabButton(kFormulaTabFavorites));
    FavoriteCtrl& favorites = *m.favoritesViewController();
    ASSERT_EQ(favorites.tableView()->numberOfRowsInSection(0), 1);
    tapView(*favorites.editButton());
    EXPECT_TRUE(favorites.isEditingList());
    // Calls the table's delete callback directly, in place of the gesture that would lead to it.
    favorites.commitEditingStyle(*favorites.tableView(), ui::TableViewCellEditingStyle::Delete,
                                 ui::IndexPath::forRow(0, 0));
    settle();
    EXPECT_EQ(favorites.tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(m.favoriteImageName(), "fImages/NotFavorite.png");
}

TEST_F(FormulaModule, DeleteAllAsksFirstAndOnlyYesEmptiesTheList) {
    auto& m = showModule();
    tapView(*m.tabButton(kFormulaTabHistory));
    HistoryCtrl& history = *m.historyViewController();
    tapView(*history.deleteAllButton());
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr) << "an empty list asks nothing";

    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    ASSERT_TRUE(openFormulaNamed("Resistance of a wire"));
    // Opening a formula brings the calculate tab forward, so the history has to be chosen again
    // before its button can be tapped.
    tapView(*m.tabButton(kFormulaTabHistory));
    struct Case {
        int button;
        std::size_t left;
    };
    // Button 0 comes first because it must keep both entries, which the second round needs. The
    // other way round the list would already be empty and no question would appear.
    for (const Case& c : {Case{0, 2}, Case{1, 0}}) {
        tapView(*history.deleteAllButton());
        ui::AlertView* alert = ui::AlertView::visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "Warning");
        // The list it empties and what goes, named.
        EXPECT_EQ(alert->message(), "Remove everything from \"History\" (2 formulas)?");
        ASSERT_NE(alert->buttonView(c.button), nullptr);
        tapView(*alert->buttonView(c.button));
        EXPECT_EQ(namesOf(formulaModuleState().m_pHistoryRoot).size(), c.left);
        EXPECT_EQ(history.tableView()->numberOfRowsInSection(0), static_cast<int>(c.left));
    }
}

// Two formulas are opened but only the first is starred, so the two lists differ and a mix-up
// between their files would show.
TEST_F(FormulaModule, SavedFavouritesAndHistoryComeBackAfterARelaunch) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    tapView(*m.favoriteButton());
    ASSERT_TRUE(openFormulaNamed("Resistance of a wire"));
    // Must come before the relaunch, as the lists checked afterwards are expected to come from
    // what was saved here.
    m.saveData();
    relaunch();
    // The relaunch replaces the module, so the new reference is used from here on and `m` no
    // longer is.
    auto& again = showModule();
    EXPECT_EQ(namesOf(formulaModuleState().m_pHistoryRoot),
              (std::vector<std::string>{"Resistance of a wire", "Ohm's law"}));
    EXPECT_EQ(namesOf(formulaModuleState().m_pFavoritesRoot), (std::vector<std::string>{"Ohm's law"}));
    tapView(*again.tabButton(kFormulaTabFavorites));
    EXPECT_NE(rowNamed(*again.favoritesViewController()->tableView(), "Ohm's law"), nullptr);
}

TEST_F(FormulaModule, ListRowsShowTheTypeIconAndGrowWithLongNames) {
    struct Case {
        const char* type;
        const char* icon;
    };
    // A type that is not known, such as "Other", gets the same icon as a cheat sheet. The texts of
    // the names are compared, not their addresses.
    for (const Case& c : {Case{kFormulaTypeUncalculableLeaf, "fImages/fx0.png"},
                          Case{kFormulaTypeCalculableLeaf, "fImages/fx1.png"}, Case{kFormulaTypeList, "fImages/fx2.png"},
                          Case{kFormulaTypeCheatsheetLeaf, "fImages/cs.png"}, Case{"Other", "fImages/cs.png"}})
        EXPECT_STREQ(FormulaTypeIconName(std::string(c.type)), c.icon) << c.type;
    showModule();
    // A name that fits on one line gets the row height of 40.
    EXPECT_EQ(FormulaItemList::rowHeightForName("Short"), 40);
    const std::string threeLines = "A formula name that is long enough to wrap onto three lines of the list";
    // Measures one line in the list's own font, with 270 as the width for wrapping, so the test
    // does not depend on a fixed line height.
    const double lineHeight = gfx::measureText(gfx::defaultTextMetrics(), "A", formulaModuleState().m_pListFont,
                                               {270, 480}, gfx::LineBreakMode::WordWrap).height;
    // The row must be taller than two lines plus 10, which needs a third line. If a line measured
    // 20, the row would have to exceed 50, well above the 40 of a short name.
    EXPECT_GT(FormulaItemList::rowHeightForName(threeLines), 2 * lineHeight + 10);
}

// The file holds the last id used, and the next one is that number plus one: 41 gives 42. A
// missing file starts the count at 0, while unreadable text counts as 0 and so gives 1.
TEST_F(FormulaModule, TheImageCounterOfTheUsersBook) {
    auto& m = showModule();
    EXPECT_EQ(m.getNextImageId(), 0) << "no file";
    m.saveCurrentImageId(41);
    EXPECT_EQ(m.getNextImageId(), 42);
    // Writes the file directly, since saveCurrentImageId takes a number and could not produce this
    // content.
    ASSERT_TRUE(foundation::writeFileAtomically(ZRFormulaController::imageIdFilePath(), std::string("ab")));
    EXPECT_EQ(m.getNextImageId(), 1) << "a file without a whole number";
}

}  // namespace
