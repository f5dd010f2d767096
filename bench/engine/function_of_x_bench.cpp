// The plotter's case: one expression evaluated at many points. EvaluateAt over
// 10,000 points, against the same expression written directly with
// std::complex<double>; compare the two "time_per_point" figures.
#include <benchmark/benchmark.h>

#include <complex>
#include <memory>
#include <vector>

#include "engine/zorvex_core.h"

namespace {

constexpr int kPoints = 10000;
constexpr char kExpression[] = "sin(x)^2+cos(3*x)/(1+x^2)";

std::vector<double> SamplePoints() {
    std::vector<double> points(kPoints);
    for (int k = 0; k < kPoints; ++k) points[k] = -10.0 + 20.0 * k / (kPoints - 1);
    return points;
}

void ReportPerPoint(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kPoints);
    // Seconds per point (shown with an SI prefix: "n" is nanoseconds).
    state.counters["time_per_point"] = benchmark::Counter(
        kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EvaluateAtPoints(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    engine->m_pszVariableName = "x";
    engine->SetAngleMode(kAngleRadians);  // as the direct version
    const std::vector<double> points = SamplePoints();
    for (auto _ : state) {
        double sum = 0;
        for (double x : points) {
            engine->ClearError();  // the plotter clears before every sample
            sum += engine->EvaluateAt(x, kExpression);
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerPoint(state);
}
BENCHMARK(BM_EvaluateAtPoints)->Unit(benchmark::kMillisecond);

void BM_DirectComplexPoints(benchmark::State& state) {
    const std::vector<double> points = SamplePoints();
    for (auto _ : state) {
        double sum = 0;
        for (double x : points) {
            benchmark::DoNotOptimize(x);
            const std::complex<double> z(x, 0);
            const std::complex<double> s = std::sin(z);
            const std::complex<double> f = s * s + std::cos(3.0 * z) / (1.0 + z * z);
            sum += f.real();
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerPoint(state);
}
BENCHMARK(BM_DirectComplexPoints)->Unit(benchmark::kMillisecond);

}  // namespace
