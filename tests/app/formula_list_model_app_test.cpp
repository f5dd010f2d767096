// Random walks over the formula list, checked against a small model of the
// user's book kept by the test (a tree of names). Each step is what a user
// does with taps and keys: open the book or a category, search, open a hit
// (and come back by "All"), empty the search, Up, and through a row's icon
// Edit, Move (the explorer's rows, "..", "Choose" and the replace question)
// and Remove. After every step: the rows shown are the model's, Up is
// enabled exactly when there is somewhere to go, and the book file, read
// with a reader written from the file's layout, holds the model's tree. An
// editor shows the path of the row tapped, and a removal or a move changes
// the row tapped, or the file read back differs from the model.
//
// The model holds the user's stars too: a formula opened shows its star as
// the model says, the favourites tab lists the names of the starred
// formulas that still stand, and a removal, a replace or a category's
// removal takes its formulas' stars with them, while a move or a rename
// keeps them. Names that differ only in letter case (ASCII and German
// letters) stand side by side as siblings, and renames change letter case
// alone; every branch of the walk is counted, and a branch the fixed
// sample never took fails the test. A removal's question names what it
// deletes (a category's counts what it holds by kind, theories and
// categories, at any depth; an empty one says it is empty), a replace question the
// item it deletes as that item is spelled, and search hits whose names read
// alike show where they stand.
//
// A fixed seed and a few short walks run with the tests; the long run sets
// ZORVEX_FORMULA_WALKS (walks) and ZORVEX_FORMULA_WALK_STEPS (steps a walk)
// and, to try other walks, ZORVEX_FORMULA_WALK_SEED.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>

#include "book_file_reader.h"
#include "formula_books_fixture.h"

namespace {

// ---------------------------------------------------------------- the model

struct ModelNode {
    std::string name;
    bool category = false;
    std::vector<ModelNode> children;
    bool starred = false;  // a formula among the favourites
};

using Path = std::vector<std::string>;  // names from the book's top level down

// The letters the walk's names use, folded as Unicode folds letter case:
// ASCII, and the German umlauts (Ä U+00C4 to ä U+00E4, Ö U+00D6 to ö
// U+00F6, Ü U+00DC to ü U+00FC: each capital's second UTF-8 byte is 0x20
// below its small letter's).
std::string lowered(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next == 0x84 || next == 0x96 || next == 0x9C) text[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        } else {
            text[i] = static_cast<char>(std::tolower(c));
        }
    }
    return text;
}

// The name with its first letter in the other case ("Qz" and "qz", "Äq"
// and "äq"): a rename that changes letter case alone.
std::string otherCase(std::string name) {
    if (name.empty()) return name;
    const auto c = static_cast<unsigned char>(name[0]);
    if (c == 0xC3 && name.size() > 1) {
        const auto next = static_cast<unsigned char>(name[1]);
        if (next == 0x84 || next == 0x96 || next == 0x9C) name[1] = static_cast<char>(next + 0x20);
        if (next == 0xA4 || next == 0xB6 || next == 0xBC) name[1] = static_cast<char>(next - 0x20);
    } else if (std::isupper(c)) {
        name[0] = static_cast<char>(std::tolower(c));
    } else {
        name[0] = static_cast<char>(std::toupper(c));
    }
    return name;
}

std::string joined(const Path& path) {
    std::string out;
    for (const std::string& part : path) out += (out.empty() ? "" : "/") + part;
    return out;
}

class BookModel {
public:
    ModelNode root{"User Define", true, {}};

