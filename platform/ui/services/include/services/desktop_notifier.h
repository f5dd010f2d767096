// Notices on the desktop's notification service (notify-send), for alarms
// that fall due while the program is in the background. Headless runs (and
// runs on a virtual clock) record them instead.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace services {

struct DesktopNotice {
    std::string title;
    std::string body;
    // The desktop's own alert sound; false when the program plays the
    // notice's sound itself (or it has none).
    bool desktopSound = false;
};

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // False when the notice could not be handed to the desktop.
    virtual bool show(const DesktopNotice& notice) = 0;
};

// notify-send, when installed.
class NotifySendNotifier final : public DesktopNotifier {
public:
    bool show(const DesktopNotice& notice) override;
};

class RecordingNotifier final : public DesktopNotifier {
public:
    bool show(const DesktopNotice& notice) override;
    std::vector<DesktopNotice> notices() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<DesktopNotice> notices_;
};

// The one installed, else a shared recorder on a virtual clock, else
// notify-send when it is installed, else a recorder (nothing to show on).
std::shared_ptr<DesktopNotifier> currentDesktopNotifier();
void setDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier);  // nullptr: the default

class ScopedDesktopNotifier {
public:
    explicit ScopedDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier);
    ~ScopedDesktopNotifier();
    ScopedDesktopNotifier(const ScopedDesktopNotifier&) = delete;
    ScopedDesktopNotifier& operator=(const ScopedDesktopNotifier&) = delete;

private:
    std::shared_ptr<DesktopNotifier> previous_;
};

}  // namespace services
