/*
 * Fetches notices from a server, keeps them on disk between runs and shows one of them once in a
 * number of activations. The constructor loads the stored state and subscribes to the
 * application's active and background notifications. An activation raises a counter, lets showAd()
 * choose from the notices already held, then asks the server for fresh ones, registering for a
 * device id first when none is stored. The answers replace the held notices and may raise a
 * new-version alert or a message. Callbacks that need the object reach it through a weak pointer
 * to self_, which the destructor nulls.
 */
#include "shell/remote_notices.h"

#include <sys/utsname.h>

#include <cctype>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/json.h"
#include "foundation/property_list.h"
#include "foundation/url_loader.h"
#include "foundation/user_defaults.h"
#include "shell/app_info.h"
#include "shell/app_notifications.h"
#include "shell/server_config.h"
#include "shell/shell_services.h"
#include "shell/user_files.h"

namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

constexpr const char* kSettingsFile = "qmconfigsettings.dat";
constexpr const char* kClickCountFile = "qmadclickcount.dat";
constexpr const char* kImpressionCountFile = "qmadimpressioncount.dat";
constexpr const char* kNotificationFile = "qmnotification.dat";
// This counter lives in the user defaults; the keys below it belong to the settings file.
constexpr const char* kCountOpenApp = "countOpenApp";
constexpr const char* kKeyUDID = "keyUDID";
constexpr const char* kCurrentIndexAd = "currentIndexAd";
constexpr const char* kMessageVersion = "message_version";
// The version on offer is appended, so the answer is kept per version: refusing 2.1 leaves the
// reminder for 2.2 on.
constexpr const char* kRemindPrefix = "remindUpdateNewAppVersion";

// The rate keys of each product type: {lower, upper}.
struct RateKeys {
    // Both bounds are inclusive; getAdRate() draws a whole number between them.
    const char* lower;
    const char* upper;
};
constexpr RateKeys kFreeRate{"MinFreeAdsRate", "FreeAdsRate"};
constexpr RateKeys kPaidRate{"MinPaidAdsRate", "PaidAdsRate"};

std::string q(std::string_view value) { return foundation::escapeQueryValue(value); }

// The notice id as the count files key it.
std::string noticeKey(const Value& id) { return id.toString(); }

