/*
 * Turns the user's raw book text into a list of category and formula records. RawTextParser walks
 * the text once through a shared position: parse looks for a start marker, then formula or
 * category pulls further lines until its own closing key and hands control back just after the
 * finished record. SplitKeyValue, ParseQuotedList and ParseParameterLine do the work within a
 * line. The first damaged record stops the run with false.
 */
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

// The "\r" lets texts with Windows line ends read alike: "***\r" is trimmed to "***" before parse
// compares it.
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
        // Steps over the newline. For "a\nb" the position goes 0, 2, 4, and 4 is past the size of
        // 3, so the next call ends; a final newline adds no empty line.
        pos_ = end + 1;
        return true;
    }

    bool formula(std::vector<RawRecord>& records) {
        RawRecord record;
        record.des = std::make_unique<_tag_formula_des>();
        record.det = std::make_unique<_tag_formula_detail>();
        // A new record starts with the category type, so without hasType a formula lacking ForType
        // would pass as a category.
        bool hasId = false, hasType = false;
        std::string line, key, value;
        while (nextLine(line)) {
            // A line without "=" is skipped, a further "***" included, so a new marker does not
            // close an open record.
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
                // m_nParamCount is also the index of the next free slot, so the limit is tested
                // before the slot is used, and the count grows after the line has parsed.
                if (record.det->m_nParamCount >= kMaxFormulaParameters) return false;
                if (!ParseParameterLine(value, record.det->m_arrParameters[record.det->m_nParamCount])) return false;
                ++record.det->m_nParamCount;
            } else if (k == "for") {
                if (!ParseQuotedList(value, record.det->m_vecFormulas)) return false;
            } else if (k == "image") {
                if (!ParseQuotedList(value, record.des->m_vecImages)) return false;
                // Image closes the record, so the required parts are tested here: id, type and a
                // name. Parameters and formulas may be absent.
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
                // ForName closes a category, so ForID has to come before it; a name met first
                // fails the text.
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

}  // namespace

// On false the records finished before the damage stay in the list, so the result must be tested
// before they are used.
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
        // Text between the pairs is ignored, and a quote cannot be escaped. In "a","b" the pairs
        // are found at 0 and 2, then at 4 and 6; text without a quote gives true and an empty
        // list.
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
    // The fields go to a local list first, so a refused line leaves the parameter unchanged. An
    // empty pair of quotes still counts as one of the five.
    if (!ParseQuotedList(value, fields) || fields.size() != 5) return false;
    parameter.m_strName = fields[0];
    parameter.m_strDescription = fields[1];
    parameter.m_strAlias = fields[2];
    parameter.m_strUnit = fields[3];
    parameter.m_strValue = fields[4];
    return true;
}
