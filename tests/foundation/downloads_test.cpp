/*
 * Runs the two download calls of QMUtilities against a local HTTP server and checks the result,
 * the file left on disk and, where it matters, how many requests were made. The fixture registers
 * one route for each kind of answer, then starts the server; the target folder lies in a temporary
 * folder and does not exist at first. Tests about keeping an old file therefore create the folder
 * and the file before they download.
 */
#include "foundation/downloads.h"

#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "foundation/worker.h"
#include "loopback_server.h"

using namespace foundation;

namespace {

class DownloadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        s.Get("/languages/English.plist", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("new pack", "application/xml");
        });
        s.Get("/notfound-page", [](const httplib::Request&, httplib::Response& res) {
            // A server that answers 200 with its error page in the body.
            res.set_content("<html><title>404 NOT FOUND</title></html>", "text/html");
        });
        s.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            // Not UTF-8, so not read as text even though the words appear.
            res.set_content(std::string("\xff\xfe 404 Not Found", 16), "application/octet-stream");
        });
        s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server trouble", "text/plain");
        });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "text/plain");
        });
        // Started only after the routes are registered, so no request can arrive before its
        // handler is there.
        server.start();
    }
    void TearDown() override { server.stop(); }

    // SetUp does not create this folder, so a download into it also shows that missing folders are
    // made.
    std::string folder() const { return temp.str() + "/languages"; }
    std::string target(const char* name) const { return folder() + "/" + name; }

    LoopbackServer server;
    TemporaryFolder temp;
};

TEST_F(DownloadsTest, FetchesIntoTheFolderCreatingIt) {
    EXPECT_TRUE(QMUtilities::downLoadFileFromURL(server.url("/languages/English.plist"), folder(),
                                                 "English.plist", true));
    EXPECT_EQ(readFileText(target("English.plist")), "new pack");
}

// The query is not part of the name: "English.plist?v=2" is stored as "English.plist".
TEST_F(DownloadsTest, EmptyNameTakesTheUrlsLastPathPart) {
    EXPECT_TRUE(QMUtilities::downLoadFileFromURL(
        server.url("/languages/English.plist?v=2"), folder(), "", true));
    EXPECT_EQ(readFileText(target("English.plist")), "new pack");
}

TEST_F(DownloadsTest, NoOverwriteWithTheFilePresentMakesNoRequest) {
    createDirectories(folder());
    writeFileAtomically(target("English.plist"), std::string_view("old pack"));
    // A file already present counts as success, so the caller gets true although nothing was
    // fetched; the request count below proves that the server was not asked.
    EXPECT_TRUE(QMUtilities::downLoadFileFromURL(server.url("/languages/English.plist"), folder(),
                                                 "English.plist", false));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(readFileText(target("English.plist")), "old pack");
}

TEST_F(DownloadsTest, NotFoundPageGivesNoAndNoFile) {
    EXPECT_FALSE(QMUtilities::downLoadFileFromURL(server.url("/notfound-page"), folder(), "x.plist", true));
    // One request shows that the page was really fetched and then turned down for its body, since
    // the status was 200.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(fileExists(target("x.plist")));
}

TEST_F(DownloadsTest, FailuresKeepTheOldFile) {
    // A loopback port that was ours a moment ago and now refuses connections.
    std::string refused;
    {
        // Lives only for this block, so that its port is closed again before the download tries
        // it.
        LoopbackServer gone;
        gone.start();
        refused = gone.url("/refused");
    }
    createDirectories(folder());
    writeFileAtomically(target("English.plist"), std::string_view("old pack"));
    const std::string failing[] = {
        server.url("/error"),         // status outside 2xx
        server.url("/notfound-page"), // error page
        server.url("/no-such-route"), // 404 status
        refused,
        "http://",                    // malformed: no host
    };
    // One old file serves all the rounds. A case that damaged it would fail its own check, and the
    // URL in the message tells which case that was.
    for (const auto& url : failing) {
        EXPECT_FALSE(QMUtilities::downLoadFileFromURL(url, folder(), "English.plist", true)) << url;
        EXPECT_EQ(readFileText(target("English.plist")), "old pack") << url;
    }
}

TEST_F(DownloadsTest, BinaryBodyIsNotMistakenForTheErrorPage) {
    EXPECT_TRUE(QMUtilities::downLoadFileFromURL(server.url("/binary"), folder(), "b.bin", true));
    // Two bytes that are not UTF-8 plus the 14 characters of " 404 Not Found" make 16, so the body
    // was stored whole and unchanged.
    EXPECT_EQ(readFileBytes(target("b.bin"))->size(), 16u);
}

// An empty body with a good status is a successful download, unlike a failed one, which leaves no
// new file.
TEST_F(DownloadsTest, EmptyBodyIsStoredAsAnEmptyFile) {
    EXPECT_TRUE(QMUtilities::downLoadFileFromURL(server.url("/empty"), folder(), "e.txt", true));
    EXPECT_EQ(readFileText(target("e.txt")), "");
}

// With neither a name nor a last path part there is nothing to call the file, so the call gives up
// before it sends a request.
TEST_F(DownloadsTest, UrlWithoutAFileNameAndNoNameFails) {
    EXPECT_FALSE(QMUtilities::downLoadFileFromURL(server.url("/"), folder(), "", true));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DownloadsTest, ContentDownloadReturnsBodyOrNothing) {
    EXPECT_EQ(QMUtilities::downloadContentFromURL(server.url("/languages/English.plist")),
              std::vector<std::uint8_t>({'n', 'e', 'w', ' ', 'p', 'a', 'c', 'k'}));
    // The error answer does have a body, "server trouble", but a status outside 2xx must not hand
    // it to the caller as content.
    EXPECT_FALSE(QMUtilities::downloadContentFromURL(server.url("/error")));
    EXPECT_FALSE(QMUtilities::downloadContentFromURL(""));
}

}  // namespace
