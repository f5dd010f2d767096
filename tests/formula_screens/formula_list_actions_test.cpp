// The item sheet on a row's icon: edit, move and remove reach the record the
// row shows, and every change shows at once and after a restart.
#include <gtest/gtest.h>


#include "foundation/file_system.h"
#include "formula_list_fixture.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "explorer/tree_view.h"
#include "explorer/tree_view_controller.h"
#include "screens/favorites_history_list.h"
#include "editors/formula_editors.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/table_view_cell.h"

namespace {

// Drives the sheet behind a row's icon with real taps and compares the outcome across the book
// files, the library's items, the favourites and the shared module state. Most tests browse to a
// category, tap an icon and call press() with a button index; a removal needs two presses, because
// "Remove" only brings up a second sheet with "Yes" and "No". rewriteBook() and indexOf() change a
// book's file without telling the list, for rows whose record no longer fits. Sheets and alerts
// are looked up globally, so one left open by a failed test must be dismissed before the base
// fixture goes down.
class FormulaListActions : public FormulaListTest {
protected:
    // Each test starts with the seeded list on screen. One that calls relaunch() has to call
    // showList() itself afterwards.
    void SetUp() override {
        FormulaListTest::SetUp();
        showSeededList();
    }
    // Both are loops because answering one alert or sheet may bring up another. Sheets are left
    // through their cancel button, so that cleaning up does not remove or move an item. The base
    // TearDown comes last, while the button handlers still have their screen until then.
    void TearDown() override {
        while (ui::AlertView* alert = ui::AlertView::visibleAlert()) alert->pressButtonAtIndex(0);
        while (ui::ActionSheet* sheet = ui::ActionSheet::visibleSheet()) sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
        FormulaListTest::TearDown();
    }
    ui::ActionSheet* sheet() const { return ui::ActionSheet::visibleSheet(); }
    // Needs a visible sheet. The assertion returns from this helper only, so the calling test goes
    // on after a failure. settle() lets the follow-up sheet or page appear before the caller looks
    // for it.
    void press(int index) {
        ASSERT_NE(sheet(), nullptr);
        sheet()->pressButtonAtIndex(index);
        settle();
    }
    // Gives an empty list when no sheet is up, so a comparison fails with a readable message
    // instead of going through a null pointer.
    std::vector<std::string> buttons() const {
        std::vector<std::string> titles;
        if (ui::ActionSheet* s = sheet())
            for (int i = 0; i < s->numberOfButtons(); ++i) titles.push_back(s->buttonTitleAtIndex(i));
        return titles;
    }
    // Rewrites a book's file with its records changed by `change`.
    static void rewriteBook(const std::string& book, const std::function<void(std::vector<_fornode>&)>& change) {
        std::vector<_fornode> records;
        // The read also works while Documents holds no file for the book, which is the state
        // before the first change; the write below then creates that file.
        ASSERT_TRUE(ReadBookNodes(book, records, false).ok());
        change(records);
        BookWriter out;
        for (const _fornode& r : records) ASSERT_TRUE(WriteNodeRecord(r, out));
        // The records refer to their halves through plain pointers, so the list is cleared only
        // after the last record has been written. A change that erases a record must free that
        // record's halves itself.
        ClearNodeList(records);
        ASSERT_TRUE(foundation::writeFileAtomically(Documents(book + "_formula.dat"), out.take()));
    }
    // A name alone is not enough: "Area" is in both Circle and Square, and only the trace, such as
    // "/Geometry/Circle/", separates them. traces[i] belongs to records[i]. When nothing matches,
    // the test is marked failed but the caller carries on with index 0.
    static std::size_t indexOf(const std::vector<_fornode>& records, const std::string& name, const std::string& trace) {
        const std::vector<std::string> traces = DeriveTraces(records);
        for (std::size_t i = 0; i < records.size(); ++i)
            if (name == records[i].m_szNodeName && traces[i] == trace) return i;
        ADD_FAILURE() << trace << name;
        return 0;
    }
};

}  // namespace

// ---------------------------------------------------------------- the right record

