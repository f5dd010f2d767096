// The finance and tip pages on the headless host: a private home with the
// source tree's bundle, the English texts, recording alerts and sounds, and
// the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "finance/finance_controller.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "tipcalc/tip_calc_controller.h"

class FinanceUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host with a screen of that height; the page's controller as the
    // window's root.
    void startHost(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1);
    void startFinance(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1);
    void startTip(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1);
    // Runs the clock: key deliveries, transitions and frames.
    void run(double seconds = 0.1);
    // Taps the key carrying that code on the keyboard and lets it arrive.
    void press(ZRKeyboard* keyboard, int code);
    void pressAll(ZRKeyboard* keyboard, std::initializer_list<int> codes);
    // Sets the output mode as the settings screen does and tells the pages.
    void changeOutputMode(int mode);
    std::string documents() const { return foundation::applicationDocumentsPath(); }
    void snapshot(const std::string& name);

    foundation::TemporaryFolder home{"zorvex-finance"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::shared_ptr<NullSoundBackend> sounds;
    std::shared_ptr<RecordingAlertPresenter> alerts;
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ZRFinanceController> finance;
    std::shared_ptr<ZRTipCalcViewController> tip;
};
