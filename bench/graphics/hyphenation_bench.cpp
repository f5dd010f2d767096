// The pause at the first German line break: loading the German hyphenation
// patterns by libhyphen from Debian's pattern file, against reading the
// form the build compiled (graphics/compiled_patterns.h). The differential
// run breaks every word of the German file's compound list both ways and
// fails on the first word they break differently.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "graphics/compiled_patterns.h"
#include "graphics/hyphenation.h"
#include "source_tree.h"

namespace {

void loadGerman(const std::string& folder) {
    gfx::setCompiledPatternFolder(folder);
    gfx::forgetLoadedPatterns();
    gfx::setHyphenationLanguage("de");
    benchmark::DoNotOptimize(gfx::hyphenationPoints("Funktionsübersicht"));
}

// The first German break of a process, patterns loaded by libhyphen.
void BM_FirstGermanBreakFromThePatternFile(benchmark::State& state) {
    for (auto _ : state) loadGerman("");
}
BENCHMARK(BM_FirstGermanBreakFromThePatternFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same, patterns read from their compiled form.
void BM_FirstGermanBreakFromTheCompiledPatterns(benchmark::State& state) {
    for (auto _ : state) loadGerman(testing_support::SourcePath(ZORVEX_HYPHENATION_DIR));
}
BENCHMARK(BM_FirstGermanBreakFromTheCompiledPatterns)->Unit(benchmark::kMillisecond)->Iterations(10);

// The compound list before NEXTLEVEL, in UTF-8, its words unbroken.
std::vector<std::string> germanCompounds() {
    std::ifstream in("/usr/share/hyphen/hyph_de_DE.dic", std::ios::binary);
    std::vector<std::string> words;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && !line.starts_with("NEXTLEVEL")) {
        if (line.empty() || line[0] == '#' || line[0] == '%' || line.find(' ') != std::string::npos) continue;
        std::string word;
        for (const char c : line) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (c >= '0' && c <= '9') continue;
            if (u >= 0x80) {
                word += static_cast<char>(0xC0 | (u >> 6));
                word += static_cast<char>(0x80 | (u & 0x3F));
            } else if (c != '\r') {
                word += c;
            }
        }
        if (word.size() >= 4) words.push_back(word);
    }
    return words;
}

std::vector<std::vector<size_t>> germanPoints(const std::vector<std::string>& words, const std::string& folder) {
    loadGerman(folder);
    std::vector<std::vector<size_t>> out;
    out.reserve(words.size());
    for (const std::string& w : words) out.push_back(gfx::hyphenationPoints(w));
    return out;
}

void BM_GermanBreaksAreTheSameBothWays(benchmark::State& state) {
    const std::vector<std::string> words = germanCompounds();
    for (auto _ : state) {
        const auto library = germanPoints(words, "");
        const auto compiled =
            germanPoints(words, testing_support::SourcePath(ZORVEX_HYPHENATION_DIR));
        for (size_t i = 0; i < words.size(); ++i)
            if (library[i] != compiled[i]) {
                state.SkipWithError(("breaks differ: " + words[i]).c_str());
                return;
            }
        state.counters["words"] = static_cast<double>(words.size());
    }
}
BENCHMARK(BM_GermanBreaksAreTheSameBothWays)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

