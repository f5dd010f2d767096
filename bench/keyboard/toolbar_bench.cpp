// The toolbar's heavier screens on the 568-point screen at 2x, headless: a
// key press while the formula popover follows the typing, and the history
// screen opened over 135 rows and scrolled.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/led/led_host_hooks.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"
#include "ui/view_controller.h"
#include "ui/window.h"

using namespace KeyCode;

namespace {

// Times key presses, opening the history and scrolling it on a complete keyboard page drawn
// without a display. ToolbarPage sets up the shared settings and the host, then installs a
// PageController that builds the LED view above the keyboard. A touch on a key passes through the
// keyboard to ToolbarForward, which hands its code to the LED view; the helpers that fill in text
// call InputCommand directly. Each timed step ends in a snapshot, so drawing counts.
class ToolbarForward : public ZRKeyboardDelegate {
public:
    // Not owned: loadView sets it before the keyboard gets its delegate, and PageController's led
    // keeps the view alive.
    UILEDView* led = nullptr;
    void didPressKey(ZRKeyboard*, int code) override { led->InputCommand(code); }
};

class PageController : public ui::ViewController {
public:
    std::shared_ptr<UILEDView> led;
    std::shared_ptr<ZRKeyboard> keyboard;
    ToolbarForward forward;
    void loadView() override {
        auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 568));
        led = std::make_shared<UILEDView>(ui::Rect(0, 20, 320, 190), 0);
        keyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, 212, 320, 350));
        forward.led = led.get();
        keyboard->setDelegate(&forward);
        keyboard->setKeys(&KeyboardTable[1]);
        keyboard->clearCachedImages();
        keyboard->layoutUI();
        root->addSubview(led);
        root->addSubview(keyboard);
        setView(root);
    }
};

struct ToolbarPage {
    // Must stay above useHome, which needs its path; destruction runs in reverse, so the home root
    // is given up before the folder.
    foundation::TemporaryFolder home{"zorvex-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<PageController> page;

    ToolbarPage() {
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(false));
        LoadSettings();
        // Set after LoadSettings, so a loaded value can't replace it.
        SettingsDictionary->set(kSetting_InputMode, 0);
        LEDHostHooks::shared() = {};
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        foundation::setScreenMetrics({2, 320, 568});
        page = std::make_shared<PageController>();
        host->window().setRootViewController(page);
        // The first layout and drawing are done here, outside the timed loops.
        host->advance(0.1);
        host->snapshot();
    }
    ~ToolbarPage() {
        page.reset();
        host.reset();
        setSoundBackend(nullptr);
    }
    UILEDView& led() { return *page->led; }
    UILEDToolbarView& toolbar() { return *page->led->toolbarView(); }
    // Touches the centre of the first key view with this code, then runs pending work and draws.
    // The code must be on the current layout, as front() needs a non-empty list.
    void press(int code) {
        auto keys = page->keyboard->keyViewHasKeyCode(code);
        const ui::Point p = keys.front()->convertPoint(keys.front()->bounds().center(), nullptr);
        host->touchDown(p);
        host->touchUp(p);
        host->runPending();
        benchmark::DoNotOptimize(host->snapshot());
    }
};

// About 60 characters of fractions, roots and powers.
void type60(UILEDView& led) {
    // Reads as √(2)/(1+3^2)+√(17)/(4−5^3)+sin(30)^2/(8+√(9))+12^2/7. Digits are their own codes,
    // and the root and sine keys bring their opening bracket, so only the closing one is listed.
    const int codes[] = {KeySquareRoot, 2, KeyCloseParen, KeyDivide, KeyOpenParen, 1, KeyPlus, 3, KeyPower, 2,
                         KeyCloseParen, KeyPlus, KeySquareRoot, 1, 7, KeyCloseParen, KeyDivide, KeyOpenParen, 4,
                         KeyMinus, 5, KeyPower, 3, KeyCloseParen, KeyPlus, KeySin, 3, 0, KeyCloseParen, KeyPower, 2,
                         KeyDivide, KeyOpenParen, 8, KeyPlus, KeySquareRoot, 9, KeyCloseParen, KeyCloseParen, KeyPlus,
                         1, 2, KeyPower, 2, KeyDivide, 7};
    for (int c : codes) led.InputCommand(c);
}

void BM_KeyPressWithTheFormulaOpen(benchmark::State& state) {
    ToolbarPage page;
    type60(page.led());
    page.toolbar().onClickMore();
    page.host->advance(0.5);
    page.toolbar().dismissPopover();
    page.host->advance(0.5);
    page.toolbar().onShowFormular();
    page.host->advance(0.5);
    if (!page.toolbar().isFormulaShown()) state.SkipWithError("no formula popover");
    state.counters["chars"] = static_cast<double>(page.led().getCurExpressionString().size());
    for (auto _ : state) {
        page.press(7);
        state.PauseTiming();
        // Takes the 7 back off untimed, so the expression has the same length at each press.
        // Nothing is drawn here; work the delete leaves pending falls into the next press.
        page.led().InputCommand(KeyDelete);
        state.ResumeTiming();
    }
}

void fillHistory(ToolbarPage& page, int rows) {
    for (int i = 0; i < rows; ++i) {
        page.led().InputCommand(KeyClear);
        // Row 0 is 1×12+sin(0)= and row 10 is 2×12+sin(0)=. The two digits repeat together only
        // after 90 rows, so neighbouring rows always differ.
        for (int c : {1 + i % 9, KeyMultiply, 1, 2, KeyPlus, KeySin, i % 10, KeyCloseParen, KeyEquals})
            page.led().InputCommand(c);
    }
    foundation::RunLoop::main().runDueTasks();
}

void BM_OpenTheHistoryWith135Rows(benchmark::State& state) {
    ToolbarPage page;
    fillHistory(page, 135);
    // Read back from the history rather than assumed, so the report shows how many rows it really
    // holds.
    state.counters["rows"] = static_cast<double>(page.led().getHistory()->size());
    for (auto _ : state) {
        page.toolbar().onClickBtn(*page.toolbar().getButtonWithTag(kToolbarHistory));
        page.host->finishAnimations();
        benchmark::DoNotOptimize(page.host->snapshot());
        state.PauseTiming();
        // Closed without animation and off the clock, so each pass opens the screen afresh.
        page.page->dismissModalViewController(false);
        page.host->finishAnimations();
        state.ResumeTiming();
    }
}

void BM_ScrollTheHistoryFrame(benchmark::State& state) {
    ToolbarPage page;
    fillHistory(page, 135);
    page.toolbar().onClickBtn(*page.toolbar().getButtonWithTag(kToolbarHistory));
    page.host->finishAnimations();
    ui::TableView& table = *page.toolbar().historyController()->tableView();
    double y = 0;
    const double end = table.contentSize().height - table.bounds().height();
    for (auto _ : state) {
        y += 24;
        // Wraps to the top past the last full view: with an end of 100, y runs 24, 48, 72, 96, 0.
        // Content shorter than the view makes end negative and keeps y at 0.
        if (y > end) y = 0;
        table.setContentOffset({0, y});
        benchmark::DoNotOptimize(page.host->snapshot());
    }
}

}  // namespace

BENCHMARK(BM_KeyPressWithTheFormulaOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenTheHistoryWith135Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollTheHistoryFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
