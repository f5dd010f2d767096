// The client of the notices server: it registers the device once, fetches
// notices and a small configuration on every activation, now and then shows
// one notice (within per-notice caps on impressions and clicks, reported
// back), reminds the user of a newer version, and shows a one-time
// broadcast message.
//
//   auto notices = std::make_unique<QMConfigNotification>();   // configured server
//   notices->setProductType(2);
//   notices->setDelegate(appDelegate);
//
// State lives in AppData (qmconfigsettings.dat, qmadclickcount.dat,
// qmadimpressioncount.dat, qmnotification.dat) and in the user default
// "countOpenApp". It follows the life cycle through the notifications of
// app_notifications.h. With no server configured the client does nothing at
// all: no request, no alert. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/identifiers.h"
#include "foundation/notification_center.h"
#include "foundation/plist_shape.h"
#include "foundation/value.h"
#include "shell/notice_transport.h"

class QMConfigNotification;

class QMConfigNotificationDelegate {
public:
    virtual ~QMConfigNotificationDelegate() = default;
    // A notice of type 1, for the application to show its own way.
    virtual void showNotificationWithInfo(QMConfigNotification& client,
                                          const foundation::Dictionary& notice) = 0;
};

class QMConfigNotification {
public:
    static constexpr double kRequestTimeout = 15;
    static constexpr double kClickTimeout = 13;
    static constexpr const char* kNewVersionMessage =
        "The new version is available on App Store. Please update for better experience. Thank "
        "you for using our product.";

    // `serverURL` is scheme and host ("https://notices.example"); empty
    // leaves the client inert. Null transport or random source take the real
    // ones.
    explicit QMConfigNotification(std::string serverURL = {},
                                  std::shared_ptr<NoticeTransport> transport = nullptr,
                                  foundation::RandomSource* random = nullptr);
    // The configured server (ServerConfig), the real transport and random source.
    static std::unique_ptr<QMConfigNotification> makeConfigured();
    ~QMConfigNotification();
    QMConfigNotification(const QMConfigNotification&) = delete;
    QMConfigNotification& operator=(const QMConfigNotification&) = delete;

    // 1 (free product, the default) or 2 (paid); a change draws a new rate.
    void setProductType(int type);
    int productType() const { return productType_; }
    void setDelegate(QMConfigNotificationDelegate* delegate) { delegate_ = delegate; }
    QMConfigNotificationDelegate* delegate() const { return delegate_; }

    // Life cycle (also reached through the notifications).
    void appDidBecomeActive();
    void appDidEnterBackground();
    // "Try now": reports the click and counts it.
    void userJustClickTryNowWithNotificationId(const foundation::Value& noticeId);

    // Activations between two notices for the current configuration: -1
    // without one, 0 when notices are off or the range is empty.
    int getAdRate();
    int adRate() const { return nAdRate_; }
    int currentIndexAd() const { return nCurIndexAd_; }
    bool isRegistering() const { return registration_ != 0; }
    bool isFetchingNotices() const { return noticesRequest_ != 0; }
    const foundation::Dictionary& clientSettings() const { return dictConfigSettings_; }
    const foundation::Dictionary& clickCounts() const { return dictAdClickCount_; }
    const foundation::Dictionary& impressionCounts() const { return dictAdImpressionCount_; }

    // The request URLs (for tests and the log).
    std::string registrationURL() const;
    std::string noticesURL() const;
    std::string clickURL(const foundation::Value& noticeId) const;
    // "x86_64-Linux6.1.0": the machine, the system and its version.
    static std::string deviceName();

private:
    void startRegistration();
    void getNotification();
    void showAd();
    bool isEligible(const foundation::Dictionary& notice) const;
    void didRegister(bool ok, const std::string& body);
    void didReceiveNotices(bool ok, const std::string& body);
    void showNewVersionAlert(const std::string& latestVersion);
    void saveClientSettings();
    std::string appDataFile(const char* name) const;
    // A state file of AppData; empty when missing or damaged (see user_files.h).
    foundation::Dictionary loadState(const char* name, const foundation::PlistShape& shape) const;

    std::string serverURL_;
    std::shared_ptr<NoticeTransport> transport_;
    foundation::RandomSource* random_;
    QMConfigNotificationDelegate* delegate_ = nullptr;  // not owned

    NoticeTransport::RequestId registration_ = 0;
    NoticeTransport::RequestId noticesRequest_ = 0;
    foundation::Dictionary dictConfigNotifications_;
    foundation::Dictionary dictAdClickCount_;
    foundation::Dictionary dictAdImpressionCount_;
    foundation::Dictionary dictConfigSettings_;
    foundation::Array notifications_;
    std::optional<foundation::Dictionary> config_;
    bool alertShowAdVisible_ = false;
    bool alertNewAppVersionVisible_ = false;
    int nCurIndexAd_ = -1;
    int nAdRate_ = -1;
    int productType_ = 1;
    foundation::ObserverToken activeObserver_;
    foundation::ObserverToken backgroundObserver_;
    // Completions and alert callbacks hold this; the destructor clears it.
    std::shared_ptr<QMConfigNotification*> self_;
};

// Compares dotted version texts number by number ("1.10" after "1.9");
// negative, zero or positive like strcmp.
int CompareVersions(const std::string& a, const std::string& b);
