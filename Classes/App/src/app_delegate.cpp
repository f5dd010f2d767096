#include "app/app_delegate.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/module_order_controller.h"
#include "app/quick_help_view.h"
#include "app/startup_files.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "datecalc/alarm_words.h"
#include "datecalc/local_notification_scheduler.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/language_pack_update.h"
#include "shell/language_update_presenter.h"
#include "shell/server_config.h"
#include "shell_ui/shell_presenters.h"
#include "shell_ui/unsaved_work.h"
#include "shell/mail_composer.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/user_files.h"
#include "ui/bar_button_item.h"
#include "ui/screen.h"
#include "ui/wait_indicator_view.h"
#include "ui/window.h"

namespace {

ZorvexAppDelegate* g_appDelegate = nullptr;

}  // namespace

ZorvexAppDelegate* TheAppDelegate() { return g_appDelegate; }

ZorvexAppDelegate::ZorvexAppDelegate() : ZorvexAppDelegate(Options{}) {}

ZorvexAppDelegate::ZorvexAppDelegate(Options options) : options_(std::move(options)) {}

ZorvexAppDelegate::~ZorvexAppDelegate() {
    if (g_appDelegate == this) g_appDelegate = nullptr;
    if (moduleOrderController_) moduleOrderController_->releaseNavController();
    if (window_ && window_->isKeyWindow()) window_->setRootViewController(nullptr);
}

// ---------------------------------------------------------------- launch

bool ZorvexAppDelegate::didFinishLaunching(ui::Application&, const foundation::Dictionary& launchOptions) {
    notices_ = options_.notices ? std::move(options_.notices) : QMConfigNotification::makeConfigured();
    notices_->setProductType(2);
    notices_->setDelegate(this);

    AppIsActive = false;
    g_appDelegate = this;
    m_pZorvexMainViewCtrl_.reset();
    ResourcePath = foundation::resourcePath();

    initIPadApp();

    auto pending = services::LocalNotification::fromLaunchOptions(launchOptions);
    if (!pending && options_.adoptPendingNotifications)
        pending = services::LocalNotification::fromLaunchOptions(
            services::LocalNotificationCenter::shared().takeLaunchOptions());
    if (pending) routeLocalNotification(*pending);
    return true;
}

void ZorvexAppDelegate::initIPadApp() {
    InstallUserFileReporter();
    RemoveStaleUserFileTemporaries();
    SeedLanguagePacks();
    CreateAppDataFolder();
    std::string error;
    if (!copyDBFromResToDocument(&error)) {
        // The data version file only tells the unit database which content
        // it holds; without it that counts as version 0, so the application
        // goes on rather than stop.
        std::fprintf(stderr, "zorvex: %s\n", error.c_str());
    }
    LoadSettings();
    LoadCurrentLanguage();
    InstallAlertKeyNote();
    InstallKeyboardWords();

    if (options_.installWindowServices) installWindowServices();

    window_ = options_.window ? options_.window : std::make_shared<ui::Window>(ui::Screen::main().bounds());
    m_pZorvexMainViewCtrl_ = std::make_shared<ZorvexMainViewController>(options_.modules);
    window_->setRootViewController(m_pZorvexMainViewCtrl_);
    // Pop-ups (the function and constant lists beside their keys) stay
    // below the status strip, whose page names and buttons remain readable.
    window_->setPopoverTopInset(kStatusStripHeight);
    window_->makeKeyAndVisible();
    // The one mail composer exists from here on.
    (void)sharedMailComposer();
}

void ZorvexAppDelegate::installWindowServices() { InstallShellPresenters(); }

// ---------------------------------------------------------------- life cycle

