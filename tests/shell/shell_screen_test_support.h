// The shell tests' private home plus a headless window on the virtual clock,
// for the tests of the shell's screens and of the window side of its
// services.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/headless_host.h"
#include "shell_test_support.h"
#include "ui/view_controller.h"

class ShellScreenTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Language packs seeded into the caches, default settings, English texts.
    void loadEnglishSettings();
    // Lets every running animation and pending delay finish.
    void settle();
    // Where pictures for a person to look at go: $ZORVEX_SNAPSHOT_DIR, or a
    // folder under the system's temporary folder.
    static std::string snapshotFolder();

    std::optional<host::HeadlessHost> host;
    // The window's root: a plain screen to present over.
    std::shared_ptr<ui::ViewController> root;
};
