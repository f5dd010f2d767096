// The SDL window host driven through SDL's dummy video driver: no display is
// needed, and the events a desktop would send are pushed by the test.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_defaults.h"
#include "host/window_host.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/scroll_view.h"
#include "ui/view_controller.h"
#include "ui/application.h"
#include "ui/window.h"

namespace host {
namespace {

class Sink : public ui::View {
public:
    using View::View;
    std::vector<std::string> log;
    bool canBecomeFirstResponder() const override { return true; }
    void touchesBegan(const ui::TouchList& t, const ui::Event& e) override {
        log.push_back("began " + std::to_string(e.allTouches().size()) + " at " +
                      std::to_string(static_cast<int>(t.front()->locationInView(this).x)));
    }
    void touchesEnded(const ui::TouchList&, const ui::Event&) override { log.push_back("ended"); }
    void insertText(std::string_view text) override { log.push_back("text " + std::string(text)); }
    bool keyDown(const ui::KeyPress& k) override {
        log.push_back(k.key == ui::Key::Return ? "return" : "key");
        return true;
    }
};

class WindowLifeDelegate : public ui::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    void didEnterBackground(ui::Application&) override { calls.push_back("background"); }
    void willEnterForeground(ui::Application&) override { calls.push_back("foreground"); }
    void willTerminate(ui::Application&) override { calls.push_back("terminate"); }
};

void push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    push(e);
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    push(e);
}

TEST(WindowHost, TurnsDesktopEventsIntoTouchesKeysAndLifeCycle) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(WindowHost::displayAvailable());  // the dummy driver is no display

    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto sink = std::make_shared<Sink>(ui::Rect(0, 0, 320, 480));
    sink->setMultipleTouchEnabled(true);
    window->addSubview(sink);
    sink->becomeFirstResponder();
    WindowLifeDelegate delegate;
    ui::Application::shared().setDelegate(&delegate);
    // What waits for the first frame runs once the window has shown it.
    ui::Application::shared().afterFirstFrame([&] { delegate.calls.push_back("after first frame"); });

    WindowOptions options;
    options.zoom = 2;
    WindowHost host(options);
    ASSERT_TRUE(host.open());
    EXPECT_TRUE(delegate.calls.empty());

    pushMouse(SDL_MOUSEBUTTONDOWN, 200, 100);  // zoom 2: point (100, 50)
    pushMouse(SDL_MOUSEBUTTONUP, 200, 100);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "7");
    push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    push(key);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(host.run(), 0);

    EXPECT_EQ(sink->log, (std::vector<std::string>{"began 1 at 100", "ended", "text 7", "return"}));
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"after first frame", "background", "foreground", "terminate"}));
    EXPECT_TRUE(ui::Application::shared().isTerminated());
    ui::Application::shared().reset();
    unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowHost, AltDragIsATwoFingerPinchAboutTheCentre) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto sink = std::make_shared<Sink>(ui::Rect(0, 0, 320, 480));
    sink->setMultipleTouchEnabled(true);
    window->addSubview(sink);
    WindowHost host;
    ASSERT_TRUE(host.open());
    SDL_SetModState(KMOD_LALT);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 240);
    pushMouse(SDL_MOUSEBUTTONUP, 100, 240);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    host.run();
    SDL_SetModState(KMOD_NONE);
    // The second finger mirrors the first about (160, 240).
    ASSERT_FALSE(sink->log.empty());
    EXPECT_EQ(sink->log.front(), "began 2 at 100");
    ui::Application::shared().reset();
    unsetenv("SDL_VIDEODRIVER");
}

