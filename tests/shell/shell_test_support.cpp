#include "shell_test_support.h"

#include "foundation/run_loop.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/mail_composer.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"

void ShellTest::SetUp() {
    useHome.emplace(home.path());
    ResetSettingsForTesting();
    ResourcePath = foundation::resourcePath();
    ServerConfig::setCurrent(ServerConfig{});
    alerts = std::make_shared<RecordingAlertPresenter>();
    urls = std::make_shared<RecordingUrlOpener>();
    sounds = std::make_shared<NullSoundBackend>(/*record=*/true);
    setAlertPresenter(alerts);
    setUrlOpener(urls);
    setSoundBackend(sounds);
    setMailSheetService(nullptr);
    ResetSoundEffectsForTesting();
    LanguageManager::shared().loadLanguage("");
    foundation::RunLoop::main().clear();
}

void ShellTest::TearDown() {
    foundation::RunLoop::main().clear();
    ResetSettingsForTesting();
    ResetSoundEffectsForTesting();
    setAlertPresenter(nullptr);
    setUrlOpener(nullptr);
    setSoundBackend(nullptr);
    ServerConfig::reset();
    useHome.reset();
}

void ShellTest::drainMainLoop() {
    auto& loop = foundation::RunLoop::main();
    for (int turn = 0; turn < 100 && loop.hasPendingWork() &&
                       loop.nextDueTime() <= loop.clock().now();
         ++turn)
        loop.runDueTasks();
}
