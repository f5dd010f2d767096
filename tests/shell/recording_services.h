// The services every shell and application test puts in place of the real
// ones: alerts, URL openings and sounds are noted instead of shown, opened
// or played, and mail sheets are off.
#pragma once

#include <memory>

#include "shell/audio_fx.h"
#include "shell/mail_composer.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"

// Makes fresh recording services and installs them.
inline void installRecordingServices(std::shared_ptr<RecordingAlertPresenter>& alerts,
                                     std::shared_ptr<RecordingUrlOpener>& urls,
                                     std::shared_ptr<NullSoundBackend>& sounds) {
    alerts = std::make_shared<RecordingAlertPresenter>();
    urls = std::make_shared<RecordingUrlOpener>();
    sounds = std::make_shared<NullSoundBackend>(/*record=*/true);
    setAlertPresenter(alerts);
    setUrlOpener(urls);
    setSoundBackend(sounds);
    setMailSheetService(nullptr);
}

// Forgets the settings and sound effects a test made and takes the
// recording services out again.
inline void resetRecordingServices() {
    ResetSettingsForTesting();
    ResetSoundEffectsForTesting();
    setAlertPresenter(nullptr);
    setUrlOpener(nullptr);
    setSoundBackend(nullptr);
}
