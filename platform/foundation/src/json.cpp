/*
 * Converts between JSON text and Value trees. Reading lets the parser's events drive ValueBuilder,
 * which keeps the open containers on a stack and adds each one to its parent when it closes.
 * Writing recurses through the Value into an ordered JSON tree and dumps that. Both directions
 * limit nesting to the same depth. Dates and binary data are written as strings, so they read back
 * as strings.
 */
#include "foundation/json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace foundation {

namespace {

constexpr std::size_t kMaxDepth = 512;

// Builds values straight from the parser's events, without an intermediate
// JSON tree, and refuses absurd nesting instead of recursing without bound.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Set only once the outermost value is complete.
    std::optional<Value> result;

    bool null() override { return add(Value()); }
    bool boolean(bool b) override { return add(Value(b)); }
    bool number_integer(number_integer_t n) override { return add(Value(n)); }
    bool number_unsigned(number_unsigned_t n) override {
        // Values above the signed 64-bit maximum become doubles and may lose low digits:
        // 9223372036854775809 is kept as 9223372036854775808.
        if (n > static_cast<number_unsigned_t>(INT64_MAX)) return add(Value(static_cast<double>(n)));
        return add(Value(static_cast<std::int64_t>(n)));
    }
    bool number_float(number_float_t d, const string_t&) override { return add(Value(d)); }
    bool string(string_t& s) override { return add(Value(std::move(s))); }
    bool binary(binary_t& b) override { return add(Value(Data(b.begin(), b.end()))); }
    bool start_object(std::size_t) override { return open(Value(Dictionary())); }
    bool key(string_t& k) override {
        // Held until the value that belongs to it arrives through add() or open().
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(Array())); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Stops the parse, and sax_parse then returns false instead of throwing.
        return false;
    }

private:
    struct Frame {
        Value container;
        std::string pendingKey;  // the key this container goes under in its parent
    };

    bool add(Value v) {
        // With no container open, this value is the whole document.
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Value& top = stack_.back().container;
        if (Array* a = top.asArray()) {
            a->append(std::move(v));
        } else if (Dictionary* d = top.asDictionary()) {
            d->set(key_, std::move(v));
        }
        return true;
    }
    bool open(Value container) {
        if (stack_.size() >= kMaxDepth) return false;
        // The key is saved with the container because keys inside it will overwrite key_.
        stack_.push_back(Frame{std::move(container), key_});
        return true;
    }
    bool close() {
        if (stack_.empty()) return false;
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        // The saved key must be back before add() runs. In {"a":{"b":1}} key_ is "b" when the
        // inner object closes; restoring "a" puts that object under the right name.
        key_ = std::move(frame.pendingKey);
        return add(std::move(frame.container));
    }

    std::vector<Frame> stack_;
    std::string key_;
};

std::string base64(const Data& data) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // Three bytes form 24 bits, read out as four 6-bit indexes; missing bytes count as zero
        // and '=' marks their places. The single byte 0x4D gives indexes 19 and 16, so "TQ==".
        std::uint32_t chunk = data[i] << 16;
        if (i + 1 < data.size()) chunk |= data[i + 1] << 8;
        if (i + 2 < data.size()) chunk |= data[i + 2];
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::string isoDate(const Date& date) {
    // floor keeps times before 1970 in the right second: -0.5 becomes -1, 23:59:59 on the last day
    // of 1969, where a plain cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(date.secondsSince1970));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

nlohmann::ordered_json toJsonTree(const Value& value, std::size_t depth) {
    using T = Value::Type;
    // Anything nested deeper is written as null, which also bounds the recursion.
    if (depth > kMaxDepth) return nullptr;
    switch (value.type()) {
        case T::Null: return nullptr;
        case T::Boolean: return *value.asBool();
        case T::Integer: return *value.asInt();
        // JSON has no NaN or infinity, so they are written as null.
        case T::Real: return std::isfinite(*value.asReal()) ? nlohmann::ordered_json(*value.asReal())
                                                            : nlohmann::ordered_json(nullptr);
        case T::String: return *value.asString();
        case T::Date: return isoDate(*value.asDate());
        case T::Data: return base64(*value.asData());
        case T::Array: {
            // Made as an array explicitly, since a default JSON value is null and an empty array
            // must come out as [].
            auto out = nlohmann::ordered_json::array();
            for (const Value& item : *value.asArray()) out.push_back(toJsonTree(item, depth + 1));
            return out;
        }
        case T::Dictionary: {
            // The ordered tree keeps insertion order, so keys are written in the order the
            // Dictionary yields them.
            auto out = nlohmann::ordered_json::object();
            for (const auto& [key, item] : *value.asDictionary())
                out[key] = toJsonTree(item, depth + 1);
            return out;
        }
    }
    return nullptr;
}

}  // namespace

// The text "null" gives a Value of type Null, while nullopt means the text was refused. The final
// true makes the parse strict, so anything but whitespace after the value is an error.
std::optional<Value> parseJson(std::string_view text) {
    ValueBuilder builder;
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                        nlohmann::json::input_format_t::json, true);
    if (!ok) return std::nullopt;
    return std::move(builder.result);
}

// Writes compact text on one line and leaves non-ASCII characters as UTF-8 instead of escaping
// them.
std::string toJson(const Value& value) {
    // Invalid UTF-8 in a text is replaced rather than making the dump throw.
    return toJsonTree(value, 0).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace foundation
