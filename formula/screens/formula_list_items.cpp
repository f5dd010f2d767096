// The list's two operations on one item, removing it from its book and
// opening its editor, and the bridge that gives the rows on screen their
// book records: an item is found by book, trace, name and type, never by
// name alone.
#include "shell/language_manager.h"
#include <algorithm>
#include <map>

#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "library/shown_names.h"
#include "library/string_helpers.h"
#include "screens/formula_view_controller.h"
#include "editors/formula_editors.h"
#include "screens/list_refresh.h"
#include "store/book_commit.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/alert_view.h"

namespace {

// True when the search was started at the library's root, with no book open. It picks which of the
// two legacy lists is in use: rebuildLegacyRows fills m_vecSearchResults when it holds and
// m_vecShownNodes otherwise, and resolveRowItem reads back by the same test. Both position fields
// come from syncLegacyPosition, so that has to run first.
bool searchesAllBooks(const FormulaModuleState& state) {
    return state.m_bSearchMode == 1 && state.m_vecOpenPath.empty();
}

// Joins category names into the stored form of a trace, with a slash at both ends: {"Algebra",
// "Roots"} gives "/Algebra/Roots/", and an empty path gives "/", the top of a book.
std::string traceOfPath(const std::vector<std::string>& path) {
    std::string trace = "/";
    for (const std::string& name : path) trace += name + "/";
    return trace;
}

// Takes the names from index `from` on. An entry that is no formula item is skipped, while an item
// without a name still adds an empty string.
std::vector<std::string> namesOf(const foundation::Array& items, std::size_t from) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < items.size(); ++i)
        if (auto item = FormulaItemFromValue(items.at(i))) names.push_back(item->formulaName().value_or(""));
    return names;
}

// A placeholder for a row that has no book record. It keeps the legacy list in step with the rows
// on screen, and its type value is what removeFormulaWithIndex and editFormulaWithIndex test to
// turn the row away.
_fornode inertRecord() {
    _fornode node{};
    node.m_uiNodeType = 0xFFFFFFFFu;
    return node;
}

// The records of the books the rows come from, each book read once per
// rebuild. A record matches a key as the book store's lookup matches it:
// the type, and the name and trace ignoring ASCII case; exactly one must.
class BookRecordCache {
public:
    BookRecordCache() = default;
    // The destructor frees the records held through raw pointers, so a copied cache would free
    // them twice.
    BookRecordCache(const BookRecordCache&) = delete;
    BookRecordCache& operator=(const BookRecordCache&) = delete;
    ~BookRecordCache() {
        for (auto& [book, read] : books_) ClearNodeList(read.records);
    }
    // The one record of the key; null, with `problem` saying why for the
    // user, when the book cannot be read, when two records match (names
    // that differ only in letter case) or when none does.
    const _fornode* find(const BookItemKey& key, std::string& problem) {
        // The pointer returned below leads into this cache and dies with it; a caller that needs
        // the formula's halves for longer has to copy them, as rebuildLegacyRows does.
        auto it = books_.find(key.book);
        if (it == books_.end()) {
            Book read;
            read.ok = ReadBookNodes(key.book, read.records, false).ok();
            if (read.ok) read.traces = DeriveTraces(read.records);
            // A book that failed to read is stored as well, so further rows of that book get the
            // same answer without another read.
            it = books_.emplace(key.book, std::move(read)).first;
        }
        const Book& book = it->second;
        if (!book.ok) {
            problem = LanguageManager::shared().getText("kFormulaBookNotRead", "Formula", "The book \"%s\" could not be read.");
            if (const std::size_t at = problem.find("%s"); at != std::string::npos) problem.replace(at, 2, ShownBookName(key.book));
            return nullptr;
        }
        const _fornode* found = nullptr;
        // A record named exactly as the row is the row's, beside a namesake
        // that differs only in letter case.
        _fornode wanted{};
        wanted.m_uiNodeType = key.type;
        CopyTextToField(wanted.m_szNodeName, kNodeNameSize, key.name);
        CopyTextToField(wanted.m_szTrace, kTraceSize, key.trace);
        // Decides how strictly the whole loop compares. With records "Area" and "area" of one type
        // in one category, a key "Area" has an exact match, so "area" no longer counts as a second
        // one; a key "AREA" has none, so both match and the clash is reported.
        const bool exact = NameMatchesExactly(book.records, book.traces, wanted);
        for (std::size_t i = 0; i < book.records.size(); ++i) {
            const _fornode& r = book.records[i];
            if (r.m_uiNodeType != key.type || !SameItemName(FieldText(r.m_szNodeName, kNodeNameSize), key.name, exact) ||
                !SameItemTrace(book.traces[i], key.trace, exact))
                continue;
            // The loop goes on after a first match for this test: acting on whichever record came
            // first could edit or remove the wrong item.
            if (found) {  // two records: which one is meant cannot be told
                problem = LanguageManager::shared().getText(
                    "kFormulaNamesakesClash", "Formula",
                    "\"%s\" and \"%s\" in one category differ only in letter case, so this item cannot be told apart.");
                // Fills the two placeholders in turn: the first pass replaces the first "%s" with
                // the earlier record's name, and the second pass finds the one that is left.
                for (const _fornode* clash : {found, &r})
                    if (const std::size_t at = problem.find("%s"); at != std::string::npos)
                        problem.replace(at, 2, FieldText(clash->m_szNodeName, kNodeNameSize));
                return nullptr;
            }
            found = &r;
        }
        if (!found) problem = LanguageManager::shared().getText("kFormulaItemNotFound", "Formula", kItemNotFound);
        return found;
    }

private:
    struct Book {
        bool ok = false;
        std::vector<_fornode> records;
        std::vector<std::string> traces;
    };
    std::map<std::string, Book> books_;
};

}  // namespace

