#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "audio/backend.h"
#include "foundation/clock.h"

namespace audio {

namespace {

std::mutex& selectionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Backend>& installed() {
    static std::shared_ptr<Backend> backend;
    return backend;
}

// Kept for the whole process; allocated once and never freed so that no
// sound thread outlives what it plays into during exit.
std::shared_ptr<Backend>& deviceOrFallback() {
    static auto* backend = [] {
        std::shared_ptr<Backend> chosen;
        const char* wanted = std::getenv("ZORVEX_AUDIO");
        if (!wanted || std::strcmp(wanted, "null") != 0) {
            std::string why;
            chosen = openDeviceBackend(&why);
            if (!chosen) std::fprintf(stderr, "zorvex: %s; sounds are silent\n", why.c_str());
        }
        if (!chosen) chosen = std::make_shared<NullBackend>(/*recordPlays=*/false);
        return new std::shared_ptr<Backend>(std::move(chosen));
    }();
    return *backend;
}

std::shared_ptr<Backend>& sharedSilence() {
    static auto* backend = new std::shared_ptr<Backend>(std::make_shared<NullBackend>(/*recordPlays=*/false));
    return *backend;
}

}  // namespace

std::shared_ptr<Backend> currentBackend() {
    std::lock_guard lock(selectionMutex());
    if (installed()) return installed();
    // On a virtual clock the device's real time would run apart from the
    // program's time, so tests get silence that keeps their time.
    if (foundation::currentClock().isVirtual()) return sharedSilence();
    return deviceOrFallback();
}

void setBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard lock(selectionMutex());
    installed() = std::move(backend);
}

ScopedBackend::ScopedBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard lock(selectionMutex());
    previous_ = std::exchange(installed(), std::move(backend));
}

ScopedBackend::~ScopedBackend() {
    std::lock_guard lock(selectionMutex());
    installed() = std::move(previous_);
}

}  // namespace audio