    ModelNode* find(const Path& path) {
        ModelNode* node = &root;
        for (const std::string& name : path) {
            auto it = std::find_if(node->children.begin(), node->children.end(),
                                   [&](const ModelNode& child) { return child.name == name; });
            if (it == node->children.end()) return nullptr;
            node = &*it;
        }
        return node;
    }
    // Takes the node out of the tree and returns it.
    ModelNode detach(const Path& path) {
        ModelNode* parent = find(Path(path.begin(), path.end() - 1));
        auto it = std::find_if(parent->children.begin(), parent->children.end(),
                               [&](const ModelNode& child) { return child.name == path.back(); });
        ModelNode node = std::move(*it);
        parent->children.erase(it);
        return node;
    }
    // The child of `category` of that name and kind: the one named exactly,
    // else the first whose name reads alike (letter case folded).
    const ModelNode* namesake(const Path& category, const std::string& name, bool isCategory) {
        ModelNode* parent = find(category);
        if (!parent) return nullptr;
        for (const ModelNode& child : parent->children)
            if (child.category == isCategory && child.name == name) return &child;
        for (const ModelNode& child : parent->children)
            if (child.category == isCategory && lowered(child.name) == lowered(name)) return &child;
        return nullptr;
    }
    // How many children of `category` of that kind read like `name`.
    int namesakes(const Path& category, const std::string& name, bool isCategory) {
        ModelNode* parent = find(category);
        int n = 0;
        for (const ModelNode& child : parent ? parent->children : std::vector<ModelNode>{})
            n += child.category == isCategory && lowered(child.name) == lowered(name) ? 1 : 0;
        return n;
    }
    // A sibling other than the item at `self` whose name reads like `name`.
    const ModelNode* otherNamesake(const Path& self, const std::string& name, bool isCategory) {
        ModelNode* parent = find(Path(self.begin(), self.end() - 1));
        if (!parent) return nullptr;
        for (const ModelNode& child : parent->children)
            if (child.category == isCategory && child.name != self.back() && lowered(child.name) == lowered(name))
                return &child;
        return nullptr;
    }
    // The formulas a category holds at any depth: what a replace of it deletes.
    static int formulasIn(const ModelNode& node) {
        int n = 0;
        for (const ModelNode& child : node.children) n += child.category ? formulasIn(child) : 1;
        return n;
    }
    static int categoriesIn(const ModelNode& node) {
        int n = 0;
        for (const ModelNode& child : node.children) n += child.category ? 1 + categoriesIn(child) : 0;
        return n;
    }
    // What a category holds at any depth, by kind, as a question says it
    // in English (the walk's formulas are theories): "2 theories and 1
    // category"; empty when it holds nothing.
    static std::string heldPhrase(const ModelNode& node) {
        std::vector<std::string> parts;
        const auto counted = [&](int n, const char* one, const char* many) {
            if (n > 0) parts.push_back(n == 1 ? std::string("1 ") + one : std::to_string(n) + " " + many);
        };
        counted(formulasIn(node), "theory", "theories");
        counted(categoriesIn(node), "category", "categories");
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
        return text;
    }
    // Every item below `base` (the base itself not) in pre-order, as paths.
    std::vector<Path> below(const Path& base) {
        std::vector<Path> out;
        ModelNode* start = find(base);
        if (!start) return out;
        std::vector<std::pair<const ModelNode*, Path>> pending{{start, base}};
        while (!pending.empty()) {
            auto [node, path] = pending.back();
            pending.pop_back();
            for (const ModelNode& child : node->children) {
                Path childPath = path;
                childPath.push_back(child.name);
                out.push_back(childPath);
                if (child.category) pending.push_back({&child, childPath});
            }
        }
        return out;
    }
    // The names of the starred formulas, sorted: what the favourites tab lists.
    std::vector<std::string> starredNames() {
        std::vector<std::string> out;
        for (const Path& path : below({}))
            if (const ModelNode* node = find(path); node->starred) out.push_back(node->name);
        std::sort(out.begin(), out.end());
        return out;
    }
    static int starsIn(const ModelNode& node) {
        int n = node.starred ? 1 : 0;
        for (const ModelNode& child : node.children) n += starsIn(child);
        return n;
    }
    // Every item as the book file's reader gives its path ("/" after a category).
    std::vector<std::string> filePaths() {
        std::vector<std::string> out;
        for (const Path& path : below({})) out.push_back(joined(path) + (find(path)->category ? "/" : ""));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<book_file::Record> records() {
        std::vector<book_file::Record> out;
        std::uint32_t id = 0;
        std::vector<std::pair<const ModelNode*, int>> pending;
        for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) pending.push_back({&*it, 1});
        while (!pending.empty()) {
            auto [node, level] = pending.back();
            pending.pop_back();
            book_file::Record r;
            r.level = level;
            r.name = node->name;
            r.type = node->category ? 2 : 0;
            if (!node->category) {
                r.hasData = true;
                r.desId = r.detId = ++id;
                r.desName = node->name;
            }
            out.push_back(r);
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.push_back({&*it, level + 1});
        }
        return out;
    }
};

