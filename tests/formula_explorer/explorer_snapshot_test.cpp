// Snapshots of the explorer as a user sees it, with the real text metrics:
// written to $ZORVEX_SNAPSHOT_DIR (or a folder under the temp folder) and
// looked at by eye.
#include "explorer/path_bar.h"
#include "explorer_test_support.h"
#include "library/module_state.h"
#include "move_stand_in.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "tree/formula_tree.h"
#include "ui/alert_view.h"

namespace explorer_test {
namespace {

// Extends the shared set-up with what the pictures need: real text metrics, one very long category
// name and names with letters outside ASCII.
class ExplorerSnapshotTest : public ExplorerTest {
protected:
    // The base set-up has to run first, because it writes the user's book that is extended here
    // and starts the module whose character sizes are replaced.
    void SetUp() override {
        ExplorerTest::SetUp();
        gfx::setDefaultTextMetrics(nullptr);
        FormulaModuleState& state = formulaModuleState();
        // Any sizes taken during the base set-up came from the fixed metrics, so the list is
        // emptied and refilled with one entry per alphabet character, in the alphabet's order.
        // This must follow the switch of metrics above.
        state.m_vecCharSizes.clear();
        for (const char* c = kFormulaCharSizeAlphabet; *c; ++c)
            state.m_vecCharSizes.push_back(gfx::defaultTextMetrics().measureLine(std::string(1, *c), state.m_pListFont));
        // The user's book gains a long category name and accented names.
        CTreeDataFormula user;
        // Reading the saved book before adding to it keeps its "Mine" category, which saving a
        // fresh tree would drop.
        ReadBookTree(kUserDefineBook, user);
        user.m_strBookName = kUserDefineBook;
        auto category = [](const std::string& name, const std::string& trace, int level) {
            _fornode node{};
            node.m_nLevelNode = level;
            node.m_uiNodeType = kFormulaNodeCategory;
            CopyTextToField(node.m_szNodeName, kNodeNameSize, name);
            CopyTextToField(node.m_szTrace, kTraceSize, trace);
            return node;
        };
        user.InsertNode(user.m_pRoot, category("Quantities of heat, work and energy in thermodynamic processes of ideal gases",
                                               "/", 1));
        // The returned node becomes the parent of the next two categories, whose trace is its name
        // between slashes and whose level is one deeper, 2.
        CTreeNode* electric = user.InsertNode(user.m_pRoot, category("\xC3\x89lectricit\xC3\xA9", "/", 1));
        user.InsertNode(electric, category("\xCE\xA9hm", "/\xC3\x89lectricit\xC3\xA9/", 2));
        user.InsertNode(electric, category("Amp\xC3\xA8re", "/\xC3\x89lectricit\xC3\xA9/", 2));
        ASSERT_TRUE(SaveBookTree(user, kUserDefineBook));
    }
};

// Both passes share one module state and documents folder, as startHost rebuilds only the window
// and drops the explorer.
TEST_F(ExplorerSnapshotTest, BooksLevelsLongNamesAndTheReplaceQuestion) {
    for (ui::ScreenHeight height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568}) {
        const std::string suffix = height == ui::ScreenHeight::Phone480 ? "-480" : "-568";
        startHost(height);
        // Has to be set before openExplorer, which consults it only while no controller is
        // presented.
        makeController = [] { return std::make_shared<MoveStandInController>(); };
        TreeView& view = openExplorer();
        writeSnapshot("books" + suffix);

        tapRowNamed("Math");
        tapRowNamed("A");
        tapRowNamed("b");
        writeSnapshot("two-levels" + suffix);

        // Row 0 leads one level up, so three taps go from b to A, to the top of Math and to the
        // list of books.
        tapRow(0);
        tapRow(0);
        tapRow(0);
        tapRowNamed("User Define");
        writeSnapshot("long-name" + suffix);

        tapRowNamed("\xC3\x89lectricit\xC3\xA9");
        tapRowNamed("\xCE\xA9hm");
        writeSnapshot("accented-path" + suffix);
        EXPECT_EQ(view.pathBar()->getArrPathNode(),
                  (std::vector<std::string>{"\xC3\x89lectricit\xC3\xA9", "\xCE\xA9hm"}));

        FormulaModuleState& state = formulaModuleState();
        // The state holds the description and detail copies that ItemInfo made until the deletes
        // further down release them.
        state.m_SelectedItemInfo = ItemInfo("Math", "/A/", "x", kFormulaNodeCalculable, 2);
        tapRow(0);
        tapRow(0);
        tapRow(0);
        tapRowNamed("Math");
        tapRowNamed("B");
        dynamic_cast<MoveStandIn&>(view).askReplace = true;
        press(view.chooseItem());
        ASSERT_NE(view.currentAlert(), nullptr);
        writeSnapshot("replace-question" + suffix);
        answerReplace(false);

        // The real move refuses a category a place inside itself.
        DeleteFormulaDes(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDes);
        // Both copies are released before the next assignment, which would overwrite their
        // pointers.
        DeleteFormulaDetail(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDet);
        state.m_SelectedItemInfo = ItemInfo("Math", "/", "a", kFormulaNodeCategory, 1);
        dynamic_cast<MoveStandIn&>(view).askReplace = false;
        tapRow(0);
        tapRowNamed("a");
        view.TreeView::moveItemModeBook("Math", {"a", "a"});
        settle();
        ASSERT_NE(view.currentAlert(), nullptr);
        writeSnapshot("refusal" + suffix);
        answerAlert(0);
        press(view.backItem());
        DeleteFormulaDes(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&state.m_SelectedItemInfo.m_NodeInfo.pFormulasDet);
    }
}

}  // namespace
}  // namespace explorer_test
