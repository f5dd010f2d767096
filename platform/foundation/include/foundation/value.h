// Property-list values: dictionary, array, string, integer, real, boolean,
// date and data, plus null for "absent".
//
//   foundation::Dictionary item;
//   item.set("name", "Ohm's law");
//   item.set("count", 3);
//   foundation::Array favourites, history;
//   favourites.append(item);        // both lists hold the SAME dictionary:
//   history.append(item);           // an edit through one shows in the other
//   auto copy = item.deepCopy();    // a separate tree
//   int n = item.getInt("count");   // lenient: "3" stored as text reads as 3
//
// Array and Dictionary are handles: copying one shares the contents, like
// object references. deepCopy() makes an independent tree. operator== compares
// contents deeply; sameObject() compares identity. Integers and reals compare
// by numeric value (2 == 2.0); booleans are their own kind.
// A Dictionary keeps its keys in insertion order.
// Not thread-safe: share a tree between threads only read-only.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace foundation {

// A point in time: seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double secondsSince1970 = 0;
    friend auto operator<=>(const Date&, const Date&) = default;
};

using Data = std::vector<std::uint8_t>;

class Value;

class Array {
public:
    Array();  // a new, empty array
    Array(std::initializer_list<Value> values);

    std::size_t size() const;
    bool empty() const;
    // The element, or a null value when `index` is out of range.
    const Value& at(std::size_t index) const;
    Value* find(std::size_t index);  // nullptr when out of range
    void append(Value value);
    // Out-of-range positions append / do nothing, never overrun.
    void insert(std::size_t index, Value value);
    void set(std::size_t index, Value value);
    void removeAt(std::size_t index);
    void clear();

    std::vector<Value>::const_iterator begin() const;
    std::vector<Value>::const_iterator end() const;
    std::vector<Value>::iterator begin();
    std::vector<Value>::iterator end();

    Array deepCopy() const;
    bool sameObject(const Array& other) const { return items_ == other.items_; }
    friend bool operator==(const Array& a, const Array& b);

private:
    std::shared_ptr<std::vector<Value>> items_;
};

class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary();  // a new, empty dictionary
    Dictionary(std::initializer_list<Entry> entries);

    std::size_t size() const;
    bool empty() const;
    bool contains(std::string_view key) const;
    // The value, or a null value when the key is absent.
    const Value& get(std::string_view key) const;
    Value* find(std::string_view key);  // nullptr when absent
    const Value* find(std::string_view key) const;
    // Replaces in place (keeping the key's position) or appends.
    void set(std::string_view key, Value value);
    bool remove(std::string_view key);
    void clear();
    std::vector<std::string> keys() const;

    // Lenient typed reads: a value stored as another kind is converted when
    // it sensibly can be ("2" -> 2, 1 -> true); otherwise `fallback`.
    std::int64_t getInt(std::string_view key, std::int64_t fallback = 0) const;
    double getReal(std::string_view key, double fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    // The stored container itself (shared), or nullopt if absent or another kind.
    std::optional<Array> getArray(std::string_view key) const;
    std::optional<Dictionary> getDictionary(std::string_view key) const;

    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    Dictionary deepCopy() const;
    bool sameObject(const Dictionary& other) const { return impl_ == other.impl_; }
    friend bool operator==(const Dictionary& a, const Dictionary& b);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Date, Data, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T n) : v_(static_cast<std::int64_t>(n)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(static_cast<double>(d)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(foundation::Date d) : v_(d) {}
    Value(foundation::Data d) : v_(std::move(d)) {}
    Value(foundation::Array a) : v_(std::move(a)) {}
    Value(foundation::Dictionary d) : v_(std::move(d)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Strict access: the stored value if it is of that kind, else nullptr.
    const bool* asBool() const { return std::get_if<bool>(&v_); }
    const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&v_); }
    const double* asReal() const { return std::get_if<double>(&v_); }
    const std::string* asString() const { return std::get_if<std::string>(&v_); }
    const foundation::Date* asDate() const { return std::get_if<foundation::Date>(&v_); }
    const foundation::Data* asData() const { return std::get_if<foundation::Data>(&v_); }
    const foundation::Array* asArray() const { return std::get_if<foundation::Array>(&v_); }
    foundation::Array* asArray() { return std::get_if<foundation::Array>(&v_); }
    const foundation::Dictionary* asDictionary() const {
        return std::get_if<foundation::Dictionary>(&v_);
    }
    foundation::Dictionary* asDictionary() { return std::get_if<foundation::Dictionary>(&v_); }

    // Lenient reads. Text is trimmed and parsed as a number ("2", " 2.5 ",
    // "1e3"); booleans read as 0/1; reals read as integers by truncation
    // (clamped to the int64 range); "YES"/"true" and non-zero numbers are true.
    std::optional<std::int64_t> intValue() const;
    std::optional<double> realValue() const;
    std::optional<bool> boolValue() const;
    // Text of a string or number ("2", "2.5", "1"/"0" for booleans).
    std::optional<std::string> stringValue() const;
    std::int64_t toInt(std::int64_t fallback = 0) const { return intValue().value_or(fallback); }
    double toReal(double fallback = 0) const { return realValue().value_or(fallback); }
    bool toBool(bool fallback = false) const { return boolValue().value_or(fallback); }
    std::string toString(std::string_view fallback = {}) const;

    Value deepCopy() const;
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, foundation::Date,
                 foundation::Data, foundation::Array, foundation::Dictionary>
        v_;
};

}  // namespace foundation
