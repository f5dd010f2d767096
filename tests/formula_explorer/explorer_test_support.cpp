/*
 * Builds a small formula library on disk, starts the module on it and drives the explorer through
 * a headless host. One fixture source becomes both the library file and the compiled books, and
 * the user's book is then saved beside them through the module's own writer. Taps and presses go
 * to the host and are followed by settle, which moves its clock so that delayed clicks and
 * animations take effect. The controller, root and host belong to one another and are replaced
 * together, while the module state outlives a change of host. The key helpers flatten books, trees
 * and the library into sorted strings that can be compared directly.
 */
#include "explorer_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/run_loop.h"
#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "library_writer.h"
#include "source_reader.h"
#include "source_tree.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/table_view_cell.h"
#include "ui/window.h"

namespace explorer_test {

ExplorerTest::ExplorerTest() = default;

// The order matters: folders and the resource override come before the module starts, the module
// before ItemInfo looks up a record, and the saved user book before "Math" is opened. A failed
// ASSERT leaves this method at once, and the test body is then skipped.
void ExplorerTest::SetUp() {
    resetFormulaModuleState();
    foundation::createDirectories(bundle.path() / "Formulas" / "Books");
    foundation::setResourcePathOverride(bundle.path());
    // A fresh documents folder, also when a test sets up again.
    std::filesystem::remove_all(foundation::applicationDocumentsPath());
    // The removal above deletes the folder itself as well as its contents, so it is created again.
    foundation::createDirectories(foundation::applicationDocumentsPath());
    backNotifications = 0;
    // The source is read once and written in two forms, so the library file and the compiled books
    // describe the same items.
    FormulaSource source = ReadFormulaSource(testing_support::SourcePath(ZORVEX_EXPLORER_FIXTURES) +
                                             "/explorer_library");
    ASSERT_TRUE(source.problems.empty()) << source.problems.front();
    ASSERT_TRUE(WriteLibraryFile(source, bundle.str() + "/Formulas/formulas.data"));
    ASSERT_TRUE(WriteCompiledBooks(source, bundle.str() + "/Formulas/Books"));
    InitFormulaModule();

    // The user's own book: a category with an x in it, as a book file.
    CTreeDataFormula user;
    user.m_strBookName = kUserDefineBook;
    _fornode mine{};
    mine.m_nLevelNode = 1;
    mine.m_uiNodeType = kFormulaNodeCategory;
    CopyTextToField(mine.m_szNodeName, kNodeNameSize, "Mine");
    CopyTextToField(mine.m_szTrace, kTraceSize, "/");
    CTreeNode* category = user.InsertNode(user.m_pRoot, mine);
    // Takes x from A in "Math", with its description and detail, to serve as the content of the
    // user's item. Its place is then rewritten to "/Mine/", still at level 2 because "Mine" is at
    // level 1.
    FORMULA_NODE_INFO x = ItemInfo("Math", "/A/", "x", kFormulaNodeCalculable, 2);
    x.m_NodeInfo.m_nLevelNode = 2;
    CopyTextToField(x.m_NodeInfo.m_szTrace, kTraceSize, "/Mine/");
    user.InsertNode(category, x.m_NodeInfo);
    DeleteFormulaDes(&x.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&x.m_NodeInfo.pFormulasDet);
    ASSERT_TRUE(SaveBookTree(user, kUserDefineBook));

    FormulaModuleState& state = formulaModuleState();
    state.m_strCurrentBook = "Math";
    {
        // A separate read comes first because its report gives a reason and an offset, while
        // OpenCurrentBook returns just a status.
        CTreeDataFormula probe;
        const ReadReport report = ReadBookTree("Math", probe);
        ASSERT_TRUE(report.ok()) << report.reason << " at " << report.offset;
    }
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    state.m_nPendingMove = -1;
    // Counts each notification of this name but closes the explorer only when the sender is the
    // view now presented. The handler captures this, so its token must be released before the
    // fixture goes.
    backObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kExplorerBackToMain, [this](const foundation::Notification& note) {
            ++backNotifications;
            if (presented && note.object == presented->treeView() && root) {
                root->dismissModalViewController(false);
                presented.reset();
            }
        });
    startHost(ui::ScreenHeight::Phone480);
}

