// Replays fuzz inputs (files, or every file of the given folders) through a
// target's LLVMFuzzerTestOneInput, so builds without libFuzzer (the sanitizer
// build among them) still check every seed. Each input is timed: one slower
// than --max-seconds (default: no limit) fails the run, as libFuzzer's
// -timeout would.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

double gMaxSeconds = 0;  // 0: no limit

int ReplayFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (gMaxSeconds > 0 && seconds > gMaxSeconds) {
        std::fprintf(stderr, "slow input %s: %.2f s\n", path.c_str(), seconds);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int failures = 0;
    int replayed = 0;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--max-seconds") == 0 && k + 1 < argc) {
            gMaxSeconds = std::atof(argv[++k]);
            continue;
        }
        const fs::path path = argv[k];
        std::error_code error;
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
    std::printf("replayed %d inputs, %d failed\n", replayed, failures);
    return failures == 0 && replayed > 0 ? 0 : 1;
}
