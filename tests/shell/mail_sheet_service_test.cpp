// The mail composer over the real mail sheet in a headless window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/mail_compose_view_controller.h"
#include "shell/language_manager.h"
#include "shell/mail_composer.h"
#include "shell_screen_test_support.h"
#include "shell_ui/alert_view_presenter.h"
#include "shell_ui/mail_sheet_service.h"
#include "ui/alert_view.h"
#include "ui/window.h"

using foundation::Dictionary;

namespace {

// Stands in for a screen that handles its own outcome. The list shows how often it was told as
// well as what, so a doubled or early report is noticed.
class RecordingController : public MailComposeDelegate {
public:
    void mailComposeControllerDidFinish(MailComposeResult result) override { results.push_back(result); }
    std::vector<MailComposeResult> results;
};

class MailSheetServiceTest : public ShellScreenTest {
protected:
    // The real alert presenter and sheet service are installed after the base set-up, so they
    // replace what it put in place and alerts become views that the tests can find and press.
    void SetUp() override {
        ShellScreenTest::SetUp();
        loadEnglishSettings();
        setAlertPresenter(std::make_shared<AlertViewPresenter>());
        setMailSheetService(service);
    }
    // Both references to the service are dropped while the window still exists, because a service
    // that goes away takes its open sheet off the screen. The base tear-down has to come last.
    void TearDown() override {
        setMailSheetService(nullptr);
        service.reset();
        ShellScreenTest::TearDown();
    }
    static Dictionary mail(const std::string& subject) {
        return Dictionary{{MailComposerInfo_Subject, subject},
                          {MailComposerInfo_ToRecipients, "someone@example.org"},
                          {MailComposerInfo_Body, "1 + 1 = 2"}};
    }
    // The sheet on screen, once it has slid in.
    services::MailComposeViewController& openSheet(MailComposeDelegate* controller, const Dictionary& info) {
        composer.showMailComposerFromViewController(controller, info);
        settle();
        EXPECT_NE(service->sheet(), nullptr);
        return *service->sheet();
    }
    // The view is asked for only once it is loaded, so a sheet without a view simply counts as not
    // on screen.
    bool onScreen(services::MailComposeViewController& sheet) {
        return sheet.isViewLoaded() && sheet.view()->window() == &host->window();
    }
    // A folder that does not exist yet counts as empty; iterating over it would throw. The drafts
    // folder may be absent before the first draft is saved.
    static size_t filesIn(const std::filesystem::path& folder) {
        if (!std::filesystem::is_directory(folder)) return 0;
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    std::shared_ptr<MailComposeSheetService> service = std::make_shared<MailComposeSheetService>();
    QMMailComposer composer;
};

TEST_F(MailSheetServiceTest, TheSheetOpensOverTheScreenWithTheMail) {
    EXPECT_TRUE(service->canSendMail());
    services::MailComposeViewController& sheet = openSheet(nullptr, mail("Zorvex Pro"));
    EXPECT_TRUE(onScreen(sheet));
    EXPECT_EQ(sheet.presentingViewController(), root.get());
    // The sheet has a message type of its own, with a list named to instead of toRecipients, so
    // these checks cover the translation between the two.
    const services::MailMessage m = sheet.message();
    EXPECT_EQ(m.subject, "Zorvex Pro");
    EXPECT_EQ(m.to, std::vector<std::string>{"someone@example.org"});
    EXPECT_TRUE(m.cc.empty());
    EXPECT_EQ(m.body, "1 + 1 = 2");
    EXPECT_TRUE(urls->opened().empty());
}

// Every outcome closes the sheet first; the composer's own report then
// alerts for sent and failed mail only.
TEST_F(MailSheetServiceTest, EachOutcomeClosesTheSheetThenReports) {
    using Sheet = services::MailComposeViewController;
    struct Case {
        const char* name;
        void (*act)(Sheet&);
        MailComposeResult result;
        const char* alertMessage;  // nullptr: no alert
        // Gives the folder in which the outcome leaves one new file, or nullptr if it is not
        // checked for files.
        std::filesystem::path (*folder)();
    } cases[] = {
        {"send", [](Sheet& s) { s.send(); }, MailComposeResult::Sent, QMMailComposer::kSentMessage, nullptr},
        {"delete draft", [](Sheet& s) { s.deleteDraft(); }, MailComposeResult::Cancelled, nullptr, nullptr},
        {"save draft", [](Sheet& s) { s.saveDraft(); }, MailComposeResult::Saved, nullptr, &Sheet::draftsFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each outcome runs twice, first with a controller that must hear it and then with the
        // composer reporting for itself.
        for (bool ownReport : {false, true}) {
            RecordingController controller;
            Sheet& sheet = openSheet(ownReport ? nullptr : &controller, mail(c.name));
            // The service lets go of the sheet once it has closed, yet the sheet is still examined
            // after that, so the test holds its own reference.
            auto keep = sheet.shared_from_this();
            // Counted anew in each round because drafts pile up: the second save starts with the
            // first one's file, and only the difference of one is fixed.
            const size_t before = c.folder ? filesIn(c.folder()) : 0;
            c.act(sheet);
            EXPECT_TRUE(controller.results.empty());  // not before the sheet has gone
            settle();
            EXPECT_FALSE(onScreen(sheet));
            EXPECT_EQ(service->sheet(), nullptr);
            if (c.folder) {
                EXPECT_EQ(filesIn(c.folder()), before + 1);
            }
            ui::AlertView* alert = ui::AlertView::visibleAlert();
            if (ownReport && c.alertMessage) {
                ASSERT_NE(alert, nullptr);
                EXPECT_EQ(alert->title(), LanguageManager::shared().getText("kMailComposer", "More"));
                EXPECT_EQ(alert->message(), c.alertMessage);
                // The alert is dismissed before the next round, which may expect no visible alert
                // at all, as "delete draft" does after "send".
                alert->pressButtonAtIndex(0);
                settle();
            } else {
                EXPECT_EQ(alert, nullptr);
            }
            if (!ownReport) {
                EXPECT_EQ(controller.results, std::vector<MailComposeResult>{c.result});
            }
        }
    }
}

TEST_F(MailSheetServiceTest, ASecondMailReplacesTheSheetOfTheFirst) {
    RecordingController first, second;
    services::MailComposeViewController& one = openSheet(&first, mail("first"));
    // Keeps the first sheet alive after it is replaced, so that it can be examined and even be
    // told to delete its draft below.
    auto keepOne = one.shared_from_this();
    services::MailComposeViewController& two = openSheet(&second, mail("second"));
    EXPECT_NE(&one, &two);
    EXPECT_FALSE(onScreen(one));
    EXPECT_TRUE(onScreen(two));
    // The second sheet is presented by the root controller, not stacked on the first one.
    EXPECT_EQ(two.presentingViewController(), root.get());
    EXPECT_EQ(two.message().subject, "second");
    // Being replaced counts as a cancel for the first mail, and its own controller hears that, not
    // the second one.
    EXPECT_EQ(first.results, std::vector<MailComposeResult>{MailComposeResult::Cancelled});
    EXPECT_TRUE(second.results.empty());
    // The first sheet reports nothing more.
    one.deleteDraft();
    settle();
    EXPECT_EQ(first.results.size(), 1u);
    EXPECT_TRUE(onScreen(two));
}

TEST_F(MailSheetServiceTest, WithNoScreenToShowItOnTheMailGoesAsALink) {
    // Without a root controller there is nothing to present from, so the service says it cannot
    // send and the composer falls back to the link.
    host->window().setRootViewController(nullptr);
    EXPECT_FALSE(service->canSendMail());
    composer.showMailComposerFromViewController(nullptr, mail("Zorvex Pro"));
    EXPECT_EQ(service->sheet(), nullptr);
    ASSERT_EQ(urls->opened().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the body that follows in the link is left open.
    EXPECT_EQ(urls->opened()[0].rfind("mailto:someone@example.org?subject=Zorvex%20Pro", 0), 0u);
}

TEST_F(MailSheetServiceTest, PresentingWithoutAScreenReportsFailure) {
    host->window().setRootViewController(nullptr);
    std::vector<MailComposeResult> heard;
    // The callback runs during the call itself, with no settling needed, and exactly once. A
    // caller waiting for an outcome therefore gets one even if no sheet appears.
    service->presentMailSheet(MailMessage{}, [&heard](MailComposeResult r) { heard.push_back(r); });
    EXPECT_EQ(heard, std::vector<MailComposeResult>{MailComposeResult::Failed});
}

// A sheet whose service goes away cannot report any more, and a sheet never
// closes itself: it must not stay on screen.
TEST_F(MailSheetServiceTest, ASheetGoesWithItsService) {
    services::MailComposeViewController& sheet = openSheet(nullptr, mail("Zorvex Pro"));
    auto keep = sheet.shared_from_this();
    // The installed reference and the fixture's own must both go before the service is destroyed.
    setMailSheetService(nullptr);
    service.reset();
    EXPECT_FALSE(onScreen(sheet));
    // The sheet outlives the service here through keep, so its delegate must be cleared rather
    // than point to a destroyed object.
    EXPECT_EQ(sheet.mailComposeDelegate(), nullptr);
    EXPECT_EQ(root->modalViewController(), nullptr);
}

}  // namespace