TEST_F(FormulaListActions, RemovingOneTwinThroughTheSheetLeavesTheOther) {
    browse({"Math", "Geometry", "Square"});
    tapIcon(rowOf("Area"));
    EXPECT_EQ(sheet()->title(), "Area");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Edit", "Move", "Remove", "Cancel"}));
    EXPECT_EQ(sheet()->tag(), 6636);
    // Button 2 is "Remove" in the four-button sheet. It deletes nothing yet; the question replaces
    // the sheet.
    press(2);
    ASSERT_NE(sheet(), nullptr);
    // Named with its category and book: Square's "Area" is not Circle's.
    EXPECT_EQ(sheet()->title(), "Delete the formula \"Area\" in \"Square\" of \"Math\"?");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Yes", "No"}));
    press(0);
    // A key is the record's trace, a bar and its name, so the twins have different keys although
    // they share a name.
    const std::vector<std::string> keys = BookKeys("Math");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Square/|Area"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Circle/|Area"), 1);
    EXPECT_TRUE(ItemAt("Math/Geometry/Circle/Area"));
    EXPECT_FALSE(ItemAt("Math/Geometry/Square/Area"));
    // An "Area" is still a favourite after Square's is gone. Dropping favourites by name alone
    // would fail here.
    EXPECT_EQ(NamesOf(true), (std::vector<std::string>{"Area", "Ohm's law"}));
    EXPECT_EQ(NamesOf(false), (std::vector<std::string>{"Focal length"}));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Square facts"}));
    EXPECT_EQ(list().stripTitle(), "Square");
}

// A book row has no item sheet: its folder icon opens the book, as a tap on
// the row does.
TEST_F(FormulaListActions, ABookRowsFolderIconOpensTheBook) {
    // rowOf() gives -1 for a name that is not shown, so the row is checked before it is tapped.
    ASSERT_GE(rowOf("Math"), 0);
    tapIcon(rowOf("Math"));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(list().stripTitle(), "Math");
    EXPECT_NE(rowOf("Geometry"), -1);
}

TEST_F(FormulaListActions, RemovingTheOpticsHitOfASearchFromTheRootChangesOnlyOptics) {
    list().onSearch("Focal");
    ASSERT_EQ(rowNames().size(), 2u);
    // Both hits are called "Focal length", so the name cannot pick the row. The row's key also
    // carries the book, and that decides.
    int optics = -1;
    for (int row = 0; row < 2; ++row)
        if (list().keyOfRow(row)->book == "Optics") optics = row;
    ASSERT_GE(optics, 0);
    const std::vector<std::string> math = BookKeys("Math");
    tapIcon(optics);
    press(2);
    press(0);
    EXPECT_EQ(BookKeys("Math"), math);
    // Only a changed book gets a file in Documents. A file for Math would mean the removal had
    // written a book it did not touch.
    EXPECT_FALSE(foundation::fileExists(Documents("Math_formula.dat")));
    EXPECT_TRUE(foundation::fileExists(Documents("Optics_formula.dat")));
    EXPECT_EQ(BookKeys("Optics"), (std::vector<std::string>{"/Lenses/|Lens power", "/|Lenses"}));
    // The search runs again on the new library.
    EXPECT_TRUE(list().isSearching());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Focal length"}));
    EXPECT_EQ(list().keyOfRow(0)->book, "Math");
}

