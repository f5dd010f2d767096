#include "tree/formula_tree.h"

#include <vector>

#include "store/formula_records.h"

CTreeDataFormula::CTreeDataFormula() : m_pRoot(new CTreeNode()) {}

CTreeDataFormula::~CTreeDataFormula() {
    if (m_pRoot && m_pRoot->m_pChild) FreeSubtree(m_pRoot->m_pChild);
    delete m_pRoot;
}

void CTreeDataFormula::FreeNodeData(CTreeNode* node) {
    if (!node) return;
    DeleteFormulaDes(&node->pFormulasDes);
    DeleteFormulaDetail(&node->pFormulasDet);
}

void CTreeDataFormula::FreeSubtree(CTreeNode* node) {
    std::vector<CTreeNode*> pending;
    if (node) pending.push_back(node);
    while (!pending.empty()) {
        CTreeNode* current = pending.back();
        pending.pop_back();
        if (current->m_pNext) pending.push_back(current->m_pNext);
        if (current->m_pChild) pending.push_back(current->m_pChild);
        FreeNodeData(current);
        delete current;
    }
}
