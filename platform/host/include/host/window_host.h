// Shows the key window in a desktop window through SDL2 and feeds it events:
// the mouse acts as one finger, and a drag with Alt (or Ctrl) held acts as
// two fingers mirrored about the window's centre, for pinches. The mouse
// wheel and touchpad scrolling move the scroll view under the pointer. Typed
// text and keys go to the first responder; Escape that nobody takes goes
// back (ui::Window::performEscape). Minimising the window sends the
// application to the background, restoring it brings it back, and closing
// it terminates. The run loop and the rendering are kept in step: each turn
// runs due timers, then renders what changed, then waits for the next event
// or timer.
#pragma once

#include <memory>
#include <string>

#include "ui/screen.h"

namespace host {

struct WindowOptions {
    // Window pixels per point: 1 shows the phone at its size in points, 2 at
    // its size in pixels. The picture is always rendered at the screen's scale.
    int zoom = 1;
    std::string title = "Zorvex";
};

class WindowHost {
public:
    explicit WindowHost(const WindowOptions& options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // True when SDL can open a window here (a display is there and a real
    // video driver, not the dummy one, is in use).
    static bool displayAvailable();

    // Opens the window, sized from ui::Screen::main(). False (with a message
    // on stderr) when it cannot.
    bool open();
    // Runs until the window is closed or the application terminates. Returns
    // the process exit code.
    int run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
