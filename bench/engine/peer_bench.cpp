// Side by side in one run, over the expressions libqalculate reads with the
// same meaning (peer_corpus.h): our Calculate plus the result's text, the
// same expressions parsed once into MPC trees (the raw-MPFR limit), and,
// when it was found at configure time, libqalculate's calculate plus print.
// libqalculate is a benchmark peer only; nothing of the product links it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "mpfr_tree.h"
#include "peer_corpus.h"

#ifdef ZORVEX_HAVE_LIBQALCULATE
#include <libqalculate/qalculate.h>
#endif

namespace {

// Call this after the timing loop, when state.iterations() holds the full count. The counter
// scales count by the iterations, divides by the elapsed time and inverts the rate, giving seconds
// per expression: 40 expressions in an 80 us pass show as 2 us.
void SetPeerCounters(benchmark::State& state, std::size_t count) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["time_per_expression"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Peer_ZorvexCalculateAndFormat(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    const auto& corpus = PeerCorpus();
    char mantissa[kFormatTextSize];
    char exponent[kFormatTextSize];
    for (auto _ : state) {
        for (const PeerExpression& e : corpus) {
            // Mode and error are set again for each expression, so neither depends on what the one
            // before it left in the shared engine.
            engine->SetAngleMode(kAngleDegrees);
            engine->ClearError();
            const REG r = engine->Calculate(e.ours, 0, 10);
            engine->FormatRegister(mantissa, exponent, kBaseDecimal, 0, &r.dblVal, kNotationNormal, 32, 4);
            // A complex result costs a second formatting. It reuses the same buffers, overwriting
            // the real part's text, since only the time matters here.
            if (r.nType == kValueComplex) {
                engine->FormatRegister(mantissa, exponent, kBaseDecimal, 0, &r.imgVal, kNotationNormal, 32, 4);
            }
            benchmark::DoNotOptimize(mantissa);
        }
    }
    SetPeerCounters(state, corpus.size());
}
BENCHMARK(BM_Peer_ZorvexCalculateAndFormat)->Unit(benchmark::kMicrosecond);

void BM_Peer_MpfrTree(benchmark::State& state) {
    const auto& corpus = PeerCorpus();
    std::vector<mpfr_tree::NodePtr> trees;
    // Parsing stays outside the timed loop, so the loop measures evaluation alone.
    for (const PeerExpression& e : corpus) trees.push_back(mpfr_tree::Parse(e.ours, 10));
    mpfr_tree::Context context;
    mpc_t result;
    // Evaluate needs an initialised output, so one result at its precision serves all the trees
    // and is cleared once after the loop.
    mpc_init2(result, mpfr_tree::kPrecision);
    for (auto _ : state) {
        for (const auto& tree : trees) {
            mpfr_tree::Evaluate(*tree, context, result);
            benchmark::DoNotOptimize(result);
        }
    }
    mpc_clear(result);
    SetPeerCounters(state, corpus.size());
}
BENCHMARK(BM_Peer_MpfrTree)->Unit(benchmark::kMicrosecond);

#ifdef ZORVEX_HAVE_LIBQALCULATE
void BM_Peer_Libqalculate(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count. The
    // static keeps the slow loading of definitions to the first call, and the object lives until
    // the process ends.
    static Calculator* calculator = [] {
        auto* c = new Calculator();
        c->loadGlobalDefinitions();
        c->setPrecision(32);
        return c;
    }();
    EvaluationOptions options;
    options.parse_options.angle_unit = ANGLE_UNIT_DEGREES;
    PrintOptions print;
    print.number_fraction_format = FRACTION_DECIMAL;
    const auto& corpus = PeerCorpus();
    for (auto _ : state) {
        for (const PeerExpression& e : corpus) {
            // The text is parsed again on each pass, so this time covers parsing, calculation and
            // printing, unlike the tree benchmark's.
            MathStructure result = calculator->calculate(e.theirs, options);
            std::string text = result.print(print);
            benchmark::DoNotOptimize(text);
        }
    }
    SetPeerCounters(state, corpus.size());
}
BENCHMARK(BM_Peer_Libqalculate)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