void ZorvexAppDelegate::didBecomeActive(ui::Application&) {
    // The desktop makes the application active again at every return of the
    // window's focus; the update check and the reminder belong to a start or
    // a return from the background only, or they would come back at every
    // click into the window.
    const bool freshActivation = !activatedSinceForeground_;
    activatedSinceForeground_ = true;
    if (freshActivation)
        StartLanguagePackUpdate(MakeLanguageUpdatePresenter([] {
            if (ZorvexAppDelegate* app = TheAppDelegate())
                if (app->mainViewController()) app->mainViewController()->updateLanguage();
        }));
    AppIsActive = true;
    if (m_pZorvexMainViewCtrl_) m_pZorvexMainViewCtrl_->appDidBecomeActive();
    // The reminder belongs to a start: once, not at each return of the
    // window (a restore after minimising is a return from the background),
    // and never over a screen the user has open.
    // Both wait for the first frame: the alert fades in from nothing, so the
    // first picture is the same without it, and the pages show sooner.
    if (freshActivation && !reminderOffered_) {
        reminderOffered_ = true;
        ui::Application::shared().afterFirstFrame([] {
            ZorvexAppDelegate* app = TheAppDelegate();
            if (!app) return;
            if (!app->pagesCovered()) app->remindTurnOnOffModules();
            // A damaged book is named at start whichever page shows, once.
            if (app->m_pZorvexMainViewCtrl_) app->m_pZorvexMainViewCtrl_->tellStartProblems();
            app->tellUnreadableServerFile();
        });
    }
    foundation::NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification, this);
}

void ZorvexAppDelegate::didEnterBackground(ui::Application&) {
    activatedSinceForeground_ = false;
    AppIsActive = false;
    if (m_pZorvexMainViewCtrl_) m_pZorvexMainViewCtrl_->appWillTerminate();
    SaveSettings();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    centre.post(kNotifyAppDidEnterBackground, this);
    centre.post(kApplicationDidEnterBackgroundNotification, this);
}

bool ZorvexAppDelegate::shouldTerminate(ui::Application& app) {
    ui::Window* window = ui::Window::keyWindow();
    ui::ViewController* screen = window ? ScreenWithUnsavedWork(*window) : nullptr;
    if (!screen) return true;
    // Discard ends the program as the close asked; Keep editing leaves the
    // screen as it was.
    std::weak_ptr<ui::ViewController> asked = screen->weak_from_this();
    AskBeforeTypedWorkGoes(asked, [&app, asked] {
        if (auto shown = asked.lock()) shown->discardUnsavedWork();
        app.terminate();
    });
    return false;
}

void ZorvexAppDelegate::willTerminate(ui::Application&) {
    // What the last saves meet is told at the next start: no alert shows now.
    HoldFileNoticesForTheNextStart();
    // A mail being written when the window closes is not lost.
    if (MailSheetService* mail = mailSheetService()) mail->keepDraftAtClose();
    if (m_pZorvexMainViewCtrl_) m_pZorvexMainViewCtrl_->appWillTerminate();
    SaveSettings();
}

// ---------------------------------------------------------------- notifications

void ZorvexAppDelegate::routeLocalNotification(const services::LocalNotification& notification) {
    if (notification.userInfo.getInt("IndexEventCount") == kEventCounterNotification) {
        if (m_pZorvexMainViewCtrl_)
            m_pZorvexMainViewCtrl_->dateCalculatorController()->handleReceivedNotification(notification.userInfo);
    } else {
        LocalNotificationScheduler::sharedInstance()->handleReceivedNotification(notification);
    }
}

void ZorvexAppDelegate::didReceiveLocalNotification(ui::Application&, const services::LocalNotification& notification) {
    routeLocalNotification(notification);
    if (!AppIsActive) return;
    // Worded now, in the language chosen now, from what the alarm names;
    // an alarm with nothing to say shows no empty box.
    const AlarmWords words = AlarmWordsFor(notification.userInfo, notification.alertBody);
    if (words.message.empty()) return;
    AlertRequest alert;
    alert.title = words.title;
    alert.message = words.message;
    alert.cancelButton = LanguageManager::shared().getText("kOK", "More", "OK");
    alertPresenter().showAlert(std::move(alert));
}

void ZorvexAppDelegate::showNotificationWithInfo(QMConfigNotification&, const foundation::Dictionary&) {
    // Notices of that kind are the client's to show; this application shows
    // none of its own.
}

// ---------------------------------------------------------------- language

void ZorvexAppDelegate::updateLanguage() {
    LoadCurrentLanguage();
    // The font first, so screens rebuilt for the new language already use
    // the one that can show it.
    InterfaceFont = InterfaceFontForLanguage(
        SettingsDictionary ? SettingsDictionary->getString(kSetting_Language, kDefaultLanguage) : kDefaultLanguage);
    foundation::NotificationCenter::defaultCenter().post(kLanguageDidChangeNotification, this);
    if (m_pZorvexMainViewCtrl_) m_pZorvexMainViewCtrl_->updateLanguage();
    LocalNotificationScheduler::sharedInstance()->sayPendingAlarmsAgain();
}

