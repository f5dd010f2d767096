// The window side of the shell's services: alerts as alert views, the wait
// indicator of a language-pack update, and the installers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/language_manager.h"
#include "shell/mail_composer.h"
#include "shell/settings_store.h"
#include "shell_screen_test_support.h"
#include "shell_ui/alert_view_presenter.h"
#include "shell_ui/mail_sheet_service.h"
#include "shell_ui/shell_presenters.h"
#include "shell_ui/wait_indicator_screen.h"
#include "ui/alert_view.h"
#include "ui/window.h"

namespace {

using Titles = std::vector<std::string>;

// Collects the titles in index order, so comparing the result checks the order of the buttons as
// well as their texts.
Titles buttonTitles(const ui::AlertView& alert) {
    Titles titles;
    for (int k = 0; k < alert.numberOfButtons(); ++k) titles.push_back(alert.buttonTitleAtIndex(k));
    return titles;
}

// ---------------------------------------------------------------- alerts

class AlertViewPresenterTest : public ShellScreenTest {
protected:
    // The alert presenter is set after the base setup, which installs the recording services; the
    // other way round, the recording one could take its place and no alert view would appear.
    void SetUp() override {
        ShellScreenTest::SetUp();
        loadEnglishSettings();
        setAlertPresenter(std::make_shared<AlertViewPresenter>());
    }
};

TEST_F(AlertViewPresenterTest, AnAlertShowsWithItsTextsButtonsAndTag) {
    AlertRequest request;
    request.title = "Modules Setting";
    request.message = "Some modules are switched off.";
    request.cancelButton = "Remind me later";
    request.otherButtons = {"Go to [Settings]", "Don't show this again"};
    request.tag = 7;
    alertPresenter().showAlert(request);
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->window(), &host->window());
    EXPECT_EQ(alert->title(), "Modules Setting");
    EXPECT_EQ(alert->message(), "Some modules are switched off.");
    // The cancel button comes first in this list, so it has index 0 and the two others follow as 1
    // and 2.
    EXPECT_EQ(buttonTitles(*alert), request.buttons());
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->tag(), 7);
}

// The index onDismiss hears is the button's place in AlertRequest::buttons(),
// with or without a cancel button; an alert without any button gets "OK".
TEST_F(AlertViewPresenterTest, OnDismissHearsTheButtonsIndexOnceTheAlertHasGone) {
    // Each row gives the cancel title, the other titles, the index to press and the titles
    // expected on screen. With "Cannel" and "Yes", pressing 1 means "Yes"; without a cancel title
    // the others start at 0, so pressing 1 in "Rate", "Later" means "Later".
    struct Case {
        std::string cancel;
        Titles others;
        int press;
        Titles expected;
    } cases[] = {
        {"Ok", {}, 0, {"Ok"}},
        {"Cannel", {"Yes"}, 1, {"Cannel", "Yes"}},
        {"", {"Rate", "Later"}, 1, {"Rate", "Later"}},
        {"", {"Rate", "Later"}, 0, {"Rate", "Later"}},
        {"", {}, 0, {"OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected) + " pressing " + std::to_string(c.press));
        // A list rather than a single number, so that a second call of onDismiss would show up as
        // an extra entry.
        std::vector<int> heard;
        AlertRequest request;
        request.title = "t";
        request.cancelButton = c.cancel;
        request.otherButtons = c.others;
        request.onDismiss = [&heard](int index) { heard.push_back(index); };
        alertPresenter().showAlert(request);
        ui::AlertView* alert = ui::AlertView::visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(buttonTitles(*alert), c.expected);
        ASSERT_TRUE(alert->pressButtonAtIndex(c.press));
        // The index is checked only after the dismissal has run its course. The alert must also be
        // gone before the next row, because two rows ask with the same texts and an alert still on
        // screen is not shown twice.
        settle();
        EXPECT_EQ(heard, std::vector<int>{c.press});
        EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    }
}

// Mended: the same question asked again while it was still on screen stacked
// a second, identical alert over the first.
TEST_F(AlertViewPresenterTest, AnAlertAlreadyOnScreenIsNotShownASecondTime) {
    std::vector<std::string> heard;
    // The message and button are the same in every request, so only the title tells one alert from
    // another. The callback copies the tag, since the parameter ends with this call while the
    // callback runs much later.
    auto ask = [&](const std::string& title, const std::string& tag) {
        AlertRequest request = AlertRequest::simple(title, "m", "Ok");
        request.onDismiss = [&heard, tag](int) { heard.push_back(tag); };
        alertPresenter().showAlert(request);
    };
    ask("Modules Setting", "first");
    settle();
    // This request is dropped along with its callback: "again" never appears among the tags heard
    // below.
    ask("Modules Setting", "again");
    ask("Another question", "other");  // a different alert still shows
    settle();
    // The newest alert is in front, and closing it brings back the one beneath. Had the repeated
    // question been stacked as well, a further alert would remain after the two presses.
    ui::AlertView* front = ui::AlertView::visibleAlert();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->title(), "Another question");
    ASSERT_TRUE(front->pressButtonAtIndex(0));
    settle();
    front = ui::AlertView::visibleAlert();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->title(), "Modules Setting");
    ASSERT_TRUE(front->pressButtonAtIndex(0));
    settle();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    // The tags come in the order of closing, not of asking: "other" was asked last but closed
    // first.
    EXPECT_EQ(heard, (std::vector<std::string>{"other", "first"}));
    // Once it has gone, the same alert may come again.
    ask("Modules Setting", "later");
    settle();
    EXPECT_NE(ui::AlertView::visibleAlert(), nullptr);
}

