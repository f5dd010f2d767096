// What the desktop window has done, written to a file each time it comes to
// rest, for a test that drives the real window through the desktop (mouse
// and keys sent by another program) and must know when the window has taken
// them and shown what they do, however busy the machine is:
//
//   ZORVEX_WINDOW_STATE=/tmp/state.txt zorvex
//
// The file (replaced whole, never seen half written):
//
//   turn 12.625                  the clock time up to which every timer has run
//   pointer 160 240 up focused   the mouse as the window last heard of it, in
//                                window coordinates, the left button up or
//                                down; whether the window has the focus
//   presses 3 releases 3 right 1 left presses and releases taken, right clicks
//   phone 80 0 1                 where the phone's top left lies in the window
//                                (window coordinates) and how many of them a
//                                point is: a screen turned on its side is
//                                drawn inside the upright window
//   ... the view tree, as a script's `dump` writes it
//
// "At rest": the turn's tasks left nothing due, no animation moves, the
// frame is on screen. A rest is written when anything in it changed, and at
// least every tenth of a second of clock time while the window rests, so a
// test can wait for the clock to have passed a time.
#pragma once

#include <optional>
#include <string>

namespace ui {
class Window;
}

namespace host {

struct PointerState {
    int x = 0, y = 0;
    bool leftDown = false;
    bool focused = false;
    int presses = 0, releases = 0, rightClicks = 0;
};

// Where the phone's points lie in window coordinates: x + point * scale.
struct PhoneInWindow {
    double x = 0, y = 0, scale = 1;
};

class RestReport {
  public:
    // The report the environment asks for (ZORVEX_WINDOW_STATE), if any.
    static std::optional<RestReport> FromEnvironment();
    explicit RestReport(std::string path) : path_(std::move(path)) {}

    // At the end of a turn that ran the timers due at `turn`, with the
    // window at rest.
    void rested(double turn, const PointerState& pointer, const PhoneInWindow& phone, const ui::Window& window);

  private:
    std::string path_;
    std::string lastBody_;
    double lastTurn_ = -1;
};

}  // namespace host
