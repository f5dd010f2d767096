/*
 * Checks how a URL leaves the program: its scheme is read, a malformed one is refused, a good one
 * goes to the current opener, and the outcome comes back through a callback on the main run loop.
 * The first fixture swaps in an opener that only records, while the later one runs the desktop
 * openers and the notifier against fake programs. Callbacks here capture test locals by reference,
 * so both fixtures clear the loop when a test ends.
 */
#include "services/url_service.h"

#include <gtest/gtest.h>

#include "audio/backend.h"
#include "fake_programs.h"
#include "foundation/clock.h"
#include "foundation/run_loop.h"
#include "hang_limit.h"
#include "services/desktop_notifier.h"
#include "services/recording_services.h"

namespace {

using services::UrlService;

// A scheme starts with a letter, may go on with digits, plus, minus and dots, and comes back in
// lower case. Something must follow the colon, so "http:" yields the empty string, just as text
// without a scheme does.
TEST(UrlScheme, ReadsTheSchemeOfAbsoluteUrlsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.org", "https"},
        {"HTTP://EXAMPLE.ORG", "http"},
        {"mailto:someone@example.org", "mailto"},
        {"file:///tmp/a.html", "file"},
        {"x-my+app.1:thing", "x-my+app.1"},
        {"relative/path.html", ""},
        {"://nothing", ""},
        {"1http://x", ""},
        {"http:", ""},
        {"", ""},
        {"-e:/bin/sh", ""},  // never an option for the opener
    };
    for (const auto& [url, scheme] : cases) EXPECT_EQ(services::urlScheme(url), scheme) << url;
}

class UrlServiceTest : public testing::Test {
protected:
    void TearDown() override { foundation::RunLoop::main().clear(); }
    std::shared_ptr<services::RecordingUrlOpener> recorder = std::make_shared<services::RecordingUrlOpener>();
    // Declared after the recorder, because members are initialised in order and this one is built
    // from it.
    services::ScopedUrlOpener use{recorder};
};

TEST_F(UrlServiceTest, OpensWellFormedUrlsAndRefusesTheRest) {
    EXPECT_TRUE(UrlService::openURL("https://example.org/a?b=c"));
    EXPECT_TRUE(UrlService::openURL("mailto:a@example.org?subject=Hi"));
    for (const char* bad : {"https://example.org/a b", "https://x/\n--help", "no scheme", "", "http:"})
        EXPECT_FALSE(UrlService::openURL(bad)) << bad;
    EXPECT_EQ(recorder->urls(),
              (std::vector<std::string>{"https://example.org/a?b=c", "mailto:a@example.org?subject=Hi"}));
}

TEST_F(UrlServiceTest, CanOpenAsksWhetherTheSchemeHasAHandler) {
    recorder->setHandledSchemes({"https"});
    EXPECT_TRUE(UrlService::canOpenURL("https://example.org"));
    EXPECT_FALSE(UrlService::canOpenURL("mailto:a@example.org"));
    // The scheme https is handled here, so the refusal comes from the space: the form of the URL
    // counts as well as its handler.
    EXPECT_FALSE(UrlService::canOpenURL("https://example.org/with space"));
}

TEST_F(UrlServiceTest, TheOutcomeArrivesLaterOnTheMainLoop) {
    recorder->setOpensUrls(false);
    std::optional<bool> opened;
    // True means only that the URL was accepted. The opener's failure is known once the loop has
    // run the callback, which is why the optional is still empty on the next line.
    EXPECT_TRUE(UrlService::openURL("https://example.org", [&](bool ok) { opened = ok; }));
    EXPECT_FALSE(opened);
    foundation::RunLoop::main().runDueTasks();
    EXPECT_EQ(opened, false);
}

TEST(UrlChoice, AVirtualClockRecordsInsteadOfOpening) {
    foundation::VirtualClock clock;
    foundation::ScopedClock useClock(clock);
    EXPECT_NE(dynamic_cast<services::RecordingUrlOpener*>(services::currentUrlOpener().get()), nullptr);
    EXPECT_NE(dynamic_cast<services::RecordingNotifier*>(services::currentDesktopNotifier().get()), nullptr);
}

TEST(UrlChoice, HeadlessRunsRecordOnTheRealClockToo) {
    services::installRecordingServices();
    EXPECT_NE(dynamic_cast<services::RecordingUrlOpener*>(services::currentUrlOpener().get()), nullptr);
    EXPECT_NE(dynamic_cast<services::RecordingNotifier*>(services::currentDesktopNotifier().get()), nullptr);
    EXPECT_EQ(audio::currentBackend()->name(), "null");
    // The installed services outlive this test body, so each is unset again to keep later tests
    // from inheriting it.
    services::setUrlOpener(nullptr);
    services::setDesktopNotifier(nullptr);
    audio::setBackend(nullptr);
}