ModelNode theory(const std::string& name) { return {name, false, {}}; }
ModelNode category(const std::string& name, std::vector<ModelNode> children) { return {name, true, std::move(children)}; }

// Names no built-in book holds, so that a search at the books finds only
// the user's items; "Qx one" and "Qx two" stand in several categories.
// "Qe" and "qe", as an older version could leave them, are sibling
// categories whose names differ only in letter case, each holding a "Qx
// one"; "Äq" and "Qö" are German names, and "Äb" and "äb" German sibling
// categories whose names differ only in letter case, each holding a "Qz". "Qb" stands in "Qa" and at the
// top and "qb" in "Qc", so that a moved category meets a namesake and the
// replace question counts what it holds; each holds categories of its own
// ("Qd", "Qf" inside it), so the count takes in the formulas of its
// sub-categories too. A namesake spelled in other letter case ("qb", and
// "qx two" in "Qc" beside "Qx two" elsewhere) is the one a replace
// question names. "Qg" and "Qa"'s "Qh" hold nothing: their questions
// say they are empty.
BookModel startingBook() {
    BookModel model;
    model.root.children = {
        category("Qa", {category("Qb", {theory("Qx one"), theory("Qz"), category("Qd", {theory("Qx two")})}),
                        theory("Qx one"), theory("Qx two"), category("Qh", {})}),
        category("Qc", {theory("qx two"), theory("\u00C4q"),
                        category("qb", {theory("Qz"), theory("Qx two"), category("Qd", {category("Qf", {theory("Qz")})})})}),
        category("Qe", {theory("Qx one")}),
        category("Qg", {}),
        category("Qb", {theory("Qx two"), theory("Qz"), category("Qd", {theory("Qx one"), category("Qf", {theory("Qz")})})}),
        category("qe", {theory("Qx one"), theory("Q\u00F6")}),
        category("\u00C4b", {theory("Qz")}),
        category("\u00E4b", {theory("Qz"), theory("Qx two")}),
        theory("Qx one"),
        theory("Qz"),
        theory("Q\u00D6"),
    };
    return model;
}

const char* const kSearchTexts[] = {"qx", "qx one", "qx two", "qz", "qa", "qb", "qe", "q\u00F6", "\u00E4q", "\u00C4b"};

