// The network library is opened by the first transfer, not at start: a start
// that never downloads should not load libcurl and its TLS libraries. Its own
// program, so that no other test has made a transfer before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/url_loader.h"

namespace {

bool libraryMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST(NetworkLibraryTest, OpenedByTheFirstTransferNotAtStart) {
    EXPECT_FALSE(libraryMapped("libcurl"));
    // Port 1 on the loopback refuses at once: the transfer runs and fails.
    foundation::HttpResponse response = foundation::httpGet({"http://127.0.0.1:1/", 5});
    EXPECT_FALSE(response.ok());
    EXPECT_NE(response.error, "cannot start a transfer");
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(libraryMapped("libcurl"));
}

}  // namespace
