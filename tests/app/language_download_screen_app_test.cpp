// What the screen shows while the language packs download: a server on
// 127.0.0.1 offers a newer set and holds its list back until the test lets
// it go, so the wait indicator stays over the locked window meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app_test_support.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "foundation/url_loader.h"
#include "foundation/user_defaults.h"
#include "foundation/worker.h"
#include "loopback_server.h"
#include "shell/language_manager.h"
#include "shell/language_pack_update.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell_ui/alert_view_presenter.h"
#include "ui/alert_view.h"
#include "ui/wait_indicator_view.h"

namespace {

std::string bundledPackText(const std::string& name) {
    return foundation::readFileText(foundation::resourcePath() + "/languages/" + name).value_or("");
}

// The bundle's pack set one version on, its list answered only once the
// test lets it go (a bound only a hang reaches).
class HeldPackServer {
  public:
    HeldPackServer() {
        auto config = foundation::readDictionary(foundation::resourcePath() + "/languages/" +
                                                 kLanguagesConfigFile);
        EXPECT_TRUE(config);
        if (config) config->set("version", config->getInt("version", 0) + 1);
        const auto bytes =
            config ? foundation::serializePropertyList(*config, foundation::PlistFormat::Xml)
                   : std::nullopt;
        config_ = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        list_ = bundledPackText(kLanguagesListFile);
        server_.server().Get(R"(/packs/(.+))",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 const std::string file = request.matches[1];
                                 if (file == kLanguagesConfigFile) {
                                     response.set_content(config_, "application/xml");
                                 } else if (file == kLanguagesListFile) {
                                     listAsked_ = true;
                                     server_.waitForRelease(std::chrono::minutes(5));
                                     response.set_content(list_, "application/xml");
                                 } else {
                                     response.set_content(bundledPackText(file), "application/xml");
                                 }
                             });
        server_.start();
    }
    std::string baseURL() const { return server_.url("/packs"); }
    // True once the update asked for the list: it told the main thread of
    // the download just before.
    bool listAsked() const { return listAsked_; }
    void release() { server_.release(); }

  private:
    std::string config_, list_;
    std::atomic<bool> listAsked_{false};
    LoopbackServer server_;
};

class LanguageDownloadScreenAppTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        windowServices = true;  // the indicator and the alerts on the window
        foundation::setReachabilityForTesting([] { return true; });
        server_ = std::make_unique<HeldPackServer>();
        ServerConfig servers;
        servers.languagePackBaseURL = server_->baseURL();
        ServerConfig::setCurrent(servers);
    }
    void TearDown() override {
        if (server_) server_->release();
        if (host) quitApp();
        foundation::joinBackgroundThreads();
        foundation::RunLoop::main().clear();
        foundation::setReachabilityForTesting({});
        server_.reset();
        AppTest::TearDown();
    }
    // Waits (in real time: the download runs on its own thread) until the
    // update asked for the list, so its news of the download is on the way
    // to the main loop.
    void waitForTheDownload() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!server_->listAsked() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(server_->listAsked()) << "the update never asked for the list";
    }
    // The download let go and run to its end, and its alert answered.
    void finishTheDownload() {
        server_->release();
        ASSERT_TRUE(foundation::RunLoop::main().runUntilDone(
            [] { return !IsLanguagePackUpdateRunning(); }, 120));
        host->advance(0.5);
        host->finishAnimations();
    }
    ui::WaitIndicatorView* indicator() {
        return static_cast<ui::WaitIndicatorView*>(findShownView(
            host->window(), [](ui::View& v) { return dynamic_cast<ui::WaitIndicatorView*>(&v); }));
    }
    std::unique_ptr<HeldPackServer> server_;
};

// Mended: when the download began before the first frame, the start-up
// reminder was marked as offered and never shown for the whole start (the
// indicator counted as a screen over the pages). It shows over the
// indicator, and its buttons take taps while the window is locked.
TEST_F(LanguageDownloadScreenAppTest,
       TheStartReminderShowsOverADownloadThatBeganBeforeTheFirstFrame) {
    launchBeforeTheFirstTurn();
    ASSERT_NO_FATAL_FAILURE(waitForTheDownload());
    host->runPending();  // the first frame: the download's news, then what waited for the frame
    host->advance(0.5);
    host->finishAnimations();
    ASSERT_NE(indicator(), nullptr) << "no download showing\n" << dumpText();
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr) << dumpText();
    EXPECT_EQ(ui::AlertView::visibleAlert()->title(), "Modules Setting");
    ASSERT_TRUE(tapLabelled("Remind me later")) << dumpText();
    host->finishAnimations();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    ASSERT_NO_FATAL_FAILURE(finishTheDownload());
}

// Mended: keys typed while the indicator showed went nowhere without a
// word. Each one is refused, and the indicator says why under its text (in
// the chosen language); the page is as it was, and once the download has
// ended the same keys reach it.
TEST_F(LanguageDownloadScreenAppTest, KeysTypedDuringTheDownloadAreRefusedWithAWord) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        // A home of its own: the first round's update left the newer set.
        if (std::string(language) == "German") startOverInAnEmptyHome();
        writeOrder({{kModuleBasic, true}});
        chooseLanguageBeforeLaunch(language);
        foundation::UserDefaults::standard().setBool(kModuleReminderDontShowAgain, true);
        foundation::UserDefaults::standard().synchronize();
        launch({}, /*dismissReminder=*/false);
        ASSERT_NO_FATAL_FAILURE(waitForTheDownload());
        ASSERT_TRUE(
            foundation::RunLoop::main().runUntilDone([&] { return indicator() != nullptr; }, 120));
        host->advance(0.3);
        const std::string before = ShownInDump(dumpText(), "UILEDStandardView", /*label=*/false);
        ASSERT_TRUE(indicator()->keyNote().empty());
        runScriptLines({"type 4", "type 2", "key Return", "key Escape"});
        const std::string note = LanguageManager::shared().getText("kDownloadKeysWait", "More", "");
        ASSERT_FALSE(note.empty()) << "the pack has no words for it";
        const std::string dump = dumpText();
        EXPECT_NE(dump.find("\"" + note + "\""), std::string::npos) << dump;
        EXPECT_EQ(ShownInDump(dump, "UILEDStandardView", /*label=*/false), before)
            << "a key reached the page";
        writeSnapshotFile(std::string("download-keys-") + language + ".png");

        ASSERT_NO_FATAL_FAILURE(finishTheDownload());
        while (ui::AlertView::visibleAlert()) {
            ASSERT_TRUE(tapLabelled(ui::AlertView::visibleAlert()->buttonTitleAtIndex(0)))
                << dumpText();
            host->finishAnimations();
        }
        runScriptLines({"type 4", "type 2"});
        EXPECT_EQ(ShownInDump(dumpText(), "UILEDStandardView", /*label=*/false), "42");
        quitApp();
    }
}

}  // namespace
