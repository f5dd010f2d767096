/*
 * Each change reads the whole book into a flat pre-order list, edits that list in memory and
 * commits a tree rebuilt from it. Traces are derived once per request, and NameMatchesExactly then
 * settles one comparison mode that the whole search uses. LocateBookRecord and
 * GetFormulaCategoryPath share the reading and matching steps but commit nothing. The list holds
 * raw description and detail pointers, so a function that has read a book releases them through
 * ClearNodeList before it returns.
 */
#include "store/book_rewriters.h"

#include "library/module_state.h"
#include "library/sibling_names.h"
#include "library/string_helpers.h"
#include "store/book_commit.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

namespace {

std::string_view nameOf(const _fornode& r) { return FieldText(r.m_szNodeName, kNodeNameSize); }
std::string_view traceOf(const _fornode& r) { return FieldText(r.m_szTrace, kTraceSize); }
std::string_view bookOf(const FORMULA_NODE_INFO& info) { return FieldText(info.m_szBook, kBookNameSize); }

// The whole book as a list, only after an Ok read.
bool readWholeBook(std::string_view book, std::vector<_fornode>& list) {
    if (book.empty()) return false;
    // A damaged book can still leave its intact records in the list. They are released here, so a
    // caller that gets false can return at once with nothing to free.
    if (!ReadBookNodes(book, list, false).ok()) {
        ClearNodeList(list);
        return false;
    }
    return true;
}

// Rebuilds a tree from the list and commits it; the list stays with the caller, who clears it
// afterwards. When the open book was the one written, m_pOpenBookTree is replaced, so node
// pointers taken from the earlier open tree must not be kept across this call.
bool commitList(std::string_view book, std::vector<_fornode>& list, const std::vector<BookRelocation>& relocations) {
    CTreeDataFormula tree;
    tree.m_strBookName = std::string(book);
    tree.BuildTreeFromList(list);
    const bool ok = CommitBookChanges({{std::string(book), &tree}}, relocations).ok();
    FormulaModuleState& state = formulaModuleState();
    // The open book was written without its tree: it is read again.
    if (ok && state.m_pOpenBookTree && state.m_strCurrentBook == book) OpenCurrentBook();
    return ok;
}

}  // namespace

// The answer is a mode for the whole request, not a match in itself. With "Area" and "area" both
// at "/", a request for "area" gives true and then touches only the second. A request for "AREA"
// gives false, and both are compared through NamesReadAlike.
bool NameMatchesExactly(const std::vector<_fornode>& list, const std::vector<std::string>& traces, const _fornode& item) {
    for (std::size_t i = 0; i < list.size() && i < traces.size(); ++i)
        if (list[i].m_uiNodeType == item.m_uiNodeType && nameOf(list[i]) == nameOf(item) && traces[i] == traceOf(item))
            return true;
    return false;
}

bool SameItemName(std::string_view stored, std::string_view wanted, bool exact) {
    return exact ? stored == wanted : NamesReadAlike(stored, wanted);
}

bool SameItemTrace(std::string_view stored, std::string_view wanted, bool exact) {
    return exact ? stored == wanted : NamesReadAlike(stored, wanted);
}

// Keeps the names on the way down in path and cuts it back whenever the level drops. Levels 1, 2,
// 3, 2 with names A, B, C, D give "/", "/A/", "/A/B/" and "/A/". The result runs parallel to the
// list, index for index.
std::vector<std::string> DeriveTraces(const std::vector<_fornode>& list) {
    std::vector<std::string> traces;
    traces.reserve(list.size());
    std::vector<std::string> path;  // names of the enclosing records
    for (const _fornode& r : list) {
        // Level 1 has no enclosing record, and a level of zero or below is treated the same way.
        const std::size_t depth = r.m_nLevelNode > 0 ? static_cast<std::size_t>(r.m_nLevelNode - 1) : 0;
        // This only shortens. If a level jumps from 1 to 3, the trace holds just the one name that
        // is there.
        if (path.size() > depth) path.resize(depth);
        std::string trace = "/";
        for (const std::string& name : path) trace += name + "/";
        traces.push_back(std::move(trace));
        // Formulas are pushed too; the next record at the same or a lower level cuts the name off
        // again before its own trace is built.
        path.emplace_back(nameOf(r));
    }
    return traces;
}

