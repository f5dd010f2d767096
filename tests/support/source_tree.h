// Where the source tree is, for tests that read its files (goldens, fixtures,
// the Python checkers, resources), wherever the test program is started from.
//
// CTest names it in ZORVEX_SOURCE_DIR. A test program started by hand, from
// any folder, finds it through the build tree it lives in: the CMakeCache.txt
// in its folder or one above names the source folder it was configured from.
// Paths are kept relative to the root in the build's compile definitions, so
// two clones of the project compile the same test objects (the compiler
// cache hashes the command line) and a test never depends on the folder it
// was started in.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace testing_support {

namespace source_tree_detail {

// The build tree the running program lives in: the folder, at or above the
// program's own, that holds the CMakeCache.txt it was configured with.
inline std::filesystem::path buildFolder() {
    std::error_code error;
    std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (; !error && !folder.empty(); folder = folder.parent_path()) {
        std::error_code missing;
        if (std::filesystem::is_regular_file(folder / "CMakeCache.txt", missing)) return folder;
        if (folder == folder.root_path()) break;
    }
    return {};
}

inline std::filesystem::path configuredSourceFolder() {
    const std::filesystem::path build = buildFolder();
    if (build.empty()) return {};
    std::ifstream cache(build / "CMakeCache.txt");
    for (std::string line; std::getline(cache, line);) {
        constexpr std::string_view kKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        if (line.starts_with(kKey)) return line.substr(kKey.size());
    }
    return {};
}

}  // namespace source_tree_detail

// The source tree's root folder; empty when neither way finds it.
inline const std::filesystem::path& SourceRoot() {
    static const std::filesystem::path root = [] {
        if (const char* named = std::getenv("ZORVEX_SOURCE_DIR"); named && *named)
            return std::filesystem::path(named);
        return source_tree_detail::configuredSourceFolder();
    }();
    return root;
}

// A path given relative to the source tree's root, as the build's compile
// definitions give them ("tests/app/tip_money_check.py").
inline std::string SourcePath(std::string_view relative) {
    return (SourceRoot() / relative).string();
}

// A path given relative to the build tree's root, as the build's compile
// definitions give generated files and helper programs
// ("tools/formulagen/formulagen"), so those definitions too are the same in
// every clone.
inline std::string BuildPath(std::string_view relative) {
    static const std::filesystem::path root = source_tree_detail::buildFolder();
    return (root / relative).string();
}

}  // namespace testing_support
