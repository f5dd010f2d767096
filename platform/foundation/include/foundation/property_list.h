// Property-list files, XML or binary. Binary files are read by our own
// bounds-checked reader (binary_property_list.h), everything else through
// libplist; damaged bytes never crash or abort the reader.
//
//   auto settings = foundation::readPropertyList(appData + "/settings.dat");
//   if (auto* dict = settings ? settings->asDictionary() : nullptr) { ... }
//   foundation::writePropertyList(path, dict, foundation::PlistFormat::Binary);
//
// Readers detect the format from the content, whatever the file's extension.
// A missing, empty or damaged file reads as nullopt; nothing here throws.
// Writers are atomic (see file_system.h): a failed write keeps the old file.
//
// Notes on the format:
// - Dates of any year keep their value: to the microsecond (the format's
//   64-bit real) in binary files, to the second as ISO-8601 text in XML files.
//   Years before 0001 or after 9999 are written as the nearest end in XML.
// - Text read from a file is UTF-8: malformed bytes become U+FFFD. A
//   dictionary key that holds a NUL character makes the file damaged.
// - A null value cannot be stored: inside a dictionary or an array it is
//   left out; as the root it makes the write fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "foundation/value.h"

namespace foundation {

enum class PlistFormat { Xml, Binary };

std::optional<Value> parsePropertyList(std::span<const std::uint8_t> bytes);
std::optional<Value> parsePropertyList(std::string_view text);
std::optional<std::vector<std::uint8_t>> serializePropertyList(const Value& value,
                                                               PlistFormat format);

std::optional<Value> readPropertyList(const std::filesystem::path& path);
// The root as a dictionary / array, or nullopt when absent, damaged or of
// another kind.
std::optional<Dictionary> readDictionary(const std::filesystem::path& path);
std::optional<Array> readArray(const std::filesystem::path& path);

bool writePropertyList(const std::filesystem::path& path, const Value& value,
                       PlistFormat format = PlistFormat::Xml);

}  // namespace foundation
