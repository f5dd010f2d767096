/*
 * Starts each shell test from reset settings, user files and sound effects, with recording
 * services installed and an empty main run loop, and undoes the home, services and server
 * configuration afterwards.
 */
#include "shell_test_support.h"

#include "foundation/run_loop.h"
#include "recording_services.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell/user_files.h"

void ShellTest::SetUp() {
    useHome.emplace(home.path());
    ResetSettingsForTesting();
    ResetUserFilesForTesting();
    ResourcePath = foundation::resourcePath();
    ServerConfig::setCurrent(ServerConfig{});
    installRecordingServices(alerts, urls, sounds);
    InstallUserFileReporter();
    ResetSoundEffectsForTesting();
    LanguageManager::shared().loadLanguage("");
    foundation::RunLoop::main().clear();
}

void ShellTest::TearDown() {
    foundation::RunLoop::main().clear();
    resetRecordingServices();
    ServerConfig::reset();
    useHome.reset();
}

void ShellTest::drainMainLoop() {
    auto& loop = foundation::RunLoop::main();
    // Stops at work due later than the clock's present time, and after 100 turns, so work that
    // queues itself again cannot hang a test.
    for (int turn = 0; turn < 100 && loop.hasPendingWork() &&
                       loop.nextDueTime() <= loop.clock().now();
         ++turn)
        loop.runDueTasks();
}