// ---------------------------------------------------------------- the bridge

foundation::Array WithoutRepeatedCategory(foundation::Array hits) {
    // Drops an entry of a hit's Trace when it has the same UUID as the entry just before it: root,
    // book, A, A becomes root, book, A. Without this the key built from the trace would name
    // "/A/A/", a category the book may not have. Hits keep their order and number, and one without
    // a Trace array passes through as it is.
    foundation::Array out;
    for (const foundation::Value& value : hits) {
        const foundation::Dictionary* hit = value.asDictionary();
        const foundation::Array* trace = hit ? hit->get("Trace").asArray() : nullptr;
        if (!trace) {
            out.append(value);
            continue;
        }
        foundation::Array kept;
        std::optional<std::string> last;
        for (const foundation::Value& entry : *trace) {
            auto item = FormulaItemFromValue(entry);
            const std::optional<std::string> uuid = item ? item->formulaUUID() : std::nullopt;
            // Compares neighbours only, so A, B, A stays whole. An entry without a UUID is kept
            // and clears `last`, so it also separates two equal neighbours.
            if (uuid && last && *uuid == *last) continue;
            last = uuid;
            kept.append(entry);
        }
        foundation::Dictionary fixed = *hit;
        fixed.set("Trace", foundation::Value(kept));
        out.append(foundation::Value(fixed));
    }
    return out;
}

// Brings the legacy position fields in line with the navigator: search mode, depth and open book.
// rebuildLegacyRows calls it first, because the choice of list and the book that resolveRowItem
// uses for listed rows both depend on them.
void FormulaViewController::syncLegacyPosition() {
    FormulaModuleState& state = formulaModuleState();
    state.m_bSearchMode = isSearching() ? 1 : 0;
    FormulaEngine* engine = state.m_pFormulaEngine.get();
    // The navigator's trace starts with the root, which does not count as depth: the root alone
    // gives 0, root and book give 1, and a category in the book gives 2. A missing engine or an
    // empty trace also gives 0, which avoids wrapping below zero.
    const std::size_t depth = engine && !engine->trace().empty() ? engine->trace().size() - 1 : 0;
    // The entries are mere placeholders. The code here asks only whether the path is empty; the
    // real names come from keyOfRow.
    state.m_vecOpenPath.assign(depth, ".");
    // The open book follows the navigator; its tree is read, never written.
    std::string book;
    if (engine && engine->trace().size() >= 2)
        if (auto item = FormulaItemFromValue(engine->trace().at(1))) book = item->formulaName().value_or("");
    // At the root `book` is empty and the last open book stays current. The test after this one
    // opens the tree again when there is none or when it belongs to another book.
    if (!book.empty() && book != state.m_strCurrentBook) state.m_strCurrentBook = book;
    if (!state.m_strCurrentBook.empty() &&
        (!state.m_pOpenBookTree || state.m_pOpenBookTree->m_strBookName != state.m_strCurrentBook))
        OpenCurrentBook();
}

