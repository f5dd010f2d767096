// The mortgage schedule of 30 years (360 months, 390 table rows with the
// year totals) computed, its result view's content built and the first
// screen of the table drawn, headless at 2x on the 568-point screen; and,
// for comparison, the longest loan schedule the form takes (36,500 rows).
#include <benchmark/benchmark.h>

#include <memory>

#include "finance/loan_calculate.h"
#include "finance/mortgage_calculate.h"
#include "finance/result_views.h"
#include "finance/schedule_texts.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "host/headless_host.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"

namespace {

struct Screen {
    foundation::TemporaryFolder home{"zorvex-finance-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;

    Screen() {
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(false));
        LoadSettings();
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        foundation::setScreenMetrics({2, 320, 568});
    }
};

void MortgageCalculate(benchmark::State& state) {
    for (auto _ : state) {
        CMortgageCalculate mortgage;
        mortgage.Calculate(200000, 6, 30);
        benchmark::DoNotOptimize(mortgage.GetTotalInterest());
    }
}
BENCHMARK(MortgageCalculate)->Unit(benchmark::kMicrosecond);

// The result view's content: the calculation, the 390 row texts, the bar,
// the summary lines, the header and the table with its visible cells.
void MortResultContentBuild(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        auto view = std::make_shared<MortResultView>(ui::Rect(0, 0, 320, 568));
        view->setMortAmount(200000, 6, 30);
        view->buildContentIfNeeded();
        benchmark::DoNotOptimize(view->rows().size());
    }
}
BENCHMARK(MortResultContentBuild)->Unit(benchmark::kMillisecond);

// What the user waits for: schedule, content and the first screen drawn.
void MortResultFirstScreen(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        auto view = std::make_shared<MortResultView>(ui::Rect(0, 0, 320, 568));
        view->setMortAmount(200000, 6, 30);
        screen.host->window().addSubview(view);
        benchmark::DoNotOptimize(screen.host->snapshot());
        state.PauseTiming();
        view->removeFromSuperview();
        screen.host->snapshot();
        state.ResumeTiming();
    }
}
BENCHMARK(MortResultFirstScreen)->Unit(benchmark::kMillisecond);

// The longest loan the form takes: 100 years of daily payments.
void LoanBuild36500Rows(benchmark::State& state) {
    for (auto _ : state) {
        CLoanCalculate loan;
        loan.Calculate(1000000, 5, 365, CLoanCalculate::kMaxPeriods, -1);
        const auto rows = finance::LoanScheduleTexts(loan);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(LoanBuild36500Rows)->Unit(benchmark::kMillisecond);

}  // namespace
