#include "host/headless_host.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_keys.h"

#include "foundation/run_loop.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/keyboard.h"
#include "ui/renderer.h"
#include "ui/scroll_view.h"

namespace host {

namespace {
constexpr double kTapHold = 0.05;

// A point or a time as a script writes it: short, and read back the same
// to a hundredth.
std::string figure(double v) {
    std::ostringstream out;
    out << std::round(v * 1000) / 1000;
    return out.str();
}

}  // namespace

// One recorded step: its line goes to the record when no other recorded
// step is under way (a tap's own wait is part of the tap).
class HeadlessHost::RecordedStep {
public:
    template <class Line>
    RecordedStep(HeadlessHost& host, Line&& line) : host_(host) {
        if (host_.recorder_ && host_.recording_ == 0) host_.recorder_(line());
        ++host_.recording_;
    }
    ~RecordedStep() { --host_.recording_; }
    RecordedStep(const RecordedStep&) = delete;
    RecordedStep& operator=(const RecordedStep&) = delete;

private:
    HeadlessHost& host_;
};

void HeadlessHost::recordScript(std::function<void(const std::string& line)> line) { recorder_ = std::move(line); }

void HeadlessHost::recordAs(const std::string& line, const std::function<void()>& input) {
    const RecordedStep step(*this, [&] { return line; });
    input();
}

HeadlessHost::HeadlessHost(const HeadlessOptions& options) {
    if (options.virtualClock) {
        clock_ = std::make_unique<foundation::VirtualClock>(options.wallStart);
        scopedClock_ = std::make_unique<foundation::ScopedClock>(*clock_);
    }
    foundation::RunLoop::main().adoptCurrentThread();
    ui::Screen::main().configure(options.height, options.orientation);
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->setContentsScale(options.scale);
    if (options.keyWindow) window_->makeKeyAndVisible();
}

HeadlessHost::~HeadlessHost() {
    // Nothing of this host may fire after it is gone, nor under the next
    // test's clock.
    ui::Animator::shared().cancelAll();
    window_->setRootViewController(nullptr);
    window_.reset();
    foundation::RunLoop::main().clear();
    scopedClock_.reset();
    clock_.reset();
}

void HeadlessHost::adoptKeyWindow() {
    ui::Window* key = ui::Window::keyWindow();
    if (!key || key == window_.get()) return;
    const double scale = window_->contentsScale();
    std::shared_ptr<ui::Window> placeholder = window_;
    window_ = std::static_pointer_cast<ui::Window>(key->shared_from_this());
    window_->setContentsScale(scale);
    // What the application laid over the host's window while it launched,
    // before its own window was key (an alert about a damaged file), moves
    // in front of what its window shows: dropped with the placeholder, the
    // user would never read it.
    const std::vector<std::shared_ptr<ui::View>> raised = placeholder->subviews();
    for (const std::shared_ptr<ui::View>& view : raised) {
        view->removeFromSuperview();
        window_->addSubview(view);
    }
}

double HeadlessHost::now() const { return foundation::RunLoop::main().clock().now(); }

// A headless host shows frames when asked for them; by the time it runs what
// launching queued, the pages count as shown, so what waited for the first
// frame runs in the same turn.
void HeadlessHost::runPending() {
    ui::Application::shared().firstFrameShown();
    foundation::RunLoop::main().runDueTasks();
}

void HeadlessHost::advance(double seconds) {
    const RecordedStep step(*this, [&] { return "wait " + figure(seconds); });
    foundation::RunLoop& loop = foundation::RunLoop::main();
    if (clock_) {
        loop.runFor(std::max(0.0, seconds));
    } else {
        double end = loop.clock().now() + std::max(0.0, seconds);
        loop.runUntil(end);
    }
    runPending();
    // Animations show their state at this very moment, not at the last frame tick.
    ui::Animator::shared().tick();
}

void HeadlessHost::finishAnimations() {
    ui::Animator::shared().finishAll();
    runPending();
}

// ---------------------------------------------------------------- touches

void HeadlessHost::rotate(ui::InterfaceOrientation orientation) {
    window_->rotateToInterfaceOrientation(orientation);
    runPending();
}

void HeadlessHost::touchDown(ui::Point p, int finger) {
    window_->sendTouch(finger, ui::TouchPhase::Began, p, now());
    runPending();
}

void HeadlessHost::touchMove(ui::Point p, int finger) {
    window_->sendTouch(finger, ui::TouchPhase::Moved, p, now());
    runPending();
}

void HeadlessHost::touchUp(ui::Point p, int finger) {
    window_->sendTouch(finger, ui::TouchPhase::Ended, p, now());
    runPending();
}

void HeadlessHost::touchCancel(int finger) {
    window_->sendTouch(finger, ui::TouchPhase::Cancelled, ui::Point(), now());
    runPending();
}

void HeadlessHost::tap(ui::Point p) {
    const RecordedStep step(*this, [&] { return "tap " + figure(p.x) + " " + figure(p.y); });
    touchDown(p);
    advance(kTapHold);
    touchUp(p);
}

bool HeadlessHost::tap(const ui::View* view) {
    if (!view || view->window() != window_.get()) return false;
    ui::Rect r = view->convertRect(view->bounds(), nullptr).intersection(window_->bounds());
    if (r.isNull() || r.isEmpty()) return false;
    tap(r.center());
    return true;
}

void HeadlessHost::drag(ui::Point from, ui::Point to, double seconds, int steps) {
    const RecordedStep step(*this, [&] { return "drag " + figure(from.x) + " " + figure(from.y) + " " + figure(to.x) + " " + figure(to.y) + " " + figure(seconds); });
    steps = std::max(1, steps);
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        double t = static_cast<double>(i) / steps;
        touchMove(gfx::lerp(from, to, t));
    }
    touchUp(to);
}

