// The test fixture maker of compiled-only books: the user's raw book text
// compiled into the four compiled files, as older versions of the application
// wrote the user's book. The application itself never writes this form any
// more: every change of a book goes through CommitBookChanges.
#include "testing/compiled_only_book_fixture.h"

#include <filesystem>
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
#include "store/raw_book_compiler.h"
#include "store/record_codec.h"

namespace {

using RawRecord = RawBookRecord;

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

// Whether `inner` is `outer` or lies below it, both taken with links and
// "." / ".." resolved, so that neither a link nor a ".." walks out.
bool pathWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    const std::filesystem::path in = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    std::filesystem::path out = std::filesystem::weakly_canonical(outer, ec);
    if (ec || out.empty()) return false;
    if (!out.has_filename()) out = out.parent_path();  // "/tmp/" ends in an empty part
    auto i = in.begin();
    for (auto o = out.begin(); o != out.end(); ++o, ++i)
        if (i == in.end() || *i != *o) return false;
    return true;
}

}  // namespace

bool CompiledOnlyBookFixtureFolderAllowed() {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return false;
    return pathWithin(foundation::applicationDocumentsPath(), temp);
}

bool WriteCompiledOnlyBookFixtureText(const std::string& text, int append) {
    if (!CompiledOnlyBookFixtureFolderAllowed()) return false;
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

bool WriteCompiledOnlyBookFixture(const std::string& rawTextPath, int append) {
    if (!CompiledOnlyBookFixtureFolderAllowed()) return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(rawTextPath, bytes).ok()) return false;
    return WriteCompiledOnlyBookFixtureText(std::string(bytes.begin(), bytes.end()), append);
}