// A damaged tree holds only the part of the book that could be read, so committing it as the whole
// content would lose the rest.
bool SaveBookTree(const CTreeDataFormula& tree, std::string_view book) {
    if (book.empty() || tree.m_bDamaged) return false;
    return CommitBookChanges({{std::string(book), &tree}}).ok();
}

bool SaveBookTree() {
    // The name comes from the tree itself, so a change of m_strCurrentBook before the next open
    // does not send this tree to another book. Without an open tree the result is false.
    const auto& tree = formulaModuleState().m_pOpenBookTree;
    return tree && SaveBookTree(*tree, tree->m_strBookName);
}

bool EnsureBookFile(std::string_view book) {
    if (book.empty()) return false;
    CTreeDataFormula tree;
    // The source is looked up before reading, but a book that already has its file is read all the
    // same, so true also means that the content was found sound.
    const bool hasFile = FindBookSource(book) == BookSource::BookFile;
    if (!ReadBookTree(book, tree).ok()) return false;
    return hasFile || CommitBookChanges({{std::string(book), &tree, true}}).ok();
}

int RemoveItemFromBook(FORMULA_NODE_INFO item) {
    const std::string book(bookOf(item));
    std::vector<_fornode> list;
    if (!readWholeBook(book, list)) return 0;
    const std::vector<std::string> traces = DeriveTraces(list);
    const _fornode& node = item.m_NodeInfo;
    const bool category = node.m_uiNodeType == kFormulaNodeCategory;
    // The closing slash makes this a whole path step: for "Area" at "/" it is "/Area/", which
    // "/Area/Circle/" begins with and "/Areas/" does not.
    const std::string categoryPath = std::string(traceOf(node)) + std::string(nameOf(node)) + "/";
    // Of two namesakes differing in letter case, the one named exactly goes.
    const bool exact = NameMatchesExactly(list, traces, node);
    // Below the category: its path begins the trace, the category's own name
    // compared as the item was matched.
    const auto under = [&](std::string_view trace) {
        if (!exact) return FoldCaseUtf8(trace).starts_with(FoldCaseUtf8(categoryPath));
        return trace.starts_with(categoryPath);
    };
    std::vector<_fornode> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The level is not compared, because the trace already fixes the place. Every record that
        // matches is dropped, not just the first.
        const bool self = list[i].m_uiNodeType == node.m_uiNodeType && SameItemName(nameOf(list[i]), nameOf(node), exact) &&
                          SameItemTrace(traces[i], traceOf(node), exact);
        const bool below = category && under(traces[i]);
        if (self || below) {
            DeleteFormulaDes(&list[i].pFormulasDes);
            DeleteFormulaDetail(&list[i].pFormulasDet);
        } else {
            kept.push_back(list[i]);
        }
    }
    const bool matched = kept.size() != list.size();
    // The kept entries now carry the record pointers and the dropped ones were freed in the loop.
    // A plain clear is therefore needed here; ClearNodeList would release what kept still uses.
    list.clear();
    const bool ok = matched && commitList(book, kept, {});
    ClearNodeList(kept);
    return ok ? 1 : 0;
}

// A result of 1 does not mean that the node was found: without a match the vector is left as it
// was.
int GetFormulaCategoryPath(FORMULA_NODE_INFO node, std::vector<std::string>* result) {
    std::vector<_fornode> list;
    if (!result || !readWholeBook(bookOf(node), list)) return 0;
    const std::vector<std::string> traces = DeriveTraces(list);
    const _fornode& wanted = node.m_NodeInfo;
    const bool exact = NameMatchesExactly(list, traces, wanted);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const _fornode& r = list[i];
        if (r.m_nLevelNode != wanted.m_nLevelNode || r.m_uiNodeType != wanted.m_uiNodeType ||
            !SameItemName(nameOf(r), nameOf(wanted), exact))
            continue;
        // A node without a trace accepts the first record of its name, level and type.
        if (!traceOf(wanted).empty() && !SameItemTrace(traces[i], traceOf(wanted), exact)) continue;
        // The enclosing records: each earlier one whose level is lower than
        // the one taken last.
        std::vector<std::string> names;
        std::int32_t level = r.m_nLevelNode;
        // Walks backwards and takes a record only when its level is lower than the last one taken.
        // For levels 1, 2, 2, 3 and the record at index 3, it takes index 2, passes over index 1
        // and takes index 0. The names come out innermost first, hence the reversed insert below.
        for (std::size_t k = i; k-- > 0 && level > 1;) {
            if (list[k].m_nLevelNode < level) {
                names.emplace_back(nameOf(list[k]));
                level = list[k].m_nLevelNode;
            }
        }
        result->insert(result->begin(), names.rbegin(), names.rend());
        break;
    }
    ClearNodeList(list);
    return 1;
}