TEST(MailtoUrl, EscapesEveryPart) {
    // A literal plus becomes %2B, since some mail programs would read it as a space. A bare
    // newline becomes %0D%0A, and one already written as CR LF is not doubled. Empty parts leave
    // out their key altogether.
    EXPECT_EQ(services::mailtoUrl({"a@example.org", "b c@example.org"}, "Zorvex Pro", "1+1=2\nbye & thanks"),
              "mailto:a@example.org,b%20c@example.org?subject=Zorvex%20Pro"
              "&body=1%2B1%3D2%0D%0Abye%20%26%20thanks");
    EXPECT_EQ(services::mailtoUrl({}, "", ""), "mailto:");
    EXPECT_EQ(services::mailtoUrl({}, "", "x\r\ny"), "mailto:?body=x%0D%0Ay");
}

// The real openers, run against stand-in programs.
class DesktopProgramsTest : public testing::Test {
protected:
    void TearDown() override { foundation::RunLoop::main().clear(); }
    bool runUntil(const std::function<bool()>& done) {
        return foundation::RunLoop::main().runUntilDone(done, testing_support::kHangSeconds);
    }
    services_test::FakePrograms fakes;
};

TEST_F(DesktopProgramsTest, XdgOpenGetsTheUrlAsOneArgumentWithoutAShell) {
    fakes.add("xdg-open", 0);
    services::DesktopUrlOpener opener;
    std::optional<bool> opened;
    const std::string url = "https://example.org/a;touch$IFS/tmp/x?q=$(id)&r=`id`";
    ASSERT_TRUE(opener.open(url, [&](bool ok) { opened = ok; }));
    ASSERT_TRUE(runUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened, true);
    // The outer list holds calls and the inner one arguments: one call with one argument, its
    // semicolon, $IFS and backticks unexpanded.
    EXPECT_EQ(fakes.calls("xdg-open"), (std::vector<std::vector<std::string>>{{url}}));
}

TEST_F(DesktopProgramsTest, AFailingOrMissingXdgOpenIsReported) {
    services::DesktopUrlOpener opener;
    // A missing program fails at once through the return value; one that starts and exits with 3
    // returns true and reports false through the callback.
    EXPECT_FALSE(opener.open("https://example.org", {}));  // not installed
    fakes.add("xdg-open", 3);
    std::optional<bool> opened;
    ASSERT_TRUE(opener.open("https://example.org", [&](bool ok) { opened = ok; }));
    ASSERT_TRUE(runUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened, false);
}

TEST_F(DesktopProgramsTest, SchemeHandlersComeFromXdgMime) {
    fakes.add("xdg-open", 0);
    fakes.add("xdg-mime", 0, "thunderbird.desktop");
    services::DesktopUrlOpener withMail;
    EXPECT_TRUE(withMail.handlesScheme("mailto"));
    EXPECT_EQ(fakes.calls("xdg-mime"),
              (std::vector<std::vector<std::string>>{{"query", "default", "x-scheme-handler/mailto"}}));
    EXPECT_TRUE(withMail.handlesScheme("mailto"));  // asked once, remembered
    EXPECT_EQ(fakes.calls("xdg-mime").size(), 1u);

    fakes.add("xdg-mime", 0, "");  // no handler configured
    // A new opener is needed, since the first would answer from what it remembered.
    services::DesktopUrlOpener withoutMail;
    EXPECT_FALSE(withoutMail.handlesScheme("mailto"));
}

TEST_F(DesktopProgramsTest, NotifySendShowsTitleAndBodyAsArguments) {
    fakes.add("notify-send", 0);
    services::NotifySendNotifier notifier;
    ASSERT_TRUE(notifier.show({"Zorvex", "-Tea is ready", true}));
    ASSERT_TRUE(fakes.waitForCalls("notify-send", 1));
    const auto call = fakes.calls("notify-send").at(0);
    // Guards the three indexes counted from the end. The "--" ends the options, so a body starting
    // with a dash is still taken as text.
    ASSERT_GE(call.size(), 3u);
    EXPECT_EQ(call[call.size() - 3], "--");
    EXPECT_EQ(call[call.size() - 2], "Zorvex");
    EXPECT_EQ(call.back(), "-Tea is ready");
    EXPECT_NE(std::find(call.begin(), call.end(), "--hint=string:sound-name:alarm-clock-elapsed"), call.end());
}

}  // namespace
