/*
 * Converts book records between memory and bytes. Writers check a record against the limits before
 * appending it, and the reader stops at the first record that breaks them. A tree's shape is
 * stored only in the level numbers, so the order of the records matters as much as their content.
 * Reading gives a flat list in file order, which still needs its levels to become a tree.
 */
#include "store/book_file.h"

#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/module_state.h"
#include "store/node_lists.h"
#include "store/record_codec.h"
#include "tree/formula_tree.h"

std::string BookFilePathFor(std::string_view book, std::string_view suffix) {
    std::string path = foundation::applicationDocumentsPath();
    path += '/';
    path += book;
    path += '_';
    path += suffix;
    return path;
}

std::string GetBookFilePath() { return BookFilePathFor(formulaModuleState().m_strCurrentBook); }

int FileExists(const std::string& path) { return foundation::fileExists(path) ? 1 : 0; }

bool WriteFormulaDes(const _tag_formula_des& des, BookWriter& out) {
    if (!DesRecordFits(des)) return false;
    WriteDesRecord(out, des);
    return true;
}

bool WriteFormulaDetail(const _tag_formula_detail& det, BookWriter& out) {
    if (!DetailRecordFits(det)) return false;
    WriteDetailRecord(out, det, AliasCase::Lower);
    return true;
}

namespace {

bool writeRecord(BookWriter& out, std::int32_t level, std::string_view name, std::uint32_t type,
                 const _tag_formula_des* des, const _tag_formula_detail* det) {
    if (name.empty() || name.size() > kMaxNodeNameBytes || type > kFormulaNodeCheatsheet) return false;
    // A node holding only one of the two records is written as having none, so a flag of 1 means
    // that both follow.
    const bool hasData = des && det;
    if (hasData && (!DesRecordFits(*des) || !DetailRecordFits(*det))) return false;
    out.i32(level);
    out.text(name);
    out.u32(type);
    out.u32(hasData ? 1 : 0);
    if (hasData) {
        WriteDesRecord(out, *des);
        WriteDetailRecord(out, *det, AliasCase::Lower);
    }
    return true;
}

}  // namespace

bool WriteNodeRecord(const _fornode& record, BookWriter& out) {
    return writeRecord(out, record.m_nLevelNode, FieldText(record.m_szNodeName, kNodeNameSize), record.m_uiNodeType,
                       record.pFormulasDes, record.pFormulasDet);
}

bool WriteTree(const CTreeDataFormula& tree, BookWriter& out) {
    // Records collect here first, so a node refused halfway through the tree leaves the caller's
    // writer as it was.
    BookWriter staged;
    std::vector<std::pair<const CTreeNode*, std::int32_t>> pending;
    // A missing root or one without children writes nothing and still succeeds.
    if (tree.m_pRoot && tree.m_pRoot->m_pChild) pending.push_back({tree.m_pRoot->m_pChild, 1});
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (!writeRecord(staged, level, node->m_strNodeName, node->m_uiNodeType, node->pFormulasDes,
                         node->pFormulasDet))
            return false;
        // The sibling goes on the stack before the child, so the child comes off first. For A with
        // child B and sibling C, this writes A at 1, B at 2, C at 1.
        if (node->m_pNext) pending.push_back({node->m_pNext, level});
        if (node->m_pChild) pending.push_back({node->m_pChild, level + 1});
    }
    out.raw(std::string_view(reinterpret_cast<const char*>(staged.bytes().data()), staged.size()));
    return true;
}

ReadReport ReadNodeRecords(std::vector<_fornode>& list, ByteCursor& in, bool categoriesOnly) {
    std::int32_t previousLevel = 0;
    while (!in.atEnd()) {
        // Damage is reported at the start of its record, not at the field that failed.
        const std::size_t start = in.offset();
        std::int32_t level = 0;
        std::string name;
        std::uint32_t type = 0, hasData = 0;
        if (!in.i32(level)) return ReadReport::damaged(start, "record cut short");
        // A level may drop by any amount but rise only by one, or the record would have no parent.
        // After level 2, levels 1 to 3 pass and 4 is damage; the first record must be at 1.
        if (level < 1 || level > previousLevel + 1) return ReadReport::damaged(start, "level out of order");
        if (!in.text(name, 1, kMaxNodeNameBytes)) return ReadReport::damaged(start, "bad node name");
        if (name.empty()) return ReadReport::damaged(start, "empty node name");
        if (!in.u32(type) || type > kFormulaNodeCheatsheet) return ReadReport::damaged(start, "bad node type");
        if (!in.u32(hasData) || hasData > 1) return ReadReport::damaged(start, "bad has-data flag");
        std::unique_ptr<_tag_formula_des> des;
        std::unique_ptr<_tag_formula_detail> det;
        if (hasData == 1) {
            des = std::make_unique<_tag_formula_des>();
            det = std::make_unique<_tag_formula_detail>();
            if (!ReadDesRecord(in, *des) || !ReadDetailRecord(in, *det))
                return ReadReport::damaged(start, "bad formula records");
        }
        // Set before the filter below, so dropped records still count in the level check: a level
        // 3 record after a dropped level 2 one passes.
        previousLevel = level;
        if (categoriesOnly && (hasData == 1 || type != kFormulaNodeCategory)) continue;
        _fornode record{};
        record.m_nLevelNode = level;
        CopyTextToField(record.m_szNodeName, kNodeNameSize, name);
        record.m_uiNodeType = type;
        // From here the list entry holds the only pointers to both records; until now a damaged
        // record freed them on return.
        record.pFormulasDes = des.release();
        record.pFormulasDet = det.release();
        list.push_back(record);
    }
    return ReadReport{};
}

ReadReport ReadNodeRecords(std::vector<_fornode>& list, std::span<const std::uint8_t> bytes, bool categoriesOnly) {
    ByteCursor in(bytes);
    return ReadNodeRecords(list, in, categoriesOnly);
}

ReadReport ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    foundation::FileContents contents = foundation::readFileContents(path);
    switch (contents.status) {
        case foundation::FileReadStatus::Read:
            bytes = std::move(contents.bytes);
            return ReadReport{};
        case foundation::FileReadStatus::Missing:
            return ReadReport{ReadStatus::Missing, 0, "no such file"};
        case foundation::FileReadStatus::Unreadable:
            break;
    }
    return ReadReport{ReadStatus::Unreadable, 0, "cannot be read"};
}

int ReadBookFile(std::vector<_fornode>& list, const std::string& path, bool categoriesOnly, ReadReport* report) {
    std::vector<std::uint8_t> bytes;
    ReadReport result = ReadWholeFile(path, bytes);
    if (result.ok()) result = ReadNodeRecords(list, bytes, categoriesOnly);
    if (report) *report = result;
    // Damage also returns 1, with the records before it already in the list, so only the report
    // shows that the list is incomplete.
    return result.status == ReadStatus::Missing || result.status == ReadStatus::Unreadable ? 0 : 1;
}

bool LoadBookNodeList(std::vector<_fornode>& list, ReadReport* report) {
    // Cleared first, so a failed read leaves an empty list, not the previous book's records.
    ClearNodeList(list);
    return ReadBookFile(list, GetBookFilePath(), false, report) == 1;
}