int UpdateNodeInBook(FORMULA_NODE_INFO oldNode, FORMULA_NODE_INFO newNode) {
    const std::string book(bookOf(oldNode));
    std::vector<_fornode> list;
    if (!readWholeBook(book, list)) return 0;
    const std::vector<std::string> traces = DeriveTraces(list);
    const _fornode& was = oldNode.m_NodeInfo;
    const _fornode& now = newNode.m_NodeInfo;
    const bool exact = NameMatchesExactly(list, traces, was);
    bool matched = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        _fornode& r = list[i];
        if (r.m_nLevelNode != was.m_nLevelNode || r.m_uiNodeType != was.m_uiNodeType ||
            !SameItemName(nameOf(r), nameOf(was), exact) || !SameItemTrace(traces[i], traceOf(was), exact))
            continue;
        // The traces were derived before the loop, so renaming a category here does not disturb
        // the matching of later records. Levels stay untouched, which keeps the records below a
        // renamed category in their place.
        matched = true;
        CopyTextToField(r.m_szNodeName, kNodeNameSize, nameOf(now));
        r.m_uiNodeType = now.m_uiNodeType;
        // The old pair goes in any case. The record gets a new pair only when the new node has
        // both parts; otherwise it ends up with neither.
        DeleteFormulaDes(&r.pFormulasDes);
        DeleteFormulaDetail(&r.pFormulasDet);
        if (now.pFormulasDes && now.pFormulasDet) {
            CopyFormulaDes(&r.pFormulasDes, now.pFormulasDes);
            CopyFormulaDetail(&r.pFormulasDet, now.pFormulasDet);
        }
    }
    const BookRelocation relocation{{book, std::string(traceOf(was)), std::string(nameOf(was)), was.m_uiNodeType},
                                    {book, std::string(traceOf(was)), std::string(nameOf(now)), now.m_uiNodeType}};
    // An empty new name is refused here, after the edit; until the commit only the list in memory
    // has changed.
    const bool ok = matched && !nameOf(now).empty() && commitList(book, list, {relocation});
    ClearNodeList(list);
    return ok ? 1 : 0;
}

// A book that cannot be read whole also gives NotFound. The item is changed only on Found, so
// after NotFound or Ambiguous it still holds what it came with.
LocateResult LocateBookRecord(FORMULA_NODE_INFO& item) {
    std::vector<_fornode> list;
    if (!readWholeBook(bookOf(item), list)) return LocateResult::NotFound;
    const std::vector<std::string> traces = DeriveTraces(list);
    const _fornode& wanted = item.m_NodeInfo;
    const _fornode* found = nullptr;
    int matches = 0;
    const bool exact = NameMatchesExactly(list, traces, wanted);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].m_uiNodeType != wanted.m_uiNodeType || !SameItemName(nameOf(list[i]), nameOf(wanted), exact) ||
            !SameItemTrace(traces[i], traceOf(wanted), exact))
            continue;
        // Points into the list, so the copies below must be made before ClearNodeList.
        found = &list[i];
        ++matches;
    }
    LocateResult result = matches == 0 ? LocateResult::NotFound : matches > 1 ? LocateResult::Ambiguous : LocateResult::Found;
    if (result == LocateResult::Found) {
        DeleteFormulaDes(&item.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&item.m_NodeInfo.pFormulasDet);
        if (found->pFormulasDes && found->pFormulasDet) {
            CopyFormulaDes(&item.m_NodeInfo.pFormulasDes, found->pFormulasDes);
            CopyFormulaDetail(&item.m_NodeInfo.pFormulasDet, found->pFormulasDet);
        }
    }
    ClearNodeList(list);
    return result;
}
