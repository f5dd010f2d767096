// Start-up, the life cycle and the services of the application delegate.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/module_order_controller.h"
#include "app/quick_help_view.h"
#include "app/startup_files.h"
#include "shell_ui/mail_sheet_service.h"
#include "services/mail_compose_view_controller.h"
#include "app_test_support.h"
#include "foundation/background_saves.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "foundation/user_defaults.h"
#include "datecalc/local_notification_scheduler.h"
#include "services/local_notification_center.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/alert_view.h"
#include "ui/application.h"

using foundation::Dictionary;

namespace {

class StartupTest : public AppTest {};

TEST_F(StartupTest, FirstLaunchIntoAnEmptyRootPreparesEverything) {
    launch();
    const std::string caches = foundation::applicationCachesPath();
    EXPECT_TRUE(foundation::fileExists(caches + "/languages/English.plist"));
    EXPECT_TRUE(foundation::fileExists(caches + "/languages/languages_config.plist"));
    EXPECT_TRUE(foundation::directoryExists(foundation::appDataPath()));
    EXPECT_EQ(foundation::readFileText(foundation::applicationDocumentsPath() + "/version.txt"),
              foundation::readFileText(foundation::resourcePath() + "/data/version.txt"));
    EXPECT_EQ(pager().pages(), (std::vector<int>{12, 13, 11, 9, 0, 8, 6, 7}));
    EXPECT_EQ(CurrentModuleId, 9);
    EXPECT_EQ(pager().currentPageIndex(), 3);
    // The window shows the pager, and the basic page hosts its controller.
    EXPECT_EQ(host->window().rootViewController().get(), &pager());
    ModuleView* page = pager().pageDisplayedAtIndex(3);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->moduleController(), nullptr);
    EXPECT_EQ(static_cast<ZRModuleController*>(page->moduleController())->moduleId(), 9);
    EXPECT_TRUE(AppIsActive);
    // The strip names the pages and highlights the basic calculator.
    EXPECT_EQ(pager().statusBar()->names().size(), 8u);
    EXPECT_EQ(pager().statusBar()->currentIndex(), 3u);
}

TEST_F(StartupTest, AnExistingVersionFileIsNeverReplaced) {
    foundation::writeFileAtomically(foundation::applicationDocumentsPath() + "/version.txt", std::string_view("7\n"));
    launch();
    EXPECT_EQ(InstalledDataVersion(), 7);
}

// Mended: a failed copy of data/version.txt stopped the application.
TEST_F(StartupTest, AMissingDataVersionFileDoesNotStopTheStart) {
    foundation::TemporaryFolder bundle("zorvex-bundle");
    std::filesystem::copy(foundation::resourcePath() + "/languages", bundle.path() / "languages");
    foundation::setResourcePathOverride(bundle.path());
    launch();
    EXPECT_FALSE(foundation::fileExists(foundation::applicationDocumentsPath() + "/version.txt"));
    EXPECT_EQ(InstalledDataVersion(), 0);
    EXPECT_EQ(CurrentModuleId, 9);
    EXPECT_TRUE(pager().isViewLoaded());
}

TEST(DataVersion, ReadsTheLeadingDigits) {
    foundation::TemporaryFolder home("zorvex-version");
    foundation::ScopedHomeRoot useHome(home.path());
    const std::string file = foundation::applicationDocumentsPath() + "/version.txt";
    struct Case {
        const char* text;
        long long version;
    };
    for (const Case& c : {Case{"12\n", 12}, Case{"  3", 3}, Case{"4a", 4}, Case{"abc", 0}, Case{"", 0},
                          Case{"99999999999999999999999", 0}}) {
        foundation::writeFileAtomically(file, std::string_view(c.text));
        EXPECT_EQ(InstalledDataVersion(), c.version) << '"' << c.text << '"';
    }
    foundation::removeItem(file);
    EXPECT_EQ(InstalledDataVersion(), 0);
}