void HeadlessHost::longPress(ui::Point p, double seconds) {
    const RecordedStep step(*this, [&] { return "hold " + figure(p.x) + " " + figure(p.y) + " " + figure(seconds); });
    touchDown(p);
    advance(seconds);
    touchUp(p);
}

void HeadlessHost::rightClick(ui::Point p) {
    const RecordedStep step(*this, [&] { return "# no script step sends a right click: " + figure(p.x) + " " + figure(p.y); });
    window_->sendSecondaryClick(p, now());
    runPending();
}

bool HeadlessHost::wheel(ui::Point p, double notches) {
    const bool taken = window_->sendScrollWheel(p, {0, notches * ui::ScrollView::kWheelStep});
    runPending();
    return taken;
}

void HeadlessHost::pinch(ui::Point c, double fromDistance, double toDistance, double seconds, int steps) {
    steps = std::max(1, steps);
    auto fingers = [&](double d, ui::TouchPhase phase) {
        std::vector<ui::TouchInput> in{{0, phase, ui::Point(c.x - d / 2, c.y)}, {1, phase, ui::Point(c.x + d / 2, c.y)}};
        window_->sendTouches(in, now());
        runPending();
    };
    fingers(fromDistance, ui::TouchPhase::Began);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        fingers(fromDistance + (toDistance - fromDistance) * i / steps, ui::TouchPhase::Moved);
    }
    fingers(toDistance, ui::TouchPhase::Ended);
}

// ---------------------------------------------------------------- keyboard

void HeadlessHost::typeText(std::string_view utf8) {
    const RecordedStep step(*this, [&] { return "type " + std::string(utf8); });
    ui::Keyboard::desktopKeyTyped(*window_);
    window_->sendText(utf8);
    runPending();
}

void HeadlessHost::pressKey(ui::Key key, unsigned modifiers) {
    const RecordedStep step(*this, [&] { return "key " + desktopKeyName(ui::KeyPress{key, modifiers}).value_or("?"); });
    ui::Keyboard::desktopKeyTyped(*window_);
    window_->sendKey(ui::KeyPress{key, modifiers});
    runPending();
}

// ---------------------------------------------------------------- pictures

gfx::Image HeadlessHost::snapshot() { return window_->snapshot(); }

gfx::Image HeadlessHost::snapshot(ui::View& view) {
    return ui::Renderer::snapshot(view, window_->contentsScale());
}

bool HeadlessHost::writeSnapshot(const std::string& path) { return snapshot().writePng(path); }

bool HeadlessHost::writeSnapshot(ui::View& view, const std::string& path) { return snapshot(view).writePng(path); }

// ---------------------------------------------------------------- life cycle

void HeadlessHost::enterBackground() {
    ui::Application::shared().enterBackground();
    runPending();
}

void HeadlessHost::enterForeground() {
    ui::Application::shared().enterForeground();
    runPending();
}

void HeadlessHost::loseFocus() {
    ui::Application::shared().resignActive();
    runPending();
}

void HeadlessHost::regainFocus() {
    ui::Application::shared().becomeActive();
    runPending();
}

void HeadlessHost::terminate() {
    ui::Application::shared().terminate();
    runPending();
}

bool HeadlessHost::closeWindow() {
    ui::Application& app = ui::Application::shared();
    // The window host hears both: the window's close event, and the quit
    // the desktop sends after its last window's close.
    bool ended = app.requestTerminate();
    if (!ended) ended = app.requestTerminate();
    runPending();
    return ended;
}

}  // namespace host
