/*
 * Decides where desktop notices go and delivers them. An installed notifier wins; otherwise a
 * virtual clock selects an in-memory recorder, and a real clock selects the notify-send program,
 * or the recorder when that program is not found. One mutex guards the installed slot and the
 * choice.
 */
#include "services/desktop_notifier.h"

#include "foundation/clock.h"
#include "process.h"

namespace services {

namespace {

std::mutex& selectionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<DesktopNotifier>& installed() {
    static std::shared_ptr<DesktopNotifier> notifier;
    return notifier;
}

}  // namespace

bool NotifySendNotifier::show(const DesktopNotice& notice) {
    std::vector<std::string> argv{"notify-send", "--app-name=Zorvex", "--urgency=critical"};
    // The freedesktop sound theme's alarm, when the desktop plays sounds.
    if (notice.desktopSound) argv.push_back("--hint=string:sound-name:alarm-clock-elapsed");
    argv.push_back("--");  // a body starting with '-' stays a body
    argv.push_back(notice.title);
    argv.push_back(notice.body);
    return detail::spawnProgram(argv);
}

bool RecordingNotifier::show(const DesktopNotice& notice) {
    std::lock_guard lock(mutex_);
    notices_.push_back(notice);
    return true;
}

std::vector<DesktopNotice> RecordingNotifier::notices() const {
    std::lock_guard lock(mutex_);
    return notices_;
}

void RecordingNotifier::clear() {
    std::lock_guard lock(mutex_);
    notices_.clear();
}

std::shared_ptr<DesktopNotifier> currentDesktopNotifier() {
    std::lock_guard lock(selectionMutex());
    if (installed()) return installed();
    // Allocated once and never deleted, so it outlives static destruction at exit. The desktop
    // choice below works the same way, and its program search runs only once.
    static auto* recorder = new std::shared_ptr<DesktopNotifier>(std::make_shared<RecordingNotifier>());
    if (foundation::currentClock().isVirtual()) return *recorder;
    static auto* desktop = new std::shared_ptr<DesktopNotifier>(
        detail::findProgram("notify-send") ? std::shared_ptr<DesktopNotifier>(std::make_shared<NotifySendNotifier>())
                                           : *recorder);
    return *desktop;
}

// Passing null empties the slot, which brings back the automatic choice.
void setDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier) {
    std::lock_guard lock(selectionMutex());
    installed() = std::move(notifier);
}

ScopedDesktopNotifier::ScopedDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier) {
    std::lock_guard lock(selectionMutex());
    previous_ = installed();
    installed() = std::move(notifier);
}

// Puts back what was installed at construction, overwriting later setDesktopNotifier calls.
// Overlapping scopes must therefore end in reverse order of creation.
ScopedDesktopNotifier::~ScopedDesktopNotifier() {
    std::lock_guard lock(selectionMutex());
    installed() = std::move(previous_);
}

}  // namespace services
