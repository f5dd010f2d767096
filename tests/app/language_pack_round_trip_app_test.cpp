// What the user typed, chose or opened survives a language pack update: a
// newer pack set arrives from a server (on loopback) while every page holds
// typed input, found when the window comes back after being minimised; its
// alert answered by a tap, every page shows what it showed before (the
// screen's own dump before the update is the expectation), then gives the
// result a hand computation gives.
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "foundation/url_loader.h"
#include "foundation/worker.h"
#include "language_round_trip.h"
#include "loopback_server.h"
#include "shell/language_pack_update.h"
#include "shell/server_config.h"
#include "shell/shell_services.h"
#include "shell_ui/alert_view_presenter.h"
#include "ui/alert_view.h"

namespace {

using language_round_trip::LanguageRoundTripAppTest;

std::string plistText(const foundation::Value& value) {
    const auto bytes = foundation::serializePropertyList(value, foundation::PlistFormat::Xml);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The bundle's pack folder served: first as it is (nothing to update), then,
// once the test lets it out, as a newer set: its configuration's version one
// higher, its list with each pack one version on, each pack's words as the
// bundle has them (so the screens read as before the update). The answers
// are never held back: a download waits 4 seconds at most.
class PackFolderServer {
public:
    PackFolderServer() {
        const std::string bundle = foundation::resourcePath() + "/languages";
        auto config = foundation::readDictionary(bundle + "/" + kLanguagesConfigFile);
        auto list = foundation::readArray(bundle + "/" + kLanguagesListFile);
        EXPECT_TRUE(config && list) << "the bundle's pack folder at " << bundle;
        if (!config || !list) return;
        sameConfig_ = plistText(*config);
        config->set("version", config->getInt("version", 0) + 1);
        files_[kLanguagesConfigFile] = plistText(*config);
        foundation::Array bumped;
        for (const auto& entry : *list) {
            foundation::Dictionary item = entry.asDictionary() ? *entry.asDictionary() : foundation::Dictionary{};
            item.set("version", item.getInt("version", 0) + 1);
            const std::string name = item.getString("name");
            files_[name + ".plist"] = foundation::readFileText(bundle + "/" + name + ".plist").value_or("");
            bumped.append(item);
        }
        files_[kLanguagesListFile] = plistText(bumped);
        server_.server().Get(R"(/packs/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            if (request.matches[1] == kLanguagesConfigFile && !newer_) {
                response.set_content(sameConfig_, "application/xml");
                return;
            }
            const auto it = files_.find(request.matches[1]);
            if (it == files_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(it->second, "application/xml");
        });
        server_.start();
    }
    std::string baseURL() const { return server_.url("/packs"); }
    void offerNewerSet() { newer_ = true; }

private:
    std::string sameConfig_;
    std::map<std::string, std::string> files_;
    std::atomic<bool> newer_{false};
    LoopbackServer server_;
};

class LanguagePackRoundTripAppTest : public LanguageRoundTripAppTest {
protected:
    void TearDown() override {
        if (host) quitApp();
        foundation::joinBackgroundThreads();
        foundation::RunLoop::main().clear();
        foundation::setReachabilityForTesting({});
        server_.reset();
        LanguageRoundTripAppTest::TearDown();
    }
    std::unique_ptr<PackFolderServer> server_;
};

}  // namespace

// Mended: an update's alert, once answered, made every module's controller
// again, so the pages lost what was typed and "=" gave wrong results.
TEST_F(LanguagePackRoundTripAppTest, EveryPageShowsTheSameAfterANewerPackSetArrives) {
    server_ = std::make_unique<PackFolderServer>();
    if (HasFailure()) return;
    foundation::setReachabilityForTesting([] { return true; });
    ServerConfig servers;
    servers.languagePackBaseURL = server_->baseURL();
    ServerConfig::setCurrent(servers);
    writeAllModulesOn();
    chooseLanguageBeforeLaunch("English");
    // Alerts on the screen, answered by a tap on their button.
    setAlertPresenter(std::make_shared<AlertViewPresenter>());
    launch();
    ASSERT_TRUE(tapLabelled("Remind me later"));  // the start's reminder
    host->finishAnimations();
    // The start's check finds the set it has.
    ASSERT_TRUE(foundation::RunLoop::main().runUntilDone([] { return !IsLanguagePackUpdateRunning(); }, 30));
    walkJourneys();
    if (HasFatalFailure()) return;
    const std::map<int, std::string> before = dumpOfEveryPage();
    // The window minimised and restored: the check of the return finds the
    // newer set.
    server_->offerNewerSet();
    host->enterBackground();
    host->enterForeground();
    ASSERT_TRUE(foundation::RunLoop::main().runUntilDone([] { return !IsLanguagePackUpdateRunning(); }, 30));
    host->advance(0.5);
    host->finishAnimations();
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr) << "no alert of the update\n" << dumpText();
    ASSERT_TRUE(tapLabelled("OK")) << dumpText();
    host->finishAnimations();
    settle();
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    expectSamePages(before, "after the update");
    expectResults();
}
