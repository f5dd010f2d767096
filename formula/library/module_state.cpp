/*
 * Holds the module's single state object, built on first use and reached by reference, and frees
 * the records that its lists and current pointers own.
 */
#include "library/module_state.h"

#include "foundation/folders.h"
#include "library/formula_engine.h"
#include "tree/formula_tree.h"

FormulaModuleState::FormulaModuleState() = default;

// The records hold raw pointers that the vectors do not free, so each record here must have a
// description and detail of its own; two sharing one would free it twice.
FormulaModuleState::~FormulaModuleState() {
    DeleteFormulaDes(&m_pCurrentDes);
    DeleteFormulaDetail(&m_pCurrentDet);
    auto freeNode = [](_fornode& node) {
        DeleteFormulaDes(&node.pFormulasDes);
        DeleteFormulaDetail(&node.pFormulasDet);
    };
    for (_fornode& node : m_vecBookNodes) freeNode(node);
    for (_fornode& node : m_vecShownNodes) freeNode(node);
    for (BookSearchResult& result : m_vecSearchResults) freeNode(result.m_NodeInfo);
    for (FORMULA_NODE_INFO& info : m_vecFavorites) freeNode(info.m_NodeInfo);
    for (FORMULA_NODE_INFO& info : m_vecHistory) freeNode(info.m_NodeInfo);
    freeNode(m_SelectedItemInfo.m_NodeInfo);
}

namespace {

std::unique_ptr<FormulaModuleState>& stateHolder() {
    static std::unique_ptr<FormulaModuleState> state = std::make_unique<FormulaModuleState>();
    return state;
}

}  // namespace

FormulaModuleState& formulaModuleState() { return *stateHolder(); }

// The new state is built before the old one is destroyed, and references taken earlier are then no
// longer valid.
void resetFormulaModuleState() { stateHolder() = std::make_unique<FormulaModuleState>(); }

std::string FormulaLibraryResourcePath() { return foundation::resourcePath() + "/Formulas/formulas.data"; }
