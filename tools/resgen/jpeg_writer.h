// Encodes premultiplied ARGB32 pixels (alpha ignored) as a baseline JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

// False when the file cannot be written.
bool writeJpeg(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb,
               int quality = 92);

}  // namespace resgen
