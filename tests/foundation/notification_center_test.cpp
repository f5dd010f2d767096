/*
 * Checks how NotificationCenter delivers posts and how an observation ends. Each test adds
 * observers, keeps the returned ObserverToken, posts by name and compares what was heard, in
 * order. An observation lasts until its token is reset, replaced or destroyed, until
 * removeObserver is called, or until the centre itself goes. The later tests change the observers
 * while a post is running.
 */
#include "foundation/notification_center.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace foundation;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter centre;
    // Filled by the handlers in call order, so a comparison checks both who was called and when.
    std::vector<std::string> heard;

    NotificationCenter::Handler record(std::string who) {
        // The name is captured by value because the handler outlives this call; the fixture is
        // captured by pointer and outlives the tokens local to a test.
        return [this, who](const Notification& n) { heard.push_back(who + ":" + n.name); };
    }
};

TEST_F(NotificationCenterTest, ObserversHearTheirNameInTheOrderAdded) {
    // Only the addresses of these variables matter: they stand for the observers' identities.
    int a = 0, b = 0, c = 0;
    // The token has to be kept in a variable; a discarded one would be destroyed at once and end
    // the observation before the post.
    auto t1 = centre.addObserver(&a, "updateStatusBar", record("a"));
    auto t2 = centre.addObserver(&b, "NotifyUpdateLEDSettingChanged", record("b"));
    auto t3 = centre.addObserver(&c, "updateStatusBar", record("c"));
    centre.post("updateStatusBar");
    centre.post("NotifyUpdateLEDSettingChanged");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:updateStatusBar", "c:updateStatusBar",
                                               "b:NotifyUpdateLEDSettingChanged"}));
}

TEST_F(NotificationCenterTest, ObjectAndUserInfoArriveWithThePost) {
    int sender = 0, observer = 0;
    const void* seenObject = nullptr;
    std::string seenKey;
    auto token = centre.addObserver(&observer, "changed", [&](const Notification& n) {
        seenObject = n.object;
        seenKey = n.userInfo.getString("key");
    });
    centre.post("changed", &sender, Dictionary{{"key", "value"}});
    EXPECT_EQ(seenObject, &sender);
    EXPECT_EQ(seenKey, "value");
}

TEST_F(NotificationCenterTest, SenderFilterAndAnyNameObservation) {
    int one = 0, two = 0, observer = 0;
    auto fromOne = centre.addObserver(&observer, "ping", record("fromOne"), &one);
    // An empty name matches every name, and leaving out the sender matches every sender. So the
    // ping from two reaches only this handler, while the ping from one reaches both, in the order
    // added.
    auto everything = centre.addObserver(&observer, "", record("all"));
    centre.post("ping", &two);
    centre.post("ping", &one);
    centre.post("pong");
    EXPECT_EQ(heard, (std::vector<std::string>{"all:ping", "fromOne:ping", "all:ping", "all:pong"}));
}

TEST_F(NotificationCenterTest, RemoveObserverStopsEveryObservationOfIt) {
    int gone = 0, stays = 0;
    auto t1 = centre.addObserver(&gone, "x", record("gone"));
    auto t2 = centre.addObserver(&gone, "y", record("gone"));
    auto t3 = centre.addObserver(&stays, "x", record("stays"));
    centre.removeObserver(&gone);
    centre.post("x");
    centre.post("y");
    EXPECT_EQ(heard, std::vector<std::string>{"stays:x"});
    // Removal through the centre shows in the token as well, although the test still holds it.
    EXPECT_FALSE(t1.active());
    EXPECT_TRUE(t3.active());
}

TEST_F(NotificationCenterTest, RemoveByNameLeavesOtherNames) {
    int observer = 0;
    auto t1 = centre.addObserver(&observer, "x", record("o"));
    auto t2 = centre.addObserver(&observer, "y", record("o"));
    centre.removeObserver(&observer, "x");
    centre.post("x");
    centre.post("y");
    EXPECT_EQ(heard, std::vector<std::string>{"o:y"});
}

TEST_F(NotificationCenterTest, DestroyedObserverIsNeverCalledAgain) {
    struct Screen {
        explicit Screen(NotificationCenter& c, int& calls)
            : token(c.addObserver(this, "reload", [&calls](const Notification&) { ++calls; })) {}
        // Ends the observation when the Screen is destroyed, so no explicit removal is needed.
        ObserverToken token;
    };
    int calls = 0;
    auto screen = std::make_unique<Screen>(centre, calls);
    centre.post("reload");
    screen.reset();
    centre.post("reload");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(centre.observerCount(), 0u);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledLaterInIt) {
    int first = 0, second = 0;
    // Declared before the first handler, which captures it by reference and resets it while the
    // post is still going through the observers.
    ObserverToken secondToken;
    auto t1 = centre.addObserver(&first, "go", [&](const Notification&) {
        heard.push_back("first");
        secondToken.reset();
    });
    secondToken = centre.addObserver(&second, "go", record("second"));
    centre.post("go");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostHearsOnlyTheNext) {
    int observer = 0;
    ObserverToken late;
    auto t1 = centre.addObserver(&observer, "go", [&](const Notification&) {
        // The handler runs in both posts; the check keeps the second from replacing the
        // observation made in the first.
        if (!late.active()) late = centre.addObserver(&observer, "go", record("late"));
    });
    centre.post("go");
    EXPECT_TRUE(heard.empty());
    centre.post("go");
    EXPECT_EQ(heard, std::vector<std::string>{"late:go"});
}

TEST_F(NotificationCenterTest, TokenOutlivingTheCentreIsHarmless) {
    // Declared outside the block so that it outlives the centre it came from.
    ObserverToken token;
    {
        NotificationCenter shortLived;
        int observer = 0;
        token = shortLived.addObserver(&observer, "x", [](const Notification&) {});
    }
    EXPECT_FALSE(token.active());
    token.reset();
}

TEST_F(NotificationCenterTest, MovedTokenKeepsTheObservation) {
    int observer = 0;
    ObserverToken a = centre.addObserver(&observer, "x", record("o"));
    ObserverToken b = std::move(a);
    EXPECT_FALSE(a.active());
    centre.post("x");
    EXPECT_EQ(heard.size(), 1u);
    // Assigning an empty token ends the observation that b took over from a, so the next post adds
    // nothing.
    b = ObserverToken();
    centre.post("x");
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
