/*
 * Checks the remote-notice client without a network: the tests seed its property lists on disk,
 * build a client on a transport they answer by hand, then look at alerts, files, opened URLs and
 * requests. Construction registers the device when no id is stored. An activation judges the
 * notices stored so far, may show one, and fetches a new list whose answer is written to disk;
 * version prompts and broadcast messages appear as that answer arrives. Seeding comes before the
 * client is made. The last test swaps in the real transport and a loopback server.
 */
#include "shell/remote_notices.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/clock.h"
#include "foundation/json.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "foundation/url_loader.h"
#include "foundation/user_defaults.h"
#include "hang_limit.h"
#include "loopback_server.h"
#include "shell/app_info.h"
#include "shell/app_notifications.h"
#include "shell_test_support.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

namespace {

// Requests are answered by the test, one by one.
class FakeTransport : public NoticeTransport {
public:
    // One unanswered call. The completion lives here until answer() takes it; dropping the entry,
    // as cancel() and a cleared list do, means it is not called.
    struct Request {
        RequestId id;
        std::string url;
        double timeout;
        Completion done;
    };
    // `requests` shrinks as calls are answered, cancelled or cleared, while `all` keeps the URL,
    // so a test can ask both what is pending and what was sent. The stored and the returned id
    // agree because nextId advances after both have read it.
    RequestId start(const std::string& url, double timeout, Completion done) override {
        requests.push_back({nextId, url, timeout, std::move(done)});
        all.push_back(url);
        return nextId++;
    }
    // Removes the entry without running its completion. The counter goes up even when no entry has
    // that id.
    void cancel(RequestId id) override {
        std::erase_if(requests, [id](const Request& r) { return r.id == id; });
        ++cancelled;
    }
    // Answers the oldest request whose URL holds `part`; false when none waits.
    bool answer(const std::string& part, bool ok, const std::string& body) {
        for (auto it = requests.begin(); it != requests.end(); ++it) {
            if (it->url.find(part) == std::string::npos) continue;
            // The completion is moved out and the entry erased before the call, because the
            // completion may start another request: a successful registration sends the fetch at
            // once, and that push_back could invalidate the iterator and the entry it points to.
            Completion done = std::move(it->done);
            requests.erase(it);
            done(ok, body);
            return true;
        }
        return false;
    }
    // Matches a part of the URL as answer() does, but leaves the request in place, so it can be
    // asked before or after answering.
    bool waiting(const std::string& part) const {
        for (const auto& r : requests)
            if (r.url.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<Request> requests;
    std::vector<std::string> all;
    RequestId nextId = 1;
    int cancelled = 0;
};

// Receives the type 1 notices that the client hands over instead of raising an alert, and keeps
// copies for the test to examine afterwards.
class RecordingNoticeDelegate : public QMConfigNotificationDelegate {
public:
    void showNotificationWithInfo(QMConfigNotification&, const Dictionary& notice) override {
        shown.push_back(notice);
    }
    std::vector<Dictionary> shown;
};

// Has no trailing slash, since the expected URLs are this text with "/notifications/..." put
// straight after it.
constexpr const char* kServer = "https://notices.test";

Dictionary notice(int id, int type = 2, int maxImpression = 10, int maxClick = 10,
                  std::string appId = "org.other.app") {
    return Dictionary{{"NotificationId", id},
                      {"Type", type},
                      {"AppId", appId},
                      {"MaxImpression", maxImpression},
                      {"MaxClick", maxClick},
                      {"Title", "Notice " + std::to_string(id)},
                      {"Description", "About notice " + std::to_string(id)},
                      {"TryNowText", "Get it"},
                      {"CancelText", "No thanks"},
                      {"URL", "https://example.test/" + std::to_string(id)}};
}

// The bounds apply to product type 1, which a client has unless told otherwise. The paid pair is
// fixed at 1..1, so a test that read the wrong pair would see a rate of 1.
Dictionary config(int lower, int upper) {
    return Dictionary{{"Ads", 1},
                      {"MinFreeAdsRate", lower},
                      {"FreeAdsRate", upper},
                      {"MinPaidAdsRate", 1},
                      {"PaidAdsRate", 1}};
}

// Clients made in one test share the transport, the random source and the files on disk, which
// lets a test drop a client and make another as if the application had restarted.
class RemoteNoticesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // storeState and some tests write straight into this folder before a client exists, so it
        // is made up front.
        foundation::createDirectories(foundation::appDataPath());
    }
    std::string file(const char* name) { return foundation::appDataPath() + "/" + name; }
    // A device that registered before, with stored notices.
    void storeState(const Dictionary& cfg, const Array& notices) {
        // With a device id on file the client skips registration, and its activations go straight
        // to get_notifications.php.
        foundation::writePropertyList(file("qmconfigsettings.dat"), Dictionary{{"keyUDID", "DEV-1"}});
        foundation::writePropertyList(file("qmnotification.dat"),
                                      Dictionary{{"config", cfg}, {"notifications", notices}});
    }
    // The client is given the address of the fixture's random source, which must outlive it;
    // clients are locals of the test body, so they are gone before the fixture is. A second client
    // goes on from where the first left the sequence.
    std::unique_ptr<QMConfigNotification> makeClient(const std::string& server = kServer) {
        return std::make_unique<QMConfigNotification>(server, transport, &random);
    }
    // Activations counted since the last turn at which a notice was due. The count is kept in the
    // user defaults, outside the client.
    long long countOpenApp() {
        return foundation::UserDefaults::standard().integer("countOpenApp");
    }
    // Activations until a notice alert shows (at most `limit`); the alert's title.
    void activate(QMConfigNotification& client, int times = 1) {
        // Runs exactly `times` activations, whether or not an alert appears on the way, and
        // returns nothing; the caller looks at the alerts itself.
        for (int k = 0; k < times; ++k) {
            client.appDidBecomeActive();
            transport->requests.clear();  // the notices of this test stay as stored
        }
    }
    // A server answer has the same two keys as the stored qmnotification.dat. Without a second
    // argument the notice list is empty, for tests that care about the configuration alone.
    std::string noticesBody(const Dictionary& cfg, const Array& notices = {}) {
        return foundation::toJson(Dictionary{{"config", cfg}, {"notifications", notices}});
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // The fixed seed makes the drawn rates the same in each run.
    foundation::RandomSource random{7};
};

TEST_F(RemoteNoticesTest, RegistersOnceThenFetchesNotices) {
    auto client = makeClient();
    // The constructor itself sends the registration, before any activation.
    ASSERT_EQ(transport->requests.size(), 1u);
    // The device name depends on the machine, so the expected URL is built from it with the same
    // escaping.
    const std::string expected = std::string(kServer) +
                                 "/notifications/get_udid.php?appid=org.zorvex.ZorvexPro&version=1.0"
                                 "&name=" +
                                 foundation::escapeQueryValue(QMConfigNotification::deviceName());
    EXPECT_EQ(transport->requests[0].url, expected);
    EXPECT_EQ(transport->requests[0].timeout, 15);
    EXPECT_TRUE(client->isRegistering());

    // An activation while registering starts no second registration.
    client->appDidBecomeActive();
    EXPECT_EQ(transport->requests.size(), 1u);
    EXPECT_TRUE(alerts->shown().empty());  // nothing stored yet

    // The space in the id is deliberate: it must be stored as received, "DEV 7", yet go into the
    // next URL as "DEV%207".
    ASSERT_TRUE(transport->answer("get_udid.php", true, R"({"result":"success","udid":"DEV 7"})"));
    EXPECT_EQ(foundation::readDictionary(file("qmconfigsettings.dat"))->getString("keyUDID"), "DEV 7");
    // One request again: the registration has been answered, and its answer led to the fetch
    // without a further activation.
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].url,
              std::string(kServer) +
                  "/notifications/get_notifications.php?udid=DEV%207&appid=org.zorvex.ZorvexPro"
                  "&version=1.0&vconfig=1&target=1&product=1");

