/*
 * Implements the Array and Dictionary containers and the conversions of a Value between whole
 * numbers, reals, booleans and text. Both containers reach their contents through a shared_ptr and
 * change them in place, so objects that hold the same storage see each other's changes; deepCopy
 * builds separate storage, down through nested containers. Dictionary keeps its entries in
 * insertion order beside a hash index of their positions, and the two must change together. A
 * conversion that cannot be made gives nullopt, which leaves the fallback to the caller.
 */
#include "foundation/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace foundation {

namespace {

// One static instance, so that at() and get() can return a reference that stays good when there is
// no element to refer to.
const Value& nullValue() {
    static const Value kNull;
    return kNull;
}

// The result is a view into the caller's text and must not outlive it; text of nothing but white
// space gives an empty view.
std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

// The whole trimmed text must be one finite number: "1.5x", "inf" and "1e999" all give nullopt.
// from_chars does not depend on the locale, so the decimal sign is a point everywhere.
std::optional<double> parseReal(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    // from_chars takes a leading minus but no plus.
    if (text.front() == '+') text.remove_prefix(1);
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Tries an exact integer first, since going through a double would lose digits above 2^53. Text
// that fails there gets a second try as a real, cut toward zero: "2.7" gives 2.
// "9223372036854775808" overflows the first try and ends as the largest int64.
std::optional<std::int64_t> parseInt(std::string_view text) {
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) return n;
    // "2.0" or "1e3" stored as text still read as whole numbers.
    if (auto d = parseReal(text)) {
        constexpr double kLimit = 9.2233720368547748e18;  // 2^63
        // Pinned to the ends of the range before the cast, because casting a double that does not
        // fit an int64 is undefined.
        if (*d >= kLimit) return std::numeric_limits<std::int64_t>::max();
        if (*d <= -kLimit) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

// 2.0 comes out as "2" and 0.1 as "0.1". The texts for NaN and infinity are for output only:
// parseReal turns them down.
std::string formatReal(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[64];
    // Shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool caseEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, and a plain char above
               // 0x7F may be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// ---- Array -------------------------------------------------------------------

Array::Array() : items_(std::make_shared<std::vector<Value>>()) {}

Array::Array(std::initializer_list<Value> values)
    : items_(std::make_shared<std::vector<Value>>(values)) {}

std::size_t Array::size() const { return items_->size(); }
bool Array::empty() const { return items_->empty(); }

const Value& Array::at(std::size_t index) const {
    return index < items_->size() ? (*items_)[index] : nullValue();
}

// The pointer leads into the vector: an append, insert, removeAt or clear on the same storage can
// leave it dangling.
Value* Array::find(std::size_t index) {
    return index < items_->size() ? &(*items_)[index] : nullptr;
}

void Array::append(Value value) { items_->push_back(std::move(value)); }

void Array::insert(std::size_t index, Value value) {
    // An index past the end appends, whereas set and removeAt ignore such an index.
    index = std::min(index, items_->size());
    items_->insert(items_->begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void Array::set(std::size_t index, Value value) {
    if (index < items_->size()) (*items_)[index] = std::move(value);
}

void Array::removeAt(std::size_t index) {
    if (index < items_->size()) items_->erase(items_->begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::clear() { items_->clear(); }

std::vector<Value>::const_iterator Array::begin() const { return items_->cbegin(); }
std::vector<Value>::const_iterator Array::end() const { return items_->cend(); }
std::vector<Value>::iterator Array::begin() { return items_->begin(); }
std::vector<Value>::iterator Array::end() { return items_->end(); }

Array Array::deepCopy() const {
    Array copy;
    copy.items_->reserve(items_->size());
    for (const auto& v : *items_) copy.items_->push_back(v.deepCopy());
    return copy;
}

// Shared storage is equal without a look at the elements; otherwise size, order and each element
// must match.
bool operator==(const Array& a, const Array& b) {
    return a.items_ == b.items_ || *a.items_ == *b.items_;
}

// ---- Dictionary --------------------------------------------------------------

struct Dictionary::Impl {
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;  // key -> position

    void reindexFrom(std::size_t first) {
        for (std::size_t i = first; i < entries.size(); ++i) index[entries[i].first] = i;
    }
};

Dictionary::Dictionary() : impl_(std::make_shared<Impl>()) {}

Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary() {
    // Going through set keeps the keys unique: a key listed twice stays at its first position and
    // takes the last value.
    for (const auto& [key, value] : entries) set(key, value);
}

std::size_t Dictionary::size() const { return impl_->entries.size(); }
bool Dictionary::empty() const { return impl_->entries.empty(); }

bool Dictionary::contains(std::string_view key) const { return find(key) != nullptr; }

const Value* Dictionary::find(std::string_view key) const {
    auto it = impl_->index.find(std::string(key));
    return it == impl_->index.end() ? nullptr : &impl_->entries[it->second].second;
}

// Good until the entries move: setting a new key may reallocate the vector, and remove shifts what
// follows.
Value* Dictionary::find(std::string_view key) {
    auto it = impl_->index.find(std::string(key));
    return it == impl_->index.end() ? nullptr : &impl_->entries[it->second].second;
}

const Value& Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

void Dictionary::set(std::string_view key, Value value) {
    // An existing key keeps its place in the order, and the index needs no change.
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    // The size before the append is the position the new entry will take, so this comes before
    // emplace_back.
    impl_->index.emplace(std::string(key), impl_->entries.size());
    impl_->entries.emplace_back(std::string(key), std::move(value));
}

bool Dictionary::remove(std::string_view key) {
    auto it = impl_->index.find(std::string(key));
    if (it == impl_->index.end()) return false;
    const std::size_t pos = it->second;
    impl_->index.erase(it);
    impl_->entries.erase(impl_->entries.begin() + static_cast<std::ptrdiff_t>(pos));
    // Entries behind the removed one have moved down by one. With a, b, c at 0, 1, 2, removing b
    // puts c at 1, and this writes that into the index. The cost grows with the number of entries
    // behind it.
    impl_->reindexFrom(pos);
    return true;
}

void Dictionary::clear() {
    impl_->entries.clear();
    impl_->index.clear();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl_->entries.size());
    for (const auto& e : impl_->entries) keys.push_back(e.first);
    return keys;
}

std::int64_t Dictionary::getInt(std::string_view key, std::int64_t fallback) const {
    return get(key).toInt(fallback);
}

double Dictionary::getReal(std::string_view key, double fallback) const {
    return get(key).toReal(fallback);
}

bool Dictionary::getBool(std::string_view key, bool fallback) const {
    return get(key).toBool(fallback);
}

std::string Dictionary::getString(std::string_view key, std::string_view fallback) const {
    return get(key).toString(fallback);
}

// Unlike the number and text getters this converts nothing: a missing key and a value of another
// type both give nullopt.
std::optional<Array> Dictionary::getArray(std::string_view key) const {
    if (const Array* a = get(key).asArray()) return *a;
    return std::nullopt;
}

std::optional<Dictionary> Dictionary::getDictionary(std::string_view key) const {
    if (const Dictionary* d = get(key).asDictionary()) return *d;
    return std::nullopt;
}

// Iteration is const, so a key cannot be altered behind the index's back.
std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const {
    return impl_->entries.cbegin();
}
std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const {
    return impl_->entries.cend();
}

Dictionary Dictionary::deepCopy() const {
    Dictionary copy;
    copy.impl_->entries.reserve(impl_->entries.size());
    for (const auto& [key, value] : impl_->entries)
        copy.impl_->entries.emplace_back(key, value.deepCopy());
    // The copied entries stand in the same order, so the positions hold for them too.
    copy.impl_->index = impl_->index;
    return copy;
}

bool operator==(const Dictionary& a, const Dictionary& b) {
    if (a.impl_ == b.impl_) return true;
    if (a.size() != b.size()) return false;
    // Equal contents whatever the key order, as with any dictionary.
    for (const auto& [key, value] : a.impl_->entries) {
        // Sizes are equal and keys unique, so finding each key of a in b is enough; b cannot hold
        // an extra one.
        const Value* other = b.find(key);
        if (!other || !(value == *other)) return false;
    }
    return true;
}

// ---- Value -------------------------------------------------------------------

std::optional<std::int64_t> Value::intValue() const {
    switch (type()) {
        case Type::Boolean: return *asBool() ? 1 : 0;
        case Type::Integer: return *asInt();
        case Type::Real: {
            double d = *asReal();
            if (std::isnan(d)) return std::nullopt;
            constexpr double kLimit = 9.2233720368547748e18;
            if (d >= kLimit) return std::numeric_limits<std::int64_t>::max();
            if (d <= -kLimit) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(d);
        }
        case Type::String: {
            const std::string& s = *asString();
            // The words come before the number parse, which knows none of them. "y" and "n" count
            // only in boolValue; here they give nullopt.
            if (caseEquals(trim(s), "YES") || caseEquals(trim(s), "true")) return 1;
            if (caseEquals(trim(s), "NO") || caseEquals(trim(s), "false")) return 0;
            return parseInt(s);
        }
        default: return std::nullopt;
    }
}

std::optional<double> Value::realValue() const {
    switch (type()) {
        case Type::Boolean: return *asBool() ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(*asInt());
        case Type::Real: return *asReal();
        // Only numeric text counts here: "YES" is 1 to intValue but nullopt to this.
        case Type::String: return parseReal(*asString());
        default: return std::nullopt;
    }
}

std::optional<bool> Value::boolValue() const {
    switch (type()) {
        case Type::Boolean: return *asBool();
        case Type::Integer: return *asInt() != 0;
        case Type::Real: return *asReal() != 0;
        case Type::String: {
            std::string_view s = trim(*asString());
            if (caseEquals(s, "YES") || caseEquals(s, "true") || caseEquals(s, "y")) return true;
            if (caseEquals(s, "NO") || caseEquals(s, "false") || caseEquals(s, "n")) return false;
            // Any other number counts by being nonzero: "2" is true, "0.0" is false, and "maybe"
            // gives nullopt.
            if (auto d = parseReal(s)) return *d != 0;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

std::optional<std::string> Value::stringValue() const {
    switch (type()) {
        case Type::String: return *asString();
        // Written as digits, which intValue, realValue and boolValue all read back from text.
        case Type::Boolean: return std::string(*asBool() ? "1" : "0");
        case Type::Integer: return std::to_string(*asInt());
        case Type::Real: return formatReal(*asReal());
        default: return std::nullopt;
    }
}

std::string Value::toString(std::string_view fallback) const {
    if (auto s = stringValue()) return *s;
    return std::string(fallback);
}

// Calls back and forth with the containers' deepCopy until it reaches values that hold no
// container.
Value Value::deepCopy() const {
    if (const Array* a = asArray()) return Value(a->deepCopy());
    if (const Dictionary* d = asDictionary()) return Value(d->deepCopy());
    return *this;
}

bool operator==(const Value& a, const Value& b) {
    using T = Value::Type;
    const T ta = a.type(), tb = b.type();
    // Booleans are not counted as numbers, so a Boolean against an Integer goes to the plain
    // comparison at the end.
    const bool aNum = ta == T::Integer || ta == T::Real;
    const bool bNum = tb == T::Integer || tb == T::Real;
    if (aNum && bNum && ta != tb) {
        // Compare exactly: an integer equals a real only when the real is that integer.
        const double r = ta == T::Real ? *a.asReal() : *b.asReal();
        const std::int64_t i = ta == T::Integer ? *a.asInt() : *b.asInt();
        // The real is cast to an integer and not the reverse: 2^53 + 1 as a double would round to
        // 2^53 and seem equal to it. The range test comes before the cast and turns down NaN and
        // infinity; -2^63 fits an int64 and 2^63 does not, hence >= and <.
        return std::trunc(r) == r && r >= -9.2233720368547758e18 && r < 9.2233720368547758e18 &&
               static_cast<std::int64_t>(r) == i;
    }
    return a.v_ == b.v_;
}

}  // namespace foundation
