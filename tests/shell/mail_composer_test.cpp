/*
 * Checks how QMMailComposer turns a dictionary of mail fields into a presented sheet or, when no
 * sheet can send, into a mailto link. The fixture installs a fake sheet that keeps each message
 * and its completion callback, so a test first asks for a mail and then calls finish to play the
 * user's outcome. That outcome travels through the callback to the delegate, which is the composer
 * itself if no controller was given, and shows up as an alert or in the controller's list. The
 * language and settings must be loaded first, because the alert texts depend on them.
 */
#include "shell/mail_composer.h"

#include <gtest/gtest.h>

#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell_test_support.h"

using foundation::Dictionary;

namespace {

class FakeMailSheet : public MailSheetService {
public:
    bool canSendMail() override { return canSend; }
    void presentMailSheet(const MailMessage& message,
                          std::function<void(MailComposeResult)> finished) override {
        presented.push_back(message);
        pending = std::move(finished);
    }
    void finish(MailComposeResult result) {
        // The callback is moved out and pending cleared before the call, so a callback that
        // presents another mail can store its own callback without losing it. It also makes a
        // second finish for the same mail do nothing, since pending is then empty.
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(result);
    }
    bool canSend = true;
    std::vector<MailMessage> presented;
    std::function<void(MailComposeResult)> pending;
};

class RecordingController : public MailComposeDelegate {
public:
    void mailComposeControllerDidFinish(MailComposeResult result) override {
        results.push_back(result);
    }
    std::vector<MailComposeResult> results;
};

class MailComposerTest : public ShellTest {
protected:
    // The order matters: LoadCurrentLanguage follows the Setting_Language entry of the settings,
    // so the packs must be there and the settings loaded before it runs. The fake sheet goes in
    // after the base set-up.
    void SetUp() override {
        ShellTest::SetUp();
        SeedLanguagePacks();
        LoadSettings();
        LoadCurrentLanguage();
        setMailSheetService(sheet);
    }
    std::shared_ptr<FakeMailSheet> sheet = std::make_shared<FakeMailSheet>();
    QMMailComposer composer;
};

TEST_F(MailComposerTest, TheSheetOpensWithTheDictionarysContent) {
    const std::string attachment = home.str() + "/data.csv";
    // The file has to exist before the request, because the composer puts the attachment's bytes
    // into the message, not its path.
    foundation::writeFileAtomically(attachment, std::string_view("1,2,3\n"));
    composer.showMailComposerFromViewController(
        nullptr, Dictionary{{MailComposerInfo_Subject, "Zorvex Pro"},
                            {MailComposerInfo_ToRecipients, "someone@example.org"},
                            {MailComposerInfo_Body, "<b>42</b>"},
                            {MailComposerInfo_isHTMLBody, true},
                            {MailComposerInfo_AttachmentFilePath, attachment},
                            {MailComposerInfo_AttachmentMimeType, "text/csv"},
                            {MailComposerInfo_AttachmentFileName, "data.csv"}});
    // An assertion that ends the test, since the next line takes a reference to the first element.
    ASSERT_EQ(sheet->presented.size(), 1u);
    const MailMessage& m = sheet->presented[0];
    EXPECT_EQ(m.subject, "Zorvex Pro");
    EXPECT_EQ(m.toRecipients, std::vector<std::string>{"someone@example.org"});
    EXPECT_EQ(m.body, "<b>42</b>");
    EXPECT_TRUE(m.isHTML);
    ASSERT_EQ(m.attachments.size(), 1u);
    EXPECT_EQ(std::string(m.attachments[0].data.begin(), m.attachments[0].data.end()), "1,2,3\n");
    EXPECT_EQ(m.attachments[0].mimeType, "text/csv");
    EXPECT_EQ(m.attachments[0].fileName, "data.csv");
    EXPECT_TRUE(urls->opened().empty());
}

// A mail with missing parts is still presented: the absent recipient becomes an empty list, the
// absent HTML flag reads as false, and an attachment path without a file is dropped.
TEST_F(MailComposerTest, NoRecipientAndAMissingAttachmentGiveAnEmptyToLineAndNoFile) {
    composer.showMailComposerFromViewController(
        nullptr, Dictionary{{MailComposerInfo_Body, "text"},
                            {MailComposerInfo_AttachmentFilePath, home.str() + "/gone.csv"}});
    ASSERT_EQ(sheet->presented.size(), 1u);
    EXPECT_TRUE(sheet->presented[0].toRecipients.empty());
    EXPECT_FALSE(sheet->presented[0].isHTML);
    EXPECT_TRUE(sheet->presented[0].attachments.empty());
}

TEST_F(MailComposerTest, WithoutAMailAccountTheMailLinkOpens) {
    // The link is the fallback in two situations: a sheet is installed but cannot send, and no
    // sheet is installed at all. Both must give the same link.
    for (bool installed : {true, false}) {
        sheet->canSend = false;
        setMailSheetService(installed ? sheet : nullptr);
        urls->clear();
        composer.showMailComposerFromViewController(
            nullptr, Dictionary{{MailComposerInfo_ToRecipients, "support@example.org"},
                                {MailComposerInfo_Subject, "Feedback of Zorvex Pro 1.0"},
                                {MailComposerInfo_Body, "Hello\n\nä & b=c?"},
                                {MailComposerInfo_isHTMLBody, true}});
        EXPECT_TRUE(sheet->presented.empty());
        // Reserved and non-ASCII characters are percent-encoded: a blank becomes %20, each newline
        // the pair %0D%0A, ä its two UTF-8 bytes %C3%A4, and &, = and ? become %26, %3D and %3F so
        // that they cannot split the query. The @ of the recipient stays as it is, and the HTML
        // flag leaves no trace in the link.
        EXPECT_EQ(urls->opened(),
                  std::vector<std::string>{
                      "mailto:support@example.org?subject=Feedback%20of%20Zorvex%20Pro%201.0"
                      "&body=Hello%0D%0A%0D%0A%C3%A4%20%26%20b%3Dc%3F"});
    }
}

TEST_F(MailComposerTest, TheMailLinkOfAnEmptyMail) {
    // Without fields there is no question mark either. The first field present takes the question
    // mark, whichever it is, so a lone body gives ?body= and not &body=.
    EXPECT_EQ(QMMailComposer::mailtoURL(Dictionary{}), "mailto:");
    EXPECT_EQ(QMMailComposer::mailtoURL(Dictionary{{MailComposerInfo_Body, "x"}}), "mailto:?body=x");
}

TEST_F(MailComposerTest, TheComposerReportsItsOwnSheetsOutcome) {
    struct Case {
        MailComposeResult result;
        const char* message;  // nullptr: no alert
    };
    for (const Case& c : {Case{MailComposeResult::Sent, "Sent mail success!"},
                          Case{MailComposeResult::Failed,
                               "Send mail fail. Please check internet connection and email "
                               "configuration."},
                          Case{MailComposeResult::Cancelled, nullptr},
                          Case{MailComposeResult::Saved, nullptr}}) {
        // Alerts of the previous case must go first, or the count of one and the check for none
        // below would see them.
        alerts->clear();
        composer.showMailComposerFromViewController(nullptr,
                                                    Dictionary{{MailComposerInfo_Body, "x"}});
        // With no controller given, the composer makes itself the delegate, and that is why
        // finishing the sheet below leads to its own alerts.
        EXPECT_EQ(composer.vcDelegate(), &composer);
        sheet->finish(c.result);
        if (!c.message) {
            EXPECT_TRUE(alerts->shown().empty());
            continue;
        }
        ASSERT_EQ(alerts->visible().size(), 1u);
        EXPECT_EQ(alerts->visible()[0].title, "Mail");
        EXPECT_EQ(alerts->visible()[0].message, c.message);
        EXPECT_EQ(alerts->visible()[0].buttons(), std::vector<std::string>{"OK"});
    }
}

TEST_F(MailComposerTest, AlertsFollowTheLanguageAndAlwaysHaveAButton) {
    // Changing the setting alone is not enough; the language has to be loaded again before the
    // alert title changes.
    SettingsDictionary->set("Setting_Language", "German");
    LoadCurrentLanguage();
    composer.mailComposeControllerDidFinish(MailComposeResult::Sent);
    EXPECT_EQ(alerts->visible().back().title, "E-Mail");

    // There is no file at this path, so the language has no texts to offer. The alert must still
    // have its OK button, as an alert without one could not be dismissed. The last visible alert
    // is read because the first one has not been closed.
    LanguageManager::shared().loadLanguage(home.str() + "/no-pack.plist");
    composer.mailComposeControllerDidFinish(MailComposeResult::Failed);
    EXPECT_EQ(alerts->visible().back().buttons(), std::vector<std::string>{"OK"});
}

// The outcome goes to the given controller in place of the composer, so even Sent, which otherwise
// alerts, shows nothing here.
TEST_F(MailComposerTest, AGivenControllerHandlesItsOwnOutcome) {
    RecordingController controller;
    composer.showMailComposerFromViewController(&controller,
                                                Dictionary{{MailComposerInfo_Body, "x"}});
    sheet->finish(MailComposeResult::Sent);
    EXPECT_EQ(controller.results, std::vector<MailComposeResult>{MailComposeResult::Sent});
    EXPECT_TRUE(alerts->shown().empty());
}

TEST_F(MailComposerTest, EachRequestReplacesTheLastAndNoneForgetsIt) {
    composer.showMailComposerFromViewController(nullptr, Dictionary{{MailComposerInfo_Subject, "first"}});
    sheet->finish(MailComposeResult::Cancelled);
    composer.showMailComposerFromViewController(nullptr, Dictionary{{MailComposerInfo_Subject, "second"}});
    ASSERT_EQ(sheet->presented.size(), 2u);
    EXPECT_EQ(sheet->presented[1].subject, "second");
    // The composer keeps the latest request after presenting it, and a new one overwrites it
    // whole.
    EXPECT_EQ(composer.dictMailInfo()->getString(MailComposerInfo_Subject), "second");

    sheet->finish(MailComposeResult::Cancelled);
    // A request without a dictionary clears the kept one and stops there: the count of sheets
    // stays at two, and no link is opened as a substitute.
    composer.showMailComposerFromViewController(nullptr, std::nullopt);
    EXPECT_FALSE(composer.dictMailInfo());
    EXPECT_EQ(sheet->presented.size(), 2u);
    EXPECT_TRUE(urls->opened().empty());
}

}  // namespace

#include "services/url_service.h"

namespace {

// Without any mail sheet, the link reaches the desktop's URL service.
TEST_F(MailComposerTest, TheMailLinkGoesToTheDesktop) {
    setMailSheetService(nullptr);
    setUrlOpener(nullptr);  // the platform's opener
    auto desktop = std::make_shared<services::RecordingUrlOpener>();
    // Takes the place of the desktop's opener while this object lives, so the link is recorded at
    // the last step instead of launching a mail program.
    services::ScopedUrlOpener use(desktop);
    composer.showMailComposerFromViewController(
        nullptr, Dictionary{{MailComposerInfo_Subject, "Zorvex Pro"}, {MailComposerInfo_Body, "42"}});
    EXPECT_EQ(desktop->urls(), std::vector<std::string>{"mailto:?subject=Zorvex%20Pro&body=42"});
}

}  // namespace
