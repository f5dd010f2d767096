// The list refresh and the book explorer on a generated 500-formula book
// (25 categories of 20 formulas, 4 parameters each): renaming a category
// the way the category editor does, until the list is refreshed, and
// opening the book in the explorer, from the read to the rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "explorer/tree_view.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/module_state.h"
#include "screens/list_refresh.h"
#include "store/book_commit.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "store/raw_book_compiler.h"
#include "testing/compiled_only_book_fixture.h"
#include "tree/formula_tree.h"
#include "ui/index_path.h"

namespace {

// One of the built-in names, so the explorer lists it.
constexpr const char* kBook = "Math";

// The two folders are members, so they already exist when the constructor body points the
// overrides at them. The documents folder is created last because its path is asked for only once
// the home root is overridden.
struct Home {
    foundation::TemporaryFolder home{"explorer-bench"};
    foundation::TemporaryFolder bundle{"explorer-bench-bundle"};
    Home() {
        foundation::setHomeRootOverride(home.path());
        foundation::setResourcePathOverride(bundle.path());
        foundation::createDirectories(foundation::applicationDocumentsPath());
    }
};

// n runs on across the categories, so no two formulas share a name: formula k of category c is
// called (c - 1) * 20 + k - 1. Category 1 holds Formula 0 to Formula 19 and Category 2 starts at
// Formula 20, which lets a move between the two meet no formula of the same name.
std::string book500() {
    std::string text;
    int n = 0;
    for (int c = 1; c <= 25; ++c) {
        const std::string id = std::to_string(c);
        text += "*\r\nForId=" + id + "\r\nForName= Category " + id + "\r\n";
        for (int k = 1; k <= 20; ++k, ++n) {
            text += "***\r\nForId=" + id + "." + std::to_string(k) + "\r\nForType= 1\r\nForName= Formula " +
                    std::to_string(n) + "\r\nForDes= " + std::string(80, 'd') + "\r\nForMime= y = a b + c\r\n";
            // The aliases come out as a, b, c and d, the letters the expressions on the For line
            // are written in. The cast turns the int sum back into a char, so a letter is
            // appended.
            for (int p = 0; p < 4; ++p)
                text += "Para= \"P" + std::to_string(p) + "\" \"parameter\" \"" + static_cast<char>('a' + p) +
                        "\" \"m\" \"0\"\r\n";
            text += "For= \"b*c+d\" \"a-c*d\" \"(a-d)/c\" \"(a-b*c)\"\r\nImage= \"figure.png\"\r\n";
        }
    }
    return text;
}

// Each benchmark here calls this first, and the library may call a benchmark several times while
// it settles the iteration count. The static Home is built on the first call and shared by the
// later ones, so what an earlier run left in the documents folder has to be cleared here.
void prepareBook() {
    static Home home;
    resetFormulaModuleState();
    formulaModuleState().m_strCurrentBook = kBook;
    // An earlier run may have left this book with a category renamed or moved. Removing the file
    // comes before the fixture is written, so that each run starts from the generated text.
    foundation::removeItem(foundation::applicationDocumentsPath() + "/" + kBook + "_formula.dat");
    WriteCompiledOnlyBookFixtureText(book500(), 0);
    EnsureBookFile(kBook);
}

// Describes a category directly under the root: level 1 with the trace "/". This agrees with
// itemInfo, which derives the level from the slashes. The braces zero the fields that are not set
// here.
FORMULA_NODE_INFO categoryInfo(const std::string& name) {
    FORMULA_NODE_INFO info{};
    info.m_NodeInfo.m_nLevelNode = 1;
    info.m_NodeInfo.m_uiNodeType = kFormulaNodeCategory;
    CopyTextToField(info.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, "/");
    CopyTextToField(info.m_szBook, kBookNameSize, kBook);
    return info;
}

// The duration is held as a double, so fractions of a millisecond survive when many short phases
// are summed.
double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The category editor's save (the commit of the book with the rename as a
// relocation), then the list's refresh: the open book's tree, the row and
// the legacy lists. The counters give the split per rename.
void BM_RenameCategory500UntilTheListIsRefreshed(benchmark::State& state) {
    prepareBook();
    FormulaModuleState& module = formulaModuleState();
    if (OpenCurrentBook() != ReadStatus::Ok) state.SkipWithError("book not opened");
    // The rows shown are the children of the root, and row 0 is marked as the one acted on. Its
    // name is read back from the list, so the first rename starts from a name the book really has.
    GetChildList(module.m_vecShownNodes, module.m_pOpenBookTree->m_pRoot);
    module.m_nActionRow = 0;
    std::string current = module.m_vecShownNodes[0].m_szNodeName;
    double tree = 0, commit = 0, refresh = 0;
    for (auto _ : state) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The names
        // alternate: whatever row 0 was called becomes "Renamed 1", then "Category 1", then
        // "Renamed 1" again, and each pass has a real change to commit.
        const std::string next = current.rfind("Renamed", 0) == 0 ? "Category 1" : "Renamed 1";
        const FORMULA_NODE_INFO editing = categoryInfo(current);
        // The selected item carries the new name while editing keeps the old one. The calls below
        // take the pair in different orders: UpdateNodeInBook wants old then new,
        // UpdateNodeAfterEdit new then old.
        module.m_SelectedItemInfo = categoryInfo(next);
        auto start = std::chrono::steady_clock::now();
        if (UpdateNodeInBook(editing, module.m_SelectedItemInfo) != 1) state.SkipWithError("commit failed");
        commit += millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        module.m_pOpenBookTree->UpdateNodeAfterEdit(module.m_SelectedItemInfo.m_NodeInfo, editing.m_NodeInfo);
        tree += millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        // The tree is up to date: the refresh's own lookup finds nothing more.
        UpdateListAfterEdit(editing);
        refresh += millisecondsSince(start);
        // The next pass must look for the name the book now holds; with the old one it would ask
        // for a category that has just been renamed.
        current = next;
    }
    // The three sums cover all iterations, so dividing by their number gives the mean per rename.
    // The benchmark's own time reports only the phases together.
    const double n = static_cast<double>(state.iterations());
    state.counters["tree_ms"] = tree / n;
    state.counters["commit_ms"] = commit / n;
    state.counters["refresh_ms"] = refresh / n;
}
BENCHMARK(BM_RenameCategory500UntilTheListIsRefreshed)->Unit(benchmark::kMillisecond);

