/*
 * Decodes a binary property list into a tree of values, or gives nullopt when something reached
 * from the top object is malformed. The trailer is checked first, since it gives the number
 * widths, the object count and the place of the offset table that later lookups index without
 * checking again. Decoding then starts at the top object and follows references recursively, each
 * one turned into a byte position through that table. Nesting depth, a mark on each container
 * being read and a work budget keep hostile or looping input from running on.
 */
#include "binary_property_list.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/utf8.h"

namespace foundation {

namespace {

using namespace bplist;

constexpr std::string_view kMagic = "bplist";
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;


// The bytes 01 02 give 0x0102, or 258. The caller makes sure that `width` bytes are there and that
// it is at most 8, as higher bytes would be shifted out.
std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, int maxDepth)
        : bytes_(bytes), maxDepth_(maxDepth) {}

    std::optional<Value> read() {
        if (!readTrailer()) return std::nullopt;
        // Sized only after the trailer passed, when the object count is known to be no larger than
        // the file.
        onPath_.assign(objectCount_, false);
        // Shared references may repeat an object in the result; a file can
        // describe far more than it holds that way, so the work is bounded
        // by what a file of this size could honestly contain.
        budget_ = bytes_.size() * 8 + 4096;
        return readObject(topObject_, 0);
    }

private:
    bool readTrailer() {
        if (bytes_.size() < kHeaderSize + kTrailerSize + 1) return false;
        if (std::memcmp(bytes_.data(), kMagicVersion00.data(), kHeaderSize) != 0) return false;
        // The trailer's first six bytes are ignored; then come two one-byte widths and three
        // 8-byte numbers: object count, top object and table offset.
        const std::uint8_t* t = bytes_.data() + bytes_.size() - kTrailerSize;
        offsetSize_ = t[6];
        refSize_ = t[7];
        objectCount_ = readBigEndian(t + 8, 8);
        topObject_ = readBigEndian(t + 16, 8);
        const std::uint64_t tableOffset = readBigEndian(t + 24, 8);
        objectsEnd_ = bytes_.size() - kTrailerSize;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
        if (objectCount_ == 0 || topObject_ >= objectCount_) return false;
        if (tableOffset < kHeaderSize || tableOffset > objectsEnd_) return false;
        // Every object takes at least one byte, so the table cannot list
        // more objects than there are bytes before it.
        if (objectCount_ > tableOffset) return false;
        // Dividing avoids the overflow a product of count and width could have. From here on, a
        // table entry below objectCount_ lies wholly inside the file, which objectOffset relies
        // on.
        if (objectCount_ > (objectsEnd_ - tableOffset) / offsetSize_) return false;
        table_ = bytes_.data() + tableOffset;
        return true;
    }

    bool spend(std::size_t units) {
        if (units > budget_) return false;
        budget_ -= units;
        return true;
    }

    // Where object `index` starts, or 0 when the table points outside the objects.
    std::size_t objectOffset(std::uint64_t index) const {
        const std::uint64_t offset = readBigEndian(table_ + index * offsetSize_, offsetSize_);
        // 0 can stand for failure because offsets inside the 8-byte header are refused anyway.
        return offset >= kHeaderSize && offset < objectsEnd_ ? static_cast<std::size_t>(offset) : 0;
    }

    std::size_t remaining(std::size_t pos) const { return objectsEnd_ - pos; }

    // The count of a data, string or collection object: the marker's low
    // nibble, or an integer object after it when the nibble is 0xF.
    // `pos` moves past whatever was read.
    std::optional<std::uint64_t> readCount(std::uint8_t info, std::size_t& pos) const {
        if (info != 0xF) return info;
        if (remaining(pos) < 1) return std::nullopt;
        const std::uint8_t marker = bytes_[pos++];
        if ((marker >> 4) != kInt) return std::nullopt;
        // The low nibble is a power of two: marker 0x11 announces 2 bytes, and 01 00 after it make
        // a count of 256. The count is still unproven here; callers hold it against the bytes that
        // remain.
        const std::size_t width = std::size_t{1} << (marker & 0xF);
        if (width > 8 || remaining(pos) < width) return std::nullopt;
        const std::uint64_t count = readBigEndian(bytes_.data() + pos, width);
        pos += width;
        return count;
    }

