// The long differential run: random expressions over the engine's grammar
// (the generator of tests/engine/differential), evaluated by the expression
// engine and by the function-of-x evaluator, checked against Python's mpmath
// at 40 digits by several checker processes at once.
//
//   engine_differential_bench [--count N] [--seed S] [--shards K] [--out DIR] [--lines]
//
// N defaults to 1000000, K to 4 (the checkers are the slow side); each
// checker's disagreements go to DIR/shard-k.txt (DIR defaults to the current
// folder), and the summed counts are printed at the end. --lines writes the
// checker's input lines to standard output instead. --trace writes each
// expression to standard error before it is evaluated, so that one the
// engine spends long on is found by the last line written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "differential/expression_generator.h"
#include "engine/zorvex_core.h"
#include "source_tree.h"

int main(int argc, char** argv) {
    long long count = 1000000;
    unsigned long long seed = 20261213;
    int shards = 4;
    std::string out = ".";
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string option = argv[k];
        if (option == "--count") count = std::atoll(argv[k + 1]);
        else if (option == "--seed") seed = std::strtoull(argv[k + 1], nullptr, 10);
        else if (option == "--shards") shards = std::max(1, std::atoi(argv[k + 1]));
        else if (option == "--out") out = argv[k + 1];
    }
    // --lines: the checker's input on standard output instead, no checker run.
    bool linesOnly = false;
    bool trace = false;
    for (int k = 1; k < argc; ++k) {
        linesOnly = linesOnly || std::string(argv[k]) == "--lines";
        trace = trace || std::string(argv[k]) == "--trace";
    }
    std::vector<FILE*> checkers;
    if (linesOnly) shards = 1;
    for (int k = 0; k < shards && linesOnly; ++k) checkers.push_back(stdout);
    for (int k = 0; k < shards && !linesOnly; ++k) {
        const std::string command = std::string("/usr/bin/python3 ") +
                                    testing_support::SourcePath(ZORVEX_DIFFERENTIAL_CHECKER) +
                                    " > " + out + "/shard-" + std::to_string(k) + ".txt";
        FILE* pipe = popen(command.c_str(), "w");
        if (pipe == nullptr) {
            std::fprintf(stderr, "could not start the checker\n");
            return 2;
        }
        checkers.push_back(pipe);
    }
    auto engine = std::make_unique<ZorvexCore>();
    differential::ExpressionGenerator generator(seed);
    const char angles[] = {'R', 'D', 'G'};
    for (long long id = 0; id < count; ++id) {
        std::string line;
        if (id % 10 == 9) {
            // One in ten: whole numbers in radix 2, 8 or 16 and a word size.
            const int radix = (id / 10) % 3 == 0 ? 2 : (id / 10) % 3 == 1 ? 8 : 16;
            const int wordSize = 8 << ((id / 30) % 4);
            const differential::GeneratedExpression e = generator.NextWord(radix);
            if (trace) std::fprintf(stderr, "%lld\t%s\n", id, e.engineText.c_str());
            line = differential::CheckLine(static_cast<std::uint64_t>(id), differential::WordMode(radix, wordSize), e,
                                           differential::EngineWordResult(*engine, e.engineText, radix, wordSize), "-");
        } else {
            const char angle = angles[id % 3];
            const differential::GeneratedExpression e = generator.Next();
            if (trace) std::fprintf(stderr, "%lld\t%c\t%s\n", id, angle, e.engineText.c_str());
            line = differential::CheckLine(static_cast<std::uint64_t>(id), std::string(1, angle), e,
                                           differential::EngineResult(*engine, e.engineText, angle),
                                           differential::FunctionOfXResult(*engine, e.engineText, angle));
        }
        std::fputs(line.c_str(), checkers[static_cast<std::size_t>(id % shards)]);
    }
    if (linesOnly) return 0;
    for (FILE* pipe : checkers) pclose(pipe);

    long long totals[5] = {};
    const char* names[5] = {"checked", "compared", "skipped", "disagreed", "function-of-x disagreed"};
    for (int k = 0; k < shards; ++k) {
        std::ifstream in(out + "/shard-" + std::to_string(k) + ".txt");
        std::string line, last;
        while (std::getline(in, line)) {
            if (line.rfind("checked ", 0) == 0) last = line;
        }
        long long v[5] = {};
        std::sscanf(last.c_str(), "checked %lld compared %lld skipped %lld disagreed %lld function-of-x disagreed %lld",
                    &v[0], &v[1], &v[2], &v[3], &v[4]);
        for (int j = 0; j < 5; ++j) totals[j] += v[j];
    }
    for (int j = 0; j < 5; ++j) std::printf("%s %lld\n", names[j], totals[j]);
    return totals[3] + totals[4] == 0 ? 0 : 1;
}
