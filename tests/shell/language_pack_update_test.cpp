/*
 * Runs a language pack update against a loopback HTTP server and checks three results: the files
 * in the local pack folder, the returned report and the steps the delegate was told. The fixture
 * lays down a working copy at version 1, a test puts files on the server, and update() does the
 * exchange and then drains the main loop so the delegate's calls have been recorded. The server
 * answers on its own threads, so its file table and hit counts are shared with the test under one
 * mutex. The second fixture needs no server: it calls the presenter directly and checks the order
 * of its screen steps, its alert and its reload.
 */
#include "shell/language_pack_update.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "foundation/property_list.h"
#include "foundation/url_loader.h"
#include "foundation/worker.h"
#include "loopback_server.h"
#include "shell/language_manager.h"
#include "shell/language_update_presenter.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell_test_support.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

// A value that cannot be serialized becomes an empty body, so a test that puts one would see a
// pack that does not parse instead of a crash here.
std::string plistText(const foundation::Value& v) {
    auto bytes = foundation::serializePropertyList(v, foundation::PlistFormat::Xml);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The smallest pack packText() can read back: the marker sits under Settings/kLanguage, so the
// text found there tells which copy of the pack is on disk.
Dictionary pack(const std::string& marker) {
    return Dictionary{{"Settings", Dictionary{{"kLanguage", marker}}}};
}

// Keeps the entries in the order given. The result serves both as the list the server sends and as
// the value localList() is compared with, so the two share one shape.
Array list(std::initializer_list<std::pair<const char*, int>> entries) {
    Array a;
    for (auto [name, version] : entries) a.append(Dictionary{{"name", name}, {"version", version}});
    return a;
}

// The pack folder of the server: files by name, each with a status.
class PackServer {
public:
    // The route is registered before start(), so the first request already finds it. The pattern
    // takes the rest of the path, slashes included, as the file name.
    PackServer() {
        server_.server().Get(R"(/packs/(.+))", [this](const httplib::Request& req,
                                                      httplib::Response& res) {
            // The wait comes before the lock. A held request that owned the mutex would block
            // put(), hits() and resetHits() on the test's thread.
            if (holdConfig_ && req.matches[1] == "languages_config.plist") server_.waitForRelease();
            std::lock_guard lock(mutex_);
            // Counted before the lookup, so a request answered with 404 is a hit as well.
            ++hits_[req.matches[1]];
            auto it = files_.find(req.matches[1]);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/xml");
        });
        server_.start();
    }
    // Replaces an earlier file of the same name, status included; requests that come after it get
    // the new answer. A test can thus mend or break the server between two updates.
    void put(const std::string& name, const foundation::Value& v, int status = 200) {
        std::lock_guard lock(mutex_);
        files_[name] = {status, plistText(v)};
    }
    // Sends the body as it is, for answers that are no property list or hold the wrong kind of
    // root.
    void putRaw(const std::string& name, const std::string& body, int status = 200) {
        std::lock_guard lock(mutex_);
        files_[name] = {status, body};
    }
    // The lookup adds a zero entry for a name that was not requested, which is why this method is
    // not const.
    int hits(const std::string& name) {
        std::lock_guard lock(mutex_);
        return hits_[name];
    }
    // Comes from the loopback server's own counter, not from the hit table, so resetHits() leaves
    // it alone.
    int total() const { return server_.requestCount(); }
    void resetHits() {
        std::lock_guard lock(mutex_);
        hits_.clear();
    }
    std::string baseURL() const { return server_.url("/packs"); }
    // Call it before the update starts, or the configuration may be answered at once. release()
    // does not clear the flag, and OneUpdateAtATime runs a further update after it, so that test
    // counts on the release lasting.
    void holdConfig() { holdConfig_ = true; }
    void release() { server_.release(); }

private:
    LoopbackServer server_;
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> files_;
    std::map<std::string, int> hits_;
    // Atomic because the test's thread sets it while a handler thread reads it outside the mutex.
    std::atomic<bool> holdConfig_{false};
};

// Records the main-thread steps.
class RecordingDelegate : public LanguageUpdateDelegate {
public:
    void notifyNeedUpdateChannelListFromServer() override { steps.push_back("need"); }
    void notifyFinishUpdateChannelListFromServer(int result) override {
        steps.push_back("finish " + std::to_string(result));
    }
    // Has no lock: the steps are expected on the main thread, where the test also reads them.
    std::vector<std::string> steps;
};

// The server is a member, so it outlives TearDown(): a background update that is still fetching
// there has a server to answer it.
class LanguagePackUpdateTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The working copy: version 1, English and German at version 1.
        const std::string folder = LanguagePackFolder();
        // The folder has to exist before the four files are written into it.
        foundation::createDirectories(folder);
        foundation::writePropertyList(folder + "/languages_config.plist", Dictionary{{"version", 1}});
        foundation::writePropertyList(folder + "/languages.plist",
                                      list({{"English", 1}, {"German", 1}}));
        foundation::writePropertyList(folder + "/English.plist", pack("old English"));
        foundation::writePropertyList(folder + "/German.plist", pack("old German"));
    }
    void TearDown() override {
        // Joins first, so no update started in the background is still using the pack folder while
        // the base fixture takes its surroundings down.
        foundation::joinBackgroundThreads();
        ShellTest::TearDown();
    }

    // Does the whole exchange before it returns.
    LanguageUpdateReport update() {
        auto report = UpdateLanguge(server.baseURL(), delegate);
        // The delegate's calls wait in the main loop; without this drain the recorded steps could
        // still be empty when a test compares them.
        drainMainLoop();
        return report;
    }
    // Loads the file into a fresh manager, so the answer comes from the disk and not from texts
    // the shared manager loaded earlier.
    std::string packText(const std::string& name) {
        LanguageManager m;
        m.loadLanguage(LanguagePackPath(name));
        return m.getText("kLanguage", "Settings");
    }
    // A missing or unreadable list reads as an empty array, which then fails the comparison with a
    // list that has entries.
    Array localList() {
        return foundation::readArray(LanguagePackFolder() + "/languages.plist").value_or(Array());
    }
    long long localVersion() { return LanguageConfigVersion(LanguagePackFolder()); }
    std::vector<std::string> folderFiles() { return foundation::listDirectory(LanguagePackFolder()); }

    PackServer server;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(LanguagePackUpdateTest, AnEqualVersionFetchesOnlyTheConfiguration) {
    // The extra key exists just in the server's copy. With both versions at 1 it is the one way to
    // tell that the local configuration was replaced.
    server.put("languages_config.plist", Dictionary{{"version", 1}, {"served", true}});
    auto report = update();
    EXPECT_TRUE(report.configObtained);
    EXPECT_FALSE(report.updateNeeded);
    EXPECT_EQ(server.total(), 1);
    EXPECT_TRUE(delegate->steps.empty());
    // The local configuration is the server's copy now.
    auto config = foundation::readDictionary(LanguagePackFolder() + "/languages_config.plist");
    EXPECT_TRUE(config && config->getBool("served"));
    // Comparing the whole listing also catches a working file left behind by the update.
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"English.plist", "German.plist",
                                                       "languages.plist", "languages_config.plist"}));
}