TEST_F(StartupTest, EnteringTheBackgroundSavesTheModulesInOrderAndWritesTheSettings) {
    writeAllModulesOn();
    launch();
    // Make every controller, then leave the date page current.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) pager().moduleControllerForModuleID(id);
    pager().displayModule(7);
    host->advance(0.1);
    log->clear();
    int backgroundPosts = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        nullptr, kNotifyAppDidEnterBackground, [&](const foundation::Notification&) { ++backgroundPosts; });

    host->enterBackground();
    EXPECT_EQ(log->entries, (std::vector<std::string>{
                                "Finance.saveData", "Base Conversion.saveData", "Statistics.saveData",
                                "Graph.saveData", "Equation Solver.saveData", "Scientific.saveData", "Basic.saveData",
                                "Date & Time.saveSettingDateCalc", "Formula.saveData", "Date & Time.turnoffTimer"}));
    EXPECT_EQ(backgroundPosts, 1);
    EXPECT_FALSE(AppIsActive);
    auto saved = foundation::readDictionary(foundation::appDataPath() + "/settings.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getInt("kSetting_CurrentModul"), 7);
    EXPECT_TRUE(foundation::fileExists(foundation::appDataPath() + "/skinSettings.dat"));
}

TEST_F(StartupTest, TerminatingSavesWithoutPostingTheBackgroundNotification) {
    launch();
    pager().displayModule(0);
    int backgroundPosts = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        nullptr, kNotifyAppDidEnterBackground, [&](const foundation::Notification&) { ++backgroundPosts; });
    log->clear();
    host->terminate();
    EXPECT_EQ(backgroundPosts, 0);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"Scientific.saveData", "Basic.saveData"}));
    EXPECT_TRUE(AppIsActive);  // terminating does not change it
    auto saved = foundation::readDictionary(foundation::appDataPath() + "/settings.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getInt("kSetting_CurrentModul"), 0);
}

TEST_F(StartupTest, ALaunchNotificationOfTheEventCountersGoesToTheDateModuleWithoutAnAlert) {
    services::LocalNotification n;
    n.alertBody = "Holiday";
    n.userInfo = Dictionary{{"IndexEventCount", "20581"}, {"NameSoundEvent", "bell"}, {"Time_Event", 10}};
    Dictionary options{{std::string(services::kLaunchOptionsLocalNotificationKey), n.toDictionary()}};
    launch(options);
    EXPECT_EQ(log->count("Date & Time.handleReceivedNotification:bell"), 1u);
    for (const AlertRequest& a : alerts->shown()) EXPECT_NE(a.message, "Holiday");
}

