/*
 * Turns the checked formula tree into the files the program loads: the whole library in one file,
 * and for each book a set of four binary files. For a book, writeNodes walks the categories depth
 * first and converts each item to a record. It appends the record's parts to the description and
 * detail files and notes their offsets in the index, while the tree file gets a line for every
 * item. The four files stay open together during the walk, because an index entry is only right if
 * it is written in step with the other two.
 */
#include "library_writer.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "foundation/property_list.h"
#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "store/compiled_book_writer.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

namespace {

// Owns one open file and closes it at the end of its life, so it must not be copied. Opening may
// fail and leave f null; position may be called only after that has been ruled out. Offsets are
// kept in 32 bits.
struct File {
    std::FILE* f = nullptr;
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {}
    ~File() {
        if (f) std::fclose(f);
    }
    std::uint32_t position() const { return static_cast<std::uint32_t>(std::ftell(f)); }
};

// The count covers index entries, that is, leaves without the categories.
struct BookFiles {
    File tree, des, detail, index;
    std::uint32_t count = 0;
    BookFiles(const std::string& base)
        : tree(base + "_fortree.dat"), des(base + "_fordes.dat"), detail(base + "_fordetail.dat"),
          index(base + "_indexfor.dat") {}
    bool open() const { return tree.f && des.f && detail.f && index.f; }
};

// Parents are written before their children. The second entry of a book gets the id "2" and the
// third entry inside it "2.3", while trace grows from "/" by one name and a slash for each level.
void writeNodes(const QMFormulaDictionary& category, BookFiles& files, const std::string& idPrefix,
                const std::string& trace, int level) {
    auto children = category.formulaChildArray().value_or(Array());
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto item = FormulaItemFromValue(children.at(i));
        if (!item) continue;
        const std::string id = idPrefix + std::to_string(i + 1);
        const std::string name = item->formulaName().value_or("");
        std::uint32_t packed = 0;
        ParseFormulaId(id, packed);
        _fornode record{};
        FormulaItemToRecord(*item, trace, level, packed, record);
        if (record.m_uiNodeType != kFormulaNodeCategory) {
            // Both offsets must be taken before appending, as they mark where the records begin;
            // for the first leaf of a book both are 0.
            const std::uint32_t posDes = files.des.position(), posDet = files.detail.position();
            AppendDesRecord(files.des.f, *record.pFormulasDes);
            AppendDetailRecord(files.detail.f, *record.pFormulasDet);
            WriteIndexRecord(files.index.f, packed, posDes, posDet);
            ++files.count;
        }
        WriteTreeLine(files.tree.f, id, name, static_cast<std::int32_t>(record.m_uiNodeType));
        DeleteFormulaDes(&record.pFormulasDes);
        DeleteFormulaDetail(&record.pFormulasDet);
        if (record.m_uiNodeType == kFormulaNodeCategory) writeNodes(*item, files, id + ".", trace + name + "/", level + 1);
    }
}

}  // namespace

bool WriteLibraryFile(const FormulaSource& source, const std::string& path) {
    return source.root.writeFormulaToFile(path, true);
}

bool WriteCompiledBook(const QMFormulaDictionary& book, const std::string& folder) {
    BookFiles files(folder + "/" + book.formulaName().value_or(""));
    if (!files.open()) return false;
    // The record count leads the index file; it is filled in at the end.
    const unsigned char zero[4] = {0, 0, 0, 0};
    std::fwrite(zero, 1, 4, files.index.f);
    writeNodes(book, files, "", "/", 1);
    // Goes back over the four placeholder bytes, now that the walk has produced the count.
    std::fseek(files.index.f, 0, SEEK_SET);
    const std::uint32_t count = files.count;
    // The lowest byte goes first whatever the machine's own order: a count of 300 is written as
    // 44, 1, 0, 0.
    unsigned char bytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                              static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    std::fwrite(bytes, 1, 4, files.index.f);
    return true;
}

bool WriteCompiledBooks(const FormulaSource& source, const std::string& folder) {
    std::error_code error;
    // With an error code this does not throw; a folder that could not be made shows up as files
    // that fail to open.
    std::filesystem::create_directories(folder, error);
    for (const Value& v : source.root.formulaChildArray().value_or(Array())) {
        auto book = FormulaItemFromValue(v);
        // The first book that fails ends the loop, and the books written before it stay on disk.
        if (book && !WriteCompiledBook(*book, folder)) return false;
    }
    return true;
}

// Writes one dictionary for each formula UUID, from alias to check value as text. "Figures" sits
// beside them in the same root and maps each picture to its book and figure.
bool WriteCheckValues(const FormulaSource& source, const std::string& path) {
    Dictionary root;
    for (const auto& [uuid, values] : source.notes.checks) {
        Dictionary entry;
        for (const auto& [alias, value] : values) entry.set(alias, value);
        root.set(uuid, entry);
    }
    Dictionary figures;
    for (const auto& [png, figure] : source.notes.figures)
        figures.set(png, Dictionary{{"Book", figure.first}, {"Figure", figure.second}});
    root.set("Figures", figures);
    return foundation::writePropertyList(path, root, foundation::PlistFormat::Xml);
}