// Builds the identity by which a row is looked up in its book. While searching, the path comes
// from the hit's own Trace, since hits may lie in different places; otherwise it is the
// navigator's. With the path root, "Maths", "Algebra" and the row "Roots", the key is book
// "Maths", trace "/Algebra/", name "Roots". A row that is a book, or a hit without a Trace, has no
// key.
std::optional<BookItemKey> FormulaViewController::keyOfRow(int row) const {
    auto item = itemAtRow(row);
    if (!item) return std::nullopt;
    foundation::Array path;
    if (isSearching()) {
        const foundation::Dictionary* hit = rows().at(static_cast<std::size_t>(row)).asDictionary();
        const foundation::Array* trace = hit ? hit->get("Trace").asArray() : nullptr;
        if (!trace) return std::nullopt;
        path = *trace;
    } else if (FormulaEngine* engine = formulaModuleState().m_pFormulaEngine.get()) {
        path = engine->trace();
    }
    // path: the root, the book, then the enclosing categories.
    if (path.size() < 2) return std::nullopt;  // a book itself
    const std::vector<std::string> names = namesOf(path, 1);
    BookItemKey key;
    key.book = names.front();
    key.trace = traceOfPath(std::vector<std::string>(names.begin() + 1, names.end()));
    key.name = item->formulaName().value_or("");
    key.type = FormulaNodeTypeForType(item->formulaType());
    return key;
}

// Rebuilds the legacy list so that index `row` there, in rowFound_ and in rowProblems_ means the
// same row as on screen. Returns false when a row that has a key found no record; book rows have
// no key and do not count against it.
bool FormulaViewController::rebuildLegacyRows() {
    FormulaModuleState& state = formulaModuleState();
    syncLegacyPosition();
    // The search results own their formula halves through raw pointers, so these are released
    // before the vector is cleared.
    for (BookSearchResult& r : state.m_vecSearchResults) {
        DeleteFormulaDes(&r.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&r.m_NodeInfo.pFormulasDet);
    }
    state.m_vecSearchResults.clear();
    ClearNodeList(state.m_vecShownNodes);
    rowFound_.clear();
    rowProblems_.clear();
    const bool all = searchesAllBooks(state);
    const int count = static_cast<int>(rows().size());
    bool allFound = true;
    BookRecordCache books;
    for (int row = 0; row < count; ++row) {
        const std::optional<BookItemKey> key = keyOfRow(row);
        FORMULA_NODE_INFO info{};
        bool found = false;
        std::string problem;
        std::vector<std::string> path;
        // A book name or trace over its limit is not looked up, since a shortened copy could point
        // at another item. Such a row becomes inert, with an empty problem text.
        if (key && key->book.size() <= kMaxBookNameBytes && key->trace.size() <= kMaxStringBytes) {
            CopyTextToField(info.m_szBook, kBookNameSize, key->book);
            CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, key->trace);
            CopyTextToField(info.m_NodeInfo.m_szNodeName, kNodeNameSize, key->name);
            info.m_NodeInfo.m_uiNodeType = key->type;
            // The level is the number of slashes: "/" gives 1 and "/Algebra/" gives 2.
            info.m_NodeInfo.m_nLevelNode = static_cast<std::int32_t>(std::count(key->trace.begin(), key->trace.end(), '/'));
            if (const _fornode* record = books.find(*key, problem)) {
                found = true;
                // The halves are copied because the originals are freed with `books` when this
                // method ends. They are taken as a pair or not at all.
                if (record->pFormulasDes && record->pFormulasDet) {
                    CopyFormulaDes(&info.m_NodeInfo.pFormulasDes, record->pFormulasDes);
                    CopyFormulaDetail(&info.m_NodeInfo.pFormulasDet, record->pFormulasDet);
                }
            }
            // Splits the trace back into names, starting after the leading slash:
            // "/Algebra/Roots/" yields "Algebra" and "Roots", and "/" yields nothing. traceOfPath
            // always ends a trace with a slash, so `find` succeeds on each pass.
            for (std::size_t start = 1; start < key->trace.size();) {
                const std::size_t slash = key->trace.find('/', start);
                path.push_back(key->trace.substr(start, slash - start));
                start = slash + 1;
            }
        }
        if (!found) {
            FreeNodeInfoRecords(info);
            info = FORMULA_NODE_INFO{};
            info.m_NodeInfo = inertRecord();
            if (key) allFound = false;
        }
        rowFound_.push_back(found);
        rowProblems_.push_back(found ? std::string() : problem);
        if (all) {
            BookSearchResult result;
            // The pointers in `info` pass to the list here, or to m_vecShownNodes in the other
            // branch, so `info` must not be freed afterwards.
            result.m_NodeInfo = info.m_NodeInfo;
            result.m_strBook = found ? key->book : std::string();
            result.m_vecPath = found ? path : std::vector<std::string>();
            state.m_vecSearchResults.push_back(std::move(result));
        } else {
            state.m_vecShownNodes.push_back(info.m_NodeInfo);
        }
    }
    return allFound;
}