TEST_F(StartupTest, NotificationsWhileRunningAreRoutedAndAlertedOnlyWhileActive) {
    launch();
    alerts->clear();
    auto& app = ui::Application::shared();

    services::LocalNotification counter;
    counter.alertBody = "Event is due";
    counter.userInfo = Dictionary{{"IndexEventCount", 20581}, {"NameSoundEvent", ""}};
    delegate->didReceiveLocalNotification(app, counter);
    EXPECT_EQ(log->count("Date & Time.handleReceivedNotification:"), 1u);
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Alert");
    EXPECT_EQ(alerts->visible()[0].message, "Event is due");
    EXPECT_EQ(alerts->visible()[0].buttons(), (std::vector<std::string>{"OK"}));
    alerts->press(0);

    services::LocalNotification timer;
    timer.alertBody = "Timer";
    timer.userInfo = Dictionary{{"index", 3}};
    services::LocalNotificationCenter::shared().setApplicationIconBadgeNumber(4);
    delegate->didReceiveLocalNotification(app, timer);
    // The scheduler took the timer's alarm: it clears the badge.
    EXPECT_EQ(services::LocalNotificationCenter::shared().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(alerts->visible().size(), 1u);
    alerts->press(0);

    host->enterBackground();
    delegate->didReceiveLocalNotification(app, timer);
    EXPECT_TRUE(alerts->visible().empty());
}

// Mended: the reminder came back at every return from the background (each
// restore of a minimised window); it belongs to a start, once.
TEST_F(StartupTest, TheModulesReminderComesOncePerStartUntilToldOtherwise) {
    launch({}, /*dismissReminder=*/false);
    ASSERT_EQ(alerts->visible().size(), 1u);
    const AlertRequest& reminder = alerts->visible()[0];
    EXPECT_EQ(reminder.title, "Modules Setting");
    // Mended: it spoke of five modules whatever the number.
    EXPECT_EQ(reminder.message,
              "Eight modules are turned on. You can turn more modules on or off in the [Settings].");
    EXPECT_EQ(reminder.buttons(),
              (std::vector<std::string>{"Remind me later", "Go to [Settings]", "Don't show this again"}));
    alerts->press(0);  // remind me later
    host->enterBackground();
    host->enterForeground();
    EXPECT_TRUE(alerts->visible().empty());
    EXPECT_EQ(alerts->shown().size(), 1u);

    // The next start reminds again, until told otherwise.
    TearDown();
    SetUp();
    launch({}, /*dismissReminder=*/false);
    ASSERT_EQ(alerts->visible().size(), 1u);
    alerts->press(2);  // don't show this again
    EXPECT_TRUE(foundation::UserDefaults::standard().boolean(kModuleReminderDontShowAgain));
    TearDown();
    SetUp();
    launch({}, /*dismissReminder=*/false);
    EXPECT_TRUE(alerts->visible().empty());
}

// The reminder waits for the first frame, which then shows sooner: the
// launch builds the pages and no alert, and the first picture is the one the
// alert, fading in from nothing, would have left as it was.
TEST_F(StartupTest, TheRemindersFirstFrameIsDrawnBeforeTheReminderIsBuilt) {
    // The real pages and the alert drawn on the window, as the program shows them.
    useRecordingControllers = false;
    windowServices = true;
    launchBeforeTheFirstTurn();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    const gfx::Image first = host->snapshot();
    host->runPending();
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr);
    const gfx::Image withTheAlertAtItsStart = host->snapshot();
    ASSERT_EQ(first.pixelWidth(), withTheAlertAtItsStart.pixelWidth());
    ASSERT_EQ(first.pixelHeight(), withTheAlertAtItsStart.pixelHeight());
    int differing = 0;
    for (int y = 0; y < first.pixelHeight(); ++y)
        for (int x = 0; x < first.pixelWidth(); ++x)
            if (first.pixel(x, y) != withTheAlertAtItsStart.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    // Then it fades in over the page as before, and reads as the reminder.
    host->advance(0.5);
    const std::string shown = dumpText();
    EXPECT_NE(shown.find("Modules Setting"), std::string::npos) << shown;
    const gfx::Image faded = host->snapshot();
    EXPECT_NE(faded.pixel(faded.pixelWidth() / 2, faded.pixelHeight() / 2),
              first.pixel(first.pixelWidth() / 2, first.pixelHeight() / 2));
}

// Mended: every return of the window's focus counted as a new activation, so
// the reminder came back (and stacked) at each click into the window.
TEST_F(StartupTest, FocusCyclesAreNoNewActivation) {
    launch({}, /*dismissReminder=*/false);
    ASSERT_EQ(alerts->shown().size(), 1u);
    int activations = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        nullptr, kApplicationDidBecomeActiveNotification, [&](const foundation::Notification&) { ++activations; });
    for (int cycle = 0; cycle < 2; ++cycle) {
        host->loseFocus();
        host->regainFocus();
    }
    EXPECT_EQ(activations, 2);  // screens still hear each return of the focus
    EXPECT_EQ(alerts->shown().size(), 1u);
    alerts->press(0);  // remind me later
    host->loseFocus();
    host->regainFocus();
    EXPECT_TRUE(alerts->visible().empty());
    // A return from the background (a restore of the minimised window) is a
    // new activation, but no new start: the reminder stays away.
    host->enterBackground();
    host->enterForeground();
    EXPECT_EQ(alerts->shown().size(), 1u);
}

TEST(ModulesReminder, StatesTheRealNumber) {
    LanguageManager::shared().loadLanguage("");  // English, whatever a test before left
    EXPECT_EQ(ModulesReminderMessage(1), "One module is turned on. You can turn more modules on or off in the [Settings].");
    EXPECT_EQ(ModulesReminderMessage(5).substr(0, 24), "Five modules are turned ");
    EXPECT_EQ(ModulesReminderMessage(12).substr(0, 7), "Twelve ");
    EXPECT_EQ(ModulesReminderMessage(13).substr(0, 7), "All 13 ");
}

