// The application delegate: it prepares the folders and seed files at
// launch, loads the settings and the language, makes the main screen the
// window's root, follows the life cycle (saving when the application leaves
// the foreground), routes local notifications, and offers the services that
// screens of every module use: result mails, the quick-help overlay, the
// window lock while a view slides out, and the modules reminder.
//
//   ZorvexAppDelegate delegate;
//   host::runApplication(options, delegate);
//   ...
//   TheAppDelegate()->sendEmail(resultText);
#pragma once

#include <memory>
#include <string>

#include "app/main_view_controller.h"
#include "foundation/value.h"
#include "services/local_notification_center.h"
#include "shell/remote_notices.h"
#include "ui/application.h"
#include "ui/window.h"

class ModuleOrderController;
class ZR_QuickHelp;

class ZorvexAppDelegate : public ui::ApplicationDelegate,
                          public QMConfigNotificationDelegate,
                          public services::LocalNotificationReceiver {
public:
    struct Options {
        // The window to show the application in (null: a new one the size
        // of the screen). A host that made its window hands it over here.
        std::shared_ptr<ui::Window> window;
        // Makes the module controllers (null: the real ones).
        std::shared_ptr<ModuleControllerFactory> modules;
        // The notices client (null: one for the configured server).
        std::unique_ptr<QMConfigNotification> notices;
        // Install the window's alert and mail presenters (tests keep
        // their recording ones).
        bool installWindowServices = true;
        // Ask the notification centre for alarms that fell due while the
        // program was not running, when the launch options hold none.
        bool adoptPendingNotifications = true;
    };

    ZorvexAppDelegate();
    explicit ZorvexAppDelegate(Options options);
    ~ZorvexAppDelegate() override;

    // ---- life cycle ----
    bool didFinishLaunching(ui::Application& app, const foundation::Dictionary& launchOptions) override;
    void didBecomeActive(ui::Application& app) override;
    void didEnterBackground(ui::Application& app) override;
    void willTerminate(ui::Application& app) override;
    // The window's close over a screen holding typed work asks first.
    bool shouldTerminate(ui::Application& app) override;
    void didReceiveLocalNotification(ui::Application& app, const services::LocalNotification& notification) override;
    void showNotificationWithInfo(QMConfigNotification& client, const foundation::Dictionary& notice) override;

    ui::Window* window() const { return window_.get(); }
    ZorvexMainViewController* mainViewController() const { return m_pZorvexMainViewCtrl_.get(); }
    QMConfigNotification* notices() const { return notices_.get(); }

    // Reloads the current language's pack and refreshes the screens.
    void updateLanguage();

    // ---- quick help ----
    bool shouldShowQuickHelp() const;
    void showQuickHelp();

    // ---- mail ----
    void sendEmail(const std::string& text);
    void sendDataToMail(const std::string& html);

    // ---- the window lock while a view slides out ----
    void setAnimatedView(std::shared_ptr<ui::View> view);
    ui::View* animatedView() const { return animatedView_.get(); }
    void removeAnimatedViewFromSuperview();
    void animationDidStart();
    void animationDidStop(bool finished);
    void preventUserInteraction();
    void allowUserInteraction();

    // ---- the modules reminder ----
    void remindTurnOnOffModules();
    void pressDoneModuleOrder();
    ModuleOrderController* moduleOrderController() const { return moduleOrderController_.get(); }

private:
    void initIPadApp();
    void routeLocalNotification(const services::LocalNotification& notification);
    void openModuleOrderFromReminder();
    // At start: the alert naming a server file that could not be read.
    void tellUnreadableServerFile();
    // True while a screen, a panel or a pop-over lies over the pages (a
    // download's wait indicator is none of them).
    bool pagesCovered() const;
    void installWindowServices();

    Options options_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ZorvexMainViewController> m_pZorvexMainViewCtrl_;
    std::shared_ptr<ui::View> animatedView_;
    std::shared_ptr<ModuleOrderController> moduleOrderController_;
    std::unique_ptr<QMConfigNotification> notices_;
    bool interactionLocked_ = false;  // this delegate's own hold on the window
    bool reminderOffered_ = false;    // the modules reminder comes once a start
    // Became active since the launch or the last return from the background.
    bool activatedSinceForeground_ = false;
};

// The application delegate, set first thing at launch; null before.
ZorvexAppDelegate* TheAppDelegate();

// The reminder's message for this many modules turned on.
std::string ModulesReminderMessage(int modulesOn);

// The user default that stops the modules reminder.
inline constexpr const char* kModuleReminderDontShowAgain = "ZorvexModuleReminder_DontShowAgain";
