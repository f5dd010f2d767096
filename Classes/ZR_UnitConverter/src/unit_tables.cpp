/*
 * Reads the text tables of units, groups and clothing sizes, whose sections stand between "#begin"
 * and "#end" lines. A file is loaded into memory, LineReader cleans and classifies its lines, and
 * the readers follow the nesting depth to pick the wanted section and split its data lines into
 * records. The methods ending in From work on a stream that is already open; their counterparts
 * open it first. A reader that fails returns false and sets errorLine to the faulty line, or to -1
 * if the file couldn't be opened.
 */
#include "unitconverter/unit_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/file_system.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The tables are read through the guarded reader (regular files only, never a
// blocking open: a FIFO in a table's place is refused at once) and handed to
// the line reader as a stream over the bytes read.
FilePtr openForReading(const std::string& path) {
    foundation::FileContents contents = foundation::readFileContents(path);
    if (contents.status != foundation::FileReadStatus::Read) return nullptr;
    // The extra byte has two uses: it keeps the size above zero for an empty file, and it leaves
    // room for the zero byte that fmemopen adds when the stream is flushed.
    FilePtr file(fmemopen(nullptr, contents.bytes.size() + 1, "w+"));
    if (!file) return nullptr;
    // An empty file has no bytes to write (and its data() may be null).
    if (!contents.bytes.empty() &&
        std::fwrite(contents.bytes.data(), 1, contents.bytes.size(), file.get()) != contents.bytes.size())
        return nullptr;
    // Besides going back to the start, this flushes the written bytes; a stream must be flushed or
    // repositioned between writing and reading.
    std::rewind(file.get());
    return file;
}

// A fixed set of ASCII characters, independent of the locale, so that no byte of a UTF-8 character
// is taken for a blank.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool tableEqualsIgnoringCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return text.size() >= n && tableEqualsIgnoringCase(text.substr(0, n), prefix);
}

// Gives 0 for a word that isn't a number and ignores trailing text. Callers that need to know the
// difference must check the text kept in the record.
double parseNumber(const std::string& word) { return std::strtod(word.c_str(), nullptr); }

// Comment covers any line starting with '#' whose first word is neither "begin" nor "end".
enum class LineKind { Empty, Begin, End, Comment, Data };

// Reads the next physical line (a line longer than the buffer reads as
// several), normalises it and says what it is. For a header the keyword is
// taken off, leaving its arguments in `text`.
class LineReader {
public:
    // The stream is borrowed: the caller keeps it open while reading and closes it afterwards.
    LineReader(std::FILE* file, int bufferBytes) : file_(file), buffer_(static_cast<std::size_t>(bufferBytes)) {}

    bool next(LineKind& kind, std::string& text) {
        if (!std::fgets(buffer_.data(), static_cast<int>(buffer_.size()), file_)) return false;
        ++lineNumber_;
        text.assign(buffer_.data());
        // A colon counts as a blank, so "Europe: 36 38" splits into the same words as "Europe 36
        // 38", and no word can contain one.
        for (char& c : text)
            if (c == '\t' || c == ':' || c == '\n' || c == '\r') c = ' ';
        CUnits::Trim(text);
        if (text.empty()) {
            kind = LineKind::Empty;
        } else if (text[0] == '#') {
            // Every '#' in the line is blanked, so "#begin Length 1" and "# begin Length 1" both
            // give the keyword "begin" and leave " Length 1" in text. In a data line a later '#'
            // stays as it is and starts no comment.
            CUnits::ReplaceChar(text, '#', ' ');
            std::string keyword;
            CUnits::SplitFirstWord(keyword, text);
            if (tableEqualsIgnoringCase(keyword, "begin")) kind = LineKind::Begin;
            else if (tableEqualsIgnoringCase(keyword, "end")) kind = LineKind::End;
            else kind = LineKind::Comment;
        } else {
            kind = LineKind::Data;
        }
        return true;
    }
    // The number of the line read last, counted from 1; 0 before the first call to next.
    int lineNumber() const { return lineNumber_; }

private:
    std::FILE* file_;
    std::vector<char> buffer_;
    int lineNumber_ = 0;
};

// A word of a name, symbol or base unit: '_' stands for a blank.
std::string nameWord(std::string word) {
    CUnits::ReplaceChar(word, '_', ' ');
    return word;
}

// Fills one unit from a data line; false when a required word is missing.
bool parseUnitLine(std::string text, UnitRecord& record) {
    // Takes the line by value because splitting uses it up. The order of words is name, symbol,
    // factor, offset, base, as in "Kilometer km 1000 0 m"; further words are ignored.
    std::string name, symbol, factor, offset, base;
    if (!CUnits::SplitFirstWord(name, text) || !CUnits::SplitFirstWord(symbol, text) ||
        !CUnits::SplitFirstWord(factor, text))
        return false;
    record.name = nameWord(name);
    record.symbol = nameWord(symbol);
    // "Meter m !" declares the base of its section. It needs no more words, and its numerators
    // stay empty, which is how callers recognise it.
    if (factor == "!") {
        record.factor = 1;
        record.offset = 0;
        record.factorText = "1";
        record.offsetText = "0";
        return true;
    }
    if (!CUnits::SplitFirstWord(offset, text) || !CUnits::SplitFirstWord(base, text)) return false;
    // The numbers aren't checked here. The words are kept next to them as written, so that a
    // caller can test and store them without rounding.
    record.factor = parseNumber(factor);
    record.offset = parseNumber(offset);
    record.factorText = factor;
    record.offsetText = offset;
    CUnits::SetBaseUnit(record, base);
    return true;
}

}  // namespace

