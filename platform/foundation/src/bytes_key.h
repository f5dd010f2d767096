// Inside the foundation library: the key under which a cache of things made
// from a file's bytes (parsed lists, decoded pictures) finds them again.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace foundation {

// The bytes' size and hash: the same bytes read from any file (a bundle's
// file, its copy in a user's home) share the key; bytes alike in both are
// told apart by the caller, which compares them whole on every find.
inline std::string keyOfBytes(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::to_string(bytes.size()) + ':' + std::to_string(std::hash<std::string_view>{}(text));
}

}  // namespace foundation
