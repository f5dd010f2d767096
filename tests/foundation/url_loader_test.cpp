/*
 * Checks blocking and asynchronous HTTP loads against a small server on the loopback interface,
 * and then URL escaping and the reading of route tables, which need no server. The fixture
 * registers its routes and starts the server before each test; a blocking load returns one
 * response, while an asynchronous one reports to a recording delegate once the test turns a run
 * loop. The slow route holds its answer until the test releases it, so time-outs and cancelling
 * are tested with an answer that cannot come early.
 */
#include "foundation/url_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "foundation/worker.h"
#include "hang_limit.h"
#include "loopback_server.h"

using namespace foundation;

namespace {

class UrlLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello body", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        // Blocks the handler until a test calls server.release(); a test using this route must
        // release it once the wait has served its purpose.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.waitForRelease();
            res.set_content("late", "text/plain");
        });
        // Echoes the request's Cache-Control header as the body, so a test can read what the
        // client sent; without that header the body is empty.
        s.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Cache-Control"), "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300'000, 'x'), "application/octet-stream");
        });
        server.start();
    }
    // Joined here because the server member is destroyed only after TearDown returns, so workers
    // end while it still exists.
    void TearDown() override {
        server.stop();
        joinBackgroundThreads();
    }

    LoopbackServer server;
};

TEST_F(UrlLoaderTest, SynchronousGetReturnsStatusBodyAndHeaders) {
    HttpResponse r = httpGet({server.url("/hello"), testing_support::kHangSeconds});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text(), "hello body");
    // The name is asked for in lower case though the server sends Content-Type, so the lookup must
    // not depend on case.
    EXPECT_EQ(r.header("content-type"), "text/plain");
}

TEST_F(UrlLoaderTest, NonSuccessStatusIsExposedAndNotOk) {
    HttpResponse r = httpGet({server.url("/missing"), testing_support::kHangSeconds});
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(r.ok());
    // A 404 is still a complete HTTP answer: error stays empty and the body is readable, so
    // callers must check ok() or status as well as error.
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.text(), "nothing here");
}

TEST_F(UrlLoaderTest, SynchronousGetTimesOut) {
    const auto start = std::chrono::steady_clock::now();
    HttpResponse r = httpGet({server.url("/slow"), 0.15});
    const auto waited = std::chrono::steady_clock::now() - start;
    // Released before the checks, so the handler is let go whatever they find.
    server.release();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, "timed out");
    // The limit is 150 ms; 140 leaves 10 ms for differences in timing and rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(140));
    // The server holds its answer until released, so a time-out that never
    // fires would wait for ever: the bound only has to catch that, not how
    // quickly a busy machine gets round to the time-out.
    EXPECT_LT(waited, std::chrono::duration<double>(testing_support::kHangSeconds));
}

TEST_F(UrlLoaderTest, RedirectsAreFollowed) {
    HttpResponse r = httpGet({server.url("/redirect"), testing_support::kHangSeconds});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text(), "hello body");
}

TEST_F(UrlLoaderTest, IgnoringCachedDataAsksForAFreshCopy) {
    EXPECT_EQ(httpGet({server.url("/headers"), 5, CachePolicy::IgnoreCachedData}).text(), "no-cache");
    // The default policy adds no Cache-Control header, so the echoed body is empty.
    EXPECT_EQ(httpGet({server.url("/headers"), testing_support::kHangSeconds}).text(), "");
}

TEST_F(UrlLoaderTest, MalformedAndRefusedUrlsFailWithAnError) {
    // An empty string, a URL without a host and two schemes other than HTTP: each must give an
    // error text, with status 0 because no HTTP answer was received.
    for (const char* url : {"", "http://", "ftp://127.0.0.1/file", "file:///etc/passwd"}) {
        HttpResponse r = httpGet({url, 1});
        EXPECT_FALSE(r.ok()) << url;
        EXPECT_FALSE(r.error.empty()) << url;
        EXPECT_EQ(r.status, 0) << url;
    }
}

