// The biorhythm module's two costly steps:
//  - ChartDraw: one full drawing of the 320 x 127 chart (four cycles, midline,
//    centre line, ticks) into a 2x layer, as the details page redraws it on
//    every drag step;
//  - ReportSearch: the ten-year good and bad days search, as the report runs
//    it on every toggle and profile change.
#include <benchmark/benchmark.h>

#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_report.h"
#include "foundation/notification_center.h"
#include "graphics/bitmap.h"

namespace {

void ChartDraw(benchmark::State& state) {
    UIMyBioChart chart(ui::Rect(0, 90, 320, 127));
    gfx::Bitmap layer({320, 127}, 2);
    int day = 9000;
    for (auto _ : state) {
        chart.setDays(day++);
        gfx::Context ctx(layer);
        ctx.clearRect(chart.bounds());
        chart.draw(ctx, chart.bounds());
        benchmark::DoNotOptimize(chart.getPhy());
    }
}
BENCHMARK(ChartDraw)->Unit(benchmark::kMillisecond);

void ReportSearch(benchmark::State& state) {
    int today = 12000;
    for (auto _ : state) {
        auto entries = biorhythm::searchGoodBadDays(today, today + 3653, true, true);
        benchmark::DoNotOptimize(entries.data());
        ++today;
    }
}
BENCHMARK(ReportSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
