// The answer to the replace question, for the four kinds of move, both
// answers, formulas and categories: the books on disk, the library, the
// open book's tree and the explorer afterwards.
#include <algorithm>

#include "explorer/path_bar.h"
#include "explorer_test_support.h"
#include "foundation/replace_files.h"
#include "library/module_state.h"
#include "move_stand_in.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/alert_view.h"

namespace explorer_test {
namespace {

// The level is written out here and has to agree with the slashes of the trace: 1 for "/", 2 for
// "/A/", 4 for "/A/b/c/".
struct Moved {
    std::string book, trace, name;
    std::uint32_t type;
    std::int32_t level;
};

// One question and its answer, with what must hold afterwards. An answer that moves the item
// changes the files and closes the explorer; "NO" and a refusal do neither. An item that would
// replace itself closes the explorer with the files unchanged, and is the one kind with pending -1
// instead of 0.
struct Case {
    const char* label;
    Moved moved;
    bool fromSearch;
    std::string destinationBook;
    std::vector<std::string> destination;
    int tag;
    int answer;  // 0 "YES", 1 "NO" (the answer, whatever the button's place)
    std::vector<std::string> present, absent;  // "Book:trace|name"
    bool filesUnchanged;
    int pending;
    bool closes;
};

constexpr std::uint32_t kReplaceFormula = kFormulaNodeCalculable;
constexpr std::uint32_t kReplaceCategory = kFormulaNodeCategory;

// Other tests pick rows by index: 0, 5, 6, 8 and 11. A new case belongs at the end, or those
// indexes have to be changed with it.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // An x of /A/ replacing the x of /B/, at the same level: the moved
        // one leaves /A/.
        {"formula within its book", {"Math", "/A/", "x", kReplaceFormula, 2}, false, "Math", {"B"}, kReplaceInBookTag, 0,
         {"Math:/B/|x", "Math:/B/|X"}, {"Math:/A/|x"}, false, 0, true},
        {"formula within its book, NO", {"Math", "/A/", "x", kReplaceFormula, 2}, false, "Math", {"B"}, kReplaceInBookTag, 1,
         {"Math:/A/|x", "Math:/B/|x"}, {}, true, 0, false},
        // The destination already holds the item itself.
        {"its own namesake", {"Math", "/B/", "x", kReplaceFormula, 2}, false, "Math", {"B"}, kReplaceInBookTag, 0,
         {"Math:/B/|x"}, {}, true, -1, true},
        {"category within its book", {"Math", "/a/", "data", kReplaceCategory, 2}, false, "Math", {"ab"}, kReplaceInBookTag,
         0, {"Math:/ab/|data", "Math:/ab/data/|y", "Math:/|a"}, {"Math:/ab/data/|w", "Math:/a/|data", "Math:/a/data/|y"},
         false, 0, true},
        // The namesake /A/b holds the moved /A/b/c/b.
        {"namesake holding the moved category", {"Math", "/A/b/c/", "b", kReplaceCategory, 4}, false, "Math", {"A"},
         kReplaceInBookTag, 0, {"Math:/A/|b", "Math:/A/|x"}, {"Math:/A/b/|c", "Math:/A/b/c/|deep"}, false, 0,
         true},
        {"category into its own subtree", {"Math", "/", "A", kReplaceCategory, 1}, false, "Math", {"A", "b"},
         kReplaceInBookTag, 0, {"Math:/|A", "Math:/A/b/|c"}, {}, true, 0, false},
        {"formula into another book", {"Math", "/A/", "x", kReplaceFormula, 2}, false, "Optics", {"Lenses"},
         kReplaceIntoOtherBookTag, 0, {"Optics:/Lenses/|x", "Optics:/Lenses/|Lens", "Math:/B/|x"}, {"Math:/A/|x"},
         false, 0, true},
        {"formula into another book, NO", {"Math", "/A/", "x", kReplaceFormula, 2}, false, "Optics", {"Lenses"},
         kReplaceIntoOtherBookTag, 1, {"Math:/A/|x"}, {}, true, 0, false},
        {"search: formula within its book", {"Math", "/A/", "x", kReplaceFormula, 2}, true, "Math", {"B"},
         kReplaceFromSearchInBookTag, 0, {"Math:/B/|x"}, {"Math:/A/|x"}, false, 0, true},
        {"search: its own namesake", {"Math", "/B/", "x", kReplaceFormula, 2}, true, "Math", {"B"},
         kReplaceFromSearchInBookTag, 0, {"Math:/B/|x"}, {}, true, -1, true},
        {"search: category within its book", {"Math", "/a/", "data", kReplaceCategory, 2}, true, "Math", {"ab"},
         kReplaceFromSearchInBookTag, 0, {"Math:/ab/data/|y"}, {"Math:/ab/data/|w", "Math:/a/|data"}, false, 0, true},
        {"search: formula into another book", {"Optics", "/Lenses/", "x", kReplaceFormula, 2}, true, "Math", {"A"},
         kReplaceFromSearchIntoOtherBookTag, 0, {"Math:/A/|x", "Optics:/Lenses/|Lens"}, {"Optics:/Lenses/|x"}, false,
         0, true},
        {"search: formula into another book, NO", {"Optics", "/Lenses/", "x", kReplaceFormula, 2}, true, "Math", {"A"},
         kReplaceFromSearchIntoOtherBookTag, 1, {"Optics:/Lenses/|x"}, {}, true, 0, false},
    };
    return cases;
}

