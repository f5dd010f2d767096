#include "foundation/property_list.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "binary_property_list.h"
#include "foundation/file_system.h"
#include "foundation/parsed_property_lists.h"
#include "foundation/utf8.h"
#include "plist_dates.h"

namespace foundation {

namespace {

using plist_dates::kEpochOffset;
// Deeper nesting than this is treated as damage, not as data.
constexpr int kMaxPlistDepth = 512;

// Frees a node together with everything below it, so it may own roots only; a child belongs to its
// container.
struct PlistDeleter {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(void* p) const { std::free(p); }
};

// The text with each byte sequence that is not UTF-8 replaced by U+FFFD. The
// XML reader passes such bytes on, and the binary writer would turn some of
// them into NUL characters (0xC0 0x80), which no key may hold.
std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The loop has no step of its own because decodeUtf8At moves i past the bytes it has read.
    for (std::size_t i = 0; i < text.size();) appendUtf8(out, decodeUtf8At(text, i));
    return out;
}

// The real dates behind an XML file's stand-ins; null for binary files.
using XmlDates = std::vector<double>;

// Copies the node's contents into a Value and leaves the node with its owner. The root has depth
// 0, so 513 levels are accepted, and one failing descendant makes the whole result nullopt.
std::optional<Value> fromPlist(plist_t node, int depth, const XmlDates* xmlDates) {
    if (!node || depth > kMaxPlistDepth) return std::nullopt;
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
            // A null pointer becomes an empty string, whatever length was reported.
            return Value(validUtf8(std::string_view(s ? s : "", s ? length : 0)));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* p = plist_get_data_ptr(node, &length);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
            return Value(Data(bytes, bytes + (p ? length : 0)));
        }
        case PLIST_DATE: {
            auto since2001 = plist_dates::dateNodeValue(node);
            if (since2001 && xmlDates) since2001 = plist_dates::realDate(*since2001, *xmlDates);
            if (!since2001) return std::nullopt;
            return Value(Date{*since2001 + kEpochOffset});
        }
        case PLIST_ARRAY: {
            Array array;
            const std::uint32_t count = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < count; ++i) {
                auto item = fromPlist(plist_array_get_item(node, i), depth + 1, xmlDates);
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
            // Serves as a success flag only. A failing child clears it and leaves the loop, so
            // that the iterator is freed on both outcomes before returning.
            std::optional<Value> result = Value();
            for (;;) {
                char* rawKey = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &rawKey, &child);
                // The key is a malloc'd copy that we must free, while the child still belongs to
                // the dictionary.
                std::unique_ptr<char, MallocDeleter> key(rawKey);
                // A null child marks the end of the dictionary.
                if (!child) break;
                auto item = fromPlist(child, depth + 1, xmlDates);
                if (!item) {
                    result.reset();
                    break;
                }
                dict.set(validUtf8(key ? key.get() : ""), std::move(*item));
            }
            std::free(it);
            if (!result) return std::nullopt;
            return Value(std::move(dict));
        }
        default:
            return std::nullopt;
    }
}

plist_t newDate(double secondsSince1970, XmlDates* xmlDates) {
    // A date that is not a number is kept as the format's origin, as ever.
    if (!std::isfinite(secondsSince1970)) secondsSince1970 = kEpochOffset;
    // For XML this also appends the real date to the vector, which restoreXmlDates needs once the
    // text is written.
    if (xmlDates) return plist_dates::newStandInNode(secondsSince1970, *xmlDates);
    return plist_dates::newDateNode(secondsSince1970 - kEpochOffset);
}

