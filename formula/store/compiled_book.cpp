/*
 * Reads the compiled form of a book: text lines of id, name and type, an index from packed id to
 * byte positions, and the description and detail records at those positions. For a whole book,
 * ReadCompiledBookFiles loads the four files and BuildCompiledTree joins them. For a single
 * formula, LoadCurrentFormula goes from the selected list entry through FindFormulaPos to the two
 * ReadAt functions, which read their files again on each call. The dotted ids carry the hierarchy:
 * "1.2.3" lies under "1.2".
 */
#include "store/compiled_book.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "library/module_state.h"
#include "library/string_helpers.h"
#include "store/book_file.h"
#include "store/compiled_book_writer.h"
#include "store/node_lists.h"
#include "store/record_codec.h"
#include "tree/formula_tree.h"

// These four paths follow m_strCurrentBook at the moment of the call, whereas
// ReadCompiledBookFiles works from the base it is given.
std::string GetTreeFilePath() { return BookFilePathFor(formulaModuleState().m_strCurrentBook, "fortree.dat"); }
std::string GetDesFilePath() { return BookFilePathFor(formulaModuleState().m_strCurrentBook, "fordes.dat"); }
std::string GetDetailFilePath() { return BookFilePathFor(formulaModuleState().m_strCurrentBook, "fordetail.dat"); }
std::string GetIndexFilePath() { return BookFilePathFor(formulaModuleState().m_strCurrentBook, "indexfor.dat"); }

// Every dot counts, a closing one too: "1.2" gives 1 and "1.2." gives 2.
std::int32_t CountIdDots(std::string_view id) { return static_cast<std::int32_t>(std::count(id.begin(), id.end(), '.')); }

// Accepts one to four numeric parts of 0 to 255 and gives the id without its outer dots. "1.20.3."
// gives "1.20.3", while "1..2" fails on its empty part and "1.256" on its range. On false, bare
// may hold the rejected text.
bool ParseStoredId(std::string_view stored, std::string& bare) {
    bare = TrimCopy(std::string(stored), ".");
    if (bare.empty()) return false;
    int parts = 0;
    std::size_t start = 0;
    while (start <= bare.size()) {
        std::size_t dot = bare.find('.', start);
        if (dot == std::string::npos) dot = bare.size();
        const std::string_view part(bare.data() + start, dot - start);
        // Limiting a part to three digits before std::stoi keeps the conversion from throwing on a
        // long number.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (std::stoi(std::string(part)) > 255 || ++parts > 4) return false;
        // After the last part dot equals the size, so start moves one past it and the loop ends.
        start = dot + 1;
    }
    return true;
}

namespace {

constexpr const char* kLineTrim = "\r\n\t ";
constexpr std::size_t kMaxTreeLineBytes = 255;

bool parseType(const std::string& text, std::uint32_t& type) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '3') return false;
    type = static_cast<std::uint32_t>(text[0] - '0');
    return true;
}

// The result 1 says only that the file could be read. If a line is damaged, the list holds the
// entries before it. With sort at zero the entries keep their file order.
std::int32_t readTreeList(std::vector<_fornode>& list, const std::string& path, std::int32_t sort,
                          bool (*compare)(const _fornode&, const _fornode&)) {
    list.clear();
    std::vector<std::uint8_t> bytes;
    const ReadReport read = ReadWholeFile(path, bytes);
    if (!read.ok()) return 0;
    ReadTreeLines(bytes, list);
    if (sort && !list.empty()) std::sort(list.begin(), list.end(), compare);
    return 1;
}

}  // namespace

