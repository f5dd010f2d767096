// The small shared views: wait indicator, header bar, jump-to-touch slider,
// and the transition helper.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ui/animate_transition.h"
#include "ui/header_bar.h"
#include "ui/vn_slider.h"
#include "ui/wait_indicator_view.h"

namespace ui {
namespace {

// ---------------------------------------------------------------- slider

class SliderBandTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    std::shared_ptr<View> row = std::make_shared<View>(Rect(0, 100, 320, 80));
    std::shared_ptr<VNSlider> slider = std::make_shared<VNSlider>(Rect(60, 20, 200, 23));
    std::vector<std::string> events;

    void SetUp() override {
        host.window().addSubview(row);
        row->addSubview(slider);
        slider->setMinimumValue(0);
        slider->setMaximumValue(60);
        slider->addTarget(this, [this](Control&, const Event*) { events.push_back("changed"); },
                          kControlEventValueChanged);
        slider->addTarget(this, [this](Control&, const Event*) { events.push_back("up inside"); },
                          kControlEventTouchUpInside);
        host.snapshot();  // the thumb rectangle is computed when drawn
    }
    Point at(double x, double y) { return slider->convertPoint(Point(x, y), nullptr); }
};

TEST_F(SliderBandTest, ATouchInTheBandMovesTheThumbThere) {
    ASSERT_EQ(slider->lastBounds().height(), 23);
    // The band runs from 10 points above the thumb to 10 below its height.
    struct Case {
        double x, y, expected;
        bool moves;
    } cases[] = {
        {100, 23 + 9, 30, true},    // 9 points below
        {100, 23 + 11, 0, false},   // 11 points below
        {50, -9, 15, true},         // 9 points above
        {50, -11, 0, false},        // 11 points above
        {-30, 28, 0, true},         // left of the slider: the minimum
        {250, 28, 60, true},        // right of it: the maximum
    };
    for (const Case& c : cases) {
        slider->setValue(0);
        events.clear();
        host.tap(at(c.x, c.y));
        host.finishAnimations();
        EXPECT_DOUBLE_EQ(slider->value(), c.expected) << "at " << c.x << ", " << c.y;
        if (c.moves)
            EXPECT_EQ(events, (std::vector<std::string>{"changed", "up inside"}));
        else
            EXPECT_TRUE(events.empty());
    }
}

TEST_F(SliderBandTest, ATouchOnTheSliderItselfLeavesTheActionsToTracking) {
    host.tap(slider->convertPoint(Point(150, 11), nullptr));
    host.finishAnimations();
    EXPECT_DOUBLE_EQ(slider->value(), 45);
    // The touch reached the slider, which reports only its own lift.
    EXPECT_EQ(events, (std::vector<std::string>{"up inside"}));
}

// ---------------------------------------------------------------- wait indicator

TEST(WaitIndicator, LaysOutItsSpinnerAndLabel) {
    host::HeadlessHost host;
    auto wait = std::make_shared<WaitIndicatorView>(Rect(60, 150, 200, 180));
    EXPECT_EQ(wait->alpha(), 0);
    EXPECT_EQ(wait->indicator()->frame(), Rect(75, 40, 50, 50));
    EXPECT_EQ(wait->indicator()->tag(), WaitIndicatorView::kIndicatorTag);
    EXPECT_EQ(wait->indicator()->style(), ActivityIndicatorStyle::WhiteLarge);
    // Centred, and two lines so "Languages pack is updating..." shows whole.
    EXPECT_EQ(wait->label()->frame(), Rect(8, 90, 184, 50));
    EXPECT_EQ(wait->label()->numberOfLines(), 2);
    EXPECT_EQ(wait->label()->minimumFontSize(), 14);
    EXPECT_TRUE(wait->label()->adjustsFontSizeToFitWidth());
}

TEST(WaitIndicator, HideRightAfterShowFadesFromWhereItGot) {
    host::HeadlessHost host;
    auto wait = std::make_shared<WaitIndicatorView>(Rect(60, 150, 200, 180));
    host.window().addSubview(wait);
    wait->show("Languages pack is updating...");
    EXPECT_EQ(wait->label()->text(), "Languages pack is updating...");
    EXPECT_TRUE(wait->indicator()->isAnimating());
    host.advance(0.05);
    double reached = wait->presentationAlpha();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
    wait->hide();
    EXPECT_FALSE(wait->indicator()->isAnimating());
    EXPECT_NEAR(wait->presentationAlpha(), reached, 1e-9);  // no jump to 1
    host.advance(0.25);
    EXPECT_LT(wait->presentationAlpha(), reached);
    host.advance(0.3);
    EXPECT_EQ(wait->presentationAlpha(), 0);
}

// ---------------------------------------------------------------- header bar

TEST(HeaderBar, BuildsItsTitleAndButtonOnFirstUse) {
    host::HeadlessHost host;
    auto bar = std::make_shared<QMHeaderBar>(Rect(0, 0, 320, 44));
    host.window().addSubview(bar);
    EXPECT_EQ(bar->barStyle(), 0);
    EXPECT_EQ(bar->titleLabel(), nullptr);
    bar->configTitleViewWithText("History");
    Label* title = bar->titleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->frame(), Rect(45, 0, 230, 44));
    EXPECT_EQ(title->font(), Font::named("Georgia-Bold", 18));
    EXPECT_EQ(title->minimumFontSize(), 15);
    bar->configTitleViewWithText("Memory");
    EXPECT_EQ(bar->titleLabel(), title);  // made once
    EXPECT_EQ(title->text(), "Memory");

