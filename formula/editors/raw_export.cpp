#include "editors/raw_export.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "editors/formula_names.h"
#include "editors/formula_saves.h"
#include "foundation/file_system.h"
#include "library/module_state.h"
#include "library/sibling_names.h"
#include "library/string_helpers.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/compiled_book.h"
#include "store/raw_book_compiler.h"
#include "tree/formula_tree.h"

namespace {

bool fieldOk(const std::string& text) { return text.find_first_of("\"\r\n") == std::string::npos; }

std::vector<std::string> idParts(const char* id) {
    std::string text = TrimCopy(std::string(FieldText(id, kNodeIdSize)), ".");
    std::vector<std::string> parts;
    SplitString(text, ".", parts);
    return parts;
}

// {"2", "1", "4"} -> "2.1.4".
std::string dottedId(const std::vector<std::string>& parts) {
    std::string id;
    for (std::size_t i = 0; i < parts.size(); ++i) id += (i ? "." : "") + parts[i];
    return id;
}

// The user's book as a tree list would give it: every node with a dotted id
// by its place (the third child of 2.1 is 2.1.3), categories and formulas.
void collectEntries(const CTreeNode* first, const std::string& parent, std::vector<_fornode>& entries) {
    int position = 0;
    for (const CTreeNode* node = first; node; node = node->m_pNext) {
        const std::string id = (parent.empty() ? "" : parent + ".") + std::to_string(++position);
        _fornode e{};
        CopyTextToField(e.m_szNodeId, kNodeIdSize, id);
        CopyTextToField(e.m_szNodeName, kNodeNameSize, node->m_strNodeName);
        e.m_uiNodeType = node->m_uiNodeType;
        entries.push_back(e);
        collectEntries(node->m_pChild, id, entries);
    }
}

// Writes the raw text, reads it back with the raw-text reader and commits
// what it read into the user's book: the same one commit every other change
// of the books takes, so the library, the favourites and the book file move
// together. A record the reader or the book would refuse writes no book.
bool commitRawText(const std::string& text, CTreeDataFormula& tree) {
    std::vector<RawBookRecord> records;
    if (!ParseRawBookText(text, records) || records.empty()) return false;
    std::map<std::string, std::string> names;  // id -> name, of the book and the text
    std::vector<_fornode> entries;
    if (tree.m_pRoot) collectEntries(tree.m_pRoot->m_pChild, "", entries);
    for (const _fornode& e : entries)
        names[TrimCopy(std::string(FieldText(e.m_szNodeId, kNodeIdSize)), ".")] = std::string(FieldText(e.m_szNodeName, kNodeNameSize));
    std::uint32_t nextId = NextFormulaId(tree);
    for (const RawBookRecord& record : records) {
        names[record.id] = record.name;
        if (record.category) continue;  // made by the formula's path below
        std::vector<std::string> parts;
        std::vector<std::string> ids;
        std::string dotted = record.id;
        SplitString(dotted, ".", ids);
        std::string id;
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
            id += (i ? "." : "") + ids[i];
            const auto found = names.find(id);
            if (found == names.end()) return false;
            parts.push_back(found->second);
        }
        parts.push_back(record.name);
        // The tree takes an old formula name with a "/" where it stands, but
        // a new one would read as a category path once the text is read again.
        if (!CheckNameParts(parts).empty() || !CheckPlainName(record.name).empty()) return false;
        _fornode node{};
        node.m_nLevelNode = static_cast<std::int32_t>(parts.size());
        CopyTextToField(node.m_szNodeName, kNodeNameSize, record.name);
        CopyTextToField(node.m_szTrace, kTraceSize, TraceOfParts(parts));
        node.m_uiNodeType = record.type;
        node.pFormulasDes = new _tag_formula_des(*record.des);
        node.pFormulasDet = new _tag_formula_detail(*record.det);
        node.pFormulasDes->m_nID = node.pFormulasDet->m_nID = nextId++;
        const bool taken = tree.CheckNameInCategory(node, parts);
        const bool inserted = !taken && tree.InsertNodeAtPath(node, parts) != nullptr;
        DeleteFormulaDes(&node.pFormulasDes);
        DeleteFormulaDetail(&node.pFormulasDet);
        if (!inserted) return false;
    }
    if (!foundation::writeFileAtomically(RawBookTextPath(), text)) return false;
    if (!SaveBookTree(tree, kUserDefineBook)) return false;
    FormulaModuleState& state = formulaModuleState();
    if (state.m_pOpenBookTree && AsciiCaseEqual(state.m_strCurrentBook, kUserDefineBook)) OpenCurrentBook();
    return true;
}

// The user's book read whole; a missing book is an empty one, and an
// unreadable or damaged one is never the base of a write.
bool readUserBook(CTreeDataFormula& tree) {
    const ReadReport report = ReadBookTree(kUserDefineBook, tree);
    tree.m_strBookName = kUserDefineBook;
    return report.ok() || report.status == ReadStatus::Missing;
}

}  // namespace

