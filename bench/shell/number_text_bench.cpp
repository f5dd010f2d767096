// Number texts run on every key press of the LED displays and for every
// visible row of the history and stack lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "shell/number_text.h"

namespace {

// Times the shell's number text calls one by one: fitting a result to a length, putting separators
// into a number, an expression and a token array, and taking them out again. Each case builds its
// input before the loop, so the timed part is the call and its returned value. DoNotOptimize keeps
// the compiler from dropping a result that nothing reads.
void BM_StandardizeResult(benchmark::State& state) {
    const std::string result = "-1234567.8912345678912345E+12";
    for (auto _ : state)
        benchmark::DoNotOptimize(stringByStandardizingZorvexResultToFitLength(result, 20));
}
BENCHMARK(BM_StandardizeResult);

void BM_StandardizeComplexResult(benchmark::State& state) {
    // Each part has 22 characters without its sign and the i, so either one alone is longer than
    // the 20 passed.
    const std::string result = "12.3456789012345678901-0.98765432109876543210i";
    for (auto _ : state)
        benchmark::DoNotOptimize(stringByStandardizingZorvexResultToFitLength(result, 20));
}
BENCHMARK(BM_StandardizeComplexResult);

void BM_AddSeparators(benchmark::State& state) {
    const std::string number = "-1234567891234.5678";
    for (auto _ : state) benchmark::DoNotOptimize(stringByAddingSeperator(number, 1, kBaseDecimal));
}
BENCHMARK(BM_AddSeparators);

void BM_ExpressionSeparators(benchmark::State& state) {
    const std::string expression = "sin(1234567.89)+sqrt(98765.4321)*2E10-[VA]/3456789";
    for (auto _ : state)
        benchmark::DoNotOptimize(expressionStringByAddingSeperator(expression, 0, kBaseDecimal));
}
BENCHMARK(BM_ExpressionSeparators);

void BM_TokenArraySeparators(benchmark::State& state) {
    std::vector<std::string> tokens;
    // Each character becomes a token of its own: 11 for this number, one for the plus and 5 for
    // 98765 make 17.
    for (char c : std::string("1234567.891")) tokens.emplace_back(1, c);
    tokens.emplace_back("+");
    for (char c : std::string("98765")) tokens.emplace_back(1, c);
    for (auto _ : state) benchmark::DoNotOptimize(arrayByAddingSeperator(tokens, 1, kBaseDecimal));
}
BENCHMARK(BM_TokenArraySeparators);

void BM_RemoveSeparators(benchmark::State& state) {
    const std::string typed = "1.234.567.891,25";
    for (auto _ : state) benchmark::DoNotOptimize(stringByRemovingSeperator(typed, 0));
}
BENCHMARK(BM_RemoveSeparators);

}  // namespace
