// The program's life cycle as the host reports it: launched, active,
// inactive, in the background (the window is minimised), terminating (the
// window is closed). The application delegate hears each step.
#pragma once

#include <functional>
#include <vector>

#include "foundation/value.h"

namespace ui {

class Application;

enum class ApplicationState { Active, Inactive, Background };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Builds the window and its root controller. False stops the program.
    virtual bool didFinishLaunching(Application& app, const foundation::Dictionary& launchOptions) {
        (void)app, (void)launchOptions;
        return true;
    }
    virtual void didBecomeActive(Application& app) { (void)app; }
    virtual void willResignActive(Application& app) { (void)app; }
    virtual void didEnterBackground(Application& app) { (void)app; }
    virtual void willEnterForeground(Application& app) { (void)app; }
    virtual void willTerminate(Application& app) { (void)app; }
    // The user closed the window. False keeps the program running (the
    // delegate asks first, and terminates when the user agrees).
    virtual bool shouldTerminate(Application& app) {
        (void)app;
        return true;
    }
};

class Application {
public:
    static Application& shared();

    ApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationState state() const { return state_; }
    bool isTerminated() const { return terminated_; }

    // ---- driven by the host; each step happens once, in order ----
    // didFinishLaunching, then didBecomeActive. Returns the delegate's answer.
    bool launch(const foundation::Dictionary& launchOptions = {});
    // willResignActive (when active), then didEnterBackground.
    void enterBackground();
    // willEnterForeground, then didBecomeActive.
    void enterForeground();
    // Focus lost or regained without minimising.
    void resignActive();
    void becomeActive();
    // willTerminate once.
    void terminate();
    // The window's close: terminates unless the delegate keeps the program
    // running to ask first. True when the program terminated.
    bool requestTerminate();
    // Back to a fresh, unlaunched state (tests).
    void reset();

    // ---- the first frame ----
    // Work the first picture does not show (a pop-up that fades in from
    // nothing) waits until the host has shown that picture, so the window
    // shows its pages sooner; then it runs on the main loop, in the order
    // asked. Asked after the first frame, it is posted to the loop at once.
    void afterFirstFrame(std::function<void()> task);
    // The host has shown its first frame (a headless host: it is ready to
    // run what launching queued). Called again, it does nothing.
    void firstFrameShown();

private:
    ApplicationDelegate* delegate_ = nullptr;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    bool firstFrameShown_ = false;
    std::vector<std::function<void()>> afterFirstFrame_;
};

}  // namespace ui
