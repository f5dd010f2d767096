/*
 * Keeps a stack of view controllers, shows the top one below a navigation bar and slides between
 * them. The push, pop and set methods work out the next stack and hand it to changeTop(), which
 * replaces stack_ at once and records the change in pending_. finishTransition() then settles
 * views, appearance calls and departed children, either when the slide ends or early, when another
 * change arrives. So stack_ already names the new top while the old view is still sliding out.
 */
#include "ui/navigation_controller.h"

#include <algorithm>

#include "ui/bar_button_item.h"
#include "ui/control.h"
#include "ui/navigation_bar.h"
#include "ui/screen.h"
#include "ui/tab_bar_controller.h"
#include "ui/window.h"

namespace ui {

// ---------------------------------------------------------------- controller additions

NavigationItem& ViewController::navigationItem() {
    // Made on first use. The owner is what lets the item fall back to the controller's own title.
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<NavigationItem>();
        navigationItem_->setOwner(this);
    }
    return *navigationItem_;
}

std::shared_ptr<NavigationItem> ViewController::navigationItemPointer() {
    // Called for its side effect: it makes the item if there is none yet, so the pointer returned
    // is not null.
    navigationItem();
    return navigationItem_;
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself.
    for (ViewController* p = parentViewController(); p; p = p->parentViewController())
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

namespace {

std::shared_ptr<NavigationItem> itemOf(const std::shared_ptr<ViewController>& controller) {
    return controller->navigationItemPointer();
}

}  // namespace

// ---------------------------------------------------------------- navigation controller

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    bar_ = std::make_shared<NavigationBar>(Rect(0, 0, Screen::main().applicationFrame().width(), NavigationBar::kHeight));
    // A root that already has a parent, or is itself a navigation controller, is not taken, and
    // the stack starts out empty.
    if (root && !root->parentViewController() && root.get() != this && !dynamic_cast<NavigationController*>(root.get())) {
        stack_.push_back(root);
        addChildViewController(root);
        bar_->setItems({itemOf(root)}, false);
    }
}

NavigationController::~NavigationController() {
    // A slide cut short by destruction still holds the window's input lock. The window is a plain
    // pointer, so it is checked before use.
    if (pending_ && pending_->lockedWindow && Window::exists(pending_->lockedWindow))
        pending_->lockedWindow->endIgnoringInteractionEvents();
    bar_->setBackHandler(nullptr);
}

NavigationBar& NavigationController::navigationBar() { return *bar_; }

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    // A modal screen presented by the top controller covers it and so counts as the visible one.
    if (top && top->modalViewController()) return top->modalViewController();
    return top;
}

Rect NavigationController::contentFrame() const {
    Rect b = rootBounds();
    double top = barHidden_ ? 0 : NavigationBar::kHeight;
    // The clamp keeps the height from going negative when the root is shorter than the bar.
    return Rect(0, top, b.width(), std::max(0.0, b.height() - top));
}

bool NavigationController::keyDown(const KeyPress& key) {
    if (key.key != Key::Escape || key.modifiers != 0) return ViewController::keyDown(key);
    ViewController* top = topViewController();
    // With no screen the key is reported as unhandled; during a slide it is swallowed, so a second
    // Escape does not pop another screen.
    if (!top || isTransitioning()) return top != nullptr;
    if (goBack()) return true;
    // With the bar hidden there is no control to press, but Escape still
    // leaves a pushed screen.
    if (stack_.size() > 1 && !top->navigationItem().hidesBackButton()) {
        popViewControllerAnimated(true);
        return true;
    }
    return ViewController::keyDown(key);
}

NavigationController::WayBack NavigationController::wayBack() const {
    ViewController* top = topViewController();
    if (!top || barHidden_) return WayBack::None;
    // The button the bar shows on the left is the screen's way back: a
    // custom one may save or confirm before it leaves.
    if (top->navigationItem().leftButtonLeadsBack() && top->navigationItem().leftBarButtonItem())
        return WayBack::LeftButton;
    if (top->navigationItem().leftBarButtonItem()) return WayBack::None;  // a menu's button, not a way back
    // These match the conditions under which the bar's rebuild() shows its back button; keep the
    // two in step.
    if (stack_.size() > 1 && !top->navigationItem().hidesBackButton()) return WayBack::BackButton;
    return WayBack::None;
}

bool NavigationController::goBack() {
    const WayBack way = wayBack();
    if (way == WayBack::None) return false;
    if (isTransitioning()) return true;  // the last way back is still sliding
    if (way == WayBack::BackButton) {
        popViewControllerAnimated(true);
        return true;
    }
    const std::shared_ptr<BarButtonItem>& left = topViewController()->navigationItem().leftBarButtonItem();
    // A disabled button still uses up the press: returning false would let keyDown() go on and pop
    // the screen anyway.
    if (!left->isEnabled()) return true;
    // A custom control gets the event a real tap would send, so its own targets run; otherwise the
    // item's action is performed.
    if (auto* control = dynamic_cast<Control*>(left->customView().get()))
        control->sendActionsForControlEvents(kControlEventTouchUpInside);
    else
        left->performAction();
    return true;
}