class ReplaceConfirmationTest : public ExplorerTest {
protected:
    // The base SetUp runs first, then the factory is replaced, so the explorer is built around a
    // MoveStandIn. AskReplace depends on this, also after the SetUp calls made inside the loops.
    void SetUp() override {
        ExplorerTest::SetUp();
        makeController = [] { return std::make_shared<MoveStandInController>(); };
    }

    // The list's move choice, then the walk and "Choose" up to the question.
    MoveStandIn& AskReplace(const Case& c) {
        FormulaModuleState& state = formulaModuleState();
        // Frees the formula data of the previous selection before the record that points to it is
        // overwritten.
        DeleteFormulaDes(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDet);
        state.m_SelectedItemInfo = ItemInfo(c.moved.book, c.moved.trace, c.moved.name, c.moved.type, c.moved.level);
        state.m_nPendingMove = 0;
        state.m_bSearchMode = c.fromSearch ? 1 : 0;
        state.m_vecOpenPath.clear();
        if (c.fromSearch) {
            BookSearchResult result;
            CopyNodeRecord(&result.m_NodeInfo, state.m_SelectedItemInfo.m_NodeInfo);
            result.m_strBook = c.moved.book;
            state.m_vecSearchResults.push_back(result);
            // Row 0 is right because the results start out empty in each case, so the one just
            // added is the first.
            state.m_nActionRow = 0;
        }
        // A cast to a reference throws when the view is of another type, so a wrong controller
        // shows up here and not as a missing question later.
        auto& view = dynamic_cast<MoveStandIn&>(openExplorer());
        view.askReplace = true;
        tapRowNamed(c.destinationBook);
        for (const std::string& category : c.destination) tapRowNamed(category);
        press(view.chooseItem());
        return view;
    }

    // Splits at the first colon: "Math:/B/|x" looks for "/B/|x" among the keys of Math.
    static bool Holds(const std::string& key) {
        const std::size_t colon = key.find(':');
        const std::vector<std::string> keys = BookKeys(key.substr(0, colon));
        return std::find(keys.begin(), keys.end(), key.substr(colon + 1)) != keys.end();
    }

    // What holds after every answer: the library agrees with the books, and
    // the open book's tree with its file.
    static void CheckAgreement(const std::string& where) {
        // Math and Optics are the only books the cases use, and Math is the open one.
        for (const char* book : {"Math", "Optics"}) EXPECT_EQ(LibraryKeys(book), BookKeys(book)) << where << " " << book;
        EXPECT_EQ(TreeKeys(*formulaModuleState().m_pOpenBookTree), BookKeys("Math")) << where;
    }
};

TEST_F(ReplaceConfirmationTest, AnswersTable) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        // Taken before the question is asked, so for unchanged files it covers the asking as well
        // as the answer.
        const auto filesBefore = DocumentsSnapshot();
        MoveStandIn& view = AskReplace(c);
        ASSERT_NE(view.currentAlert(), nullptr);
        EXPECT_EQ(view.currentAlert()->tag(), c.tag);
        EXPECT_EQ(view.currentAlert()->message(), "Do you really want to replace this item?");
        answerReplace(c.answer == 0);

        // Present and absent together tell a move from a copy: the first case wants x under /B/
        // and no longer under /A/.
        for (const std::string& key : c.present) EXPECT_TRUE(Holds(key)) << key;
        for (const std::string& key : c.absent) EXPECT_FALSE(Holds(key)) << key;
        if (c.filesUnchanged) {
            EXPECT_EQ(DocumentsSnapshot(), filesBefore);
        }
        EXPECT_EQ(formulaModuleState().m_nPendingMove, c.pending);
        EXPECT_EQ(explorerShowing(), !c.closes);
        // Closing sends exactly one notification back to the list, and an explorer that stays open
        // sends none.
        EXPECT_EQ(backNotifications, c.closes ? 1 : 0);
        CheckAgreement(c.label);
        if (c.closes) {
            // Once the explorer has closed, the collected contents and the path must be empty, so
            // that the next move starts from nothing.
            EXPECT_TRUE(formulaModuleState().m_vecBookNodes.empty());
            EXPECT_TRUE(formulaModuleState().PathBarNodes.empty());
        }
    }
}

