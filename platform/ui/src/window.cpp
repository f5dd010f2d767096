#include "ui/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <cairo.h>

#include "foundation/run_loop.h"
#include "key_passage.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "ui/control.h"
#include "ui/form_keys.h"
#include "ui/gesture_recognizer.h"
#include "ui/keyboard.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/popover_controller.h"
#include "ui/renderer.h"
#include "ui/scroll_view.h"
#include "ui/view_controller.h"
#include "ui/wait_indicator_view.h"

namespace ui {

namespace {

bool insideAlert(const View* view) {
    for (; view; view = view->superview())
        if (dynamic_cast<const AlertView*>(view)) return true;
    return false;
}

std::vector<Window*>& allWindows() {
    static std::vector<Window*> windows;
    return windows;
}

Window* theKeyWindow = nullptr;

// Taps closer than this in time and space count as one multi-tap.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 20;
// Beyond this many separate damaged rectangles, one bounding box is cheaper.
constexpr size_t kMaxDamageRects = 12;

}  // namespace

Window::Window(const Rect& frame) : View(frame), scale_(Screen::main().scale()) {
    window_ = this;  // a window is its own window, so that its own changes count
    setBackgroundColor(Color::black());
    allWindows().push_back(this);
}

Window::~Window() {
    auto& all = allWindows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (theKeyWindow == this) theKeyWindow = nullptr;
    // Subviews must not point at a window that no longer exists.
    for (auto& sub : subviews_) sub->setWindowRecursive(nullptr);
    window_ = nullptr;
    if (root_) root_->detachFromWindow();
}

Window* Window::keyWindow() { return theKeyWindow; }

void Window::makeKeyAndVisible() {
    theKeyWindow = this;
    setHidden(false);
    if (root_ && !root_->isAppeared()) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
    invalidateAll();
}

namespace {

void tellRotation(ViewController& controller, InterfaceOrientation orientation) {
    controller.willRotateToInterfaceOrientation(orientation);
    for (const auto& child : controller.childViewControllers()) tellRotation(*child, orientation);
    if (ViewController* presented = controller.modalViewController()) tellRotation(*presented, orientation);
}

}  // namespace

void Window::rotateToInterfaceOrientation(InterfaceOrientation orientation) {
    Screen& screen = Screen::main();
    if (screen.orientation() == orientation) return;
    if (root_) tellRotation(*root_, orientation);
    screen.configure(screen.height(), orientation);
    setFrame(screen.bounds());
    setNeedsLayout();
    invalidateAll();
}

unsigned Window::topSupportedInterfaceOrientations() const {
    if (!root_) return kInterfaceOrientationMaskPortrait;
    const ViewController* top = root_.get();
    while (top->modalViewController()) top = top->modalViewController();
    return top->supportedInterfaceOrientations();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    bool visible = isKeyWindow() && !isHidden();
    if (root_) {
        std::shared_ptr<ViewController> old = root_;
        if (visible && old->isAppeared()) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
        old->detachFromWindow();
    }
    root_ = std::move(controller);
    if (!root_) return;
    std::shared_ptr<View> v = root_->view();
    v->setFrame(Screen::main().applicationFrame());
    v->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    if (visible) root_->beginAppearanceTransition(true, false);
    insertSubview(v, 0);
    root_->attachToWindow(this);
    if (visible) root_->endAppearanceTransition();
}

// ---------------------------------------------------------------- touches

std::vector<std::shared_ptr<GestureRecognizer>> Window::recognizersFor(View* view) const {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (View* v = view; v; v = v->superview())
        for (auto& r : v->gestureRecognizers())
            if (r->isEnabled()) out.push_back(r);
    return out;
}

void Window::sendTouch(int identifier, TouchPhase phase, Point location, double timestamp) {
    sendTouches({TouchInput{identifier, phase, location}}, timestamp);
}

void Window::sendSecondaryClick(Point location, double timestamp) {
    sendTouches({TouchInput{kSecondaryClickFinger, TouchPhase::Began, location, true}}, timestamp);
    const auto click = std::find_if(touches_.begin(), touches_.end(),
                                    [](auto& t) { return t->identifier_ == kSecondaryClickFinger; });
    if (click == touches_.end()) return;
    const bool taken = (*click)->takenAsHold_;
    sendTouches({TouchInput{kSecondaryClickFinger, taken ? TouchPhase::Cancelled : TouchPhase::Ended, location}},
                timestamp);
}

void Window::sendTouches(const std::vector<TouchInput>& inputs, double timestamp) {
    // A finger lands on what the screen shows: views whose layout is still
    // pending (a table reloaded since the last frame, say) take their places
    // before the hit test, as they would at the next render.
    if (std::any_of(inputs.begin(), inputs.end(), [](const TouchInput& in) { return in.phase == TouchPhase::Began; }))
        Renderer::layoutTree(*this);
    std::vector<std::shared_ptr<Touch>> changed;
    for (const TouchInput& in : inputs) {
        auto existing = std::find_if(touches_.begin(), touches_.end(),
                                     [&](auto& t) { return t->identifier_ == in.identifier; });
        if (in.phase == TouchPhase::Began) {
            if (existing != touches_.end()) {
                // The host lost an end: close the old touch first.
                auto stale = *existing;
                stale->phase_ = TouchPhase::Cancelled;
                deliver({stale}, timestamp);
            }
            if (!isUserInteractionEnabled()) continue;
            View* hit = hitTest(in.location, nullptr);
            if (!hit) continue;
            // A window locked while it waits still lets an alert be answered:
            // the alert asks the user something, and a question no button
            // answers holds the user until the wait ends.
            if (isIgnoringInteractionEvents() && !insideAlert(hit)) continue;
            auto touch = std::make_shared<Touch>();
            touch->identifier_ = in.identifier;
            touch->secondaryClick_ = in.secondaryClick;
            touch->phase_ = TouchPhase::Began;
            touch->location_ = touch->previousLocation_ = in.location;
            touch->timestamp_ = timestamp;
            touch->window_ = this;
            touch->view_ = hit->shared_from_this();
            bool nearLast = timestamp - lastTap_.time < kMultiTapInterval &&
                            std::hypot(in.location.x - lastTap_.location.x, in.location.y - lastTap_.location.y) <
                                kMultiTapDistance;
            touch->tapCount_ = nearLast ? lastTap_.count + 1 : 1;
            // A view that takes one finger only does not hear a second one.
            if (!hit->isMultipleTouchEnabled())
                for (auto& t : touches_)
                    if (t->view_.get() == hit && t->deliveredToView_) touch->deliveredToView_ = false;
            touch->recognizers_ = recognizersFor(hit);
            touch->held_ = std::any_of(touch->recognizers_.begin(), touch->recognizers_.end(),
                                       [](auto& r) { return r->delaysTouchesBegan(); });
            touches_.push_back(touch);
            changed.push_back(touch);
        } else {
            if (existing == touches_.end()) continue;
            auto& t = *existing;
            if (in.phase == TouchPhase::Moved && in.location == t->location_) continue;
            t->previousLocation_ = t->location_;
            t->location_ = in.location;
            t->phase_ = in.phase;
            t->timestamp_ = timestamp;
            changed.push_back(t);
        }
    }
    if (!changed.empty()) deliver(changed, timestamp);
}

void Window::cancelAllTouches(double timestamp) {
    std::vector<std::shared_ptr<Touch>> all = touches_;
    for (auto& t : all) t->phase_ = TouchPhase::Cancelled;
    if (!all.empty()) deliver(all, timestamp);
}

void Window::deliver(const std::vector<std::shared_ptr<Touch>>& changed, double timestamp) {
    struct Delivering {
        int& depth;
        explicit Delivering(int& d) : depth(d) { ++depth; }
        ~Delivering() { --depth; }
    } delivering(deliveringTouches_);
    TouchList all(touches_.begin(), touches_.end());
    Event event(timestamp, all);
    TouchPhase phase = changed.front()->phase_;

    // Recognizers hear the touches first.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    for (auto& t : changed)
        for (auto& r : t->recognizers_)
            if (std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end()) recognizers.push_back(r);
    for (auto& r : recognizers) {
        TouchList mine;
        for (auto& t : changed)
            if (std::find(t->recognizers_.begin(), t->recognizers_.end(), r) != t->recognizers_.end())
                mine.push_back(t);
        r->handleTouches(mine, event, phase);
    }

    // A held touch that ends before anyone claimed it reaches its view after
    // all: first its beginning, then its end. A cancelled one never does.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& t : changed) {
            if (!t->held_) continue;
            t->held_ = false;
            if (phase == TouchPhase::Cancelled || !t->deliveredToView_ || !t->view_) {
                t->deliveredToView_ = false;
                continue;
            }
            t->phase_ = TouchPhase::Began;
            t->view_->touchesBegan({t}, event);
            t->phase_ = phase;
        }
    }

    // Then the views, grouped by view, in the order the touches arrived.
    std::vector<std::pair<std::shared_ptr<View>, TouchList>> byView;
    for (auto& t : changed) {
        if (!t->deliveredToView_ || t->held_ || !t->view_) continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](auto& e) { return e.first == t->view_; });
        if (it == byView.end())
            byView.push_back({t->view_, {t}});
        else
            it->second.push_back(t);
    }
    for (auto& [view, list] : byView) {
        switch (phase) {
            case TouchPhase::Began:
                view->touchesBegan(list, event);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                view->touchesMoved(list, event);
                break;
            case TouchPhase::Ended:
                view->touchesEnded(list, event);
                break;
            case TouchPhase::Cancelled:
                view->touchesCancelled(list, event);
                break;
        }
    }

    // Finished touches leave; recognizers whose touches all left start over.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& t : changed) {
            if (phase == TouchPhase::Ended) {
                lastTap_.location = t->location_;
                lastTap_.time = timestamp;
                lastTap_.count = t->tapCount_;
            }
            touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
        }
        for (auto& r : recognizers) {
            bool stillDown = std::any_of(touches_.begin(), touches_.end(), [&](auto& t) {
                return std::find(t->recognizers_.begin(), t->recognizers_.end(), r) != t->recognizers_.end();
            });
            if (!stillDown) r->allTouchesEnded();
        }
    }
}