    ASSERT_TRUE(transport->answer("get_notifications.php", true,
                                  noticesBody(config(1, 1), Array{notice(1)})));
    auto stored = foundation::readDictionary(file("qmnotification.dat"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getArray("notifications")->size(), 1u);
    // The range 1..1 leaves a single value to draw, so the rate is certain.
    EXPECT_EQ(client->adRate(), 1);

    // A new client of the same installation does not register again.
    transport->all.clear();
    // Making a client that already has an id sends nothing at all; its first fetch waits for an
    // activation.
    auto again = makeClient();
    EXPECT_TRUE(transport->all.empty());
}

TEST_F(RemoteNoticesTest, AnUnsuccessfulRegistrationIsTriedAgainAtTheNextActivation) {
    auto client = makeClient();
    // Three ways to fail: a readable answer that reports failure, a body that is not JSON, and a
    // request that did not succeed. Each round needs a registration waiting; the constructor
    // supplies the first, and the activation at the end of a round supplies the next.
    for (auto [ok, body] : {std::pair{true, R"({"result":"failed"})"}, std::pair{true, "<html>"},
                            std::pair{false, ""}}) {
        ASSERT_TRUE(transport->answer("get_udid.php", ok, body));
        EXPECT_FALSE(client->clientSettings().contains("keyUDID"));
        // No retry goes out by itself after a failure; only the activation below brings one.
        EXPECT_FALSE(transport->waiting("get_udid.php"));
        client->appDidBecomeActive();
        EXPECT_TRUE(transport->waiting("get_udid.php"));
    }
}

TEST_F(RemoteNoticesTest, TheRateIsDrawnWithinTheConfiguredRange) {
    // `rates` is the exact set of values to be drawn, so a value outside the range fails as surely
    // as one that does not turn up.
    struct Case {
        Dictionary cfg;
        int productType;
        std::set<int> rates;
    };
    const std::vector<Case> cases = {
        {config(3, 3), 1, {3}},
        {config(2, 5), 1, {2, 3, 4, 5}},
        {config(2, 0), 1, {0}},                       // upper 0: no notices
        {config(5, 2), 1, {0}},                       // an empty range: no notices
        {Dictionary{{"Ads", 1}}, 1, {0}},              // no range at all
        {Dictionary{{"MinPaidAdsRate", 4}, {"PaidAdsRate", 4}}, 2, {4}},
    };
    for (const Case& c : cases) {
        storeState(c.cfg, Array{});
        auto client = makeClient();
        // The product type chooses the pair of bounds: 1 reads MinFreeAdsRate and FreeAdsRate, 2
        // reads MinPaidAdsRate and PaidAdsRate. The last case holds the paid pair alone, so its 4
        // can come from nowhere else.
        client->setProductType(c.productType);
        std::set<int> seen;
        // Enough draws to meet each value of the widest case, 2..5: with even odds, the chance
        // that 200 draws miss one of the four is far below one in a billion.
        for (int k = 0; k < 200; ++k) seen.insert(client->getAdRate());
        EXPECT_EQ(seen, c.rates) << foundation::toJson(c.cfg);
    }
    foundation::removeItem(file("qmnotification.dat"));
    // A missing configuration gives -1, distinct from the 0 that means a configuration without
    // notices.
    EXPECT_EQ(makeClient()->getAdRate(), -1);  // no configuration yet
}

TEST_F(RemoteNoticesTest, NoticesShowEveryRateActivationsInTurn) {
    // Equal bounds fix the rate at 3: activations 1 and 2 only count, the third shows a notice and
    // sets the count back to 0.
    storeState(config(3, 3), Array{notice(1), notice(2)});
    auto client = makeClient();
    activate(*client, 2);
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_EQ(countOpenApp(), 2);

    activate(*client);
    ASSERT_EQ(alerts->visible().size(), 1u);
    const AlertRequest& alert = alerts->visible()[0];
    EXPECT_EQ(alert.title, "Notice 1");
    EXPECT_EQ(alert.message, "About notice 1");
    // Button 0 is the cancel text and button 1 the try-now text; the press() calls in these tests
    // rely on that order.
    EXPECT_EQ(alert.buttons(), (std::vector<std::string>{"No thanks", "Get it"}));
    // The tag is the notice's position in the stored list, not its id, which is 1 here.
    EXPECT_EQ(alert.tag, 0);
    EXPECT_EQ(countOpenApp(), 0);  // the count restarts
    EXPECT_EQ(client->impressionCounts().getInt("1"), 1);
    EXPECT_EQ(foundation::readDictionary(file("qmadimpressioncount.dat"))->getInt("1"), 1);
    EXPECT_EQ(foundation::readDictionary(file("qmconfigsettings.dat"))->getInt("currentIndexAd"), 0);
    // Dismisses the alert so that the next look at visible() finds just the new one.
    alerts->press(0);

    activate(*client, 3);
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Notice 2");
    alerts->press(0);

    // The position survives a restart: the next one is notice 1 again.
    client.reset();
    client = makeClient();
    // Index 1 is notice 2, the last one shown. With two notices the following turn wraps round to
    // index 0.
    EXPECT_EQ(client->currentIndexAd(), 1);
    activate(*client, 3);
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Notice 1");
}

TEST_F(RemoteNoticesTest, TryNowReportsTheClickAndOpensTheNotice) {
    storeState(config(1, 1), Array{notice(5)});
    auto client = makeClient();
    client->appDidBecomeActive();
    ASSERT_EQ(alerts->visible().size(), 1u);
    // Forgets the fetch sent by the activation, so that the click report is the one URL left to
    // count.
    transport->all.clear();
    ASSERT_TRUE(alerts->press(1));
    ASSERT_EQ(transport->all.size(), 1u);
    EXPECT_EQ(transport->all[0], std::string(kServer) +
                                     "/notifications/handle_click.php?udid=DEV-1"
                                     "&appid=org.zorvex.ZorvexPro&id=5");
    // Click reports use a shorter timeout than the 15 of registration.
    EXPECT_EQ(transport->requests.back().timeout, 13);
    // Counts are keyed by the notice id as text, and are checked both in memory and on disk
    // because a click saves them at once.
    EXPECT_EQ(client->clickCounts().getInt("5"), 1);
    EXPECT_EQ(foundation::readDictionary(file("qmadclickcount.dat"))->getInt("5"), 1);
    EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://example.test/5"});

    // Cancel reports nothing.
    transport->all.clear();
    // The only notice comes round again: one impression and one click out of ten each leave it
    // eligible. Other requests may be recorded too, so the check below looks for the click URL and
    // not for an empty list.
    client->appDidBecomeActive();
    ASSERT_TRUE(alerts->press(0));
    EXPECT_TRUE(std::none_of(transport->all.begin(), transport->all.end(), [](const std::string& u) {
        return u.find("handle_click") != std::string::npos;
    }));
}

TEST_F(RemoteNoticesTest, OnlyEligibleNoticesShow) {
    const std::string self = AppInfo::bundleIdentifier();
    // One button text is absent and the other empty; both must give way to the built-in texts.
    Dictionary untitled = notice(6);
    untitled.remove("CancelText");
    untitled.set("TryNowText", "");
    // The first four entries each fail for a reason of their own, so the search has to pass
    // positions 0 to 3 and stop at the fifth. The alert's tag of 4 confirms that.
    storeState(config(1, 1), Array{
                                 notice(1, 2, 0, 10),         // impressions capped
                                 notice(2, 2, 10, 0),         // clicks capped
                                 notice(3, 0, 10, 10, self),  // about this very application
                                 Dictionary{{"NotificationId", 4}, {"Type", 2}},  // no caps
                                 untitled,
                             });
    auto client = makeClient();
    client->appDidBecomeActive();
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Notice 6");
    EXPECT_EQ(alerts->visible()[0].buttons(), (std::vector<std::string>{"Cannel", "Try now"}));
    EXPECT_EQ(alerts->visible()[0].tag, 4);
}

TEST_F(RemoteNoticesTest, AllCappedShowsNothingButStillResetsTheCount) {
    storeState(config(2, 2), Array{notice(1, 2, 1, 10), notice(2, 2, 1, 10)});
    // With a cap of 1 and one impression already counted for each id, neither notice may show
    // again.
    foundation::writePropertyList(file("qmadimpressioncount.dat"), Dictionary{{"1", 1}, {"2", 1}});
    auto client = makeClient();
    activate(*client, 2);
    EXPECT_TRUE(alerts->shown().empty());
    // The second activation was a turn although nothing could be shown, so the count starts over
    // instead of staying at 2.
    EXPECT_EQ(countOpenApp(), 0);
}

TEST_F(RemoteNoticesTest, TypeOneNoticesGoToTheDelegate) {
    // The notice names this very application and is still delivered; the check that drops notice 3
    // in OnlyEligibleNoticesShow does not hold back type 1.
    storeState(config(1, 1), Array{notice(8, 1, 10, 10, AppInfo::bundleIdentifier())});
    // Declared before the client, so it is destroyed after it; the client is given a plain pointer
    // to it.
    RecordingNoticeDelegate delegate;
    auto client = makeClient();
    client->setDelegate(&delegate);
    client->appDidBecomeActive();
    ASSERT_EQ(delegate.shown.size(), 1u);
    EXPECT_EQ(delegate.shown[0].getInt("NotificationId"), 8);
    EXPECT_TRUE(alerts->shown().empty());
    // Handing a notice to the delegate counts as an impression just as an alert does.
    EXPECT_EQ(client->impressionCounts().getInt("8"), 1);
}

// A lower bound above the upper one must not divide by zero or below: no
// notice ever shows.
TEST_F(RemoteNoticesTest, AnEmptyRateRangeShowsNoNotice) {
    storeState(config(4, 1), Array{notice(1)});
    auto client = makeClient();
    // Twenty activations exceed both bounds, so reading the range as 1, as 4 or as 1..4 would have
    // shown the notice by now.
    activate(*client, 20);
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_EQ(client->adRate(), 0);
}

TEST_F(RemoteNoticesTest, NoticesTakeEffectAtTheNextActivation) {
    storeState(config(1, 1), Array{});
    auto client = makeClient();
    // This activation finds an empty list and sends the fetch. The answer is stored without
    // showing anything, and the next activation is the first to see notice 3.
    client->appDidBecomeActive();
    EXPECT_TRUE(alerts->shown().empty());
    ASSERT_TRUE(transport->answer("get_notifications.php", true,
                                  noticesBody(config(1, 1), Array{notice(3)})));
    EXPECT_TRUE(alerts->shown().empty());
    client->appDidBecomeActive();
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Notice 3");
}

// Each kind of bad answer (cut, random bytes, empty, the wrong types) keeps
// the stored notices; a good answer afterwards is stored.
TEST_F(RemoteNoticesTest, AnUnparsableResponseChangesNothing) {
    storeState(config(1, 1), Array{notice(3)});
    auto client = makeClient();
    client->appDidBecomeActive();
    // The first activation showed the stored notice 3; that alert is not what this test is about.
    alerts->clear();
    const std::string good = noticesBody(config(1, 1), Array{notice(4)});
    std::string random(512, '\0');
    std::uint32_t x = 77;
    // A fixed recurrence gives the same bytes in each run. The unsigned 32-bit product wraps,
    // which is well defined, and the top byte is taken because the low bits of such a sequence
    // repeat after short periods.
    for (char& c : random) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    const std::string bodies[] = {
        "{not json", "[1,2,3]", "", good.substr(0, good.size() / 2), random,
        R"({"config": "on", "notifications": 5})", R"({"config": [1], "notifications": {"a": 1}})",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 40));
        ASSERT_TRUE(transport->answer("get_notifications.php", true, body));
        // Starts the fetch that the next body answers; the one after the last bad body is answered
        // by `good`.
        client->appDidBecomeActive();
        const auto stored = foundation::readDictionary(file("qmnotification.dat"));
        // Guards the dereferences below: a lost file or list stops the test here instead of
        // crashing it.
        ASSERT_TRUE(stored && stored->getArray("notifications"));
        ASSERT_EQ(stored->getArray("notifications")->size(), 1u);
        EXPECT_EQ(stored->getArray("notifications")->at(0).asDictionary()->getInt("NotificationId"), 3);
    }
    ASSERT_TRUE(transport->answer("get_notifications.php", true, good));
    const auto stored = foundation::readDictionary(file("qmnotification.dat"));
    ASSERT_TRUE(stored && stored->getArray("notifications"));
    ASSERT_EQ(stored->getArray("notifications")->size(), 1u);
    EXPECT_EQ(stored->getArray("notifications")->at(0).asDictionary()->getInt("NotificationId"), 4);
}

