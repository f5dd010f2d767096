// Reader of binary property lists ("bplist00"), written for hostile input:
// every offset, count and reference is checked against the buffer before it
// is followed, so damaged or crafted bytes read as nullopt and nothing else.
//
// It is our own rather than the format library's, whose reader stops the
// whole process on some inputs (a dictionary key holding a NUL byte).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/value.h"

namespace foundation {

// Seconds from 1970-01-01 to 2001-01-01, the format's own origin for dates.
inline constexpr double kPlistEpochOffset = 978307200.0;

namespace bplist {

// The header of the one version read and written.
inline constexpr std::string_view kMagicVersion00 = "bplist00";

// Object markers: the high nibble names the kind, the low one a size or count.
enum Marker : std::uint8_t {
    kSimple = 0x0,  // 0x08 false, 0x09 true, 0x00 null, 0x0F fill
    kInt = 0x1,
    kReal = 0x2,
    kDate = 0x3,
    kData = 0x4,
    kAscii = 0x5,
    kUtf16 = 0x6,
    kUid = 0x8,
    kArray = 0xA,
    kSet = 0xC,
    kDict = 0xD,
};

}  // namespace bplist

// True when the bytes claim to be a binary property list (of any version).
bool looksLikeBinaryPropertyList(std::span<const std::uint8_t> bytes);

// The decoded root, or nullopt when the bytes are damaged: out-of-range
// offsets or references, a reference cycle, nesting deeper than `maxDepth`,
// a non-text or NUL-holding dictionary key, or more decoded content than a
// file of this size can honestly hold (shared references expanded without end).
//
// Dates are the format's 64-bit real seconds since 2001, taken as they are.
std::optional<Value> parseBinaryPropertyList(std::span<const std::uint8_t> bytes,
                                             int maxDepth);

// The value as a binary property list, or nullopt for a null root or nesting
// deeper than `maxDepth`. Null entries of arrays and dictionaries are left
// out, and texts and keys end at their first NUL byte.
std::optional<std::vector<std::uint8_t>> writeBinaryPropertyList(const Value& root, int maxDepth);

}  // namespace foundation
