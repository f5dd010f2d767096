// Time per expression of the evaluator over the mixed corpus.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/zorvex_core.h"
#include "expression_corpus.h"

namespace {

// One pass runs the whole corpus on a single engine made before the timing loop, so construction
// is not measured. The corpus mixes radices and word sizes, which is why the settings belong to
// the inner loop.
void BM_EvaluateMixedCorpus(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    const auto& corpus = ExpressionCorpus();
    for (auto _ : state) {
        for (const CorpusExpression& e : corpus) {
            engine->m_nWordSize = e.wordSize;
            engine->SetAngleMode(kAngleDegrees);
            engine->ClearError();
            int status = 0;
            ComplexQ v = engine->EvaluateExpression(e.text, &status, nullptr, nullptr, e.radix);
            benchmark::DoNotOptimize(v);
        }
    }
    // Items are expressions, not passes over the corpus, so the reported items per second stay
    // comparable when the corpus grows.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
    state.counters["expressions"] = static_cast<double>(corpus.size());
    // Seconds per expression (shown with an SI prefix: "u" is microseconds).
    state.counters["time_per_expression"] = benchmark::Counter(
        static_cast<double>(corpus.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaluateMixedCorpus)->Unit(benchmark::kMicrosecond);

// Evaluation and display of one result, as a calculator view does per key.
void BM_EvaluateAndFormat(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    // Both buffers live outside the loop and are overwritten on each pass, so no allocation for
    // the text enters the time.
    char mantissa[kFormatTextSize];
    char exponent[kFormatTextSize];
    for (auto _ : state) {
        engine->ClearError();
        int status = 0;
        ComplexQ v = engine->EvaluateExpression("sin 30+12.5*4^0.5", &status, nullptr, nullptr, 10);
        engine->FormatRegister(mantissa, exponent, kBaseDecimal, 0, &v.r, kNotationNormal, 12, 4);
        benchmark::DoNotOptimize(mantissa);
    }
}
BENCHMARK(BM_EvaluateAndFormat)->Unit(benchmark::kMicrosecond);

void BM_TokenizeAndConvert(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    engine->ClearError();
    for (auto _ : state) {
        // Tokenize and CheckSyntax receive a writable buffer, so the array is filled again on each
        // pass and every pass starts from the same text. This small copy is part of the measured
        // time.
        char text[kTokenTextSize] = "((1+2)*(3+4))*((5+6)*(7+8))+sin(30)^2";
        engine->Tokenize(text, 10, nullptr);
        engine->CheckSyntax(text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TokenizeAndConvert)->Unit(benchmark::kMicrosecond);

}  // namespace
