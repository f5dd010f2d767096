// FormulaEngine: a tree of formula items and a position in it (the current
// category and the path from the root down to it). The application's one
// library navigator is built from the bundled formulas.data; the class
// operations (searching, paths, sorting, identifiers, and the conversion of
// legacy book records) work on any tree.
//
// A search hit is a dictionary {"Formula": the item itself, "Trace": a fixed
// array of the categories from the root down to the item's category}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/value.h"
#include "library/formula_dictionary.h"

struct _fornode;
class CTreeNode;

class FormulaEngine {
public:
    explicit FormulaEngine(QMFormulaDictionary root = QMFormulaDictionary());
    // Reads the tree (a scrambled formula file when `isEncrypted`, else a plain
    // property list); an unreadable file gives an empty root.
    static std::unique_ptr<FormulaEngine> initWithContentOfFile(const std::filesystem::path& path,
                                                                bool isEncrypted = false);

    const QMFormulaDictionary& root() const { return root_; }
    // Entry 0 is the root, the last entry the current category. Callers read
    // it and never change it.
    const foundation::Array& trace() const { return trace_; }
    const QMFormulaDictionary& curNode() const { return curNode_; }
    void setCurNode(QMFormulaDictionary node) { curNode_ = std::move(node); }

    // Child `row` of the current category; a category child is entered.
    std::optional<QMFormulaDictionary> browseItemAtIndex(std::uint32_t row);
    // Takes the given path (when present), then enters the item if it is a
    // category. Returns the item.
    QMFormulaDictionary browseItem(QMFormulaDictionary item, const std::optional<foundation::Array>& trace);
    // Leaves the current category; absent (and nothing changes) at the root.
    std::optional<QMFormulaDictionary> goBack();

    // Items whose "Name" contains `text`, ignoring letter case, below the
    // current category / the root / the given item, depth first.
    foundation::Array searchText(std::string_view text) const;
    foundation::Array searchInRootWithText(std::string_view text) const;
    foundation::Array searchInItem(const QMFormulaDictionary& item, std::string_view text) const;

    // The categories from the root down to the item's category, found by
    // "UUID": empty for the root itself, absent when no item has that UUID.
    std::optional<foundation::Array> getPathToItem(const QMFormulaDictionary& item) const;
    std::optional<QMFormulaDictionary> getParentOfItem(const QMFormulaDictionary& item) const;

    static void insertItem(const QMFormulaDictionary& item, QMFormulaDictionary category);
    static std::optional<foundation::Array> getPathToItem(const QMFormulaDictionary& item,
                                                          const QMFormulaDictionary& fromParentItem,
                                                          const std::optional<foundation::Array>& trace);
    // Appends the hits below `item` (never the item itself) to `result`.
    static void searchInItem(const QMFormulaDictionary& item, std::string_view text, foundation::Array& result,
                             const std::optional<foundation::Array>& trace);
    // Categories first, then by name ignoring ASCII case.
    static void sortChildOfItem(const QMFormulaDictionary& item);
    static void sortAllChildOfItem(const QMFormulaDictionary& item);
    // Gives every item without a "UUID" a new one; existing ones stay.
    static void generateUUIDForAllItem(const QMFormulaDictionary& item);

    // ---- Legacy record conversion ----------------------------------------
    // One legacy node record to a new item (no "UUID"); at most 26 parameters
    // are read.
    static QMFormulaDictionary dictionaryForNode(const _fornode& node);
    // A legacy tree node with everything below it (not its siblings).
    static QMFormulaDictionary createFormulaFromHTREENODE(const CTreeNode* node);
    // A node, everything below it and its following siblings, appended to
    // `category`. Both tree operations walk with loops, never recursion.
    static void insertFormulaFromHTREENODE(const CTreeNode* node, QMFormulaDictionary category);

private:
    QMFormulaDictionary root_;
    foundation::Array trace_;
    QMFormulaDictionary curNode_;
};

// The item held by a value of a tree (a "Children" or trace entry).
std::optional<QMFormulaDictionary> FormulaItemFromValue(const foundation::Value& value);