void Window::cancelTouchesForRecognizer(GestureRecognizer* recognizer, double timestamp) {
    TouchList cancelled;
    for (auto& t : touches_) {
        bool mine = std::any_of(t->recognizers_.begin(), t->recognizers_.end(),
                                [&](auto& r) { return r.get() == recognizer; });
        if (!mine || !t->deliveredToView_) continue;
        t->deliveredToView_ = false;
        if (t->held_)
            t->held_ = false;  // the view never heard of it: nothing to cancel
        else
            cancelled.push_back(t);
    }
    if (cancelled.empty()) return;
    Event event(timestamp, TouchList(touches_.begin(), touches_.end()));
    std::vector<std::shared_ptr<View>> views;
    for (auto& t : cancelled)
        if (std::find(views.begin(), views.end(), t->view_) == views.end()) views.push_back(t->view_);
    for (auto& v : views) {
        TouchList list;
        for (auto& t : cancelled)
            if (t->view_ == v) list.push_back(t);
        v->touchesCancelled(list, event);
    }
}

void Window::recognizerDidRecognize(GestureRecognizer* recognizer) {
    std::vector<std::shared_ptr<GestureRecognizer>> others;
    for (auto& t : touches_) {
        bool mine = std::any_of(t->recognizers_.begin(), t->recognizers_.end(),
                                [&](auto& r) { return r.get() == recognizer; });
        if (!mine) continue;
        for (auto& r : t->recognizers_)
            if (r.get() != recognizer && std::find(others.begin(), others.end(), r) == others.end())
                others.push_back(r);
    }
    for (auto& r : others) r->failBecauseAnotherRecognized();
}

