// The in-memory tree of one formula book: an unnamed root whose children are
// the book's top-level categories and formulas, linked by first child, next
// sibling and parent. A node owns its two records and its children.
//
// A new node always becomes its parent's first child, so siblings stand in
// the reverse of their insertion order; every list shown is sorted. Every
// walk uses an explicit stack, so neither long sibling chains nor deep trees
// can exhaust the call stack.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _fornode;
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

// What DeleteNode did: no node matched (nothing changed), the node is gone
// (and, when a save was asked for, its book was committed without it), or
// the save failed (the node, the files and the library are as they were).
enum class DeleteResult { NotFound, Removed, SaveFailed };

// Stands for the tree's root where a parent is asked for. It is the address
// of a private sentinel, so it can never be a real node or a mapped address.
extern CTreeNode* const TREE_ROOT_MARKER;

class CTreeDataFormula {
public:
    CTreeDataFormula();
    ~CTreeDataFormula();
    CTreeDataFormula(const CTreeDataFormula&) = delete;
    CTreeDataFormula& operator=(const CTreeDataFormula&) = delete;

    // Releases the node's description and detail and nulls both pointers.
    static void FreeNodeData(CTreeNode* node);
    // Releases the node, the siblings after it and everything below them.
    static void FreeSubtree(CTreeNode* node);
    // "/" then each ancestor's name, outermost first, each followed by "/";
    // the node's own name is included. The root and null give "/".
    static std::string GetNodePath(const CTreeNode* node);

    // Whether the node is `top` or lies below it.
    static bool IsWithin(const CTreeNode* node, const CTreeNode* top);

    // A new node from the record as the parent's first child; the node gets
    // its own copies of the description and detail when the record has both.
    // A null parent inserts nothing and returns null.
    CTreeNode* InsertNode(CTreeNode* parent, const _fornode& record);
    // Takes the node with everything below it out of the tree; the root (or
    // TREE_ROOT_MARKER) empties the tree and stays. A search start
    // (m_pSecondNode) among the freed nodes falls back to the root (null).
    void RemoveNode(CTreeNode* node);

    // Places each record of a pre-order list by its level and writes the
    // trace it lands under into the list. A record whose trace would exceed
    // 4,095 bytes makes no node and marks the tree damaged.
    void BuildTreeFromList(std::vector<_fornode>& list);
    // Pastes a collected list under `destination`, keeping the records'
    // relative depths; each record's trace becomes its new parent's path.
    void PasteNodeList(CTreeNode* destination, std::vector<_fornode>& list);
    // After a category was renamed from oldName to newName: the traces of the
    // start node, its following siblings and everything below them that begin
    // with the old category path get the new one in place of that beginning.
    static void ReplaceInSubtree(CTreeNode* node, const char* newName, const char* oldName);
    // Appends one record per node, in pre-order, from the node through its
    // following siblings; each record owns copies of the node's records.
    static void CollectSubtree(std::vector<_fornode>* list, const CTreeNode* node);

    // ---- Editing (tree_editing.cpp) ----------------------------------------
    // The lookups walk in pre-order from `start` through its following
    // siblings and everything below them; the siblings before `start` and its
    // ancestors are never visited. A null start gives null. They allocate
    // nothing and change nothing.
    //
    // Trace and name ignoring ASCII case, then the type.
    static CTreeNode* FindNodeByNameAndTrace(CTreeNode* start, std::string_view name, std::string_view trace,
                                             std::uint32_t type);
    // Name byte for byte, then the type and the level.
    static CTreeNode* FindNodeByNameAndLevel(CTreeNode* start, std::string_view name, std::uint32_t type,
                                             std::int32_t level);
    // The node a record stands for, anywhere below the root: its name byte
    // for byte, type and level, and its trace ignoring ASCII case when the
    // record has one (so of two namesakes at one depth the record's own place
    // decides); a record without a trace takes the first match in pre-order.
    CTreeNode* FindNode(const _fornode& record) const;

    // Whether the category that the path names (every element but the last,
    // which is never examined) already holds a node of the record's kind (a
    // category, or a formula of any type) whose name reads like the record's. False for an empty path, a missing
    // category and a path no node could hold (see InsertNodeAtPath). Names
    // compare by the siblings' one rule: Unicode case folding, as stored and
    // as shown.
    bool CheckNameInCategory(const _fornode& record, const std::vector<std::string>& path) const;
    // The node of that category whose name reads like the record's, by the
    // siblings' one rule (library/sibling_names.h); null when none.
    CTreeNode* FindNamesakeInCategory(const _fornode& record, const std::vector<std::string>& path) const;

    // Inserts the record as the first child of the category the path names,
    // creating the missing categories on the way; a category record gets a
    // copy of `collected` (m_vecBookNodes when not given) pasted below it.
    // The record's trace becomes the path of the category it lands in, with
    // the names of the categories found spelled as the tree spells them; a
    // path of one element makes it a top-level item of level 1. Returns the new node, or null, with the tree
    // unchanged, for an empty path, an empty or over-long category element or
    // name, an element holding "/", or a trace (the item's, or one of the
    // pasted nodes') over 4,095 bytes. The record and the list stay as given.
    CTreeNode* InsertNodeAtPath(const _fornode& record, const std::vector<std::string>& path);
    CTreeNode* InsertNodeAtPath(const _fornode& record, const std::vector<std::string>& path,
                                const std::vector<_fornode>& collected);

    // Gives the node FindNode finds the record's content: for a category a
    // copy of `collected` (m_vecBookNodes when not given) in place of its
    // children, for any other type copies of the record's description and
    // detail when it has both. The node keeps its parent, its position and so
    // its trace, the path of that place.
    // False, with nothing changed, when no node matched or the pasted nodes'
    // traces would pass 4,095 bytes.
    bool ReplaceNode(const _fornode& record);
    bool ReplaceNode(const _fornode& record, const std::vector<_fornode>& collected);

    // After an edit: the node of the previous record takes the edited name;
    // a category carries its new path into every trace below it, a formula
    // takes the edited type and copies of the edited description and detail.
    // An edit never moves an item: trace and level stay as the place gives
    // them. False, with nothing changed, when no node
    // matched, the new name is empty or a trace below would pass 4,095 bytes.
    bool UpdateNodeAfterEdit(const _fornode& edited, const _fornode& previous);

    // Removes the node FindNode finds, with everything below it. With `save`
    // the tree's own book (m_strBookName) is first committed from a copy
    // without the node; only after the commit succeeded does this tree lose
    // it. An empty book name or a damaged tree gives SaveFailed.
    DeleteResult DeleteNode(const _fornode& record, bool save);

    // A deep copy with the same sibling order, book and damage mark.
    std::unique_ptr<CTreeDataFormula> CloneTree() const;

    CTreeNode* m_pRoot = nullptr;
    CTreeNode* m_pSecondNode = nullptr;
    // The book the tree holds, and whether it was built from a damaged read
    // (such a tree is never saved).
    std::string m_strBookName;
    bool m_bDamaged = false;

private:
    // Pastes a copy of the list below the node; false when a pasted trace
    // would pass its limit (the nodes pasted so far stay for the caller to
    // undo).
    bool pasteCopyFits(CTreeNode* node, const std::vector<_fornode>& collected);
};