TEST_F(RemoteNoticesTest, VersionsCompareNumerically) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers, so 1.10 is above 1.9 because 10 > 9. Missing parts count as 0,
    // which makes "1.0" equal "1" and "" equal "0", and with equal numbers the letters decide, as
    // in 1.2b over 1.2a. The result must be exactly -1, 0 or 1.
    for (const Case& c : {Case{"1.10", "1.9", 1}, Case{"1.9", "1.10", -1}, Case{"1.0", "1", 0},
                          Case{"2", "10", -1}, Case{"1.0.1", "1.0", 1}, Case{"1.2b", "1.2a", 1},
                          Case{"", "0", 0}, Case{"1.10", "1.10", 0}})
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST_F(RemoteNoticesTest, NewVersionAlertUntilUpdateOrCancel) {
    // No stored notices, so any alert that appears is the version prompt.
    storeState(Dictionary{}, Array{});
    auto client = makeClient();
    // The activation must come first, since it puts the fetch in place that the answer is for. The
    // prompt is judged when that answer arrives, so it needs no second activation.
    auto respond = [&](const char* latest) {
        client->appDidBecomeActive();
        Dictionary cfg{{"app_latest_version", latest}, {"appstoreurl", "https://store.test/z"}};
        ASSERT_TRUE(transport->answer("get_notifications.php", true, noticesBody(cfg)));
    };
    // Compared as text, "1.0.0" and "1.00" would sort after "1.0" and nag for
    // an update to the version already installed.
    for (const char* notNewer : {"1.0", "0.9", "1", "0.10", "1.0.0", "1.00"}) {
        respond(notNewer);
        EXPECT_TRUE(alerts->shown().empty()) << notNewer;
    }
    respond("1.0.1");
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, AppInfo::getProductName());
    EXPECT_EQ(alerts->visible()[0].message, QMConfigNotification::kNewVersionMessage);
    EXPECT_EQ(alerts->visible()[0].buttons(),
              (std::vector<std::string>{"Cannel", "Update", "Remind me later"}));
    respond("1.0.1");  // still on screen: not shown twice
    EXPECT_EQ(alerts->visible().size(), 1u);

    alerts->press(2);  // Remind me later
    // The choice is stored under a key that contains the version. True keeps the prompt coming, so
    // the next answer raises it again.
    EXPECT_TRUE(client->clientSettings().getBool("remindUpdateNewAppVersion1.0.1"));
    respond("1.0.1");
    ASSERT_EQ(alerts->visible().size(), 1u);

    alerts->press(1);  // Update
    EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://store.test/z"});
    // The default of true makes the check strict: a key that was not written would read as true
    // and fail.
    EXPECT_FALSE(foundation::readDictionary(file("qmconfigsettings.dat"))
                     ->getBool("remindUpdateNewAppVersion1.0.1", true));
    respond("1.0.1");
    EXPECT_TRUE(alerts->visible().empty());

    // 1.10 has a key of its own, so the refusal stored for 1.0.1 does not silence it.
    respond("1.10");  // a newer version asks again; Cannel stops it
    ASSERT_EQ(alerts->visible().size(), 1u);
    alerts->press(0);
    respond("1.10");
    EXPECT_TRUE(alerts->visible().empty());
    // Still the one page opened by Update; declining opens nothing.
    EXPECT_EQ(urls->opened().size(), 1u);
}

