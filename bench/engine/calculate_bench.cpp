// Calculate over the mixed expression corpus and a corpus of special-function
// calls, and the cost and accuracy of an integral and a root.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "expression_corpus.h"

namespace {

// Calls as the calculator pages send them: statistics of the data list,
// divisors and counting, word functions, densities, finance and calculus.
const std::vector<CorpusExpression>& SpecialCorpus() {
    static const std::vector<CorpusExpression> corpus = {
        {"avg(X)", 10, 64}, {"sdv(X)", 10, 64}, {"ssd(X)", 10, 64}, {"median(X)", 10, 64},
        {"md(X)", 10, 64}, {"gm(X)", 10, 64}, {"N(X)+sum(X)", 10, 64}, {"min(X)-max(X)", 10, 64},
        {"gcd(12;18)+1", 10, 64}, {"lcm(4;6;10)", 10, 64}, {"ncr(10;3)*npr(5;2)", 10, 64},
        {"fib(30)", 10, 64}, {"RT(3;27)+1", 10, 64}, {"not(5)+cpl(5)", 10, 8}, {"gcd(24;36)+FF", 16, 16},
        {"PoissonPDF(2;3)", 10, 64}, {"BinomialPDF(2;4;0.5)", 10, 64}, {"GausPDF(0;0;1)", 10, 64},
        {"pmt(6;360;200000;0;12)", 10, 64}, {"fv(6;120;0-100;0;12)", 10, 64},
        {"NPV(10;100;100;100)", 10, 64}, {"db(1000000;100000;6;7;7)", 10, 64},
        {"fnEval(x^2+1;x;3)", 10, 64}, {"fnDeriv(x^3;x;2)", 10, 64}, {"fnSum(x^2;x;1;10)", 10, 64},
        {"fnProduct(x;x;1;6)", 10, 64},
    };
    return corpus;
}

std::unique_ptr<ZorvexCore> EngineWithList() {
    auto engine = std::make_unique<ZorvexCore>();
    static const double kList[] = {2, 4, 4, 4, 5, 5, 7, 9};
    engine->SetMatrixRegister(29, 8, 1, kList);
    return engine;
}

void RunCorpus(benchmark::State& state, const std::vector<CorpusExpression>& corpus) {
    auto engine = EngineWithList();
    for (auto _ : state) {
        for (const CorpusExpression& e : corpus) {
            engine->m_nWordSize = e.wordSize;
            engine->SetAngleMode(kAngleDegrees);
            engine->ClearError();
            REG r = engine->Calculate(e.text, 0, e.radix);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
    state.counters["expressions"] = static_cast<double>(corpus.size());
    // Seconds per expression (shown with an SI prefix: "u" is microseconds).
    state.counters["time_per_expression"] = benchmark::Counter(
        static_cast<double>(corpus.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The evaluator's corpus through Calculate: the cost the keyword search adds.
void BM_CalculateMixedCorpus(benchmark::State& state) { RunCorpus(state, ExpressionCorpus()); }
BENCHMARK(BM_CalculateMixedCorpus)->Unit(benchmark::kMicrosecond);

void BM_CalculateSpecialFunctions(benchmark::State& state) { RunCorpus(state, SpecialCorpus()); }
BENCHMARK(BM_CalculateSpecialFunctions)->Unit(benchmark::kMicrosecond);

// Both corpora together: a mix in which about a third of the texts call
// special functions.
void BM_CalculateWholeCorpus(benchmark::State& state) {
    std::vector<CorpusExpression> all = ExpressionCorpus();
    all.insert(all.end(), SpecialCorpus().begin(), SpecialCorpus().end());
    RunCorpus(state, all);
}
BENCHMARK(BM_CalculateWholeCorpus)->Unit(benchmark::kMicrosecond);

// One calculus call: its time, and its absolute error against the exact value.
void RunCalculus(benchmark::State& state, const char* text, double exact) {
    auto engine = std::make_unique<ZorvexCore>();
    double value = 0;
    for (auto _ : state) {
        engine->SetAngleMode(kAngleRadians);
        engine->ClearError();
        REG r = engine->Calculate(text, 0, 10);
        QToDouble(&r.dblVal, &value);
        benchmark::DoNotOptimize(value);
    }
    if (engine->GetError() != 0) state.SkipWithError("the call failed");
    state.counters["value"] = value;
    state.counters["abs_error"] = std::fabs(value - exact);
}

void BM_IntegralOfSinSquared(benchmark::State& state) {
    RunCalculus(state, "fnInt(sin(x)^2;x;0;pi)", 1.5707963267948966);  // pi/2
}
BENCHMARK(BM_IntegralOfSinSquared)->Unit(benchmark::kMicrosecond);

void BM_RootOfCosMinusX(benchmark::State& state) {
    RunCalculus(state, "fnRoot(cos(x)-x;x;0;1)", 0.7390851332151607);  // the Dottie number
}
BENCHMARK(BM_RootOfCosMinusX)->Unit(benchmark::kMicrosecond);

// The statistics of the largest data set the editor holds, 65,535 decimals
// typed (extended precision over every value).
void BM_StatisticsOfTheLargestList(benchmark::State& state) {
    ZorvexCore engine;
    std::vector<QNumber> values(65535);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string text = std::to_string(i % 1000) + ".25";
        asctoq(text.c_str(), &values[i]);
    }
    engine.SetStatisticsList(values);
    const char* const kind[] = {"avg(X)", "sdv(X)", "median(X)"};
    const char* text = kind[state.range(0)];
    for (auto _ : state) {
        engine.ClearError();
        benchmark::DoNotOptimize(engine.Calculate(text, 0, 10));
    }
}
BENCHMARK(BM_StatisticsOfTheLargestList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
