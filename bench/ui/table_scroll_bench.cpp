// Scrolling a long table: each frame moves the offset, places the rows that
// come into sight (reusing cells) and recomposites the window at 2x.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/headless_host.h"
#include "ui/table_view.h"

namespace {

// Feeds a table of 10000 rows and times one scroll step with its frame. The table asks this data
// source for cells as rows come into sight, and the benchmark drives it by moving the content
// offset and rendering. The offset carries over from pass to pass, so each frame builds on the one
// before.
class ManyRows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 10000; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "row");
        // A reused cell still shows its former row, so both texts are set on every call.
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        cell->detailTextLabel()->setText("detail " + std::to_string(p.row * 7));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};

void BM_TableScrollFrame(benchmark::State& state) {
    host::HeadlessHost host({ui::ScreenHeight::Phone568, ui::InterfaceOrientation::Portrait, 2, true});
    ManyRows rows;
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 568));
    table->setDataSource(&rows);
    host.window().addSubview(table);
    // Draws the first screenful before the timing starts.
    host.window().renderFrame();
    double y = 0;
    const double step = state.range(0);  // points per frame
    for (auto _ : state) {
        y += step;
        // At 40 points a step, 400000 is reached after 10000 frames and the next one jumps back to
        // the top.
        if (y > 400000) y = 0;
        table->setContentOffset({0, y});
        host.window().renderFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableScrollFrame)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