TEST_F(RemoteNoticesTest, ABroadcastMessageShowsOncePerVersion) {
    storeState(Dictionary{}, Array{});
    // Replaces the settings file that storeState wrote, so the device id is repeated here; without
    // it the client would register first and no fetch would be waiting.
    foundation::writePropertyList(file("qmconfigsettings.dat"),
                                  Dictionary{{"keyUDID", "DEV-1"}, {"message_version", 3}});
    auto client = makeClient();
    auto respond = [&](int version, bool enabled) {
        client->appDidBecomeActive();
        Dictionary cfg{{"message_enable", enabled}, {"message_version", version},
                       {"message", "Hello from the server"}};
        ASSERT_TRUE(transport->answer("get_notifications.php", true, noticesBody(cfg)));
    };
    // Version 3 is the one already recorded, so the message counts as seen.
    respond(3, true);
    EXPECT_TRUE(alerts->shown().empty());
    // A disabled message is neither shown nor recorded: had 5 been stored, version 4 below would
    // count as old and stay hidden.
    respond(5, false);
    EXPECT_TRUE(alerts->shown().empty());
    respond(4, true);
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].message, "Hello from the server");
    EXPECT_EQ(alerts->shown()[0].buttons(), std::vector<std::string>{"Ok"});
    EXPECT_EQ(foundation::readDictionary(file("qmconfigsettings.dat"))->getInt("message_version"), 4);
    respond(4, true);
    EXPECT_EQ(alerts->shown().size(), 1u);
}