// ---------------------------------------------------------------- quick help

bool ZorvexAppDelegate::shouldShowQuickHelp() const {
    // The pager knows whether the converter's help applies (its converter
    // view on screen); every other module by the catalogue.
    if (m_pZorvexMainViewCtrl_) return m_pZorvexMainViewCtrl_->shouldShowQuickHelp();
    return ModuleHasQuickHelp(CurrentModuleId);
}

void ZorvexAppDelegate::showQuickHelp() {
    if (!shouldShowQuickHelp() || !window_) return;
    auto overlay = std::make_shared<ZR_QuickHelp>(ui::Screen::main().applicationFrame(), CurrentModuleId);
    overlay->setAlpha(0);
    window_->addSubview(overlay);
    ui::View::animate(1.0, [&] { overlay->setAlpha(1); });
}

// ---------------------------------------------------------------- mail

void ZorvexAppDelegate::sendEmail(const std::string& text) {
    foundation::Dictionary info{{MailComposerInfo_Subject, "Zorvex Pro"}, {MailComposerInfo_Body, text}};
    sharedMailComposer().showMailComposerFromViewController(m_pZorvexMainViewCtrl_.get(), info);
}

void ZorvexAppDelegate::sendDataToMail(const std::string& html) {
    foundation::Dictionary info{{MailComposerInfo_Subject, "Zorvex Pro"},
                                {MailComposerInfo_Body, html},
                                {MailComposerInfo_isHTMLBody, true}};
    sharedMailComposer().showMailComposerFromViewController(m_pZorvexMainViewCtrl_.get(), info);
}

// ---------------------------------------------------------------- window lock

void ZorvexAppDelegate::setAnimatedView(std::shared_ptr<ui::View> view) { animatedView_ = std::move(view); }

void ZorvexAppDelegate::removeAnimatedViewFromSuperview() {
    if (!animatedView_) return;
    animatedView_->removeFromSuperview();
    animatedView_->setHidden(false);
    animatedView_.reset();
}

void ZorvexAppDelegate::animationDidStart() {
    foundation::performOnMainThread([this] { preventUserInteraction(); }, true);
}

void ZorvexAppDelegate::animationDidStop(bool finished) {
    // An animation cut short releases the lock too, or the window would
    // stay deaf to touches; only a finished one takes the view away.
    if (finished) removeAnimatedViewFromSuperview();
    foundation::performOnMainThread([this] { allowUserInteraction(); }, true);
}

void ZorvexAppDelegate::preventUserInteraction() {
    if (!window_ || interactionLocked_) return;
    window_->beginIgnoringInteractionEvents();
    interactionLocked_ = true;
}

void ZorvexAppDelegate::allowUserInteraction() {
    if (!window_ || !interactionLocked_) return;
    window_->endIgnoringInteractionEvents();
    interactionLocked_ = false;
}

// ---------------------------------------------------------------- server file

void ZorvexAppDelegate::tellUnreadableServerFile() {
    // Without its addresses every feature that uses the network is off: the
    // user hears which file to mend, rather than find them gone.
    const std::string file = ServerConfig::current().unreadableFile;
    if (file.empty()) return;
    std::fprintf(stderr, "zorvex: cannot read the server addresses from %s\n", file.c_str());
    const LanguageManager& texts = LanguageManager::shared();
    alertPresenter().showAlert(AlertRequest::simple(
        texts.getText("kAlert", "More", "Alert"),
        texts.getText("kServerFileUnreadable", "More",
                      "The server addresses could not be read from this file, so the features that use the "
                      "network are off:") +
            "\n" + file,
        texts.getText("kOK", "More", "OK")));
}

// ---------------------------------------------------------------- modules reminder

bool ZorvexAppDelegate::pagesCovered() const {
    if (!window_ || !m_pZorvexMainViewCtrl_) return false;
    if (m_pZorvexMainViewCtrl_->modalViewController()) return true;
    const ui::View* pages = m_pZorvexMainViewCtrl_->isViewLoaded() ? m_pZorvexMainViewCtrl_->view().get() : nullptr;
    const auto& front = window_->subviews();
    auto it = std::find_if(front.begin(), front.end(), [&](auto& v) { return v.get() == pages; });
    if (it == front.end()) return false;
    // A download's wait indicator is no screen the user opened: it makes room
    // for an alert in front of it, and the reminder would otherwise be lost
    // for the whole start.
    return std::any_of(std::next(it), front.end(), [](auto& v) {
        return !v->isHidden() && v->alpha() > 0 && !dynamic_cast<const ui::WaitIndicatorView*>(v.get());
    });
}

