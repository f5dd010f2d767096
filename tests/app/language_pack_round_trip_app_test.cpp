// What the user typed, chose or opened survives a language pack update: a
// newer pack set arrives from a server (on loopback) while every page holds
// typed input; its alert answered, every page shows what it showed before
// (the screen's own dump before the update is the expectation), then gives
// the result a hand computation gives.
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

namespace {

using language_round_trip::LanguageRoundTripAppTest;

std::string plistText(const foundation::Value& value) {
    const auto bytes = foundation::serializePropertyList(value, foundation::PlistFormat::Xml);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The bundle's pack folder served as a newer set: its configuration's
// version one higher, its list with each pack one version on, each pack's
// words as the bundle has them (so the screens read as before the update).
class PackFolderServer {
public:
    PackFolderServer() {
        const std::string bundle = foundation::resourcePath() + "/languages";
        auto config = foundation::readDictionary(bundle + "/" + kLanguagesConfigFile);
        auto list = foundation::readArray(bundle + "/" + kLanguagesListFile);
        EXPECT_TRUE(config && list) << "the bundle's pack folder at " << bundle;
        if (!config || !list) return;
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
            // The configuration waits until the test has typed its input.
            if (request.matches[1] == kLanguagesConfigFile) server_.waitForRelease(std::chrono::milliseconds(60000));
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
    void release() { server_.release(); }

private:
    std::map<std::string, std::string> files_;
    LoopbackServer server_;
};

class LanguagePackRoundTripAppTest : public LanguageRoundTripAppTest {
protected:
    void TearDown() override {
        if (server_) server_->release();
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
    launch();
    ASSERT_TRUE(IsLanguagePackUpdateRunning()) << "no update started at the start";
    walkJourneys();
    if (HasFatalFailure()) return;
    const std::map<int, std::string> before = dumpOfEveryPage();
    alerts->clear();
    server_->release();
    ASSERT_TRUE(foundation::RunLoop::main().runUntilDone([] { return !IsLanguagePackUpdateRunning(); }, 30));
    host->advance(0.5);
    ASSERT_EQ(alerts->visible().size(), 1u) << "the update's alert";
    EXPECT_EQ(alerts->visible().front().title,
              LanguageManager::shared().getText("kLanguagePackUpdatedTitle", "More", ""));
    alerts->press(0);
    settle();
    expectSamePages(before, "after the update");
    expectResults();
}
