// The commit harness, extended with the list's side of a change and with the
// answers to the replace question: seeded random edits and removals driven
// through the list refresh, and replacements answered "YES" or "NO", with
// injected write and rename failures. After every step the harness's own
// invariants hold, and so do the list's: the open book's tree is its book
// file, and every row shown is a node of that tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "commit_harness.h"
#include "explorer/tree_view.h"
#include "foundation/replace_files.h"
#include "library/module_state.h"
#include "move_stand_in.h"
#include "screens/list_refresh.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/alert_view.h"

namespace {

using formula_test::CommitHarness;

// The level of an item is the number of slashes in the trace of the category it lies in: "/" gives
// 1 for a top-level item, "/A/b/" gives 3.
int levelOf(const std::string& trace) { return static_cast<int>(std::count(trace.begin(), trace.end(), '/')); }

// Reduces a tree to sorted "trace|name" strings, so that two trees compare equal whatever the
// order of siblings. The strings are copies and have to be made before ClearNodeList releases the
// collected records. The type is not part of the key.
std::vector<std::string> treeKeys(const CTreeDataFormula& tree) {
    std::vector<_fornode> records;
    CTreeDataFormula::CollectSubtree(&records, tree.m_pRoot->m_pChild);
    std::vector<std::string> keys;
    for (const _fornode& r : records) keys.push_back(std::string(r.m_szTrace) + "|" + r.m_szNodeName);
    ClearNodeList(records);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// For records whose description and detail belong to the caller. Call it before such a record is
// assigned over, because the assignment copies the pointers and loses the old ones.
void freeInfo(FORMULA_NODE_INFO& info) {
    DeleteFormulaDes(&info.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&info.m_NodeInfo.pFormulasDet);
}

// Each step changes the book through the code under test and then makes the same change to the
// model by hand, so that files, open tree, shown rows and legacy lists can be checked against it.
// A step returns true when the outcome was one it expects, which includes refusals and, with a
// failure injected, a failed commit. Whether something was written is reported separately, in
// committed_.
class ExplorerHarness : public CommitHarness {
protected:
    void RunListSteps(std::uint32_t seed, int steps) {
        // Printed before the first draw, so that a failed random run can be repeated with its
        // seed.
        std::printf("explorer harness: seed %u, %d steps\n", seed, steps);
        std::mt19937 random(seed);
        FormulaModuleState& state = formulaModuleState();
        ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
        // Read from the files once. From here on the steps keep the model up to date themselves;
        // reading it again after a step would hide a wrong write.
        Model model = ReadModel();
        // The legacy lists start with some formulas of every book. (A
        // category's own entry keeps its old name when it is renamed.)
        for (const auto& [book, records] : model)
            for (std::size_t i = 0; i < records.size(); i += 3) {
                if (records[i].type == kFormulaNodeCategory) continue;
                // Every third record is taken, and odd positions go to the history, even ones to
                // the favourites: record 0 becomes a favourite, 3 a history entry, 6 a favourite
                // again.
                FORMULA_NODE_INFO entry = Info(book, records[i].trace, records[i].name, records[i].type, levelOf(records[i].trace));
                (i % 2 ? state.m_vecHistory : state.m_vecFavorites).push_back(entry);
            }
        for (int step = 0; step < steps; ++step) {
            const bool failing = random() % 4 == 0;
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            // Tree and folder are both recorded before the step, as a step whose commit fails has
            // to leave both as they were.
            const auto openBefore = treeKeys(*state.m_pOpenBookTree);
            const auto files = formula_test::FolderSnapshot(home.home.str());
            step_ = "nothing";
            if (failing) {
                if (random() % 2) {
                    // Picks the staged write that fails, from the first to the fourth. A step that
                    // stages fewer writes than that is not hit and commits normally.
                    foundation::setStagedWriteFailureForTesting(1 + static_cast<int>(random() % 4));
                } else {
                    // The counter is shared because std::function copies its target; with a plain
                    // int by value each copy would count on its own. With n = 3 the first two
                    // renames really happen and the third reports -1, which tests undoing a commit
                    // that is half done.
                    auto calls = std::make_shared<int>(0);
                    const int n = 1 + static_cast<int>(random() % 5);
                    foundation::setAtomicRenameForTesting(
                        [calls, n](const char* from, const char* to) { return ++*calls == n ? -1 : std::rename(from, to); });
                }
            }
            bool done = false;
            switch (random() % 4) {
                case 0: done = editStep(random, model, failing, step); break;
                case 1: done = removeStep(random, model, failing); break;
                case 2: done = replaceStep(random, model, failing); break;
                default: done = moveStep(random, model, failing); break;
            }
            // Both injections are switched off before the checks, whether or not they were hit, so
            // that a leftover failure cannot strike the checks or a later step.
            foundation::setStagedWriteFailureForTesting(0);
            foundation::setAtomicRenameForTesting({});
            EXPECT_TRUE(done) << where << (failing ? " (failing) " : " ") << step_;
            if (committed_) ++committedSteps_;
            if (failing && committed_) {
                // The injected failure did not hit this step's commit: the
                // step went through, and the model followed it.
            } else if (failing) {
                // Also reached by a step that returned early without writing, where nothing should
                // have changed either.
                EXPECT_EQ(formula_test::FolderSnapshot(home.home.str()), files) << where << " " << step_;
                EXPECT_EQ(treeKeys(*state.m_pOpenBookTree), openBefore) << where << " " << step_;
            }
            CheckInvariants(model, where + " " + step_);
            // The open tree is compared with one read from the file just now, so a change made
            // only in memory or only on disk shows up here.
            EXPECT_EQ(treeKeys(*state.m_pOpenBookTree), treeKeysOfBook(state.m_strCurrentBook)) << where << " " << step_;
            // Search results can come from other books, so their rows need not be nodes of the
            // open book's tree and are left out.
            if (!ListShowsSearchResults()) {
                for (const _fornode& row : state.m_vecShownNodes)
                    EXPECT_NE(state.m_pOpenBookTree->FindNode(row), nullptr) << where << " " << step_ << " row " << row.m_szNodeName;
            }
            // Every legacy favourite and history entry still names an item.
            for (const auto* list : {&state.m_vecFavorites, &state.m_vecHistory})
                for (const FORMULA_NODE_INFO& entry : *list)
                    EXPECT_TRUE(resolves(model, entry)) << where << " " << step_ << " entry " << entry.m_szBook << ":"
                                                        << entry.m_NodeInfo.m_szTrace << entry.m_NodeInfo.m_szNodeName;
            // Stops at the first failure. Later steps would start from a state already known to be
            // wrong, and their messages would bury the one that counts.
            if (HasFailure()) return;
        }
        std::printf("explorer harness: %d of %d steps committed\n", committedSteps_, steps);
    }

private:
    // An entry counts as found when book, trace and name agree without regard to case and the type
    // is equal. The type matters because a formula and a category may carry the same name in the
    // same place.
    static bool resolves(Model& model, const FORMULA_NODE_INFO& entry) {
        for (auto& [book, records] : model) {
            if (!AsciiCaseEqual(book, entry.m_szBook)) continue;
            for (const ModelRecord& r : records)
                if (AsciiCaseEqual(r.trace, entry.m_NodeInfo.m_szTrace) && AsciiCaseEqual(r.name, entry.m_NodeInfo.m_szNodeName) &&
                    r.type == entry.m_NodeInfo.m_uiNodeType)
                    return true;
        }
        return false;
    }

    static std::vector<std::string> treeKeysOfBook(const std::string& book) {
        CTreeDataFormula tree;
        ReadBookTree(book, tree);
        return treeKeys(tree);
    }

    // Items whose names differ only in case cannot be told apart in the
    // book's records; the list refuses to edit or move them.
    static bool hasCaseTwin(const std::vector<ModelRecord>& records, const ModelRecord& item) {
        for (const ModelRecord& r : records)
            if (r.type == item.type && r.trace == item.trace && r.name != item.name && AsciiCaseEqual(r.name, item.name))
                return true;
        return false;
    }

    // The list shows the item's category of the open book: its rows, and the
    // row of the item.
    int showCategoryOf(const ModelRecord& item) {
        FormulaModuleState& state = formulaModuleState();
        // Clears the rows of the previous step first, since GetChildList is given the same vector
        // to fill below.
        ClearNodeList(state.m_vecShownNodes);
        state.m_bSearchMode = 0;
        // Only the number of entries matters here, not their text: it has to match the depth of
        // the category shown. "/A/b/" has three slashes and so gets two entries, "/" gets none.
        state.m_vecOpenPath.assign(static_cast<std::size_t>(levelOf(item.trace) - 1), ".");
        const CTreeNode* parent = state.m_pOpenBookTree->m_pRoot;
        if (item.trace != "/") {
            _fornode category{};
            // Splits the trace of a category into its own name and the trace it lies in: "/A/b/"
            // loses its last slash, the last slash left is at index 2, and the result is the name
            // "b" in "/A/" at level 2.
            const std::string withoutSlash = item.trace.substr(0, item.trace.size() - 1);
            const std::size_t cut = withoutSlash.rfind('/');
            CopyTextToField(category.m_szNodeName, kNodeNameSize, withoutSlash.substr(cut + 1));
            CopyTextToField(category.m_szTrace, kTraceSize, withoutSlash.substr(0, cut + 1));
            category.m_uiNodeType = kFormulaNodeCategory;
            category.m_nLevelNode = levelOf(item.trace) - 1;
            parent = state.m_pOpenBookTree->FindNode(category);
            // The model knows the category but the tree does not. The -1 makes the calling step
            // return false, so the mismatch is reported and not passed over.
            if (!parent) return -1;
        }
        GetChildList(state.m_vecShownNodes, parent);
        for (std::size_t i = 0; i < state.m_vecShownNodes.size(); ++i) {
            const _fornode& row = state.m_vecShownNodes[i];
            // The match is exact in letter case, so that "A" is not taken for "a", and it includes
            // the type. The index returned is a position in the shown rows, which is what the
            // action row and the row removal use.
            if (row.m_szNodeName == item.name && row.m_uiNodeType == item.type) return static_cast<int>(i);
        }
        return -1;
    }

    // operator[] adds an empty list for a book the model does not have yet, so the result is never
    // null, but it may be empty and callers check for that.
    std::vector<ModelRecord>* openRecords(Model& model) { return &model[formulaModuleState().m_strCurrentBook]; }

    // A rename through an editor's commit, then the list's refresh.
    bool editStep(std::mt19937& random, Model& model, bool failing, int step) {
        committed_ = false;
        FormulaModuleState& state = formulaModuleState();
        std::vector<ModelRecord>& records = *openRecords(model);
        if (records.empty()) return true;
        // A copy, not a reference: the loop at the end of the step renames this very record while
        // it still compares the others with the old name and trace.
        const ModelRecord picked = records[random() % records.size()];
        // Set before the return, so that the step is described correctly even when it does
        // nothing.
        step_ = "edit " + picked.trace + picked.name + ": a twin in case, which the list refuses to edit";
        if (hasCaseTwin(records, picked)) return true;
        const int row = showCategoryOf(picked);
        step_ = "edit " + picked.trace + picked.name;
        if (row < 0) return false;
        state.m_nActionRow = row;
        FORMULA_NODE_INFO editing = Info(state.m_strCurrentBook, picked.trace, picked.name, picked.type, levelOf(picked.trace));
        const std::string newName = "Edited " + std::to_string(step);
        FORMULA_NODE_INFO edited = editing;
        CopyTextToField(edited.m_NodeInfo.m_szNodeName, kNodeNameSize, newName);
        if (picked.type != kFormulaNodeCategory && LocateBookRecord(editing) == LocateResult::Found) {
            // edited was copied before the record was located, so its pointers are reset and then
            // filled with deep copies. Both records can then be freed independently of each other.
            edited.m_NodeInfo.pFormulasDes = nullptr;
            edited.m_NodeInfo.pFormulasDet = nullptr;
            CopyFormulaDes(&edited.m_NodeInfo.pFormulasDes, editing.m_NodeInfo.pFormulasDes);
            CopyFormulaDetail(&edited.m_NodeInfo.pFormulasDet, editing.m_NodeInfo.pFormulasDet);
            // A formula carries its name a second time in its description, and both have to change
            // together.
            edited.m_NodeInfo.pFormulasDes->m_strName = newName;
        }
        const int result = UpdateNodeInBook(editing, edited);
        freeInfo(editing);
        // A result other than 1 means nothing was committed. Both records still belong to this
        // step and are freed here, and the outcome is acceptable only if a failure was injected.
        if (result != 1) {
            freeInfo(edited);
            return failing;
        }
        committed_ = true;
        // The selected item takes over the edited record with its pointers, which is why edited is
        // not freed on this path. The order matters: the old contents are freed before the
        // assignment, and the assignment precedes the refresh, which is passed only the old
        // identity and has to find the new one in the shared state.
        freeInfo(state.m_SelectedItemInfo);
        state.m_SelectedItemInfo = edited;
        UpdateListAfterEdit(Info(state.m_strCurrentBook, picked.trace, picked.name, picked.type, levelOf(picked.trace)));
        // The renamed item has to be on the same row as before, now with its new name.
        if (std::string(state.m_vecShownNodes[static_cast<std::size_t>(row)].m_szNodeName) != newName) return false;
        // The prefixes end in a slash, so renaming "a" does not touch what lies in "/ab/". With
        // "A" renamed in step 7, "/A/" becomes "/Edited 7/" and "/A/b/" becomes "/Edited 7/b/".
        const std::string oldPath = picked.trace + picked.name + "/", newPath = picked.trace + newName + "/";
        for (ModelRecord& r : records) {
            if (r.type == picked.type && r.name == picked.name && r.trace == picked.trace)
                r.name = newName;
            else if (picked.type == kFormulaNodeCategory && r.trace.starts_with(oldPath))
                r.trace = newPath + r.trace.substr(oldPath.size());
        }
        return true;
    }

    // The list's removal from the open book's tree, then its refresh.
    bool removeStep(std::mt19937& random, Model& model, bool failing) {
        committed_ = false;
        FormulaModuleState& state = formulaModuleState();
        std::vector<ModelRecord>& records = *openRecords(model);
        if (records.empty()) return true;
        // Copied because the record itself is erased from the model further down, while the
        // comparison there still needs its values.
        const ModelRecord picked = records[random() % records.size()];
        const int row = showCategoryOf(picked);
        step_ = "remove " + picked.trace + picked.name;
        if (row < 0) return false;
        FORMULA_NODE_INFO item = Info(state.m_strCurrentBook, picked.trace, picked.name, picked.type, levelOf(picked.trace));
        const DeleteResult result = state.m_pOpenBookTree->DeleteNode(item.m_NodeInfo, true);
        // Only a failed save is accepted, and only with a failure injected. Another result, such
        // as the node not being found, means that tree and model have drifted apart.
        if (result != DeleteResult::Removed) return failing && result == DeleteResult::SaveFailed;
        committed_ = true;
        UpdateFavHisAfterDeleteItem(item);
        if (!UpdateRowsAfterDeleteItem(row)) return false;
        const std::string path = picked.trace + picked.name + "/";
        // Removing a category takes along what lies below it, at whatever depth, so records are
        // matched by the start of their trace as well as by identity.
        std::erase_if(records, [&](const ModelRecord& r) {
            return (r.type == picked.type && r.name == picked.name && r.trace == picked.trace) ||
                   (picked.type == kFormulaNodeCategory && r.trace.starts_with(path));
        });
        return true;
    }

    // An item and the book it lies in.
    struct Place {
        std::string book;
        ModelRecord item;
    };
    // A move that meets a namesake, answered: in the open book, into
    // another book, or from the search over all books.
    bool replaceStep(std::mt19937& random, Model& model, bool failing) {
        committed_ = false;
        FormulaModuleState& state = formulaModuleState();
        // Collects ordered pairs of items of one type whose names agree without regard to case,
        // leaving out pairs in the same category of the same book. Each match can occur in both
        // directions, so either item may be the one that moves. Items with a twin in case are not
        // moved, though they can be the target.
        std::vector<std::pair<Place, Place>> pairs;
        for (const auto& [bookA, recordsA] : model)
            for (const ModelRecord& a : recordsA)
                for (const auto& [bookB, recordsB] : model)
                    for (const ModelRecord& b : recordsB)
                        if (a.type == b.type && AsciiCaseEqual(a.name, b.name) && !(bookA == bookB && a.trace == b.trace) &&
                            !hasCaseTwin(recordsA, a))
                            pairs.push_back({{bookA, a}, {bookB, b}});
        step_ = "replace: no namesakes";
        if (pairs.empty()) return true;
        // Moved item and namesake are copies, so the namesake can be exchanged below without
        // changing the model.
        auto [moved, namesake] = pairs[random() % pairs.size()];
        // Of names that differ only in case at the destination, the one
        // written as the moved item's is the namesake.
        for (const ModelRecord& r : model[namesake.book])
            if (r.trace == namesake.item.trace && r.type == moved.item.type && r.name == moved.item.name &&
                !(namesake.book == moved.book && r.trace == moved.item.trace))
                namesake.item = r;
        // Two answers out of three are "YES", as only those lead to a commit.
        const bool yes = random() % 3 != 0;
        step_ = std::string("replace ") + moved.book + ":" + moved.item.trace + moved.item.name + " onto " + namesake.book +
                ":" + namesake.item.trace + namesake.item.name + (yes ? " YES" : " NO");

        // The list's move choice, from the open book or from the search.
        const bool fromOpenBook = moved.book == state.m_strCurrentBook && random() % 2;
        freeInfo(state.m_SelectedItemInfo);
        state.m_SelectedItemInfo = Info(moved.book, moved.item.trace, moved.item.name, moved.item.type, levelOf(moved.item.trace));
        // A category needs no lookup; a formula gets its description and detail from the book's
        // record here.
        if (moved.item.type != kFormulaNodeCategory) LocateBookRecord(state.m_SelectedItemInfo);
        int row = -1;
        if (fromOpenBook) {
            row = showCategoryOf(moved.item);
            if (row < 0) return false;
            state.m_nActionRow = row;
        }
        state.m_nPendingMove = 0;
        // The explorer takes the search move only with mode 1 and an empty open path, so both are
        // set together. With mode 0 the path was already set when the category was shown.
        state.m_bSearchMode = fromOpenBook ? 0 : 1;
        if (!fromOpenBook) state.m_vecOpenPath.clear();
        // Clearing the vector alone would not release what the raw pointers refer to, so each
        // result is freed before the clear.
        for (BookSearchResult& r : state.m_vecSearchResults) {
            DeleteFormulaDes(&r.m_NodeInfo.pFormulasDes);
            DeleteFormulaDetail(&r.m_NodeInfo.pFormulasDet);
        }
        state.m_vecSearchResults.clear();
        if (!fromOpenBook) {
            BookSearchResult result;
            result.m_NodeInfo = Info(moved.book, moved.item.trace, moved.item.name, moved.item.type, levelOf(moved.item.trace)).m_NodeInfo;
            result.m_strBook = moved.book;
            state.m_vecSearchResults.push_back(result);
            state.m_nActionRow = 0;
        }
        explorer_test::MoveStandIn view(ui::Rect(0, 0, 320, 480));
        view.askReplace = true;
        state.PathBarBook = namesake.book;
        state.PathBarNodes.clear();
        std::string trace = namesake.item.trace;
        // Cuts the trace into the names of its categories. For "/A/b/" the first pass takes "A"
        // from index 1 to the slash at 2, the second takes "b" from 3 to the slash at 4, and the
        // start then equals the size, 5. "/" gives no names, which is the top level.
        for (std::size_t start = 1; start < trace.size();) {
            const std::size_t slash = trace.find('/', start);
            state.PathBarNodes.push_back(trace.substr(start, slash - start));
            start = slash + 1;
        }
        view.onDone();
        ui::AlertView* alert = view.currentAlert();
        if (!alert) return false;
        view.clickedButtonAtIndex(*alert, yes ? alert->firstOtherButtonIndex() : alert->cancelButtonIndex());
        // "NO" has to leave the explorer open, with nothing released, so that another destination
        // can be chosen.
        if (!yes) return !view.released();

        // A category cannot replace something that lies below itself: moving "/A" onto an "A" in
        // "/A/b/" is refused, as "/A/b/" starts with "/A/". A refusal keeps the explorer open and
        // writes nothing.
        const bool refused = moved.item.type == kFormulaNodeCategory &&
                             AsciiCaseStartsWith(namesake.item.trace, moved.item.trace + moved.item.name + "/");
        if (refused) return !view.released();
        // After an accepted "YES" the view is released only when the commit went through, so a
        // view still open counts as right only with a failure injected.
        if (!view.released()) return failing;  // the commit failed and said so
        committed_ = true;
        // Back on the list, the moved item's row leaves it.
        if (fromOpenBook && state.m_nPendingMove == 0) UpdateRowsAfterDeleteItem(row);
        applyReplacement(model, moved, namesake);
        return true;
    }

    // A move through the explorer to a random category of a random book,
    // or to a book's top level, from the open book's list or from search.
    bool moveStep(std::mt19937& random, Model& model, bool failing) {
        committed_ = false;
        FormulaModuleState& state = formulaModuleState();
        std::vector<std::string> filled;
        for (const auto& [book, records] : model)
            if (!records.empty()) filled.push_back(book);
        step_ = "move: nothing to move";
        if (filled.empty()) return true;
        // The source must be a book with records, while the destination below is drawn from the
        // full list and may be an empty book.
        const std::string sourceBook = filled[random() % filled.size()];
        const ModelRecord item = model[sourceBook][random() % model[sourceBook].size()];
        if (hasCaseTwin(model[sourceBook], item)) return true;
        const std::string book = Books()[random() % Books().size()];
        // The top level is entered as a category without a name, so there is at least one
        // destination to draw even in an empty book. The empty name is what turns the trace into
        // "/" below.
        std::vector<ModelRecord> categories{{"", "", kFormulaNodeCategory}};  // the top level
        for (const ModelRecord& r : model[book])
            if (r.type == kFormulaNodeCategory) categories.push_back(r);
        const ModelRecord target = categories[random() % categories.size()];
        const std::string destinationTrace = target.name.empty() ? "/" : target.trace + target.name + "/";
        // Drawn before it is known whether a question will come up. It is used only when the
        // destination holds a namesake.
        const bool yes = random() % 2;
        step_ = "move " + sourceBook + ":" + item.trace + item.name + " to " + book + ":" + destinationTrace;

        const bool fromOpenBook = sourceBook == state.m_strCurrentBook && random() % 2;
        freeInfo(state.m_SelectedItemInfo);
        state.m_SelectedItemInfo = Info(sourceBook, item.trace, item.name, item.type, levelOf(item.trace));
        if (item.type != kFormulaNodeCategory) LocateBookRecord(state.m_SelectedItemInfo);
        int row = -1;
        if (fromOpenBook) {
            row = showCategoryOf(item);
            if (row < 0) return false;
            state.m_nActionRow = row;
        }
        state.m_nPendingMove = 0;
        state.m_bSearchMode = fromOpenBook ? 0 : 1;
        if (!fromOpenBook) {
            state.m_vecOpenPath.clear();
            for (BookSearchResult& r : state.m_vecSearchResults) {
                DeleteFormulaDes(&r.m_NodeInfo.pFormulasDes);
                DeleteFormulaDetail(&r.m_NodeInfo.pFormulasDet);
            }
            state.m_vecSearchResults.clear();
            BookSearchResult result;
            result.m_NodeInfo = Info(sourceBook, item.trace, item.name, item.type, levelOf(item.trace)).m_NodeInfo;
            result.m_strBook = sourceBook;
            state.m_vecSearchResults.push_back(result);
            state.m_nActionRow = 0;
        }
        TreeView view(ui::Rect(0, 0, 320, 480));
        state.PathBarBook = book;
        state.PathBarNodes.clear();
        for (std::size_t start = 1; start < destinationTrace.size();) {
            const std::size_t slash = destinationTrace.find('/', start);
            state.PathBarNodes.push_back(destinationTrace.substr(start, slash - start));
            start = slash + 1;
        }
        view.onDone();

        // What the move must have done.
        const std::string ownPath = item.trace + item.name + "/";
        // To the place it stands in: said, and nothing changes.
        if (book == sourceBook && destinationTrace == item.trace) {
            step_ += " (already there)";
            // Tag 0 marks a plain message; the replace questions carry tags from kReplaceInBookTag
            // up. So the user is told why nothing moved and is not asked anything.
            return !view.released() && view.currentAlert() && view.currentAlert()->tag() == 0;
        }
        // Into itself, by its exact path: a sibling in other letter case is another category.
        if (book == sourceBook && item.type == kFormulaNodeCategory && destinationTrace.starts_with(ownPath)) {
            step_ += " (refused)";
            return !view.released() && view.currentAlert() && view.currentAlert()->tag() == 0;
        }
        const ModelRecord* namesake = nullptr;
        // Takes the first record whose name agrees without regard to case, but lets an exact match
        // override it. With "ab" and "AB" at the destination and "AB" being moved, "ab" is taken
        // first and then gives way to "AB".
        for (const ModelRecord& r : model[book])
            if (r.trace == destinationTrace && r.type == item.type && AsciiCaseEqual(r.name, item.name) &&
                (!namesake || r.name == item.name))
                namesake = &r;
        if (namesake) {
            step_ += yes ? " (replace YES)" : " (replace NO)";
            ui::AlertView* alert = view.currentAlert();
            // A name that is taken has to lead to a question. No alert, or a plain message with
            // tag 0, fails the step.
            if (!alert || alert->tag() < kReplaceInBookTag) return false;
            view.clickedButtonAtIndex(*alert, yes ? alert->firstOtherButtonIndex() : alert->cancelButtonIndex());
            if (!yes) return !view.released();
            if (book == sourceBook && namesake->trace == item.trace && namesake->name == item.name) {
                committed_ = true;  // nothing to write
                return view.released() && state.m_nPendingMove == -1;
            }
            if (!view.released()) return failing;
            committed_ = true;
            if (fromOpenBook && state.m_nPendingMove == 0) UpdateRowsAfterDeleteItem(row);
            // The braces copy the namesake into a Place before the call. This is needed because
            // the pointer refers into the model's own list, which applyReplacement erases from.
            applyReplacement(model, {sourceBook, item}, {book, *namesake});
            return true;
        }
        // Without a namesake no question is due, so a view that stays open is accepted only when a
        // failure was injected and a plain message says so.
        if (!view.released()) return failing && view.currentAlert() && view.currentAlert()->tag() == 0;
        committed_ = true;
        // A pending move of 0 tells the list that the moved row still has to go, whereas "Back"
        // sets -1. A move from the search has no row in the open book's list to remove.
        if (fromOpenBook && state.m_nPendingMove == 0) UpdateRowsAfterDeleteItem(row);
        // What lies below the item is copied out before the erase, which would otherwise lose it.
        // The copies are also needed because source and destination may be the same book, and so
        // the same list.
        std::vector<ModelRecord> carried;
        for (const ModelRecord& r : model[sourceBook])
            if (item.type == kFormulaNodeCategory && r.trace.starts_with(ownPath)) carried.push_back(r);
        std::erase_if(model[sourceBook], [&](const ModelRecord& r) {
            return (r.trace == item.trace && r.name == item.name && r.type == item.type) ||
                   (item.type == kFormulaNodeCategory && r.trace.starts_with(ownPath));
        });
        model[book].push_back({destinationTrace, item.name, item.type});
        // Moving "/A/b" to "/B/" turns the prefix "/A/b/" into "/B/b/", so a record in "/A/b/c/"
        // ends up in "/B/b/c/". Only the trace changes; names and types stay.
        const std::string newPath = destinationTrace + item.name + "/";
        for (const ModelRecord& r : carried) model[book].push_back({newPath + r.trace.substr(ownPath.size()), r.name, r.type});
        return true;
    }

    // The namesake and what lies below it give way to the moved item and
    // what lies below it; the moved item leaves its place.
    static void applyReplacement(Model& model, const Place& moved, const Place& namesake) {
        const std::string movedPath = moved.item.trace + moved.item.name + "/";
        const std::string namesakePath = namesake.item.trace + namesake.item.name + "/";
        // Collected before anything is erased. If "/b/A/b" replaces "/b", the moved item lies
        // below its own namesake and goes away with it, and these copies are what puts its
        // contents back.
        std::vector<ModelRecord> carried;
        if (moved.item.type == kFormulaNodeCategory)
            for (const ModelRecord& r : model[moved.book])
                if (r.trace.starts_with(movedPath)) carried.push_back(r);
        // A record goes for one of four reasons: it is the moved item, lies below it, is the
        // namesake, or lies below that. The book is compared each time, because the same trace and
        // name can exist in several books.
        auto goes = [&](const std::string& book, const ModelRecord& r) {
            const bool isMoved = book == moved.book && r.trace == moved.item.trace && r.name == moved.item.name &&
                                 r.type == moved.item.type;
            const bool belowMoved = book == moved.book && moved.item.type == kFormulaNodeCategory && r.trace.starts_with(movedPath);
            const bool isNamesake = book == namesake.book && r.trace == namesake.item.trace && r.name == namesake.item.name &&
                                    r.type == namesake.item.type;
            const bool belowNamesake =
                book == namesake.book && namesake.item.type == kFormulaNodeCategory && r.trace.starts_with(namesakePath);
            return isMoved || belowMoved || isNamesake || belowNamesake;
        };
        for (auto& entry : model) {
            const std::string& book = entry.first;
            std::erase_if(entry.second, [&](const ModelRecord& r) { return goes(book, r); });
        }
        std::vector<ModelRecord>& destination = model[namesake.book];
        // The replacement stands in the namesake's place but keeps the moved item's spelling: "b"
        // moved onto "B" in "/X/" leaves "b", and what lay below it is rebased to "/X/b/".
        destination.push_back({namesake.item.trace, moved.item.name, moved.item.type});
        const std::string newPath = namesake.item.trace + moved.item.name + "/";
        for (const ModelRecord& r : carried) destination.push_back({newPath + r.trace.substr(movedPath.size()), r.name, r.type});
    }

    // Says what the current step attempted, for the failure messages. Steps refine it as they
    // learn more, such as whether a move met a namesake.
    std::string step_;
    // Reset at the start of each step and set once the change has been written. The loop needs it
    // to tell an injected failure that struck from one that the step never reached.
    bool committed_ = false;
    int committedSteps_ = 0;
};

TEST_F(ExplorerHarness, RandomListRefreshesAndReplacementsKeepEverythingTogether) {
    const char* chosen = std::getenv("ZORVEX_HARNESS_SEED");
    // A seed from the environment repeats an earlier run. It is read as a decimal number, and text
    // that is not one gives 0; without the variable each run draws a new seed.
    const std::uint32_t seed = chosen ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10)) : std::random_device{}();
    RunListSteps(seed, StepsFromEnvironment(30));
}

// The draws use random() % n directly and no standard distributions, whose results differ between
// libraries, while the sequence of mt19937 is fixed by the standard. One seed therefore gives the
// same choices from the same starting books.
TEST_F(ExplorerHarness, AFixedSeedRunsTheSameWay) { RunListSteps(20261212u, StepsFromEnvironment(30)); }

}  // namespace