void ZorvexAppDelegate::remindTurnOnOffModules() {
    if (foundation::UserDefaults::standard().boolean(kModuleReminderDontShowAgain)) return;
    const LanguageManager& texts = LanguageManager::shared();
    AlertRequest alert;
    alert.title = texts.getText("kModulesSetting", "Menu", "Modules Setting");
    alert.message = ModulesReminderMessage(
        m_pZorvexMainViewCtrl_ ? static_cast<int>(m_pZorvexMainViewCtrl_->pages().size()) : 0);
    alert.cancelButton = texts.getText("kRemindMeLater", "Menu", "Remind me later");
    alert.otherButtons = {texts.getText("kGoToSettings", "Menu", "Go to [Settings]"),
                          texts.getText("kDontShowAgain", "Menu", "Don't show this again")};
    alert.onDismiss = [](int index) {
        ZorvexAppDelegate* app = TheAppDelegate();
        if (!app) return;
        if (index == 1) app->openModuleOrderFromReminder();
        if (index == 2) {
            auto& defaults = foundation::UserDefaults::standard();
            defaults.setBool(kModuleReminderDontShowAgain, true);
            defaults.synchronize();
        }
    };
    alertPresenter().showAlert(std::move(alert));
}

std::string ModulesReminderMessage(int modulesOn) {
    const LanguageManager& texts = LanguageManager::shared();
    // The counts up to thirteen as words ("No,One,...,Thirteen"), comma-separated in the pack.
    std::vector<std::string> words;
    std::stringstream list(texts.getText("kNumberWords", "Menu",
                                         "No,One,Two,Three,Four,Five,Six,Seven,Eight,Nine,Ten,Eleven,Twelve,Thirteen"));
    for (std::string word; std::getline(list, word, ',');) words.push_back(word);
    modulesOn = std::max(0, modulesOn);
    // With every module on there is none left to turn on: the sentence says
    // so (the count in digits after "All"), and how to turn one off.
    int modules = 0;
    for (int id = 0; id <= kLastModuleId; ++id) modules += IsModuleId(id) ? 1 : 0;
    const bool all = modulesOn >= modules;
    const std::string count = !all && modulesOn < static_cast<int>(words.size())
                                  ? words[static_cast<std::size_t>(modulesOn)]
                                  : std::to_string(modulesOn);
    // "%s" stands where the language puts the count.
    std::string sentence =
        all ? texts.getText("kModulesReminderAll", "Menu",
                            "All %s modules are turned on. You can turn modules off in the [Settings].")
        : modulesOn == 1
            ? texts.getText("kModulesReminderOne", "Menu",
                            "%s module is turned on. You can turn more modules on or off in the [Settings].")
            : texts.getText("kModulesReminderMany", "Menu",
                            "%s modules are turned on. You can turn more modules on or off in the [Settings].");
    if (const auto at = sentence.find("%s"); at != std::string::npos) sentence.replace(at, 2, count);
    return sentence;
}

void ZorvexAppDelegate::openModuleOrderFromReminder() {
    if (!window_ || !window_->rootViewController()) return;
    if (moduleOrderController_) moduleOrderController_->releaseNavController();
    moduleOrderController_ = std::make_shared<ModuleOrderController>();
    moduleOrderController_->setIsAutoSave(false);
    moduleOrderController_->navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        LanguageManager::shared().getText("kBack", "Menu", "Back"), ui::BarButtonItemStyle::Bordered, [](ui::BarButtonItem&) {
            if (ZorvexAppDelegate* app = TheAppDelegate()) app->pressDoneModuleOrder();
        }));
    window_->rootViewController()->presentModalViewController(moduleOrderController_->navController(), true);
}

void ZorvexAppDelegate::pressDoneModuleOrder() {
    if (!moduleOrderController_) return;
    moduleOrderController_->navController()->dismissModalViewController(true);
    moduleOrderController_->reOrder();
    foundation::NotificationCenter::defaultCenter().post(kUpdateStatusBar);
}
