// "Choose": the destination handed to the moves, and the search record.
#include "explorer/path_bar.h"
#include "explorer_test_support.h"
#include "library/module_state.h"
#include "move_stand_in.h"
#include "store/node_lists.h"
#include "ui/alert_view.h"

namespace explorer_test {
namespace {

// Starts each test with a move already under way: the formula "x" in /B/ of "Math" is the selected
// item, and the one search result, at the action row 0, describes the same item. Tests then change
// only the state their case needs. standIn() relies on makeController being replaced before the
// explorer opens; with another view the reference cast would throw.
class ChooseTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        makeController = [] { return std::make_shared<MoveStandInController>(); };
        FormulaModuleState& state = formulaModuleState();
        state.m_SelectedItemInfo = ItemInfo("Math", "/B/", "x", kFormulaNodeCalculable, 2);
        state.m_nPendingMove = 0;
        BookSearchResult result;
        result.m_NodeInfo = state.m_SelectedItemInfo.m_NodeInfo;
        // Copying the record copies its raw pointers as well. Nulling them here leaves the
        // selected item as their one holder, so that freeing both records cannot free the same
        // memory twice.
        result.m_NodeInfo.pFormulasDes = nullptr;
        result.m_NodeInfo.pFormulasDet = nullptr;
        result.m_strBook = "Math";
        result.m_vecPath = {"B"};
        state.m_vecSearchResults.push_back(result);
        state.m_nActionRow = 0;
    }
    MoveStandIn& standIn() { return dynamic_cast<MoveStandIn&>(openExplorer()); }
};