// Whether a name holds a letter beyond ASCII (the walk's German names).
bool german(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The branches of the walk, each counted as the walk takes it; the fixed
// sample must take every one.
const char* const kBranches[] = {
    "open a formula",       "star a formula",        "unstar a formula",         "rename (letter case only)",
    "rename",               "rename refused",        "move",                     "move: replace Yes",
    "move: replace No",     "remove a formula",      "remove a starred formula", "remove a category",
    "a German name",        "a namesake in a sibling spelled in other case",    "search",
    "a star gone with a replaced namesake or category", "remove an empty category",
    "replace a namesake spelled in other case",
};

// ---------------------------------------------------------------- the walk

class FormulaListModelAppTest : public FormulaBooksAppTest {
protected:
    BookModel model;
    // The category shown (empty: the books) and, while searching, where the
    // search was run and its text.
    Path shown;
    bool inBook = false;
    bool searching = false;
    Path searchBase;
    bool searchAtBooks = false;
    std::string searchText;
    std::mt19937 random{1};
    std::string log;  // the steps so far, for a failure's message
    int replacedCategories = 0;  // replace questions about a category, their count checked
    std::map<std::string, int> branches;  // each branch of kBranches: how often the walk took it

    void took(const std::string& branch) { ++branches[branch]; }
    // Whether the item is in (or is) a category that has a sibling reading
    // alike in other letter case.
    bool inNamesakeSibling(const Path& path) {
        for (std::size_t level = 1; level <= path.size(); ++level) {
            const Path item(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(level));
            if (model.find(item)->category && model.otherNamesake(item, item.back(), true)) return true;
        }
        return false;
    }
    // The path acted on: whether it names a German item, or an item of a
    // category with a namesake sibling.
    void tookPath(const Path& path) {
        if (std::any_of(path.begin(), path.end(), german)) took("a German name");
        if (inNamesakeSibling(path)) took("a namesake in a sibling spelled in other case");
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    void startWalk() {
        model = startingBook();
        shown.clear();
        inBook = searching = searchAtBooks = false;
        searchText.clear();
        log.clear();
        // Each walk starts from the bundle's books and this user book alone.
        foundation::removeItem(foundation::applicationDocumentsPath());
        foundation::createDirectories(foundation::applicationDocumentsPath());
        ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), book_file::bytesOf(model.records())));
        launch();
        showPage();
    }

    // ---- what the model says the screen shows

    // Each row as the model names it: a book, or the path of an item of the
    // user's book.
    std::vector<std::string> expectedRows() {
        std::vector<std::string> rows;
        if (searching) {
            for (const Path& path : model.below(searchBase))
                if (lowered(path.back()).find(lowered(searchText)) != std::string::npos) rows.push_back(joined(path));
        } else if (!inBook) {
            rows = {"Astrophysic", "Dynamics and Mechanics", "Electric Engineering", "Finance", "Math", "Optics",
                    "Thermodynamics", "User Define"};
        } else {
            for (const ModelNode& child : model.find(shown)->children) {
                Path path = shown;
                path.push_back(child.name);
                rows.push_back(joined(path));
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The path of the item `row` shows, within the user's book ("" for a
    // book row): a hit by its trace, any other row below the category shown.
    std::string pathOfRow(int row) {
        const auto item = list().itemAtRow(row);
        if (!item) return "?";
        const std::string name = item->formulaName().value_or("");
        if (!list().isSearching()) return inBook ? joined(shown) + (shown.empty() ? "" : "/") + name : name;
        const foundation::Dictionary* hit = list().arrSearchResult.at(static_cast<std::size_t>(row)).asDictionary();
        const foundation::Array* trace = hit ? hit->get("Trace").asArray() : nullptr;
        std::string path;
        if (!trace) return "?";
        for (std::size_t i = 0; i < trace->size(); ++i) {
            auto entry = FormulaItemFromValue(trace->at(i));
            const std::string part = entry ? entry->formulaName().value_or("") : "?";
            if (i == 1 && part != "User Define") return "book " + part + ": " + name;
            if (i >= 2) path += part + "/";
        }
        return path + name;
    }
    std::vector<std::string> shownRows() {
        std::vector<std::string> rows;
        for (int row = 0; row < list().tableView()->numberOfRowsInSection(0); ++row) rows.push_back(pathOfRow(row));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    int rowShowing(const Path& path) {
        for (int row = 0; row < list().tableView()->numberOfRowsInSection(0); ++row)
            if (pathOfRow(row) == joined(path)) return row;
        return -1;
    }

    void check() {
        SCOPED_TRACE(log);
        ASSERT_EQ(alert(), nullptr) << alert()->message();
        ASSERT_EQ(list().editorPage(), nullptr);
        ASSERT_EQ(explorer(), nullptr);
        ASSERT_EQ(formula().mode(), kFormulaTabFormulas);
        ASSERT_EQ(list().isSearching(), searching);
        ASSERT_EQ(shownRows(), expectedRows());
        // Hits whose names read alike each show where they stand.
        if (searching) {
            const int count = list().tableView()->numberOfRowsInSection(0);
            std::map<std::string, int> alike;
            for (int row = 0; row < count; ++row) {
                const std::string path = pathOfRow(row);
                ++alike[lowered(path.substr(path.rfind('/') + 1))];
            }
            for (int row = 0; row < count; ++row) {
                const std::string path = pathOfRow(row);
                const std::size_t slash = path.rfind('/');
                const std::string name = path.substr(slash + 1);
                const std::string place = "User Define" + (slash == std::string::npos ? "" : "/" + path.substr(0, slash));
                ASSERT_EQ(list().shownRowText(row), alike[lowered(name)] > 1 ? name + " (in " + place + ")" : name)
                    << path;
            }
        }
        ASSERT_EQ(list().upButton()->isEnabled(), searching || inBook);
        const auto records = book_file::read(documents("User Define_formula.dat"));
        ASSERT_TRUE(records) << "the user's book does not read";
        std::vector<std::string> paths = book_file::paths(*records);
        std::sort(paths.begin(), paths.end());
        ASSERT_EQ(paths, model.filePaths());
        // The favourites tab lists the starred formulas that stand.
        ASSERT_EQ(favouriteNames(), model.starredNames());
    }

    // ---- taps

    void tapRow(int row) {
        ui::TableViewCell* cell = shownCell(*list().tableView(), row);
        ASSERT_NE(cell, nullptr);
        const ui::Rect r = cell->convertRect(ui::Rect(10, 5, 10, 10), nullptr);
        host->tap(ui::Point{r.x() + 5, r.y() + 5});
        calm();
    }
    void tapRowIcon(int row) {
        ui::TableViewCell* cell = shownCell(*list().tableView(), row);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(host->tap(cell->accessoryView()));
        calm();
    }
    // The rows of the model the walk can act on: items of the user's book.
    std::vector<Path> actionablePaths() {
        std::vector<Path> out;
        if (!searching && !inBook) return out;
        for (const std::string& row : expectedRows()) {
            Path path;
            std::size_t start = 0;
            for (std::size_t slash; (slash = row.find('/', start)) != std::string::npos; start = slash + 1)
                path.push_back(row.substr(start, slash - start));
            path.push_back(row.substr(start));
            out.push_back(path);
        }
        return out;
    }

    // ---- the steps

    void openBook() {
        log += "open the user's book; ";
        const int row = rowOf("User Define");
        ASSERT_GE(row, 0);
        tapRow(row);
        inBook = true;
        shown.clear();
    }
    void openCategory(const Path& path) {
        log += "open " + joined(path) + "; ";
        const int row = rowShowing(path);
        ASSERT_GE(row, 0);
        tapRow(row);
        if (searching) searching = false;  // a category hit ends the search
        shown = path;
        inBook = true;
    }
    void openFormula(const Path& path) {
        log += "open " + joined(path) + ", All; ";
        took("open a formula");
        tookPath(path);
        const int row = rowShowing(path);
        ASSERT_GE(row, 0);
        tapRow(row);
        ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
        // The page shows the star of the formula tapped, as the model has it.
        ASSERT_EQ(shownStarred(), model.find(path)->starred) << joined(path);
        ASSERT_TRUE(tapLabel("All"));
    }
    // The formula opened and its star tapped: a favourite, or one no more.
    void star(const Path& path) {
        ModelNode* node = model.find(path);
        log += (node->starred ? "unstar " : "star ") + joined(path) + "; ";
        took(node->starred ? "unstar a formula" : "star a formula");
        tookPath(path);
        const int row = rowShowing(path);
        ASSERT_GE(row, 0);
        tapRow(row);
        ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
        ASSERT_EQ(shownStarred(), node->starred) << joined(path);
        ASSERT_TRUE(host->tap(formula().favoriteButton()));
        calm();
        node->starred = !node->starred;
        ASSERT_EQ(shownStarred(), node->starred) << joined(path);
        ASSERT_TRUE(tapLabel("All"));
    }
    void runSearch(const std::string& text) {
        log += "search \"" + text + "\"; ";
        took("search");
        search(text);
        searching = true;
        searchText = text;
        searchBase = shown;
        searchAtBooks = !inBook;
    }
    void emptySearch() {
        log += "empty the search; ";
        ASSERT_TRUE(host->tap(list().searchBar()));
        host->pressKey(ui::Key::SelectAll);
        host->pressKey(ui::Key::Backspace);
        host->advance(0.2);
        list().searchBar()->resignFirstResponder();
        calm();
        searching = false;
    }
    void up() {
        log += "Up; ";
        host->tap(list().upButton());
        calm();
        searching = false;
        if (!shown.empty())
            shown.pop_back();
        else
            inBook = false;
    }
    void remove(const Path& path) {
        log += "remove " + joined(path) + "; ";
        const ModelNode* node = model.find(path);
        took(node->category ? "remove a category" : node->starred ? "remove a starred formula" : "remove a formula");
        if (node->category && BookModel::starsIn(*node) > 0) took("a star gone with a replaced namesake or category");
        tookPath(path);
        const int row = rowShowing(path);
        ASSERT_GE(row, 0);
        tapRowIcon(row);
        ASSERT_TRUE(tapLabel("Remove"));
        // The question names what it deletes: a formula with its category
        // and book, a category with the formulas it holds at any depth.
        ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
        const std::string asked = ui::ActionSheet::visibleSheet()->title();
        if (node->category) {
            const std::string held = BookModel::heldPhrase(*node);
            if (held.empty()) took("remove an empty category");
            EXPECT_EQ(asked, held.empty() ? "Remove the empty category \"" + path.back() + "\"?"
                                          : "Removing the category \"" + path.back() + "\" deletes all it holds: " + held +
                                                ". Remove it?")
                << log;
        } else if (path.size() == 1) {
            EXPECT_EQ(asked, "Delete the formula \"" + path.back() + "\" of \"User Define\"?") << log;
        } else {
            EXPECT_EQ(asked, "Delete the formula \"" + path.back() + "\" in \"" + path[path.size() - 2] +
                                 "\" of \"User Define\"?")
                << log;
        }
        ASSERT_TRUE(tapLabel("Yes"));
        model.detach(path);
    }
    // `caseOnly`: a rename that changes letter case alone, for sure.
    void edit(const Path& path, bool forceCaseOnly = false) {
        const bool isCategory = model.find(path)->category;
        const bool rename = forceCaseOnly || (path.back().size() < 10 && pick(2) == 0);
        // Half the renames change letter case alone: onto a sibling that
        // reads alike they are refused, else the name takes the new case.
        const bool caseOnly = forceCaseOnly || (rename && pick(2) == 0);
        log += (rename ? (caseOnly ? "rename (case) " : "rename ") : "edit ") + joined(path) + "; ";
        if (rename) took(caseOnly ? "rename (letter case only)" : "rename");
        tookPath(path);
        const int row = rowShowing(path);
        ASSERT_GE(row, 0);
        tapRowIcon(row);
        ASSERT_TRUE(tapLabel("Edit"));
        ui::NavigationController* page = list().editorPage();
        ASSERT_NE(page, nullptr);
        ui::ViewController* screen = page->viewControllers().front().get();
        const std::string renamed = caseOnly ? otherCase(path.back()) : path.back() + "r";
        const Path parent(path.begin(), path.end() - 1);
        const bool taken = model.otherNamesake(path, renamed, isCategory) != nullptr;
        if (isCategory) {
            auto* editor = dynamic_cast<EditDirFormulaViewController*>(screen);
            ASSERT_NE(editor, nullptr);
            // The category editor shows the row's category.
            ASSERT_EQ(editor->m_pEditFormulaName()->text(), path.back());
            if (!rename) {
                ASSERT_TRUE(tapLabel("Back"));
                return;
            }
            host->snapshot();  // the field laid out where a frame shows it
            if (!editor->m_pEditFormulaName()->isFirstResponder()) {
                ASSERT_TRUE(host->tap(editor->m_pEditFormulaName()));
            }
            if (caseOnly) {
                host->pressKey(ui::Key::SelectAll);
                typeByKeys(renamed);
            } else {
                host->pressKey(ui::Key::End);
                host->typeText("r");
            }
            ASSERT_TRUE(tapLabel("Done"));
        } else {
            auto* editor = dynamic_cast<EditFormulaViewController*>(screen);
            ASSERT_NE(editor, nullptr);
            // The formula editor of the user's book shows the row's path.
            ASSERT_EQ(editor->m_pForm1()->m_pEditFormulaName()->text(), joined(path));
            if (!rename) {
                ASSERT_TRUE(tapLabel("Back"));
                return;
            }
            ASSERT_TRUE(host->tap(editor->m_pForm1()->m_pEditFormulaName()));
            if (caseOnly) {
                host->pressKey(ui::Key::SelectAll);
                typeByKeys(joined(parent) + (parent.empty() ? "" : "/") + renamed);
            } else {
                host->pressKey(ui::Key::End);
                host->typeText("r");
            }
            tapDone();
        }
        if (taken) {
            ASSERT_NE(alert(), nullptr) << "a namesake's name was taken";
            took("rename refused");
            // The refusal names the sibling that holds the name.
            EXPECT_NE(alert()->message().find("\"" + model.otherNamesake(path, renamed, isCategory)->name + "\""),
                      std::string::npos)
                << alert()->message();
            ASSERT_TRUE(tapLabel("OK"));
            ASSERT_TRUE(tapLabel("Back"));
            // The name typed is work the editor asks about before it goes.
            if (alert()) {
                ASSERT_TRUE(tapLabel("Discard"));
            }
            return;
        }
        model.find(path)->name = renamed;
    }
    void move(const Path& path) {
        const bool isCategory = model.find(path)->category;
        // A destination outside the moved item: the book's top level or a
        // category, reached through the explorer's rows, now and then by a
        // detour into a category and "..".
        std::vector<Path> destinations{{}};
        for (const Path& p : model.below({}))
            if (model.find(p)->category && !(isCategory && p.size() >= path.size() && std::equal(path.begin(), path.end(), p.begin())))
                destinations.push_back(p);
        // A place where two siblings read like the moved item and neither is
        // named exactly so: which one a replace would take is not the
        // model's to say.
        std::erase_if(destinations, [&](const Path& p) {
            return model.namesakes(p, path.back(), isCategory) > 1 &&
                   model.namesake(p, path.back(), isCategory)->name != path.back();
        });
        // Half the time, when there is one, a place holding a namesake: the
        // replace question and its answers come up often.
        std::vector<Path> withNamesake;
        for (const Path& p : destinations)
            if (const ModelNode* other = model.namesake(p, path.back(), isCategory);
                other && p != Path(path.begin(), path.end() - 1))
                withNamesake.push_back(p);
        // A category always, when there is one: its question says a count.
        const std::vector<Path>& choices =
            !withNamesake.empty() && (isCategory || pick(2) == 0) ? withNamesake : destinations;
        const Path to = choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))];
        const bool answerYes = pick(2) == 0;
        log += "move " + joined(path) + " to /" + joined(to) + "; ";
        took("move");
        tookPath(path);
        const int row = rowShowing(path);
        ASSERT_GE(row, 0);
        tapRowIcon(row);
        ASSERT_TRUE(tapLabel("Move"));
        ASSERT_NE(explorer(), nullptr);
        tapExplorerRow("User Define");
        for (const std::string& level : to) tapExplorerRow(level);
        if (ModelNode* at = model.find(to); pick(3) == 0) {
            for (const ModelNode& child : at->children)
                if (child.category && !(isCategory && child.name == path.back() && to.size() + 1 == path.size())) {
                    log += "(via " + child.name + " and ..) ";
                    tapExplorerRow(child.name);
                    tapExplorerRow("..");
                    break;
                }
        }
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tapLabel("Choose"));
        // The place it stands in: said, and nothing changes.
        if (to == Path(path.begin(), path.end() - 1)) {
            ASSERT_NE(alert(), nullptr) << "a move to its own place said nothing";
            log += "(already there) ";
            ASSERT_TRUE(tapLabel("OK"));
            if (explorer()) {
                ASSERT_TRUE(tapLabel("Back"));
            }
            return;
        }
        const ModelNode* namesake = model.namesake(to, path.back(), isCategory);
        if (!namesake) {
            ModelNode moved = model.detach(path);
            model.find(to)->children.push_back(std::move(moved));
            return;
        }
        ASSERT_NE(alert(), nullptr) << "no replace question";
        // The question names the item that goes as it is spelled, which may
        // differ from the moved one's in letter case.
        EXPECT_NE(alert()->message().find("\"" + namesake->name + "\""), std::string::npos)
            << alert()->message() << "\n" << log;
        if (namesake->name != path.back()) took("replace a namesake spelled in other case");
        // A category's replace says what goes with it, at any depth, by kind.
        if (isCategory) {
            const std::string held = BookModel::heldPhrase(*namesake);
            const std::string said = held.empty() ? "Replace the empty category" : "deletes all it holds: " + held + ".";
            EXPECT_NE(alert()->message().find(said), std::string::npos) << alert()->message() << "\n" << log;
            ++replacedCategories;
        }
        log += answerYes ? "(replace: Yes) " : "(replace: No) ";
        took(answerYes ? "move: replace Yes" : "move: replace No");
        ASSERT_TRUE(tapLabel(answerYes ? "Yes" : "No"));
        if (!answerYes) {
            ASSERT_TRUE(tapLabel("Back"));
            return;
        }
        Path namesakePath = to;
        namesakePath.push_back(namesake->name);
        if (namesakePath == path) return;  // the item itself: nothing changes
        if (BookModel::starsIn(*namesake) > 0) took("a star gone with a replaced namesake or category");
        ModelNode moved = model.detach(path);
        model.detach(namesakePath);
        model.find(to)->children.push_back(std::move(moved));
        // A category shown or searched in that went with the namesake: the
        // list goes back to the books.
        if (inBook && !model.find(shown)) {
            shown.clear();
            inBook = false;
        }
        if (searching && !searchAtBooks && !model.find(searchBase)) searchAtBooks = true, searchBase.clear();
    }

    // One step chosen among those open to the user now.
    void step() {
        std::vector<std::function<void()>> steps;
        const std::vector<Path> rows = actionablePaths();
        if (!searching && !inBook) steps.push_back([&] { openBook(); });
        // Searches and their hits come often: opening a hit and coming back
        // is where the list can lose track of the category it shows.
        for (int i = 0; i < (searching ? 1 : 2); ++i)
            steps.push_back([&] { runSearch(kSearchTexts[pick(static_cast<int>(std::size(kSearchTexts)))]); });
        if (searching) steps.insert(steps.end(), 2, [&] { emptySearch(); });
        if (searching || inBook) steps.push_back([&] { up(); });
        if (!rows.empty()) {
            const Path path = rows[static_cast<std::size_t>(pick(static_cast<int>(rows.size())))];
            const bool isCategory = model.find(path)->category;
            steps.push_back([&, path, isCategory] { isCategory ? openCategory(path) : openFormula(path); });
            steps.push_back([&, path, isCategory] { isCategory ? openCategory(path) : openFormula(path); });
            if (!isCategory) steps.insert(steps.end(), 2, [&, path] { star(path); });
            steps.push_back([&, path] { edit(path); });
            steps.push_back([&, path] { move(path); });
            steps.push_back([&, path] { move(path); });
            if (pick(2) == 0) steps.push_back([&, path] { remove(path); });
            // An item in a category with a sibling spelled in other letter
            // case ("Qe" and "qe") is removed or moved more often: its row
            // must act on its own path, never on the namesake's twin.
            if (inNamesakeSibling(path)) {
                steps.push_back([&, path] { move(path); });
                steps.push_back([&, path] { remove(path); });
            }
            // An empty category removed now and then: its question counts
            // no formula.
            if (isCategory && BookModel::formulasIn(*model.find(path)) == 0)
                steps.push_back([&, path] { remove(path); });
            // A starred formula removed now and then, or a category that
            // holds one: its star must go too.
            if (model.find(path)->starred || (isCategory && BookModel::starsIn(*model.find(path)) > 0))
                steps.push_back([&, path] { remove(path); });
            // A rename in letter case alone onto a namesake's name: refused.
            if (model.otherNamesake(path, otherCase(path.back()), isCategory))
                steps.push_back([&, path] { edit(path, true); });
        }
        steps[static_cast<std::size_t>(pick(static_cast<int>(steps.size())))]();
    }
};