// Mended: the first start's reminder read "turn on/off  more modules" (two
// blanks) and invited more modules with all thirteen on. Read from the
// alert the window draws: a first start (eight modules on) invites more,
// and with every module on it says so and tells how to turn one off, in
// English and in German.
TEST_F(StartupTest, TheRemindersSentenceFitsTheModulesTurnedOn) {
    windowServices = true;
    int round = 0;
    inEnglishShortAndGermanTall([&] {
        const bool german = round++ == 1;  // English first, then German
        const std::string some = german ? "Acht Module sind eingeschaltet. In den [Einstellungen] lassen sich weitere "
                                          "Module ein- und ausschalten."
                                        : "Eight modules are turned on. You can turn more modules on or off in the "
                                          "[Settings].";
        const std::string all = german ? "Alle 13 Module sind eingeschaltet. In den [Einstellungen] lassen sich Module "
                                         "ausschalten."
                                       : "All 13 modules are turned on. You can turn modules off in the [Settings].";
        for (const bool everyModule : {false, true}) {
            SCOPED_TRACE(everyModule ? "every module on" : "a first start");
            if (everyModule) {
                startOverInAnEmptyHome();
                chooseLanguageBeforeLaunch(german ? "German" : "English");
                writeAllModulesOn();
            }
            launch({}, /*dismissReminder=*/false);
            host->advance(0.5);
            EXPECT_NE(viewLabelled(everyModule ? all : some), nullptr) << dumpText();
        }
    });
}

TEST_F(StartupTest, TheReminderOpensTheOrderPageWhoseBackButtonSavesAndRebuilds) {
    launch({}, /*dismissReminder=*/false);
    alerts->press(1);  // go to settings
    host->finishAnimations();
    ModuleOrderController* order = delegate->moduleOrderController();
    ASSERT_NE(order, nullptr);
    EXPECT_FALSE(order->isAutoSave());
    EXPECT_EQ(pager().modalViewController(), order->navController().get());
    // Switch the tip calculator off, then go back.
    const int tipRow = order->rowOfItem(8);
    ASSERT_GE(tipRow, 0);
    host->window().renderFrame();
    auto cell = order->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(tipRow, 0));
    ASSERT_NE(cell, nullptr);
    auto* rowSwitch = dynamic_cast<ui::Switch*>(cell->accessoryView());
    ASSERT_NE(rowSwitch, nullptr);
    rowSwitch->setOn(false);
    order->switchOnOffShowQuickBtn(*rowSwitch);
    // The switch is on disk as it changes (handed to the disk worker, waited
    // for here); the pages follow only when the order page is left.
    foundation::finishBackgroundSaves();
    const auto kept = foundation::readArray(MenuOptionsPath());
    ASSERT_TRUE(kept);
    const auto tipEntry = std::find_if(kept->begin(), kept->end(), [](const foundation::Value& entry) {
        return entry.asDictionary() && entry.asDictionary()->getInt("id") == 8;
    });
    ASSERT_NE(tipEntry, kept->end());
    EXPECT_FALSE(tipEntry->asDictionary()->getBool(kMenuItemStatesKey));
    EXPECT_EQ(pager().pages(), (std::vector<int>{12, 13, 11, 9, 0, 8, 6, 7}));
    delegate->pressDoneModuleOrder();
    host->finishAnimations();
    EXPECT_TRUE(foundation::fileExists(MenuOptionsPath()));
    EXPECT_EQ(pager().pages(), (std::vector<int>{12, 13, 11, 9, 0, 6, 7}));
    EXPECT_EQ(pager().statusBar()->names().size(), 7u);
}

TEST_F(StartupTest, QuickHelpShowsOnlyForModulesThatHaveIt) {
    launch();
    struct Case {
        int module;
        bool shown;
    };
    for (const Case& c : {Case{9, true}, Case{0, true}, Case{11, true}, Case{7, true}, Case{6, true}, Case{8, false},
                          Case{12, false}, Case{13, false}}) {
        pager().displayModule(c.module);
        EXPECT_EQ(delegate->shouldShowQuickHelp(), c.shown) << c.module;
        EXPECT_EQ(pager().statusBar()->helpButton()->isHidden(), !c.shown) << c.module;
        const size_t before = host->window().subviews().size();
        delegate->showQuickHelp();
        const size_t after = host->window().subviews().size();
        EXPECT_EQ(after, before + (c.shown ? 1 : 0)) << c.module;
        if (c.shown) host->window().subviews().back()->removeFromSuperview();
    }
    // The converter's help stays with its converter view too.
    pager().displayModule(6);
    ZRUnitConverterController* converter = pager().unitConverterController();
    ASSERT_NE(converter, nullptr);
    for (std::size_t row = 0; row < converter->tableDataArray().size(); ++row)
        if (converter->tableDataArray().at(row).asDictionary()->getString("name") == "Length") converter->chooseRow(static_cast<int>(row));
    host->finishAnimations();
    EXPECT_TRUE(delegate->shouldShowQuickHelp());
    EXPECT_FALSE(pager().statusBar()->helpButton()->isHidden());
}