// ---------------------------------------------------------------- resolving a row

std::optional<FORMULA_NODE_INFO> FormulaViewController::resolveRowItem(int row, bool* tooLong) const {
    // Reads the legacy lists and not the rows on screen, so rebuildLegacyRows must have run since
    // the rows last changed. The records in the result belong to the caller, who frees them with
    // FreeNodeInfoRecords or hands them on. `tooLong` tells a refused length apart from a row
    // outside the list.
    if (tooLong) *tooLong = false;
    const FormulaModuleState& state = formulaModuleState();
    FORMULA_NODE_INFO info{};
    std::string book;
    std::string trace;
    const _fornode* source = nullptr;
    if (searchesAllBooks(state)) {
        if (row < 0 || static_cast<std::size_t>(row) >= state.m_vecSearchResults.size()) return std::nullopt;
        const BookSearchResult& result = state.m_vecSearchResults[static_cast<std::size_t>(row)];
        source = &result.m_NodeInfo;
        book = result.m_strBook;
        trace = traceOfPath(result.m_vecPath);
    } else {
        if (row < 0 || static_cast<std::size_t>(row) >= state.m_vecShownNodes.size()) return std::nullopt;
        source = &state.m_vecShownNodes[static_cast<std::size_t>(row)];
        book = state.m_strCurrentBook;
        trace = std::string(FieldText(source->m_szTrace, kTraceSize));
    }
    if (book.size() > kMaxBookNameBytes || trace.size() > kMaxStringBytes) {
        if (tooLong) *tooLong = true;
        return std::nullopt;
    }
    CopyNodeRecord(&info.m_NodeInfo, *source);
    CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(info.m_szBook, kBookNameSize, book);
    return info;
}

// ---------------------------------------------------------------- removing

void FormulaViewController::showRemoveFailure() {
    const LanguageManager& texts = LanguageManager::shared();
    auto alert = std::make_shared<ui::AlertView>(texts.getText("kFormulaWarning", "Formula", "Warning!"),
                                                 texts.getText("kFormulaRemoveFailed", "Formula", "Failed to remove the item!"),
                                                 nullptr, "OK");
    alert->show();
}

// Expects legacy rows that match the screen. A row outside the list or an inert one gives BadRow
// without an alert; a text that is too long gives Refused and a failed deletion gives Failed, both
// with the alert.
RemoveOutcome FormulaViewController::removeFormulaWithIndex(int row) {
    FormulaModuleState& state = formulaModuleState();
    bool tooLong = false;
    std::optional<FORMULA_NODE_INFO> item = resolveRowItem(row, &tooLong);
    if (!item) {
        if (!tooLong) return RemoveOutcome::BadRow;
        showRemoveFailure();
        return RemoveOutcome::Refused;
    }
    if (item->m_NodeInfo.m_uiNodeType == 0xFFFFFFFFu) {  // an inert row: nothing to remove
        FreeNodeInfoRecords(*item);
        return RemoveOutcome::BadRow;
    }
    bool removed = false;
    CTreeDataFormula* tree = state.m_pOpenBookTree.get();
    const std::string book(FieldText(item->m_szBook, kBookNameSize));
    // When the item's book is the open one, the deletion goes through its tree, so tree and book
    // change together. A hit from a search of all books is removed from its book directly, even if
    // that book has a tree open.
    if (!searchesAllBooks(state) && tree && tree->m_strBookName == book) {
        removed = tree->DeleteNode(item->m_NodeInfo, true) == DeleteResult::Removed;
    } else {
        removed = RemoveItemFromBook(*item) == 1;
        // The open tree of that book follows the file it came from. The
        // commit's refresh may have opened a new tree already: it is looked
        // up again, never through the pointer taken before.
        tree = state.m_pOpenBookTree.get();
        if (removed && tree && tree->m_strBookName == book && state.m_strCurrentBook == book) OpenCurrentBook();
    }
    if (!removed) {
        FreeNodeInfoRecords(*item);
        showRemoveFailure();
        return RemoveOutcome::Failed;
    }
    // The order matters: favourites and history are matched against the item's info, so its
    // records are freed only after that call, and the row is taken out of the lists last.
    updateFavHisAfterDeleteItemWithNodeInfo(*item);
    FreeNodeInfoRecords(*item);
    updateFormulaListAfterDeleteItemAtRow(row);
    return RemoveOutcome::Removed;
}

