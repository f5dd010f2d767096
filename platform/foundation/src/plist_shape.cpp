/*
 * Describes the form a property list value should have and tests values against it. Shapes form a
 * tree: the factory functions build leaves and containers, and like derives a shape from an
 * example value. fits first compares kinds through kindsFit, which calls fits again for nested
 * values, and then applies an optional predicate. Nested shapes sit behind shared pointers to
 * const data, so copies of a shape share their children and cannot alter them.
 */
#include "foundation/plist_shape.h"

#include <utility>

namespace foundation {

PlistShape PlistShape::anything() { return PlistShape(Kind::Anything); }
PlistShape PlistShape::text() { return PlistShape(Kind::Text); }
PlistShape PlistShape::number() { return PlistShape(Kind::Number); }
PlistShape PlistShape::flag() { return PlistShape(Kind::Flag); }
PlistShape PlistShape::date() { return PlistShape(Kind::Date); }
PlistShape PlistShape::data() { return PlistShape(Kind::Data); }

PlistShape PlistShape::arrayOf(PlistShape element) {
    PlistShape shape(Kind::Array);
    shape.element_ = std::make_shared<const PlistShape>(std::move(element));
    return shape;
}

PlistShape PlistShape::dictionary(std::vector<Key> keys) {
    PlistShape shape(Kind::Dictionary);
    shape.keys_ = std::make_shared<const std::vector<Key>>(std::move(keys));
    return shape;
}

PlistShape PlistShape::dictionaryOf(PlistShape value) {
    PlistShape shape(Kind::DictionaryOf);
    shape.element_ = std::make_shared<const PlistShape>(std::move(value));
    return shape;
}

// The shapes are tried in order until one fits. An empty list fits nothing.
PlistShape PlistShape::oneOf(std::vector<PlistShape> shapes) {
    PlistShape shape(Kind::OneOf);
    shape.choices_ = std::make_shared<const std::vector<PlistShape>>(std::move(shapes));
    return shape;
}

// Narrows a shape by a predicate. The shape comes in by value, so one passed as a copy leaves the
// caller's own unchanged.
PlistShape PlistShape::usableWhen(PlistShape shape, std::function<bool(const Value&)> usable) {
    if (shape.usable_) {
        // Repeated calls add up: the earlier predicate runs first, and the new one is asked only
        // if it passed.
        auto first = std::move(shape.usable_);
        shape.usable_ = [first, usable](const Value& v) { return first(v) && usable(v); };
    } else {
        shape.usable_ = std::move(usable);
    }
    return shape;
}

PlistShape PlistShape::like(const Value& example) {
    switch (example.type()) {
        case Value::Type::Null: return anything();
        // These three share one shape, because its test asks only whether realValue yields
        // something, not which type is stored.
        case Value::Type::Boolean:
        case Value::Type::Integer:
        case Value::Type::Real: return number();
        // A string that reads as a number counts as a number, so an example that stores its
        // figures as text still accepts real numbers.
        case Value::Type::String: return example.realValue() ? number() : text();
        case Value::Type::Date: return date();
        case Value::Type::Data: return data();
        case Value::Type::Array: {
            const Array& items = *example.asArray();
            // Only the first item determines the element shape. An empty example array leaves its
            // elements open.
            return arrayOf(items.size() == 0 ? anything() : like(items.at(0)));
        }
        case Value::Type::Dictionary: {
            std::vector<Key> keys;
            for (const auto& [name, value] : *example.asDictionary()) keys.push_back({name, like(value)});
            return dictionary(std::move(keys));
        }
    }
    return anything();
}

// The predicate runs only after the kinds have matched, so it may rely on the value's type.
bool PlistShape::fits(const Value& value) const { return kindsFit(value) && (!usable_ || usable_(value)); }

bool PlistShape::kindsFit(const Value& value) const {
    switch (kind_) {
        case Kind::Anything: return true;
        case Kind::Text: return value.type() == Value::Type::String;
        // Dates are ruled out before the conversion is asked, so a date cannot pass as a number,
        // nor as a flag below.
        case Kind::Number: return value.type() != Value::Type::Date && value.realValue().has_value();
        case Kind::Flag: return value.type() != Value::Type::Date && value.boolValue().has_value();
        case Kind::Date: return value.type() == Value::Type::Date;
        case Kind::Data: return value.type() == Value::Type::Data;
        case Kind::Array: {
            const Array* items = value.asArray();
            if (!items) return false;
            // Items are tested with fits rather than kindsFit, so their own predicates apply as
            // well. An empty array passes.
            for (const Value& item : *items)
                if (!element_->fits(item)) return false;
            return true;
        }
        case Kind::Dictionary: {
            const Dictionary* entries = value.asDictionary();
            if (!entries) return false;
            for (const Key& key : *keys_) {
                const Value* held = entries->find(key.name);
                // A key that is present must fit even when it is optional; a missing one fails
                // only when required. Entries whose names the shape does not list are not looked
                // at, so extra keys pass.
                if (held ? !key.shape.fits(*held) : key.required) return false;
            }
            return true;
        }
        case Kind::DictionaryOf: {
            const Dictionary* entries = value.asDictionary();
            if (!entries) return false;
            // The names are free here and only the values are tested.
            for (const auto& [name, held] : *entries)
                if (!element_->fits(held)) return false;
            return true;
        }
        case Kind::OneOf:
            for (const PlistShape& choice : *choices_)
                if (choice.fits(value)) return true;
            return false;
    }
    return false;
}

}  // namespace foundation
