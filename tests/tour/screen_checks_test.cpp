// The screen tour's checks on small hand-built screens whose faults are known
// by construction: a name too long for its label, a word broken without a
// hyphen, a button past the window's edge, pale text on a pale ground.
#include "screen_checks.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

class ScreenChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ground = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        ground->setBackgroundColor(ui::Color::whiteColor());
        host.window().addSubview(ground);
    }
    std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setText(text);
        l->setBackgroundColor(std::nullopt);
        l->setOpaque(false);
        ground->addSubview(l);
        return l;
    }
    std::vector<tour::Finding> findings() {
        host.window().renderFrame();
        return tour::CheckScreen(host.window(), host.snapshot());
    }
    static int count(const std::vector<tour::Finding>& all, tour::FindingKind kind) {
        int n = 0;
        for (const auto& f : all) n += f.kind == kind ? 1 : 0;
        return n;
    }

    host::HeadlessHost host;
    std::shared_ptr<ui::View> ground;
};

TEST_F(ScreenChecksTest, ACleanScreenHasNoFindings) {
    label({10, 10, 300, 30}, "Total");
    auto ok = ui::Button::create(ui::ButtonType::RoundedRect, {10, 60, 100, 40});
    ok->setTitle("OK", ui::kControlStateNormal);
    ground->addSubview(ok);
    const auto all = findings();
    for (const auto& f : all) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;
}

TEST_F(ScreenChecksTest, TextShortenedOrCutIsFound) {
    label({10, 10, 60, 30}, "Wissenschaftlich");  // tail truncation: "Wis…"
    auto clipped = label({10, 60, 60, 30}, "Unit Converter");
    clipped->setLineBreakMode(ui::LineBreakMode::Clip);
    auto excused = label({10, 110, 60, 30}, "A user's very long event name");
    excused->setTextMayShorten(true);
    EXPECT_EQ(count(findings(), tour::FindingKind::CutText), 2);
}

TEST_F(ScreenChecksTest, AWordBrokenWithoutAHyphenIsFound) {
    auto wrapped = label({10, 10, 90, 80}, "Wissenschaftlich Rechnen");
    wrapped->setNumberOfLines(0);
    wrapped->setLineBreakMode(ui::LineBreakMode::CharacterWrap);
    const auto all = findings();
    EXPECT_EQ(count(all, tour::FindingKind::BrokenWord), 1);
}

TEST_F(ScreenChecksTest, AControlPastTheWindowsEdgeIsFound) {
    auto off = ui::Button::create(ui::ButtonType::RoundedRect, {280, 100, 100, 40});
    off->setTitle("Go", ui::kControlStateNormal);
    ground->addSubview(off);
    EXPECT_GE(count(findings(), tour::FindingKind::OffScreen), 1);
}

TEST_F(ScreenChecksTest, PaleTextOnAPaleGroundIsFoundAndDarkTextIsNot) {
    auto pale = label({10, 10, 200, 30}, "127");
    pale->setTextColor(ui::Color::rgb255(230, 225, 215));  // about 1.3:1 on white
    auto dark = label({10, 60, 200, 30}, "128");
    dark->setTextColor(ui::Color::rgb255(60, 40, 20));
    const auto all = findings();
    ASSERT_EQ(count(all, tour::FindingKind::Contrast), 1);
    for (const auto& f : all) {
        if (f.kind == tour::FindingKind::Contrast) {
            EXPECT_NE(f.view.find("127"), std::string::npos);
        }
    }
}

TEST_F(ScreenChecksTest, TheContrastRatioMatchesTheWcagFormula) {
    // Black on white is 21:1; #777777 on white 4.48:1 (WCAG 2 worked example).
    EXPECT_NEAR(tour::ContrastRatio(ui::Color::black(), ui::Color::whiteColor()), 21.0, 1e-9);
    EXPECT_NEAR(tour::ContrastRatio(ui::Color::rgb255(0x77, 0x77, 0x77), ui::Color::whiteColor()), 4.48, 0.01);
}

}  // namespace