int fromEnvironment(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

TEST_F(FormulaListModelAppTest, RandomWalksActOnTheRowTappedAndKeepTheBookAsTheModelSays) {
    const int walks = fromEnvironment("ZORVEX_FORMULA_WALKS", 6);
    const int steps = fromEnvironment("ZORVEX_FORMULA_WALK_STEPS", 40);
    const int seed = fromEnvironment("ZORVEX_FORMULA_WALK_SEED", 90);
    int taken = 0;
    for (int walk = 0; walk < walks; ++walk) {
        if (walk > 0) {
            TearDown();
            SetUp();
        }
        random.seed(static_cast<std::uint32_t>(seed + walk));
        SCOPED_TRACE("walk " + std::to_string(walk) + " of seed " + std::to_string(seed + walk));
        ASSERT_NO_FATAL_FAILURE(startWalk());
        ASSERT_NO_FATAL_FAILURE(check());
        for (int i = 0; i < steps; ++i) {
            ASSERT_NO_FATAL_FAILURE(step()) << log;
            ASSERT_NO_FATAL_FAILURE(check());
            ++taken;
        }
    }
    std::printf("formula list walks: %d walks, %d steps, %d category replace questions\n", walks, taken,
                replacedCategories);
    for (const char* branch : kBranches) std::printf("  %s: %d\n", branch, branches[branch]);
    // A branch a walk never reached checked nothing of it.
    EXPECT_GT(replacedCategories, 0) << "no category replace question: EMPTY";
    for (const char* branch : kBranches) EXPECT_GT(branches[branch], 0) << branch << ": EMPTY";
}

}  // namespace