// Records callbacks, as the remote-notices client does with its delegate.
struct RecordingDelegate : UrlConnectionDelegate {
    std::vector<std::string> events;
    std::string body;
    bool done = false;
    std::function<void()> onFinish;

    void didReceiveResponse(UrlConnection&, int status) override {
        events.push_back("response " + std::to_string(status));
        // A new response starts a new body, so bytes gathered before it are not mixed in.
        body.clear();
    }
    void didReceiveData(UrlConnection&, std::span<const std::uint8_t> data) override {
        // The number of pieces a body arrives in is not fixed, so neighbouring pieces count as one
        // event: three in a row still log a single "data", while body gathers every byte.
        if (events.empty() || events.back() != "data") events.push_back("data");
        body.append(data.begin(), data.end());
    }
    void didFinishLoading(UrlConnection&) override {
        events.push_back("finish");
        done = true;
        // Comes last, after done is set, since the hook may destroy the connection that is making
        // this call.
        if (onFinish) onFinish();
    }
    void didFailWithError(UrlConnection&, const std::string&) override {
        events.push_back("fail");
        // Failure sets done too, so a wait on it ends either way and the events tell which
        // happened.
        done = true;
    }
};

TEST_F(UrlLoaderTest, AsynchronousCallbacksArriveInOrderOnTheLoop) {
    VirtualClock clock;
    RunLoop loop(clock);
    RecordingDelegate delegate;
    // Declared after the delegate and the loop, so it is destroyed before them and never outlives
    // what it reports to.
    UrlConnection connection({server.url("/big"), testing_support::kHangSeconds}, delegate, loop);
    EXPECT_TRUE(delegate.events.empty());  // nothing before the loop runs
    ASSERT_TRUE(loop.runUntilDone([&] { return delegate.done; }, testing_support::kHangSeconds));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(delegate.body.size(), 300'000u);
    EXPECT_EQ(connection.statusCode(), 200);
}

TEST_F(UrlLoaderTest, AsynchronousNonSuccessStatusStillLoads) {
    RunLoop loop(SystemClock::shared());
    RecordingDelegate delegate;
    UrlConnection connection({server.url("/missing"), testing_support::kHangSeconds}, delegate,
                             loop);
    ASSERT_TRUE(loop.runUntilDone([&] { return delegate.done; }, testing_support::kHangSeconds));
    // An error status takes the same path as a success, ending in "finish"; "fail" is for loads
    // that got no complete answer.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"response 404", "data", "finish"}));
    EXPECT_EQ(connection.statusCode(), 404);
}

TEST_F(UrlLoaderTest, AsynchronousFailureReportsOnce) {
    RunLoop loop(SystemClock::shared());
    RecordingDelegate delegate;
    UrlConnection connection({server.url("/slow"), 0.1}, delegate, loop);
    ASSERT_TRUE(loop.runUntilDone([&] { return delegate.done; }, testing_support::kHangSeconds));
    server.release();
    // The whole list is compared, so a response before the failure, or a second report after it,
    // would show.
    EXPECT_EQ(delegate.events, std::vector<std::string>{"fail"});
}

TEST_F(UrlLoaderTest, CancelledConnectionDeliversNothingMore) {
    RunLoop loop(SystemClock::shared());
    RecordingDelegate delegate;
    UrlConnection connection({server.url("/slow"), testing_support::kHangSeconds}, delegate, loop);
    connection.cancel();
    server.release();
    // The answer is free to arrive by now; turning the loop gives a late callback its chance to
    // show up.
    loop.runFor(0.05);
    EXPECT_TRUE(delegate.events.empty());
}

TEST_F(UrlLoaderTest, DelegateMayDestroyTheConnectionInItsCallback) {
    RunLoop loop(SystemClock::shared());
    RecordingDelegate delegate;
    auto connection = std::make_unique<UrlConnection>(
        UrlRequest{server.url("/hello"), testing_support::kHangSeconds}, delegate, loop);
    // The connection is destroyed inside its own didFinishLoading call, so it must not touch its
    // members once that callback returns.
    delegate.onFinish = [&] { connection.reset(); };
    ASSERT_TRUE(loop.runUntilDone([&] { return delegate.done; }, testing_support::kHangSeconds));
    EXPECT_EQ(connection, nullptr);
    // Runs what may still be queued on the loop, which must not reach the destroyed connection.
    loop.runFor(0.02);
}

// One input with its two expected forms: url for a whole address, whose separators keep their
// meaning, and query for a single value, where they must be escaped.
struct EscapeCase {
    const char* text;
    const char* url;
    const char* query;
};

// GoogleTest finds this by its name and argument type, and shows the text in failure messages
// instead of the struct's raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, EscapesUtf8AsUpperCaseHex) {
    EXPECT_EQ(escapeUrl(GetParam().text), GetParam().url);
    EXPECT_EQ(escapeQueryValue(GetParam().text), GetParam().query);
    EXPECT_EQ(unescapeUrl(escapeQueryValue(GetParam().text)), GetParam().text);
}