// Mended: the wheel did nothing in the window, and neither did Escape.
class WindowHostInput : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ui::View::setAnimationsEnabled(false);
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ui::View::setAnimationsEnabled(true);
        ui::Application::shared().reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    // Pushes the events, then a quit, and runs the host over them.
    void runWith(const std::vector<SDL_Event>& events, int zoom = 1) {
        WindowOptions options;
        options.zoom = zoom;
        WindowHost host(options);
        ASSERT_TRUE(host.open());
        for (const SDL_Event& e : events) push(e);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        host.run();
        ui::Application::shared().reset();  // the run ends by terminating
    }
    static SDL_Event wheel(int x, int y, float dx, float dy, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = dx;
        e.wheel.preciseY = dy;
        e.wheel.x = static_cast<Sint32>(dx);
        e.wheel.y = static_cast<Sint32>(dy);
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    static SDL_Event text(const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    std::shared_ptr<ui::Window> window;
};

// Mended: the desktop sends a key's text after the key, also with Ctrl
// held, so Ctrl+plus zoomed the window and typed "+" into the calculator,
// and Ctrl+plus made the window taller than the screen.
TEST_F(WindowHostInput, ZoomKeysTypeNothingAndZoomNoFurtherThanTheScreenShows) {
    foundation::TemporaryFolder folder("zorvex-zoom");
    foundation::ScopedHomeRoot home(folder.path());
    auto sink = std::make_shared<Sink>(ui::Rect(0, 0, 320, 480));
    window->addSubview(sink);
    sink->becomeFirstResponder();
    const Uint16 ctrl = KMOD_LCTRL;
    // The dummy display is 1024 x 768: (768 - 48) / 480 = 1.5 shows the phone whole.
    runWith({key(SDLK_EQUALS, ctrl | KMOD_LSHIFT), text("+"),  // Ctrl+plus at 1.5: stays
             key(SDLK_1, ctrl), text("1"),                     // Ctrl with a digit
             key(SDLK_5), text("5"),                           // typed
             key(SDLK_q, KMOD_MODE), text("@")},               // AltGr+Q on a German keyboard: typed
            /*zoom=*/0);
    EXPECT_DOUBLE_EQ(foundation::UserDefaults::standard().real("ZorvexWindowScale"), 1.5);
    runWith({key(SDLK_MINUS, ctrl), text("-"),  // 1.5 to 1.25
             key(SDLK_0, ctrl), text("0")},     // back to the display's 1.5
            /*zoom=*/0);
    EXPECT_DOUBLE_EQ(foundation::UserDefaults::standard().real("ZorvexWindowScale"), 1.5);
    EXPECT_EQ(sink->log, (std::vector<std::string>{"text 5", "text @"}));
}

// Mended: Ctrl+minus went down to half the phone's size, 160 x 240 pixels,
// where no text can be read; it stops at one pixel a point.
TEST_F(WindowHostInput, ZoomingOutStopsWhereTheTextStaysReadable) {
    foundation::TemporaryFolder folder("zorvex-zoom");
    foundation::ScopedHomeRoot home(folder.path());
    const Uint16 ctrl = KMOD_LCTRL;
    // The dummy display shows 1.5; six steps down would reach 0.5 by quarters.
    std::vector<SDL_Event> keys;
    for (int step = 0; step < 6; ++step) {
        keys.push_back(key(SDLK_MINUS, ctrl));
        keys.push_back(text("-"));
    }
    runWith(keys, /*zoom=*/0);
    EXPECT_DOUBLE_EQ(foundation::UserDefaults::standard().real("ZorvexWindowScale"), 1.0);
}

TEST_F(WindowHostInput, TheWheelScrollsTheScrollViewUnderThePointerWithinItsContent) {
    // A list in the lower half, and a wide strip inside it that scrolls sideways.
    auto list = std::make_shared<ui::ScrollView>(ui::Rect(0, 240, 320, 240));
    list->setContentSize({320, 1000});
    window->addSubview(list);
    auto strip = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, 50));
    strip->setContentSize({1000, 50});
    list->addSubview(strip);

    // Zoom 2: window pixels are half as many points.
    runWith({wheel(160, 200, 0, -3),        // over no scroll view: nothing moves
             wheel(320, 520, 2, 0),         // sideways over the strip: the strip
             wheel(320, 520, 0, -1),        // down over the strip, which cannot: the list
             wheel(320, 800, 0, -3),        // three notches down the list
             wheel(320, 800, 0, -0.5f),     // a touchpad's finer step
             wheel(320, 800, 0, 1, true)},  // flipped: "up" means down here
           /*zoom=*/2);
    EXPECT_EQ(strip->contentOffset(), ui::Point(80, 0));
    EXPECT_EQ(list->contentOffset(), ui::Point(0, 40 * (1 + 3 + 0.5 + 1)));

    // The content stops at its ends: far up rests at the top, far down at the bottom.
    runWith({wheel(100, 400, 0, 100)});
    EXPECT_EQ(list->contentOffset(), ui::Point(0, 0));
    runWith({wheel(100, 400, 0, -100)});
    EXPECT_EQ(list->contentOffset(), ui::Point(0, 760));
}

