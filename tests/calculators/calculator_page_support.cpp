/*
 * Gives calculator page tests a simulated phone: makeHost() builds the window and sets matching
 * global screen metrics, show() puts a page into it, and the tap, settle and picture helpers then
 * work on that window. The host must be made before the page, as a page picks its keyboard for the
 * screen height when it is built.
 */
#include "calculator_page_support.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/image.h"
#include "foundation/run_loop.h"
#include "ui/window.h"

void CalculatorPageTest::SetUp() {
    KeyboardTest::SetUp();
    makeHost(false);
}

void CalculatorPageTest::TearDown() {
    host.reset();
    // The metrics are global, so they are put back to the defaults for tests that run later.
    foundation::setScreenMetrics({});
    KeyboardTest::TearDown();
}

void CalculatorPageTest::makeHost(bool tall) {
    // The old host goes first; a plain assignment would build the new one while the old still
    // lived.
    host.reset();
    host::HeadlessOptions options;
    options.height = tall ? ui::ScreenHeight::Phone568 : ui::ScreenHeight::Phone480;
    options.scale = 2;
    host = std::make_unique<host::HeadlessHost>(options);
    foundation::setScreenMetrics({2, 320, tall ? 568.0 : 480.0});
}

void CalculatorPageTest::show(ui::ViewController& page) {
    auto view = page.view();
    ui::Rect frame = view->frame();
    frame.origin = {0, 20};
    view->setFrame(frame);
    host->window().addSubview(view);
    settle(0.1);
}

// The asserts leave only this helper, so a caller goes on after a missing or covered key. If
// several keys carry the code, the first is tapped.
void CalculatorPageTest::tapKey(ZRKeyboard* keyboard, int code) {
    ASSERT_NE(keyboard, nullptr);
    auto keys = keyboard->keyViewHasKeyCode(code);
    ASSERT_FALSE(keys.empty()) << "no key " << code;
    ASSERT_TRUE(host->tap(keys.front())) << "key " << code << " not reachable";
    host->advance(0.05);
    drainMainLoop();
}

void CalculatorPageTest::settle(double seconds) {
    // Queued work runs first because it may start animations, and again afterwards for what the
    // elapsed time has queued.
    drainMainLoop();
    host->advance(seconds);
    drainMainLoop();
}

std::string CalculatorPageTest::snapshotFolder() {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder =
        chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-calculator-snapshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

void CalculatorPageTest::writeSnapshot(const std::string& name) {
    host->finishAnimations();
    ASSERT_TRUE(host->writeSnapshot(snapshotFolder() + "/" + name));
}

void CalculatorPageTest::expectPopoverAtKey(const ui::PopoverController& popover, const ZRKeyboard& keyboard,
                                            int code) {
    auto keys = keyboard.keyViewHasKeyCode(code);
    ASSERT_FALSE(keys.empty()) << "no key " << code;
    ASSERT_TRUE(popover.isPopoverVisible());
    const ui::Rect key = keyboard.convertRect(keys.front()->frame(), nullptr);
    // The anchor is a rectangle of no size at the middle of the key's right edge, in window
    // coordinates. The expected panel is computed by the popover's own placement rule, so the test
    // follows that rule instead of fixed numbers.
    const auto wanted = ui::PopoverController::place(ui::Rect(key.maxX(), key.midY(), 0, 0), popover.popoverContentSize(),
                                                     ui::kPopoverArrowDirectionLeft, host->window().bounds());
    EXPECT_EQ(popover.popoverArrowDirection(), ui::kPopoverArrowDirectionLeft);
    EXPECT_EQ(popover.popoverFrame(), wanted.panel);
}
