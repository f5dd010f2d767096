/*
 * Applies random removals, renames and additions to the book store and checks each outcome against
 * in-memory records kept per book. Run reads that model from disk once; each step then snapshots
 * the state, perhaps arms a failure, and lets a step method act on the store. A step method edits
 * the model's records only after the store reports success, so after an injected failure the model
 * still describes the old state and CheckInvariants serves both outcomes. One generator is passed
 * by reference through all steps, so adding, dropping or reordering a draw changes what a given
 * seed does.
 */
#include "commit_harness.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "foundation/replace_files.h"
#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "store/book_commit.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

namespace formula_test {

using foundation::Array;

namespace {

// The type is part of the key so that a formula and a category of the same name in one place stay
// two different items.
std::string key(const std::string& trace, const std::string& name, std::uint32_t type) {
    return trace + "|" + name + "|" + std::to_string(type);
}

// Sorting lets lists built in different orders compare equal. Duplicates stay in the vector, so a
// record stored twice still shows up as a difference.
std::vector<std::string> keysOf(const std::vector<CommitHarness::ModelRecord>& records) {
    std::vector<std::string> keys;
    for (const auto& r : records) keys.push_back(key(r.trace, r.name, r.type));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Library items of a book as keys.
std::vector<std::string> libraryKeys(const QMFormulaDictionary& root, const std::string& book) {
    std::vector<std::string> keys;
    for (const auto& v : root.formulaChildArray().value_or(Array())) {
        auto item = FormulaItemFromValue(v);
        if (!item || item->formulaName() != book) continue;
        // The trace travels with each category on an explicit stack, starting at "/" below the
        // book item, which gets no key itself. A category "A" found there is keyed with trace "/"
        // and its children with "/A/".
        std::vector<std::pair<QMFormulaDictionary, std::string>> pending{{*item, "/"}};
        while (!pending.empty()) {
            auto [category, trace] = pending.back();
            pending.pop_back();
            for (const auto& c : category.formulaChildArray().value_or(Array())) {
                auto child = FormulaItemFromValue(c);
                if (!child) continue;
                const std::string name = child->formulaName().value_or("");
                const std::uint32_t type = FormulaNodeTypeForType(child->formulaType());
                keys.push_back(key(trace, name, type));
                if (type == kFormulaNodeCategory) pending.push_back({*child, trace + name + "/"});
            }
        }
    }
    // The stack visits categories in another order than the book file lists them, so the keys are
    // comparable only once sorted.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Collects the UUIDs of the root and everything below it. An item without a UUID adds nothing, but
// its children are still visited.
void allUUIDs(const QMFormulaDictionary& root, std::set<std::string>& out) {
    std::vector<QMFormulaDictionary> pending{root};
    while (!pending.empty()) {
        QMFormulaDictionary item = pending.back();
        pending.pop_back();
        if (auto uuid = item.formulaUUID()) out.insert(*uuid);
        for (const auto& v : item.formulaChildArray().value_or(Array()))
            if (auto child = FormulaItemFromValue(v)) pending.push_back(*child);
    }
}

// The level is the number of slashes: "/" gives 1 for a top-level item and "/A/B/" gives 3.
int levelOf(const std::string& trace) { return static_cast<int>(std::count(trace.begin(), trace.end(), '/')); }

// Injects one failure of the staged writes or the renames.
void injectFailure(std::mt19937& random) {
    // A failing step expects its action to fail, so the chosen failure must be met within a single
    // commit. Raising the bounds of 5 and 6 beyond the writes and renames one commit makes would
    // turn failing steps into reported errors.
    if (random() % 2) {
        foundation::setStagedWriteFailureForTesting(1 + static_cast<int>(random() % 5));
    } else {
        const int n = 1 + static_cast<int>(random() % 6);
        // The counter is shared so that copies of the callback count together; an int captured by
        // value would start again in each copy.
        auto calls = std::make_shared<int>(0);
        // Only the n-th rename fails. Those before and after it reach std::rename, so any later
        // renames needed to put files back still work.
        foundation::setAtomicRenameForTesting([calls, n](const char* from, const char* to) {
            return ++*calls == n ? -1 : std::rename(from, to);
        });
    }
}

// Both hooks are reset because the caller does not know which of the two injectFailure armed.
void clearFailures() {
    foundation::setStagedWriteFailureForTesting(0);
    foundation::setAtomicRenameForTesting({});
}

}  // namespace

// The order matters: steps pick a book by random index, so reordering the names changes what a
// fixed seed does.
const std::vector<std::string>& CommitHarness::Books() {
    static const std::vector<std::string> books{"Math", "Optics", "Finance"};
    return books;
}

int CommitHarness::StepsFromEnvironment(int fallback) {
    const char* text = std::getenv("ZORVEX_HARNESS_STEPS");
    // atoi gives 0 for text that is no number, so an unset variable, "abc", "0" and negative
    // values all lead to the fallback, while "200" runs 200 steps.
    const int steps = text ? std::atoi(text) : 0;
    return steps > 0 ? steps : fallback;
}

CommitHarness::Model CommitHarness::ReadModel() const {
    Model model;
    for (const std::string& book : Books()) {
        std::vector<_fornode> list;
        ReadBookNodes(book, list, false);
        const std::vector<std::string> traces = DeriveTraces(list);
        // Trace i belongs to list entry i. The model keeps its own strings, so it stays valid
        // after the list is cleared below.
        for (std::size_t i = 0; i < list.size(); ++i)
            model[book].push_back({traces[i], list[i].m_szNodeName, list[i].m_uiNodeType});
        ClearNodeList(list);
    }
    return model;
}

// Compares the model with the book's records, its tree and the library in memory. An ASSERT leaves
// only this method, so Run has to look for failures itself afterwards.
void CommitHarness::CheckInvariants(const Model& model, const std::string& where) const {
    const FormulaModuleState& state = formulaModuleState();
    const QMFormulaDictionary root = state.m_pFormulaEngine->root();
    for (const std::string& book : Books()) {
        const auto expected = keysOf(model.at(book));
        // No item lost or duplicated, in the book and in the library.
        ASSERT_EQ(BookKeys(book).size(), expected.size()) << where << " " << book;
        // BookKeys gives only trace and name, so the list is read again to compare the types too.
        std::vector<_fornode> list;
        ASSERT_TRUE(ReadBookNodes(book, list, false).ok()) << where;
        const std::vector<std::string> traces = DeriveTraces(list);
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < list.size(); ++i) keys.push_back(key(traces[i], list[i].m_szNodeName, list[i].m_uiNodeType));
        ClearNodeList(list);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, expected) << where << " " << book;
        EXPECT_EQ(libraryKeys(root, book), expected) << where << " " << book;
        // Traces are the parents' paths and levels the depths.
        CTreeDataFormula tree;
        ASSERT_TRUE(ReadBookTree(book, tree).ok()) << where;
        std::vector<std::pair<const CTreeNode*, int>> pending;
        // The root is not checked itself. Its children start at depth 1; a sibling keeps the depth
        // and a child adds one, so a node with trace "/A/" must be at depth 2.
        if (tree.m_pRoot->m_pChild) pending.push_back({tree.m_pRoot->m_pChild, 1});
        while (!pending.empty()) {
            auto [node, depth] = pending.back();
            pending.pop_back();
            EXPECT_EQ(node->m_strTrace, CTreeDataFormula::GetNodePath(node->m_pParent)) << where;
            EXPECT_EQ(node->m_nLevelNode, depth) << where;
            EXPECT_EQ(levelOf(node->m_strTrace), depth) << where;
            if (node->m_pNext) pending.push_back({node->m_pNext, depth});
            if (node->m_pChild) pending.push_back({node->m_pChild, depth + 1});
        }
    }
    // The library copy on disk is memory.
    if (auto copy = QMFormulaDictionary::initFormulaWithContentsOfFile(DocumentsLibraryPath())) {
        // Compared only when a library copy could be read from the documents folder.
        EXPECT_EQ(copy->dictionary(), root.dictionary()) << where;
    }
    // Favourites and history point at items that exist; the migrated one stays.
    std::set<std::string> library;
    allUUIDs(root, library);
    for (const QMFormulaDictionary* list : {&state.m_pFavoritesRoot, &state.m_pHistoryRoot})
        for (const std::string& uuid : UUIDsOf(*list))
            EXPECT_TRUE(library.count(uuid) || uuid == uuids.migrated) << where << " " << uuid;
    // The loop above would also pass if the migrated entry had vanished, so its presence is
    // checked separately.
    EXPECT_TRUE(UUIDsOf(state.m_pFavoritesRoot).count(uuids.migrated)) << where;
}

namespace {

// The records an action on `picked` takes, as the book store tells items
// apart: the picked record's name byte for byte (a namesake differing only in
// letter case is another item), its trace and the paths below a category
// ignoring ASCII case in the enclosing categories.
template <typename Record>
bool isPicked(const Record& r, const Record& picked) {
    return r.type == picked.type && r.name == picked.name && AsciiCaseEqual(r.trace, picked.trace);
}
template <typename Record>
bool isBelowPicked(const Record& r, const Record& picked) {
    // A trace shorter than the picked one cannot lie below it, and the check also keeps the second
    // substr from throwing on a position past the end.
    if (picked.type != kFormulaNodeCategory || r.trace.size() < picked.trace.size()) return false;
    // With "B" picked in "/A/", a record with trace "/A/B/C/" leaves "B/C/", which starts with
    // "B/" and matches. "/A/Bc/" does not, thanks to the slash, and neither does the picked
    // record, whose remainder is empty.
    return AsciiCaseEqual(std::string_view(r.trace).substr(0, picked.trace.size()), picked.trace) &&
           std::string_view(r.trace).substr(picked.trace.size()).starts_with(picked.name + "/");
}

}  // namespace

bool CommitHarness::removeStep(std::mt19937& random, Model& model, bool failing) {
    std::vector<std::string> filled;
    for (const std::string& b : Books())
        if (!model[b].empty()) filled.push_back(b);
    // With nothing left to remove the step becomes an addition. Its number lies between -1 and
    // -1000, so the name cannot clash with the ones Run numbers from 0 upwards.
    if (filled.empty()) return addStep(random, model, failing, -1 - static_cast<int>(random() % 1000));
    const std::string book = filled[random() % filled.size()];
    auto& records = model[book];
    // A copy, not a reference: erase_if below moves records about while its condition still
    // compares them with the picked one.
    const ModelRecord picked = records[random() % records.size()];
    lastStep_ = "remove " + book + " " + picked.trace + picked.name + " " + std::to_string(picked.type);
    FORMULA_NODE_INFO item = Info(book, picked.trace, picked.name, picked.type, levelOf(picked.trace));
    const int result = RemoveItemFromBook(item);
    lastStep_ += " gave " + std::to_string(result) + (failing ? " while failing" : "");
    // The store answers 1 for success and 0 for failure. While failing, 0 is the wanted answer and
    // the model is left alone.
    if (failing) return result == 0;
    if (result != 1) return false;
    std::erase_if(records, [&](const ModelRecord& r) { return isPicked(r, picked) || isBelowPicked(r, picked); });
    return true;
}

bool CommitHarness::renameStep(std::mt19937& random, Model& model, bool failing, int step) {
    std::vector<std::string> filled;
    for (const std::string& b : Books())
        if (!model[b].empty()) filled.push_back(b);
    if (filled.empty()) return addStep(random, model, failing, -1 - static_cast<int>(random() % 1000));
    const std::string book = filled[random() % filled.size()];
    auto& records = model[book];
    const ModelRecord picked = records[random() % records.size()];
    const int level = levelOf(picked.trace);
    lastStep_ = "rename " + book + " " + picked.trace + picked.name + " " + std::to_string(picked.type);
    FORMULA_NODE_INFO was = Info(book, picked.trace, picked.name, picked.type, level);
    // The step number keeps new names apart within a run, so a rename does not collide with an
    // earlier one.
    const std::string newName = "Renamed " + std::to_string(step);
    FORMULA_NODE_INFO now = Info(book, picked.trace, newName, picked.type, level);
    // A formula's new record gets its own copies of the description and detail, and the name
    // inside the description has to follow the new one. Categories go without either.
    if (picked.type != kFormulaNodeCategory && LocateBookRecord(was) == LocateResult::Found) {
        CopyFormulaDes(&now.m_NodeInfo.pFormulasDes, was.m_NodeInfo.pFormulasDes);
        CopyFormulaDetail(&now.m_NodeInfo.pFormulasDet, was.m_NodeInfo.pFormulasDet);
        if (now.m_NodeInfo.pFormulasDes) now.m_NodeInfo.pFormulasDes->m_strName = newName;
    }
    const int result = UpdateNodeInBook(was, now);
    // Both records own their description and detail, so they are freed here, ahead of the returns
    // below.
    for (FORMULA_NODE_INFO* info : {&was, &now}) {
        DeleteFormulaDes(&info->m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&info->m_NodeInfo.pFormulasDet);
    }
    if (failing) return result == 0;
    if (result != 1) return false;
    // Renaming "B" in "/A/" at step 7 turns the trace "/A/B/C/" into "/A/Renamed 7/C/". Cutting by
    // the old path's length also works where the trace differs in letter case, since ASCII case
    // does not change the length.
    const std::string oldPath = picked.trace + picked.name + "/";
    const std::string newPath = picked.trace + newName + "/";
    for (ModelRecord& r : records) {
        if (isPicked(r, picked))
            r.name = newName;
        else if (isBelowPicked(r, picked))
            r.trace = newPath + r.trace.substr(oldPath.size());
    }
    return true;
}

bool CommitHarness::addStep(std::mt19937& random, Model& model, bool failing, int step) {
    const std::string& book = Books()[random() % Books().size()];
    lastStep_ = "add to " + book;
    CTreeDataFormula tree;
    if (!ReadBookTree(book, tree).ok()) return false;
    // A new formula at the top level or inside a random top-level category.
    CTreeNode* parent = tree.m_pRoot;
    std::vector<CTreeNode*> categories;
    for (CTreeNode* c = tree.m_pRoot->m_pChild; c; c = c->m_pNext)
        if (c->m_uiNodeType == kFormulaNodeCategory) categories.push_back(c);
    // The second draw happens only if the book has a top-level category, so the random sequence
    // depends on the book's contents as well as on the seed.
    if (!categories.empty() && random() % 2) parent = categories[random() % categories.size()];
    const std::string name = "New " + std::to_string(step);
    lastStep_ = "add " + book + " " + name;
    _fornode record{};
    CopyTextToField(record.m_szNodeName, kNodeNameSize, name);
    record.m_uiNodeType = kFormulaNodeCalculable;
    record.m_nLevelNode = parent == tree.m_pRoot ? 1 : parent->m_nLevelNode + 1;
    const std::string trace = CTreeDataFormula::GetNodePath(parent);
    CopyTextToField(record.m_szTrace, kTraceSize, trace);
    // The record only borrows the addresses of these two locals, so they have to live until the
    // tree is saved and are not passed to the delete functions.
    _tag_formula_des des;
    des.m_strName = name;
    des.m_strMime = "y = 2 x";
    _tag_formula_detail det;
    det.m_nParamCount = 2;
    det.m_arrParameters[0] = {"y", "result", "y", "m", "0"};
    det.m_arrParameters[1] = {"x", "input", "x", "m", "0"};
    // One expression per parameter in the same order: y is 2*x and x is y/2. The parameter count
    // above has to match the array slots filled.
    det.m_vecFormulas = {"2*x", "y/2"};
    record.pFormulasDes = &des;
    record.pFormulasDet = &det;
    tree.InsertNode(parent, record);
    const bool saved = SaveBookTree(tree, book);
    if (failing) return !saved;
    if (!saved) return false;
    // Appending is enough wherever the tree placed the node, because the keys are sorted before
    // they are compared.
    model[book].push_back({trace, name, kFormulaNodeCalculable});
    return true;
}

void CommitHarness::Run(std::uint32_t seed, int steps) {
    // Printed before any work, so a run that crashes still leaves the seed needed to repeat it.
    std::printf("commit harness: seed %u, %d steps\n", seed, steps);
    std::mt19937 random(seed);
    Model model = ReadModel();
    CheckInvariants(model, "start");
    for (int step = 0; step < steps; ++step) {
        const bool failing = random() % 4 == 0;
        const auto files = FolderSnapshot(home.home.str());
        // Deep copies are taken before the failure is armed, so that nothing the step changes in
        // the live dictionaries can reach them.
        const auto library = formulaModuleState().m_pFormulaEngine->root().dictionary().deepCopy();
        const auto favourites = formulaModuleState().m_pFavoritesRoot.dictionary().deepCopy();
        const auto history = formulaModuleState().m_pHistoryRoot.dictionary().deepCopy();
        if (failing) injectFailure(random);
        bool done = false;
        lastStep_ = "nothing";
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
        switch (random() % 3) {
            case 0: done = removeStep(random, model, failing); break;
            case 1: done = renameStep(random, model, failing, step); break;
            default: done = addStep(random, model, failing, step); break;
        }
        // Cleared before the checks, so that neither they nor the next step run into a hook left
        // over from this one.
        clearFailures();
        // "Done" means the step ended as expected, which for a failing step is a refused edit.
        EXPECT_TRUE(done) << where << (failing ? " (failing)" : "") << " " << lastStep_;
        if (failing) {
            // A failed commit must leave everything as it was: the files, the library, the
            // favourites and the history.
            EXPECT_EQ(FolderSnapshot(home.home.str()), files) << where;
            EXPECT_EQ(formulaModuleState().m_pFormulaEngine->root().dictionary(), library) << where;
            EXPECT_EQ(formulaModuleState().m_pFavoritesRoot.dictionary(), favourites) << where;
            EXPECT_EQ(formulaModuleState().m_pHistoryRoot.dictionary(), history) << where;
        }
        CheckInvariants(model, where);
        // Stops at the first failure, since the model and the store may differ from here on and
        // later reports would only repeat that.
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) return;
    }
}

}  // namespace formula_test