void Window::releaseHeldTouches(GestureRecognizer* recognizer, bool force) {
    TouchList released;
    for (auto& t : touches_) {
        if (!t->held_ || !t->deliveredToView_) continue;
        bool mine = std::any_of(t->recognizers_.begin(), t->recognizers_.end(),
                                [&](auto& r) { return r.get() == recognizer; });
        if (!mine) continue;
        bool stillHeld = !force && std::any_of(t->recognizers_.begin(), t->recognizers_.end(), [&](auto& r) {
            return r.get() != recognizer && r->delaysTouchesBegan() && r->isEnabled() &&
                   r->state() == GestureRecognizer::State::Possible;
        });
        if (stillHeld) continue;
        t->held_ = false;
        released.push_back(t);
    }
    if (released.empty()) return;
    Event event(foundation::RunLoop::main().clock().now(), TouchList(touches_.begin(), touches_.end()));
    for (auto& t : released) {
        // The view hears the touch begin where it began... or where it is now.
        TouchPhase phase = t->phase_;
        t->phase_ = TouchPhase::Began;
        std::shared_ptr<View> view = t->view_;
        view->touchesBegan({t}, event);
        t->phase_ = phase;
    }
}

// ---------------------------------------------------------------- keys and responders

namespace {

// The view of a responder: itself, or a controller's loaded view.
const View* responderView(const Responder* responder) {
    const View* v = dynamic_cast<const View*>(responder);
    if (!v)
        if (auto* controller = dynamic_cast<const ViewController*>(responder); controller && controller->isViewLoaded())
            v = const_cast<ViewController*>(controller)->view().get();
    return v;
}

// The window's own subview that holds `responder` (a view, or a controller's
// view), or null when it is not on this window.
const View* subviewHolding(const Window& window, const Responder* responder) {
    for (const View* v = responderView(responder); v; v = v->superview())
        if (v->superview() == &window) return v;
    return nullptr;
}

// Whether a responder is on show: a view, or a controller's view, with
// nothing that holds it hidden. A pad hidden behind a list (a converter
// behind its categories) is not in front, so typed keys never reach it.
bool responderShown(const Responder* responder) {
    const View* v = dynamic_cast<const View*>(responder);
    if (!v)
        if (auto* controller = dynamic_cast<const ViewController*>(responder); controller && controller->isViewLoaded())
            v = const_cast<ViewController*>(controller)->view().get();
    for (; v; v = v->superview())
        if (v->isHidden()) return false;
    return true;
}

bool takesEvents(const View& view, const Window& window) {
    return !view.isHidden() && view.alpha() > 0 && view.isUserInteractionEnabled() && view.superview() == &window;
}

// True when a view that takes events lies over `base`, in front of it on the
// window: a pop-over, a menu, a panel or a modal screen covers what `base`
// shows. The on-screen keyboard serves the field being edited: it covers
// nothing.
bool isCovered(const Window& window, const View* base) {
    const auto& front = window.subviews();
    auto it = std::find_if(front.begin(), front.end(), [&](auto& v) { return v.get() == base; });
    if (it == front.end()) return false;
    const View* keyboard = Keyboard::visibleView(window);
    return std::any_of(std::next(it), front.end(), [&](auto& v) {
        const Rect overlap = v->frame().intersection(base->frame());
        return v.get() != keyboard && takesEvents(*v, window) && !overlap.isNull() && !overlap.isEmpty();
    });
}

// A key offered to the window's views from the front, down to (not
// including) `stopAt` when given.
bool offerFrontViews(Window& window, const View* stopAt, const KeyPress& key) {
    const std::vector<std::shared_ptr<View>> front = window.subviews();  // a handler may change them
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
        View& view = **it;
        if (&view == stopAt) break;
        if (view.isHidden() || view.alpha() <= 0 || view.superview() != &window) continue;
        KeyDispatchScope fresh;  // each view on the window hears the key afresh
        if (view.keyDown(key)) return true;
    }
    return false;
}

