/*
 * Keeps the scheduled alarms and the badge number in memory, mirrors them to a property list and
 * delivers alarms as they fall due. A change to the schedule follows one path: edit the list,
 * save, then armTimer, which replaces the single timer on the main run loop. When that timer runs,
 * fireDue takes the due alarms off the list, saves, arms again and passes them to deliver.
 * takeLaunchOptions draws on the same due alarms, so whichever runs first gets them. leaveStore
 * and useStore let the shared centre move to another home.
 */
#include "services/local_notification_center.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "audio/audio_player.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/home_root_change.h"
#include "foundation/identifiers.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "services/desktop_notifier.h"
#include "ui/application.h"

namespace services {

namespace {

constexpr std::string_view kStoreFileName = "LocalNotifications.plist";
constexpr std::string_view kNotificationsKey = "Notifications";
constexpr std::string_view kBadgeKey = "BadgeNumber";
constexpr std::string_view kNoticeTitle = "Zorvex";
// The timer never sleeps longer than this before looking at the calendar
// clock again, so a suspended machine or a changed clock cannot make an
// alarm late by more than this.
constexpr double kLongestWait = 60;

double wallNow() { return foundation::currentClock().wallTime(); }

bool isDue(const LocalNotification& n, double now) { return n.effectiveFireDate().secondsSince1970 <= now; }

}  // namespace

LocalNotificationCenter& LocalNotificationCenter::shared() {
    // Made once and never deleted, so the pointer held by the home-root callback stays valid.
    static auto* centre = [] {
        auto* made = new LocalNotificationCenter(defaultStorePath());
        // Every change is saved at once, so leaving a home only means letting
        // go of its file: no timer may fire and save into it afterwards.
        foundation::whenHomeRootChanges([made] { made->leaveStore(); });
        return made;
    }();
    // An empty path means leaveStore has run: the first use afterwards opens the store of the home
    // now in force.
    if (centre->store_.empty()) centre->useStore(defaultStorePath());
    return *centre;
}

std::filesystem::path LocalNotificationCenter::defaultStorePath() {
    return std::filesystem::path(foundation::appDataPath()) / kStoreFileName;
}

LocalNotificationCenter::LocalNotificationCenter(std::filesystem::path storeFile)
    : store_(std::move(storeFile)), alive_(std::make_shared<bool>(true)) {
    load();
    armTimer();
}

LocalNotificationCenter::~LocalNotificationCenter() {
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
}

std::string LocalNotificationCenter::scheduleLocalNotification(LocalNotification notification) {
    // Replaces whatever identifier the caller had set; the returned value and later cancelling
    // rely on this one.
    notification.identifier = foundation::makeUuid();
    notification.userInfo = notification.userInfo.deepCopy();  // later edits by the caller stay theirs
    scheduled_.push_back(std::move(notification));
    save();
    armTimer();
    return scheduled_.back().identifier;
}

std::vector<LocalNotification> LocalNotificationCenter::scheduledLocalNotifications() const {
    return scheduled_;
}

bool LocalNotificationCenter::cancelLocalNotification(const LocalNotification& notification) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const LocalNotification& n) {
        return n.identifier == notification.identifier;
    });
    // An empty identifier names no alarm, so it is refused even if the search found a match.
    if (notification.identifier.empty() || it == scheduled_.end()) return false;
    scheduled_.erase(it);
    save();
    armTimer();
    return true;
}

void LocalNotificationCenter::cancelAllLocalNotifications() {
    scheduled_.clear();
    save();
    armTimer();
}

void LocalNotificationCenter::setApplicationIconBadgeNumber(int number) {
    if (number == badge_) return;
    badge_ = number;
    save();
}

foundation::Dictionary LocalNotificationCenter::takeLaunchOptions() {
    const double now = wallNow();
    std::optional<LocalNotification> latest;
    std::erase_if(scheduled_, [&](const LocalNotification& n) {
        if (!isDue(n, now)) return false;
        // The latest fire date wins, and on a tie the later entry of the list. With due dates 10,
        // 30 and 20, the alarm at 30 is kept for the launch options and the other two leave the
        // schedule undelivered.
        if (!latest || latest->effectiveFireDate() <= n.effectiveFireDate()) latest = n;
        return true;
    });
    if (!latest) return {};
    save();
    armTimer();
    if (latest->applicationIconBadgeNumber != 0) setApplicationIconBadgeNumber(latest->applicationIconBadgeNumber);
    foundation::Dictionary options;
    options.set(kLaunchOptionsLocalNotificationKey, latest->toDictionary());
    return options;
}

std::filesystem::path LocalNotificationCenter::soundFilePath(const LocalNotification& notification) {
    const std::string& name = notification.soundName;
    // The default sound has no file to return: deliver asks the desktop notice for it through a
    // flag instead.
    if (name.empty() || name == kDefaultNotificationSoundName) return {};
    std::filesystem::path path(name);
    if (path.is_absolute()) return path;
    return std::filesystem::path(foundation::resourcePath()) / path;
}

void LocalNotificationCenter::leaveStore() {
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
    // Memory is emptied without a save, which would write the empty list over the file being left.
    scheduled_.clear();
    badge_ = 0;
    alarm_.reset();
    store_.clear();
}

