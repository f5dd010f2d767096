// Time to rasterize formulas the way the views do: a typical calculator
// expression, and large formulas (a 3x3 matrix, a display sum with limits).
#include <benchmark/benchmark.h>

#include "font_locator.h"
#include "rasterizer.h"
#include "tex/tex.h"

namespace {

// Typesets LaTeX texts and times the way from text to pixels. Most cases hand their formula to
// this helper, which makes a new raster on each pass, asks for its pixels and frees it, so all
// three steps are in the time. The smooth case runs its own loop to ask for the other kind of
// pixels, and the cold start case builds a rasterizer of its own on each pass.
void Rasterize(benchmark::State& state, const char* text) {
    for (auto _ : state) {
        int width = 0, height = 0;
        TexRaster* raster = nullptr;
        if (RasterizeLatex(text, "tmp.gif", &width, &height, &raster) != kTexOk) {
            // SkipWithError only marks the run as failed; the break has to follow, or the loop
            // would go on to read a raster that was not made.
            state.SkipWithError("cannot typeset");
            break;
        }
        benchmark::DoNotOptimize(RasterPixels(raster));
        // The raster belongs to the caller. Without this, memory would grow with the iteration
        // count, which the benchmark library picks.
        FreeRaster(raster);
    }
}

void BM_TypicalExpression(benchmark::State& state) {
    Rasterize(state, "\\normalsize {(1+x)}^{2}+\\frac{1}{2}\\sqrt{3}");
}
BENCHMARK(BM_TypicalExpression);

void BM_TypicalExpressionWithDelimiters(benchmark::State& state) {
    Rasterize(state, "\\normalsize {\\left( 1+x \\right)}^{2}+\\frac{1}{2}\\sqrt{3}");
}
BENCHMARK(BM_TypicalExpressionWithDelimiters);

void BM_Matrix3x3(benchmark::State& state) {
    Rasterize(state,
              "\\normalsize \\left[\\begin{matrix} 1 & 0 & -2.5 \\\\ 0.5 & 3 & 4 \\\\ 7 & 8 & 9 \\\\ "
              "\\end{matrix}\\right]");
}
BENCHMARK(BM_Matrix3x3);

void BM_DisplaySum(benchmark::State& state) {
    Rasterize(state, "\\normalsize \\displaystyle\\sum_{k=1,\\Delta=2}^{10}{\\left( {k}^{2}+\\frac{1}{k} \\right)}");
}
BENCHMARK(BM_DisplaySum);

void BM_StandardDeviationAtLarge(benchmark::State& state) {
    Rasterize(state,
              "\\large \\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left( \\sum_{n=1}^{N}{X[n]} "
              "\\right)^2}{n*\\left( n-1 \\right)}}");
}
BENCHMARK(BM_StandardDeviationAtLarge);

void BM_SmoothPicture(benchmark::State& state) {
    for (auto _ : state) {
        int width = 0, height = 0;
        TexRaster* raster = nullptr;
        RasterizeLatex("\\normalsize {(1+x)}^{2}+\\frac{1}{2}\\sqrt{3}", "tmp.gif", &width, &height, &raster);
        // The formula is the one of BM_TypicalExpression, so the two times can be compared for the
        // cost of the smooth pixels.
        benchmark::DoNotOptimize(RasterSmoothPixels(raster));
        FreeRaster(raster);
    }
}
BENCHMARK(BM_SmoothPicture);

// The first call of a process: the font is opened and every glyph is
// rendered for the first time.
void BM_TypicalExpressionColdStart(benchmark::State& state) {
    // The candidate list is made once, outside the timing; opening a font from it is timed.
    const auto paths = tex::MathFontCandidates(nullptr, tex::DefaultMathFontPaths());
    for (auto _ : state) {
        // A new rasterizer on each pass keeps glyphs rendered by the previous one from being
        // reused through it.
        auto rasterizer = tex::Rasterizer::Create(tex::MathFont::OpenFirstUsable(paths));
        int width = 0, height = 0;
        TexRaster* raster = nullptr;
        if (rasterizer->rasterize("\\normalsize {(1+x)}^{2}+\\frac{1}{2}\\sqrt{3}", &width, &height, &raster) != kTexOk) {
            state.SkipWithError("cannot typeset");
            break;
        }
        FreeRaster(raster);
    }
}
BENCHMARK(BM_TypicalExpressionColdStart)->Unit(benchmark::kMicrosecond);

}  // namespace