bool escapeFrontViews(Window& window, const View* stopAt) {
    return offerFrontViews(window, stopAt, KeyPress{Key::Escape, 0});
}

bool isPlainEscape(const KeyPress& key) { return key.key == Key::Escape && key.modifiers == 0; }

// A panel that asks a question stops everything under it: its cancel answers
// Escape, and without one Escape does nothing at all. Nullopt when no panel
// is up on this window.
std::optional<bool> modalPanelEscape(const Window& window) {
    auto pressCancel = [](auto* panel) {
        int index = panel->cancelButtonIndex();
        if (index < 0 && panel->numberOfButtons() == 1) index = 0;
        return index >= 0 && panel->pressButtonAtIndex(index);
    };
    if (AlertView* alert = AlertView::visibleAlert(); alert && alert->window() == &window) {
        // The alert's own rule, the one its keys follow.
        const int index = alert->keyButtonIndex();
        return index >= 0 && alert->pressButtonAtIndex(index);
    }
    if (ActionSheet* sheet = ActionSheet::visibleSheet(); sheet && sheet->window() == &window) return pressCancel(sheet);
    return std::nullopt;
}

// Alt+Left, the desktop's back key.
bool isBackKey(const KeyPress& key) { return key.key == Key::Left && key.modifiers == kModAlt; }