    std::optional<std::uint64_t> readRef(std::size_t pos) const {
        const std::uint64_t ref = readBigEndian(bytes_.data() + pos, refSize_);
        if (ref >= objectCount_) return std::nullopt;
        return ref;
    }

    std::optional<Value> readObject(std::uint64_t index, int depth) {
        // A container met again while it is still being read would contain itself, so it is
        // refused. The same object under two siblings is fine: it is decoded again for each and
        // charged to the budget each time.
        if (depth > maxDepth_ || onPath_[index] || !spend(1)) return std::nullopt;
        std::size_t pos = objectOffset(index);
        if (pos == 0) return std::nullopt;
        const std::uint8_t marker = bytes_[pos++];
        const std::uint8_t kind = marker >> 4;
        const std::uint8_t info = marker & 0xF;
        switch (kind) {
            case kSimple:
                if (info == 0x8) return Value(false);
                if (info == 0x9) return Value(true);
                return std::nullopt;  // null and fill stand for no value we keep
            case kInt: return readInteger(info, pos);
            case kReal: return readReal(info, pos);
            case kDate: {
                if (info != 0x3 || remaining(pos) < 8) return std::nullopt;
                const double since2001 = std::bit_cast<double>(readBigEndian(bytes_.data() + pos, 8));
                return Value(Date{since2001 + kPlistEpochOffset});
            }
            case kUid: {
                // Here the nibble is the width less one, not a power of two: 1 means two bytes, 3
                // means four. The result is a plain integer, no longer marked as a UID.
                const std::size_t width = std::size_t{info} + 1;
                if (width > 8 || remaining(pos) < width) return std::nullopt;
                return Value(static_cast<std::int64_t>(readBigEndian(bytes_.data() + pos, width)));
            }
            case kData:
            case kAscii:
            case kUtf16: return readBytes(kind, info, pos);
            case kArray:
            case kSet:
            case kDict: {
                // Marked only while its children are read; leaving the mark set would refuse a
                // later, legitimate reference to the same container.
                onPath_[index] = true;
                auto result = kind == kDict ? readDictionary(info, pos, depth)
                                            : readArray(info, pos, depth);
                onPath_[index] = false;
                return result;
            }
            default: return std::nullopt;
        }
    }

    std::optional<Value> readInteger(std::uint8_t info, std::size_t pos) const {
        if (info > 4) return std::nullopt;
        const std::size_t width = std::size_t{1} << info;
        if (remaining(pos) < width) return std::nullopt;
        // A 16-byte integer carries an unsigned 64-bit value in its low half.
        const std::size_t skip = width > 8 ? width - 8 : 0;
        const std::uint64_t v = readBigEndian(bytes_.data() + pos + skip, width - skip);
        // Narrow integers are not sign-extended: a single byte FF reads as 255, while eight bytes
        // of FF read as -1.
        return Value(static_cast<std::int64_t>(v));  // negatives travel as two's complement
    }

    std::optional<Value> readReal(std::uint8_t info, std::size_t pos) const {
        if (info == 2 && remaining(pos) >= 4) {
            const auto bits = static_cast<std::uint32_t>(readBigEndian(bytes_.data() + pos, 4));
            return Value(static_cast<double>(std::bit_cast<float>(bits)));
        }
        if (info == 3 && remaining(pos) >= 8)
            return Value(std::bit_cast<double>(readBigEndian(bytes_.data() + pos, 8)));
        return std::nullopt;
    }

    std::optional<Value> readBytes(std::uint8_t kind, std::uint8_t info, std::size_t pos) {
        auto count = readCount(info, pos);
        const std::uint64_t unit = kind == kUtf16 ? 2 : 1;
        // A UTF-16 count is in two-byte units, hence the division. The budget is charged last,
        // once the count is known to fit the file.
        if (!count || *count > remaining(pos) / unit || !spend(*count)) return std::nullopt;
        const std::uint8_t* p = bytes_.data() + pos;
        const auto n = static_cast<std::size_t>(*count);
        if (kind == kData) return Value(Data(p, p + n));
        return Value(decodeText(kind, p, n));
    }