// A tap on the book row handled: the book read, pruned to its categories
// and listed (the delayed click itself, without its 0.3 s wait).
void BM_OpenBook500InTheExplorer(benchmark::State& state) {
    prepareBook();
    TreeView view(ui::Rect(0, 0, 320, 480));
    // The row is looked up by name, and the index is reused in every iteration. That works only
    // because each pass ends by leaving the book again.
    int bookRow = -1;
    for (std::size_t i = 0; i < view.rows().size(); ++i)
        if (view.rows()[i].m_szItemName == kBook) bookRow = static_cast<int>(i);
    for (auto _ : state) {
        view.didSelectRowAtIndexPath(*view.table(), ui::IndexPath::forRow(bookRow, 0));
        view.tableViewRowClicked();
        state.PauseTiming();
        // The 25 categories and one row more. The row at 0 is then clicked with the timer stopped,
        // so that the next pass can select bookRow again and only the opening is measured.
        if (view.rows().size() != 26) state.SkipWithError("the book's categories were not listed");
        view.didSelectRowAtIndexPath(*view.table(), ui::IndexPath::forRow(0, 0));
        view.tableViewRowClicked();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBook500InTheExplorer)->Unit(benchmark::kMillisecond);

// Written by the hook in the middle of a move and read by runMoves once the move returns. It is a
// global because the hook is a plain function and can capture nothing.
std::chrono::steady_clock::time_point g_staged;
void noteStaged() { g_staged = std::chrono::steady_clock::now(); }

// The level follows from the trace by counting slashes: "/" gives 1, "/Category 2/" gives 2. The
// trace therefore needs both its leading and its closing slash.
FORMULA_NODE_INFO itemInfo(const std::string& book, const std::string& trace, const std::string& name,
                           std::uint32_t type) {
    FORMULA_NODE_INFO info{};
    info.m_NodeInfo.m_nLevelNode = static_cast<std::int32_t>(std::count(trace.begin(), trace.end(), '/'));
    info.m_NodeInfo.m_uiNodeType = type;
    CopyTextToField(info.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(info.m_szBook, kBookNameSize, book);
    return info;
}

// One move through the explorer, back and forth between two places; the
// counters split each move at the moment the commit has staged its files
// (the tree work, the staging and the library rebuild before it; the files'
// replacement and the refresh after it).
void runMoves(benchmark::State& state, const FORMULA_NODE_INFO& first, const std::string& firstBook,
              const std::vector<std::string>& firstPath, const FORMULA_NODE_INFO& second, const std::string& secondBook,
              const std::vector<std::string>& secondPath, bool fromSearch) {
    // Each item is described where it stands before its move, while the book and path beside it
    // name the destination. The second set must start where the first one ends, or the way back
    // finds nothing to move.
    FormulaModuleState& module = formulaModuleState();
    setCommitStagedHookForTesting(&noteStaged);
    double staged = 0, rest = 0;
    // False means the item is at its first place. It starts false on each call, which fits because
    // the benchmarks build their books anew before calling; a run with an odd number of moves does
    // not disturb the next.
    bool there = false;
    for (auto _ : state) {
        state.PauseTiming();
        // A new view serves each move and is built with the timer stopped. The selected item and
        // the search flag are set after it, just before the move.
        TreeView view(ui::Rect(0, 0, 320, 480));
        const FORMULA_NODE_INFO& item = there ? second : first;
        module.m_SelectedItemInfo = item;
        module.m_bSearchMode = fromSearch ? 1 : 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const MoveOutcome outcome = fromSearch ? view.moveItemModeSearch(there ? secondBook : firstBook, there ? secondPath : firstPath)
                                               : view.moveItemModeBook(there ? secondBook : firstBook, there ? secondPath : firstPath);
        const auto end = std::chrono::steady_clock::now();
        // Leaving the loop here also skips the sums below, which would otherwise use a staging
        // time that this move may not have set.
        if (outcome != MoveOutcome::Moved) {
            state.SkipWithError(("not moved: " + std::to_string(static_cast<int>(outcome))).c_str());
            break;
        }
        // The two parts meet at g_staged, so together they make up the whole time from start to
        // end.
        staged += std::chrono::duration<double, std::milli>(g_staged - start).count();
        rest += std::chrono::duration<double, std::milli>(end - g_staged).count();
        there = !there;
    }
    // A break from the loop arrives here too, so the hook does not stay installed for later
    // commits.
    setCommitStagedHookForTesting(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["to_staged_ms"] = staged / n;
    state.counters["replace_refresh_ms"] = rest / n;
}

// The last element of a destination path is the item's own name and those before it are the
// categories to go through.
void BM_MoveFormulaWithinBook500(benchmark::State& state) {
    prepareBook();
    if (OpenCurrentBook() != ReadStatus::Ok) state.SkipWithError("book not opened");
    runMoves(state, itemInfo(kBook, "/Category 1/", "Formula 0", kFormulaNodeCalculable), kBook,
             {"Category 2", "Formula 0"}, itemInfo(kBook, "/Category 2/", "Formula 0", kFormulaNodeCalculable), kBook,
             {"Category 1", "Formula 0"}, false);
}
BENCHMARK(BM_MoveFormulaWithinBook500)->Unit(benchmark::kMillisecond);

void BM_MoveCategoryWithinBook500(benchmark::State& state) {
    prepareBook();
    if (OpenCurrentBook() != ReadStatus::Ok) state.SkipWithError("book not opened");
    // Once moved, the category lies one level deeper, so the item for the way back has the trace
    // "/Category 2/" and level 2, and its destination path is just its own name.
    runMoves(state, itemInfo(kBook, "/", "Category 1", kFormulaNodeCategory), kBook, {"Category 2", "Category 1"},
             itemInfo(kBook, "/Category 2/", "Category 1", kFormulaNodeCategory), kBook, {"Category 1"}, false);
}
BENCHMARK(BM_MoveCategoryWithinBook500)->Unit(benchmark::kMillisecond);

// A 20-formula category between two 500-formula books.
void BM_MoveCategoryBetweenBooks500(benchmark::State& state) {
    prepareBook();
    // The current book is switched to Optics before its fixture is written, the same order as in
    // prepareBook, and switched back before the open, so the book opened is Math.
    formulaModuleState().m_strCurrentBook = "Optics";
    foundation::removeItem(foundation::applicationDocumentsPath() + "/Optics_formula.dat");
    WriteCompiledOnlyBookFixtureText(book500(), 0);
    EnsureBookFile("Optics");
    formulaModuleState().m_strCurrentBook = kBook;
    if (OpenCurrentBook() != ReadStatus::Ok) state.SkipWithError("book not opened");
    // Both books come from the same text, so Optics has a Category 1 of its own at the root.
    // Moving below Category 2 avoids two siblings of one name. The source book is carried in the
    // item: Math on the way out, Optics on the way back.
    runMoves(state, itemInfo(kBook, "/", "Category 1", kFormulaNodeCategory), "Optics", {"Category 2", "Category 1"},
             itemInfo("Optics", "/Category 2/", "Category 1", kFormulaNodeCategory), kBook, {"Category 1"}, true);
}
BENCHMARK(BM_MoveCategoryBetweenBooks500)->Unit(benchmark::kMillisecond);

}  // namespace
