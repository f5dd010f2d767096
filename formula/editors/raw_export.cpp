#include "editors/raw_export.h"

#include <algorithm>
#include <cstdlib>

#include "editors/formula_names.h"
#include "editors/formula_saves.h"
#include "foundation/file_system.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "store/book_file.h"
#include "store/byte_cursor.h"
#include "store/compiled_book.h"
#include "store/raw_book_compiler.h"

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

bool compileUserBook(const std::string& text) {
    const std::string path = RawBookTextPath();
    if (!foundation::writeFileAtomically(path, text)) return false;
    FormulaModuleState& state = formulaModuleState();
    const std::string former = state.m_strCurrentBook;
    state.m_strCurrentBook = kUserDefineBook;
    const bool compiled = CompileRawBook(path, 1);
    state.m_strCurrentBook = former;
    return compiled;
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
        // matched one level up.
        for (const _fornode& e : entries) {
            if (e.m_uiNodeType != kFormulaNodeCategory) continue;
            const auto ids = idParts(e.m_szNodeId);
            if (ids.size() != g + 1 || !std::equal(path.begin(), path.end(), ids.begin())) continue;
            if (AsciiCaseEqual(TrimCopy(std::string(FieldText(e.m_szNodeName, kNodeNameSize)), " "), parts[g])) {
                part = ids.back();
                break;
            }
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
    std::vector<_fornode> entries;
    ReadTreeListById(entries, BookFilePathFor(kUserDefineBook, "fortree.dat"), 0);
    std::string text;
    if (!BuildRawEditText(records, entries, text)) return false;
    return compileUserBook(text);
}

bool saveNewFormula(const WizardRecords& records) {
    if (!RawTextCanHold(records)) return false;
    const std::string id = std::to_string(getUserDefineFormulaCount() + 1);
    return compileUserBook(RawFormulaRecord(records, id, records.m_pFormInfo1.m_strName));
}