// Each case changes the Math file after the list has loaded it, so the row on screen no longer
// leads to exactly one record. The tap must then end in one alert, with no sheet, no written file
// and no change to the loaded item.
TEST_F(FormulaListActions, ARowWhoseKeyFindsNoRecordOrTwoSaysSoAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(std::vector<_fornode>&)> change;
        const char* message;  // what the alert says of it
    };
    const Case cases[] = {
        {"no record",
         [](std::vector<_fornode>& records) {
             const std::size_t i = indexOf(records, "Area", "/Geometry/Circle/");
             // The halves are freed before the erase, since erasing the record drops the only
             // pointers to them.
             DeleteFormulaDes(&records[i].pFormulasDes);
             DeleteFormulaDetail(&records[i].pFormulasDet);
             records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
         },
         "This item was not found in its book."},
        {"two records",
         [](std::vector<_fornode>& records) {
             const std::size_t i = indexOf(records, "Area", "/Geometry/Circle/");
             _fornode twin{};
             // The twin is made with CopyNodeRecord() instead of an assignment because both
             // records stay in the list that is cleared after writing; two records sharing the
             // same halves would have them freed twice.
             CopyNodeRecord(&twin, records[i]);
             // Placing the twin directly beside the original, with the same level, puts it in the
             // same category, so name and trace are equal and the key fits both.
             records.insert(records.begin() + static_cast<std::ptrdiff_t>(i), twin);
         },
         "\"Area\" and \"Area\" in one category differ only in letter case, so this item cannot be told apart."},
        {"names that differ only in letter case",
         [](std::vector<_fornode>& records) {
             const std::size_t i = indexOf(records, "Area", "/Geometry/Circle/");
             _fornode twin{};
             CopyNodeRecord(&twin, records[i]);
             // The twin is copied before the original is renamed, so each gets its own spelling.
             // It goes in one place after the original, which is the order in which the message
             // names them: "area", then "AREA".
             CopyTextToField(twin.m_szNodeName, kNodeNameSize, "AREA");
             // Neither is named as the row is: which one it shows cannot be told.
             CopyTextToField(records[i].m_szNodeName, kNodeNameSize, "area");
             records.insert(records.begin() + static_cast<std::ptrdiff_t>(i) + 1, twin);
         },
         "\"area\" and \"AREA\" in one category differ only in letter case, so this item cannot be told apart."},
        {"a damaged book file", {}, "The book \"Math\" could not be read."},
    };
    for (const Case& c : cases) {
        // The file of the previous case is already gone here, so the relaunch starts from the
        // seeded book again.
        relaunch();
        showList();
        browse({"Math", "Geometry", "Circle"});
        // The book changes behind the library's back.
        if (c.change) {
            rewriteBook("Math", c.change);
        } else {
            // A rewrite that changes nothing puts a complete file into Documents first; without it
            // there would be no file to cut short.
            rewriteBook("Math", [](std::vector<_fornode>&) {});
            const std::string path = Documents("Math_formula.dat");
            const std::vector<std::uint8_t> bytes = *foundation::readFileBytes(path);
            // Keeps half of the bytes and one more: a file of 1000 bytes is cut to 501, so the
            // records end too early.
            ASSERT_TRUE(foundation::writeFileAtomically(path, std::span(bytes.data(), bytes.size() / 2 + 1)));
        }
        // Taken after the file was changed, so the comparison below covers only what the tap
        // itself does.
        const auto files = DocumentsSnapshot();
        tapIcon(rowOf("Area"));
        EXPECT_EQ(sheet(), nullptr) << c.what;
        ui::AlertView* alert = ui::AlertView::visibleAlert();
        ASSERT_NE(alert, nullptr) << c.what;
        EXPECT_EQ(alert->title(), "Warning!");
        EXPECT_EQ(alert->message(), c.message) << c.what;
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
        alert->pressButtonAtIndex(0);
        EXPECT_EQ(DocumentsSnapshot(), files) << c.what;
        EXPECT_TRUE(ItemAt("Math/Geometry/Circle/Area")) << c.what;
        // Without this the changes would pile up: the second case would look for the Circle "Area"
        // that the first one took out.
        foundation::removeItem(Documents("Math_formula.dat"));
    }
}

// A formula removed from its book leaves the calculate page that showed
// it, and its star can no longer make a favourite of it.
TEST_F(FormulaListActions, ARemovedFormulaLeavesTheCalculatePageAndCannotBeStarred) {
    browse({"Math", "Geometry", "Circle"});
    tapListRow(rowOf("Area"));
    ASSERT_EQ(controller->mode(), kFormulaTabCalculate);
    ASSERT_TRUE(controller->curNode());
    // A copy, not a reference, so it still describes the formula after the removal has emptied the
    // page's own node.
    const std::optional<QMFormulaDictionary> shown = controller->curNode();
    tapView(*controller->tabButton(kFormulaTabFormulas));
    tapIcon(rowOf("Area"));
    press(2);
    press(0);
    ASSERT_FALSE(ItemAt("Math/Geometry/Circle/Area"));
    EXPECT_FALSE(controller->curNode());
    const std::vector<std::string> favouritesBefore = NamesOf(true);
    // Even a page still holding the removed formula cannot star it.
    controller->setCurNode(shown);
    controller->addFavorite();
    EXPECT_EQ(NamesOf(true), favouritesBefore);
}

// ---------------------------------------------------------------- copy on write

