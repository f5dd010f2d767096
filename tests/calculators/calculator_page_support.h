// A page of the calculators library on the headless host: a private home
// with the bundle's settings, a window of the chosen height, and taps on the
// page's keys with the key's delivery run.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/headless_host.h"
#include "keyboard/zr_keyboard.h"
#include "keyboard_test_support.h"
#include "ui/popover_controller.h"
#include "ui/view_controller.h"

class CalculatorPageTest : public KeyboardTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh window of that height (2x); pages shown before are taken off.
    void makeHost(bool tall);
    // The page's view in the window below the status strip.
    void show(ui::ViewController& page);
    void tapKey(ZRKeyboard* keyboard, int code);
    void settle(double seconds = 0.5);
    void writeSnapshot(const std::string& name);
    // A shown pop-up points left at the middle of the right edge of the
    // first key carrying `code`.
    void expectPopoverAtKey(const ui::PopoverController& popover, const ZRKeyboard& keyboard, int code);
    static std::string snapshotFolder();

    std::unique_ptr<host::HeadlessHost> host;
};
