// The tour's check that nothing lies over a bar's way back, on both sides
// of its rule: a refusal line or a notice laid over the back button or the
// title is a finding; one that ends on the bar's foot, a screen laid over
// the whole window, and the bar's own buttons are none.
#include "back_control_checks.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "ui/header_bar.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/typing_note.h"

namespace {

class BackControlChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        screen->setBackgroundColor(ui::Color::whiteColor());
        host.window().addSubview(screen);
        bar = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 44));
        screen->addSubview(bar);
        bar->pushNavigationItem(std::make_shared<ui::NavigationItem>("Finance"), false);
        bar->pushNavigationItem(std::make_shared<ui::NavigationItem>("Loan"), false);
        host.window().layoutIfNeeded();
    }
    std::vector<tour::Finding> found() {
        host.window().layoutIfNeeded();
        return tour::ViewsOverWayBack(host.window());
    }
    std::shared_ptr<ui::TypingNote> refusal(const ui::Rect& frame) {
        auto note = std::make_shared<ui::TypingNote>();
        screen->addSubview(note);
        note->refuse("\u201C-\u201D is no key of this page", "Backspace takes it back");
        note->setFrame(frame);
        note->setHidden(false);
        return note;
    }
    host::HeadlessHost host;
    std::shared_ptr<ui::View> screen;
    std::shared_ptr<ui::NavigationBar> bar;
};

TEST_F(BackControlChecksTest, ARefusalLineOverTheBackButtonIsFound) {
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_TRUE(found().empty());
    // Over the bar's lower part: the back button and the title.
    auto note = refusal(ui::Rect(0, 30, 320, 40));
    const auto all = found();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, tour::FindingKind::BackCovered);
    EXPECT_NE(all[0].detail.find("back control"), std::string::npos) << all[0].detail;
    EXPECT_NE(all[1].detail.find("title"), std::string::npos) << all[1].detail;
    // Just clear: its top on the bar's foot.
    note->setFrame(ui::Rect(0, 44, 320, 40));
    EXPECT_TRUE(found().empty());
    // Hidden, it covers nothing.
    note->setFrame(ui::Rect(0, 30, 320, 40));
    note->setHidden(true);
    EXPECT_TRUE(found().empty());
}

TEST_F(BackControlChecksTest, ANoticeOverAScreensOwnTitleBarIsFound) {
    bar->removeFromSuperview();
    auto header = std::make_shared<ui::QMHeaderBar>(ui::Rect(0, 0, 320, 44));
    header->configTitleViewWithText("History");
    header->configLeftItemWithImage(ui::Image(), ui::Image(), nullptr, [](ui::Control&, const ui::Event*) {});
    header->leftItem()->setFrame(ui::Rect(0, 0, 45, 44));
    screen->addSubview(header);
    host.window().layoutIfNeeded();
    EXPECT_TRUE(found().empty());
    auto notice = std::make_shared<ui::Label>(ui::Rect(0, 0, 120, 30));
    notice->setText("Saved");
    notice->setBackgroundColor(ui::Color::rgb255(250, 240, 180));
    screen->addSubview(notice);
    const auto all = found();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all[0].detail.find("left control"), std::string::npos) << all[0].detail;
}

TEST_F(BackControlChecksTest, AScreenOverTheWholeWindowIsInFrontNotOver) {
    auto front = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    front->setBackgroundColor(ui::Color::whiteColor());
    host.window().addSubview(front);
    EXPECT_TRUE(found().empty());
    // An alert's dimming over the whole window: the bar waits behind it.
    front->setBackgroundColor(ui::Color(0, 0, 0, 0.4));
    auto alert = std::make_shared<ui::View>(ui::Rect(20, 20, 280, 140));
    alert->setBackgroundColor(ui::Color::whiteColor());
    front->addSubview(alert);
    EXPECT_TRUE(found().empty());
}

// An action sheet's holder: a clear layer of the window over all of it that
// takes the touches, its title near the top. The bar waits behind it; the
// same words on a layer that lets touches through lie over the bar.
TEST_F(BackControlChecksTest, ASheetsHolderOverTheWholeWindowIsInFront) {
    auto holder = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    holder->setBackgroundColor(std::nullopt);
    host.window().addSubview(holder);
    auto title = std::make_shared<ui::Label>(ui::Rect(20, 16, 280, 16));
    title->setText("Ac (Actinium) kopieren");
    holder->addSubview(title);
    EXPECT_TRUE(found().empty());
    holder->setUserInteractionEnabled(false);
    EXPECT_FALSE(found().empty());
}

}  // namespace
