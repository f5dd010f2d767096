// A private home with the source tree's bundle and settings, recording
// sounds and alerts, and a clean main loop, for every keyboard test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "shell/sound_backend.h"

namespace host {
class HeadlessHost;
}
class UILEDToolbarView;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the settings of the private home with that skin.
    void useSkin(const std::string& name);
    // Runs what the main loop has queued now.
    void drainMainLoop();
    // The input an LED page keeps in the settings (expression, standard
    // number, RPN stack and line) dropped, so the next page made starts
    // fresh: a page keeps what is typed from the moment it is typed.
    static void forgetKeptLEDInput();
    // How often the error tone has played since the last clear (the tone
    // starts in a later turn of the main loop, which this runs first).
    int errorSounds();
    void clearSounds();

    foundation::TemporaryFolder home{"zorvex-keyboard"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::shared_ptr<NullSoundBackend> sounds;
};

// Opens the mail menu through the toolbar's "more" strip (on pages whose row
// has no mail button) and picks its row `row`, letting each pop-up settle.
void ChooseMailRowFromMore(UILEDToolbarView& toolbar, host::HeadlessHost& host, int row);