// Appends to the list and stops at the first bad line, whose offset goes into the report; the
// entries before it stay, so a caller can still show the intact part.
ReadReport ReadTreeLines(std::span<const std::uint8_t> bytes, std::vector<_fornode>& list) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::set<std::string> seen;
    // Records are large: make room for every line at once.
    list.reserve(list.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view raw = text.substr(start, next - start);
        const std::size_t offset = start;
        start = next;
        // The raw line still includes its line end, which therefore counts towards the 255 bytes.
        if (raw.size() > kMaxTreeLineBytes) return ReadReport::damaged(offset, "tree line too long");
        const std::string line = TrimCopy(std::string(raw), kLineTrim);
        if (line.empty()) continue;
        // The id ends at the first '=' and the type begins after the last, so a name may contain
        // the sign itself: "1.2=E=mc2=1" gives the name "E=mc2" and type 1. A line with only one
        // '=' is damage.
        const std::size_t first = line.find('='), last = line.rfind('=');
        if (first == std::string::npos || first == last) return ReadReport::damaged(offset, "tree line without name");
        const std::string id = TrimCopy(line.substr(0, first), kLineTrim);
        const std::string name = TrimCopy(line.substr(first + 1, last - first - 1), kLineTrim);
        const std::string typeText = TrimCopy(line.substr(last + 1), kLineTrim);
        std::string bare;
        std::uint32_t type = 0;
        // The id is stored with its outer dots, so that full form has to fit the field together
        // with its terminator.
        if (!ParseStoredId(id, bare) || id.size() >= kNodeIdSize) return ReadReport::damaged(offset, "bad id");
        // Compared without the outer dots, so "1.2" and "1.2." count as the same id.
        if (!seen.insert(bare).second) return ReadReport::damaged(offset, "repeated id");
        if (!parseType(typeText, type)) return ReadReport::damaged(offset, "bad type");
        if (name.empty()) return ReadReport::damaged(offset, "empty name");
        _fornode entry{};
        CopyTextToField(entry.m_szNodeId, kNodeIdSize, id);
        CopyTextToField(entry.m_szNodeName, kNodeNameSize, name);
        entry.m_uiNodeType = type;
        entry.m_nLevelNode = CountIdDots(id);
        list.push_back(entry);
    }
    return ReadReport{};
}

std::int32_t ReadTreeListById(std::vector<_fornode>& list, const std::string& path, std::int32_t sort) {
    return readTreeList(list, path, sort, CompareNodeById);
}

std::int32_t ReadTreeListByTypeAndName(std::vector<_fornode>& list, const std::string& path, std::int32_t sort) {
    return readTreeList(list, path, sort, CompareNodeByTypeAndName);
}

ReadReport ReadFormulaIndex(std::span<const std::uint8_t> bytes, std::vector<_tag_formula_pos>& records) {
    records.clear();
    ByteCursor in(bytes);
    std::uint32_t count = 0;
    if (!in.u32(count)) return ReadReport::damaged(0, "index without count");
    // Each record is three 32-bit values, 12 bytes, and they must fill the rest of the file
    // exactly: a count of 2 needs a file of 28 bytes. This test is also why the reads in the loop
    // need no check of their own, and why reserve cannot be asked for more than the file holds.
    if (static_cast<unsigned long long>(count) * 12 != in.remaining())
        return ReadReport::damaged(0, "index count does not match its records");
    std::set<std::uint32_t> ids;
    records.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        _tag_formula_pos pos{};
        const std::size_t offset = in.offset();
        in.u32(pos.m_nID);
        in.u32(pos.m_nPosDes);
        in.u32(pos.m_nPosDet);
        // Stops at the repeat; the records before it stay in the vector.
        if (!ids.insert(pos.m_nID).second) return ReadReport::damaged(offset, "packed id stands twice");
        records.push_back(pos);
    }
    return ReadReport{};
}

std::int32_t ReadFormulaIndex(std::vector<_tag_formula_pos>& records, ReadReport* report) {
    records.clear();
    std::vector<std::uint8_t> bytes;
    ReadReport result = ReadWholeFile(GetIndexFilePath(), bytes);
    if (result.ok()) result = ReadFormulaIndex(bytes, records);
    if (report) *report = result;
    // A damaged index also gives 1, so a caller that needs to tell it from a sound one must pass a
    // report.
    return result.status == ReadStatus::Missing || result.status == ReadStatus::Unreadable ? 0 : 1;
}

bool FindFormulaPos(std::string id, _tag_formula_pos& pos) {
    // The per-call contract: the whole index is read again, and with several
    // records of the packed id the last one wins.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(GetIndexFilePath(), bytes).ok()) return false;
    std::uint32_t packed = 0;
    ParseFormulaId(std::move(id), packed);
    ByteCursor in(bytes);
    std::uint32_t count = 0;
    if (!in.u32(count)) return false;
    bool found = false;
    // Bounded by the bytes left as well as by the count, so a count too large for the file just
    // ends the search early. When nothing matches, pos is not touched.
    for (std::uint32_t i = 0; i < count && in.remaining() >= 12; ++i) {
        _tag_formula_pos record{};
        in.u32(record.m_nID);
        in.u32(record.m_nPosDes);
        in.u32(record.m_nPosDet);
        if (record.m_nID == packed) {
            pos = record;
            found = true;
        }
    }
    return found;
}

