/*
 * Tests two small popups that point at something: a bubble beside a grid tile and the edit menu
 * over an editor. Both are placed from a target rectangle, go above it when there is room and
 * below it otherwise, and are checked by position, by taps sent through the host, and by comparing
 * a snapshot with a stored image. The bubble belongs to the test that makes it and to the grid
 * while it is up. The menu is one shared controller that asks the first responder which commands
 * to offer, so each menu test hides it again at the end.
 */
#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "golden.h"
#include "ui/bubble_view.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/menu_controller.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

using ui::Point;
using ui::Rect;

// ---- the pointing bubble --------------------------------------------------------

class Closer : public ui::BubbleViewDelegate {
public:
    // Calls back into the bubble while it is still reporting its own dismissal. The nested call
    // must neither start a second dismissal nor notify again, or closed would go beyond 1.
    void bubbleViewWasDismissedByUser(ui::BubbleView& bubble) override {
        ++closed;
        bubble.dismissAnimated(true);  // as the grid does: once more, harmlessly
    }
    int closed = 0;
};

// The grid fills the 480 by 320 landscape screen from its origin, so tile frames, bubble frames
// and screen limits can be compared directly.
class BubbleTest : public testing::Test {
protected:
    void SetUp() override {
        grid->setBackgroundColor(ui::Color::rgb255(40, 44, 52));
        root->view()->addSubview(grid);
        host.window().setRootViewController(root);
    }
    // Returned so that a test can point at the tile and later take it out of the grid.
    std::shared_ptr<ui::View> tile(const Rect& frame) {
        auto t = std::make_shared<ui::Label>(frame);
        t->setBackgroundColor(ui::Color::rgb255(250, 200, 90));
        t->setText("Na");
        t->setTextAlignment(ui::TextAlignment::Center);
        grid->addSubview(t);
        return t;
    }
    // Content with a fixed size of 120 by 60 that the bubble has to keep. It has no background of
    // its own, so the bubble's shows through.
    std::shared_ptr<ui::View> card() {
        auto c = std::make_shared<ui::Label>(Rect(0, 0, 120, 60));
        c->setBackgroundColor(std::nullopt);
        c->setNumberOfLines(2);
        c->setText("11  Na\nSodium");
        return c;
    }

    host::HeadlessHost host{{.height = ui::ScreenHeight::Phone480, .orientation = ui::InterfaceOrientation::Landscape,
                             .scale = 1}};
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::View> grid = std::make_shared<ui::View>(Rect(0, 0, 480, 320));
};

TEST_F(BubbleTest, PointsAtTheTileFromAboveOrBelowAndStaysInside) {
    struct Case {
        Rect tile;
        bool above;
    };
    // Tiles at y = 200 leave room for the bubble above, those at y = 20 and y = 10 do not. The
    // last two lie close to the left and right edges, where a centred bubble would stick out.
    for (const Case c : {Case{{200, 200, 30, 30}, true}, Case{{200, 20, 30, 30}, false},
                         Case{{2, 200, 30, 30}, true}, Case{{450, 10, 30, 30}, false}}) {
        auto t = tile(c.tile);
        auto bubble = std::make_shared<ui::BubbleView>(card());
        bubble->presentPointingAtView(t.get(), grid.get(), false);
        EXPECT_EQ(bubble->pointsDown(), c.above);
        // The tip touches the tile's nearer edge: y = 200 for the first tile, seen from above, and
        // 20 + 30 = 50 for the second, seen from below.
        const Point tip = bubble->pointerTip();
        EXPECT_DOUBLE_EQ(tip.y, c.above ? c.tile.minY() : c.tile.maxY());
        // A bubble pushed inwards by the screen edge must still point at its tile, so the tip may
        // move only within the tile's width.
        EXPECT_GE(tip.x, c.tile.minX());
        EXPECT_LE(tip.x, c.tile.maxX());
        const Rect f = bubble->frame();
        EXPECT_GE(f.minX(), 0);
        EXPECT_LE(f.maxX(), 480);
        // The content keeps its own size inside the bubble.
        EXPECT_EQ(bubble->contentView()->frame().size, ui::Size(120, 60));
        bubble->dismissAnimated(false);
        EXPECT_EQ(bubble->superview(), nullptr);
        // Clears the grid so that the next case has only its own tile.
        t->removeFromSuperview();
    }
}

