// A private home, the source tree's bundle and recording services for every
// shell test, so no test sees another's files, alerts, URLs or sounds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main loop's queued work (performs handed over by the shell).
    void drainMainLoop();

    foundation::TemporaryFolder home{"zorvex-shell"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::shared_ptr<RecordingAlertPresenter> alerts;
    std::shared_ptr<RecordingUrlOpener> urls;
    std::shared_ptr<NullSoundBackend> sounds;
};
