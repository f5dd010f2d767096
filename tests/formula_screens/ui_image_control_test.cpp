// The image control delivers its action once per tap, at lift inside; owners
// toggle check boxes and open lists on each call.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/headless_host.h"
#include "screens/ui_image_control.h"
#include "ui/scroll_view.h"

namespace {

// Each test gets a fresh control with one action that counts its calls and flips a flag, as a
// check box would. The flag catches a double delivery that leaves the box looking untouched.
struct ImageControlFixture : ::testing::Test {
    host::HeadlessHost host{host::HeadlessOptions{.scale = 1}};
    std::shared_ptr<UIImageControl> box = std::make_shared<UIImageControl>(ui::Rect(100, 100, 30, 30));
    int calls = 0;
    bool checked = false;

    void SetUp() override {
        host.window().addSubview(box);
        // The fixture itself serves as the target, which must not be null for the action to be
        // kept. The sender handed to the action has to be the very control that was tapped.
        box->addTarget(this, [this](UIImageControl& sender) {
            EXPECT_EQ(&sender, box.get());
            ++calls;
            checked = !checked;
        });
    }
};

TEST_F(ImageControlFixture, OneTapTogglesOnceAtLift) {
    // The control covers 100 to 130 both ways, so this point is its centre.
    host.touchDown({115, 115});
    EXPECT_EQ(calls, 0) << "nothing happens while the finger is down";
    host.touchUp({115, 115});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(checked) << "one tap leaves the box toggled";
    host.tap(box.get());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(checked);
}

TEST_F(ImageControlFixture, TouchesThatDoNotEndInsideDoNothing) {
    struct Case {
        const char* name;
        ui::Point end;
        bool cancel;
    };
    // The end point is used only by the slide; a cancelled touch never lifts, so its point has no
    // effect.
    const Case cases[] = {
        {"slides far off the control", {300, 400}, false},
        {"is cancelled by the system", {115, 115}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.touchDown({115, 115});
        if (c.cancel) {
            host.touchCancel();
        } else {
            host.touchMove(c.end);
            host.touchUp(c.end);
        }
        // The count is not reset between cases, so it must still be zero after both.
        EXPECT_EQ(calls, 0);
    }
}

TEST(ImageControl, WithoutTargetOrActionATapOnlyHighlights) {
    host::HeadlessHost host{host::HeadlessOptions{.scale = 1}};
    auto control = std::make_shared<UIImageControl>(ui::Rect(0, 0, 40, 40));
    host.window().addSubview(control);
    int calls = 0;
    // A null target makes the whole pair void, even though the action itself is callable.
    control->addTarget(nullptr, [&](UIImageControl&) { ++calls; });
    host.tap(control.get());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(control->hasImageAction());
}

TEST(ImageControl, ANewPairReplacesTheOld) {
    host::HeadlessHost host{host::HeadlessOptions{.scale = 1}};
    auto control = std::make_shared<UIImageControl>(ui::Rect(0, 0, 40, 40));
    host.window().addSubview(control);
    int first = 0, second = 0;
    // The two integers only lend their addresses as distinct targets, so the replacement cannot
    // depend on the owner being the same.
    int ownerA = 0, ownerB = 0;
    control->addTarget(&ownerA, [&](UIImageControl&) { ++first; });
    control->addTarget(&ownerB, [&](UIImageControl&) { ++second; });
    host.tap(control.get());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(ImageControl, ShowsItsPictureForTheNormalState) {
    auto control = std::make_shared<UIImageControl>(ui::Rect(0, 0, 30, 30));
    EXPECT_TRUE(control->image().isNull());
    // Four bytes a pixel make a row of 120 bytes. The colour does not matter, as only the presence
    // of an image is checked.
    const std::vector<std::uint8_t> red(30 * 30 * 4, 0xFF);
    const ui::Image picture = ui::Image::fromARGB32(30, 30, 30 * 4, red.data());
    control->setImage(picture);
    EXPECT_FALSE(control->image().isNull());
    EXPECT_FALSE(control->imageForState(ui::kControlStateNormal).isNull());
    // Setting a null image takes the picture away again for the normal state.
    control->setImage(ui::Image());
    EXPECT_TRUE(control->imageForState(ui::kControlStateNormal).isNull());
}

// Rows hold their controls inside a scrolling table, which holds touches back
// a moment to see whether they become a drag: the tap still arrives once, and
// a drag that starts on the control does not act.
TEST(ImageControl, InsideAScrollingListATapActsOnceAndADragNever) {
    host::HeadlessHost host{host::HeadlessOptions{.scale = 1}};
    auto list = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, 400));
    // The content is three times the list's height, so there is room to scroll.
    list->setContentSize({320, 1200});
    auto box = std::make_shared<UIImageControl>(ui::Rect(280, 100, 30, 30));
    list->addSubview(box);
    host.window().addSubview(list);
    int calls = 0;
    box->addTarget(&host, [&](UIImageControl&) { ++calls; });

    host.tap(box.get());
    // Time has to pass for a touch that the list held back to reach the control; a second delivery
    // would also show up here.
    host.advance(0.5);
    EXPECT_EQ(calls, 1);
    // The drag starts at the control's centre and ends 185 points lower, well outside it.
    host.drag({295, 115}, {295, 300});
    host.advance(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