// Version 2 is above the local 1, so the lists are compared pack by pack: English went from 1 to 2
// and is fetched, German stays at 1 and is skipped, French is not in the local list and is
// fetched.
TEST_F(LanguagePackUpdateTest, AHigherVersionFetchesTheChangedPacks) {
    server.put("languages_config.plist", Dictionary{{"version", 2}});
    server.put("languages.plist", list({{"English", 2}, {"German", 1}, {"French", 1}}));
    server.put("English.plist", pack("new English"));
    server.put("French.plist", pack("French"));
    // Served with a different text on purpose: a needless fetch of German would show in the hit
    // count and in the pack's text.
    server.put("German.plist", pack("new German"));
    auto report = update();
    EXPECT_EQ(report.fetched, (std::vector<std::string>{"English", "French"}));
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(server.hits("German.plist"), 0);
    EXPECT_EQ(packText("English"), "new English");
    EXPECT_EQ(packText("German"), "old German");
    EXPECT_EQ(localList(), list({{"English", 2}, {"German", 1}, {"French", 1}}));
    EXPECT_EQ(localVersion(), 2);
    EXPECT_EQ(delegate->steps, (std::vector<std::string>{"need", "finish 1"}));
    EXPECT_FALSE(foundation::fileExists(LanguagePackFolder() + "/languages_sever.plist"));
    EXPECT_FALSE(foundation::fileExists(LanguagePackFolder() + "/languages_config_server.plist"));
}

