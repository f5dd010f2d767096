/*
 * Makes a screen's view on first use, reports its appearance in begin and end pairs, and links
 * controllers as parent and child or as presenter and presented. Presenting and dismissing begin a
 * transition on both controllers, animate, then run one finish step that ends both and calls the
 * completion. Children and presented controllers are held by shared pointers; the links back to a
 * parent or presenter are raw, so each removal path clears them itself.
 */
#include "ui/view_controller.h"

#include <algorithm>

#include "foundation/run_loop.h"
#include "ui/animate_transition.h"
#include "ui/navigation_bar.h"
#include "ui/screen.h"
#include "ui/tab_bar.h"
#include "ui/window.h"

namespace ui {

ViewController::~ViewController() {
    // Bars may still hold this controller's items: they must not ask it for its title.
    if (navigationItem_) navigationItem_->setOwner(nullptr);
    if (tabBarItem_) tabBarItem_->setOwner(nullptr);
    // Other owners can keep the view alive after this controller. The view may also serve another
    // controller by now, so the link is cut only while it still points here.
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
    for (auto& c : children_) c->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

std::shared_ptr<View> ViewController::view() {
    // A nested call during loadView gets view_ as it stands instead of loading again without end.
    // The flag drops before viewDidLoad, so that hook already sees the finished view.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) ViewController::loadView();  // an override that forgot setView
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view) return;
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->viewController_ = this;
}

void ViewController::loadView() {
    auto v = std::make_shared<View>(Screen::main().applicationFrame());
    v->setBackgroundColor(Color::whiteColor());
    v->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    setView(std::move(v));
}

void ViewController::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    titleDidChange();
    if (parent_) parent_->childTitleDidChange(this);
}

// ---------------------------------------------------------------- appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A repeated begin in the same direction is dropped. One that reverses a transition under
        // way goes through: Appearing becomes Disappearing, and viewDidAppear is not called for
        // the interrupted one.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
}

// Finishes whichever direction began last, with the animated flag of that begin; in a settled
// state it does nothing.
void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    }
}

// ---------------------------------------------------------------- containment

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this || child->parent_ == this) return;
    for (ViewController* p = this; p; p = p->parent_)
        if (p == child.get()) return;  // would make a cycle
    if (child->parent_) child->removeFromParentViewController();
    child->parent_ = this;
    children_.push_back(child);
    didAddChild(child.get());
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parent_;
    if (!parent) return;
    // The parent's list may hold the last reference. Without this one the erase could destroy the
    // controller before parent_ is cleared.
    auto keep = shared_from_this();
    parent->willRemoveChild(this);
    auto& c = parent->children_;
    c.erase(std::remove_if(c.begin(), c.end(), [&](auto& p) { return p.get() == this; }), c.end());
    parent_ = nullptr;
}

ViewController* ViewController::rootOfChain() {
    ViewController* v = this;
    while (v->parent_) v = v->parent_;
    return v;
}

Window* ViewController::windowForPresentation() {
    ViewController* root = rootOfChain();
    if (root->view_ && root->view_->window()) return root->view_->window();
    if (root->window_) return root->window_;
    return nullptr;
}

// ---------------------------------------------------------------- modal presentation

bool ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool animated,
                                                std::function<void()> completion) {
    if (!controller || controller.get() == this || controller->presenting_ || controller->parent_) return false;
    // Climbs to the outermost container, then follows the presented chain, so the new screen lands
    // on top of those already up.
    ViewController* presenter = rootOfChain();
    while (presenter->presented_) presenter = presenter->presented_.get();
    Window* w = presenter->windowForPresentation();
    // Also catches a child that tries to present its own outermost container. Nothing is linked
    // yet, so a refusal changes nothing.
    if (!w || controller.get() == presenter) return false;

    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    // A screen that refuses the way the phone is held turns it while shown.
    const InterfaceOrientation current = Screen::main().orientation();
    const unsigned allowed = controller->supportedInterfaceOrientations();
    // When the mask allows neither way, the screen stays as it is and turnedFrom_ is not set here.
    if (!InterfaceOrientationAllowed(allowed, current)) {
        const InterfaceOrientation turned =
            current == InterfaceOrientation::Portrait ? InterfaceOrientation::Landscape : InterfaceOrientation::Portrait;
        if (InterfaceOrientationAllowed(allowed, turned)) {
            controller->turnedFrom_ = current;
            w->rotateToInterfaceOrientation(turned);
        }
    }
    std::shared_ptr<View> v = controller->view();
    // Read after the turn above, which reconfigures the screen.
    Rect final = Screen::main().applicationFrame();
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    auto finish = [presenter, controller, completion] {
        presenter->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion) completion();
    };
    View::performWithoutAnimation([&] {
        // An animated screen starts one full height lower: a frame at y 20 and 460 high starts at
        // y 480, then slides up to 20.
        v->setFrame(animated ? final.offsetBy(0, final.height()) : final);
        v->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
        w->addSubview(v);
    });
    if (!animated) {
        finish();
        return true;
    }
    w->beginIgnoringInteractionEvents();
    if (controller->modalTransitionStyle_ == ModalTransitionStyle::FlipHorizontal) {
        v->setFrame(final);
        AnimateTransition(*w, TransitionType::FlipFromLeft, TransitionSubtype::None);
        // AnimateTransition is given no completion, so a delay of matching length marks its end.
        // The window may be gone by then: Window::exists only looks the pointer up among live
        // windows, and finish runs either way.
        foundation::RunLoop::main().performAfterDelay(kAnimateTransitionDuration, [finish, w] {
            if (Window::exists(w)) w->endIgnoringInteractionEvents();
            finish();
        });
        return true;
    }
    AnimationOptions o;
    o.duration = kModalTransitionDuration;
    View::animate(o, [&] { v->setFrame(final); },
                  [finish, w](bool) {
                      if (Window::exists(w)) w->endIgnoringInteractionEvents();
                      finish();
                  });
    return true;
}