TEST_F(FormulaListActions, TheFirstRemovalWritesTheWholeBookAndSurvivesARestart) {
    browse({"Math", "Geometry", "Square"});
    const std::vector<std::string> before = BookKeys("Math");
    EXPECT_FALSE(foundation::fileExists(Documents("Math_formula.dat"))) << "browsing writes nothing";
    tapIcon(rowOf("Area"));
    press(2);
    press(0);
    ASSERT_TRUE(foundation::fileExists(Documents("Math_formula.dat")));
    // The whole book less one key is expected, so a file holding only the changed category, or
    // only the remaining formulas, would fail.
    std::vector<std::string> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), "/Geometry/Square/|Area"));
    EXPECT_EQ(BookKeys("Math"), expected);

    // After the relaunch the library has to come from the file, which shows that the removal was
    // stored and not just applied in memory.
    relaunch();
    showList();
    EXPECT_EQ(BookKeys("Math"), expected);
    browse({"Math", "Geometry", "Square"});
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Square facts"}));
    // A favourite of an untouched item still opens.
    tapView(*controller->tabButton(kFormulaTabFavorites));
    ui::TableView* favourites = controller->favoritesViewController()->tableView();
    ASSERT_NE(favourites, nullptr);
    favourites->layoutIfNeeded();
    int ohm = -1;
    for (int row = 0; row < favourites->numberOfRowsInSection(0); ++row) {
        ui::TableViewCell* cell = favourites->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        // The row is found through NamesOf(true), relying on the favourites table having the same
        // order as that list.
        if (cell && NamesOf(true).at(static_cast<std::size_t>(row)) == "Ohm's law") ohm = row;
    }
    ASSERT_GE(ohm, 0);
    ui::TableViewCell* cell = favourites->cellForRowAtIndexPath(ui::IndexPath::forRow(ohm, 0));
    // Converts a 10 by 10 box inside the cell to window coordinates and taps its centre. For a
    // cell at (0, 80) the box starts at (10, 85) and the tap lands on (15, 90).
    const ui::Rect r = cell->convertRect(ui::Rect(10, 5, 10, 10), nullptr);
    host->tap(ui::Point{r.origin.x + 5, r.origin.y + 5});
    settle();
    EXPECT_EQ(controller->mode(), kFormulaTabCalculate);
    ASSERT_TRUE(controller->curNode());
    EXPECT_EQ(controller->curNode()->formulaName(), "Ohm's law");
}

// ---------------------------------------------------------------- sheets

TEST_F(FormulaListActions, EditOpensTheEditorOnThatRecord) {
    browse({"Math", "Geometry", "Circle"});
    tapIcon(rowOf("Area"));
    press(0);
    ASSERT_NE(list().m_pEditFormulaController, nullptr);
    // The trace proves that Circle's "Area" was opened and not Square's. The list and the editor
    // each hold the record's information, so both are checked.
    EXPECT_STREQ(list().m_EditingFormulaInfo.m_NodeInfo.m_szTrace, "/Geometry/Circle/");
    EXPECT_STREQ(list().m_pEditFormulaController->m_EditingFormulaInfo().m_NodeInfo.m_szTrace, "/Geometry/Circle/");
    ASSERT_NE(list().m_EditingFormulaInfo.m_NodeInfo.pFormulasDet, nullptr);
    EXPECT_EQ(list().m_EditingFormulaInfo.m_NodeInfo.pFormulasDet->m_nParamCount, 3u);
}

TEST_F(FormulaListActions, TheQuestionNamesACategoryExactlyForACategory) {
    // The second item sits directly under the book, so its question has no "in" part, unlike the
    // one for an item inside a category.
    const std::pair<const char*, const char*> cases[] = {
        // fixtures/list_library/math.yaml: Geometry holds the categories
        // Circle and Square, Circle's two formulas and Square's area and
        // cheat sheet, counted by kind.
        {"Geometry", "Removing the category \"Geometry\" deletes all it holds: 3 formulas, 1 cheat sheet and 2 categories. "
                     "Remove it?"},
        {"Focal length", "Delete the formula \"Focal length\" of \"Math\"?"},
    };
    browse({"Math"});
    for (const auto& [name, question] : cases) {
        tapIcon(rowOf(name));
        press(2);
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->title(), question) << name;
        press(1);  // "No"
    }
}

