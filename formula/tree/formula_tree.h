// The in-memory tree of one formula book: an unnamed root whose children are
// the book's top-level categories and formulas, linked by first child, next
// sibling and parent. A node owns its two records and its children.
#pragma once

#include <cstdint>
#include <string>

struct _tag_formula_des;
struct _tag_formula_detail;

class CTreeNode {
public:
    CTreeNode() = default;
    ~CTreeNode() = default;  // releases the strings only; see FreeNodeData
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    _tag_formula_des* pFormulasDes = nullptr;
    _tag_formula_detail* pFormulasDet = nullptr;
    std::string m_strNodeName;
    std::string m_strTrace;
    std::uint32_t m_uiNodeType = 0xFFFFFFFFu;
    std::int32_t m_nLevelNode = -1;
    CTreeNode* m_pParent = nullptr;
    CTreeNode* m_pNext = nullptr;
    CTreeNode* m_pChild = nullptr;
};

class CTreeDataFormula {
public:
    CTreeDataFormula();
    ~CTreeDataFormula();
    CTreeDataFormula(const CTreeDataFormula&) = delete;
    CTreeDataFormula& operator=(const CTreeDataFormula&) = delete;

    // Releases the node's description and detail and nulls both pointers.
    static void FreeNodeData(CTreeNode* node);
    // Releases the node, the siblings after it and everything below them.
    // Works with a loop, so neither long sibling chains nor deep trees can
    // exhaust the stack.
    static void FreeSubtree(CTreeNode* node);

    CTreeNode* m_pRoot = nullptr;
    CTreeNode* m_pSecondNode = nullptr;
};