bool RawTextCanHold(const WizardRecords& records) {
    const auto& r = records;
    if (!fieldOk(r.m_pFormInfo1.m_strName) || !fieldOk(r.m_pFormInfo1.m_strDescription) ||
        !fieldOk(r.m_pFormInfo2.m_strMime))
        return false;
    for (const std::string& image : r.m_pFormInfo2.m_vecImages)
        if (!fieldOk(image)) return false;
    for (const FORM4_INFO& p : r.m_arrFormInfo4)
        for (const std::string* text : {&p.m_strName, &p.m_strDescription, &p.m_strAlias, &p.m_strUnit, &p.m_strFormula})
            if (!fieldOk(*text)) return false;
    return true;
}

std::string RawFormulaRecord(const WizardRecords& records, const std::string& id, const std::string& name) {
    const std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(records.m_pFormInfo3.m_nParamCount, 0)), records.m_arrFormInfo4.size());
    std::string text = "***\r\n";
    text += "ForId=" + id + "\r\n";
    text += "ForType= " + std::to_string(records.m_pFormInfo1.m_nType) + "\r\n";
    text += "ForName= " + name + "\r\n";
    text += "ForDes= " + records.m_pFormInfo1.m_strDescription + "\r\n";
    text += "ForMime= " + records.m_pFormInfo2.m_strMime + "\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        const FORM4_INFO& p = records.m_arrFormInfo4[i];
        text += "Para= ";
        for (const std::string* field : {&p.m_strName, &p.m_strDescription, &p.m_strAlias, &p.m_strUnit})
            text += "\"" + *field + "\" ";
        text += "\"0\"\r\n";
    }
    text += "For= ";
    for (std::size_t i = 0; i < count; ++i) text += "\"" + records.m_arrFormInfo4[i].m_strFormula + "\" ";
    text += "\r\n";
    text += "Image= ";
    for (const std::string& image : records.m_pFormInfo2.m_vecImages) text += "\"" + image + "\" ";
    text += "\r\n";
    return text;
}

bool BuildRawEditText(const WizardRecords& records, const std::vector<_fornode>& entries, std::string& text) {
    if (!RawTextCanHold(records)) return false;
    const std::vector<std::string> parts = FormulaNameParts(records.m_pFormInfo1.m_strName);
    if (!CheckNameParts(parts).empty()) return false;
    // The greatest last id part at each depth, over the whole book.
    auto greatestAt = [&](std::size_t depth) {
        long greatest = 0;
        for (const _fornode& e : entries) {
            const auto ids = idParts(e.m_szNodeId);
            if (ids.size() == depth) greatest = std::max(greatest, std::strtol(ids.back().c_str(), nullptr, 10));
        }
        return greatest;
    };
    std::vector<std::string> path;  // the id parts so far
    text.clear();
    for (std::size_t g = 0; g + 1 < parts.size(); ++g) {
        std::string part;
        // A category of the wanted name counts only under the category
        // matched one level up: the one spelled exactly so, since "Qe" and
        // "qe" may stand side by side, else one whose name reads alike.
        for (bool exact : {true, false}) {
            for (const _fornode& e : entries) {
                if (e.m_uiNodeType != kFormulaNodeCategory) continue;
                const auto ids = idParts(e.m_szNodeId);
                if (ids.size() != g + 1 || !std::equal(path.begin(), path.end(), ids.begin())) continue;
                const std::string name = TrimCopy(std::string(FieldText(e.m_szNodeName, kNodeNameSize)), " ");
                if (exact ? SameStoredName(name, parts[g]) : NamesReadAlike(name, parts[g])) {
                    part = ids.back();
                    break;
                }
            }
            if (!part.empty()) break;
        }
        const bool fresh = part.empty();
        if (fresh) part = std::to_string(greatestAt(g + 1) + 1);
        path.push_back(part);
        if (fresh) text += "*\r\nForId=" + dottedId(path) + "\r\nForName= " + parts[g] + "\r\nForDes= \r\n";
    }
    path.push_back(std::to_string(greatestAt(parts.size()) + 1));
    text += RawFormulaRecord(records, dottedId(path), parts.back());
    return true;
}

bool saveEditFormula(const WizardRecords& records) {
    CTreeDataFormula tree;
    if (!readUserBook(tree)) return false;
    std::vector<_fornode> entries;
    if (tree.m_pRoot) collectEntries(tree.m_pRoot->m_pChild, "", entries);
    std::string text;
    if (!BuildRawEditText(records, entries, text)) return false;
    return commitRawText(text, tree);
}

bool saveNewFormula(const WizardRecords& records) {
    if (!RawTextCanHold(records)) return false;
    CTreeDataFormula tree;
    if (!readUserBook(tree)) return false;
    int formulas = 0;
    std::vector<_fornode> entries;
    if (tree.m_pRoot) collectEntries(tree.m_pRoot->m_pChild, "", entries);
    for (const _fornode& e : entries) formulas += e.m_uiNodeType != kFormulaNodeCategory ? 1 : 0;
    const std::string id = std::to_string(formulas + 1);
    return commitRawText(RawFormulaRecord(records, id, records.m_pFormInfo1.m_strName), tree);
}