// Whether any of `view` shows inside the window, through what clips it: a
// page scrolled out of the pager's strip holds bars that are not on screen.
bool showsInWindow(const View& view, const Window& window) {
    Rect shown = view.convertRect(view.bounds(), nullptr).intersection(window.bounds());
    for (const View* a = view.superview(); a && !shown.isNull() && !shown.isEmpty(); a = a->superview())
        if (a->clipsToBounds()) shown = shown.intersection(a->convertRect(a->bounds(), nullptr));
    return !shown.isNull() && !shown.isEmpty();
}

// The front-most navigation bar shown under `view`, itself included.
NavigationBar* frontBarIn(View& view, const Window& window) {
    if (view.isHidden() || view.alpha() <= 0) return nullptr;
    const std::vector<std::shared_ptr<View>> subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (NavigationBar* bar = frontBarIn(**it, window)) return bar;
    auto* bar = dynamic_cast<NavigationBar*>(&view);
    return bar && showsInWindow(*bar, window) ? bar : nullptr;
}

// The front-most back control shown under `view`, itself included: what a
// finger would tap to go back from the screen `view` shows.
Control* frontBackControlIn(View& view, const Window& window) {
    if (view.isHidden() || view.alpha() <= 0 || !view.isUserInteractionEnabled()) return nullptr;
    const std::vector<std::shared_ptr<View>> subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (Control* control = frontBackControlIn(**it, window)) return control;
    auto* control = dynamic_cast<Control*>(&view);
    return control && control->leadsBack() && showsInWindow(*control, window) ? control : nullptr;
}

// The front-most screen on the window (its view), or null while an alert
// or an action sheet is up; `beneath`, when given, is a pop-over in front
// whose own views are passed over.
View* frontScreen(Window& window, const PopoverController* beneath = nullptr) {
    if (AlertView* alert = AlertView::visibleAlert(); alert && alert->window() == &window) return nullptr;
    if (ActionSheet* sheet = ActionSheet::visibleSheet(); sheet && sheet->window() == &window) return nullptr;
    const View* keyboard = Keyboard::visibleView(window);
    const std::vector<std::shared_ptr<View>> front = window.subviews();
    for (auto it = front.rbegin(); it != front.rend(); ++it)
        if (it->get() != keyboard && takesEvents(**it, window) && !(beneath && beneath->ownsWindowView(it->get())))
            return it->get();
    return nullptr;
}

// The navigation controller whose bar `screen` shows, or null when it has
// none (a pop-over, a panel, a page with no bar).
NavigationController* navigationOf(View& screen, const Window& window) {
    NavigationBar* bar = frontBarIn(screen, window);
    for (Responder* r = bar; r; r = r->nextResponder())
        if (auto* nav = dynamic_cast<NavigationController*>(r)) return nav;
    return nullptr;  // only the screen in front is the one to leave
}

// Whether the screen shows a way back a finger could tap: its bar's, or a
// back control of its own.
bool showsWayBack(View& screen, const Window& window) {
    const NavigationController* nav = navigationOf(screen, window);
    return (nav && nav->showsWayBack()) || frontBackControlIn(screen, window);
}

// The pop-over in front of the window's screens, if one is, and whether the
// keys' responder `r` is out of its way: inside it (a field on it), or in a
// view it lets touches through to (a pad left free beside it), whose keys
// then reach it as its taps do. Otherwise the keys for the screen beneath
// are the pop-over's to refuse.
struct FrontPopover {
    PopoverController* popover = nullptr;
    bool passesKeys = false;
    PopoverController* refusing() const { return popover && !passesKeys ? popover : nullptr; }
};
FrontPopover frontPopover(const Window& window, const Responder* r) {
    FrontPopover front{PopoverController::inFront(window)};
    if (front.popover && r)
        front.passesKeys = front.popover->ownsWindowView(subviewHolding(window, r)) ||
                           front.popover->passesTouchesTo(responderView(r));
    return front;
}