    static std::string decodeText(std::uint8_t kind, const std::uint8_t* p, std::size_t count) {
        std::string out;
        if (kind == kAscii) {
            // Strictly ASCII; a stray high byte is read as Latin-1, so the
            // text stays valid UTF-8 for whatever draws it.
            out.reserve(count);
            for (std::size_t i = 0; i < count; ++i) appendUtf8(out, p[i]);
            return out;
        }
        out.reserve(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            char32_t c = static_cast<char32_t>(readBigEndian(p + 2 * i, 2));
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
                const auto low = static_cast<char32_t>(readBigEndian(p + 2 * (i + 1), 2));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // For the pair D83D DE00, 0x3D shifted by ten bits is 0xF400; adding 0x200 and
                    // 0x10000 gives U+1F600. The extra step of `i` then skips the low half.
                    appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // Only this unit is replaced; the one after it is decoded in its own turn.
            if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone surrogate
            appendUtf8(out, c);
        }
        return out;
    }

    // Reads `count` references at `pos`, after checking they all lie inside.
    std::optional<std::vector<std::uint64_t>> readRefs(std::uint64_t count, std::size_t pos) const {
        // Checked before the reserve, so a made-up count cannot ask for a huge allocation.
        if (count > remaining(pos) / refSize_) return std::nullopt;
        std::vector<std::uint64_t> refs;
        refs.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            auto ref = readRef(pos + static_cast<std::size_t>(i) * refSize_);
            if (!ref) return std::nullopt;
            refs.push_back(*ref);
        }
        return refs;
    }

    // Sets are read here too and come back as arrays. One unreadable item fails the whole array
    // rather than leaving a gap.
    std::optional<Value> readArray(std::uint8_t info, std::size_t pos, int depth) {
        auto count = readCount(info, pos);
        if (!count) return std::nullopt;
        auto refs = readRefs(*count, pos);
        if (!refs) return std::nullopt;
        Array array;
        for (std::uint64_t ref : *refs) {
            auto item = readObject(ref, depth + 1);
            if (!item) return std::nullopt;
            array.append(std::move(*item));
        }
        return Value(std::move(array));
    }

    std::optional<Value> readDictionary(std::uint8_t info, std::size_t pos, int depth) {
        auto count = readCount(info, pos);
        // Each entry needs at least two bytes of references, one for the key and one for the
        // value. The bound also keeps the doubled count below from overflowing.
        if (!count || *count > remaining(pos) / 2) return std::nullopt;
        auto refs = readRefs(*count * 2, pos);  // all keys, then all values
        if (!refs) return std::nullopt;
        Dictionary dict;
        const auto n = static_cast<std::size_t>(*count);
        for (std::size_t i = 0; i < n; ++i) {
            auto key = readObject((*refs)[i], depth + 1);
            const std::string* text = key ? key->asString() : nullptr;
            // A key is text, and text a C string can carry whole.
            if (!text || text->find('\0') != std::string::npos) return std::nullopt;
            // With two entries the references run key 0, key 1, value 0, value 1, so the second
            // value is at index 2 + 1.
            auto item = readObject((*refs)[n + i], depth + 1);
            if (!item) return std::nullopt;
            // A repeated key keeps its first position and takes the last value.
            dict.set(*text, std::move(*item));
        }
        return Value(std::move(dict));
    }

    std::span<const std::uint8_t> bytes_;
    int maxDepth_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    // Where the trailer starts; object reads are bounded by it.
    std::size_t objectsEnd_ = 0;
    const std::uint8_t* table_ = nullptr;
    std::vector<bool> onPath_;
    std::size_t budget_ = 0;
};

}  // namespace

// Compares the six letters only, not the version after them. A list of another version therefore
// passes here, and readTrailer, which compares all eight header bytes, refuses it.
bool looksLikeBinaryPropertyList(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kMagic.size() &&
           std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0;
}

// The top object is at depth 0, so with `maxDepth` 1 a top array may hold numbers or empty arrays,
// but not an array with items.
std::optional<Value> parseBinaryPropertyList(std::span<const std::uint8_t> bytes, int maxDepth) {
    return Reader(bytes, maxDepth).read();
}

}  // namespace foundation
