/*
 * Replaces the process-wide URL opener, desktop notifier and audio backend with newly created
 * recording or null objects in one call.
 */
#include "services/recording_services.h"

#include <memory>

#include "audio/backend.h"
#include "services/desktop_notifier.h"
#include "services/url_service.h"

namespace services {

void installRecordingServices() {
    setUrlOpener(std::make_shared<RecordingUrlOpener>());
    setDesktopNotifier(std::make_shared<RecordingNotifier>());
    audio::setBackend(std::make_shared<audio::NullBackend>());
}

}  // namespace services