TEST_F(BubbleTest, BothAppearanceAnimationsEndInPlace) {
    auto t = tile({200, 200, 30, 30});
    for (auto animation : {ui::BubbleAnimation::Slide, ui::BubbleAnimation::Pop}) {
        auto bubble = std::make_shared<ui::BubbleView>(card());
        bubble->setAnimation(animation);
        // Presented without animation first to learn the final frame, which the animated run of
        // the same bubble must then reach.
        bubble->presentPointingAtView(t.get(), grid.get(), false);
        const Rect place = bubble->frame();
        bubble->dismissAnimated(false);
        bubble->presentPointingAtView(t.get(), grid.get(), true);
        // Shortly after the start the bubble is not yet fully opaque, which shows that the
        // animation really ran.
        host.advance(0.05);
        EXPECT_LT(bubble->presentationAlpha(), 1.0);
        host.advance(1);
        EXPECT_EQ(bubble->presentationFrame(), place);
        EXPECT_DOUBLE_EQ(bubble->presentationAlpha(), 1);
        // No scaling or shift may be left over, as it would distort the bubble at rest.
        EXPECT_EQ(bubble->presentationTransform(), ui::AffineTransform::identity());
        bubble->dismissAnimated(false);
    }
}

TEST_F(BubbleTest, ATouchOnTheBubbleClosesItAndTellsTheDelegateOnce) {
    auto t = tile({200, 200, 30, 30});
    Closer closer;
    auto bubble = std::make_shared<ui::BubbleView>(card());
    bubble->setDelegate(&closer);
    bubble->presentPointingAtView(t.get(), grid.get(), true);
    host.advance(1);
    // Lets the test see when the bubble is destroyed without keeping it alive.
    std::weak_ptr<ui::BubbleView> weak = bubble;
    EXPECT_TRUE(host.tap(bubble.get()));
    bubble.reset();  // the grid lets go
    EXPECT_EQ(closer.closed, 1);
    ASSERT_FALSE(weak.expired());  // still fading out in the grid
    // The bubble counts as closed from the start of the fade, although the grid holds it until the
    // fade ends.
    EXPECT_FALSE(weak.lock()->isShown());
    host.advance(1);
    EXPECT_TRUE(weak.expired());
}

// Puts both kinds of bubble into one image: one around a content view with its own colours, and
// one made from a plain string.
TEST_F(BubbleTest, LooksLikeABubble) {
    auto t = tile({220, 160, 36, 36});
    auto bubble = std::make_shared<ui::BubbleView>(card());
    bubble->setBackgroundColor(ui::Color::whiteColor());
    bubble->setTextColor(ui::Color::black());
    bubble->presentPointingAtView(t.get(), grid.get(), false);
    auto message = std::make_shared<ui::BubbleView>(std::string("A message bubble wraps its text"));
    auto t2 = tile({380, 240, 36, 36});
    message->presentPointingAtView(t2.get(), grid.get(), false);
    testing_support::expectMatchesGolden(host.snapshot(), "bubble");
}

// ---- the edit menu ----------------------------------------------------------------

// An editor with its own Copy and Paste commands, which refuses the
// standard copy so that only its own items show.
class Editor : public ui::View, public ui::EditActionTarget {
public:
    using View::View;
    // Without this the editor could not become first responder, and the setup would fail.
    bool canBecomeFirstResponder() const override { return true; }
    // The menu's contents come from these answers: copying needs some text, pasting needs
    // something on the pasteboard, and the standard pair appears only when a test asks for it.
    bool canPerformAction(std::string_view action, const void*) const override {
        if (action == "copySelection") return !text.empty();
        if (action == "pasteToSelection") return pasteboardHasText;
        return standard && (action == ui::kActionCopy || action == ui::kActionPaste);
    }
    // Records the action names in order, so a test can see what was sent and that it was sent
    // once.
    bool handleAction(std::string_view action, ui::Control*) override {
        performed.emplace_back(action);
        return true;
    }
    std::string text = "3.14159";
    bool pasteboardHasText = true;
    bool standard = false;
    std::vector<std::string> performed;
};

