// The statistics data set at its largest: leaving the editor with 65,535
// values (split the text, fill register 29, write the file), loading that
// file when the page is built, and one digit key in an editor of 10,000
// values with the rendered frame. Headless, 568-point screen at 2x.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calculators/statistic_data_editor.h"
#include "engine/zorvex_core.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"
#include "ui/pasteboard.h"

namespace {

// Generated numbers, one to a line, go through the pasteboard into a statistics page that Editor
// sets up in a temporary home. The benchmarks then time committing that text, building new pages
// from the committed file, or typing at the page with a snapshot after each pass. Editor's setup
// stays outside the timed loops.
std::string valuesText(int count) {
    std::string text;
    // For i = 1234 the line is "234.2", as 1234 % 1000 is 234 and 1234 % 7 is 2.
    for (int i = 0; i < count; ++i) text += std::to_string(i % 1000) + "." + std::to_string(i % 7) + "\n";
    return text;
}

// Members are destroyed in reverse order, so the engine outlives the editor that was given its
// address, and the folder outlives the home root set to it.
struct Editor {
    foundation::TemporaryFolder home{"zorvex-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    ZorvexCore engine;
    std::shared_ptr<ZRStatisticDataViewController> editor;

    explicit Editor(int values) {
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(false));
        LoadSettings();
        foundation::createDirectories(foundation::applicationDocumentsPath());
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        foundation::setScreenMetrics({2, 320, 568});
        editor = std::make_shared<ZRStatisticDataViewController>();
        editor->initZorvexCore(&engine);
        ShowWindowPage(*editor->navController());
        editor->statisticLed()->setForcus();
        editor->statisticLed()->setDataToLed({}, "\n");
        ui::Pasteboard::general().setString(valuesText(values));
        editor->statisticLed()->textView()->paste();
        // Draws the pasted text once here, so that the first frame is not charged to a timed loop.
        host->snapshot();
    }
    ~Editor() {
        // The page goes first, while the host, engine and home folder still exist; the sound
        // backend is dropped only after both page and host are gone.
        editor->releaseNavController();
        editor.reset();
        host.reset();
        setSoundBackend(nullptr);
    }
};

void BM_LeaveEditorWith65535Values(benchmark::State& state) {
    Editor page(65535);
    for (auto _ : state) page.editor->commit();
    state.counters["values"] = page.editor->m_nDataSize;
}
BENCHMARK(BM_LeaveEditorWith65535Values)->Unit(benchmark::kMillisecond);

void BM_LoadDataFileOf65535Values(benchmark::State& state) {
    Editor page(65535);
    // Writes the file that the loop loads; page must stay in scope, as it holds the home folder
    // the file lies in.
    page.editor->commit();
    for (auto _ : state) {
        ZorvexCore engine;
        // Every pass needs a new controller and engine, so their construction and destruction are
        // timed along with the load.
        auto editor = std::make_shared<ZRStatisticDataViewController>();
        editor->initZorvexCore(&engine);
        benchmark::DoNotOptimize(editor->getItemCount());
    }
}
BENCHMARK(BM_LoadDataFileOf65535Values)->Unit(benchmark::kMillisecond);

void BM_DigitKeyIn10000Values(benchmark::State& state) {
    Editor page(10000);
    StatisticLedView& led = *page.editor->statisticLed();
    int digit = 0;
    for (auto _ : state) {
        led.InputCommand(digit);
        // After digit 9 the count returns to 0 and the next key is sent in the same pass, so every
        // tenth pass carries two commands.
        if (++digit == 10) {
            digit = 0;
            led.InputCommand(KeyCode::KeyStatNext);
        }
        page.editor->updateCount();
        benchmark::DoNotOptimize(page.host->snapshot());
    }
}
BENCHMARK(BM_DigitKeyIn10000Values)->Unit(benchmark::kMillisecond);

}  // namespace