TEST_F(FormulaListActions, NoAndCancelChangeNothing) {
    browse({"Math", "Geometry", "Square"});
    // Taken before the first tap, so it covers both ways out: "Cancel" on the item sheet and "No"
    // on the question.
    const auto files = DocumentsSnapshot();
    tapIcon(rowOf("Area"));
    press(3);  // Cancel
    EXPECT_EQ(sheet(), nullptr);
    tapIcon(rowOf("Area"));
    press(2);
    press(1);  // No
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(DocumentsSnapshot(), files);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Area", "Square facts"}));
    // -1 means that no move is waiting; any other value would make the list drop a row the next
    // time it appears.
    EXPECT_EQ(formulaModuleState().m_nPendingMove, -1);
}

TEST_F(FormulaListActions, YesActsOnlyOnARowThatStillHoldsTheAskedItem) {
    browse({"Math", "Geometry", "Square"});
    tapIcon(rowOf("Area"));
    // "Area" was row 0 of Square. After onUp() row 0 belongs to a category of Geometry, so an
    // answer that trusted the row number alone would remove the wrong item.
    press(2);
    // The list moves on before the answer.
    list().onUp();
    const auto files = DocumentsSnapshot();
    press(0);
    EXPECT_EQ(DocumentsSnapshot(), files);
    EXPECT_TRUE(ItemAt("Math/Geometry/Square/Area"));
}

TEST_F(FormulaListActions, ARecordWithoutItsHalvesGetsTheShortSheet) {
    rewriteBook("Math", [](std::vector<_fornode>& records) {
        const std::size_t i = indexOf(records, "Ohm's law", "/Electricity/");
        // Only the halves go; the record keeps its name and place, so the row is still listed but
        // has nothing to edit.
        DeleteFormulaDes(&records[i].pFormulasDes);
        DeleteFormulaDetail(&records[i].pFormulasDet);
    });
    // The running library still has the complete record, so it must be loaded again before the row
    // can show the change.
    relaunch();
    showList();
    browse({"Math", "Electricity"});
    tapIcon(rowOf("Ohm's law"));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->tag(), 6637);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Move", "Remove", "Cancel"}));
    // Without "Edit" every button moves up by one, so "Remove" is 1 here and not 2.
    press(1);
    EXPECT_EQ(sheet()->title(), "Delete the formula \"Ohm's law\" in \"Electricity\" of \"Math\"?");
    press(1);
}

TEST_F(FormulaListActions, BookRowsHaveNoSheet) {
    tapIcon(rowOf("Math"));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
}

// ---------------------------------------------------------------- move

TEST_F(FormulaListActions, MoveHandsTheItemToTheExplorerAndBackDropsNoRow) {
    list().onSearch("Geometry");
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"Geometry"}));
    tapIcon(0);
    press(1);
    FormulaModuleState& state = formulaModuleState();
    // 0 marks the move as pending while the explorer is open. Going back has to reset it to -1, or
    // the list would take the row out although nothing was moved.
    EXPECT_EQ(state.m_nPendingMove, 0);
    EXPECT_STREQ(state.m_SelectedItemInfo.m_NodeInfo.m_szNodeName, "Geometry");
    EXPECT_STREQ(state.m_SelectedItemInfo.m_NodeInfo.m_szTrace, "/") << "a top-level category";
    EXPECT_STREQ(state.m_SelectedItemInfo.m_szBook, "Math");
    auto* explorer = dynamic_cast<TreeViewController*>(controller->explorer());
    ASSERT_NE(explorer, nullptr);
    EXPECT_NE(explorer->view()->window(), nullptr);
    ASSERT_NE(explorer->treeView(), nullptr);
    EXPECT_EQ(explorer->treeView()->rows().size(), 8u) << "the books";
    // A weak pointer does not keep the view alive, so it can show the release. The plain explorer
    // pointer must not be used once the back button has been pressed.
    std::weak_ptr<ui::View> explorerView = explorer->view();

    explorer->treeView()->backItem()->performAction();
    settle();
    EXPECT_EQ(state.m_nPendingMove, -1);
    EXPECT_EQ(controller->explorer(), nullptr);
    EXPECT_TRUE(explorerView.expired()) << "the explorer is gone from the window and released";
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Geometry"}));
    EXPECT_EQ(state.m_vecSearchResults.size(), 1u);
}

