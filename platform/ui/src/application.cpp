/*
 * Moves the single application object through launch, activity, background and termination,
 * telling an optional delegate along the way. Changes between background and active pass through
 * inactive: enterBackground first calls resignActive, and becomeActive from the background goes by
 * way of enterForeground. Once terminated_ is set, the state changes do nothing until reset. Tasks
 * given to afterFirstFrame wait in a queue until firstFrameShown hands them to the main run loop.
 */
#include "ui/application.h"

#include <utility>

#include "foundation/run_loop.h"
#include "ui/screen.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace ui {

namespace {

void TurnKeyWindow(InterfaceOrientation orientation) {
    if (Window* window = Window::keyWindow())
        window->rotateToInterfaceOrientation(orientation);
    else
        Screen::main().configure(Screen::main().height(), orientation);
}

}  // namespace

Application& Application::shared() {
    static Application app;
    return app;
}

bool Application::launch(const foundation::Dictionary& options) {
    if (launched_) return true;
    // Set before the delegate runs, so a nested launch from inside didFinishLaunching returns at
    // once instead of notifying it again.
    launched_ = true;
    // Every screen is built upright, the way each of them can be held; a
    // host started sideways gets its way only when the first screen turns
    // (a page that stays upright starts upright, as turning it is refused).
    const InterfaceOrientation asked = Screen::main().orientation();
    if (asked != InterfaceOrientation::Portrait) TurnKeyWindow(InterfaceOrientation::Portrait);
    bool ok = delegate_ ? delegate_->didFinishLaunching(*this, options) : true;
    if (ok && asked != InterfaceOrientation::Portrait && Window::keyWindow() &&
        InterfaceOrientationAllowed(Window::keyWindow()->topSupportedInterfaceOrientations(), asked))
        TurnKeyWindow(asked);
    if (ok) becomeActive();
    return ok;
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active || terminated_) return;
    // The delegate hears "will" calls before state_ changes and "did" calls after, so here it
    // still sees Active.
    if (delegate_) delegate_->willResignActive(*this);
    state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active || terminated_) return;
    if (state_ == ApplicationState::Background) {
        enterForeground();
        return;
    }
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background || terminated_) return;
    resignActive();
    state_ = ApplicationState::Background;
    if (delegate_) delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background || terminated_) return;
    if (delegate_) delegate_->willEnterForeground(*this);
    // Must leave Background before becomeActive, which would otherwise call straight back into
    // this method.
    state_ = ApplicationState::Inactive;
    becomeActive();
}

void Application::terminate() {
    if (terminated_) return;
    // Set first, so a delegate that calls terminate from willTerminate does not get a second
    // notice.
    terminated_ = true;
    if (delegate_) delegate_->willTerminate(*this);
}

bool Application::requestTerminate() {
    if (terminated_) return true;
    if (delegate_ && !delegate_->shouldTerminate(*this)) return false;
    terminate();
    return true;
}

void Application::reset() {
    delegate_ = nullptr;
    state_ = ApplicationState::Inactive;
    launched_ = false;
    terminated_ = false;
    firstFrameShown_ = false;
    afterFirstFrame_.clear();
}

void Application::afterFirstFrame(std::function<void()> task) {
    if (firstFrameShown_)
        foundation::RunLoop::main().post(std::move(task));
    else
        afterFirstFrame_.push_back(std::move(task));
}

void Application::firstFrameShown() {
    if (firstFrameShown_) return;
    firstFrameShown_ = true;
    // The exchange empties the member before anything is posted. Tasks arriving later see the flag
    // and go straight to the run loop.
    for (auto& task : std::exchange(afterFirstFrame_, {})) foundation::RunLoop::main().post(std::move(task));
}

}  // namespace ui
