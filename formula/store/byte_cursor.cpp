/*
 * Decodes and encodes the integers and length-prefixed strings of the formula files, and compares
 * text without regard to ASCII case. A failed read returns false and leaves the position where the
 * field began, so the caller can still report that offset. BookWriter only appends, except for
 * patchU32, which overwrites four bytes already written.
 */
#include "store/byte_cursor.h"

#include <algorithm>
#include <cstring>

bool ByteCursor::u32(std::uint32_t& value) {
    if (remaining() < 4) return false;
    const std::uint8_t* p = bytes_.data() + pos_;
    // The bytes 01 02 00 00 give 1 + 2 * 256 = 513. The top byte is widened to unsigned first,
    // because shifting 128 or more by 24 does not fit a signed int.
    value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    pos_ += 4;
    return true;
}

bool ByteCursor::i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteCursor::text(std::string& out, std::uint32_t minBytes, std::uint32_t maxBytes) {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    if (!u32(length) || length < minBytes || length > maxBytes || length > remaining()) {
        pos_ = start;
        return false;
    }
    const char* p = reinterpret_cast<const char*>(bytes_.data() + pos_);
    // The text ends at the first zero byte, but the cursor passes the full length. A length of 5
    // over "ab", a zero and "cd" gives "ab" and moves 9 bytes, prefix included.
    out.assign(p, strnlen(p, length));
    pos_ += length;
    return true;
}

bool ByteCursor::count(std::uint32_t& value, std::uint32_t bytesEach) {
    const std::size_t start = pos_;
    if (!u32(value)) return false;
    // Multiplied in 64 bits: 1073741824 entries of 4 bytes would wrap to 0 in 32 bits and pass the
    // test. On failure value still holds the count that was read.
    if (static_cast<unsigned long long>(value) * bytesEach > remaining()) {
        pos_ = start;
        return false;
    }
    return true;
}

void BookWriter::u32(std::uint32_t value) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    bytes_.insert(bytes_.end(), b, b + 4);
}

void BookWriter::text(std::string_view value) {
    u32(static_cast<std::uint32_t>(value.size()));
    raw(value);
}

void BookWriter::patchU32(std::size_t offset, std::uint32_t value) {
    // A patch that would reach past the end is ignored, so the buffer never grows here.
    if (offset + 4 > bytes_.size()) return;
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

namespace {
unsigned char fold(char c) {
    // Taken as unsigned, so bytes from 128 up sort after ASCII whether or not char is signed.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}
}  // namespace

int AsciiCaseCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // When one text begins the other, the shorter sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

bool AsciiCaseEqual(std::string_view a, std::string_view b) { return a.size() == b.size() && AsciiCaseCompare(a, b) == 0; }

std::size_t AsciiCaseFind(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return 0;
    if (needle.size() > haystack.size()) return std::string_view::npos;
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && fold(haystack[i + k]) == fold(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool AsciiCaseStartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AsciiCaseEqual(text.substr(0, prefix.size()), prefix);
}

std::string_view FieldText(const char* field, std::size_t size) { return std::string_view(field, strnlen(field, size)); }