void NavigationController::loadView() {
    std::shared_ptr<View> root = loadRootWithContainer(contentFrame());
    // A hidden bar is parked just above the root, not removed, so that showing it is only a change
    // of frame.
    bar_->setFrame(Rect(0, barHidden_ ? -NavigationBar::kHeight : 0, root->bounds().width(), NavigationBar::kHeight));
    bar_->setAutoresizingMask(kAutoresizingFlexibleWidth);
    root->addSubview(bar_);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The controller owns the bar, so a strong reference in the handler would keep both alive for
    // good.
    bar_->setBackHandler([weak] {
        if (auto self = weak.lock()) static_cast<NavigationController*>(self.get())->popViewControllerAnimated(true);
    });
    // Screens may have been pushed before the view was loaded; only the top one needs its view
    // now.
    if (ViewController* top = topViewController()) embedInContainer(*top);
}

void NavigationController::syncBarItems(bool animated) {
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& c : stack_) items.push_back(itemOf(c));
    // Replaces the whole list through setItems(), which does not ask the bar's delegate as a push
    // or pop on the bar would.
    bar_->setItems(std::move(items), animated);
}

void NavigationController::childTitleDidChange(ViewController* child) {
    // Only direct children have an item in this bar.
    if (!child || child->parentViewController() != this) return;
    bar_->itemChanged(&child->navigationItem(), false);
    // A tab that shows the root's item follows it.
    if (TabBarController* tabs = tabBarController(); tabs && child == stack_.front().get()) tabs->tabItemsDidChange();
}