// Dropping the host takes the window away in the middle of the test. The request is then neither
// shown nor answered: onDismiss stays silent, so a caller cannot count on hearing back. The
// teardown resets both members again, which does nothing when they are already empty.
TEST_F(AlertViewPresenterTest, WithoutAKeyWindowNothingShows) {
    int heard = 0;
    AlertRequest request = AlertRequest::simple("t", "m", "Ok");
    request.onDismiss = [&heard](int) { ++heard; };
    root.reset();
    host.reset();
    alertPresenter().showAlert(request);
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(heard, 0);
}

// ---------------------------------------------------------------- language update

class WaitIndicatorScreenTest : public ShellScreenTest {
protected:
    // The English texts are loaded before the setting changes to German, and nothing is reloaded
    // here. The indicator therefore still speaks English, and German texts appear only once a
    // finished update has loaded the chosen language.
    void SetUp() override {
        ShellScreenTest::SetUp();
        loadEnglishSettings();
        setAlertPresenter(std::make_shared<AlertViewPresenter>());
        SettingsDictionary->set(kSetting_Language, "German");
    }
    // These members are built with the fixture, before SetUp() has made the window, and destroyed
    // after TearDown() has dropped it. The presenter comes last because it is given the screen and
    // its callback counts in reloads.
    std::shared_ptr<WaitIndicatorScreen> screen = std::make_shared<WaitIndicatorScreen>();
    int reloads = 0;
    LanguageUpdatePresenter presenter{screen, [this] { ++reloads; }};
};

TEST_F(WaitIndicatorScreenTest, TheIndicatorShowsCentredOverTheLockedWindow) {
    presenter.notifyNeedUpdateChannelListFromServer();
    ui::WaitIndicatorView* wait = screen->waitUpdatingView();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->superview(), &host->window());
    // The centre is at 60 + 200 / 2 = 160 across and 150 + 180 / 2 = 240 down, the middle of a 320
    // by 480 area.
    EXPECT_EQ(wait->frame(), ui::Rect(60, 150, 200, 180));
    EXPECT_EQ(wait->label()->text(), "Languages pack is updating...");
    EXPECT_TRUE(wait->indicator()->isAnimating());
    EXPECT_TRUE(host->window().isIgnoringInteractionEvents());
    // The fade must be over by 0.2 on the virtual clock, so the picture shows the indicator at
    // full strength. The picture is only written, not compared with another.
    host->advance(0.2);
    EXPECT_DOUBLE_EQ(wait->presentationAlpha(), 1);
    EXPECT_TRUE(host->writeSnapshot(snapshotFolder() + "/language-update-480.png"));
}

TEST_F(WaitIndicatorScreenTest, TheFinishRemovesItUnlocksAlertsAndReloads) {
    presenter.notifyNeedUpdateChannelListFromServer();
    host->advance(0.2);
    // An argument of 1 reports success and leads to the alert and the reload; the next test passes
    // 0 and gets neither.
    presenter.notifyFinishUpdateChannelListFromServer(1);
    EXPECT_EQ(screen->waitUpdatingView(), nullptr);
    // The screen forgetting its indicator is not enough: the window's own subviews are searched
    // too, for a view left behind.
    for (const auto& view : host->window().subviews()) EXPECT_EQ(dynamic_cast<ui::WaitIndicatorView*>(view.get()), nullptr);
    EXPECT_FALSE(host->window().isIgnoringInteractionEvents());
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    // Worded in the pack just loaded: the user chose German.
    EXPECT_EQ(alert->title(), "Sprachpaket");
    EXPECT_EQ(alert->message(), "Ihr Sprachpaket wurde aktualisiert.");
    EXPECT_EQ(buttonTitles(*alert), Titles{"OK"});
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Sprache");
    // The window takes touches again: the alert's button closes it.
    host->advance(0.5);
    // The tap goes in through the host, not straight to the alert as pressButtonAtIndex() does, so
    // it depends on the window accepting touches.
    ASSERT_TRUE(host->tap(alert->buttonView(0)));
    settle();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
}