// A space is byte 0x20 and becomes %20; é is two bytes in UTF-8, C3 and A9, and becomes %C3%A9.
// The separators = & , : / ? stay in the url form and are escaped in the query form, while a quote
// or a percent sign is escaped in both.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapeTest,
    ::testing::Values(EscapeCase{"abc-._~", "abc-._~", "abc-._~"},
                      EscapeCase{"a b", "a%20b", "a%20b"},
                      EscapeCase{"x=1&y=2", "x=1&y=2", "x%3D1%26y%3D2"},
                      EscapeCase{"100%", "100%25", "100%25"},
                      EscapeCase{"iPhone5,2-iOS7.0", "iPhone5,2-iOS7.0", "iPhone5%2C2-iOS7.0"},
                      EscapeCase{"héllo", "h%C3%A9llo", "h%C3%A9llo"},
                      EscapeCase{"http://h/p?q=\"x\"", "http://h/p?q=%22x%22",
                                 "http%3A%2F%2Fh%2Fp%3Fq%3D%22x%22"},
                      EscapeCase{"", "", ""}));

TEST(UnescapeTest, MalformedSequencesStayAsTheyAre) {
    EXPECT_EQ(unescapeUrl("%"), "%");
    EXPECT_EQ(unescapeUrl("%4"), "%4");
    // Decoding goes on after a bad sequence: %zz is not hexadecimal and stays, then %41 becomes A.
    EXPECT_EQ(unescapeUrl("%zz%41"), "%zzA");
}

TEST(ReachabilityTest, DefaultRouteOnARealInterfaceCounts) {
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string withDefault = header +
        "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const std::string localOnly = header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    // Destination and mask are zero, as in the default route above, so only the other fields, such
    // as flags 0201 instead of 0003, can rule this row out.
    const std::string rejected = header + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n";
    // The destination is all zeros here too, but the route is on lo and leads nowhere outside the
    // machine.
    const std::string v6Loopback =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n";
    EXPECT_TRUE(hasDefaultRoute(withDefault, ""));
    EXPECT_FALSE(hasDefaultRoute(localOnly, ""));
    EXPECT_FALSE(hasDefaultRoute(rejected, ""));
    EXPECT_FALSE(hasDefaultRoute("", ""));
    // The IPv4 table has only its heading here, so a default route in the IPv6 table is enough by
    // itself.
    EXPECT_TRUE(hasDefaultRoute(header, v6Default));
    EXPECT_FALSE(hasDefaultRoute(header, v6Loopback));
}

TEST(ReachabilityTest, CheckCanBeReplacedForTests) {
    setReachabilityForTesting([] { return false; });
    EXPECT_FALSE(isInternetReachable());
    setReachabilityForTesting([] { return true; });
    EXPECT_TRUE(isInternetReachable());
    // The replacement outlives this test unless it is taken back, and would then answer for later
    // tests in the same process.
    setReachabilityForTesting(nullptr);
}

}  // namespace
