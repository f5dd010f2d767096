// The functions that work every digit over the engine's whole range (the
// densities, Fibonacci numbers, multiples, money and spreads), one call a
// benchmark through Calculate: ordinary arguments, where doubles once
// answered, and arguments far outside a double's range, where only the
// kit's bits do. The label is the text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"

namespace {

const std::vector<std::string>& Calls() {
    static const std::vector<std::string> calls = {
        // ordinary arguments
        "PoissonPDF(2;3)",
        "BinomialPDF(2;4;0.5)",
        "BinomialPDF(1;2000;0.0005)",
        "GammaPDF(2;2;1)",
        "GeoPDF(3;0.5)",
        "RayPDF(1;1)",
        "GausPDF(1;0;4)",
        "fib(30)",
        "fib(1000)",
        "lcm(2147483647;2147483646)",
        "pv(6;360;-1000;0;12)",
        "pmt(6;360;200000;0;12)",
        "nper(6;-1000;100000;0;12)",
        "NPV(10;100;100;100)",
        "db(1000000;100000;6;7;7)",
        "sdv(X)",
        "median(X)",
        // beyond a double's range
        "PoissonPDF(0;1000)",
        "GausPDF(38;0;1)",
        "PoissonPDF(1E4000;1E4000)",
        "BinomialPDF(5E3999;1E4000;0.5)",
        "GammaPDF(1E4000;2;5E3999)",
        "pv(6;1E4000;-1000;0;12)",
        "sln(1E400;1E399;3)",
    };
    return calls;
}

void BM_PreciseFunction(benchmark::State& state) {
    const std::string& text = Calls()[static_cast<std::size_t>(state.range(0))];
    auto engine = std::make_unique<ZorvexCore>();
    static const double kList[] = {2, 4, 4, 4, 5, 5, 7, 9};
    engine->SetMatrixRegister(29, 8, 1, kList);
    engine->SetAngleMode(kAngleDegrees);
    for (auto _ : state) {
        engine->ClearError();
        REG r = engine->Calculate(text.c_str(), 0, 10);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(text + (engine->GetError() != 0 ? " (refused)" : ""));
}
BENCHMARK(BM_PreciseFunction)->DenseRange(0, 23)->Unit(benchmark::kMicrosecond);

}  // namespace