// Also runs after a failed set-up, so the members may still be empty here, which reset allows. The
// observer goes first so that taking down the rest cannot call back into the fixture, and the run
// loop is cleared so that delayed work does not reach the next test.
void ExplorerTest::TearDown() {
    backObserver.reset();
    presented.reset();
    root.reset();
    host.reset();
    foundation::RunLoop::main().clear();
    foundation::setResourcePathOverride(std::nullopt);
    foundation::setAtomicRenameForTesting({});
    resetFormulaModuleState();
}

// May be called again within a test. The old controller, root and host are released in that order
// before the new host is made, which ends the use of any TreeView reference obtained earlier.
void ExplorerTest::startHost(ui::ScreenHeight height) {
    presented.reset();
    root.reset();
    host.reset();
    host::HeadlessOptions options;
    options.height = height;
    options.scale = 1;
    host.emplace(options);
    root = std::make_shared<ui::ViewController>();
    host->window().setRootViewController(root);
    settle();
}

// The reference is good only until the presented controller is dropped, by startHost or by the
// back notification.
TreeView& ExplorerTest::openExplorer() {
    if (!presented) {
        presented = makeController ? makeController() : std::make_shared<TreeViewController>();
        root->presentModalViewController(presented, false);
        settle();
    }
    return *presented->treeView();
}

TreeView* ExplorerTest::explorer() const { return presented ? presented->treeView() : nullptr; }

// Compares with what the root really presents, so a controller that is still held but already
// dismissed counts as not showing.
bool ExplorerTest::explorerShowing() const { return presented && root->modalViewController() == presented.get(); }

// The last short step gives work queued by the end of an animation a chance to run. By default the
// clock is advanced by 0.5 and then 0.05 seconds, besides finishing the animations.
void ExplorerTest::settle(double seconds) {
    host->advance(seconds);
    host->finishAnimations();
    host->advance(0.05);
}

// Needs an open explorer. A failed ASSERT returns from this helper alone, so the calling test goes
// on.
void ExplorerTest::tapRow(int row, bool waitForClick) {
    ui::TableView* table = explorer()->table();
    ASSERT_NE(table, nullptr);
    table->layoutIfNeeded();
    // A row outside the visible part may have no cell, so the table scrolls to it and is laid out
    // again before the cell is asked for.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None, false);
    table->layoutIfNeeded();
    ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    ASSERT_NE(cell, nullptr) << "row " << row;
    host->tap(cell);
    // Without the wait the delayed click is still pending on return, which lets a test act between
    // the tap and its effect.
    if (waitForClick) settle(0.5);
}

// The position in rowNames is the row number. Names must match exactly, so "a" does not find "A",
// and the first of several equal names is tapped.
void ExplorerTest::tapRowNamed(const std::string& name) {
    const std::vector<std::string> names = rowNames();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    tapRow(static_cast<int>(at - names.begin()));
}

// Gives an empty list when no explorer is presented, so tapRowNamed then fails on the missing name
// before it reaches the table.
std::vector<std::string> ExplorerTest::rowNames() const {
    std::vector<std::string> names;
    if (TreeView* view = explorer())
        for (const ItemTree& row : view->rows()) names.push_back(row.m_szItemName);
    return names;
}

void ExplorerTest::press(ui::BarButtonItem* item) {
    ASSERT_NE(item, nullptr);
    // The local pointer keeps the button alive through the tap, even if its action closes the
    // explorer.
    std::shared_ptr<ui::View> button = item->viewForBar(ui::BarStyle::Default, std::nullopt, true);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(host->tap(button.get()));
    settle();
}

// The index is the button's position, counted from 0, and the alert must already be visible, so
// settle has to come between raising it and answering.
void ExplorerTest::answerAlert(int index) {
    TreeView* view = explorer();
    ASSERT_NE(view, nullptr);
    ui::AlertView* alert = view->currentAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->isVisible());
    ASSERT_TRUE(host->tap(alert->buttonView(index)));
    settle();
}

// Finds the button by its title, so the answer does not depend on the order of the buttons.
void ExplorerTest::answerReplace(bool yes) {
    TreeView* view = explorer();
    ASSERT_NE(view, nullptr);
    ui::AlertView* alert = view->currentAlert();
    ASSERT_NE(alert, nullptr);
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        if (alert->buttonTitleAtIndex(i) == (yes ? "Yes" : "No")) return answerAlert(i);
    ADD_FAILURE() << "the question has no button " << (yes ? "Yes" : "No");
}