TEST_F(ChooseTest, WithoutABookItWarnsAndMovesNothing) {
    MoveStandIn& view = standIn();
    FormulaModuleState& state = formulaModuleState();
    // Cleared first, so that the 1 expected below shows that the warning path itself sets the
    // flag.
    state.m_bMovedInBook = 0;
    press(view.chooseItem());
    ASSERT_NE(view.currentAlert(), nullptr);
    EXPECT_EQ(view.currentAlert()->title(), "Warning!");
    EXPECT_EQ(view.currentAlert()->message(), "Please choose a book first.");
    EXPECT_EQ(view.currentAlert()->numberOfButtons(), 1);
    EXPECT_EQ(view.currentAlert()->buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(state.m_bMovedInBook, 1);
    EXPECT_TRUE(view.calls.empty());
    answerAlert(0);
    EXPECT_TRUE(explorerShowing());
    EXPECT_EQ(state.m_vecSearchResults[0].m_vecPath, (std::vector<std::string>{"B"}));
}

TEST_F(ChooseTest, DispatchesToTheMoveOfTheListShown) {
    struct Case {
        std::uint8_t searchMode;
        std::vector<std::string> openPath;
        const char* mode;
    };
    // The search move is taken only when the mode is 1 and no category is open in the list. An
    // open path turns mode 1 back into a move within the book, and mode 2 counts as the book's
    // too.
    const std::vector<Case> cases = {
        {0, {}, "book"}, {1, {}, "search"}, {1, {"."}, "book"}, {2, {}, "book"},
    };
    for (const Case& c : cases) {
        FormulaModuleState& state = formulaModuleState();
        state.m_bSearchMode = c.searchMode;
        state.m_vecOpenPath = c.openPath;
        MoveStandIn& view = standIn();
        tapRowNamed("Math");
        press(view.chooseItem());  // the book's top level
        tapRowNamed("A");
        press(view.chooseItem());
        ASSERT_EQ(view.calls.size(), 2u);
        EXPECT_EQ(view.calls[0].mode, std::string(c.mode));
        EXPECT_EQ(view.calls[0].book, "Math");
        // The path handed over ends with the moved item's own name, after the categories of the
        // destination: {"x"} at the top level of the book, {"A", "x"} inside "A".
        EXPECT_EQ(view.calls[0].path, (std::vector<std::string>{"x"}));
        EXPECT_EQ(view.calls[1].path, (std::vector<std::string>{"A", "x"}));
        // Closing here makes the next pass open a new view, whose list of calls starts empty; the
        // count of 2 above depends on that.
        press(view.backItem());
        ASSERT_FALSE(explorerShowing());
    }
}

TEST_F(ChooseTest, TheSearchRecordFollowsOnlyACompletedMove) {
    FormulaModuleState& state = formulaModuleState();
    state.m_bSearchMode = 1;
    MoveStandIn& view = standIn();
    tapRowNamed("Math");
    tapRowNamed("A");
    // None of these three outcomes moved the item, so the search result must go on naming its old
    // place, in the path vector as well as in the trace.
    for (MoveOutcome outcome : {MoveOutcome::NotMoved, MoveOutcome::Refused, MoveOutcome::Failed}) {
        view.outcome = outcome;
        press(view.chooseItem());
        EXPECT_EQ(state.m_vecSearchResults[0].m_vecPath, (std::vector<std::string>{"B"}));
        EXPECT_STREQ(state.m_vecSearchResults[0].m_NodeInfo.m_szTrace, "/B/");
    }
    view.outcome = MoveOutcome::Moved;
    press(view.chooseItem());
    const BookSearchResult& result = state.m_vecSearchResults[0];
    EXPECT_EQ(result.m_vecPath, (std::vector<std::string>{"A"}));
    EXPECT_EQ(result.m_strBook, "Math");
    EXPECT_STREQ(result.m_NodeInfo.m_szTrace, "/A/");
    EXPECT_EQ(result.m_NodeInfo.m_nLevelNode, 2);

    // A row outside the results is left alone.
    state.m_nActionRow = 5;
    press(view.chooseItem());
    EXPECT_EQ(state.m_vecSearchResults.size(), 1u);
}

TEST_F(ChooseTest, ChooseAfterTheReleaseDoesNothing) {
    MoveStandIn& view = standIn();
    tapRowNamed("Math");
    view.releaseBuf();
    formulaModuleState().m_bMovedInBook = 0;
    // Called directly, without the toolbar. A book was open before the release, so the missing
    // book is not what stops it, and the flag staying 0 shows that it returned before changing it.
    view.onDone();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(formulaModuleState().m_bMovedInBook, 0);
}

TEST_F(ChooseTest, ARetryAfterNoStartsFromNothing) {
    FormulaModuleState& state = formulaModuleState();
    // The struct assignment below overwrites both pointers without freeing what they point to, so
    // they have to be freed first.
    DeleteFormulaDes(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDet);
    state.m_SelectedItemInfo = ItemInfo("Math", "/a/", "data", kFormulaNodeCategory, 2);
    MoveStandIn& view = standIn();
    view.askReplace = true;
    tapRowNamed("Optics");
    tapRowNamed("Lenses");
    press(view.chooseItem());
    ASSERT_NE(view.currentAlert(), nullptr);
    EXPECT_EQ(view.currentAlert()->tag(), kReplaceIntoOtherBookTag);
    // The first attempt collects one record for "data". If the second attempt added to that list
    // instead of starting over, the size would be 2 after it.
    const std::size_t collected = state.m_vecBookNodes.size();
    EXPECT_EQ(collected, 1u);
    answerReplace(false);
    press(view.chooseItem());
    answerReplace(false);
    EXPECT_EQ(state.m_vecBookNodes.size(), collected);
    EXPECT_NE(view.treeDataNew(), nullptr);
    EXPECT_TRUE(explorerShowing());
}

}  // namespace
}  // namespace explorer_test

namespace explorer_test {
namespace {

// Checks both sides of the limit: 255 characters are accepted and 256 refused. The empty name is
// refused as well, while a space within a name is allowed.
TEST(OpenBookFileForWriteTest, RefusesANameNoBookFileCouldCarry) {
    EXPECT_FALSE(OpenBookFileForWrite(""));
    EXPECT_FALSE(OpenBookFileForWrite(std::string(256, 'b')));
    EXPECT_TRUE(OpenBookFileForWrite(std::string(255, 'b')));
    EXPECT_TRUE(OpenBookFileForWrite("User Define"));
}

}  // namespace
}  // namespace explorer_test
