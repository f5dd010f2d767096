/*
 * Drives the book store's readers and rewriters with one input and aborts as soon as a rule about
 * their results is broken. The first byte selects one of nine routines and the remaining bytes are
 * its data. Some routines work purely in memory and check the parsed records. Those for compiled
 * books, raw texts and rewriters write into a temporary documents folder, take a snapshot of it,
 * call the store and compare the folder with the snapshot. That folder and the module state
 * outlive an input, so both are reset before each of these three runs.
 */
#include "book_store_fuzz_entry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/module_state.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/compiled_book.h"
#include "store/favorites_file.h"
#include "store/node_lists.h"
#include "store/raw_book_compiler.h"
#include "store/record_codec.h"
#include "store/session_file.h"
#include "testing/compiled_only_book_fixture.h"
#include "tree/formula_tree.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::span<const std::uint8_t>;
constexpr const char* kBook = "Fuzz";

// Unlike assert, this check stays active when NDEBUG is defined, and the abort is what makes a
// broken rule visible to the fuzzer.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "book store oracle failed: %s\n", what);
    std::abort();
}

// A private home and an empty bundle for the whole run.
struct Home {
    foundation::TemporaryFolder home{"book-fuzz"};
    foundation::TemporaryFolder bundle{"book-fuzz-bundle"};
    // Both overrides must be in place before any path is asked for, because documents() and the
    // store's calls resolve against them.
    Home() {
        foundation::setHomeRootOverride(home.path());
        foundation::setResourcePathOverride(bundle.path());
    }
    std::string documents() const { return foundation::applicationDocumentsPath(); }
    // Empties the documents folder and resets the in-memory state too, since otherwise a book
    // opened by one input could influence the next and a crash would not replay from its file
    // alone. The current book is set after the reset because OpenCurrentBook takes no name.
    void clear() const {
        for (const std::string& name : foundation::listDirectory(documents())) foundation::removeItem(documents() + "/" + name);
        foundation::createDirectories(documents());
        resetFormulaModuleState();
        formulaModuleState().m_strCurrentBook = kBook;
    }
};

// Built on first use and kept until the process exits, so the folders are created once and not per
// input.
Home& home() {
    static Home h;
    return h;
}

std::map<std::string, std::vector<std::uint8_t>> snapshot() {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const std::string& name : foundation::listDirectory(home().documents()))
        files[name] = foundation::readFileBytes(home().documents() + "/" + name).value_or(std::vector<std::uint8_t>{});
    return files;
}

// Every file that was there before is unchanged.
void requireKept(const std::map<std::string, std::vector<std::uint8_t>>& before, const char* what) {
    // Only files in the earlier snapshot are compared, so a new file passes here. A caller that
    // forbids new files must also compare the counts, as compiledBook does.
    const auto after = snapshot();
    for (const auto& [name, bytes] : before) {
        auto found = after.find(name);
        require(found != after.end() && found->second == bytes, what);
    }
}

void bookFile(Bytes in) {
    for (bool categoriesOnly : {false, true}) {
        std::vector<_fornode> list;
        const ReadReport report = ReadNodeRecords(list, in, categoriesOnly);
        BookWriter out;
        bool written = true;
        // The write stands before the && so that one failed record doesn't keep the later ones
        // from being written.
        for (const _fornode& r : list) written = WriteNodeRecord(r, out) && written;
        require(written, "a record read is writable");
        std::vector<_fornode> again;
        // Only the full reading is read back and compared by length. In the categories pass the
        // second list stays empty.
        if (!categoriesOnly) {
            require(ReadNodeRecords(again, out.bytes(), false).ok(), "a written list reads back");
            require(again.size() == list.size(), "a list keeps its length");
        }
        if (report.ok() && !categoriesOnly) require(out.size() <= in.size(), "an Ok parse consumed every byte");
        if (!report.ok()) require(report.offset <= in.size(), "damage lies inside the data");
        ClearNodeList(list);
        ClearNodeList(again);
    }
}

void treeFile(Bytes in) {
    std::vector<_fornode> list;
    const ReadReport report = ReadTreeLines(in, list);
    // The entries are checked whatever the report says, so even a damaged file may leave only
    // sound ids and types in the list.
    for (const _fornode& entry : list) {
        std::string bare;
        require(ParseStoredId(FieldText(entry.m_szNodeId, kNodeIdSize), bare), "only sound ids are kept");
        require(entry.m_uiNodeType <= 3, "only sound types are kept");
    }
    (void)report;
}

void index(Bytes in) {
    std::vector<_tag_formula_pos> records;
    // An index is a 4-byte head plus 12 bytes per record: two records need exactly 28 bytes, and a
    // 29-byte input must not be reported as Ok.
    if (ReadFormulaIndex(in, records).ok()) require(4 + 12 * records.size() == in.size(), "an Ok index is whole");
}

void recordsAt(Bytes in) {
    if (in.size() < 8) return;
    const std::uint32_t id = in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
    // Bytes 0 to 3 are the id and bytes 4 to 7 the position, both little-endian. The modulus uses
    // the whole input's size while the readers get it without these 8 bytes, so positions past the
    // end are tried as well: with 20 bytes of input the data is 12 long and the position runs from
    // 0 to 20.
    const std::uint32_t position = in[4] | (in[5] << 8) | (in[6] << 16) | (static_cast<std::uint32_t>(in[7]) << 24);
    _tag_formula_des des;
    ReadDesAt(in.subspan(8), id, position % (in.size() + 1), &des);
    auto det = std::make_unique<_tag_formula_detail>();
    ReadDetailAt(in.subspan(8), id, position % (in.size() + 1), det.get());
    require(det->m_nParamCount <= kMaxFormulaParameters, "at most 26 parameters");
}

