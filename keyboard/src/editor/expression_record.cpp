/*
 * Packs an expression into a byte array of fixed size and reads it back: the object count, the
 * unit count, the text as UTF-16 units, then one length byte per object, numbers with the low byte
 * first. Encoding caps what it writes; decoding checks the counts and lengths before it returns a
 * record, and gives nullopt for input that does not add up.
 */
#include "keyboard/editor/expression_record.h"

#include <algorithm>

namespace {

constexpr size_t kTextOffset = 8;
// The text area lies between the two offsets: (1032 - 8) / 2 = 512 units. A larger text limit
// would run into the lengths.
constexpr size_t kLengthsOffset = 1032;

void put32(std::uint8_t* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t get32(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

}  // namespace

std::array<std::uint8_t, kExpressionRecordSize> EncodeExpressionRecord(const _RAW_EXPRESSION_INPUT& record) {
    // Zero-filled, so the unused tail of both areas is the same for equal expressions.
    std::array<std::uint8_t, kExpressionRecordSize> out{};
    const size_t units = std::min<size_t>(record.text.size(), kEditorMaxUnits);
    const size_t objects = std::min<size_t>(record.lengths.size(), kEditorMaxObjects);
    put32(&out[0], static_cast<std::int32_t>(objects));
    put32(&out[4], static_cast<std::int32_t>(units));
    for (size_t i = 0; i < units; ++i) {
        out[kTextOffset + 2 * i] = static_cast<std::uint8_t>(record.text[i] & 0xFF);
        out[kTextOffset + 2 * i + 1] = static_cast<std::uint8_t>(record.text[i] >> 8);
    }
    std::copy_n(record.lengths.begin(), objects, out.begin() + kLengthsOffset);
    return out;
}

std::optional<_RAW_EXPRESSION_INPUT> DecodeExpressionRecord(std::string_view bytes) {
    if (bytes.size() < kExpressionRecordSize) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::int32_t n = get32(p), length = get32(p + 4);
    // This has to come before the lengths are read, because n decides how far that read goes.
    if (n < 0 || n > kEditorMaxObjects || length < 0 || length > kEditorMaxUnits) return std::nullopt;
    _RAW_EXPRESSION_INPUT record;
    record.lengths.assign(p + kLengthsOffset, p + kLengthsOffset + n);
    long sum = 0;
    for (std::uint8_t len : record.lengths) {
        if (len == 0) return std::nullopt;
        sum += len;
    }
    // The lengths must cover the text exactly: lengths 4 and 1 need 5 units. Otherwise an object
    // would reach past the text, or some text would belong to no object.
    if (sum != length) return std::nullopt;
    record.text.resize(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        record.text[static_cast<size_t>(i)] =
            static_cast<char16_t>(p[kTextOffset + 2 * i] | (p[kTextOffset + 2 * i + 1] << 8));
    return record;
}
