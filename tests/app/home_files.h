// The user's files as a home holds them, to tell what a step wrote: every
// regular file with its bytes and the time it was last written (the caches,
// which the program makes again from its bundle, aside).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file_system.h"

namespace home_files {

using HomeFiles = std::map<std::string, std::pair<std::vector<std::uint8_t>, std::int64_t>>;

inline HomeFiles of(const std::filesystem::path& home) {
    HomeFiles files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        const std::string relative = std::filesystem::relative(entry.path(), home).string();
        if (relative.starts_with("Library/Caches/") || !entry.is_regular_file()) continue;
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        files[relative] = {foundation::readFileBytes(entry.path()).value_or(std::vector<std::uint8_t>()),
                           static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return files;
}

// The files `after` holds otherwise than `before`, each with how; empty
// when nothing was written.
inline std::string changed(const HomeFiles& before, const HomeFiles& after) {
    std::string out;
    for (const auto& [file, was] : before) {
        const auto now = after.find(file);
        if (now == after.end()) out += " " + file + " (gone)";
        else if (now->second.first != was.first) out += " " + file + " (other bytes)";
        else if (now->second.second != was.second) out += " " + file + " (written again)";
    }
    for (const auto& [file, now] : after)
        if (!before.contains(file)) out += " " + file + " (new)";
    return out;
}

}  // namespace home_files
