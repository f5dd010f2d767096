// Named notifications between parts of the program, delivered synchronously.
//
//   auto& centre = foundation::NotificationCenter::defaultCenter();
//   // Keep the token as a member: when the owner is destroyed, the token is
//   // too, and the handler is never called again.
//   m_settingsObserver = centre.addObserver(this, "NotifyUpdateLEDSettingChanged",
//       [this](const foundation::Notification& n) { reload(n.userInfo); });
//   centre.post("NotifyUpdateLEDSettingChanged", this, {{"key", "value"}});
//   centre.removeObserver(this);   // every observation registered for `this`
//
// Observers are called in the order they were added, on the posting thread.
// A handler may add or remove observers (itself included) while a post is
// running: a removed observer is not called afterwards, even later in the same
// post; one added during a post first hears the next post.
// Posting is meant for the main thread; the centre itself is thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/value.h"

namespace foundation {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, if any
    Dictionary userInfo;
};

class NotificationCenter;

// Ends its observation when destroyed (or on reset()). Move-only.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();
    bool active() const;

private:
    friend class NotificationCenter;
    struct Registry;
    ObserverToken(std::weak_ptr<Registry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}
    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // `observer` identifies the observation for removeObserver (may be
    // nullptr when only the token is used). An empty `name` hears every
    // name; a non-null `sender` hears only posts whose object is that sender.
    [[nodiscard]] ObserverToken addObserver(const void* observer, std::string_view name,
                                            Handler handler, const void* sender = nullptr);
    // Removes every observation made for `observer`.
    void removeObserver(const void* observer);
    // Removes the observations of `observer` for `name` (and, when not null,
    // for `sender` only).
    void removeObserver(const void* observer, std::string_view name,
                        const void* sender = nullptr);

    void post(const Notification& notification);
    void post(std::string_view name, const void* object = nullptr, Dictionary userInfo = {});

    // Number of live observations (for diagnostics and tests).
    std::size_t observerCount() const;

private:
    std::shared_ptr<ObserverToken::Registry> registry_;
};

}  // namespace foundation