// Splits the input at the lengths its first bytes give.
std::vector<Bytes> parts(Bytes in, std::size_t count) {
    std::vector<Bytes> out;
    // The head holds a 16-bit little-endian length for each part but the last, which takes the
    // rest. For four parts that is 6 bytes. With a 20-byte input and lengths 5, 255 and 0, the
    // parts get 5, 9 (cut to what is left), 0 and 0 bytes. An input shorter than the head gives no
    // parts.
    std::size_t at = 2 * (count - 1);
    if (in.size() < at) return out;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const std::size_t length = in[2 * k] | (in[2 * k + 1] << 8);
        const std::size_t take = std::min(length, in.size() - at);
        out.push_back(in.subspan(at, take));
        at += take;
    }
    out.push_back(in.subspan(at));
    return out;
}

void writeBytes(const std::string& path, Bytes bytes) { foundation::writeFileAtomically(path, bytes); }

void compiledBook(Bytes in) {
    const std::vector<Bytes> files = parts(in, 4);
    if (files.size() != 4) return;
    const char* suffixes[] = {"fortree.dat", "fordes.dat", "fordetail.dat", "indexfor.dat"};
    for (int k = 0; k < 4; ++k) writeBytes(BookFilePathFor(kBook, suffixes[k]), files[k]);
    const auto before = snapshot();
    OpenCurrentBook();
    requireKept(before, "opening writes nothing");
    // Together with the check above, this proves the same set of files with the same bytes.
    require(snapshot().size() == before.size(), "opening creates nothing");
    if (!EnsureBookFile(kBook)) requireKept(before, "a refused book file changes nothing");
}

void rawText(Bytes in) {
    const std::string text(in.begin(), in.end());
    auto before = snapshot();
    if (!WriteCompiledOnlyBookFixtureText(text, 0)) requireKept(before, "a refused text changes nothing");
    // A fresh snapshot is needed because the first call may have succeeded and written files, and
    // the append must be measured against that result.
    before = snapshot();
    if (!WriteCompiledOnlyBookFixtureText(text, 1)) requireKept(before, "a refused append changes nothing");
    const auto beforeOpen = snapshot();
    OpenCurrentBook();
    requireKept(beforeOpen, "opening writes nothing");
}

void favorites(Bytes in) {
    ByteCursor cursor(in);
    for (;;) {
        FORMULA_NODE_INFO record{};
        if (!ReadFavoriteRecord(&record, cursor)) break;
        // Each record read owns its description and detail, so they are freed before the next
        // round replaces the record.
        DeleteFormulaDes(&record.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&record.m_NodeInfo.pFormulasDet);
    }
}

void session(Bytes in) {
    // One object serves both layouts, so a damaged second reading must also clear what the first
    // one filled in.
    LastSession s;
    for (SessionLayout layout : {SessionLayout::Node, SessionLayout::Path}) {
        if (!ReadLastSession(in, layout, s).ok()) require(s.book.empty() && s.path.empty(), "damage leaves nothing");
    }
}

FORMULA_NODE_INFO info(const char* trace, const char* name, std::uint32_t type, std::int32_t level) {
    FORMULA_NODE_INFO item{};
    CopyTextToField(item.m_szBook, kBookNameSize, kBook);
    CopyTextToField(item.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(item.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    item.m_NodeInfo.m_uiNodeType = type;
    item.m_NodeInfo.m_nLevelNode = level;
    return item;
}

void rewriters(Bytes in) {
    writeBytes(BookFilePathFor(kBook), in);
    // The first and last names differ only by letter case, and the middle item lies inside the
    // first one's path. The items run against the same file, so each works on what the earlier
    // edits left.
    const FORMULA_NODE_INFO items[] = {info("/", "a", 1, 1), info("/a/", "b", 2, 2), info("/", "A", 2, 1)};
    for (const FORMULA_NODE_INFO& item : items) {
        auto before = snapshot();
        if (!RemoveItemFromBook(item)) requireKept(before, "a refused removal changes nothing");
        FORMULA_NODE_INFO renamed = item;
        CopyTextToField(renamed.m_NodeInfo.m_szNodeName, kNodeNameSize, "renamed");
        before = snapshot();
        if (!UpdateNodeInBook(item, renamed)) requireKept(before, "a refused update changes nothing");
        std::vector<std::string> path;
        GetFormulaCategoryPath(item, &path);
        // Lookup works on a copy, so anything attached to it can be freed without touching the
        // constant item.
        FORMULA_NODE_INFO located = item;
        LocateBookRecord(located);
        DeleteFormulaDes(&located.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&located.m_NodeInfo.pFormulasDet);
    }
}

}  // namespace

void ZorvexBookStoreFuzzOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    // Byte 13 gives mode 4, a compiled book. Adding a mode means changing this divisor, the switch
    // and, if it touches files, the condition below.
    const int mode = data[0] % 9;
    // Only the modes that touch files need a clean documents folder.
    if (mode == 4 || mode == 5 || mode == 8) home().clear();
    const Bytes in(data + 1, size - 1);
    switch (mode) {
        case 0: bookFile(in); break;
        case 1: treeFile(in); break;
        case 2: index(in); break;
        case 3: recordsAt(in); break;
        case 4: compiledBook(in); break;
        case 5: rawText(in); break;
        case 6: favorites(in); break;
        case 7: session(in); break;
        case 8: rewriters(in); break;
    }
}
