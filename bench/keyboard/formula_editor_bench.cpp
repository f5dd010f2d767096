// Headless at 2x on the 568-point screen:
// - a key press on the compact editor holding 400 objects, to the redrawn
//   editor, with a count of the texts measured per press (only the object
//   that goes in is measured; scans and caret keys use stored widths);
// - a key press on the LED calculator whose 60-character expression with
//   fractions, roots and powers is shown as a formula: the LED handles the
//   key, the formula panel typesets the new engine text again, and both are
//   redrawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "graphics/text_metrics.h"
#include "host/headless_host.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "keyboard/led/led_view.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"

using namespace KeyCode;

namespace {

class CountingMetrics final : public gfx::TextMetrics {
public:
    gfx::Size measureLine(std::string_view utf8, const gfx::Font& font) const override {
        ++count;
        return gfx::PangoTextMetrics::shared().measureLine(utf8, font);
    }
    gfx::FontMetrics fontMetrics(const gfx::Font& font) const override {
        return gfx::PangoTextMetrics::shared().fontMetrics(font);
    }
    mutable long count = 0;
};

struct Screen {
    foundation::TemporaryFolder home{"zorvex-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::View> root;

    Screen() {
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(false));
        LoadSettings();
        SettingsDictionary->set(kSetting_InputMode, 0);
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        foundation::setScreenMetrics({2, 320, 568});
        root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 548));
        root->setBackgroundColor(ui::Color::white(1));
        host->window().addSubview(root);
    }
    ~Screen() {
        root.reset();
        host.reset();
        setSoundBackend(nullptr);
    }
};

void BM_CompactEditorKeyWith400Objects(benchmark::State& state) {
    Screen screen;
    auto editor = std::make_shared<MyLedViewLite>(ui::Rect(10, 100, 300, 36));
    screen.root->addSubview(editor);
    editor->setSelectedState(true);
    for (int i = 0; i < 400; ++i) editor->InputCommand(static_cast<unsigned>(i % 2 ? KeyPlus : i % 10));
    for (int i = 0; i < 20; ++i) editor->InputCommand(KeyCaretLeft10);  // caret mid-way
    screen.host->snapshot();
    CountingMetrics metrics;
    gfx::ScopedTextMetrics scope(metrics);
    bool insert = true;
    long presses = 0, inKey = 0, inScan = 0, inDrawing = 0;
    for (auto _ : state) {
        // A digit goes in, then the next press deletes it: 400 objects stay.
        long before = metrics.count;
        editor->InputCommand(insert ? 7u : static_cast<unsigned>(KeyDelete));
        inKey += metrics.count - before;
        insert = !insert;
        // The drawing starts with the visible-part scans; run them here first
        // to count them apart (the drawing then finds nothing to update).
        before = metrics.count;
        editor->updateVisiblePart();
        inScan += metrics.count - before;
        before = metrics.count;
        benchmark::DoNotOptimize(screen.host->snapshot(*editor));
        inDrawing += metrics.count - before;
        ++presses;
    }
    state.counters["objects"] = editor->objectCount();
    state.counters["measured_in_key"] = static_cast<double>(inKey) / static_cast<double>(presses);
    state.counters["measured_in_scans"] = static_cast<double>(inScan) / static_cast<double>(presses);
    state.counters["measured_in_drawing"] = static_cast<double>(inDrawing) / static_cast<double>(presses);
}
BENCHMARK(BM_CompactEditorKeyWith400Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompactEditorCaretKeysWith400Objects(benchmark::State& state) {
    Screen screen;
    auto editor = std::make_shared<MyLedViewLite>(ui::Rect(10, 100, 300, 36));
    screen.root->addSubview(editor);
    editor->setSelectedState(true);
    for (int i = 0; i < 400; ++i) editor->InputCommand(static_cast<unsigned>(i % 2 ? KeyPlus : i % 10));
    screen.host->snapshot();
    CountingMetrics metrics;
    gfx::ScopedTextMetrics scope(metrics);
    int step = 0;
    for (auto _ : state) {
        editor->InputCommand(step++ % 80 < 40 ? KeyCaretLeft10 : KeyCaretRight10);
        editor->updateVisiblePart();
    }
    state.counters["texts_measured"] = static_cast<double>(metrics.count);
}
BENCHMARK(BM_CompactEditorCaretKeysWith400Objects)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 60 characters shown: fractions, roots and powers.
const int kFormulaKeys[] = {KeySquareRoot, 2, KeyCloseParen, KeyDivide, KeyOpenParen, 1, KeyPlus, 3, KeyPower, 2,
                            KeyCloseParen, KeyPlus, KeyCubeRoot, 8, KeyCloseParen, KeyMultiply, 2, KeyPower,
                            KeyOpenParen, 1, KeyDivide, 3, KeyCloseParen, KeyMinus, KeyOpenParen, 4, KeyPlus,
                            KeySquareRoot, 5, KeyCloseParen, KeyCloseParen, KeyDivide, KeyOpenParen, 6, KeyMinus, 7,
                            KeyPower, 2, KeyCloseParen, KeyPlus, 9, KeyDivide, KeyOpenParen, 1, 0, KeyPlus, 1, 1,
                            KeyCloseParen, KeyPlus, KeySquareRoot, 1, 2, KeyCloseParen, KeyPower, 3, KeyMinus, 4};

void BM_LEDKeyWithFormulaPanel(benchmark::State& state) {
    Screen screen;
    auto led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 190), 0);
    screen.root->addSubview(led);
    for (int k : kFormulaKeys) led->InputCommand(k);
    auto panel = std::make_shared<UILEDFormulaController>();
    panel->setCalcCore(led->calcCore());
    panel->view()->setFrame(ui::Rect(0, 100, 320, 90));
    screen.root->addSubview(panel->view());
    panel->refreshFormula(led->convertExpressionToCalculatedByCore(led->getCurExpressionString()));
    screen.host->snapshot();
    bool insert = true;
    for (auto _ : state) {
        led->InputCommand(insert ? 7 : KeyDelete);
        insert = !insert;
        panel->refreshFormula(led->convertExpressionToCalculatedByCore(led->getCurExpressionString()));
        benchmark::DoNotOptimize(screen.host->snapshot());
    }
    state.counters["shown_characters"] = static_cast<double>(gfx::utf8Length(led->getCurExpressionString()));
    state.counters["picture_width"] = panel->formulaView()->m_bmWidth();
}
BENCHMARK(BM_LEDKeyWithFormulaPanel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The panel's own share: typesetting the engine text again and drawing it.
void BM_FormulaPanelRetypeset(benchmark::State& state) {
    Screen screen;
    auto led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 190), 0);
    for (int k : kFormulaKeys) led->InputCommand(k);
    const std::string engine = led->convertExpressionToCalculatedByCore(led->getCurExpressionString());
    auto panel = std::make_shared<UILEDFormulaController>();
    panel->setCalcCore(led->calcCore());
    panel->view()->setFrame(ui::Rect(0, 100, 320, 90));
    screen.root->addSubview(panel->view());
    for (auto _ : state) {
        panel->refreshFormula(engine);
        benchmark::DoNotOptimize(screen.host->snapshot(*panel->view()));
    }
}
BENCHMARK(BM_FormulaPanelRetypeset)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