// Builds a new tree owned by the caller. Null means failure, and a null value at the root gives
// null as well, so it cannot be written as XML.
plist_t toPlist(const Value& value, int depth, XmlDates* xmlDates) {
    if (depth > kMaxPlistDepth) return nullptr;
    using T = Value::Type;
    switch (value.type()) {
        case T::Null: return nullptr;
        case T::Boolean: return plist_new_bool(*value.asBool() ? 1 : 0);
        // The cast keeps the bit pattern: -1 goes out as 2^64 - 1, and the cast in fromPlist turns
        // it back into -1.
        case T::Integer: return plist_new_uint(static_cast<std::uint64_t>(*value.asInt()));
        case T::Real: return plist_new_real(*value.asReal());
        case T::String: return plist_new_string(value.asString()->c_str());
        case T::Date: return newDate(value.asDate()->secondsSince1970, xmlDates);
        case T::Data: {
            const Data& d = *value.asData();
            return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
        }
        case T::Array: {
            plist_t array = plist_new_array();
            for (const Value& item : *value.asArray()) {
                // Null items are left out instead of failing the write, so [1, null, 2] is stored
                // as two items and the 2 moves up to index 1.
                if (item.isNull()) continue;
                plist_t child = toPlist(item, depth + 1, xmlDates);
                if (!child) {
                    // Children already appended belong to the array and are freed with it.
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
                // A key whose value is null is not written, so it is simply absent when read back.
                if (item.isNull()) continue;
                plist_t child = toPlist(item, depth + 1, xmlDates);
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

std::optional<Value> parseAfresh(std::span<const std::uint8_t> bytes) {
    // Binary lists never reach the library's own reader: it aborts the
    // process on some damaged input instead of reporting it.
    if (looksLikeBinaryPropertyList(bytes)) return parseBinaryPropertyList(bytes, kMaxPlistDepth);
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    // The cast loses nothing because parsePropertyList has already refused anything longer than 32
    // bits can count.
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // The library stops at the list's end and takes whatever follows as
    // nothing: a list followed by other bytes (a file written over in part,
    // twenty megabytes of anything after it) is no list, or a save of what
    // was read would drop those bytes without a word.
    const std::string_view whole(chars, length);
    // Looks behind the last closing tag, whose length is 8. A final newline passes, but
    // "</plist>x" is refused. Text without the tag goes on to the library.
    if (const std::size_t end = whole.rfind("</plist>"); end != std::string_view::npos &&
        whole.find_first_not_of(" \t\r\n", end + 8) != std::string_view::npos)
        return std::nullopt;
    plist_t raw = nullptr;
    // The library never sees an XML file's own date texts (see plist_dates.h).
    XmlDates dates;
    auto text = plist_dates::substituteXmlDates(std::string_view(chars, length), dates);
    if (!text || text->size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    plist_from_xml(text->data(), static_cast<std::uint32_t>(text->size()), &raw);
    PlistPtr root(raw);
    return root ? fromPlist(root.get(), 0, &dates) : std::nullopt;
}

}  // namespace

std::optional<Value> parsePropertyList(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    ParsedPropertyLists& kept = ParsedPropertyLists::shared();
    // A hit is a deep copy made after comparing all the bytes, so callers may change it without
    // affecting later reads.
    if (std::optional<Value> found = kept.find(bytes)) return found;
    std::optional<Value> parsed = parseAfresh(bytes);
    // Only successful parses are kept; damaged input is parsed again each time it is offered.
    if (parsed) kept.keep(bytes, *parsed);
    return parsed;
}

// Views the same bytes without copying them, so text and byte input share one path and one store.
std::optional<Value> parsePropertyList(std::string_view text) {
    return parsePropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> serializePropertyList(const Value& value,
                                                               PlistFormat format) {
    const bool xml = format == PlistFormat::Xml;
    if (!xml) return writeBinaryPropertyList(value, kMaxPlistDepth);
    XmlDates dates;
    // Fills dates as a side effect of building the tree, so this has to come before the restoring
    // step below.
    PlistPtr root(toPlist(value, 0, xml ? &dates : nullptr));
    if (!root) return std::nullopt;
    char* raw = nullptr;
    std::uint32_t length = 0;
    if (xml) {
        plist_to_xml(root.get(), &raw, &length);
    } else {
        plist_to_bin(root.get(), &raw, &length);
    }
    // Owns the library's buffer until the function returns; both results below are copies of its
    // contents or of text made from it.
    std::unique_ptr<char, MallocDeleter> out(raw);
    if (!out) return std::nullopt;
    if (xml && !dates.empty()) {
        const std::string text = plist_dates::restoreXmlDates(std::string_view(raw, length), dates);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    return std::vector<std::uint8_t>(raw, raw + length);
}

// An unreadable file and a damaged list both give nullopt, so callers cannot tell them apart.
std::optional<Value> readPropertyList(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return parsePropertyList(*bytes);
}

std::optional<Dictionary> readDictionary(const std::filesystem::path& path) {
    auto value = readPropertyList(path);
    // The dictionary is copied out because the value holding it ends with this function. A list
    // whose root is something else gives nullopt, just like a failed read.
    if (const Dictionary* d = value ? value->asDictionary() : nullptr) return *d;
    return std::nullopt;
}

std::optional<Array> readArray(const std::filesystem::path& path) {
    auto value = readPropertyList(path);
    // As in readDictionary, a root of another type counts as a failure.
    if (const Array* a = value ? value->asArray() : nullptr) return *a;
    return std::nullopt;
}

bool writePropertyList(const std::filesystem::path& path, const Value& value,
                       PlistFormat format) {
    auto bytes = serializePropertyList(value, format);
    // The bytes are complete before the file is touched, so a value that cannot be serialized
    // leaves an existing file as it was.
    return bytes && writeFileAtomically(path, *bytes);
}

}  // namespace foundation
