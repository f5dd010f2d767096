// Base64 (RFC 4648), for data: URLs and mail attachments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services::detail {

// Lines of at most `lineLength` characters (0: one line), CR LF between.
std::string encodeBase64(std::span<const std::uint8_t> bytes, std::size_t lineLength = 0);
// Ignores line breaks and blanks; nullopt on any other character outside
// the alphabet or on misplaced padding.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace services::detail