// The window's view just under a pop-over's own views (null when none is):
// what is offered a key from the front stops there.
const View* viewBeneath(const Window& window, const PopoverController& popover) {
    const View* under = nullptr;
    for (const auto& view : window.subviews()) {
        if (popover.ownsWindowView(view.get())) return under;
        under = view.get();
    }
    return under;
}

// The alert in front of this window, if one is: it takes every key until it
// is answered.
AlertView* frontAlert(const Window& window) {
    AlertView* alert = AlertView::visibleAlert();
    return alert && alert->window() == &window ? alert : nullptr;
}

// A key while an alert is in front: Return and Escape press the button the
// alert names for them; every other key is refused, and the alert says how
// to answer it, so nothing typed is lost without a word.
bool answerAlertKey(AlertView& alert, const KeyPress& key) {
    const bool plain = key.modifiers == 0;
    if (plain && (key.key == Key::Return || key.key == Key::Escape))
        if (const int index = alert.keyButtonIndex(); index >= 0 && alert.pressButtonAtIndex(index)) return true;
    alert.refuseTypedKey();
    return true;
}

// A download's wait indicator on the window: the screen under it takes no
// keys while it shows, and it says so for each key typed.
WaitIndicatorView* shownWaitIndicator(const Window& window) {
    for (const auto& view : window.subviews())
        if (auto* wait = dynamic_cast<WaitIndicatorView*>(view.get()); wait && !wait->isHidden()) return wait;
    return nullptr;
}

}  // namespace

bool Window::sendText(std::string_view utf8) {
    if (utf8.empty()) return false;
    FormKeys::endRefusal(*this);
    if (AlertView* alert = frontAlert(*this)) {
        alert->refuseTypedKey();
        return true;
    }
    if (WaitIndicatorView* wait = shownWaitIndicator(*this)) {
        wait->refuseTypedKey();
        return true;
    }
    Responder* r = firstResponder_ && responderShown(firstResponder_) ? firstResponder_ : nullptr;
    const View* base = r ? subviewHolding(*this, r) : nullptr;
    // A pop-over in front takes no text for what lies under it: it says so.
    const FrontPopover front = frontPopover(*this, r);
    if (PopoverController* popover = front.refusing()) {
        popover->refuseTypedKey();
        return true;
    }
    // Text no box takes, on a screen of boxes: refused with a word, so that
    // nothing typed there goes without one.
    if (!r) {
        View* screen = frontScreen(*this);
        return screen && FormKeys::refuse(*this, *screen);
    }
    // Text for a page that something else covers goes nowhere.
    if (base && !front.passesKeys && isCovered(*this, base)) return false;
    r->insertText(utf8);
    return true;
}

