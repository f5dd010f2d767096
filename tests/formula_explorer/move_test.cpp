// The moves "Choose" sends, driven as a user does: the list's move choice,
// a walk through the explorer, "Choose", and the answers.
#include <algorithm>

#include "explorer/path_bar.h"
#include "explorer_test_support.h"
#include "foundation/replace_files.h"
#include "library/module_state.h"
#include "store/book_sources.h"
#include "tree/formula_tree.h"
#include "ui/alert_view.h"

namespace explorer_test {
namespace {

constexpr std::uint32_t kFormula = kFormulaNodeCalculable;
constexpr std::uint32_t kCategory = kFormulaNodeCategory;

// A test picks an item with Select, moves it with MoveTo, then compares three views of the result:
// the keys of the books, the keys of the library and the open book's tree.
class MoveTest : public ExplorerTest {
protected:
    // The list's move choice: the item, its book, a move pending.
    void Select(const std::string& book, const std::string& trace, const std::string& name, std::uint32_t type,
                bool fromSearch = false) {
        FormulaModuleState& state = formulaModuleState();
        // The old record's formula data is released first, because the assignment below overwrites
        // the pointers to it.
        DeleteFormulaDes(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDet);
        // The slashes of the trace give the level: "/" is 1, "/A/" is 2.
        const int level = static_cast<int>(std::count(trace.begin(), trace.end(), '/'));
        state.m_SelectedItemInfo = ItemInfo(book, trace, name, type, level);
        state.m_nPendingMove = 0;
        state.m_bMovedInBook = 0;
        state.m_bSearchMode = fromSearch ? 1 : 0;
        state.m_vecOpenPath = fromSearch ? std::vector<std::string>{} : std::vector<std::string>{"."};
        // A search move also needs its result row. The row is appended and the action row set to
        // the last index, so a second search move in the same test gets a row of its own: the
        // first uses row 0, the second row 1.
        if (fromSearch) {
            BookSearchResult result;
            CopyNodeRecord(&result.m_NodeInfo, state.m_SelectedItemInfo.m_NodeInfo);
            result.m_strBook = book;
            state.m_vecSearchResults.push_back(result);
            state.m_nActionRow = static_cast<int>(state.m_vecSearchResults.size()) - 1;
        }
    }
    // Walks to the destination and presses "Choose".
    void MoveTo(const std::string& book, const std::vector<std::string>& categories) {
        // The explorer may open below the list of books, so row 0 is tapped until level 0 is
        // reached; only there can the book be tapped by name. An empty category list chooses the
        // top of the book.
        TreeView& view = openExplorer();
        while (view.level() > 0) tapRow(0);
        tapRowNamed(book);
        for (const std::string& category : categories) tapRowNamed(category);
        press(view.chooseItem());
    }
    // Keys are the trace, a bar and the name, such as "/ab/|x". The comparison is exact, so x and
    // X, or /a/ and /A/, are told apart.
    static bool Holds(const std::string& book, const std::string& key) {
        const std::vector<std::string> keys = BookKeys(book);
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // The same key followed by "@" and the item's UUID, which shows that the very item arrived and
    // not a new one with its name.
    static bool LibraryHolds(const std::string& book, const std::string& keyWithUUID) {
        const std::vector<std::string> keys = LibraryKeys(book, true);
        return std::find(keys.begin(), keys.end(), keyWithUUID) != keys.end();
    }
    // No view, no alert and an alert no longer visible all give the empty string, so a comparison
    // with a message fails without touching a null pointer.
    static std::string Alert(TreeView* view) {
        return view && view->currentAlert() && view->currentAlert()->isVisible() ? view->currentAlert()->message() : "";
    }
    // The open book is Math in these tests, also when the moved item comes from Optics, so the
    // tree is compared with Math alone.
    static void CheckAgreement() {
        for (const char* book : {"Math", "Optics", "Finance"}) EXPECT_EQ(LibraryKeys(book), BookKeys(book)) << book;
        EXPECT_EQ(TreeKeys(*formulaModuleState().m_pOpenBookTree), BookKeys("Math"));
    }
    // U(102) gives E1E1E1E1-0000-4000-8000-000000000102: the number is padded with zeros to the
    // twelve digits of the last group. The 36 characters and the terminator fit the 40-byte
    // buffer.
    static std::string U(int n) {
        char text[40];
        std::snprintf(text, sizeof text, "E1E1E1E1-0000-4000-8000-%012d", n);
        return text;
    }
};

TEST_F(MoveTest, AFormulaWithinItsBookKeepsItsIdentity) {
    Select("Math", "/A/", "x", kFormula);
    MoveTo("Math", {"ab"});
    EXPECT_FALSE(explorerShowing());
    EXPECT_TRUE(Holds("Math", "/ab/|x"));
    EXPECT_FALSE(Holds("Math", "/A/|x"));
    EXPECT_TRUE(Holds("Math", "/B/|x"));  // the other x stays where it was
    EXPECT_TRUE(LibraryHolds("Math", "/ab/|x@" + U(102)));
    EXPECT_EQ(formulaModuleState().m_bMovedInBook, 1);
    EXPECT_EQ(formulaModuleState().m_nPendingMove, 0);  // the list drops the row when it shows again
    CheckAgreement();
}

// Two formulas named x exist in Math, 102 under /A/ and 112 under /B/. The UUID tells which one
// arrived, so a move that looked the item up by name alone would fail here.
TEST_F(MoveTest, TheOtherXMovesWhenItIsTheOneChosen) {
    Select("Math", "/B/", "x", kFormula);
    MoveTo("Math", {"ab"});
    EXPECT_TRUE(Holds("Math", "/A/|x"));
    EXPECT_FALSE(Holds("Math", "/B/|x"));
    EXPECT_TRUE(LibraryHolds("Math", "/ab/|x@" + U(112)));
    CheckAgreement();
}

// The category b occurs twice on one branch, as /A/b and /A/b/c/b, so the traces below A must be
// rebuilt by position and not by name.
TEST_F(MoveTest, ACategoryWithThreeLevelsBelowItMovesWhole) {
    Select("Math", "/", "A", kCategory);
    MoveTo("Math", {"ab"});
    for (const char* key : {"/ab/|A", "/ab/A/|x", "/ab/A/|b", "/ab/A/b/|c", "/ab/A/b/c/|deep", "/ab/A/b/c/|b"})
        EXPECT_TRUE(Holds("Math", key)) << key;
    EXPECT_FALSE(Holds("Math", "/|A"));
    for (const std::string& key : {"/ab/|A@" + U(101), "/ab/A/b/c/|deep@" + U(105), "/ab/A/|x@" + U(102)})
        EXPECT_TRUE(LibraryHolds("Math", key)) << key;
    CheckAgreement();
}

// Optics has no file in the documents yet, which the ASSERT makes sure of. The move has to write
// one with the whole book in it, so the keys read beforehand are looked up again afterwards.
TEST_F(MoveTest, ACategoryIntoANeverOpenedBuiltInBookKeepsThatBookWhole) {
    const auto opticsBefore = BookKeys("Optics");
    ASSERT_FALSE(std::filesystem::exists(Documents("Optics_formula.dat")));
    Select("Math", "/a/", "data", kCategory);
    MoveTo("Optics", {"Light"});
    EXPECT_TRUE(Holds("Optics", "/Light/|data"));
    EXPECT_TRUE(Holds("Optics", "/Light/data/|y"));
    for (const std::string& key : opticsBefore) EXPECT_TRUE(Holds("Optics", key)) << key;
    EXPECT_FALSE(Holds("Math", "/a/|data"));
    EXPECT_TRUE(LibraryHolds("Optics", "/Light/data/|y@" + U(123)));
    // The destination is not the list's book, so the flag stays 0; moves that end in Math leave it
    // at 1.
    EXPECT_EQ(formulaModuleState().m_bMovedInBook, 0);
    CheckAgreement();
}

// The exact comparison with a single key proves that the new book holds the moved formula and
// nothing else.
TEST_F(MoveTest, IntoABookWithoutAnyFileCreatesIt) {
    Select("Math", "/", "top", kFormula);
    MoveTo("Finance", {});
    EXPECT_TRUE(std::filesystem::exists(Documents("Finance_formula.dat")));
    EXPECT_EQ(BookKeys("Finance"), (std::vector<std::string>{"/|top"}));
    EXPECT_TRUE(LibraryHolds("Finance", "/|top@" + U(141)));
    CheckAgreement();
}

TEST_F(MoveTest, FromSearchTheRecordAndTheOpenBookFollow) {
    Select("Optics", "/Lenses/", "Lens", kFormula, true);
    MoveTo("Math", {"B"});
    EXPECT_FALSE(Holds("Optics", "/Lenses/|Lens"));
    EXPECT_TRUE(Holds("Math", "/B/|Lens"));
    // The row Select appended last. The move must rewrite its book, path and trace, or the results
    // would still point at the place the item has left.
    const BookSearchResult& result = formulaModuleState().m_vecSearchResults.back();
    EXPECT_EQ(result.m_strBook, "Math");
    EXPECT_EQ(result.m_vecPath, (std::vector<std::string>{"B"}));
    EXPECT_STREQ(result.m_NodeInfo.m_szTrace, "/B/");
    // The list's book is Math: its tree has the item.
    EXPECT_EQ(formulaModuleState().m_bMovedInBook, 1);  // a move from search leaves it as "Choose" set it
    CheckAgreement();

    // A top-level category taken from the results, within its book.
    Select("Math", "/", "ab", kCategory, true);
    MoveTo("Math", {"B"});
    EXPECT_TRUE(Holds("Math", "/B/ab/|z"));
    EXPECT_FALSE(Holds("Math", "/|ab"));
    CheckAgreement();
}

// Both outcomes run through one table: a refusal leaves the files as they were and the explorer
// open, while an accepted move closes it and carries the contents along.
TEST_F(MoveTest, ACategoryIsRefusedOnlyAPlaceInsideItself) {
    struct Case {
        std::vector<std::string> destination;  // walked, then created below when missing
        bool refused;
    };
    const std::vector<Case> cases = {
        // "A" is a sibling spelled in other letter case: another category.
        {{"a"}, true}, {{"a", "data"}, true}, {{"A"}, false}, {{"A", "b"}, false},
        {{"ab"}, false}, {{"B"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.destination));
        // The framework has already called SetUp for the test, so a case first tears that state
        // down and then builds its own. Otherwise the moves of earlier cases would still be in the
        // books.
        TearDown();
        SetUp();
        Select("Math", "/", "a", kCategory);
        const auto filesBefore = DocumentsSnapshot();
        MoveTo("Math", c.destination);
        if (c.refused) {
            EXPECT_EQ(Alert(explorer()),
                      "You cannot move a category into itself or into a category inside it.");
            EXPECT_EQ(DocumentsSnapshot(), filesBefore);
            // A refused move may not leave collected contents behind, or the next move would start
            // with them.
            EXPECT_TRUE(formulaModuleState().m_vecBookNodes.empty());
            EXPECT_TRUE(explorerShowing());
        } else {
            EXPECT_FALSE(explorerShowing());
            // Builds the trace from the walked names: {"A", "b"} gives "/A/b/", so the category is
            // looked for as "/A/b/|a" and its formula as "/A/b/a/data/|y".
            std::string trace = "/";
            for (const std::string& name : c.destination) trace += name + "/";
            EXPECT_TRUE(Holds("Math", trace + "|a"));
            EXPECT_TRUE(Holds("Math", trace + "a/data/|y"));
        }
        CheckAgreement();
    }
}

TEST_F(MoveTest, ToTheTopLevelTheTraceIsSlashAndTheLevelOne) {
    FormulaModuleState& state = formulaModuleState();
    Select("Math", "/B/", "X", kFormula);
    FORMULA_NODE_INFO favourite = state.m_SelectedItemInfo;
    // The struct copy shares its formula pointers with the selected record. They are cleared so
    // that the favourite does not hold data that belongs to the selection.
    favourite.m_NodeInfo.pFormulasDes = nullptr;
    favourite.m_NodeInfo.pFormulasDet = nullptr;
    state.m_vecFavorites.push_back(favourite);
    MoveTo("Math", {});
    EXPECT_TRUE(Holds("Math", "/|X"));
    ASSERT_EQ(state.m_vecFavorites.size(), 1u);
    EXPECT_STREQ(state.m_vecFavorites[0].m_NodeInfo.m_szTrace, "/");
    // The level goes from 2 for "/B/" to 1 for "/"; a favourite that kept 2 would disagree with
    // its trace.
    EXPECT_EQ(state.m_vecFavorites[0].m_NodeInfo.m_nLevelNode, 1);
}

// The tag is what the answer goes by, so it must match both where the move started and whether it
// leaves the book. The files are compared too: asking must not write anything.
TEST_F(MoveTest, ATakenNameAsksWithTheTagOfTheMove) {
    struct Case {
        std::string book, trace, name;
        std::uint32_t type;
        bool fromSearch;
        std::string destinationBook;
        std::vector<std::string> destination;
        int tag;
    };
    const std::vector<Case> cases = {
        // x and X side by side: a name that differs only in case is taken.
        {"Math", "/A/", "x", kFormula, false, "Math", {"B"}, kReplaceInBookTag},
        {"Math", "/A/", "x", kFormula, false, "Optics", {"Lenses"}, kReplaceIntoOtherBookTag},
        {"Math", "/A/", "x", kFormula, true, "Math", {"B"}, kReplaceFromSearchInBookTag},
        {"Optics", "/Lenses/", "x", kFormula, true, "Math", {"A"}, kReplaceFromSearchIntoOtherBookTag},
        // The category the item is already in: that is said (a plain
        // alert, tag 0), never a question to replace it by itself.
        {"Math", "/B/", "x", kFormula, false, "Math", {"B"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book + c.trace + c.name + " to " + c.destinationBook);
        TearDown();
        SetUp();
        Select(c.book, c.trace, c.name, c.type, c.fromSearch);
        const auto filesBefore = DocumentsSnapshot();
        MoveTo(c.destinationBook, c.destination);
        TreeView* view = explorer();
        ASSERT_NE(view, nullptr) << testing::PrintToString(BookKeys("Math")) << testing::PrintToString(BookKeys("Optics"));
        ASSERT_NE(view->currentAlert(), nullptr);
        EXPECT_EQ(view->currentAlert()->tag(), c.tag);
        EXPECT_EQ(DocumentsSnapshot(), filesBefore);
    }
}

TEST_F(MoveTest, ASameNameOfAnotherTypeIsNotTaken) {
    // The top of Optics holds a category Lens; the formula Lens joins it.
    Select("Optics", "/Lenses/", "Lens", kFormula, true);
    MoveTo("Optics", {});
    EXPECT_FALSE(explorerShowing());
    EXPECT_TRUE(Holds("Optics", "/|Lens"));
    EXPECT_TRUE(Holds("Optics", "/Lens/|Focal"));
    EXPECT_FALSE(Holds("Optics", "/Lenses/|Lens"));
    std::vector<std::string> keys = BookKeys("Optics");
    // Keys carry no type, so the category and the formula give the same string, and two of them
    // show that neither replaced the other.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/|Lens"), 2);
    CheckAgreement();
}

// The first attempt gets as far as the question and is dropped. The counts of exactly 1 catch
// contents collected for that attempt and then added again by the second, which a plain search for
// the key would miss.
TEST_F(MoveTest, AfterNoAnotherDestinationMovesWithoutDuplicates) {
    Select("Math", "/a/", "data", kCategory);
    // /ab/ holds another data: the question, answered "NO".
    MoveTo("Math", {"ab"});
    ASSERT_EQ(explorer()->currentAlert()->tag(), kReplaceInBookTag);
    answerReplace(false);
    EXPECT_TRUE(explorerShowing());
    // The explorer is still inside ab; row 0 goes one step up, to the top of Math, where B is
    // listed.
    tapRow(0);
    tapRowNamed("B");
    press(explorer()->chooseItem());
    EXPECT_FALSE(explorerShowing());
    std::vector<std::string> keys = BookKeys("Math");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/B/data/|y"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/B/|data"), 1);
    CheckAgreement();
}

TEST_F(MoveTest, ATooLongDestinationIsRefused) {
    Select("Math", "/A/", "x", kFormula);
    TreeView& view = openExplorer();
    // The path is put straight into the shared state and onDone called directly, because no
    // category with a name of 256 letters exists to be tapped.
    formulaModuleState().PathBarBook = "Math";
    formulaModuleState().PathBarNodes = {std::string(256, 'n')};
    const auto filesBefore = DocumentsSnapshot();
    view.onDone();
    EXPECT_EQ(Alert(&view), "The destination path is too long.");
    EXPECT_EQ(DocumentsSnapshot(), filesBefore);
}

// Every staged write and every rename of a two-book move failing in turn.
TEST_F(MoveTest, AFailedTwoBookMoveChangesNothing) {
    // Kind 0 makes the nth staged write fail, kind 1 the nth rename. If a move made three renames,
    // n = 1 to 3 would each fail and n = 4 would go through, which ends the loop.
    for (int kind = 0; kind < 2; ++kind) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(kind ? "rename " : "write ") + std::to_string(n));
            TearDown();
            SetUp();
            Select("Math", "/a/", "data", kCategory);
            const auto filesBefore = DocumentsSnapshot();
            const auto openTree = TreeKeys(*formulaModuleState().m_pOpenBookTree);
            const auto library = LibraryKeys("Optics", true);
            TreeView& view = openExplorer();
            tapRowNamed("Optics");
            tapRowNamed("Light");
            if (kind == 0) {
                foundation::setStagedWriteFailureForTesting(n);
            } else {
                // The counter is shared, so copies of the function object keep one count. The nth
                // call returns -1 without renaming; the others do the real rename.
                auto calls = std::make_shared<int>(0);
                foundation::setAtomicRenameForTesting(
                    [calls, n](const char* from, const char* to) { return ++*calls == n ? -1 : std::rename(from, to); });
            }
            press(view.chooseItem());
            // Both hooks outlive the press, so they are taken out before the checks and before the
            // loop can break.
            foundation::setStagedWriteFailureForTesting(0);
            foundation::setAtomicRenameForTesting({});
            // A closed explorer means that the move succeeded: n is past the last step of this
            // kind, and there is no failure to check.
            if (!explorerShowing()) break;
            EXPECT_EQ(DocumentsSnapshot(), filesBefore);
            EXPECT_EQ(TreeKeys(*formulaModuleState().m_pOpenBookTree), openTree);
            EXPECT_EQ(LibraryKeys("Optics", true), library);
            EXPECT_EQ(Alert(&view), "The books could not be saved. Nothing was changed.");
            // Bounds the loop, which would otherwise run forever if the move failed for a reason
            // other than the chosen step.
            ASSERT_LT(n, 40);
        }
    }
}

}  // namespace
}  // namespace explorer_test
