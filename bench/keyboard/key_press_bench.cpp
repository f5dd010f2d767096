// One key press on the 568-point screen at 2x, headless: the touch, the
// delivery through the main loop, the LED calculator's handling and the
// rendered frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"

using namespace KeyCode;

namespace {

// Passes key codes straight to the LED view. The pointer is borrowed and used without a null test,
// so it has to be set before the first key arrives; Page does this before it installs the
// delegate.
class Forward : public ZRKeyboardDelegate {
public:
    UILEDView* led = nullptr;
    void didPressKey(ZRKeyboard*, int code) override { led->InputCommand(code); }
};

struct Page {
    foundation::TemporaryFolder home{"zorvex-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<UILEDView> led;
    std::shared_ptr<ZRKeyboard> keyboard;
    Forward forward;

    // mode is the input mode put into the settings, record the index of the key set in
    // KeyboardTable. The mode is set after LoadSettings, so that loading cannot replace it, and
    // before the LED view and keyboard are built.
    Page(int mode, int record) {
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(false));
        LoadSettings();
        SettingsDictionary->set(kSetting_InputMode, mode);
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        // These values repeat the scale and height given to the host above; change them together.
        foundation::setScreenMetrics({2, 320, 568});
        auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 548));
        led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 190), 0);
        keyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, 192, 320, 350));
        forward.led = led.get();
        keyboard->setDelegate(&forward);
        keyboard->setKeys(&KeyboardTable[record]);
        keyboard->clearCachedImages();
        keyboard->layoutUI();
        root->addSubview(led);
        root->addSubview(keyboard);
        host->window().addSubview(root);
        // Draws the page once, so that the first timed press does not also pay for the first
        // frame.
        host->snapshot();
    }
    // The page's own references to the views go first, then the host, whose window holds the view
    // tree. The home folder outlives them all, because members are destroyed only after this body
    // has run.
    ~Page() {
        led.reset();
        keyboard.reset();
        host.reset();
        setSoundBackend(nullptr);
    }
    // Looks the key up afresh on each call, because a press may change the layout. The code must
    // be on the keyboard as it stands, since front() needs a non-empty list.
    ui::Point keyCenter(int code) {
        auto keys = keyboard->keyViewHasKeyCode(code);
        return keys.front()->convertPoint(keys.front()->bounds().center(), nullptr);
    }
    // Touch down and up on the key, the press delivered and handled, one
    // frame; each press's time is kept for the median and the 99th percentile.
    void press(int code) {
        // Found before the clock starts, so that the lookup stays out of the recorded press time.
        const ui::Point p = keyCenter(code);
        const auto start = std::chrono::steady_clock::now();
        host->touchDown(p);
        host->touchUp(p);
        host->runPending();
        benchmark::DoNotOptimize(host->snapshot());
        pressTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The per-press median and 99th percentile, in milliseconds, as counters.
    void report(benchmark::State& state) {
        // Without a recorded press, size() - 1 would wrap round and the index would fall outside
        // the vector.
        if (pressTimes.empty()) return;
        std::sort(pressTimes.begin(), pressTimes.end());
        // The rank is cut down to a whole index, with no interpolation. For ten presses the median
        // is index 4 (from 4.5) and the 99th percentile index 8 (from 8.91), so in a short run the
        // slowest press is not the one shown.
        auto at = [&](double q) { return pressTimes[static_cast<size_t>(q * static_cast<double>(pressTimes.size() - 1))]; };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
    }
    std::vector<double> pressTimes;
};

void BM_DigitOnA40ItemExpression(benchmark::State& state) {
    Page page(0, 1);
    for (int i = 0; i < 40; ++i) page.led->InputCommand(i % 10);
    for (auto _ : state) {
        page.press(7);
        // The digit is deleted with the timer stopped, so each press meets the same 40 items and
        // the expression does not grow with the number of passes.
        state.PauseTiming();
        page.led->InputCommand(KeyDelete);
        state.ResumeTiming();
    }
    page.report(state);
}

void BM_EqualsOnAFunctionExpression(benchmark::State& state) {
    Page page(0, 1);
    for (int code : {KeySin, 3, 0, KeyCloseParen, KeyMultiply, 2, KeyPlus, KeySquareRoot, 1, 6, KeyCloseParen,
                     KeyDivide, 4})
        page.led->InputCommand(code);
    // The expression is entered once; every later press of Equals acts on the state the press
    // before it left.
    for (auto _ : state) page.press(KeyEquals);
    page.report(state);
}

void BM_StandardOperator(benchmark::State& state) {
    Page page(1, 5);
    page.led->InputCommand(7);
    for (auto _ : state) page.press(KeyPlus);
    page.report(state);
}

void BM_RpnPlusOn20Entries(benchmark::State& state) {
    Page page(2, 9);
    for (auto _ : state) {
        state.PauseTiming();
        page.led->InputCommand(KeyClear);
        // Enters 1 to 9 over and over, each followed by Enter: i = 8 gives 9, i = 9 gives 1 again
        // and the last, i = 19, gives 2. Clearing and refilling run untimed, so each plus starts
        // from the same twenty entries.
        for (int i = 0; i < 20; ++i) page.led->InputCommand(1 + i % 9), page.led->InputCommand(KeyRpnEnter);
        state.ResumeTiming();
        page.press(KeyPlus);
    }
    page.report(state);
}

void BM_ShiftRelayout(benchmark::State& state) {
    Page page(0, 3);
    for (auto _ : state) page.press(KeyShift);
    page.report(state);
}

}  // namespace

// Each of the five repetitions calls the function again, with a new Page and an empty list of
// press times. Only the aggregates over the five are printed, and this holds for the p50 and p99
// counters too.
BENCHMARK(BM_DigitOnA40ItemExpression)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EqualsOnAFunctionExpression)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StandardOperator)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RpnPlusOn20Entries)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShiftRelayout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