// Failure must still release the window, or the user would be left with an application that
// ignores touches.
TEST_F(WaitIndicatorScreenTest, AFailedUpdateOnlyTakesTheIndicatorAway) {
    presenter.notifyNeedUpdateChannelListFromServer();
    presenter.notifyFinishUpdateChannelListFromServer(0);
    EXPECT_EQ(screen->waitUpdatingView(), nullptr);
    EXPECT_FALSE(host->window().isIgnoringInteractionEvents());
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(reloads, 0);
}

// The lock is the screen's own: counted once however often it is asked
// for, never taking away someone else's, and given back when the screen goes.
TEST_F(WaitIndicatorScreenTest, TheWindowLockIsHeldOnceAndGivenBack) {
    ui::Window& window = host->window();
    screen->setWindowInteraction(false);
    screen->setWindowInteraction(false);
    screen->setWindowInteraction(true);
    EXPECT_FALSE(window.isIgnoringInteractionEvents());
    screen->setWindowInteraction(true);  // nothing to give back
    // Shows that the spare release above did not reach the window: one end too many would be
    // cancelled out by this begin, and the window would not be locked.
    window.beginIgnoringInteractionEvents();
    EXPECT_TRUE(window.isIgnoringInteractionEvents());
    window.endIgnoringInteractionEvents();

    // Two locks are held after the screen adds its own, and one after it lets go, so the window
    // must still ignore touches until the outside holder ends its lock.
    window.beginIgnoringInteractionEvents();  // someone else's lock
    screen->setWindowInteraction(false);
    screen->setWindowInteraction(true);
    EXPECT_TRUE(window.isIgnoringInteractionEvents());
    window.endIgnoringInteractionEvents();

    {
        // Leaving the block destroys this screen while it holds both the lock and an indicator,
        // without any call to release them. Both must be gone afterwards.
        WaitIndicatorScreen dropped;
        dropped.setWindowInteraction(false);
        dropped.showWaitIndicator("Languages pack is updating...");
        EXPECT_TRUE(window.isIgnoringInteractionEvents());
    }
    EXPECT_FALSE(window.isIgnoringInteractionEvents());
    for (const auto& view : window.subviews()) EXPECT_EQ(dynamic_cast<ui::WaitIndicatorView*>(view.get()), nullptr);
}

TEST_F(WaitIndicatorScreenTest, ASecondIndicatorReplacesTheFirst) {
    screen->showWaitIndicator("one");
    screen->showWaitIndicator("two");
    int shown = 0;
    // Goes through the window's subviews rather than asking the screen, which hands out one
    // indicator and could not reveal a first one still on display.
    for (const auto& view : host->window().subviews())
        if (auto* wait = dynamic_cast<ui::WaitIndicatorView*>(view.get())) {
            ++shown;
            EXPECT_EQ(wait->label()->text(), "two");
        }
    EXPECT_EQ(shown, 1);
}

// ---------------------------------------------------------------- installers

TEST_F(AlertViewPresenterTest, TheInstallerPutsAlertsAndTheMailSheetOnScreen) {
    // Cleared beforehand so that the service found below can only come from the installer, and
    // cleared again at the end so that it does not stay set for later tests.
    setMailSheetService(nullptr);
    InstallShellPresenters();
    EXPECT_NE(dynamic_cast<AlertViewPresenter*>(&alertPresenter()), nullptr);
    EXPECT_NE(dynamic_cast<MailComposeSheetService*>(mailSheetService()), nullptr);
    // This presenter is made without being given a screen, so locking and unlocking the window
    // shows that it has a working one. Finishing with 0 avoids the alert and the reload.
    auto presenter = MakeLanguageUpdatePresenter([] {});
    presenter->notifyNeedUpdateChannelListFromServer();
    EXPECT_TRUE(host->window().isIgnoringInteractionEvents());
    presenter->notifyFinishUpdateChannelListFromServer(0);
    EXPECT_FALSE(host->window().isIgnoringInteractionEvents());
    setMailSheetService(nullptr);
}

}  // namespace