// Fills des only when the record at the position carries the wanted id and decodes fully. On most
// failures des is left cleared; once an id has been read there, des->m_nID holds that id even
// though the result is false.
bool ReadDesAt(std::span<const std::uint8_t> file, std::uint32_t id, std::uint32_t position, _tag_formula_des* des) {
    if (!des) return false;
    ClearFormulaDes(des);
    // Needed before the seek, which would otherwise move a position beyond the file to its end
    // without a word.
    if (position > file.size()) return false;
    ByteCursor in(file);
    in.seek(position);
    _tag_formula_des read;
    std::uint32_t found = 0;
    if (!in.u32(found)) return false;
    des->m_nID = found;
    if (found != id) return false;
    // The id is part of the record, so the cursor goes back to its start for the full read.
    in.seek(position);
    // Decoded into a local first, so a record that breaks off midway leaves no half-filled fields
    // in des.
    if (!ReadDesRecord(in, read, EmptyImageNames::Drop)) return false;
    *des = std::move(read);
    return true;
}

bool ReadDetailAt(std::span<const std::uint8_t> file, std::uint32_t id, std::uint32_t position,
                  _tag_formula_detail* det) {
    if (!det) return false;
    ClearFormulaDetail(det);
    if (position > file.size()) return false;
    ByteCursor in(file);
    in.seek(position);
    std::uint32_t found = 0;
    if (!in.u32(found)) return false;
    det->m_nID = found;
    if (found != id) return false;
    in.seek(position);
    auto read = std::make_unique<_tag_formula_detail>();
    // As with descriptions, the decoding goes into a temporary, and det keeps only the id it found
    // if this fails.
    if (!ReadDetailRecord(in, *read)) return false;
    // The slots beyond the count keep what they held, as after a clear.
    det->m_nID = read->m_nID;
    det->m_nParamCount = read->m_nParamCount;
    for (std::uint32_t i = 0; i < read->m_nParamCount; ++i) det->m_arrParameters[i] = std::move(read->m_arrParameters[i]);
    det->m_vecFormulas = std::move(read->m_vecFormulas);
    return true;
}

bool ReadDesAt(std::uint32_t id, std::uint32_t position, _tag_formula_des* des) {
    // Cleared before the file is read, so a file that cannot be read does not leave the previous
    // formula's data behind.
    if (des) ClearFormulaDes(des);
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(GetDesFilePath(), bytes).ok()) return false;
    return ReadDesAt(bytes, id, position, des);
}

bool ReadDetailAt(std::uint32_t id, std::uint32_t position, _tag_formula_detail* det) {
    if (det) ClearFormulaDetail(det);
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(GetDetailFilePath(), bytes).ok()) return false;
    return ReadDetailAt(bytes, id, position, det);
}

// Loads the selected entry's description and detail into the module state's current records. An
// index outside the list gives 0 and leaves those records untouched.
std::int32_t LoadCurrentFormula() {
    FormulaModuleState& state = formulaModuleState();
    if (state.m_nCurrentNode < 0 || static_cast<std::size_t>(state.m_nCurrentNode) >= state.m_vecBookNodes.size())
        return 0;
    const _fornode& entry = state.m_vecBookNodes[static_cast<std::size_t>(state.m_nCurrentNode)];
    const std::string id = TrimCopy(std::string(FieldText(entry.m_szNodeId, kNodeIdSize)), ".");
    _tag_formula_pos pos{};
    const bool found = FindFormulaPos(id, pos);
    // Both reads run whatever the lookup or the other read gave, so neither target keeps data of
    // the formula shown before. The result is 1 only if all three steps succeed.
    const bool des = ReadDesAt(pos.m_nID, pos.m_nPosDes, state.m_pCurrentDes);
    const bool det = ReadDetailAt(pos.m_nID, pos.m_nPosDet, state.m_pCurrentDet);
    return found && des && det ? 1 : 0;
}