// A pack is chosen because its version differs, not because it is higher: German goes from 1 to 0
// and is replaced, while English stays at 1 on both sides.
TEST_F(LanguagePackUpdateTest, APackWithALowerVersionIsStillFetched) {
    server.put("languages_config.plist", Dictionary{{"version", 2}});
    server.put("languages.plist", list({{"English", 1}, {"German", 0}}));
    server.put("German.plist", pack("older German"));
    auto report = update();
    EXPECT_EQ(report.fetched, std::vector<std::string>{"German"});
    EXPECT_EQ(packText("German"), "older German");
    EXPECT_EQ(localList(), list({{"English", 1}, {"German", 0}}));
}

// With no local list there is no version to compare with, so both packs are fetched although their
// version 1 is what the folder held before.
TEST_F(LanguagePackUpdateTest, AMissingLocalListFetchesEveryPack) {
    foundation::removeItem(LanguagePackFolder() + "/languages.plist");
    server.put("languages_config.plist", Dictionary{{"version", 2}});
    server.put("languages.plist", list({{"English", 1}, {"German", 1}}));
    server.put("English.plist", pack("new English"));
    server.put("German.plist", pack("new German"));
    auto report = update();
    EXPECT_EQ(report.fetched, (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(localList(), list({{"English", 1}, {"German", 1}}));
}

TEST_F(LanguagePackUpdateTest, AMissingFolderIsSeededFromTheBundleFirst) {
    foundation::removeItem(LanguagePackFolder());
    // The server has no list and no packs here, so the German text checked below can only have
    // come from the bundle.
    server.put("languages_config.plist", Dictionary{{"version", 0}});
    update();
    EXPECT_EQ(packText("German"), "Sprache");
}

// A pack that did not arrive must not be recorded as current, or it would
// never be fetched again until the server's version changes.
TEST_F(LanguagePackUpdateTest, AFailedPackIsRetriedAtTheNextUpdate) {
    server.put("languages_config.plist", Dictionary{{"version", 2}});
    server.put("languages.plist", list({{"English", 2}, {"German", 2}, {"French", 1}}));
    server.put("English.plist", pack("new English"));
    server.putRaw("German.plist", "<html>Internal Server Error</html>", 500);
    server.putRaw("French.plist", "not a property list");  // 200, but no pack
    auto report = update();
    EXPECT_EQ(report.fetched, std::vector<std::string>{"English"});
    EXPECT_EQ(report.failed, (std::vector<std::string>{"German", "French"}));
    // The error page is not stored as a pack; the old pack stays whole.
    EXPECT_EQ(packText("German"), "old German");
    EXPECT_FALSE(foundation::fileExists(LanguagePackPath("French")));
    // Only what arrived is recorded; the configuration keeps its version.
    EXPECT_EQ(localList(), list({{"English", 2}, {"German", 1}}));
    EXPECT_EQ(localVersion(), 1);
    // One pack out of three arrived, and that is enough for result 1; the two failures show in the
    // report alone.
    EXPECT_EQ(delegate->steps, (std::vector<std::string>{"need", "finish 1"}));
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"English.plist", "German.plist",
                                                       "languages.plist", "languages_config.plist"}));

    // The server mends itself: the next update fetches just the missing packs.
    server.put("German.plist", pack("new German"));
    server.put("French.plist", pack("French"));
    // Clears the first run's counts, so a hit on English below could only come from the second
    // update.
    server.resetHits();
    delegate->steps.clear();
    // The local version stayed at 1, so the server's 2 is still higher and the list is compared
    // again: English is 2 on both sides, German is 1 against 2, and French has no local entry.
    // With nothing left missing, the version may now rise to 2.
    report = update();
    EXPECT_EQ(report.fetched, (std::vector<std::string>{"German", "French"}));
    EXPECT_EQ(server.hits("English.plist"), 0);
    EXPECT_EQ(localList(), list({{"English", 2}, {"German", 2}, {"French", 1}}));
    EXPECT_EQ(localVersion(), 2);
}