void LocalNotificationCenter::useStore(std::filesystem::path storeFile) {
    store_ = std::move(storeFile);
    // load appends to the list, so the list must be empty here; leaveStore has seen to that when
    // shared makes this call.
    load();
    armTimer();
}

void LocalNotificationCenter::load() {
    // An alarm it cannot take back is a damaged file: kept aside whole and
    // told, never dropped without a word and written over.
    using Shape = foundation::PlistShape;
    static const Shape kStore = Shape::dictionary(
        {{std::string(kBadgeKey), Shape::number()},
         {std::string(kNotificationsKey), Shape::arrayOf(Shape::usableWhen(Shape::dictionary({}), [](const foundation::Value& v) {
              return LocalNotification::fromDictionary(*v.asDictionary()).has_value();
          }))}});
    auto root = foundation::readUserDictionary(store_, kStore);
    if (!root) return;
    badge_ = static_cast<int>(root->getInt(kBadgeKey));
    if (auto list = root->getArray(kNotificationsKey)) {
        for (const auto& item : *list) {
            // The shape above has already run fromDictionary on the item, so neither the
            // dictionary nor the result is tested again. Loosen that check and this line may
            // dereference null.
            auto n = LocalNotification::fromDictionary(*item.asDictionary());
            // cancelLocalNotification refuses an empty identifier, so without a fresh one this
            // alarm could not be cancelled singly.
            if (n->identifier.empty()) n->identifier = foundation::makeUuid();
            scheduled_.push_back(std::move(*n));
        }
    }
}

void LocalNotificationCenter::save() const {
    foundation::Array list;
    for (const auto& n : scheduled_) list.append(n.toDictionary());
    foundation::Dictionary root;
    root.set(kNotificationsKey, list);
    root.set(kBadgeKey, badge_);
    foundation::createDirectories(store_.parent_path());
    // Binary keeps fire dates to the microsecond.
    if (!foundation::writeUserPropertyList(store_, root, foundation::PlistFormat::Binary))
        std::fprintf(stderr, "zorvex: cannot save the scheduled alarms to %s\n", store_.c_str());
}

void LocalNotificationCenter::armTimer() {
    auto& loop = foundation::RunLoop::main();
    if (timer_) loop.cancelTimer(timer_);
    timer_ = 0;
    if (scheduled_.empty()) return;
    double next = std::numeric_limits<double>::infinity();
    for (const auto& n : scheduled_) next = std::min(next, n.effectiveFireDate().secondsSince1970);
    // An overdue alarm gives 0 and one 600 seconds away gives 60. In the second case fireDue finds
    // nothing due and arms again, until the time has come.
    const double wait = std::clamp(next - wallNow(), 0.0, kLongestWait);
    // The flag dies with the centre, so a callback that outlives it stops before touching this.
    std::weak_ptr<bool> alive = alive_;
    timer_ = loop.addTimer(wait, [this, alive] {
        if (alive.expired()) return;
        // This timer has run; with its number cleared, armTimer does not try to cancel it.
        timer_ = 0;
        fireDue();
    });
}

void LocalNotificationCenter::fireDue() {
    const double now = wallNow();
    std::vector<LocalNotification> due;
    std::erase_if(scheduled_, [&](const LocalNotification& n) {
        if (!isDue(n, now)) return false;
        due.push_back(n);
        return true;
    });
    // Oldest first; alarms with equal times keep their order in the schedule.
    std::stable_sort(due.begin(), due.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.effectiveFireDate() < b.effectiveFireDate();
    });
    // Saved before delivery, so a program that ends halfway through does not load the same alarms
    // again.
    if (!due.empty()) save();
    armTimer();
    // A receiver may schedule or cancel while hearing one; the due ones are
    // already off the schedule, so that cannot disturb this loop.
    std::weak_ptr<bool> alive = alive_;
    for (const auto& n : due) {
        if (alive.expired()) return;
        deliver(n);
    }
}

void LocalNotificationCenter::deliver(const LocalNotification& notification) {
    // Zero leaves the badge as it is, so an alarm cannot clear it.
    if (notification.applicationIconBadgeNumber != 0)
        setApplicationIconBadgeNumber(notification.applicationIconBadgeNumber);
    ui::Application& app = ui::Application::shared();
    if (app.state() == ui::ApplicationState::Background) {
        const auto sound = soundFilePath(notification);
        DesktopNotice notice{std::string(kNoticeTitle), notification.alertBody,
                             notification.soundName == kDefaultNotificationSoundName};
        currentDesktopNotifier()->show(notice);
        if (!sound.empty()) {
            // A missing sound file leaves the notice silent.
            if (auto player = audio::AudioPlayer::withContentsOfFile(sound)) {
                player->play();
                // Held in a member because the local player would be destroyed on return; a later
                // alarm's player takes its place.
                alarm_ = std::move(player);
            }
        }
        return;
    }
    // A receiver set on the centre takes precedence over the application's delegate. A delegate
    // that does not implement the receiver interface gives null, and nobody is told.
    auto* receiver = receiver_ ? receiver_ : dynamic_cast<LocalNotificationReceiver*>(app.delegate());
    if (receiver) receiver->didReceiveLocalNotification(app, notification);
}

}  // namespace services