TEST_F(StartupTest, ALanguageChangeReloadsThePackAndRenamesTheStrip) {
    launch();
    SettingsDictionary->set(kSetting_Language, "German");
    delegate->updateLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kSettings", "Settings"), "Einstellungen");
    const auto& names = pager().statusBar()->names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Wissenschaftlich"), names.end());
    EXPECT_EQ(pager().statusBar()->currentIndex(), 3u);
}

// Mended: a damaged cached pack, or a language with no pack, left every
// label of every screen blank, and the next start the same.
class DamagedLanguageStartTest : public StartupTest {
protected:
    void startWith(const char* language, bool damageEnglish) {
        const std::string caches = foundation::applicationCachesPath() + "/languages";
        ASSERT_TRUE(foundation::createDirectories(caches));
        // The same version as the bundle's, so seeding alone would keep the damage.
        ASSERT_TRUE(foundation::copyItem(foundation::resourcePath() + "/languages/languages_config.plist",
                                         caches + "/languages_config.plist"));
        if (damageEnglish) {
            ASSERT_TRUE(foundation::writeFileAtomically(caches + "/English.plist", std::string_view("<plist><di")));
        }
        ASSERT_TRUE(foundation::createDirectories(foundation::appDataPath()));
        ASSERT_TRUE(foundation::writePropertyList(foundation::appDataPath() + "/" + kSettingsFileName,
                                                  Dictionary{{kSetting_Language, language}}));
        launch();
        EXPECT_EQ(SettingsDictionary->getString(kSetting_Language), language);
        const auto& names = pager().statusBar()->names();
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) EXPECT_FALSE(name.empty());
        EXPECT_EQ(LanguageManager::shared().getText("kSettings", "Settings"), "Settings");
    }
};

TEST_F(DamagedLanguageStartTest, ADamagedEnglishPack) { startWith("English", true); }
TEST_F(DamagedLanguageStartTest, AnUnknownLanguage) { startWith("Klingon", false); }
TEST_F(DamagedLanguageStartTest, AnUnknownLanguageAndADamagedEnglishPack) { startWith("Klingon", true); }

TEST_F(StartupTest, ResultMailsGoOutWithTheProductSubject) {
    launch();
    delegate->sendEmail("1+1 = 2");
    ASSERT_EQ(urls->opened().size(), 1u);
    EXPECT_NE(urls->opened()[0].find("subject=Zorvex%20Pro"), std::string::npos);
    EXPECT_NE(urls->opened()[0].find("1%2B1%20%3D%202"), std::string::npos);
}

TEST_F(StartupTest, TheWindowLockHoldsWhileAViewSlidesOut) {
    launch();
    auto sliding = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
    host->window().addSubview(sliding);
    sliding->setHidden(true);
    delegate->setAnimatedView(sliding);
    delegate->animationDidStart();
    EXPECT_TRUE(host->window().isIgnoringInteractionEvents());
    // An unfinished slide releases the lock but leaves the view.
    delegate->animationDidStop(false);
    EXPECT_FALSE(host->window().isIgnoringInteractionEvents());
    EXPECT_NE(sliding->superview(), nullptr);
    delegate->animationDidStart();
    delegate->animationDidStop(true);
    EXPECT_FALSE(host->window().isIgnoringInteractionEvents());
    EXPECT_EQ(sliding->superview(), nullptr);
    EXPECT_FALSE(sliding->isHidden());
    EXPECT_EQ(delegate->animatedView(), nullptr);
}

}  // namespace

namespace {

TEST_F(StartupTest, TheMailSheetOpensOverTheScreenAndReportsItsOutcome) {
    launch();
    alerts->clear();
    auto service = std::make_shared<MailComposeSheetService>();
    setMailSheetService(service);
    delegate->sendDataToMail("<b>42</b>");
    host->finishAnimations();
    services::MailComposeViewController* sheet = service->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(pager().modalViewController(), static_cast<ui::ViewController*>(sheet));
    EXPECT_EQ(sheet->message().subject, "Zorvex Pro");
    sheet->cancel();
    sheet->deleteDraft();
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_EQ(pager().modalViewController(), nullptr);
    EXPECT_TRUE(alerts->shown().empty());  // cancelled: no alert
    setMailSheetService(nullptr);
}

}  // namespace
