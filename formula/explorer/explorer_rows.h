// One row of the book explorer's table and the kinds of rows.
#pragma once

#include <cstdint>
#include <string>

enum ItemTreeKind : std::int32_t {
    kItemTreeUp = 0,        // ".." : up one level
    kItemTreeBook = 1,      // a book: opens its top-level categories
    kItemTreeCategory = 2,  // a category: opens its sub-categories
    kItemTreeFormula = 3,   // a formula: its path shows in the path bar
};

// A row holds copies of its texts and no pointer into a tree; the category
// row's trace finds its node again (names repeat under different parents).
struct ItemTree {
    std::uint32_t m_uiItemType = 0;  // node type; 0 for ".." and books
    std::int32_t m_nItemKind = kItemTreeUp;
    std::string m_szItemName;
    std::string m_szItemTrace;  // empty for ".." and books
    // What the row shows: a bundled book's or top-level category's name in
    // the interface language; empty to show m_szItemName as it is.
    std::string m_szShownName;
    const std::string& shownName() const { return m_szShownName.empty() ? m_szItemName : m_szShownName; }
};