class MenuTest : public testing::Test {
protected:
    // The editor has to be in the window before it is made first responder; the menu gets its
    // items and target after that.
    void SetUp() override {
        editor->setBackgroundColor(ui::Color::white(0.9));
        root->view()->addSubview(editor);
        key->setTitle("7", ui::kControlStateNormal);
        key->addTarget(this, [this](ui::Control&, const ui::Event*) { ++keyTaps; }, ui::kControlEventTouchUpInside);
        root->view()->addSubview(key);
        host.window().setRootViewController(root);
        ASSERT_TRUE(editor->becomeFirstResponder());
        menu.setMenuItems({{"Copy", "copySelection"}, {"Paste", "pasteToSelection"}});
        menu.setTargetRect(editor->bounds(), editor.get());
    }
    // The controller is shared and outlives the fixture, so the menu is closed while the editor
    // and the host still exist.
    void TearDown() override { menu.setMenuVisible(false, false); }

    host::HeadlessHost host{{.scale = 1}};
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<Editor> editor = std::make_shared<Editor>(Rect(10, 200, 300, 60));
    std::shared_ptr<ui::Button> key = ui::Button::create(ui::ButtonType::RoundedRect, Rect(20, 400, 60, 44));
    ui::MenuController& menu = ui::MenuController::sharedMenuController();
    int keyTaps = 0;
};

TEST_F(MenuTest, ShowsTheCommandsTheFirstResponderCanPerform) {
    struct Case {
        std::string text;
        bool paste, standard;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"3.14", true, false, {"Copy", "Paste"}},
        {"", true, false, {"Paste"}},
        {"3.14", false, false, {"Copy"}},
        {"3.14", false, true, {"Copy", "Paste", "Copy"}},  // standard ones come first
        {"", false, false, {}},
    };
    for (const auto& c : cases) {
        editor->text = c.text;
        editor->pasteboardHasText = c.paste;
        editor->standard = c.standard;
        // Each round shows the menu anew, so the editor is asked again with its new state. In the
        // fourth case the first two titles are the standard commands and the last is the editor's
        // own "Copy". With nothing to offer, the menu stays hidden although it was asked to show.
        menu.setMenuVisible(true, false);
        std::vector<std::string> titles;
        for (const auto& item : menu.visibleItems()) titles.push_back(item.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(menu.isMenuVisible(), !c.titles.empty());
        menu.setMenuVisible(false, false);
    }
}

TEST_F(MenuTest, ATappedCommandGoesToThePerformerAndClosesTheMenu) {
    menu.setMenuVisible(true, true);
    // Lets the menu finish appearing before one of its buttons is tapped.
    host.advance(0.5);
    ui::Button* copy = menu.buttonForAction("copySelection");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(host.tap(copy));
    EXPECT_EQ(editor->performed, (std::vector<std::string>{"copySelection"}));
    EXPECT_FALSE(menu.isMenuVisible());
    host.advance(0.5);
    // The menu stops counting as visible at the tap, but its frame becomes null only once it has
    // faded out.
    EXPECT_TRUE(menu.menuFrame().isNull());
}

// The same tap does two things: it closes the menu and still presses the key beneath, so the user
// need not tap twice. No command is performed.
TEST_F(MenuTest, ATouchElsewhereClosesTheMenuAndStillArrives) {
    menu.setMenuVisible(true, false);
    host.tap(key.get());
    EXPECT_EQ(keyTaps, 1);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(editor->performed.empty());
}

TEST_F(MenuTest, SitsAboveTheTargetOrBelowItNearTheTop) {
    menu.setMenuVisible(true, false);
    EXPECT_TRUE(menu.arrowPointsDown());
    // The menu's lower edge meets the top of the editor at y = 200.
    EXPECT_DOUBLE_EQ(menu.menuFrame().maxY(), 200);
    menu.setMenuVisible(false, false);

    editor->setFrame(Rect(10, 5, 300, 40));
    // The target is set again after the move so that the menu is placed by the new frame. At y = 5
    // there is no room above, so it goes below, starting at 5 + 40 = 45.
    menu.setTargetRect(editor->bounds(), editor.get());
    menu.setMenuVisible(true, false);
    EXPECT_FALSE(menu.arrowPointsDown());
    EXPECT_DOUBLE_EQ(menu.menuFrame().minY(), 45);
    EXPECT_GE(menu.menuFrame().minX(), 0);
}

TEST_F(MenuTest, LooksLikeAnEditMenu) {
    menu.setMenuVisible(true, false);
    testing_support::expectMatchesGolden(host.snapshot(), "edit_menu");
}

}  // namespace
