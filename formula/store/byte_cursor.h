// Bytes in, bytes out: the formula files are parsed from a byte span through
// a bounds-checked cursor, and written into a growable buffer that the caller
// hands to an atomic write or a commit. Integers are 32-bit little-endian;
// a string field is a byte count followed by that many bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a reader of stored data found.
enum class ReadStatus { Ok, Missing, Unreadable, Damaged };

struct ReadReport {
    ReadStatus status = ReadStatus::Ok;
    std::size_t offset = 0;  // where the damage begins
    std::string reason;

    bool ok() const { return status == ReadStatus::Ok; }
    static ReadReport damaged(std::size_t offset, std::string reason) {
        return ReadReport{ReadStatus::Damaged, offset, std::move(reason)};
    }
};

// The limits every formula file obeys; a record beyond them is damage when
// read and refused when written.
constexpr std::uint32_t kMaxNodeNameBytes = 255;
constexpr std::uint32_t kMaxStringBytes = 4095;
constexpr std::uint32_t kMaxBookNameBytes = 255;

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    void seek(std::size_t offset) { pos_ = offset < bytes_.size() ? offset : bytes_.size(); }

    bool u32(std::uint32_t& value);
    bool i32(std::int32_t& value);
    // A string field of minBytes..maxBytes bytes, taken up to its first zero
    // byte.
    bool text(std::string& out, std::uint32_t minBytes, std::uint32_t maxBytes);
    // A count of entries that each take at least bytesEach bytes, so that a
    // count can never ask for more than is left.
    bool count(std::uint32_t& value, std::uint32_t bytesEach);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

class BookWriter {
public:
    void u32(std::uint32_t value);
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void text(std::string_view value);
    void raw(std::string_view value) { bytes_.insert(bytes_.end(), value.begin(), value.end()); }
    void patchU32(std::size_t offset, std::uint32_t value);

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// ASCII-only case folding (A-Z to a-z, no locale): the order and the search
// of names, ids and traces.
int AsciiCaseCompare(std::string_view a, std::string_view b);
bool AsciiCaseEqual(std::string_view a, std::string_view b);
// Position of `needle` in `haystack` ignoring ASCII case, or npos; an empty
// needle is found at 0.
std::size_t AsciiCaseFind(std::string_view haystack, std::string_view needle);
bool AsciiCaseStartsWith(std::string_view text, std::string_view prefix);

// The text of a fixed field, up to its terminator or the field's end.
std::string_view FieldText(const char* field, std::size_t size);
