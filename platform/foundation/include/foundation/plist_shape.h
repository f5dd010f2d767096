// What a reader of a property list uses of it, value by value: the kinds of
// the values it takes. A user's file whose values are of other kinds cannot
// be used whole; the one reader (user_file.h) then keeps it aside and tells,
// as it does a damaged file, instead of taking it as empty and writing over
// it.
//
//   using S = foundation::PlistShape;
//   const S kCities = S::arrayOf(S::text());
//   const S kProfile = S::dictionary({{"name", S::text(), S::kRequired}, {"birthday", S::date(), S::kRequired}});
//   auto cities = foundation::readUserArray(path, kCities);
//
// The kinds are those the lenient reads of value.h can use: a number is an
// integer, a real, a flag or a string that reads as a number; a flag is one
// of those too, or "YES"/"NO"; a text is a string. Keys a dictionary's shape
// does not list are not used and may hold anything.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value.h"

namespace foundation {

class PlistShape {
public:
    struct Key;
    static constexpr bool kRequired = true;

    static PlistShape anything();
    static PlistShape text();
    static PlistShape number();
    static PlistShape flag();
    static PlistShape date();
    static PlistShape data();
    static PlistShape arrayOf(PlistShape element);
    // Each key listed holds its shape where it is present; a required key
    // must be present.
    static PlistShape dictionary(std::vector<Key> keys);
    // Every value of the dictionary holds `value`.
    static PlistShape dictionaryOf(PlistShape value);
    // One of the shapes (a value older files keep in another form).
    static PlistShape oneOf(std::vector<PlistShape> shapes);
    // The shape, and what the reader checks of its content beyond the
    // kinds ("12 34 56" is a colour): false is a file it cannot use.
    static PlistShape usableWhen(PlistShape shape, std::function<bool(const Value&)> usable);
    // The kinds of `example`'s values (its defaults, say): a text that reads
    // as a number is a number, a flag is a number, a dictionary's keys are
    // not required, an array holds what its first item is (anything when
    // it is empty).
    static PlistShape like(const Value& example);

    bool fits(const Value& value) const;

private:
    bool kindsFit(const Value& value) const;
    enum class Kind { Anything, Text, Number, Flag, Date, Data, Array, Dictionary, DictionaryOf, OneOf };
    explicit PlistShape(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::shared_ptr<const PlistShape> element_;            // Array, DictionaryOf
    std::shared_ptr<const std::vector<Key>> keys_;          // Dictionary
    std::shared_ptr<const std::vector<PlistShape>> choices_;  // OneOf
    std::function<bool(const Value&)> usable_;             // checked once the kinds fit
};

struct PlistShape::Key {
    std::string name;
    PlistShape shape;
    bool required = false;
};

}  // namespace foundation
