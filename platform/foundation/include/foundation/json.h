// JSON text to property-list values and back.
//
//   auto reply = foundation::parseJson(body);          // nullopt when malformed
//   if (auto* d = reply ? reply->asDictionary() : nullptr)
//       if (d->getString("result") == "success") ...
//
// Objects become dictionaries (key order kept), arrays arrays, whole numbers
// integers (beyond the 64-bit range: reals), other numbers reals, true/false
// booleans, null a null value. Writing: dates become their ISO 8601 UTC text,
// data its base64 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/value.h"

namespace foundation {

std::optional<Value> parseJson(std::string_view text);
std::string toJson(const Value& value);

}  // namespace foundation
