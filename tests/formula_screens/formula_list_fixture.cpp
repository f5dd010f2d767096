/*
 * Builds a private resource folder that links to the real resources for everything but the formula
 * library and its books, which are generated from text, and drives the list screen on top of it.
 * The folder has to be complete, and the resource path pointed at it, before the base class sets
 * up. The screen helpers go from a visible name to a row, from the row to a laid-out cell, and
 * from the cell to a tap. The rest look behind the screen, at book records, document files and the
 * shared module state.
 */
#include "formula_list_fixture.h"

#include <algorithm>
#include <filesystem>

#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library_writer.h"
#include "screens/ui_image_control.h"
#include "source_reader.h"
#include "source_tree.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "ui/table_view_cell.h"

namespace fs = std::filesystem;

namespace {

// The real resources, linked entry by entry, less the library and the books.
void linkResources(const fs::path& from, const fs::path& to) {
    // A real directory, not a link, because SetUp writes generated files into it and they must not
    // land in the real resources.
    fs::create_directories(to / "Formulas");
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().filename() != "Formulas") fs::create_symlink(entry.path(), to / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(from / "Formulas")) {
        const std::string name = entry.path().filename().string();
        // The two names skipped are the ones SetUp writes itself.
        if (name != "formulas.data" && name != "Books") fs::create_symlink(entry.path(), to / "Formulas" / name);
    }
}

}  // namespace

void FormulaListTest::SetUp() {
    linkResources(foundation::resourcePath(), bundle.path());
    FormulaSource source = ReadFormulaSource(
        testing_support::SourcePath(ZORVEX_FORMULA_LIST_FIXTURES) + "/list_library");
    ASSERT_TRUE(source.problems.empty()) << source.problems.front();
    // Runs before both writers, so a test's change reaches the library file and the compiled books
    // alike.
    shapeLibrary(source);
    ASSERT_TRUE(WriteLibraryFile(source, bundle.str() + "/Formulas/formulas.data"));
    ASSERT_TRUE(WriteCompiledBooks(source, bundle.str() + "/Formulas/Books"));
    foundation::setResourcePathOverride(bundle.path());
    FormulaScreenTest::SetUp();
}

void FormulaListTest::TearDown() {
    // The base class is torn down while the override still holds; clearing it afterwards keeps
    // this folder from leaking into later tests.
    FormulaScreenTest::TearDown();
    foundation::setResourcePathOverride(std::nullopt);
}

FormulaViewController& FormulaListTest::showList() {
    showModule();
    return list();
}

std::vector<std::string> FormulaListTest::rowNames() const {
    std::vector<std::string> names;
    // Asks the controller rather than the visible cells, so rows scrolled out of view count too.
    const int count = list().numberOfRowsInSection(*list().tableView(), 0);
    for (int row = 0; row < count; ++row) {
        auto item = list().itemAtRow(row);
        // A row without an item still adds an empty name, which keeps positions in the result
        // equal to row numbers.
        names.push_back(item ? item->formulaName().value_or("") : std::string());
    }
    return names;
}

int FormulaListTest::rowOf(const std::string& name) const {
    const std::vector<std::string> names = rowNames();
    // The first match wins, so of two rows with the same name only the upper one can be found.
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void FormulaListTest::browse(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Looked up afresh for each name, since the tap before it has changed the rows.
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        tapListRow(row);
    }
}

ui::TableViewCell* FormulaListTest::visibleCell(int row) const {
    ui::TableView& table = *list().tableView();
    table.layoutIfNeeded();
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None, false);
    table.layoutIfNeeded();
    return table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
}

void FormulaListTest::tapListRow(int row) {
    ui::TableViewCell* cell = visibleCell(row);
    ASSERT_NE(cell, nullptr) << row;
    // The tap lands 15 across and 10 down from the cell's corner: a cell at (0, 200) is tapped at
    // (15, 210).
    const ui::Rect r = cell->convertRect(ui::Rect(10, 5, 10, 10), nullptr);
    host->tap(ui::Point{r.origin.x + 5, r.origin.y + 5});
    settle();
}