TEST_F(FormulaListActions, TheMovedRecordHasItsOwnCopies) {
    browse({"Math", "Geometry", "Circle"});
    tapIcon(rowOf("Area"));
    press(1);
    FormulaModuleState& state = formulaModuleState();
    const FORMULA_NODE_INFO& selected = state.m_SelectedItemInfo;
    EXPECT_STREQ(selected.m_NodeInfo.m_szTrace, "/Geometry/Circle/");
    ASSERT_NE(selected.m_NodeInfo.pFormulasDes, nullptr);
    // The shown nodes are in the order of the table rows, so the row number also indexes them. The
    // halves must be equal in content but at different addresses; otherwise freeing the row's
    // records would leave the selected item with dangling pointers.
    const _fornode& row = state.m_vecShownNodes[static_cast<std::size_t>(rowOf("Area"))];
    EXPECT_NE(selected.m_NodeInfo.pFormulasDes, row.pFormulasDes);
    EXPECT_EQ(selected.m_NodeInfo.pFormulasDes->m_strMime, row.pFormulasDes->m_strMime);
    auto* explorer = dynamic_cast<TreeViewController*>(controller->explorer());
    ASSERT_NE(explorer, nullptr);
    explorer->treeView()->onBack();
    settle();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Area", "Circumference"}));
}

TEST_F(FormulaListActions, ASecondMoveFreesTheFirstItemsCopies) {
    browse({"Math", "Geometry", "Circle"});
    // The second pass overwrites the selected item left by the first, and that is the moment at
    // which the first item's copies have to be freed.
    for (const char* name : {"Area", "Circumference"}) {
        tapIcon(rowOf(name));
        press(1);
        EXPECT_STREQ(formulaModuleState().m_SelectedItemInfo.m_NodeInfo.m_szNodeName, name);
        auto* explorer = dynamic_cast<TreeViewController*>(controller->explorer());
        ASSERT_NE(explorer, nullptr);
        explorer->treeView()->onBack();
        settle();
    }
    // The leak check at exit finds the first item's records freed.
}

TEST_F(FormulaListActions, PlusOpensTheNewFormulaWizardOnTheUsersBook) {
    tapView(*list().addButton());
    ASSERT_NE(list().editorPage(), nullptr);
    // The wizard, which always stores into the user's own book.
    auto* wizard = dynamic_cast<NewFormulaViewController*>(list().editorPage()->topViewController());
    ASSERT_NE(wizard, nullptr);
    // The cast above would also accept a class derived from the wizard, so this one rules out that
    // the edit screen was opened.
    EXPECT_EQ(dynamic_cast<EditFormulaViewController*>(wizard), nullptr);
    EXPECT_EQ(wizard->m_nViewMode(), WizardViewMode::Create);
    EXPECT_EQ(wizard->title(), "New Formula");
    EXPECT_NE(list().editorPage()->view()->window(), nullptr);
    list().closeEditorPage();
    EXPECT_EQ(list().editorPage(), nullptr);
}

TEST_F(FormulaListActions, APendingMoveTakesTheRowOutWhenTheListShowsAgain) {
    browse({"Math", "Geometry", "Circle"});
    // Fills the shown nodes with Circle's two formulas, because the pending move works on that
    // vector.
    list().rebuildLegacyRows();
    FormulaModuleState& state = formulaModuleState();
    ASSERT_EQ(state.m_vecShownNodes.size(), 2u);
    // Set by hand to the state a move leaves behind: one is pending, and row 0, "Area", is the row
    // it took.
    state.m_nPendingMove = 0;
    state.m_nActionRow = 0;
    list().viewWillAppear(false);
    // The reset makes the removal happen once. If the value stayed, the second call below would
    // also take out "Circumference".
    EXPECT_EQ(state.m_nPendingMove, -1);
    ASSERT_EQ(state.m_vecShownNodes.size(), 1u);
    EXPECT_STREQ(state.m_vecShownNodes.front().m_szNodeName, "Circumference");
    // Nothing pending: nothing changes.
    list().viewWillAppear(false);
    EXPECT_EQ(state.m_vecShownNodes.size(), 1u);
}
