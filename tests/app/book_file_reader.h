// A reader of a formula book file written from its layout alone, for tests
// that check what a book holds without the store that wrote it: a run of
// node records in pre-order, each a level (int32), a name (string field), a
// type (uint32) and a has-data flag (uint32) followed, when it is 1, by a
// description record and a detail record. Integers are 32-bit little-endian;
// a string field is a byte count and that many bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/file_system.h"

namespace book_file {

struct Parameter {
    std::string name, description, alias, unit, value;
    bool operator==(const Parameter&) const = default;
};

struct Record {
    int level = 0;
    std::string name;
    std::uint32_t type = 0;  // 0 theory, 1 calculable, 2 category, 3 cheat sheet
    bool hasData = false;
    std::uint32_t desId = 0;
    std::string desName, description, mime;
    std::vector<std::string> images;
    std::uint32_t detId = 0;
    std::vector<Parameter> parameters;
    std::vector<std::string> formulas;
    // The enclosing categories and the name, "/"-joined ("Alpha/F one").
    std::string path;
    bool operator==(const Record&) const = default;
};

// For a test's message: the path, the kind and every field.
inline void PrintTo(const Record& r, std::ostream* out) {
    *out << r.path << " (type " << r.type << ", level " << r.level << ")";
    if (!r.hasData) return;
    *out << " des " << r.desId << " \"" << r.desName << "\" \"" << r.description << "\" mime \"" << r.mime << "\" images "
         << r.images.size() << " det " << r.detId << " parameters";
    for (const Parameter& p : r.parameters)
        *out << " [" << p.name << "|" << p.description << "|" << p.alias << "|" << p.unit << "|" << p.value << "]";
    *out << " formulas " << r.formulas.size() << ":";
    for (const std::string& f : r.formulas) *out << " \"" << f << "\"";
}

class Cursor {
public:
    explicit Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool atEnd() const { return at_ >= bytes_.size(); }
    bool u32(std::uint32_t& out) {
        if (bytes_.size() - at_ < 4) return false;
        out = std::uint32_t(bytes_[at_]) | std::uint32_t(bytes_[at_ + 1]) << 8 | std::uint32_t(bytes_[at_ + 2]) << 16 |
              std::uint32_t(bytes_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }
    bool text(std::string& out) {
        std::uint32_t size = 0;
        if (!u32(size) || bytes_.size() - at_ < size) return false;
        out.assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + size));
        at_ += size;
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// The records of the file, with their paths; absent when the file is
// missing or does not read to its end as whole records.
inline std::optional<std::vector<Record>> read(const std::string& path) {
    const auto bytes = foundation::readFileBytes(path);
    if (!bytes) return std::nullopt;
    Cursor in(*bytes);
    std::vector<Record> records;
    std::vector<std::string> above;  // the names of the enclosing records, by level
    while (!in.atEnd()) {
        Record r;
        std::uint32_t level = 0, hasData = 0;
        if (!in.u32(level) || !in.text(r.name) || !in.u32(r.type) || !in.u32(hasData)) return std::nullopt;
        r.level = static_cast<int>(level);
        r.hasData = hasData == 1;
        if (r.hasData) {
            std::uint32_t images = 0, count = 0, formulas = 0;
            if (!in.u32(r.desId) || !in.text(r.desName) || !in.text(r.description) || !in.text(r.mime) || !in.u32(images))
                return std::nullopt;
            for (std::uint32_t i = 0; i < images; ++i)
                if (!in.text(r.images.emplace_back())) return std::nullopt;
            if (!in.u32(r.detId) || !in.u32(count) || count > 26) return std::nullopt;
            for (std::uint32_t i = 0; i < count; ++i) {
                Parameter& p = r.parameters.emplace_back();
                for (std::string* field : {&p.name, &p.description, &p.alias, &p.unit, &p.value})
                    if (!in.text(*field)) return std::nullopt;
            }
            if (!in.u32(formulas)) return std::nullopt;
            for (std::uint32_t i = 0; i < formulas; ++i)
                if (!in.text(r.formulas.emplace_back())) return std::nullopt;
        }
        if (r.level < 1 || static_cast<std::size_t>(r.level) > above.size() + 1) return std::nullopt;
        above.resize(static_cast<std::size_t>(r.level) - 1);
        for (const std::string& name : above) r.path += name + "/";
        r.path += r.name;
        above.push_back(r.name);
        records.push_back(std::move(r));
    }
    return records;
}

// The bytes of a book file holding `records` (their levels, names, types
// and data as given; paths are not stored).
inline std::vector<std::uint8_t> bytesOf(const std::vector<Record>& records) {
    std::vector<std::uint8_t> out;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto text = [&](const std::string& t) {
        u32(static_cast<std::uint32_t>(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    };
    for (const Record& r : records) {
        u32(static_cast<std::uint32_t>(r.level));
        text(r.name);
        u32(r.type);
        u32(r.hasData ? 1 : 0);
        if (!r.hasData) continue;
        u32(r.desId);
        text(r.desName);
        text(r.description);
        text(r.mime);
        u32(static_cast<std::uint32_t>(r.images.size()));
        for (const std::string& image : r.images) text(image);
        u32(r.detId);
        u32(static_cast<std::uint32_t>(r.parameters.size()));
        for (const Parameter& p : r.parameters)
            for (const std::string* field : {&p.name, &p.description, &p.alias, &p.unit, &p.value}) text(*field);
        u32(static_cast<std::uint32_t>(r.formulas.size()));
        for (const std::string& formula : r.formulas) text(formula);
    }
    return out;
}

// The paths of the records, in file order (categories end in "/").
inline std::vector<std::string> paths(const std::vector<Record>& records) {
    std::vector<std::string> out;
    for (const Record& r : records) out.push_back(r.path + (r.type == 2 ? "/" : ""));
    return out;
}

// A category record at `level`.
inline Record categoryRecord(int level, const std::string& name) {
    Record r;
    r.level = level;
    r.name = name;
    r.type = 2;
    return r;
}

// A theory record at `level` with its description and detail (ids `id`).
inline Record theoryRecord(int level, const std::string& name, std::uint32_t id) {
    Record r;
    r.level = level;
    r.name = r.desName = name;
    r.hasData = true;
    r.desId = r.detId = id;
    return r;
}

// A cheat sheet record at `level`, with its description and detail (ids `id`).
inline Record cheatSheetRecord(int level, const std::string& name, std::uint32_t id) {
    Record r = theoryRecord(level, name, id);
    r.type = 3;
    return r;
}

}  // namespace book_file
