// Writer of binary property lists ("bplist00") straight from a Value: one
// pass numbers the objects (equal texts, keys among them, share one object),
// a second writes them, the offset table and the trailer. Going through the
// format library instead built and freed a node per value and cost most of
// the time of saving a large formula library.
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "binary_property_list.h"
#include "foundation/utf8.h"

namespace foundation {

namespace {

using namespace bplist;

struct Object {
    const Value* value = nullptr;  // null for a text (a string or a key)
    std::string_view text;
    std::vector<std::uint64_t> refs;  // an array's items; a dictionary's keys, then its values
};

// A text as the format library took it: up to its first NUL byte.
std::string_view cutAtNul(const std::string& text) { return std::string_view(text.c_str()); }

std::size_t widthFor(std::uint64_t largest) {
    if (largest <= 0xFF) return 1;
    if (largest <= 0xFFFF) return 2;
    if (largest <= 0xFFFFFFFFu) return 4;
    return 8;
}

// UTF-16 units of UTF-8 text; a byte that starts no valid sequence stands
// for U+FFFD.
std::vector<std::uint16_t> utf16Units(std::string_view text) {
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = decodeUtf8At(text, i);
        if (cp >= 0x10000) {
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    return units;
}

class Writer {
public:
    explicit Writer(int maxDepth) : maxDepth_(maxDepth) {}

    // Numbers the value and everything in it; false for a null root or
    // nesting beyond the limit.
    bool number(const Value& value, int depth, std::uint64_t& index) {
        if (depth > maxDepth_ || value.isNull()) return false;
        if (const std::string* s = value.asString()) {
            index = text(cutAtNul(*s));
            return true;
        }
        index = objects_.size();
        objects_.push_back(Object{&value, {}, {}});
        std::vector<std::uint64_t> refs;
        if (const Array* array = value.asArray()) {
            for (const Value& item : *array) {
                if (item.isNull()) continue;
                std::uint64_t child = 0;
                if (!number(item, depth + 1, child)) return false;
                refs.push_back(child);
            }
        } else if (const Dictionary* dict = value.asDictionary()) {
            std::vector<std::uint64_t> keys, values;
            for (const auto& [key, item] : *dict) {
                if (item.isNull()) continue;
                std::uint64_t child = 0;
                if (!number(item, depth + 1, child)) return false;
                const std::uint64_t keyIndex = text(cutAtNul(key));
                // Keys cut at a NUL may meet: the later value wins, as a
                // second set of one key would.
                bool replaced = false;
                if (key.size() != cutAtNul(key).size())
                    for (std::size_t k = 0; k < keys.size() && !replaced; ++k)
                        if (keys[k] == keyIndex) {
                            values[k] = child;
                            replaced = true;
                        }
                if (replaced) continue;
                keys.push_back(keyIndex);
                values.push_back(child);
            }
            refs = std::move(keys);
            refs.insert(refs.end(), values.begin(), values.end());
        }
        objects_[index].refs = std::move(refs);
        return true;
    }

    std::vector<std::uint8_t> write() {
        out_.reserve(objects_.size() * 16 + 64);
        out_.insert(out_.end(), kMagicVersion00.begin(), kMagicVersion00.end());
        refSize_ = widthFor(objects_.empty() ? 0 : objects_.size() - 1);
        std::vector<std::uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const Object& object : objects_) {
            offsets.push_back(out_.size());
            writeObject(object);
        }
        const std::uint64_t tableOffset = out_.size();
        const std::size_t offsetSize = widthFor(offsets.empty() ? 0 : offsets.back());
        for (std::uint64_t offset : offsets) bigEndian(offset, offsetSize);
        out_.insert(out_.end(), 6, 0);
        out_.push_back(static_cast<std::uint8_t>(offsetSize));
        out_.push_back(static_cast<std::uint8_t>(refSize_));
        bigEndian(objects_.size(), 8);
        bigEndian(0, 8);  // the root is numbered first
        bigEndian(tableOffset, 8);
        return std::move(out_);
    }

private:
    std::uint64_t text(std::string_view s) {
        const auto [it, added] = texts_.try_emplace(s, objects_.size());
        if (added) objects_.push_back(Object{nullptr, s, {}});
        return it->second;
    }

    void bigEndian(std::uint64_t value, std::size_t width) {
        for (std::size_t i = width; i-- > 0;) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void integer(std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        // Negative values travel as eight bytes of two's complement.
        const std::size_t width = value < 0 ? 8 : widthFor(bits);
        out_.push_back(static_cast<std::uint8_t>(kInt << 4 | std::countr_zero(width)));
        bigEndian(bits, width);
    }

    void marker(std::uint8_t kind, std::uint64_t count) {
        if (count < 15) {
            out_.push_back(static_cast<std::uint8_t>(kind << 4 | count));
            return;
        }
        out_.push_back(static_cast<std::uint8_t>(kind << 4 | 0xF));
        integer(static_cast<std::int64_t>(count));
    }

    void real(std::uint8_t markerByte, double value) {
        out_.push_back(markerByte);
        bigEndian(std::bit_cast<std::uint64_t>(value), 8);
    }

    void writeText(std::string_view s) {
        bool ascii = true;
        for (char c : s) ascii = ascii && static_cast<std::uint8_t>(c) < 0x80;
        if (ascii) {
            marker(kAscii, s.size());
            out_.insert(out_.end(), s.begin(), s.end());
            return;
        }
        const std::vector<std::uint16_t> units = utf16Units(s);
        marker(kUtf16, units.size());
        for (std::uint16_t unit : units) bigEndian(unit, 2);
    }

    void writeObject(const Object& object) {
        if (!object.value) return writeText(object.text);
        const Value& v = *object.value;
        using T = Value::Type;
        switch (v.type()) {
            case T::Boolean: out_.push_back(*v.asBool() ? 0x09 : 0x08); return;
            case T::Integer: return integer(*v.asInt());
            case T::Real: return real(kReal << 4 | 3, *v.asReal());
            case T::Date: {
                // A date that is not a number is kept as the format's origin.
                const double seconds = v.asDate()->secondsSince1970;
                return real(kDate << 4 | 3, std::isfinite(seconds) ? seconds - kPlistEpochOffset : 0.0);
            }
            case T::Data: {
                const Data& d = *v.asData();
                marker(kData, d.size());
                out_.insert(out_.end(), d.begin(), d.end());
                return;
            }
            case T::Array:
                marker(kArray, object.refs.size());
                break;
            case T::Dictionary:
                marker(kDict, object.refs.size() / 2);
                break;
            case T::Null:
            case T::String:
                return;  // never numbered as a value object
        }
        for (std::uint64_t ref : object.refs) bigEndian(ref, refSize_);
    }

    int maxDepth_;
    std::vector<Object> objects_;
    std::unordered_map<std::string_view, std::uint64_t> texts_;
    std::vector<std::uint8_t> out_;
    std::size_t refSize_ = 1;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> writeBinaryPropertyList(const Value& root, int maxDepth) {
    Writer writer(maxDepth);
    std::uint64_t top = 0;
    if (!writer.number(root, 0, top)) return std::nullopt;
    return writer.write();
}

}  // namespace foundation
