// The root of what is on screen. It owns the root view controller, turns the
// host's raw touches and keys into events for views, keeps the first
// responder, and renders itself: layout, then redrawing the layers that asked
// for it, then recompositing only the damaged part of its frame buffer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/bitmap.h"
#include "ui/screen.h"
#include "ui/view.h"

namespace ui {

class ViewController;

// The action Alt+Left (the desktop's back key) sends to the screen in front
// when no navigation controller owns its bar: a screen laid on the window
// with a bar of its own (a form, its result sheet) answers it by doing what
// its back control does.
inline constexpr std::string_view kGoBackAction = "goBack";

// One finger's change as the host reports it (window points).
struct TouchInput {
    int identifier = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
    bool secondaryClick = false;  // see Touch::isSecondaryClick
};

class Window : public View {
public:
    explicit Window(const Rect& frame = Screen::main().bounds());
    ~Window() override;

    // The window the host shows and sends events to.
    static Window* keyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // Puts the controller's view in the window, filling it; the old root leaves.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Turns the screen: the controllers on screen hear
    // willRotateToInterfaceOrientation, the screen takes the new size, and
    // the window and its views are resized and laid out again. The host
    // follows with its own window. Nothing happens when already that way.
    void rotateToInterfaceOrientation(InterfaceOrientation orientation);
    // The way the top screen (the last presented, else the root) accepts
    // being held, so a host can offer to turn the phone.
    unsigned topSupportedInterfaceOrientations() const;

    // The band along the window's top that pop-ups leave clear (a status
    // strip the screens sit under): a popover is placed below it.
    double popoverTopInset() const { return popoverTopInset_; }
    void setPopoverTopInset(double inset) { popoverTopInset_ = inset; }

    // Interaction lock: while held (counted), new touches are ignored.
    void beginIgnoringInteractionEvents() { ++ignoreCount_; }
    void endIgnoringInteractionEvents() {
        if (ignoreCount_ > 0) --ignoreCount_;
    }
    bool isIgnoringInteractionEvents() const { return ignoreCount_ > 0; }

    Responder* firstResponder() const { return firstResponder_; }

    // ---- events from the host ----
    void sendTouch(int identifier, TouchPhase phase, Point location, double timestamp);
    // Several fingers changing at once (a pinch moves two).
    void sendTouches(const std::vector<TouchInput>& inputs, double timestamp);
    // A right click at `location`: a press held long enough, at once.
    // What a long press opens (long-press gestures, views that time a hold
    // themselves) takes it at once, and it is then cancelled, so that
    // nothing takes it for a tap too; where nothing took it, it ends as a
    // long press ends (Touch::takeAsHold).
    void sendSecondaryClick(Point location, double timestamp);
    // The finger number the right click uses.
    static constexpr int kSecondaryClickFinger = 2;
    // Ends every touch as cancelled (the window lost focus, for instance).
    void cancelAllTouches(double timestamp);
    size_t activeTouchCount() const { return touches_.size(); }
    // Whether a touch is being handed to the views now: what happens meanwhile
    // (a field that starts editing) was asked for by a tap or a click.
    bool isDeliveringTouches() const { return deliveringTouches_ > 0; }
    // Typed text and keys go to the first responder. False when nobody took
    // them. An Escape nobody took does what the screen's visible way back
    // does (performEscape).
    bool sendText(std::string_view utf8);
    bool sendKey(const KeyPress& key);
    // Escape on the desktop: an alert's cancel button (or its only button),
    // an action sheet's cancel, else the frontmost of the window's views
    // whose responder chain takes the key: a popover's dismissal, a
    // navigation back or the close of a page or modal screen. False when
    // nothing on screen has a way back.
    bool performEscape();
    // A mouse wheel or touchpad turn over `location`, in content points
    // (positive y shows what lies further down): the innermost scroll view
    // under the pointer that can move that way takes it. False when none can.
    bool sendScrollWheel(Point location, Point delta);

    // ---- rendering ----
    double contentsScale() const { return scale_; }
    void setContentsScale(double scale);
    // Lays out, redraws the layers that asked for it and recomposites what
    // changed. Returns the recomposited area in window points (null when
    // nothing changed).
    Rect renderFrame();
    bool needsRender() const;
    const gfx::Bitmap& frameBuffer() const { return frameBuffer_; }
    // Renders, then copies the whole frame.
    gfx::Image snapshot();
    // Renders and writes the frame as a PNG (atomically), without the copy
    // snapshot() makes. False when it cannot be written.
    bool writeSnapshotPng(const std::string& path);
    // A copy of part of the last rendered frame (null before the first frame).
    gfx::Image lastFrameImage(const Rect& windowRect) const;

    void addDamage(const Rect& windowRect);
    void invalidateAll();
    void setNeedsUpdate() { needsUpdate_ = true; }

    // ---- used by the UI core ----
    void setFirstResponder(Responder* responder) { firstResponder_ = responder; }
    void viewWillLeaveWindow(View* view);
    void cancelTouchesForRecognizer(GestureRecognizer* recognizer, double timestamp);
    void recognizerDidRecognize(GestureRecognizer* recognizer);
    // Delivers touch-began to the views of touches held for `recognizer`;
    // unless forced, only when no other recognizer still holds them.
    void releaseHeldTouches(GestureRecognizer* recognizer, bool force);
    // True while `window` has not been destroyed (for deferred callbacks).
    static bool exists(const Window* window);
    // Forgets a responder that is being destroyed, in every window.
    static void responderDestroyed(Responder* responder);

private:
    double popoverTopInset_ = 0;
    struct LastTap {
        Point location;
        double time = -1;
        int count = 0;
    };

    void deliver(const std::vector<std::shared_ptr<Touch>>& changed, double timestamp);
    std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(View* view) const;

    std::shared_ptr<ViewController> root_;
    Responder* firstResponder_ = nullptr;
    int ignoreCount_ = 0;
    std::vector<std::shared_ptr<Touch>> touches_;
    LastTap lastTap_;
    int deliveringTouches_ = 0;

    double scale_;
    gfx::Bitmap frameBuffer_;
    std::vector<Rect> damage_;
    bool fullDamage_ = true;
    bool needsUpdate_ = true;
};

}  // namespace ui
