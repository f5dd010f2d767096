#include "foundation/property_list.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "foundation/file_system.h"

namespace foundation {

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the format's own origin.
constexpr double kPlistEpochOffset = 978307200.0;
// Deeper nesting than this is treated as damage, not as data.
constexpr int kMaxDepth = 512;

struct PlistDeleter {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(void* p) const { std::free(p); }
};

std::optional<Value> fromPlist(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            std::uint64_t n = 0;
            plist_get_uint_val(node, &n);
            return Value(static_cast<std::int64_t>(n));  // negatives travel as two's complement
        }
        case PLIST_UID: {
            std::uint64_t n = 0;
            plist_get_uid_val(node, &n);
            return Value(static_cast<std::int64_t>(n));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            return Value(std::string(s ? s : "", s ? length : 0));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* p = plist_get_data_ptr(node, &length);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
            return Value(Data(bytes, bytes + (p ? length : 0)));
        }
        case PLIST_DATE: {
            std::int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // The library reports the fraction of a date before 2001 as a
            // positive count of microseconds; it belongs on the negative side.
            double fraction = std::abs(usec) * 1e-6;
            double since2001 = sec < 0 ? sec - fraction : sec + fraction;
            return Value(Date{since2001 + kPlistEpochOffset});
        }
        case PLIST_ARRAY: {
            Array array;
            const std::uint32_t count = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < count; ++i) {
                auto item = fromPlist(plist_array_get_item(node, i), depth + 1);
                if (!item) return std::nullopt;
                array.append(std::move(*item));
            }
            return Value(std::move(array));
        }
        case PLIST_DICT: {
            Dictionary dict;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) return Value(std::move(dict));
            std::optional<Value> result = Value();
            for (;;) {
                char* rawKey = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &rawKey, &child);
                std::unique_ptr<char, MallocDeleter> key(rawKey);
                if (!child) break;
                auto item = fromPlist(child, depth + 1);
                if (!item) {
                    result.reset();
                    break;
                }
                dict.set(key ? key.get() : "", std::move(*item));
            }
            std::free(it);
            if (!result) return std::nullopt;
            return Value(std::move(dict));
        }
        default:
            return std::nullopt;
    }
}

plist_t newDate(double secondsSince1970) {
    double since2001 = secondsSince1970 - kPlistEpochOffset;
    if (!std::isfinite(since2001)) since2001 = 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    since2001 = std::min(std::max(since2001, kLow), kHigh);
    // The library hands back the fraction without its sign, so a date in the
    // last second before 2001 would come back after it: keep it whole there.
    if (since2001 > -1 && since2001 < 0) since2001 = std::round(since2001);
    double whole = std::floor(since2001);
    auto usec = static_cast<std::int32_t>(std::llround((since2001 - whole) * 1e6));
    auto sec = static_cast<std::int32_t>(whole);
    if (usec >= 1000000) {
        if (sec < std::numeric_limits<std::int32_t>::max()) ++sec;
        usec = 0;
    }
    return plist_new_date(sec, usec);
}

plist_t toPlist(const Value& value, int depth) {
    if (depth > kMaxDepth) return nullptr;
    using T = Value::Type;
    switch (value.type()) {
        case T::Null: return nullptr;
        case T::Boolean: return plist_new_bool(*value.asBool() ? 1 : 0);
        case T::Integer: return plist_new_uint(static_cast<std::uint64_t>(*value.asInt()));
        case T::Real: return plist_new_real(*value.asReal());
        case T::String: return plist_new_string(value.asString()->c_str());
        case T::Date: return newDate(value.asDate()->secondsSince1970);
        case T::Data: {
            const Data& d = *value.asData();
            return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
        }
        case T::Array: {
            plist_t array = plist_new_array();
            for (const Value& item : *value.asArray()) {
                if (item.isNull()) continue;
                plist_t child = toPlist(item, depth + 1);
                if (!child) {
                    plist_free(array);
                    return nullptr;
                }
                plist_array_append_item(array, child);
            }
            return array;
        }
        case T::Dictionary: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : *value.asDictionary()) {
                if (item.isNull()) continue;
                plist_t child = toPlist(item, depth + 1);
                if (!child) {
                    plist_free(dict);
                    return nullptr;
                }
                plist_dict_set_item(dict, key.c_str(), child);
            }
            return dict;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Value> parsePropertyList(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::uint32_t>(bytes.size()), &raw);
    PlistPtr root(raw);
    if (!root) return std::nullopt;
    return fromPlist(root.get(), 0);
}

std::optional<Value> parsePropertyList(std::string_view text) {
    return parsePropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> serializePropertyList(const Value& value,
                                                               PlistFormat format) {
    PlistPtr root(toPlist(value, 0));
    if (!root) return std::nullopt;
    char* out = nullptr;
    std::uint32_t length = 0;
    if (format == PlistFormat::Binary) {
        plist_to_bin(root.get(), &out, &length);
    } else {
        plist_to_xml(root.get(), &out, &length);
    }
    if (!out) return std::nullopt;
    std::vector<std::uint8_t> bytes(out, out + length);
    std::free(out);
    return bytes;
}

std::optional<Value> readPropertyList(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return parsePropertyList(*bytes);
}

std::optional<Dictionary> readDictionary(const std::filesystem::path& path) {
    auto value = readPropertyList(path);
    if (const Dictionary* d = value ? value->asDictionary() : nullptr) return *d;
    return std::nullopt;
}

std::optional<Array> readArray(const std::filesystem::path& path) {
    auto value = readPropertyList(path);
    if (const Array* a = value ? value->asArray() : nullptr) return *a;
    return std::nullopt;
}

bool writePropertyList(const std::filesystem::path& path, const Value& value,
                       PlistFormat format) {
    auto bytes = serializePropertyList(value, format);
    return bytes && writeFileAtomically(path, *bytes);
}

}  // namespace foundation