void FormulaListTest::tapIcon(int row) {
    ui::TableViewCell* cell = visibleCell(row);
    ASSERT_NE(cell, nullptr) << row;
    ASSERT_NE(cell->accessoryView(), nullptr);
    cell->layoutIfNeeded();  // the cell places its accessory as it lays out
    tapView(*cell->accessoryView());
}

std::vector<std::string> FormulaListTest::BookKeys(const std::string& book) {
    std::vector<_fornode> records;
    ReadBookNodes(book, records, false);
    // Traces run parallel to the records, so index i pairs them, as in "/Geometry/Square/|Area".
    const std::vector<std::string> traces = DeriveTraces(records);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < records.size(); ++i) keys.push_back(traces[i] + "|" + records[i].m_szNodeName);
    ClearNodeList(records);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string FormulaListTest::Documents(const std::string& name) {
    return foundation::applicationDocumentsPath() + "/" + name;
}

std::map<std::string, std::vector<std::uint8_t>> FormulaListTest::DocumentsSnapshot(bool withLastSession) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    const std::string folder = foundation::applicationDocumentsPath();
    for (const std::string& name : foundation::listDirectory(folder)) {
        // A match at position 0 makes this a prefix test.
        if (!withLastSession && name.rfind("FormulasLastSession", 0) == 0) continue;
        std::vector<std::uint8_t> bytes;
        ReadWholeFile(folder + "/" + name, bytes);
        files[name] = std::move(bytes);
    }
    return files;
}

std::optional<QMFormulaDictionary> FormulaListTest::ItemAt(const std::string& path) {
    QMFormulaDictionary item = formulaModuleState().m_pFormulaEngine->root();
    std::size_t start = 0;
    // "Math/Geometry/Square/Area" is 25 long and is cut at starts 0, 5, 14 and 21; the next start,
    // 26, ends the loop. A step that finds no child gives nullopt.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string name = path.substr(start, slash - start);
        bool found = false;
        for (const auto& v : item.formulaChildArray().value_or(foundation::Array()))
            if (auto child = FormulaItemFromValue(v); child && child->formulaName() == name) {
                item = *child;
                found = true;
                break;
            }
        if (!found) return std::nullopt;
        start = slash + 1;
    }
    return item;
}

void FormulaListTest::showSeededList() {
    showList();
    seed({"Math/Geometry/Circle/Area", "Math/Geometry/Square/Area", "Math/Electricity/Ohm's law"}, true);
    seed({"Math/Geometry/Square/Area", "Optics/Focal length"}, false);
}

void FormulaListTest::seed(const std::vector<std::string>& paths, bool favourites) {
    FormulaModuleState& state = formulaModuleState();
    // A reference, so the items go into the shared state itself and not into a copy.
    QMFormulaDictionary& root = favourites ? state.m_pFavoritesRoot : state.m_pHistoryRoot;
    for (const std::string& path : paths) {
        auto item = ItemAt(path);
        ASSERT_TRUE(item) << path;
        FormulaEngine::insertItem(*item, root);
    }
    ASSERT_TRUE(root.writeFormulaToFile(Documents(favourites ? "FavoritesHistory.data" : "FormulaHistory.data"), true));
}

std::vector<std::string> FormulaListTest::NamesOf(bool favourites) {
    FormulaModuleState& state = formulaModuleState();
    const QMFormulaDictionary& root = favourites ? state.m_pFavoritesRoot : state.m_pHistoryRoot;
    std::vector<std::string> names;
    // A root without children gives an empty list, and values that are not formula items are
    // skipped.
    for (const auto& v : root.formulaChildArray().value_or(foundation::Array()))
        if (auto item = FormulaItemFromValue(v)) names.push_back(item->formulaName().value_or(""));
    return names;
}
