// Replays fuzz inputs (files, or every file of the given folders) through the
// engine entry, so the sanitizer build checks the corpus without libFuzzer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_fuzz_entry.h"

namespace fs = std::filesystem;

namespace {

// Returns 1 only when the file can't be opened, so the caller can sum failures. The engine entry's
// own result is ignored: a bad input shows up by ending the process.
int ReplayFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZorvexEngineFuzzOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int failures = 0;
    int replayed = 0;
    for (int k = 1; k < argc; ++k) {
        const fs::path path = argv[k];
        std::error_code error;
        // With the error code, a path that doesn't exist yields false instead of throwing, so it
        // goes to ReplayFile and counts as a failure.
        if (fs::is_directory(path, error)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
                if (!entry.is_regular_file()) continue;
                failures += ReplayFile(entry.path());
                ++replayed;
            }
        } else {
            failures += ReplayFile(path);
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // Zero replayed inputs also exits with 1, so an empty folder can't pass for a checked corpus.
    return failures == 0 && replayed > 0 ? 0 : 1;
}