void ExplorerTest::writeSnapshot(const std::string& name) {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    const std::filesystem::path folder =
        chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path() / "zorvex-explorer-snapshots";
    std::filesystem::create_directories(folder);
    // A frame is drawn first so that the picture shows the current state. The check after it is an
    // EXPECT, so one failed picture does not stop the rest.
    host->window().renderFrame();
    EXPECT_TRUE(host->writeSnapshot((folder / ("explorer-" + name + ".png")).string()));
}

// The level follows from the trace: "/" goes with 1 and "/A/" with 2. The name, trace and book are
// filled in before LocateBookRecord gets the item, and a category skips that lookup. The caller
// releases the description and detail.
FORMULA_NODE_INFO ExplorerTest::ItemInfo(const std::string& book, const std::string& trace, const std::string& name,
                                         std::uint32_t type, std::int32_t level) {
    FORMULA_NODE_INFO info{};
    info.m_NodeInfo.m_nLevelNode = level;
    info.m_NodeInfo.m_uiNodeType = type;
    CopyTextToField(info.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(info.m_szBook, kBookNameSize, book);
    if (type != kFormulaNodeCategory) LocateBookRecord(info);
    return info;
}

std::vector<std::string> ExplorerTest::BookKeys(const std::string& book) {
    CTreeDataFormula tree;
    ReadBookTree(book, tree);
    return TreeKeys(tree);
}

// Starts at the root's first child, so the root itself gives no key. An item x in "Mine" becomes
// "/Mine/|x".
std::vector<std::string> ExplorerTest::TreeKeys(const CTreeDataFormula& tree) {
    std::vector<_fornode> records;
    CTreeDataFormula::CollectSubtree(&records, tree.m_pRoot->m_pChild);
    std::vector<std::string> keys;
    for (const _fornode& record : records) keys.push_back(std::string(record.m_szTrace) + "|" + record.m_szNodeName);
    // The records are released only now, after their text has been copied into the keys.
    ClearNodeList(records);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Walks the started module's library with a stack instead of recursion, building each trace on the
// way down. In "Math", A gives "/|A" and is pushed with the trace "/A/", so its x gives "/A/|x",
// the same form as TreeKeys. The book itself gives no key, and the final sort hides the order of
// the walk.
std::vector<std::string> ExplorerTest::LibraryKeys(const std::string& book, bool withUUIDs) {
    std::vector<std::string> keys;
    const QMFormulaDictionary root = formulaModuleState().m_pFormulaEngine->root();
    struct Pending {
        QMFormulaDictionary item;
        std::string trace;
    };
    std::vector<Pending> pending;
    for (const auto& value : root.formulaChildArray().value_or(foundation::Array()))
        if (auto item = FormulaItemFromValue(value); item && item->formulaName() == book) pending.push_back({*item, "/"});
    while (!pending.empty()) {
        // Copied out because pop_back destroys the element and the pushes below may move the
        // stack's storage.
        const Pending current = pending.back();
        pending.pop_back();
        for (const auto& value : current.item.formulaChildArray().value_or(foundation::Array())) {
            auto item = FormulaItemFromValue(value);
            if (!item) continue;
            const std::string name = item->formulaName().value_or("");
            std::string key = current.trace + "|" + name;
            if (withUUIDs) key += "@" + item->formulaUUID().value_or("");
            keys.push_back(key);
            if (FormulaNodeTypeForType(item->formulaType()) == kFormulaNodeCategory)
                pending.push_back({*item, current.trace + name + "/"});
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Maps each regular file's full path to its bytes, so comparing two snapshots shows files added,
// removed or changed. Empty folders leave no trace in it.
std::map<std::string, std::vector<std::uint8_t>> ExplorerTest::DocumentsSnapshot() {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(foundation::applicationDocumentsPath())) {
        if (!entry.is_regular_file()) continue;
        std::vector<std::uint8_t> bytes;
        ReadWholeFile(entry.path().string(), bytes);
        files[entry.path().string()] = bytes;
    }
    return files;
}

std::string ExplorerTest::Documents(const std::string& name) {
    return foundation::applicationDocumentsPath() + "/" + name;
}

}  // namespace explorer_test
