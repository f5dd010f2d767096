// The saved form of a compact editor's expression: 1648 bytes, little-endian,
// no header.
//
//   offset  size  field
//        0     4  object count n (0 to 512)
//        4     4  length L of the display text in UTF-16 units (0 to 512)
//        8  1024  display text, 512 UTF-16 units (the first L defined)
//     1032   512  object lengths, one byte each (the first n defined)
//     1544     4  reserved, written as 0
//     1548   100  reserved, 50 UTF-16 units, written as 0
//
// Object start offsets are the running sums of the lengths; widths are
// measured again on loading.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kEditorMaxUnits = 512;
inline constexpr int kEditorMaxObjects = 512;
inline constexpr size_t kExpressionRecordSize = 1648;

struct _RAW_EXPRESSION_INPUT {
    std::u16string text;                 // the display text, at most 512 units
    std::vector<std::uint8_t> lengths;   // one per object, 1 to 255 each
};

// The 1648 bytes of a record. The input must be consistent (see
// DecodeExpressionRecord); text and lengths beyond the limits are not written.
std::array<std::uint8_t, kExpressionRecordSize> EncodeExpressionRecord(const _RAW_EXPRESSION_INPUT& record);

// The record in `bytes`, or nothing when it cannot be rebuilt faithfully: a
// file shorter than a record, n or L outside 0 to 512, an object of length 0,
// or lengths that do not add up to L. Longer input is read up to the record.
std::optional<_RAW_EXPRESSION_INPUT> DecodeExpressionRecord(std::string_view bytes);