// ---------------------------------------------------------------- editing

void FormulaViewController::setEditingInfo(const FORMULA_NODE_INFO& info) {
    // The previous item's records are released first, as nothing else refers to them once the
    // struct is overwritten. The caller must not free `info` after this call.
    FreeNodeInfoRecords(m_EditingFormulaInfo);
    m_EditingFormulaInfo = info;  // takes over the records the caller made
}

// Opens the editor that fits the item's type and returns false when nothing was opened. On each
// refusal the resolved copy is freed here; past setEditingInfo it belongs to m_EditingFormulaInfo.
bool FormulaViewController::editFormulaWithIndex(int row) {
    std::optional<FORMULA_NODE_INFO> item = resolveRowItem(row);
    if (!item) return false;
    _fornode& node = item->m_NodeInfo;
    if (node.m_uiNodeType == 0xFFFFFFFFu) {
        FreeNodeInfoRecords(*item);
        return false;
    }
    const bool category = node.m_uiNodeType == kFormulaNodeCategory;
    // There is one held editor per kind, so an open category editor does not stop a formula from
    // being edited, nor the other way round.
    if ((category && m_pEditDirFormulasController) || (!category && m_pEditFormulaController)) {
        // The held editor may still save; the record it was opened on stays.
        FreeNodeInfoRecords(*item);
        return false;
    }
    if (!category && (!node.pFormulasDes || !node.pFormulasDet)) {
        // The editor reads both halves; a formula without them gets empty
        // ones, named after the item.
        FreeNodeInfoRecords(*item);
        // One half may have been present alone; the call above released it, so both are made anew
        // as a pair.
        node.pFormulasDes = new _tag_formula_des();
        node.pFormulasDes->m_strName = std::string(FieldText(node.m_szNodeName, kNodeNameSize));
        node.pFormulasDet = new _tag_formula_detail();
    }
    setEditingInfo(*item);
    std::shared_ptr<ui::ViewController> editor = OpenItemEditor(m_EditingFormulaInfo);
    editor->setHidesBottomBarWhenPushed(true);
    // The typed pointer is kept before `editor` is moved into openEditorPage. It is also what the
    // check above tests on the next call.
    if (category)
        m_pEditDirFormulasController = std::dynamic_pointer_cast<EditDirFormulaViewController>(editor);
    else
        m_pEditFormulaController = std::dynamic_pointer_cast<EditFormulaViewController>(editor);
    openEditorPage(std::move(editor));
    return true;
}

// ---------------------------------------------------------------- refreshes

// After a commit succeeded: the edited row, the open book's tree and the
// legacy lists follow the edit (the library, favourites and history the user
// sees were fixed by UUID in the commit).
void FormulaViewController::updateFormulaListAfterEdit() {
    // Relies on m_EditingFormulaInfo still describing the edited item, so it must run before
    // another item is opened for editing.
    UpdateListAfterEdit(m_EditingFormulaInfo);
    reload();
}

void FormulaViewController::updateFavHisAfterEditItemWithNodeInfo(FORMULA_NODE_INFO info) {
    UpdateFavHisAfterEditItem(info);
}

void FormulaViewController::updateFavHisAfterDeleteItemWithNodeInfo(FORMULA_NODE_INFO info) {
    UpdateFavHisAfterDeleteItem(info);
}

void FormulaViewController::updateFormulaListAfterDeleteItemAtRow(int row) {
    UpdateRowsAfterDeleteItem(row);
    // Both vectors lose the same index, so the rows below move up together with the list: after
    // removing row 2, the former row 3 answers as row 2. Each has its own range check because a
    // row may lie beyond what the last rebuild filled.
    if (row >= 0 && static_cast<std::size_t>(row) < rowFound_.size()) rowFound_.erase(rowFound_.begin() + row);
    if (row >= 0 && static_cast<std::size_t>(row) < rowProblems_.size()) rowProblems_.erase(rowProblems_.begin() + row);
    if (m_pSearchTable) m_pSearchTable->reloadData();
}
