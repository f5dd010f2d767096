// Each input of a fuzz seed corpus timed through the same entry its fuzzer
// and its replay test call, in the optimised build. The replays in the test
// run only check that every input ends; how long the slow ones take is a
// figure of the machine, and this is where it is read:
//
//   build/app/bench/fuzz/engine_corpus_bench                 # every input
//   build/app/bench/fuzz/engine_corpus_bench --benchmark_filter=calculus
//
// A benchmark per file, named after it; ZORVEX_FUZZ_CORPUS is the folder the
// program was built for, and --corpus DIR replays another one (a fuzzer's
// grown corpus, say).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<char> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RegisterCorpus(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = std::filesystem::relative(file, folder).string();
        benchmark::RegisterBenchmark(name.c_str(), [bytes =
                                                        ReadWhole(file)](benchmark::State& state) {
            for (auto _ : state)
                LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
            state.counters["bytes"] = static_cast<double>(bytes.size());
        })->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path corpus = ZORVEX_FUZZ_CORPUS;
    std::vector<char*> rest;
    for (int k = 0; k < argc; ++k) {
        if (std::strcmp(argv[k], "--corpus") == 0 && k + 1 < argc) {
            corpus = argv[++k];
            continue;
        }
        rest.push_back(argv[k]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    RegisterCorpus(corpus);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
