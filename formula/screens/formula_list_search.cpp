// The two searches over the book records: across every book, and through
// the whole open book. Both read through the book store's readers, so a
// built-in book is searched wherever it is served from, and neither writes.
#include <algorithm>

#include "library/module_state.h"
#include "library/string_helpers.h"
#include "screens/formula_view_controller.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

std::vector<std::string> EnclosingCategoryPath(const std::vector<_fornode>& records, std::size_t index) {
    std::vector<std::string> path;
    if (index >= records.size() || records[index].m_nLevelNode <= 1) return path;
    std::int32_t bound = records[index].m_nLevelNode;
    for (std::size_t i = index; i-- > 0;) {
        const _fornode& r = records[i];
        if (r.m_nLevelNode >= bound) continue;
        path.insert(path.begin(), std::string(FieldText(r.m_szNodeName, kNodeNameSize)));
        if (r.m_nLevelNode <= 1) break;
        bound = r.m_nLevelNode;
    }
    return path;
}

void FormulaViewController::searchAllBooks(const char* text) {
    FormulaModuleState& state = formulaModuleState();
    for (BookSearchResult& r : state.m_vecSearchResults) {
        DeleteFormulaDetail(&r.m_NodeInfo.pFormulasDet);
        DeleteFormulaDes(&r.m_NodeInfo.pFormulasDes);
    }
    state.m_vecSearchResults.clear();
    // Letter case is ignored in every script, as the library's search does.
    const std::string wanted = FoldCaseUtf8(text ? text : "");
    for (const char* book : kBuiltInBookList) {
        std::vector<_fornode> records;
        ReadBookNodes(book, records, false);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (FoldCaseUtf8(FieldText(records[i].m_szNodeName, kNodeNameSize)).find(wanted) == std::string::npos)
                continue;
            BookSearchResult result;
            CopyNodeRecord(&result.m_NodeInfo, records[i]);
            result.m_strBook = book;
            result.m_vecPath = EnclosingCategoryPath(records, i);
            state.m_vecSearchResults.push_back(std::move(result));
        }
        ClearNodeList(records);
    }
    std::sort(state.m_vecSearchResults.begin(), state.m_vecSearchResults.end(), CompareSearchResults);
}

void FormulaViewController::searchOpenBook(const char* text) {
    FormulaModuleState& state = formulaModuleState();
    if (state.m_vecOpenPath.empty() || !state.m_pOpenBookTree) return;
    SearchNodeList(state.m_vecShownNodes, state.m_pOpenBookTree->m_pSecondNode, text ? text : "", true);
}
