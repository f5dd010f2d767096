// Saves that must not hold up the main loop: writing a file safely (write,
// flush, rename, flush the folder) takes milliseconds, long enough to miss a
// frame after a key press.
//
//   foundation::saveFileInBackground(path, *serializePropertyList(list), write);
//
// A user's file goes through keepUserFile (user_file.h), which hands it here
// with the user-file rules' writer: never a user's file with the default.
//
// The bytes are handed over at once. One worker writes them in the order
// given, each with writeFileAtomically, creating the folder when needed; a
// newer save of a file replaces an older one still waiting, so a burst of
// saves writes the file once more at most. Saves left at exit are written
// before the process ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace foundation {

// How the worker writes a file: true when it is written. The default is
// writeFileAtomically after creating the folder; a user file's owner passes
// the user-file rules' writer, which also tells of a failed write.
using BackgroundWriter = std::function<bool(const std::filesystem::path&, std::span<const std::uint8_t>)>;

void saveFileInBackground(const std::filesystem::path& path, std::vector<std::uint8_t> bytes,
                          BackgroundWriter write = {});

// Waits until every save handed over so far is written (or has failed).
void finishBackgroundSaves();

}  // namespace foundation
