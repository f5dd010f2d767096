// What Calculate and FormatRegister cost beside the same expressions parsed
// once into trees and evaluated straight from them with MPC at 336 bits. Both
// run over one mixed corpus in one program, so their ratio is read from one
// run: arithmetic, powers, roots, trigonometry, logarithms, special functions
// and integer words.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/zorvex_core.h"
#include "expression_corpus.h"
#include "mpfr_tree.h"

namespace {

const std::vector<CorpusExpression>& ComparisonCorpus() {
    static const std::vector<CorpusExpression> corpus = [] {
        std::vector<CorpusExpression> all = ExpressionCorpus();
        const CorpusExpression special[] = {
            {"gcd(12;18)+1", 10, 64}, {"ncr(10;3)*2", 10, 64}, {"RT(3;27)+1", 10, 64},
            {"fib(30)", 10, 64},      {"avg(X)*2", 10, 64},
        };
        all.insert(all.end(), std::begin(special), std::end(special));
        return all;
    }();
    return corpus;
}

int BaseIdOf(int radix) {
    switch (radix) {
        case 16: return kBaseHexadecimal;
        case 8: return kBaseOctal;
        case 2: return kBaseBinary;
        default: return kBaseDecimal;
    }
}

int BitWidthIdOf(int bits) {
    switch (bits) {
        case 8: return 140;
        case 16: return 141;
        case 32: return 142;
        default: return 143;
    }
}

constexpr double kList[] = {2, 4, 4, 4, 5, 5, 7, 9};

void SetCounters(benchmark::State& state, std::size_t count) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["time_per_expression"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The calculator view's road: Calculate, then the result formatted.
void BM_CalculateAndFormat(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    engine->ClearError();
    engine->SetMatrixRegister(29, 8, 1, kList);
    const auto& corpus = ComparisonCorpus();
    char mantissa[kFormatTextSize];
    char exponent[kFormatTextSize];
    for (auto _ : state) {
        for (const CorpusExpression& e : corpus) {
            engine->m_nWordSize = e.wordSize;
            engine->SetAngleMode(kAngleDegrees);
            engine->ClearError();
            const REG r = engine->Calculate(e.text, 0, e.radix);
            engine->FormatRegister(mantissa, exponent, BaseIdOf(e.radix), BitWidthIdOf(e.wordSize), &r.dblVal,
                                   kNotationNormal, 32, 4);
            if (r.nType == kValueComplex) {
                engine->FormatRegister(mantissa, exponent, kBaseDecimal, 0, &r.imgVal, kNotationNormal, 32, 4);
            }
            benchmark::DoNotOptimize(mantissa);
        }
    }
    SetCounters(state, corpus.size());
}
BENCHMARK(BM_CalculateAndFormat)->Unit(benchmark::kMicrosecond);

// The reference: trees made once, outside the timing.
void BM_MpfrTree(benchmark::State& state) {
    const auto& corpus = ComparisonCorpus();
    std::vector<mpfr_tree::NodePtr> trees;
    for (const CorpusExpression& e : corpus) trees.push_back(mpfr_tree::Parse(e.text, e.radix));
    mpfr_tree::Context context;
    context.list.assign(std::begin(kList), std::end(kList));
    mpc_t result;
    mpc_init2(result, mpfr_tree::kPrecision);
    for (auto _ : state) {
        for (std::size_t k = 0; k < corpus.size(); ++k) {
            context.wordSize = corpus[k].wordSize;
            mpfr_tree::Evaluate(*trees[k], context, result);
            benchmark::DoNotOptimize(result);
        }
    }
    mpc_clear(result);
    SetCounters(state, corpus.size());
}
BENCHMARK(BM_MpfrTree)->Unit(benchmark::kMicrosecond);

}  // namespace
