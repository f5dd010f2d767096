/*
 * Turns a book name into a tree or a flat list, whichever source holds the book. The source is
 * looked up afresh on each call, so a book file written in between takes effect at the next read.
 * OpenCurrentBook and LoadCompiledBook work on the shared module state: m_strCurrentBook must be
 * set first, and m_pOpenBookTree is replaced. Damage is carried both in the report and in the
 * tree's m_bDamaged, which later stops a save.
 */
#include "store/book_sources.h"

#include <cstring>
#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/module_state.h"
#include "store/book_file.h"
#include "store/compiled_book.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

std::string BundledBooksFolder() { return foundation::resourcePath() + "/Formulas/Books"; }

namespace {

std::string documentsBase(std::string_view book) { return foundation::applicationDocumentsPath() + "/" + std::string(book); }
std::string bundledBase(std::string_view book) { return BundledBooksFolder() + "/" + std::string(book); }

// A file that is there but cannot be read counts as existing. The book then reports the failure
// instead of quietly falling back to a source further down.
bool exists(const std::string& path) {
    return foundation::readFileContents(path).status != foundation::FileReadStatus::Missing;
}

ReadReport readCompiledTree(const std::string& base, CTreeDataFormula& tree) {
    CompiledBookFiles files;
    ReadReport read = ReadCompiledBookFiles(base, files);
    if (!read.ok()) {
        if (read.status == ReadStatus::Damaged) tree.m_bDamaged = true;
        return read;
    }
    return BuildCompiledTree(files, tree);
}

}  // namespace

BookSource FindBookSource(std::string_view book) {
    if (book.empty()) return BookSource::None;
    if (exists(BookFilePathFor(book))) return BookSource::BookFile;
    // Only the tree file decides. A compiled book lacking one of its other files is still chosen
    // here and is then reported as damaged by ReadCompiledBookFiles.
    if (exists(documentsBase(book) + "_fortree.dat")) return BookSource::DocumentsCompiled;
    if (exists(bundledBase(book) + "_fortree.dat")) return BookSource::BundledCompiled;
    return BookSource::None;
}

ReadReport ReadBookTree(std::string_view book, CTreeDataFormula& tree) {
    tree.m_strBookName = std::string(book);
    ReadReport result;
    switch (FindBookSource(book)) {
        case BookSource::None:
            // Returns past the mark at the end, so a book that does not exist leaves the tree
            // named but not marked as damaged.
            return ReadReport{ReadStatus::Missing, 0, "no such book"};
        case BookSource::BookFile: {
            std::vector<_fornode> list;
            ReadBookFile(list, BookFilePathFor(book), false, &result);
            // Built even after a failed read, so the tree holds whatever records were read before
            // the damage.
            tree.BuildTreeFromList(list);
            ClearNodeList(list);
            // The file itself may be sound while building the tree still marks damage; the report
            // is changed to agree with the mark.
            if (result.ok() && tree.m_bDamaged) result = ReadReport::damaged(0, "trace too long");
            break;
        }
        case BookSource::DocumentsCompiled:
            result = readCompiledTree(documentsBase(book), tree);
            break;
        case BookSource::BundledCompiled:
            result = readCompiledTree(bundledBase(book), tree);
            break;
    }
    if (!result.ok()) tree.m_bDamaged = true;
    return result;
}

// Records from compiled files are appended without clearing the list first. After damage the list
// holds the intact records and the status says Damaged, so callers must check the status before
// treating the list as the whole book.
ReadReport ReadBookNodes(std::string_view book, std::vector<_fornode>& list, bool categoriesOnly) {
    if (FindBookSource(book) == BookSource::BookFile) {
        ReadReport result;
        ReadBookFile(list, BookFilePathFor(book), categoriesOnly, &result);
        return result;
    }
    CTreeDataFormula tree;
    ReadReport result = ReadBookTree(book, tree);
    if (result.status == ReadStatus::Missing || result.status == ReadStatus::Unreadable) return result;
    // Pre-order with levels by depth, as the book file holds it.
    std::vector<std::pair<const CTreeNode*, std::int32_t>> pending;
    // The root gets no record of its own; its children are level 1.
    if (tree.m_pRoot->m_pChild) pending.push_back({tree.m_pRoot->m_pChild, 1});
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        const bool hasData = node->pFormulasDes && node->pFormulasDet;
        // A node that carries both records is not taken as a category, whatever its type says.
        // Skipped nodes are still descended into.
        if (!categoriesOnly || (!hasData && node->m_uiNodeType == kFormulaNodeCategory)) {
            _fornode record{};
            TreeNodeToRecord(&record, node);
            record.m_nLevelNode = level;
            // The trace is blanked to match the book file, which stores none; DeriveTraces
            // rebuilds it from the levels.
            std::memset(record.m_szTrace, 0, kTraceSize);
            list.push_back(record);
        }
        // The sibling is pushed before the child, so the child is popped first. For A with child B
        // and sibling C the order is A at 1, B at 2, C at 1.
        if (node->m_pNext) pending.push_back({node->m_pNext, level});
        if (node->m_pChild) pending.push_back({node->m_pChild, level + 1});
    }
    return result;
}

ReadStatus OpenCurrentBook() {
    FormulaModuleState& state = formulaModuleState();
    auto tree = std::make_unique<CTreeDataFormula>();
    const ReadReport result = ReadBookTree(state.m_strCurrentBook, *tree);
    // The open tree is replaced whatever the status. After damage it shows the intact part, and
    // its mark makes SaveBookTree refuse it.
    state.m_pOpenBookTree = std::move(tree);
    return result.status;
}

void LoadCompiledBook(int bookFileFlag) {
    FormulaModuleState& state = formulaModuleState();
    auto tree = std::make_unique<CTreeDataFormula>();
    tree->m_strBookName = state.m_strCurrentBook;
    if (bookFileFlag) {
        tree->BuildTreeFromList(state.m_vecBookNodes);
    } else {
        // The list's entries are the tree file's; the files themselves give
        // the placement by id and the records.
        CompiledBookFiles files;
        const std::string base = FindBookSource(state.m_strCurrentBook) == BookSource::BundledCompiled
                                     ? bundledBase(state.m_strCurrentBook)
                                     : documentsBase(state.m_strCurrentBook);
        if (ReadCompiledBookFiles(base, files).ok())
            BuildCompiledTree(files, *tree);
        else
            tree->m_bDamaged = !state.m_vecBookNodes.empty();
    }
    state.m_pOpenBookTree = std::move(tree);
}