    int taps = 0;
    bar->configRightItemWithImage(Image(), Image(), &taps, [&](Control&, const Event*) { ++taps; });
    ASSERT_NE(bar->rightItem(), nullptr);
    EXPECT_EQ(bar->rightItem()->frame(), Rect(275, 0, 45, 44));
    EXPECT_EQ(bar->rightItem()->contentEdgeInsets().left, -10);
    host.tap(bar->rightItem());
    EXPECT_EQ(taps, 1);
}

TEST(HeaderBar, DrawsTheTwoPartGradient) {
    host::HeadlessHost host({ScreenHeight::Phone480, InterfaceOrientation::Portrait, 1, true});
    auto bar = std::make_shared<QMHeaderBar>(Rect(0, 0, 320, 44));
    host.window().addSubview(bar);
    gfx::Image shot = host.snapshot();
    auto rgb = [&](int y) { return shot.pixel(160, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(0), 0xFFFFFFu);   // white top line
    EXPECT_EQ(rgb(43), 0x000000u);  // black bottom line
    // Just inside each half's top: its first colour.
    auto near = [](uint32_t px, double r, double g, double b) {
        auto ch = [&](int s) { return ((px >> s) & 0xFF) / 255.0; };
        return std::abs(ch(16) - r) < 0.03 && std::abs(ch(8) - g) < 0.03 && std::abs(ch(0) - b) < 0.03;
    };
    EXPECT_TRUE(near(rgb(1), 0.69, 0.737, 0.804));
    EXPECT_TRUE(near(rgb(22), 0.506, 0.584, 0.686));
}

// ---------------------------------------------------------------- transition

TEST(Transitions, AnimateTransitionRunsUnderItsKeyAndReplacesItself) {
    host::HeadlessHost host;
    auto page = std::make_shared<View>(Rect(0, 0, 320, 480));
    host.window().addSubview(page);
    host.snapshot();
    AnimateTransition(*page, TransitionType::MoveIn, TransitionSubtype::FromTop);
    EXPECT_TRUE(page->hasTransition(kAnimationTransitionKey));
    host.advance(0.2);
    AnimateTransition(*page, TransitionType::Reveal, TransitionSubtype::FromBottom);
    host.advance(0.2);
    EXPECT_TRUE(page->hasTransition(kAnimationTransitionKey));  // the second one still runs
    host.advance(0.15);
    EXPECT_FALSE(page->hasTransition(kAnimationTransitionKey));
}

TEST(Transitions, IsTallPhoneScreenFollowsTheScreen) {
    {
        host::HeadlessHost tall({ScreenHeight::Phone568});
        EXPECT_TRUE(IsTallPhoneScreen());
    }
    host::HeadlessHost small({ScreenHeight::Phone480});
    EXPECT_FALSE(IsTallPhoneScreen());
}

}  // namespace
}  // namespace ui