ReadReport ReadCompiledBookFiles(const std::string& base, CompiledBookFiles& files) {
    ReadReport tree = ReadWholeFile(base + "_fortree.dat", files.tree);
    // A missing tree file means that there is no such book, so its status is passed on unchanged.
    if (!tree.ok()) return tree;
    const std::pair<const char*, std::vector<std::uint8_t>*> others[] = {
        {"_fordes.dat", &files.des}, {"_fordetail.dat", &files.detail}, {"_indexfor.dat", &files.index}};
    for (const auto& [suffix, bytes] : others) {
        ReadReport read = ReadWholeFile(base + suffix, *bytes);
        if (read.status == ReadStatus::Unreadable) return read;
        // With the tree file present the book exists, so the lack of another file is damage, not
        // Missing. Unreadable is passed on as it is, which keeps a failed read apart from bad
        // content.
        if (!read.ok()) return ReadReport::damaged(0, std::string("missing ") + suffix);
    }
    return ReadReport{};
}

// Carries on after damage so that the tree holds everything that can still be placed. The report
// keeps the first problem found, which is why each later one is set only while result is still ok.
ReadReport BuildCompiledTree(const CompiledBookFiles& files, CTreeDataFormula& tree) {
    std::vector<_fornode> entries;
    ReadReport result = ReadTreeLines(files.tree, entries);
    std::vector<_tag_formula_pos> index;
    ReadReport indexRead = ReadFormulaIndex(files.index, index);
    if (result.ok() && !indexRead.ok()) result = indexRead;
    std::unordered_map<std::uint32_t, _tag_formula_pos> positions;
    for (const _tag_formula_pos& pos : index) positions[pos.m_nID] = pos;

    // Parents are found by id, so a formula appended later lands in its own
    // category, wherever its line stands.
    std::map<std::string, CTreeNode*> nodeById;
    for (_fornode& entry : entries) {
        std::string bare;
        // The result needs no check: ReadTreeLines lets no entry through whose id does not parse.
        ParseStoredId(FieldText(entry.m_szNodeId, kNodeIdSize), bare);
        const std::size_t cut = bare.rfind('.');
        CTreeNode* parent = TREE_ROOT_MARKER;
        if (cut != std::string::npos) {
            // Categories are entered as they are read, so a category's line must come before the
            // lines below it. For "1.2.3" the key is "1.2". An entry whose category is not found
            // is placed at the top level and the book is reported as damaged.
            auto found = nodeById.find(bare.substr(0, cut));
            if (found != nodeById.end()) {
                parent = found->second;
            } else if (result.ok()) {
                result = ReadReport::damaged(0, "entry without its category: " + bare);
            }
        }
        if (entry.m_uiNodeType != kFormulaNodeCategory) {
            std::uint32_t packed = 0;
            ParseFormulaId(bare, packed);
            auto pos = positions.find(packed);
            // A formula without an index entry is still inserted, just without records, and this
            // alone is not reported as damage.
            if (pos != positions.end()) {
                auto des = std::make_unique<_tag_formula_des>();
                auto det = std::make_unique<_tag_formula_detail>();
                if (ReadDesAt(files.des, packed, pos->second.m_nPosDes, des.get()) &&
                    ReadDetailAt(files.detail, packed, pos->second.m_nPosDet, det.get())) {
                    // Released only after both reads have succeeded, so an entry holds both
                    // records or neither.
                    entry.pFormulasDes = des.release();
                    entry.pFormulasDet = det.release();
                } else if (result.ok()) {
                    result = ReadReport::damaged(pos->second.m_nPosDes, "bad records of " + bare);
                }
            }
        }
        const std::string trace =
            parent == TREE_ROOT_MARKER ? std::string("/") : CTreeDataFormula::GetNodePath(parent);
        // One byte stays free for the terminator. An entry whose trace is too long is left out,
        // not cut short, and as it never enters nodeById, entries below it will not find their
        // category.
        if (trace.size() > kTraceSize - 1) {
            if (result.ok()) result = ReadReport::damaged(0, "trace too long");
            continue;
        }
        CopyTextToField(entry.m_szTrace, kTraceSize, trace);
        // The parent's level replaces the dot count here, so a closing dot in the stored id does
        // not shift the depth.
        if (parent != TREE_ROOT_MARKER) entry.m_nLevelNode = parent->m_nLevelNode + 1;
        nodeById[bare] = tree.InsertNode(parent, entry);
    }
    ClearNodeList(entries);
    if (!result.ok()) tree.m_bDamaged = true;
    return result;
}