TEST_F(RemoteNoticesTest, FollowsTheLifeCycleNotifications) {
    storeState(config(1, 1), Array{});
    auto client = makeClient();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    // The client is not called directly here; it has to have subscribed when it was made.
    centre.post(kApplicationDidBecomeActiveNotification);
    EXPECT_EQ(countOpenApp(), 1);
    EXPECT_TRUE(transport->waiting("get_notifications.php"));
    // Going to the background cancels the pending fetch, so a late answer has nobody to reach.
    centre.post(kApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(transport->waiting("get_notifications.php"));
    EXPECT_FALSE(client->isFetchingNotices());
    // Destroying the client must end its subscription, or the next post would call an object that
    // is gone. The unchanged count of 1 shows that it was not reached.
    client.reset();
    centre.post(kApplicationDidBecomeActiveNotification);  // no client: nothing happens
    EXPECT_EQ(countOpenApp(), 1);
}

TEST_F(RemoteNoticesTest, WithoutAServerTheClientIsQuiet) {
    storeState(config(1, 1), Array{notice(1)});
    // Without an id a client would register at once, so the empty request list proves that the
    // empty server address is what stops it.
    foundation::removeItem(file("qmconfigsettings.dat"));  // would register
    auto client = makeClient("");
    client->appDidBecomeActive();
    client->userJustClickTryNowWithNotificationId(Value(1));
    EXPECT_TRUE(transport->all.empty());
    EXPECT_TRUE(alerts->shown().empty());
    // Activations are not even counted when there is no server.
    EXPECT_EQ(countOpenApp(), 0);
    EXPECT_FALSE(QMConfigNotification::makeConfigured()->isRegistering());
}

// Overlapping requests on the real transport: each gets its own body.
TEST_F(RemoteNoticesTest, OverlappingRequestsKeepTheirOwnBodies) {
    LoopbackServer server;
    // Held back until the fast answer has arrived, so the two requests are certain to overlap.
    // Bodies of different letters and lengths make any mix-up visible.
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.waitForRelease();
        res.set_content(std::string(5000, 'a'), "application/json");
    });
    server.server().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(3000, 'b'), "application/json");
    });
    server.server().Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("{}", "application/json");
    });
    server.start();
    UrlConnectionTransport real;
    std::map<std::string, std::pair<bool, std::string>> got;
    real.start(server.url("/slow"), 5, [&](bool ok, std::string body) { got["slow"] = {ok, body}; });
    real.start(server.url("/fast"), 5, [&](bool ok, std::string body) {
        got["fast"] = {ok, body};
        server.release();
    });
    real.start(server.url("/error"), 5, [&](bool ok, std::string body) { got["error"] = {ok, body}; });
    // Looking up the key inserts it, so a completion that ran in spite of the cancel leaves a
    // trace. The cancel comes before the run loop is entered.
    auto cancelled = real.start(server.url("/fast"), 5, [&](bool, std::string) { got["cancelled"]; });
    real.cancel(cancelled);
    // Waits for slow, fast and error; the time limit turns a lost completion into a failure
    // instead of a hang.
    foundation::RunLoop::main().runUntilDone([&] { return got.size() == 3; },
                                             testing_support::kHangSeconds);
    EXPECT_EQ(got["slow"], std::make_pair(true, std::string(5000, 'a')));
    EXPECT_EQ(got["fast"], std::make_pair(true, std::string(3000, 'b')));
    // A 500 counts as a failure even though the server sent a well-formed body.
    EXPECT_FALSE(got["error"].first);
    // Uses count() because operator[] would insert the very key that must be absent.
    EXPECT_FALSE(got.count("cancelled"));
    server.stop();
}

}  // namespace
