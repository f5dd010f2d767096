// The plot's frame, its gestures and the evaluator behind its samples, on the
// 568-point screen's plot rectangle (5, 55, 310, 428) at scale 8, rendered at 2x.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/zorvex_core.h"
#include "graph/graphic.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"

namespace {

std::unique_ptr<CGraphic> ThreeCurves() {
    auto graph = std::make_unique<CGraphic>();
    graph->SetViewRect(5, 55, 310, 568 - 20 - 120);
    graph->Zoom(-2, -2);
    graph->SetFunctions("sin(x)", "x", 255, 0, 0);
    graph->SetFunctions("x^2/4-3", "x", 0, 255, 0);
    graph->SetFunctions("tan(x)", "x", 255, 255, 0);
    return graph;
}

void DrawFrame(CGraphic& graph, gfx::Bitmap& bitmap) {
    bitmap.clear();
    gfx::Context ctx(bitmap);
    graph.Draw(ctx, GraphColor::rgb(0, 0, 0), GraphColor::rgb(255, 255, 255), true);
}

void BM_PlotFrame(benchmark::State& state) {
    auto graph = ThreeCurves();
    gfx::Bitmap bitmap({320, 548}, 2);
    for (auto _ : state) DrawFrame(*graph, bitmap);
}
BENCHMARK(BM_PlotFrame)->Unit(benchmark::kMillisecond);

// A drag of 4 points each way, alternating so the window stays in place.
void BM_PanStepAndFrame(benchmark::State& state) {
    auto graph = ThreeCurves();
    gfx::Bitmap bitmap({320, 548}, 2);
    int direction = -4;
    for (auto _ : state) {
        graph->Pan(direction, 0);
        direction = -direction;
        DrawFrame(*graph, bitmap);
    }
}
BENCHMARK(BM_PanStepAndFrame)->Unit(benchmark::kMillisecond);

// A zoom-out step from scale 10 to 8 (its margins sampled) and its frame.
void BM_ZoomOutStepAndFrame(benchmark::State& state) {
    gfx::Bitmap bitmap({320, 548}, 2);
    for (auto _ : state) {
        state.PauseTiming();
        auto graph = std::make_unique<CGraphic>();
        graph->SetViewRect(5, 55, 310, 568 - 20 - 120);
        graph->SetFunctions("sin(x)", "x", 255, 0, 0);
        graph->SetFunctions("x^2/4-3", "x", 0, 255, 0);
        graph->SetFunctions("tan(x)", "x", 255, 255, 0);
        state.ResumeTiming();
        graph->Zoom(-2, -2);
        DrawFrame(*graph, bitmap);
    }
}
BENCHMARK(BM_ZoomOutStepAndFrame)->Unit(benchmark::kMillisecond);

// A zoom-in step with the origin off the plot (after a go-to x = 60): the
// window moves into ranges never sampled, and is sampled afresh.
void BM_ZoomInAwayFromTheOriginAndFrame(benchmark::State& state) {
    gfx::Bitmap bitmap({320, 548}, 2);
    for (auto _ : state) {
        state.PauseTiming();
        auto graph = ThreeCurves();
        graph->MoveToX(60);
        state.ResumeTiming();
        graph->Zoom(2, 2);
        DrawFrame(*graph, bitmap);
    }
}
BENCHMARK(BM_ZoomInAwayFromTheOriginAndFrame)->Unit(benchmark::kMillisecond);

void BM_SamplesPerSecond(benchmark::State& state) {
    ZorvexCore core;
    core.SetAngleMode(kAngleRadians);
    core.m_pszVariableName = CGraphic::kVariableX;
    double x = -10;
    for (auto _ : state) {
        core.ClearError();
        benchmark::DoNotOptimize(core.EvaluateAt(x, "sin(x)+x^2/4-3"));
        x += 0.04953;
        if (x > 10) x = -10;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplesPerSecond);

}  // namespace
