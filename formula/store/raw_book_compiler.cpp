#include "store/raw_book_compiler.h"

#include <map>
#include <memory>
#include <set>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/string_helpers.h"
#include "store/book_file.h"
#include "store/byte_cursor.h"
#include "store/compiled_book.h"
#include "store/compiled_book_writer.h"
#include "store/record_codec.h"

namespace {

constexpr const char* kTrim = " \r\n\t";

using RawRecord = RawBookRecord;

bool fitsValue(const std::string& value) { return value.size() <= kMaxStringBytes; }

class RawTextParser {
public:
    explicit RawTextParser(const std::string& text) : text_(text) {}

    bool parse(std::vector<RawRecord>& records) {
        std::string line;
        while (nextLine(line)) {
            if (line == "***") {
                if (!formula(records)) return false;
            } else if (line == "*") {
                if (!category(records)) return false;
            }
        }
        return true;
    }

private:
    bool nextLine(std::string& line) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        line = TrimCopy(text_.substr(pos_, end - pos_), kTrim);
        pos_ = end + 1;
        return true;
    }

    bool formula(std::vector<RawRecord>& records) {
        RawRecord record;
        record.des = std::make_unique<_tag_formula_des>();
        record.det = std::make_unique<_tag_formula_detail>();
        bool hasId = false, hasType = false;
        std::string line, key, value;
        while (nextLine(line)) {
            if (!SplitKeyValue(line, key, value)) continue;
            if (!fitsValue(value)) return false;
            const std::string k = ToLowerString(key);
            if (k == "forid") {
                if (!ParseStoredId(value, record.id) || value.front() == '.' || value.back() == '.') return false;
                hasId = true;
            } else if (k == "fortype") {
                if (value.size() != 1 || (value[0] != '0' && value[0] != '1' && value[0] != '3')) return false;
                record.type = static_cast<std::uint32_t>(value[0] - '0');
                hasType = true;
            } else if (k == "forname") {
                record.des->m_strName = value;
            } else if (k == "fordes") {
                record.des->m_strDescription = value;
            } else if (k == "formime") {
                record.des->m_strMime = value;
            } else if (k == "para") {
                if (record.det->m_nParamCount >= kMaxFormulaParameters) return false;
                if (!ParseParameterLine(value, record.det->m_arrParameters[record.det->m_nParamCount])) return false;
                ++record.det->m_nParamCount;
            } else if (k == "for") {
                if (!ParseQuotedList(value, record.det->m_vecFormulas)) return false;
            } else if (k == "image") {
                if (!ParseQuotedList(value, record.des->m_vecImages)) return false;
                if (!hasId || !hasType) return false;
                record.name = record.des->m_strName;
                if (record.name.empty() || record.name.size() > kMaxNodeNameBytes) return false;
                std::uint32_t packed = 0;
                ParseFormulaId(record.id, packed);
                record.des->m_nID = packed;
                record.det->m_nID = packed;
                records.push_back(std::move(record));
                return true;
            }
        }
        return false;  // the text ended inside the record
    }

