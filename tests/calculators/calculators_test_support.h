// The calculator views on the headless host: a private home, a window with
// a plain root page, and the virtual clock moved frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "ui/view_controller.h"

class CalculatorViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of that height with an empty root page.
    void start(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1);
    // Moves the clock with a frame drawn every 50 ms.
    void run(double seconds);
    void snapshot(const std::string& name);
    static std::string snapshotFolder();
    ui::Window& window() { return host->window(); }

    foundation::TemporaryFolder home{"zorvex-calc"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> root;
};