TEST_F(LanguagePackUpdateTest, NothingArrivingIsNotReportedAsAnUpdate) {
    server.put("languages_config.plist", Dictionary{{"version", 2}});
    server.put("languages.plist", list({{"English", 2}}));
    // The one pack that differs fails, so nothing was fetched: the delegate hears 0 and English
    // stays recorded at 1.
    server.putRaw("English.plist", "", 503);
    update();
    EXPECT_EQ(delegate->steps, (std::vector<std::string>{"need", "finish 0"}));
    EXPECT_EQ(localList(), list({{"English", 1}}));
}

// The local list is replaced only by a list that arrived.
TEST_F(LanguagePackUpdateTest, AFailedListKeepsTheLocalOne) {
    // Both passes work on the same folder, so the second also shows that the first left version 1
    // and the old list in place for another try.
    for (int status : {500, 404}) {
        server.put("languages_config.plist", Dictionary{{"version", 2}});
        server.putRaw("languages.plist", "<html>trouble</html>", status);
        delegate->steps.clear();
        auto report = update();
        EXPECT_FALSE(report.listObtained);
        EXPECT_EQ(localList(), list({{"English", 1}, {"German", 1}})) << status;
        EXPECT_EQ(localVersion(), 1);
        EXPECT_EQ(delegate->steps, (std::vector<std::string>{"need", "finish 0"}));
    }
    // Arrives with status 200 and is a well-formed property list, but its root is a dictionary
    // where an array is needed.
    server.putRaw("languages.plist", "<plist><dict></dict></plist>");  // not a list
    update();
    EXPECT_EQ(localList(), list({{"English", 1}, {"German", 1}}));
}

TEST_F(LanguagePackUpdateTest, AFailedConfigurationChangesNothing) {
    server.putRaw("languages_config.plist", "oops", 500);
    auto report = update();
    EXPECT_TRUE(report.started);
    EXPECT_FALSE(report.configObtained);
    // One request in total: without a configuration there is no version to compare, so the list is
    // not asked for.
    EXPECT_EQ(server.total(), 1);
    EXPECT_EQ(localVersion(), 1);
    EXPECT_TRUE(delegate->steps.empty());
}

// A list naming a pack outside the folder is not a list of ours: it is
// refused whole, so nothing is fetched, the local list and version stay, and
// the next update asks again (taking the rest of it would drop the packs it
// leaves out and raise the version past them).
TEST_F(LanguagePackUpdateTest, PackNamesCannotReachOutsideTheFolder) {
    server.put("languages_config.plist", Dictionary{{"version", 2}});
    server.put("English.plist", pack("new English"));
    // Three ways a name can go wrong: a step to the parent folder, a leading dot, and a separator
    // inside the name. English at 2 follows in the same list and would qualify by itself, so an
    // empty fetched list shows that the good entry is refused along with the bad one.
    for (const char* name : {"../evil", ".hidden", "a/b"}) {
        SCOPED_TRACE(name);
        server.put("languages.plist", list({{name, 1}, {"English", 2}}));
        auto report = update();
        EXPECT_FALSE(report.listObtained);
        EXPECT_TRUE(report.fetched.empty());
        // The pack folder lies inside the caches folder, so "../evil" with its extension added
        // would land here, one level up.
        EXPECT_FALSE(foundation::fileExists(foundation::applicationCachesPath() + "/evil.plist"));
        EXPECT_EQ(localList(), list({{"English", 1}, {"German", 1}}));
        EXPECT_EQ(localVersion(), 1);
    }
}

TEST_F(LanguagePackUpdateTest, OneUpdateAtATime) {
    ServerConfig servers;
    servers.languagePackBaseURL = server.baseURL();
    // StartLanguagePackUpdate() takes no address, so it has to find the server through the current
    // configuration.
    ServerConfig::setCurrent(servers);
    server.put("languages_config.plist", Dictionary{{"version", 1}});
    // Set before the start, so the first update is sure to be waiting on the server while the
    // calls below are refused.
    server.holdConfig();
    ASSERT_TRUE(StartLanguagePackUpdate(delegate));
    EXPECT_TRUE(IsLanguagePackUpdateRunning());
    // A second activation while the first update waits on the server.
    EXPECT_FALSE(StartLanguagePackUpdate(delegate));
    // The direct call is held to the same rule as the background start: it reports that it did not
    // start.
    EXPECT_FALSE(UpdateLanguge(server.baseURL(), delegate).started);
    server.release();
    // Has to follow release(): the background thread is waiting for the held answer, and the join
    // waits for that thread.
    foundation::joinBackgroundThreads();
    EXPECT_FALSE(IsLanguagePackUpdateRunning());
    // A single hit shows that the two refused calls sent no request of their own.
    EXPECT_EQ(server.hits("languages_config.plist"), 1);
    // Free again afterwards.
    EXPECT_TRUE(UpdateLanguge(server.baseURL(), delegate).started);
}

