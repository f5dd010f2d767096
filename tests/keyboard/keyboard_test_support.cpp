/*
 * Gives each keyboard test fresh global state and undoes it afterwards. SetUp moves the home
 * folder first, because the settings loaded last are read from there, and puts in the recording
 * sound backend before sound effects are reset. TearDown empties the main loop before the backend
 * and settings go, so no queued task runs against them.
 */
#include "keyboard_test_support.h"

#include "foundation/run_loop.h"
#include "host/headless_host.h"
#include "keyboard/led/led_toolbar.h"
#include "shell/audio_fx.h"
#include "shell/settings_store.h"

void KeyboardTest::SetUp() {
    useHome.emplace(home.path());
    foundation::setResourcePathOverride(std::nullopt);
    ResetSettingsForTesting();
    ResourcePath = foundation::resourcePath();
    sounds = std::make_shared<NullSoundBackend>(true);
    setSoundBackend(sounds);
    ResetSoundEffectsForTesting();
    foundation::RunLoop::main().clear();
    LoadSettings();
}

void KeyboardTest::TearDown() {
    foundation::RunLoop::main().clear();
    setSoundBackend(nullptr);
    ResetSoundEffectsForTesting();
    ResetSettingsForTesting();
    useHome.reset();
}

void KeyboardTest::useSkin(const std::string& name) {
    SettingsDictionary->set(kSetting_Skin, name);
    // The skin name is written to both dictionaries before LoadSkin runs.
    SkinDictionary->set(SKIN_KEY, name);
    LoadSkin();
}

void KeyboardTest::drainMainLoop() {
    auto& loop = foundation::RunLoop::main();
    // Tasks due later stay queued, and the limit of 100 turns stops a task that keeps requeuing
    // itself from hanging the test.
    for (int turn = 0; turn < 100 && loop.hasPendingWork() && loop.nextDueTime() <= loop.clock().now(); ++turn)
        loop.runDueTasks();
}

int KeyboardTest::errorSounds() {
    drainMainLoop();
    int n = 0;
    for (const auto& path : sounds->plays())
        if (path.find("error") != std::string::npos) ++n;
    return n;
}

void KeyboardTest::clearSounds() { sounds->clearEvents(); }

void ChooseMailRowFromMore(UILEDToolbarView& toolbar, host::HeadlessHost& host, int row) {
    toolbar.onClickMore();
    host.advance(0.5);
    for (ui::Button* b : toolbar.remainController()->buttons())
        if (b->tag() == kToolbarMail) toolbar.didSelectButton(*b);
    host.advance(0.5);
    toolbar.openListController()->selectRow(row);
}

void KeyboardTest::forgetKeptLEDInput() {
    if (!SettingsDictionary) return;
    static const char* const kKept[] = {"Setting_LEDCurrentExpression", "Setting_LEDStandardInputNumbers",
                                        "Setting_LEDRPNStack", "Setting_LEDRPNInputNumbers"};
    // Matches by prefix, so keys with a suffix after these names go too.
    for (const std::string& key : SettingsDictionary->keys())
        for (const char* kept : kKept)
            if (key.rfind(kept, 0) == 0) SettingsDictionary->remove(key);
}
