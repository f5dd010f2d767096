// The SDL window host driven through SDL's dummy video driver: no display is
// needed, and the events a desktop would send are pushed by the test.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/window_host.h"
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

class LifeDelegate : public ui::ApplicationDelegate {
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
    LifeDelegate delegate;
    ui::Application::shared().setDelegate(&delegate);

    WindowOptions options;
    options.zoom = 2;
    WindowHost host(options);
    ASSERT_TRUE(host.open());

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
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"background", "foreground", "terminate"}));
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

}  // namespace
}  // namespace host