void ViewController::dismissModalViewController(bool animated, std::function<void()> completion) {
    // Works from either side. If A presents B and B presents C, a call on B or C removes C; a call
    // on A removes B, after C has gone without animation.
    ViewController* presenter = presented_ ? this : presenting_;
    if (!presenter || !presenter->presented_) return;
    std::shared_ptr<ViewController> controller = presenter->presented_;
    // Whatever the dismissed controller presents goes with it.
    if (controller->presented_) controller->dismissModalViewController(false);

    // A controller that was itself covered had disappeared; the unanimated dismissal above made it
    // appear again. Without that order this begin would be dropped and its viewWillDisappear
    // skipped.
    controller->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    std::shared_ptr<View> v = controller->view();
    // Taken now, because finish needs the window after the view has left it.
    Window* w = v->window();
    auto finish = [presenter, controller, v, completion, w] {
        v->removeFromSuperview();
        // The screen turns back the way it was held before.
        if (controller->turnedFrom_) {
            if (w && Window::exists(w)) w->rotateToInterfaceOrientation(*controller->turnedFrom_);
            controller->turnedFrom_.reset();
        }
        controller->endAppearanceTransition();
        presenter->endAppearanceTransition();
        // A second dismissal can start while the first still animates. Its finish must not drop a
        // controller presented in between.
        if (presenter->presented_ == controller) presenter->presented_.reset();
        controller->presenting_ = nullptr;
        if (completion) completion();
    };
    if (!animated || !w) {
        finish();
        return;
    }
    w->beginIgnoringInteractionEvents();
    if (controller->modalTransitionStyle_ == ModalTransitionStyle::FlipHorizontal) {
        // Hidden for the flip, since only finish removes it, and shown again afterwards so that
        // the view is visible if presented once more.
        v->setHidden(true);
        AnimateTransition(*w, TransitionType::FlipFromLeft, TransitionSubtype::None);
        foundation::RunLoop::main().performAfterDelay(kAnimateTransitionDuration, [finish, v, w] {
            if (Window::exists(w)) w->endIgnoringInteractionEvents();
            v->setHidden(false);
            finish();
        });
        return;
    }
    Rect f = v->frame();
    AnimationOptions o;
    o.duration = kModalTransitionDuration;
    // Moves the top edge to the window's bottom: in a window 480 high, a view at y 20 moves down
    // 460.
    View::animate(o, [&] { v->setFrame(f.offsetBy(0, w->bounds().height() - f.y())); },
                  [finish, w](bool) {
                      if (Window::exists(w)) w->endIgnoringInteractionEvents();
                      finish();
                  });
}

// ---------------------------------------------------------------- orientation

bool InterfaceOrientationAllowed(unsigned mask, InterfaceOrientation orientation) {
    // Portrait is satisfied by either portrait bit, so a mask with upside down alone allows it. An
    // empty mask allows nothing.
    const unsigned wanted = orientation == InterfaceOrientation::Portrait
                                ? (kInterfaceOrientationMaskPortrait | kInterfaceOrientationMaskPortraitUpsideDown)
                                : kInterfaceOrientationMaskLandscape;
    return (mask & wanted) != 0;
}

// ---------------------------------------------------------------- responder

Responder* ViewController::nextResponder() const {
    // Starts above the controller's own view, so the chain keeps climbing; the parent and then the
    // window serve while the view has no superview.
    if (view_ && view_->superview()) return view_->superview();
    if (parent_) return parent_;
    return window_;
}

Window* ViewController::responderWindow() const {
    if (view_ && view_->window()) return view_->window();
    return window_;
}

}  // namespace ui
