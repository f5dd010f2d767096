#include "library/module_state.h"

#include "foundation/folders.h"
#include "library/formula_engine.h"
#include "tree/formula_tree.h"

FormulaModuleState::FormulaModuleState() = default;

FormulaModuleState::~FormulaModuleState() {
    DeleteFormulaDes(&m_pCurrentDes);
    DeleteFormulaDetail(&m_pCurrentDet);
    for (_fornode& node : m_vecBookNodes) {
        DeleteFormulaDes(&node.pFormulasDes);
        DeleteFormulaDetail(&node.pFormulasDet);
    }
}

namespace {

std::unique_ptr<FormulaModuleState>& stateHolder() {
    static std::unique_ptr<FormulaModuleState> state = std::make_unique<FormulaModuleState>();
    return state;
}

}  // namespace

FormulaModuleState& formulaModuleState() { return *stateHolder(); }

void resetFormulaModuleState() { stateHolder() = std::make_unique<FormulaModuleState>(); }

std::string FormulaLibraryResourcePath() { return foundation::resourcePath() + "/Formulas/formulas.data"; }