// ---------------------------------------------------------------- stack changes

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    // The push is silently ignored for a controller that has a parent, which includes one already
    // on this stack, and for one that is presented modally.
    if (!controller || controller.get() == this || controller->parentViewController() ||
        dynamic_cast<NavigationController*>(controller.get()) || controller->presentingViewController())
        return;
    // The open slide is closed before stack_ is copied, because its closing callbacks may change
    // the stack themselves.
    if (pending_) finishTransition();
    std::vector<std::shared_ptr<ViewController>> next = stack_;
    next.push_back(std::move(controller));
    changeTop(std::move(next), Direction::Push, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (pending_) finishTransition();
    // The root cannot be popped.
    if (stack_.size() < 2) return nullptr;
    std::shared_ptr<ViewController> popped = stack_.back();
    std::vector<std::shared_ptr<ViewController>> next(stack_.begin(), stack_.end() - 1);
    changeTop(std::move(next), Direction::Pop, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* controller,
                                                                                    bool animated) {
    if (pending_) finishTransition();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
    // An unknown controller, or one already on top, changes nothing. With A, B, C, D on the stack,
    // popping to B returns C and D, and B slides in as D slides out.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    std::vector<std::shared_ptr<ViewController>> next(stack_.begin(), it + 1);
    changeTop(std::move(next), Direction::Pop, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    if (pending_) finishTransition();
    std::vector<std::shared_ptr<ViewController>> next = acceptableChildren(controllers, stack_);
    // A new top that was already on the stack looks like going back: A, B, C to A, B slides as a
    // pop, while A to A, D slides as a push.
    bool wasThere = !next.empty() && std::find(stack_.begin(), stack_.end(), next.back()) != stack_.end();
    changeTop(std::move(next), wasThere ? Direction::Pop : Direction::Push, animated);
}

void NavigationController::changeTop(std::vector<std::shared_ptr<ViewController>> next, Direction direction,
                                     bool animated) {
    // Delegate and appearance callbacks below may release this controller, so it is held until the
    // end.
    auto keep = weak_from_this().lock();
    std::shared_ptr<ViewController> from = stack_.empty() ? nullptr : stack_.back();
    std::shared_ptr<ViewController> to = next.empty() ? nullptr : next.back();
    // Departing controllers stay children until finishTransition(), so the outgoing one keeps its
    // parent while it slides.
    std::vector<std::shared_ptr<ViewController>> leaving;
    for (auto& c : stack_)
        if (std::find(next.begin(), next.end(), c) == next.end()) leaving.push_back(c);
    for (auto& c : next)
        if (c->parentViewController() != this) addChildViewController(c);
    // Replaced before any delegate or appearance call, so those see the new stack.
    stack_ = std::move(next);

    bool loaded = isViewLoaded() && container_;
    bool shown = loaded && view()->window();
    // A slide needs a screen at both ends, so the first screen and an emptied stack change at
    // once.
    animated = animated && shown && from && to && from != to && View::areAnimationsEnabled();
    Pending p;
    p.from = from;
    p.to = to;
    p.leaving = std::move(leaving);
    p.animated = animated;
    p.appearance = shown && from != to;
    p.generation = ++generation_;
    // Nothing to slide, but the change must still be finished: going from A, B, C to A, C keeps C
    // on top and has to remove B.
    if (from == to || !loaded) {
        syncBarItems(false);
        pending_ = std::move(p);
        finishTransition();
        return;
    }
    if (delegate_ && to) delegate_->willShowViewController(*this, *to, animated);
    // The matching end calls come from finishTransition(), which goes by the same flag, so begin
    // and end stay paired.
    if (p.appearance) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    Rect frame = container_->bounds();
    // For a push at width 320 the new view moves from 320 to 0 and the old one from 0 to -320; a
    // pop reverses the signs.
    double shift = direction == Direction::Push ? frame.width() : -frame.width();
    if (to) {
        std::shared_ptr<View> v = to->view();
        // Setting the starting place must not itself animate, even if the caller is inside an
        // animation block.
        View::performWithoutAnimation([&] {
            v->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
            v->setFrame(animated ? frame.offsetBy(shift, 0) : frame);
            container_->addSubview(v);
        });
    }
    syncBarItems(animated);
    updateBottomBar(animated);
    // Stored before either way out, since finishTransition() works from it alone.
    pending_ = std::move(p);
    if (!animated) {
        finishTransition();
        return;
    }
    Window* w = view()->window();
    w->beginIgnoringInteractionEvents();
    // Remembered because the lock must be released on this same window, even if the view has left
    // it by then.
    pending_->lockedWindow = w;
    int generation = generation_;
    std::weak_ptr<ViewController> weak = weak_from_this();
    AnimationOptions o;
    o.duration = kTransitionDuration;
    // The outgoing view is not loaded just to be moved.
    View* fromView = from && from->isViewLoaded() ? from->view().get() : nullptr;
    View* toView = to->view().get();
    View::animate(o, [&] {
        if (fromView) fromView->setFrame(frame.offsetBy(-shift, 0));
        toView->setFrame(frame);
    }, [weak, generation](bool) {
        auto self = weak.lock();
        if (!self) return;
        auto* nav = static_cast<NavigationController*>(self.get());
        // If a second change closed this slide early, its completion may come while the newer one
        // is pending. The numbers then differ and the newer slide is left alone.
        if (nav->pending_ && nav->pending_->generation == generation) nav->finishTransition();
    });
}

void NavigationController::finishTransition() {
    if (!pending_) return;
    auto keep = weak_from_this().lock();
    // Moved out and cleared before any callback, so a nested call returns at once and a callback
    // can start a new change.
    Pending p = std::move(*pending_);
    pending_.reset();
    Rect frame = container_ ? container_->bounds() : Rect();
    if (p.to && p.to->isViewLoaded() && container_) {
        std::shared_ptr<View> v = p.to->view();
        // When closed early the slide is still running; it is stopped and the view set straight to
        // its final frame.
        v->removeAllAnimations();
        View::performWithoutAnimation([&] { v->setFrame(frame); });
    }
    if (p.from && p.from != p.to && p.from->isViewLoaded()) {
        std::shared_ptr<View> v = p.from->view();
        v->removeAllAnimations();
        v->removeFromSuperview();
        // The slide left this view a full width to one side, so its frame is put back for later
        // use.
        View::performWithoutAnimation([&] { v->setFrame(frame); });
    }
    // Released before the callbacks, so a slide they start takes a lock of its own.
    if (p.lockedWindow && Window::exists(p.lockedWindow)) p.lockedWindow->endIgnoringInteractionEvents();
    if (p.appearance) {
        if (p.from) p.from->endAppearanceTransition();
        if (p.to) p.to->endAppearanceTransition();
    }
    for (auto& c : p.leaving)
        if (c->parentViewController() == this) c->removeFromParentViewController();
    // Changes made before the view is loaded, or that keep the same top, are not reported.
    if (delegate_ && p.to && p.from != p.to && isViewLoaded()) delegate_->didShowViewController(*this, *p.to, p.animated);
}

// ---------------------------------------------------------------- bars

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == barHidden_) return;
    // Recorded even when no view is loaded, as loadView() reads it; contentFrame() below depends
    // on the new value too.
    barHidden_ = hidden;
    if (!isViewLoaded() || !container_) return;
    Rect b = view()->bounds();
    auto apply = [&] {
        bar_->setFrame(Rect(0, hidden ? -NavigationBar::kHeight : 0, b.width(), NavigationBar::kHeight));
        container_->setFrame(contentFrame());
    };
    if (animated && view()->window())
        View::animate(0.3, apply);
    else
        apply();
}

void NavigationController::updateBottomBar(bool animated) {
    TabBarController* tabs = tabBarController();
    if (!tabs) return;
    // stack_ already holds the new stack when changeTop() calls this, so the tab bar moves along
    // with the slide.
    tabs->setTabBarHidden(stackHidesBottomBar(stack_), animated);
}

}  // namespace ui