    bool category(std::vector<RawRecord>& records) {
        RawRecord record;
        record.category = true;
        bool hasId = false;
        std::string line, key, value;
        while (nextLine(line)) {
            if (!SplitKeyValue(line, key, value)) continue;
            if (!fitsValue(value)) return false;
            const std::string k = ToLowerString(key);
            if (k == "forid") {
                if (!ParseStoredId(value, record.id) || value.front() == '.' || value.back() == '.') return false;
                hasId = true;
            } else if (k == "forname") {
                if (!hasId || value.empty() || value.size() > kMaxNodeNameBytes) return false;
                record.name = value;
                records.push_back(std::move(record));
                return true;
            }
        }
        return false;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

struct ExistingFiles {
    std::vector<std::uint8_t> des, detail, index, tree;
};

bool readExisting(ExistingFiles& files) {
    const std::pair<std::string, std::vector<std::uint8_t>*> all[] = {{GetDesFilePath(), &files.des},
                                                                       {GetDetailFilePath(), &files.detail},
                                                                       {GetIndexFilePath(), &files.index},
                                                                       {GetTreeFilePath(), &files.tree}};
    for (const auto& [path, bytes] : all)
        if (!ReadWholeFile(path, *bytes).ok()) return false;
    return true;
}

std::string parentId(const std::string& id) {
    const std::size_t cut = id.rfind('.');
    return cut == std::string::npos ? std::string() : id.substr(0, cut);
}

// Whether the reader takes the tree list back whole, each entry as written:
// a name it would cut, trim or split at an "=" must not reach a file.
bool treeReadsBack(const std::vector<std::uint8_t>& bytes, const std::vector<std::string>& written, std::size_t before) {
    std::vector<_fornode> read;
    if (!ReadTreeLines(bytes, read).ok() || read.size() != before + written.size()) return false;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (FieldText(read[before + i].m_szNodeName, kNodeNameSize) != written[i]) return false;
    return true;
}

}  // namespace

bool ParseRawBookText(const std::string& text, std::vector<RawBookRecord>& records) {
    records.clear();
    return RawTextParser(text).parse(records);
}

std::string RawBookTextPath() { return foundation::applicationDocumentsPath() + "/User Define_RawData.txt"; }

int CheckFileExists(const std::string& path) { return foundation::fileExists(path) ? 1 : 0; }

bool SplitKeyValue(const std::string& line, std::string& key, std::string& value) {
    key.clear();
    value.clear();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = TrimCopy(line.substr(0, eq), kTrim);
    value = TrimCopy(line.substr(eq + 1), kTrim);
    return true;
}

bool ParseQuotedList(const std::string& text, std::vector<std::string>& list) {
    list.clear();
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find('"', pos);
        if (open == std::string::npos) return true;
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) return false;
        list.push_back(text.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
}

bool ParseParameterLine(const std::string& value, _tag_formula_parameter& parameter) {
    std::vector<std::string> fields;
    if (!ParseQuotedList(value, fields) || fields.size() != 5) return false;
    parameter.m_strName = fields[0];
    parameter.m_strDescription = fields[1];
    parameter.m_strAlias = fields[2];
    parameter.m_strUnit = fields[3];
    parameter.m_strValue = fields[4];
    return true;
}

bool CompileRawBookText(const std::string& text, int append) {
    std::vector<RawRecord> records;
    if (!ParseRawBookText(text, records)) return false;

    ExistingFiles files;
    const bool indexPresent =
        foundation::readFileContents(GetIndexFilePath()).status != foundation::FileReadStatus::Missing;
    if (append && !indexPresent) {
        // Appending without an index would empty the other files.
        for (const std::string& path : {GetDesFilePath(), GetDetailFilePath(), GetTreeFilePath()})
            if (foundation::readFileContents(path).status != foundation::FileReadStatus::Missing) return false;
    }
    std::vector<_tag_formula_pos> index;
    std::vector<_fornode> treeEntries;
    if (append && indexPresent) {
        if (!readExisting(files)) return false;
        if (!ReadFormulaIndex(files.index, index).ok()) return false;
        if (!ReadTreeLines(files.tree, treeEntries).ok()) return false;
    }

    // Ids already taken: every tree entry by its bare id, and every packed id
    // of the index.
    std::map<std::string, std::pair<std::string, std::uint32_t>> ids;
    for (const _fornode& entry : treeEntries) {
        std::string bare;
        ParseStoredId(FieldText(entry.m_szNodeId, kNodeIdSize), bare);
        ids[bare] = {std::string(FieldText(entry.m_szNodeName, kNodeNameSize)), entry.m_uiNodeType};
    }
    std::set<std::uint32_t> packedIds;
    for (const _tag_formula_pos& pos : index) packedIds.insert(pos.m_nID);

    BookWriter des, detail, indexOut, tree;
    des.raw(std::string_view(reinterpret_cast<const char*>(files.des.data()), files.des.size()));
    detail.raw(std::string_view(reinterpret_cast<const char*>(files.detail.data()), files.detail.size()));
    tree.raw(std::string_view(reinterpret_cast<const char*>(files.tree.data()), files.tree.size()));
    indexOut.u32(static_cast<std::uint32_t>(index.size()));
    for (const _tag_formula_pos& pos : index) WriteIndexRecord(indexOut, pos.m_nID, pos.m_nPosDes, pos.m_nPosDet);
    std::uint32_t count = static_cast<std::uint32_t>(index.size());
    std::vector<std::string> written;  // names of the new tree lines

    for (const RawRecord& record : records) {
        const std::string parent = parentId(record.id);
        if (!parent.empty()) {
            auto found = ids.find(parent);
            if (found == ids.end() || found->second.second != kFormulaNodeCategory) return false;
        }
        auto existing = ids.find(record.id);
        if (record.category) {
            if (existing != ids.end()) {
                // The editor names every category of a path; one that is
                // already there under this id stays as it is.
                if (existing->second.second == kFormulaNodeCategory &&
                    AsciiCaseEqual(existing->second.first, record.name))
                    continue;
                return false;
            }
            ids[record.id] = {record.name, kFormulaNodeCategory};
            WriteTreeLine(tree, record.id, record.name, kFormulaNodeCategory);
            written.push_back(record.name);
            continue;
        }
        if (existing != ids.end() || !packedIds.insert(record.des->m_nID).second) return false;
        ids[record.id] = {record.name, record.type};
        WriteIndexRecord(indexOut, record.des->m_nID, static_cast<std::uint32_t>(des.size()),
                         static_cast<std::uint32_t>(detail.size()));
        AppendDesRecord(des, *record.des);
        AppendDetailRecord(detail, *record.det);
        WriteTreeLine(tree, record.id, record.name, static_cast<std::int32_t>(record.type));
        written.push_back(record.name);
        ++count;
    }
    indexOut.patchU32(0, count);
    if (!treeReadsBack(tree.bytes(), written, treeEntries.size())) return false;

    return foundation::writeFileAtomically(GetDesFilePath(), des.bytes()) &&
           foundation::writeFileAtomically(GetDetailFilePath(), detail.bytes()) &&
           foundation::writeFileAtomically(GetIndexFilePath(), indexOut.bytes()) &&
           foundation::writeFileAtomically(GetTreeFilePath(), tree.bytes());
}

bool CompileRawBook(const std::string& rawTextPath, int append) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(rawTextPath, bytes).ok()) return false;
    return CompileRawBookText(std::string(bytes.begin(), bytes.end()), append);
}
