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
    // Window pixels per point at start: 1 shows the phone at its size in
    // points, 2 at its size in pixels; 0 chooses the largest quarter step the
    // display's usable height takes (or the user's last choice, when it fits).
    // The window can then be resized, maximised or made full screen (F11):
    // the phone is shown as large as fits, its shape kept, and rendered at
    // that scale. Ctrl+plus, Ctrl+minus and Ctrl+0 zoom (see window_fit.h).
    double zoom = 1;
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
    // Brings the window to the front (restored if it was minimised).
    void raise();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