TEST_F(WindowHostInput, EscapeTakesTheVisibleWayBack) {
    auto root = std::make_shared<ui::ViewController>();
    auto detail = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(root);
    window->setRootViewController(nav);
    nav->pushViewController(detail, false);
    int closed = 0;
    root->navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        "Close", ui::BarButtonItemStyle::Bordered, [&closed](ui::BarButtonItem&) { ++closed; }));

    runWith({key(SDLK_ESCAPE)});  // back from the pushed screen
    EXPECT_EQ(nav->topViewController(), root.get());
    EXPECT_EQ(closed, 0);
    runWith({key(SDLK_ESCAPE, KMOD_LSHIFT)});  // not Escape alone: nothing
    EXPECT_EQ(closed, 0);
    runWith({key(SDLK_ESCAPE)});  // the root screen's close button
    EXPECT_EQ(closed, 1);

    // An alert in front takes Escape as its cancel button, and nothing under it moves.
    int pressed = -1;
    auto alert = std::make_shared<ui::AlertView>("Modules Setting", "m", nullptr, std::string("Remind me later"),
                                                 std::vector<std::string>{"Go to [Settings]"});
    alert->setCompletionBlock([&pressed](int index) { pressed = index; });
    alert->show();
    runWith({key(SDLK_ESCAPE)});
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(closed, 1);
    // An alert without a cancel button and with a choice to make stays.
    auto choice = std::make_shared<ui::AlertView>("Rate", "m", nullptr, std::nullopt,
                                                  std::vector<std::string>{"Rate", "Later"});
    choice->show();
    runWith({key(SDLK_ESCAPE)});
    EXPECT_TRUE(choice->isVisible());
    EXPECT_EQ(closed, 1);
    choice->dismissWithClickedButtonIndex(1, false);
}

// Ctrl+PageDown and Ctrl+PageUp change the window's screen as Ctrl+Tab does:
// the root screen hears them with Control held, before the view that types,
// which hears plain PageDown.
TEST_F(WindowHostInput, CtrlPageKeysReachTheRootScreenBeforeTheTypingView) {
    class Root : public ui::ViewController {
    public:
        std::vector<std::string> heard;
        bool keyDown(const ui::KeyPress& k) override {
            if (k.key != ui::Key::PageDown && k.key != ui::Key::PageUp && k.key != ui::Key::Tab)
                return ui::ViewController::keyDown(k);
            if (!(k.modifiers & ui::kModControl)) return false;
            heard.push_back(k.key == ui::Key::PageDown ? "next" : k.key == ui::Key::PageUp ? "previous" : "tab");
            return true;
        }
    };
    auto root = std::make_shared<Root>();
    window->setRootViewController(root);
    auto sink = std::make_shared<Sink>(ui::Rect(0, 0, 320, 480));
    root->view()->addSubview(sink);
    sink->becomeFirstResponder();
    runWith({key(SDLK_PAGEDOWN, KMOD_LCTRL), key(SDLK_PAGEUP, KMOD_RCTRL), key(SDLK_TAB, KMOD_LCTRL),
             key(SDLK_PAGEDOWN)});
    EXPECT_EQ(root->heard, (std::vector<std::string>{"next", "previous", "tab"}));
    EXPECT_EQ(sink->log, (std::vector<std::string>{"key"}));  // the plain PageDown
}

}  // namespace
}  // namespace host