void InitGroupRecord(UnitGroupRecord& group) { group = UnitGroupRecord{}; }
void FreeGroupRecord(UnitGroupRecord& group) {
    if (!group.name.empty()) group = UnitGroupRecord{};
}
// Resets the records in place and keeps their number, whereas FreeUnitRecords empties the list.
void InitUnitRecords(std::vector<UnitRecord>& records) {
    for (auto& r : records) InitUnitRecord(r);
}
void FreeUnitRecords(std::vector<UnitRecord>& records) { records.clear(); }
void InitGroupRecords(std::vector<UnitGroupRecord>& groups) {
    for (auto& g : groups) InitGroupRecord(g);
}
void FreeGroupRecords(std::vector<UnitGroupRecord>& groups) { groups.clear(); }

void CUnits::Trim(std::string& text) {
    TrimRight(text);
    TrimLeft(text);
}

void CUnits::TrimLeft(std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    text.erase(0, i);
}

void CUnits::TrimRight(std::string& text) {
    while (!text.empty() && isBlank(text.back())) text.pop_back();
}

void CUnits::ReplaceChar(std::string& text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
}

// Moves the first word out of the buffer: " km 1000" gives "km" and leaves " 1000". When no word
// is left it clears the word and returns false, so it can drive a loop. The two arguments must be
// different strings.
bool CUnits::SplitFirstWord(std::string& word, std::string& buffer) {
    Trim(buffer);
    if (buffer.empty()) {
        word.clear();
        return false;
    }
    std::size_t end = 0;
    while (end < buffer.size() && !isBlank(buffer[end])) ++end;
    word = buffer.substr(0, end);
    buffer.erase(0, end);
    return true;
}

// Stores the base text as a single numerator without taking it apart. A record that has been
// through here is no longer seen as a base unit.
void CUnits::SetBaseUnit(UnitRecord& record, const std::string& baseUnitText) {
    record.numerators.assign(1, nameWord(baseUnitText));
    record.denominators.clear();
}

bool CUnits::ReadUnits(const std::string& sectionName, std::vector<UnitRecord>& records, int& count,
                       int capacity) {
    count = 0;
    FilePtr file = openForReading(path_);
    if (!file) {
        // The records still hold what they held before the call, as only ReadUnitsFrom clears
        // them; count is already 0.
        errorLine = -1;
        return false;
    }
    return ReadUnitsFrom(file.get(), sectionName, records, count, capacity);
}

bool CUnits::ReadUnitsFrom(std::FILE* file, const std::string& sectionName,
                           std::vector<UnitRecord>& records, int& count, int capacity) {
    count = 0;
    records.clear();
    LineReader reader(file, kLineBytes);
    LineKind kind;
    std::string text;
    // depth counts the open sections and insideDepth remembers the level at which the wanted one
    // began. Data in a section nested within it is therefore read as part of it.
    int depth = 0, insideDepth = 0;
    bool inside = false;
    auto fail = [&] {
        errorLine = reader.lineNumber();
        return false;
    };
    while (reader.next(kind, text)) {
        switch (kind) {
        case LineKind::Begin: {
            ++depth;
            std::string name;
            if (!SplitFirstWord(name, text)) return fail();
            // Sections match at any depth, with exact case. While one is being read, an inner
            // section of the same name must not move insideDepth, or its end would close the outer
            // one too early.
            if (!inside && nameWord(name) == sectionName) {
                inside = true;
                insideDepth = depth;
            }
            break;
        }
        case LineKind::End:
            // Compared before depth goes down, because the line closes the level that is still
            // open: with the wanted section at 1, the end of a nested one arrives with depth 2 and
            // changes nothing.
            if (inside && depth == insideDepth) inside = false;
            --depth;
            break;
        case LineKind::Data: {
            if (!inside) break;
            // Tested when a further unit arrives, so a section of exactly capacity units is
            // accepted. count stays at capacity then, which lets the caller see the reason for the
            // failure.
            if (count >= capacity) return fail();
            UnitRecord record;
            record.line = reader.lineNumber();
            if (!parseUnitLine(text, record)) return fail();
            records.push_back(std::move(record));
            ++count;
            break;
        }
        default:
            break;
        }
    }
    // Reading goes on to the end of the file, and a section that was never found also ends here,
    // with count 0.
    return true;
}

