// Matrix mode, the eigenvalue iteration, the closed-form roots and the LaTeX
// text of expressions: what one screen update or one solve costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/zorvex_core.h"

namespace {

// A symmetric n x n matrix with distinct eigenvalues.
std::vector<double> SymmetricMatrix(int n) {
    // The cast comes before the product so that the size is computed in std::size_t rather than in
    // int.
    std::vector<double> m(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        // Row by row, n = 2 gives 2, 0.5, 0.5, 4: the diagonal is 2(i+1), and the rest depends on
        // i+j alone, which makes the matrix symmetric.
        for (int j = 0; j < n; ++j) m[static_cast<std::size_t>(i) * n + j] = i == j ? 2.0 * (i + 1) : 1.0 / (1 + i + j);
    }
    return m;
}

// The size comes from the Arg values of the registration. The matrix is built once, and values is
// reused by each solve.
void BM_EigenValues(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> m = SymmetricMatrix(n);
    std::vector<double> values(static_cast<std::size_t>(n));
    for (auto _ : state) {
        ZorvexCore::EigenValues(m.data(), values.data(), n);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_EigenValues)->Arg(2)->Arg(4)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

// The registers are filled once, ahead of the loop, so a pass measures parsing and calculation but
// not the loading of matrices. The shapes, 4x4 and 4x1, are chosen so that solve and the products
// conform.
void BM_MatrixExpression(benchmark::State& state, const char* expr) {
    auto engine = std::make_unique<ZorvexCore>();
    const std::vector<double> a = SymmetricMatrix(4);
    const double b[] = {1, 2, 3, 4};
    engine->SetMatrixRegister(2, 4, 4, a.data());  // VA
    engine->SetMatrixRegister(3, 4, 1, b);         // VB
    for (auto _ : state) {
        engine->ClearError();
        REG r = engine->Calculate(expr, 1, 10);
        benchmark::DoNotOptimize(r.nsVal.pData);
    }
    // ClearError runs in every pass, so this sees the error of the last one; as all passes
    // calculate the same expression, that is enough to keep the time of a failing expression out
    // of the results.
    if (engine->GetError() != 0) state.SkipWithError("the expression failed");
}
BENCHMARK_CAPTURE(BM_MatrixExpression, solve, "solve([VA];[VB])")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatrixExpression, product_det, "det([VA]*[VA])*trans([VB])")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatrixExpression, diag, "diag([VA])")->Unit(benchmark::kMicrosecond);

// Read from the highest power down, the coefficients give 2x^2-2x-1, whose roots (1±√3)/2 are
// irrational. The returned text belongs to the caller, and freeing it is part of the time.
void BM_ExactQuadratic(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    for (auto _ : state) {
        int count = 0;
        engine->ClearError();
        char* text = engine->GetExactText("2 -2 -1", 1, &count);
        benchmark::DoNotOptimize(text);
        std::free(text);
    }
}
BENCHMARK(BM_ExactQuadratic)->Unit(benchmark::kMicrosecond);

// Read the same way, 1 -6 11 -6 is (x-1)(x-2)(x-3), with three distinct real roots.
void BM_Cubic(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    char r[3][256];
    for (auto _ : state) benchmark::DoNotOptimize(engine->SolveCubic("1 -6 11 -6", r[0], r[1], r[2]));
}
BENCHMARK(BM_Cubic)->Unit(benchmark::kMillisecond);

// The product (x-1)(x-2)(x-3)(x-4), one buffer for each root.
void BM_Quartic(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    char r[4][256];
    for (auto _ : state) benchmark::DoNotOptimize(engine->SolveQuartic("1 -10 35 -50 24", r[0], r[1], r[2], r[3]));
}
BENCHMARK(BM_Quartic)->Unit(benchmark::kMillisecond);

void BM_LatexOfExpression(benchmark::State& state) {
    auto engine = std::make_unique<ZorvexCore>();
    static const char kText[] = "fnInt(sin(x)^2/(1+x^2);x;0;pi)+RT(3;x^2+1)/2-fnSum(k^2;k;1;10)*avg(X)";
    std::vector<char> buffer(ZorvexCore::kLatexTextSize);
    for (auto _ : state) {
        // The three steps below work in place on this buffer, so the source text is copied back
        // before each pass; otherwise the second pass would convert LaTeX. The buffer has the
        // engine's own LaTeX size, since the result can be longer than the source.
        std::strcpy(buffer.data(), kText);
        engine->ExpressionToLatex(buffer.data());
        engine->SpecialFunctionToLatex(buffer.data());
        engine->AddLatexDelimiters(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_LatexOfExpression)->Unit(benchmark::kMicrosecond);

}  // namespace