bool Window::sendKey(const KeyPress& key) {
    KeyDispatchScope fresh;
    FormKeys::endRefusal(*this);
    if (AlertView* alert = frontAlert(*this)) return answerAlertKey(*alert, key);
    if (WaitIndicatorView* wait = shownWaitIndicator(*this)) {
        wait->refuseTypedKey();
        return true;
    }
    // Alt+Left goes back as the back control of the screen in front does;
    // a screen without one (a panel, a page with no bar) does nothing, and
    // the key reaches no field or pad as a plain Left.
    if (isBackKey(key)) {
        // A pop-over that shows screens of its own (a list opened from a
        // list) goes back inside it first, as its own back arrow does. Past
        // its first screen, a tap on the way back beneath lands outside it
        // and closes it: so does the key. With no way back beneath, nothing.
        if (PopoverController* popover = PopoverController::inFront(*this)) {
            if (View* own = frontScreen(*this)) {
                NavigationController* nav = navigationOf(*own, *this);
                if (nav && nav->goBack()) return true;
            }
            View* beneath = frontScreen(*this, popover);
            if (beneath && showsWayBack(*beneath, *this)) popover->closeAsATouchOutsideDoes();
            return true;
        }
        View* screen = frontScreen(*this);
        NavigationController* nav = screen ? navigationOf(*screen, *this) : nullptr;
        if (!screen || (nav && nav->goBack())) return true;
        // A back control of the screen's own (a plot's arrow, a page shown
        // over a list): pressed as a tap presses it, and, as a tap, not
        // while the window takes no touches (a screen still sliding in).
        if (Control* back = frontBackControlIn(*screen, *this)) {
            if (back->isEnabled() && !isIgnoringInteractionEvents())
                back->sendActionsForControlEvents(kControlEventTouchUpInside);
        } else if (!nav) {
            screen->handleAction(kGoBackAction, nullptr);
        }
        return true;
    }
    // A hidden first responder keeps its place for when it shows again, but
    // until then the keys go as if there were none.
    Responder* r = firstResponder_ && responderShown(firstResponder_) ? firstResponder_ : nullptr;
    // Keys go to the front-most thing. While something covers the page that
    // types, its keys go nowhere and Escape closes what is in front.
    const View* rootView = root_ && root_->isViewLoaded() ? root_->view().get() : nullptr;
    // Ctrl+Tab and Ctrl+PageDown/PageUp move between the window's screens, as
    // they change tabs in desktop programs: the root screen hears them before
    // any field can take them.
    const bool tabKey = key.key == Key::Tab || key.key == Key::PageUp || key.key == Key::PageDown;
    if (tabKey && (key.modifiers & kModControl) && rootView && !isCovered(*this, rootView)) {
        KeyDispatchScope rootScope;
        if (root_->keyDown(key)) return true;
    }
    const View* base = r ? subviewHolding(*this, r) : nullptr;
    // A pop-over in front: Escape closes it (its catcher of touches takes
    // Escape as one outside), Return is its done when it has one, and every
    // other key is refused with its words.
    const FrontPopover front = frontPopover(*this, r);
    if (PopoverController* popover = isPlainEscape(key) ? nullptr : front.refusing()) {
        if (key.key == Key::Return && key.modifiers == 0 &&
            offerFrontViews(*this, base ? base : viewBeneath(*this, *popover), key))
            return true;
        popover->refuseTypedKey();
        return true;
    }
    if (base && (!front.passesKeys || isPlainEscape(key)) && isCovered(*this, base)) {
        // Return is the done of what is in front, when it has one (a
        // chooser over the page); it never reaches the page beneath.
        if (key.key == Key::Return && key.modifiers == 0) return offerFrontViews(*this, base, key);
        if (!isPlainEscape(key)) return false;
        if (modalPanelEscape(*this).has_value() || escapeFrontViews(*this, base)) return true;
        // A cover with no way back of its own (a form's result sheet) is
        // closed by the screen that opened it.
        r->keyDown(key);
        return true;
    }
    if (r) {
        if (key.key == Key::Backspace && r->hasText()) {
            r->deleteBackward();
            return true;
        }
        if (r->keyDown(key)) return true;
    } else if (!isPlainEscape(key) && rootView) {
        if (!isCovered(*this, rootView)) {
            // A page that types nothing (a table, a chart) still has the
            // window's own keys: the root screen hears them.
            KeyDispatchScope rootScope;
            if (root_->keyDown(key)) return true;
        } else if (key.key == Key::Return && key.modifiers == 0) {
            return offerFrontViews(*this, rootView, key);  // the done of what is in front
        }
    }
    return isPlainEscape(key) && performEscape();
}

bool Window::performEscape() {
    if (std::optional<bool> answered = modalPanelEscape(*this)) return *answered;
    return escapeFrontViews(*this, nullptr);
}

bool Window::sendScrollWheel(Point location, Point delta) {
    if (isIgnoringInteractionEvents() || !isUserInteractionEnabled()) return false;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || (delta.x == 0 && delta.y == 0)) return false;
    // The innermost view under the pointer that can move that way takes it.
    for (View* v = hitTest(location, nullptr); v; v = v->superview())
        if (v->wheelTurned(v->convertPointFrom(location, this), delta)) return true;
    return false;
}

void Window::viewWillLeaveWindow(View* view) {
    if (!firstResponder_) return;
    // A first responder that leaves the window stops being one: a view, or
    // a controller (a page taking the keys) whose view leaves. Kept on, it
    // would hold the keys and swallow the actions of the controls still on
    // screen, its responder chain no longer reaching the window.
    const View* held = dynamic_cast<const View*>(firstResponder_);
    if (!held)
        if (auto* controller = dynamic_cast<ViewController*>(firstResponder_); controller && controller->isViewLoaded())
            held = controller->view().get();
    for (const View* v = held; v; v = v->superview())
        if (v == view) {
            Responder* r = firstResponder_;
            if (!r->resignFirstResponder()) firstResponder_ = nullptr;
            if (firstResponder_ == r) firstResponder_ = nullptr;
            return;
        }
}