// Both formulas are named x, so only the UUIDs show which one survived: 102 comes from /A/, and
// 112 was the one under /B/. The second check goes through all keys of the book, since the
// replaced item may not turn up at any other place either.
TEST_F(ReplaceConfirmationTest, TheMovedFormulaKeepsItsIdentityAtTheDestination) {
    const std::string movedUUID = "E1E1E1E1-0000-4000-8000-000000000102";
    const std::string namesakeUUID = "E1E1E1E1-0000-4000-8000-000000000112";
    AskReplace(Cases()[0]);
    answerReplace(true);
    const std::vector<std::string> keys = LibraryKeys("Math", true);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "/B/|x@" + movedUUID), keys.end()) << testing::PrintToString(keys);
    for (const std::string& key : keys) EXPECT_EQ(key.find(namesakeUUID), std::string::npos) << key;
}

// Row 8 moves x from /A/ to /B/ out of the search results. Book, path, trace and level are all
// checked, because the row describes the item's place in each of them.
TEST_F(ReplaceConfirmationTest, ASearchReplacementRewritesTheSearchRecord) {
    AskReplace(Cases()[8]);
    answerReplace(true);
    const BookSearchResult& result = formulaModuleState().m_vecSearchResults[0];
    EXPECT_EQ(result.m_strBook, "Math");
    EXPECT_EQ(result.m_vecPath, (std::vector<std::string>{"B"}));
    EXPECT_STREQ(result.m_NodeInfo.m_szTrace, "/B/");
    EXPECT_EQ(result.m_NodeInfo.m_nLevelNode, 2);
}

// Row 5 puts A into its own b. The explorer stays open, so the view is still valid after the
// answer, and its current alert is now the warning instead of the question.
TEST_F(ReplaceConfirmationTest, TheRefusalIsTheMovesOwnWarning) {
    MoveStandIn& view = AskReplace(Cases()[5]);
    answerReplace(true);
    ASSERT_NE(view.currentAlert(), nullptr);
    EXPECT_EQ(view.currentAlert()->message(),
              "You cannot move a category into itself or into a category inside it.");
    // The question had already collected the contents of A; a refusal must drop them although
    // nothing closes.
    EXPECT_TRUE(formulaModuleState().m_vecBookNodes.empty());
}

// Every staged write and every rename of a replacement failing in turn:
// nothing changes anywhere, and the explorer says so and stays.
TEST_F(ReplaceConfirmationTest, AFailedCommitChangesNothing) {
    // One replacement within a book, one from the list into another book and one from the search
    // into another book.
    for (const Case* c : {&Cases()[0], &Cases()[6], &Cases()[11]}) {
        for (int kind = 0; kind < 2; ++kind) {
            // Starts over from fresh books with a later step failing each time, until n is larger
            // than the number of steps and the replacement succeeds.
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(c->label) + (kind ? " rename " : " write ") + std::to_string(n));
                TearDown();
                SetUp();
                const auto filesBefore = DocumentsSnapshot();
                const auto mathLibrary = LibraryKeys("Math", true);
                const auto opticsLibrary = LibraryKeys("Optics", true);
                const auto openTree = TreeKeys(*formulaModuleState().m_pOpenBookTree);
                MoveStandIn& view = AskReplace(*c);
                // The failure is set only after the question is up, so the count begins with the
                // writes or renames of the answer.
                if (kind == 0) {
                    foundation::setStagedWriteFailureForTesting(n);
                } else {
                    // The lambda is copied into the hook; the shared pointer keeps a single count
                    // for all copies. Only call n fails, and the rest rename for real.
                    auto calls = std::make_shared<int>(0);
                    foundation::setAtomicRenameForTesting([calls, n](const char* from, const char* to) {
                        return ++*calls == n ? -1 : std::rename(from, to);
                    });
                }
                answerReplace(true);
                // Removed before the loop can break, or the next SetUp would work with a failing
                // write or rename.
                foundation::setStagedWriteFailureForTesting(0);
                foundation::setAtomicRenameForTesting({});
                if (!explorerShowing()) break;  // n passed the number of writes: it went through
                // The files, both libraries and the open tree are compared, since a rollback that
                // restored only the files would leave the lists in memory ahead of the books.
                EXPECT_EQ(DocumentsSnapshot(), filesBefore);
                EXPECT_EQ(LibraryKeys("Math", true), mathLibrary);
                EXPECT_EQ(LibraryKeys("Optics", true), opticsLibrary);
                EXPECT_EQ(TreeKeys(*formulaModuleState().m_pOpenBookTree), openTree);
                ASSERT_NE(view.currentAlert(), nullptr);
                EXPECT_EQ(view.currentAlert()->message(), "The books could not be saved. Nothing was changed.");
                EXPECT_EQ(backNotifications, 0);
                // Stops a replacement that fails for some other reason from looping without end.
                ASSERT_LT(n, 40);
            }
        }
    }
}

}  // namespace
}  // namespace explorer_test
