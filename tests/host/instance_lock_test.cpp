// One running window per user: a second start finds the lock taken and asks
// the first to come to the front instead of running beside it.
#include "host/instance_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/file_system.h"

namespace {

TEST(InstanceLock, ASecondStartFindsTheFirstAndAsksItToComeToTheFront) {
    foundation::TemporaryFolder home("zorvex-instance");
    const std::string folder = (home.path() / "AppData").string();  // made by the first start
    std::optional<host::InstanceLock> first(std::in_place, folder);
    ASSERT_TRUE(first->acquire());
    EXPECT_FALSE(first->takeRaiseRequest());

    host::InstanceLock second(folder);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.askRunningToRaise());
    EXPECT_TRUE(first->takeRaiseRequest());
    EXPECT_FALSE(first->takeRaiseRequest());  // one request, answered once

    // The first one closed: the next start runs, and nobody answers the old socket.
    first.reset();
    EXPECT_FALSE(second.askRunningToRaise());
    EXPECT_TRUE(second.acquire());
}

TEST(InstanceLock, AStartAfterACrashTakesOverTheLeftSocket) {
    foundation::TemporaryFolder home("zorvex-instance");
    {
        host::InstanceLock crashed(home.path().string());
        ASSERT_TRUE(crashed.acquire());
    }
    // A socket file stays behind as a crash would leave it.
    ASSERT_TRUE(foundation::writeFileAtomically(home.path() / "zorvex.socket", "left"));
    host::InstanceLock next(home.path().string());
    ASSERT_TRUE(next.acquire());
    host::InstanceLock later(home.path().string());
    EXPECT_FALSE(later.acquire());
    EXPECT_TRUE(later.askRunningToRaise());
    EXPECT_TRUE(next.takeRaiseRequest());
}

}  // namespace
