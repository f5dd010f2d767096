/*
 * Delivers named notifications synchronously, on the posting thread, to handlers in the order they
 * were added. The centre owns a registry of entries guarded by one mutex, and tokens refer to it
 * weakly, so a token may outlive its centre. An observation ends when its token is reset or
 * destroyed, or when it is removed by observer pointer. Posting copies the matching entries under
 * the lock and calls the handlers after releasing it.
 */
#include "foundation/notification_center.h"

#include <algorithm>
#include <mutex>

namespace foundation {

struct ObserverToken::Registry {
    struct Entry {
        std::uint64_t id;
        const void* observer;
        std::string name;  // empty: every name
        const void* sender;
        // Shared so that the snapshot taken in post keeps a handler alive while it runs, even if
        // it removes its own entry.
        std::shared_ptr<NotificationCenter::Handler> handler;
    };
    mutable std::mutex mutex;
    std::vector<Entry> entries;  // in the order they were added
    // Starts at 1 because 0 in a token means no observation. Ids are not handed out twice, so an
    // old token cannot match a later entry.
    std::uint64_t nextId = 1;

    bool isLive(std::uint64_t id) const {
        std::lock_guard lock(mutex);
        return std::any_of(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.id == id; });
    }
    template <class Pred>
    void removeIf(Pred pred) {
        // The predicate runs with this non-recursive mutex held, so it must not call back into the
        // registry.
        std::lock_guard lock(mutex);
        std::erase_if(entries, pred);
    }
};

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // Ends the observation held so far; otherwise its entry would stay registered with no
        // token left to remove it. The self-assignment test above keeps a token from dropping its
        // own entry.
        reset();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset() {
    // When the centre is gone the lock yields null and there is nothing to remove. A second reset
    // finds id 0 and does nothing.
    if (auto registry = registry_.lock(); registry && id_ != 0) {
        const std::uint64_t id = id_;
        registry->removeIf([id](const Registry::Entry& e) { return e.id == id; });
    }
    registry_.reset();
    id_ = 0;
}

bool ObserverToken::active() const {
    auto registry = registry_.lock();
    return registry && id_ != 0 && registry->isLive(id_);
}

NotificationCenter::NotificationCenter()
    : registry_(std::make_shared<ObserverToken::Registry>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter centre;
    return centre;
}

ObserverToken NotificationCenter::addObserver(const void* observer, std::string_view name,
                                              Handler handler, const void* sender) {
    // An empty handler is not stored, so post can call what it finds without testing it.
    if (!handler) return {};
    std::lock_guard lock(registry_->mutex);
    const std::uint64_t id = registry_->nextId++;
    registry_->entries.push_back({id, observer, std::string(name), sender,
                                  std::make_shared<Handler>(std::move(handler))});
    return ObserverToken(registry_, id);
}

void NotificationCenter::removeObserver(const void* observer) {
    if (!observer) return;  // nullptr would match every anonymous observation
    registry_->removeIf([&](const auto& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name,
                                        const void* sender) {
    if (!observer) return;
    registry_->removeIf([&](const auto& e) {
        // The name is compared literally here: an empty name removes only the entries registered
        // for every name, not all entries of the observer. A null sender matches any sender.
        return e.observer == observer && e.name == name && (!sender || e.sender == sender);
    });
}

void NotificationCenter::post(const Notification& notification) {
    // Snapshot, so handlers may change the observer list; each entry is
    // re-checked before its call so a removed observer is never reached.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard lock(registry_->mutex);
        for (const auto& e : registry_->entries) {
            if (!e.name.empty() && e.name != notification.name) continue;
            // An entry bound to a sender is also skipped when the notification carries a null
            // object.
            if (e.sender && e.sender != notification.object) continue;
            targets.emplace_back(e.id, e.handler);
        }
    }
    for (const auto& [id, handler] : targets) {
        // An observer added by a handler is not in the snapshot and first hears the next post.
        if (!registry_->isLive(id)) continue;
        (*handler)(notification);
    }
}

void NotificationCenter::post(std::string_view name, const void* object, Dictionary userInfo) {
    post(Notification{std::string(name), object, std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(registry_->mutex);
    return registry_->entries.size();
}

}  // namespace foundation
