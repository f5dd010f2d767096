// Runs the UI without a screen, for tests and for `zorvex --headless`:
// a key window, a virtual clock the test moves, and input synthesised as the
// window host would send it.
//
//   host::HeadlessHost host;                    // 320 x 480, virtual clock at 0
//   host.window().setRootViewController(controller);
//   host.tap(button.get());
//   host.advance(0.5);                          // timers and animations run
//   host.writeSnapshot("screen.png");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/clock.h"
#include "graphics/image.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace host {

struct HeadlessOptions {
    ui::ScreenHeight height = ui::ScreenHeight::Phone480;
    ui::InterfaceOrientation orientation = ui::InterfaceOrientation::Portrait;
    // Pixels per point of the rendered frames (2 on the phone; 1 keeps test
    // pictures small).
    double scale = 2;
    // A VirtualClock installed as the process clock for the host's lifetime.
    bool virtualClock = true;
    // The virtual clock's calendar reading at the start (2020-01-01 UTC).
    double wallStart = foundation::VirtualClock::kDefaultWallStart;
    // The window made key as the host starts. Off, the window stays as the
    // desktop program has it until the application makes it key: after its
    // pages are built.
    bool keyWindow = true;
};

class HeadlessHost {
public:
    explicit HeadlessHost(const HeadlessOptions& options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    ui::Window& window() { return *window_; }
    // Drives the window that is key now (one the application made at launch)
    // instead of the host's own, at the host's scale.
    void adoptKeyWindow();
    std::shared_ptr<ui::Window> windowPointer() { return window_; }
    // Null when the host runs on the real clock.
    foundation::VirtualClock* clock() { return clock_.get(); }
    double now() const;

    // ---- touches (window points); the loop runs after each step ----
    void touchDown(ui::Point p, int finger = 0);
    void touchMove(ui::Point p, int finger = 0);
    void touchUp(ui::Point p, int finger = 0);
    void touchCancel(int finger = 0);
    // Down and up at the same spot, 0.05 s apart.
    void tap(ui::Point p);
    // Taps the middle of the view's visible area; false when the view is not
    // in the window.
    bool tap(const ui::View* view);
    void drag(ui::Point from, ui::Point to, double seconds = 0.25, int steps = 10);
    void longPress(ui::Point p, double seconds = 0.8);
    // The mouse's right button clicked at `p`, as the window host sends it.
    void rightClick(ui::Point p);
    // A mouse wheel turned over `p` by `notches` (positive: down, the
    // desktop's "towards the user"), as the window host sends it. True when a
    // view took it.
    bool wheel(ui::Point p, double notches);
    // Two fingers about `center`, horizontally apart from `fromDistance` to
    // `toDistance` points.
    void pinch(ui::Point center, double fromDistance, double toDistance, double seconds = 0.3, int steps = 10);

    // ---- keyboard ----
    void typeText(std::string_view utf8);
    void pressKey(ui::Key key, unsigned modifiers = 0);

    // ---- time ----
    // Moves the clock, firing timers and animation frames on the way.
    void advance(double seconds);
    // Runs what is due now.
    void runPending();
    void finishAnimations();

    // ---- pictures ----
    gfx::Image snapshot();
    gfx::Image snapshot(ui::View& view);
    bool writeSnapshot(const std::string& path);
    bool writeSnapshot(ui::View& view, const std::string& path);

    // ---- life cycle ----
    // Turns the phone as a person would (the window and the screens follow),
    // whether or not the screen on top accepts it; the loop runs after.
    void rotate(ui::InterfaceOrientation orientation);

    void enterBackground();
    void enterForeground();
    // The window losing and regaining the desktop's focus: the application
    // turns inactive and active again without leaving the foreground.
    void loseFocus();
    void regainFocus();
    void terminate();
    // The user closes the window: the program ends unless it stays to ask
    // about typed work first. True when it ended. As on the desktop, one
    // close is two requests: the window's own close, then the quit the
    // desktop sends when its last window closes.
    bool closeWindow();

    // ---- a record of the input, as a `--script` file takes it again ----
    // Each tap, drag, hold, right click, key, typed text and move of the
    // clock the host is asked for, handed to `line` as the script step that
    // sends it (a gesture's own moves of the clock are part of its step).
    // No script step sends a right click: it is recorded as a comment line,
    // so a reader of the record sees what it cannot replay. Empty stops
    // the record.
    void recordScript(std::function<void(const std::string& line)> line);
    // Sends `input` recorded as the one step `line` (a tap written as the
    // `press` of the name the dump shows, which finds its control wherever
    // it stands).
    void recordAs(const std::string& line, const std::function<void()>& input);

private:
    class RecordedStep;
    std::function<void(const std::string&)> recorder_;
    int recording_ = 0;  // recorded steps under way

    std::unique_ptr<foundation::VirtualClock> clock_;
    std::unique_ptr<foundation::ScopedClock> scopedClock_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace host