bool Window::exists(const Window* window) {
    auto& all = allWindows();
    return std::find(all.begin(), all.end(), window) != all.end();
}

void Window::responderDestroyed(Responder* responder) {
    for (Window* w : allWindows())
        if (w->firstResponder_ == responder) w->firstResponder_ = nullptr;
}

// ---------------------------------------------------------------- rendering

void Window::setContentsScale(double scale) {
    if (scale <= 0 || scale == scale_) return;
    scale_ = scale;
    invalidateAll();
}

void Window::addDamage(const Rect& r) {
    needsUpdate_ = true;
    if (fullDamage_ || r.isNull() || r.isEmpty()) return;
    // Whole device pixels, not whole points: at a fractional scale a
    // point's edge falls inside a pixel, which the clip then blends half
    // old, half new, leaving faint lines where something moved (an alert
    // growing in showed a ghost frame around it).
    const Rect device = Rect(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_).integral();
    Rect clipped = Rect(device.x() / scale_, device.y() / scale_, device.width() / scale_, device.height() / scale_)
                       .intersection(bounds_);
    if (clipped.isNull()) return;
    for (Rect& d : damage_)
        if (d.contains(clipped)) return;
    damage_.push_back(clipped);
    if (damage_.size() > kMaxDamageRects) {
        Rect all = Rect::null();
        for (const Rect& d : damage_) all = all.unionWith(d);
        damage_ = {all};
    }
}

void Window::invalidateAll() {
    fullDamage_ = true;
    damage_.clear();
    needsUpdate_ = true;
}

bool Window::needsRender() const { return needsUpdate_ || fullDamage_ || !damage_.empty(); }

Rect Window::renderFrame() {
    needsUpdate_ = false;
    Renderer::update(*this, scale_);
    if (frameBuffer_.resize(bounds_.size, scale_)) invalidateAll();
    if (!fullDamage_ && damage_.empty()) return Rect::null();
    std::vector<Rect> areas = fullDamage_ ? std::vector<Rect>{bounds_} : damage_;
    fullDamage_ = false;
    damage_.clear();
    needsUpdate_ = false;
    if (frameBuffer_.isNull()) return Rect::null();

    gfx::Context ctx(frameBuffer_);
    Rect deviceClip = Rect::null();
    ctx.beginPath();
    for (const Rect& a : areas) {
        ctx.addRect(a);
        deviceClip = deviceClip.unionWith(Rect(a.x() * scale_, a.y() * scale_, a.width() * scale_, a.height() * scale_));
    }
    ctx.clip();
    ctx.clearRect(bounds_);
    Renderer::composite(ctx, *this, deviceClip.insetBy(-1, -1));
    Rect changed = Rect::null();
    for (const Rect& a : areas) changed = changed.unionWith(a);
    return changed;
}

gfx::Image Window::snapshot() {
    renderFrame();
    return frameBuffer_.image();
}

bool Window::writeSnapshotPng(const std::string& path) {
    renderFrame();
    return frameBuffer_.writePng(path);
}

gfx::Image Window::lastFrameImage(const Rect& windowRect) const {
    if (frameBuffer_.isNull()) return {};
    Rect r = windowRect.intersection(bounds_);
    if (r.isNull() || r.isEmpty()) return {};
    int x = static_cast<int>(std::floor(r.x() * scale_)), y = static_cast<int>(std::floor(r.y() * scale_));
    int w = std::min(frameBuffer_.pixelWidth() - x, static_cast<int>(std::ceil(r.width() * scale_)));
    int h = std::min(frameBuffer_.pixelHeight() - y, static_cast<int>(std::ceil(r.height() * scale_)));
    if (w <= 0 || h <= 0) return {};
    cairo_surface_t* s = frameBuffer_.cairoSurface();
    cairo_surface_flush(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return gfx::Image::fromARGB32(w, h, stride, data + static_cast<size_t>(y) * stride + x * 4, scale_);
}

}  // namespace ui