bool CUnits::ReadGroups(std::vector<UnitGroupRecord>& groups, int& count,
                        const std::string& groupFilePath, int capacity) {
    count = 0;
    FilePtr file = openForReading(groupFilePath);
    if (!file) {
        errorLine = -1;
        return false;
    }
    return ReadGroupsFrom(file.get(), groups, count, capacity);
}

bool CUnits::ReadGroupsFrom(std::FILE* file, std::vector<UnitGroupRecord>& groups, int& count,
                            int capacity) {
    count = 0;
    groups.clear();
    LineReader reader(file, kLineBytes);
    LineKind kind;
    std::string text;
    int depth = 0;
    UnitGroupRecord current;
    auto fail = [&] {
        errorLine = reader.lineNumber();
        return false;
    };
    while (reader.next(kind, text)) {
        if (kind == LineKind::Begin) {
            ++depth;
            std::string name, type;
            if (!SplitFirstWord(name, text)) return fail();
            // Only the outermost sections are groups. Nested ones need a name as well, but are
            // otherwise passed over.
            if (depth == 1) {
                if (!SplitFirstWord(type, text)) return fail();
                current = UnitGroupRecord{};
                current.name = nameWord(name);
                // strtol gives 0 for a word that isn't a number, so such a group is neither type 1
                // nor type 2.
                current.type = static_cast<int>(std::strtol(type.c_str(), nullptr, 10));
                current.isType1 = current.type == 1;
                current.isType2 = current.type == 2;
                current.line = reader.lineNumber();
            }
        } else if (kind == LineKind::End) {
            // A group is added when its section closes, so one without an "#end" is not returned.
            // Names starting with "constant" in any case are left out and don't count towards the
            // capacity.
            if (depth == 1 && !startsWithIgnoringCase(current.name, "constant")) {
                if (count >= capacity) return fail();
                groups.push_back(current);
                ++count;
            }
            --depth;
        }
    }
    return true;
}

bool CUnits::ReadClothingSizes(const std::string& sectionName, std::vector<UnitRecord>& records,
                               int& count, int capacity) {
    count = 0;
    FilePtr file = openForReading(path_);
    if (!file) {
        errorLine = -1;
        return false;
    }
    return ReadClothingSizesFrom(file.get(), sectionName, records, count, capacity);
}

bool CUnits::ReadClothingSizesFrom(std::FILE* file, const std::string& sectionName,
                                   std::vector<UnitRecord>& records, int& count, int capacity) {
    count = 0;
    records.clear();
    LineReader reader(file, kClothingLineBytes);
    LineKind kind;
    std::string text;
    int depth = 0, insideDepth = 0;
    bool inside = false;
    auto fail = [&] {
        errorLine = reader.lineNumber();
        return false;
    };
    while (reader.next(kind, text)) {
        switch (kind) {
        case LineKind::Begin: {
            ++depth;
            std::string name;
            if (!SplitFirstWord(name, text)) return fail();
            if (!inside && nameWord(name) == sectionName) {
                inside = true;
                insideDepth = depth;
            }
            break;
        }
        case LineKind::End:
            // Stops at the end of the first matching section, unlike ReadUnitsFrom, so later lines
            // are neither read nor checked.
            if (inside && depth == insideDepth) return true;
            --depth;
            break;
        case LineKind::Data: {
            if (!inside) break;
            if (count >= capacity) return fail();
            UnitRecord record;
            record.line = reader.lineNumber();
            std::string name;
            // The result can be ignored: a data line is never empty after trimming, so it has a
            // first word.
            SplitFirstWord(name, text);
            record.name = nameWord(name);
            // Must be taken before the loop below, which uses up the text. It holds the line after
            // the name, with tabs and colons already turned into blanks.
            record.lineText = text;
            std::string value;
            while (SplitFirstWord(value, text)) {
                if (record.numeratorCount() >= kClothingValueCapacity) return fail();
                // Values are stored as written: unlike in names, '_' isn't turned into a blank, so
                // a value remains a single word.
                record.numerators.push_back(value);
            }
            records.push_back(std::move(record));
            ++count;
            break;
        }
        default:
            break;
        }
    }
    return true;
}

bool CUnits::ListSections(std::vector<UnitSectionInfo>& sections) {
    sections.clear();
    FilePtr file = openForReading(path_);
    if (!file) {
        errorLine = -1;
        return false;
    }
    LineReader reader(file.get(), kClothingLineBytes);
    LineKind kind;
    std::string text;
    int depth = 0;
    while (reader.next(kind, text)) {
        if (kind == LineKind::Begin) {
            ++depth;
            std::string name;
            if (!SplitFirstWord(name, text)) {
                errorLine = reader.lineNumber();
                return false;
            }
            // Lists just the outermost sections, each with the line of its header, although
            // ReadUnits would also find a nested one by name.
            if (depth == 1) sections.push_back({nameWord(name), reader.lineNumber()});
        } else if (kind == LineKind::End) {
            --depth;
        }
    }
    return true;
}