// A leading whole number of a version part ("10b" -> 10), then the rest.
std::pair<long long, std::string> splitPart(const std::string& part) {
    // The bound on n stops the loop long before a long long could overflow. Digits beyond it stay
    // in the rest and are compared as text.
    std::size_t k = 0;
    long long n = 0;
    while (k < part.size() && std::isdigit(static_cast<unsigned char>(part[k])) && n < 1'000'000'000)
        n = n * 10 + (part[k++] - '0');
    return {n, part.substr(k)};
}

// Splits at each dot and keeps empty parts: "1..2" gives "1", "" and "2". The result has at least
// one part, even for an empty string.
std::vector<std::string> versionParts(const std::string& v) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = v.find('.', start);
        // Without a further dot, dot is npos and the length is huge; substr cuts it to the end of
        // the string.
        parts.push_back(v.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

// Compares part by part, the number first and then the text after it, and returns -1, 0 or 1.
// "1.10" is above "1.9" because 10 > 9, and "1.10b" is above "1.10" because "b" sorts after an
// empty rest. A missing part counts as "0", so "1.2" equals "1.2.0".
int CompareVersions(const std::string& a, const std::string& b) {
    const auto pa = versionParts(a), pb = versionParts(b);
    for (std::size_t k = 0; k < std::max(pa.size(), pb.size()); ++k) {
        const auto [na, ra] = splitPart(k < pa.size() ? pa[k] : "0");
        const auto [nb, rb] = splitPart(k < pb.size() ? pb[k] : "0");
        if (na != nb) return na < nb ? -1 : 1;
        if (int c = ra.compare(rb); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

QMConfigNotification::QMConfigNotification(std::string serverURL,
                                           std::shared_ptr<NoticeTransport> transport,
                                           foundation::RandomSource* random)
    : serverURL_(std::move(serverURL)),
      transport_(transport ? std::move(transport) : std::make_shared<UrlConnectionTransport>()),
      random_(random ? random : &foundation::sharedRandom()),
      self_(std::make_shared<QMConfigNotification*>(this)) {
    while (!serverURL_.empty() && serverURL_.back() == '/') serverURL_.pop_back();
    // Returning here also leaves the observers unregistered and the stored state unread.
    if (serverURL_.empty()) return;  // no server: stay quiet

    using Shape = foundation::PlistShape;
    // The shapes describe what each file must hold. Their outermost level is a dictionary in all
    // three, which loadState() relies on.
    static const Shape kSettings = Shape::dictionary(
        {{kKeyUDID, Shape::text()}, {kCurrentIndexAd, Shape::number()}, {kMessageVersion, Shape::number()}});
    static const Shape kCounts = Shape::dictionaryOf(Shape::number());
    static const Shape kNotices = Shape::dictionary(
        {{"config", Shape::dictionary({})}, {"notifications", Shape::arrayOf(Shape::dictionary({}))}});
    dictConfigSettings_ = loadState(kSettingsFile, kSettings);
    dictAdClickCount_ = loadState(kClickCountFile, kCounts);
    dictAdImpressionCount_ = loadState(kImpressionCountFile, kCounts);
    dictConfigNotifications_ = loadState(kNotificationFile, kNotices);
    // The device id is asked for once and then kept in the settings file; didRegister() goes on to
    // fetch the notices.
    if (!dictConfigSettings_.contains(kKeyUDID)) startRegistration();
    config_ = dictConfigNotifications_.getDictionary("config");
    notifications_ = dictConfigNotifications_.getArray("notifications").value_or(Array());
    // -1 means that no notice has been shown yet, so the rotation in showAd() begins at index 0.
    nCurIndexAd_ = static_cast<int>(dictConfigSettings_.getInt(kCurrentIndexAd, -1));
    // Must follow the loading of config_, which holds the bounds of the rate.
    nAdRate_ = getAdRate();

    auto& centre = foundation::NotificationCenter::defaultCenter();
    activeObserver_ = centre.addObserver(this, kApplicationDidBecomeActiveNotification,
                                         [this](const foundation::Notification&) {
                                             appDidBecomeActive();
                                         });
    backgroundObserver_ = centre.addObserver(this, kApplicationDidEnterBackgroundNotification,
                                             [this](const foundation::Notification&) {
                                                 appDidEnterBackground();
                                             });
}

std::unique_ptr<QMConfigNotification> QMConfigNotification::makeConfigured() {
    return std::make_unique<QMConfigNotification>(ServerConfig::current().notificationServerURL);
}

// The shared cell is nulled before the requests are cancelled, so a callback that still runs finds
// no object and returns. Click reports are not cancelled: their callback captures nothing.
QMConfigNotification::~QMConfigNotification() {
    *self_ = nullptr;
    if (registration_) transport_->cancel(registration_);
    if (noticesRequest_) transport_->cancel(noticesRequest_);
}

std::string QMConfigNotification::appDataFile(const char* name) const {
    return foundation::appDataPath() + "/" + name;
}

Dictionary QMConfigNotification::loadState(const char* name, const foundation::PlistShape& shape) const {
    UserFile file = LoadUserFile(appDataFile(name), shape);
    // Any status but Read starts from an empty dictionary, so the callers need no error path of
    // their own.
    if (file.status != UserFileStatus::Read) return Dictionary();
    return *file.value.asDictionary();
}

void QMConfigNotification::saveClientSettings() {
    SaveUserFile(appDataFile(kSettingsFile), dictConfigSettings_);
}

// Joins machine and kernel release: "x86_64" and "6.1.0" give "x86_64-Linux6.1.0". The name is
// sent with the registration.
std::string QMConfigNotification::deviceName() {
    utsname u{};
    if (uname(&u) != 0) return "unknown-Linux";
    return std::string(u.machine) + "-Linux" + u.release;
}

std::string QMConfigNotification::registrationURL() const {
    return serverURL_ + "/notifications/get_udid.php?appid=" + q(AppInfo::bundleIdentifier()) +
           "&version=" + q(AppInfo::getProductVersion()) + "&name=" + q(deviceName());
}

std::string QMConfigNotification::noticesURL() const {
    return serverURL_ + "/notifications/get_notifications.php?udid=" +
           q(dictConfigSettings_.getString(kKeyUDID)) + "&appid=" + q(AppInfo::bundleIdentifier()) +
           "&version=" + q(AppInfo::getProductVersion()) + "&vconfig=1&target=1&product=" +
           std::to_string(productType_);
}

std::string QMConfigNotification::clickURL(const Value& noticeId) const {
    return serverURL_ + "/notifications/handle_click.php?udid=" +
           q(dictConfigSettings_.getString(kKeyUDID)) + "&appid=" + q(AppInfo::bundleIdentifier()) +
           "&id=" + q(noticeKey(noticeId));
}

void QMConfigNotification::setProductType(int type) {
    // An unchanged type must not draw a new rate, as that would move the point at which the next
    // notice is due.
    if (type == productType_) return;
    productType_ = type;
    nAdRate_ = getAdRate();
}

// Draws how many activations lie between two notices. Without a config it gives -1, and showAd()
// treats everything below 1 as "show nothing".
int QMConfigNotification::getAdRate() {
    if (!config_) return -1;
    const RateKeys keys = productType_ == 2 ? kPaidRate : kFreeRate;
    const long long upper = config_->getInt(keys.upper);
    const long long lower = config_->getInt(keys.lower);
    // An empty range (lower above upper) means no notices, as upper 0 does.
    if (upper == 0 || lower > upper) return 0;
    // The argument is the number of whole values in the range, both ends included: bounds 3 and 5
    // give 3. The check above keeps it at 1 or more.
    return static_cast<int>(lower + random_->uniformInt(upper - lower + 1));
}

void QMConfigNotification::startRegistration() {
    // The callback holds only a weak pointer to the cell, so a late answer neither keeps the
    // object alive nor touches a destroyed one.
    std::weak_ptr<QMConfigNotification*> self = self_;
    registration_ = transport_->start(registrationURL(), kRequestTimeout,
                                      [self](bool ok, std::string body) {
                                          if (auto me = self.lock(); me && *me)
                                              (*me)->didRegister(ok, body);
                                      });
}

// With a device id, a request still under way is cancelled and replaced, so one answer at most is
// awaited. Without one, it registers instead, unless a registration is already running;
// didRegister() calls back here once the id is stored.
void QMConfigNotification::getNotification() {
    if (dictConfigSettings_.contains(kKeyUDID)) {
        if (noticesRequest_) transport_->cancel(noticesRequest_);
        std::weak_ptr<QMConfigNotification*> self = self_;
        noticesRequest_ = transport_->start(noticesURL(), kRequestTimeout,
                                            [self](bool ok, std::string body) {
                                                if (auto me = self.lock(); me && *me)
                                                    (*me)->didReceiveNotices(ok, body);
                                            });
    } else if (!registration_) {
        startRegistration();
    }
}

void QMConfigNotification::appDidBecomeActive() {
    if (serverURL_.empty()) return;
    auto& defaults = foundation::UserDefaults::standard();
    // Counted before showAd() so that the present activation is included.
    defaults.setInteger(kCountOpenApp, defaults.integer(kCountOpenApp) + 1);
    defaults.synchronize();
    // Works from the notices already held; the request that follows serves later activations.
    showAd();
    getNotification();
}

// Drops only the fetch of notices, which the next activation starts again. A registration under
// way is left to finish.
void QMConfigNotification::appDidEnterBackground() {
    if (!noticesRequest_) return;
    transport_->cancel(noticesRequest_);
    noticesRequest_ = 0;
}

// A notice is shown while both counts are below its limits, so with MaxClick 2 the second click
// ends it and a limit of 0 keeps it from ever showing. A notice of type 0 is also left out when
// its AppId is this very application.
bool QMConfigNotification::isEligible(const Dictionary& notice) const {
    const std::string id = noticeKey(notice.get("NotificationId"));
    if (dictAdClickCount_.getInt(id) >= notice.getInt("MaxClick")) return false;
    if (dictAdImpressionCount_.getInt(id) >= notice.getInt("MaxImpression")) return false;
    return notice.getInt("Type") != 0 || notice.getString("AppId") != AppInfo::bundleIdentifier();
}

void QMConfigNotification::showAd() {
    auto& defaults = foundation::UserDefaults::standard();
    // The test for a rate below 1 must come before the modulo in the next line, which would
    // otherwise divide by zero. The test for an empty list guards the indexing further down.
    if (!config_ || config_->getInt("Ads") == 0 || notifications_.empty() || nAdRate_ < 1) return;
    // With a rate of 3, counts 1 and 2 return here and count 3 goes on.
    if (defaults.integer(kCountOpenApp) % nAdRate_ != 0) return;

    // The count restarts and a new rate is drawn even when no eligible notice is found below.
    defaults.setInteger(kCountOpenApp, 0);
    defaults.synchronize();
    nAdRate_ = getAdRate();

    const int count = static_cast<int>(notifications_.size());
    // Steps round the list. With three notices -1 gives 0, 0 gives 1 and 2 gives 0. A stored index
    // that no longer fits, such as 7 after the list shrank, also gives 0.
    const auto next = [count](int index) { return index + 1 >= count || index < -1 ? 0 : index + 1; };
    int index = next(nCurIndexAd_);
    const int start = index;
    // Looks at each notice once at most and gives up on returning to the first one tried. Entries
    // that are not dictionaries are skipped, because didReceiveNotices() checks only that the list
    // is an array.
    while (!notifications_.at(index).asDictionary() ||
           !isEligible(*notifications_.at(index).asDictionary())) {
        index = next(index);
        if (index == start) return;
    }
    const Dictionary notice = *notifications_.at(index).asDictionary();
    // The position is saved before anything is shown, so the next run continues with the notice
    // after this one.
    nCurIndexAd_ = index;
    dictConfigSettings_.set(kCurrentIndexAd, index);
    saveClientSettings();
    const std::string id = noticeKey(notice.get("NotificationId"));
    dictAdImpressionCount_.set(id, dictAdImpressionCount_.getInt(id) + 1);
    SaveUserFile(appDataFile(kImpressionCountFile), dictAdImpressionCount_);

    // Type 1 is handed to the delegate; the other types are shown as an alert here.
    if (notice.getInt("Type") == 1) {
        if (delegate_) delegate_->showNotificationWithInfo(*this, notice);
        return;
    }
    const auto textOr = [&notice](const char* key, const char* fallback) {
        std::string text = notice.getString(key);
        return text.empty() ? std::string(fallback) : text;
    };
    std::weak_ptr<QMConfigNotification*> self = self_;
    alertShowAdVisible_ = true;
    alertPresenter().showAlert({
        .title = notice.getString("Title"),
        .message = notice.getString("Description"),
        .cancelButton = textOr("CancelText", "Cannel"),
        .otherButtons = {textOr("TryNowText", "Try now")},
        .tag = index,
        .onDismiss =
            [self, notice](int button) {
                // The alert may outlive the client, so the cell is checked before any member is
                // touched.
                auto me = self.lock();
                if (!me || !*me) return;
                (*me)->alertShowAdVisible_ = false;
                // Button 1 is the first of otherButtons. Any other button only clears the flag and
                // is not counted as a click.
                if (button != 1) return;
                (*me)->userJustClickTryNowWithNotificationId(notice.get("NotificationId"));
                urlOpener().openURL(notice.getString("URL"));
            },
    });
}

// Reports the click to the server and counts it locally whatever the server answers. The local
// count is what isEligible() compares with MaxClick.
void QMConfigNotification::userJustClickTryNowWithNotificationId(const Value& noticeId) {
    if (serverURL_.empty()) return;
    transport_->start(clickURL(noticeId), kClickTimeout, [](bool, std::string) {});
    const std::string id = noticeKey(noticeId);
    dictAdClickCount_.set(id, dictAdClickCount_.getInt(id) + 1);
    SaveUserFile(appDataFile(kClickCountFile), dictAdClickCount_);
}

void QMConfigNotification::didRegister(bool ok, const std::string& body) {
    // Cleared before the result is looked at, so that after a failure getNotification() can
    // register again.
    registration_ = 0;
    if (!ok) return;
    auto reply = foundation::parseJson(body);
    const Dictionary* d = reply ? reply->asDictionary() : nullptr;
    // Only an explicit success with an id that is not empty is stored; an empty one would count as
    // registered and stop further attempts.
    if (!d || d->getString("result") != "success" || d->getString("udid").empty()) return;
    dictConfigSettings_.set(kKeyUDID, d->getString("udid"));
    saveClientSettings();
    getNotification();
}

void QMConfigNotification::didReceiveNotices(bool ok, const std::string& body) {
    noticesRequest_ = 0;
    if (!ok) return;
    auto reply = foundation::parseJson(body);
    const Dictionary* d = reply ? reply->asDictionary() : nullptr;
    if (!d) return;
    // An answer whose parts are of the wrong kind is no answer: the stored
    // notices stay rather than being replaced by none.
    const foundation::Value* notices = d->find("notifications");
    const foundation::Value* settings = d->find("config");
    if ((notices && !notices->asArray()) || (settings && !settings->asDictionary())) return;
    // The whole answer replaces the stored one. A part that is absent leaves no notices or no
    // config, and showAd() then stays quiet.
    dictConfigNotifications_ = *d;
    SaveUserFile(appDataFile(kNotificationFile), dictConfigNotifications_);
    notifications_ = d->getArray("notifications").value_or(Array());
    config_ = d->getDictionary("config");
    // A usable rate stays in force, so fetching at each activation does not keep moving the point
    // at which a notice is due.
    if (nAdRate_ < 1) nAdRate_ = getAdRate();
    if (!config_) return;

    const std::string latest = config_->getString("app_latest_version");
    // Asks only when the running version is older, the user has not turned the reminder off for
    // this version, and no such alert is open already.
    if (!latest.empty() && CompareVersions(AppInfo::getProductVersion(), latest) < 0 &&
        dictConfigSettings_.getBool(kRemindPrefix + latest, true) && !alertNewAppVersionVisible_)
        showNewVersionAlert(latest);

    // A message is shown once per version number: with 4 stored, 5 is shown and then stored, and a
    // repeated 5 is passed over.
    const long long messageVersion = config_->getInt(kMessageVersion);
    if (config_->getBool("message_enable") &&
        messageVersion > dictConfigSettings_.getInt(kMessageVersion)) {
        alertPresenter().showAlert(
            AlertRequest::simple(AppInfo::getProductName(), config_->getString("message"), "Ok"));
        dictConfigSettings_.set(kMessageVersion, messageVersion);
        saveClientSettings();
    }
}

// Needs config_ to be set, which didReceiveNotices() has checked before calling.
void QMConfigNotification::showNewVersionAlert(const std::string& latestVersion) {
    // Read now and captured by the callback, since a later answer may replace config_ while the
    // alert is open.
    const std::string storeURL = config_->getString("appstoreurl");
    std::weak_ptr<QMConfigNotification*> self = self_;
    alertNewAppVersionVisible_ = true;
    alertPresenter().showAlert({
        .title = AppInfo::getProductName(),
        .message = kNewVersionMessage,
        .cancelButton = "Cannel",
        .otherButtons = {"Update", "Remind me later"},
        .onDismiss =
            [self, latestVersion, storeURL](int button) {
                auto me = self.lock();
                if (!me || !*me) return;
                QMConfigNotification& client = **me;
                client.alertNewAppVersionVisible_ = false;
                // Cannel and Update stop the reminder; Remind me later keeps it.
                client.dictConfigSettings_.set(kRemindPrefix + latestVersion, button == 2);
                if (button == 1 && !storeURL.empty()) urlOpener().openURL(storeURL);
                client.saveClientSettings();
            },
    });
}
