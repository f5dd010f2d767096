// Servers that send more than anyone asked for: every transfer stops at its
// ceiling, counted after decoding, and ends as a failure with no body kept.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/downloads.h"
#include "foundation/file_system.h"
#include "foundation/url_loader.h"
#include "foundation/worker.h"
#include "hang_limit.h"
#include "loopback_server.h"

using namespace foundation;

namespace {

// `size` zero bytes, gzip-compressed: about a thousandth of the size.
std::string gzipOfZeros(std::size_t size) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::vector<Bytef> zeros(1 << 20, 0);
    std::string out;
    std::vector<Bytef> buffer(1 << 16);
    for (std::size_t left = size; ; ) {
        const std::size_t take = std::min(left, zeros.size());
        left -= take;
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(take);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            rc = deflate(&z, flush);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (flush == Z_FINISH) {
            EXPECT_EQ(rc, Z_STREAM_END);
            break;
        }
    }
    deflateEnd(&z);
    return out;
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

class BodyLimitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bomb = new std::string(gzipOfZeros(64 * kMiB)); }
    static void TearDownTestSuite() { delete bomb; }

    void SetUp() override {
        auto& s = server.server();
        s.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(*bomb, "application/octet-stream");
        });
        s.Get("/small-gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(gzipOfZeros(100'000), "application/octet-stream");
        });
        // Sends until the client hangs up (bounded, so a broken client
        // cannot keep the test running).
        s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                    static const std::string chunk(64 * 1024, 'z');
                    if (offset >= 2048 * kMiB) {
                        sink.done();
                        return true;
                    }
                    endlessSent = offset;
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        // Declares a length far beyond what it will ever send.
        s.Get("/claims-huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                std::size_t{1} << 40, "application/octet-stream",
                [](std::size_t, std::size_t, httplib::DataSink& sink) {
                    static const std::string chunk(64 * 1024, 'h');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        // Declares a short body and then sends far more.
        s.Get("/claims-short", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                1000, "application/octet-stream",
                [](std::size_t, std::size_t, httplib::DataSink& sink) {
                    static const std::string chunk(8 * kMiB, 's');
                    sink.write(chunk.data(), chunk.size());
                    return true;
                });
        });
        s.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kMiB, 'e'), "application/octet-stream");
        });
        server.start();
    }
    void TearDown() override {
        server.stop();
        joinBackgroundThreads();
    }

    static std::string* bomb;
    std::atomic<std::size_t> endlessSent{0};
    LoopbackServer server;
};

std::string* BodyLimitTest::bomb = nullptr;

struct OversizeCase {
    const char* path;
    std::size_t maxBodySize;
};

// Every transfer here gets the hang limit as its time-out: a cut at the
// ceiling must be what ends it, and on a loaded machine an endless body can
// take long to reach the ceiling (a short time-out fired first, reporting
// "timed out" instead).
TEST_F(BodyLimitTest, OversizeBodiesFailWithoutKeepingTheirBytes) {
    const OversizeCase cases[] = {
        {"/bomb", kDefaultMaxBodySize},   // 64 MiB of zeros in a 64 kB gzip
        {"/bomb", 16 * kMiB},             // a raised ceiling still holds
        {"/endless", kDefaultMaxBodySize},
        {"/claims-huge", kDefaultMaxBodySize},
        {"/small-gzip", 50'000},          // decoded size counts, not the wire size
        {"/exact", kMiB - 1},
    };
    for (const auto& c : cases) {
        HttpResponse r = httpGet({.url = server.url(c.path),
                                  .timeout = testing_support::kHangSeconds,
                                  .maxBodySize = c.maxBodySize});
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(r.error, kBodyTooLargeError) << c.path;
        EXPECT_TRUE(r.body.empty()) << c.path;
    }
    // The endless server was cut off soon after the ceiling, not at its own end.
    EXPECT_LT(endlessSent.load(), 64 * kMiB);
}

TEST_F(BodyLimitTest, BodiesWithinTheCeilingArriveWhole) {
    HttpResponse exact = httpGet({.url = server.url("/exact"),
                                  .timeout = testing_support::kHangSeconds,
                                  .maxBodySize = kMiB});
    EXPECT_TRUE(exact.ok()) << exact.error;
    EXPECT_EQ(exact.body.size(), kMiB);

    HttpResponse decoded =
        httpGet({.url = server.url("/small-gzip"), .timeout = testing_support::kHangSeconds});
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.body, std::vector<std::uint8_t>(100'000, 0));

    HttpResponse bomb = httpGet({.url = server.url("/bomb"),
                                 .timeout = testing_support::kHangSeconds,
                                 .maxBodySize = 64 * kMiB});
    EXPECT_TRUE(bomb.ok()) << bomb.error;
    EXPECT_EQ(bomb.body.size(), 64 * kMiB);
}

TEST_F(BodyLimitTest, AShortDeclaredLengthBoundsTheBody) {
    HttpResponse r =
        httpGet({.url = server.url("/claims-short"), .timeout = testing_support::kHangSeconds});
    EXPECT_LE(r.body.size(), 1000u);
}

struct FailureRecorder : UrlConnectionDelegate {
    std::size_t bytes = 0;
    std::string error;
    bool finished = false;
    bool done = false;
    void didReceiveData(UrlConnection&, std::span<const std::uint8_t> data) override {
        bytes += data.size();
    }
    void didFinishLoading(UrlConnection&) override { finished = done = true; }
    void didFailWithError(UrlConnection&, const std::string& e) override {
        error = e;
        done = true;
    }
};

TEST_F(BodyLimitTest, AsynchronousTransfersHaveTheSameCeiling) {
    for (const char* path : {"/bomb", "/endless"}) {
        RunLoop loop(SystemClock::shared());
        FailureRecorder delegate;
        UrlConnection connection({.url = server.url(path),
                                  .timeout = testing_support::kHangSeconds,
                                  .maxBodySize = 2 * kMiB},
                                 delegate, loop);
        ASSERT_TRUE(loop.runUntilDone([&] { return delegate.done; }, testing_support::kHangSeconds))
            << path;
        EXPECT_FALSE(delegate.finished) << path;
        EXPECT_EQ(delegate.error, kBodyTooLargeError) << path;
        EXPECT_LE(delegate.bytes, 2 * kMiB) << path;
    }
}

TEST_F(BodyLimitTest, AnOversizeDownloadKeepsTheOldFileAndLeavesNoOther) {
    TemporaryFolder temp;
    const std::string file = temp.str() + "/units.db";
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("old data")));
    for (const char* path : {"/bomb", "/endless", "/claims-huge"}) {
        EXPECT_FALSE(QMUtilities::downLoadFileFromURL(server.url(path), temp.str(), "units.db", true))
            << path;
        EXPECT_EQ(readFileText(file), "old data") << path;
    }
    EXPECT_EQ(listDirectory(temp.str()).size(), 1u);
    // A caller that expects a large file raises the ceiling for its request.
    EXPECT_FALSE(QMUtilities::downLoadFileFromURL(server.url("/exact"), temp.str(), "units.db", true,
                                                  kMiB / 2));
    EXPECT_TRUE(QMUtilities::downLoadFileFromURL(server.url("/exact"), temp.str(), "units.db", true,
                                                 kMiB));
    EXPECT_EQ(readFileBytes(file)->size(), kMiB);
}

}  // namespace