TEST_F(LanguagePackUpdateTest, WithoutAServerNothingIsRequested) {
    ServerConfig::setCurrent(ServerConfig{});
    EXPECT_FALSE(StartLanguagePackUpdate(delegate));
    EXPECT_FALSE(UpdateLanguge("", delegate).started);
    // Joined before the count is read, so a thread started by mistake would have sent its request
    // by then.
    foundation::joinBackgroundThreads();
    EXPECT_EQ(server.total(), 0);
    EXPECT_TRUE(delegate->steps.empty());
}

// The window side of an update.
class RecordingScreen : public LanguageUpdateScreen {
public:
    void showWaitIndicator(const std::string& text) override { steps.push_back("show " + text); }
    void removeWaitIndicator() override { steps.push_back("remove"); }
    void setWindowInteraction(bool enabled) override {
        steps.push_back(enabled ? "unlock" : "lock");
    }
    std::vector<std::string> steps;
};

class LanguageUpdatePresenterTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The function reads the member at each call, so a test can go offline by changing online
        // after SetUp().
        foundation::setReachabilityForTesting([this] { return online; });
        SeedLanguagePacks();
        LoadSettings();
        // Set after LoadSettings(), which could otherwise replace the choice. This only writes the
        // setting; no text is loaded here.
        SettingsDictionary->set("Setting_Language", "German");
    }
    void TearDown() override {
        // The installed function captures this fixture, so it must be taken out before the fixture
        // is destroyed.
        foundation::setReachabilityForTesting({});
        ShellTest::TearDown();
    }
    bool online = true;
    int reloads = 0;
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>();
    // Declared after screen because it is built from it, and members are initialized in the order
    // of their declaration.
    LanguageUpdatePresenter presenter{screen, [this] { ++reloads; }};
};

TEST_F(LanguageUpdatePresenterTest, ShowsTheIndicatorThenAlertsAndReloads) {
    presenter.notifyNeedUpdateChannelListFromServer();
    presenter.notifyNeedUpdateChannelListFromServer();  // already showing: nothing more
    EXPECT_TRUE(presenter.isIndicatorShowing());
    presenter.notifyFinishUpdateChannelListFromServer(1);
    // Two notices gave one lock and one indicator. The lock comes first and the unlock last, so
    // the window takes no input while the indicator is up.
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"lock", "show Languages pack is updating...",
                                                       "remove", "unlock"}));
    // Said in German, the language chosen (words written by hand).
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Sprachpaket");
    EXPECT_EQ(alerts->visible()[0].message, "Ihr Sprachpaket wurde aktualisiert.");
    EXPECT_EQ(alerts->visible()[0].buttons(), std::vector<std::string>{"OK"});
    EXPECT_EQ(reloads, 1);
    // The reload handler merely counts, so the German texts in the shared manager were loaded by
    // the presenter itself.
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Sprache");
}

TEST_F(LanguageUpdatePresenterTest, AFailedUpdateOnlyRemovesTheIndicator) {
    presenter.notifyNeedUpdateChannelListFromServer();
    presenter.notifyFinishUpdateChannelListFromServer(0);
    // Result 0 still has to give the window back, or it would stay locked after a failed update.
    EXPECT_EQ(screen->steps.back(), "unlock");
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_EQ(reloads, 0);
}

// Even result 1 brings no alert and no reload while offline. No step at all is recorded, since a
// window that was not locked needs no unlock.
TEST_F(LanguageUpdatePresenterTest, OfflineShowsNothingAtAll) {
    online = false;
    presenter.notifyNeedUpdateChannelListFromServer();
    presenter.notifyFinishUpdateChannelListFromServer(1);
    EXPECT_TRUE(screen->steps.empty());
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_EQ(reloads, 0);
}

}  // namespace
