/*
 * Runs the animations of views from one repeating timer on the main run loop. Changes made between
 * beginBlock and commitBlock are recorded with their start and end values, and each tick blends
 * them into a view's presentation values, which are dropped at the end so that the model value
 * shows. Custom step functions and keyed transitions run from the same tick in lists of their own.
 * A group counts the property animations of one block and lets its completion go when the last one
 * ends. The View functions at the end are the front door to the shared Animator.
 */
#include "ui/animation.h"

#include <algorithm>
#include <cmath>

#include "transition_state.h"
#include "ui/view.h"
#include "ui/window.h"

namespace ui {

namespace {
constexpr double kFrameInterval = 1.0 / 60;
}

// Maps linear progress to eased progress; the clamp makes values before the start and after the
// end hold at 0 and 1. A t of 0.25 gives 0.0625 for EaseIn, 0.4375 for EaseOut and 0.15625 for
// EaseInOut.
double applyCurve(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case AnimationCurve::Linear:
            return t;
        case AnimationCurve::EaseIn:
            return t * t;
        case AnimationCurve::EaseOut:
            return t * (2 - t);
        case AnimationCurve::EaseInOut:
            return t * t * (3 - 2 * t);
    }
    return t;
}

// ---------------------------------------------------------------- records

struct Animator::Group {
    std::function<void()> willStart;
    std::function<void(bool)> completion;
    // Property animations of the block still running; commitBlock counts them up, and the
    // completion is due when the count is back at zero.
    int pending = 0;
    // Goes false once one animation of the group is replaced, cancelled or loses its view, and is
    // what the completion receives.
    bool finished = true;
};

struct Animator::PropertyAnimation {
    std::weak_ptr<View> view;
    // Used for comparing identity and not for access, which goes through the weak pointer, as the
    // view may be gone.
    View* raw = nullptr;
    AnimatedProperty property = AnimatedProperty::Center;
    AnimatedValue from, to;
    // Filled in at commit, when the block's duration and delay are settled.
    double start = 0, duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    std::shared_ptr<Group> group;
};

// An animation block still open: its settings and the changes recorded so far, none of which moves
// before the commit.
struct Animator::Block {
    AnimationOptions options;
    std::shared_ptr<Group> group = std::make_shared<Group>();
    std::vector<PropertyAnimation> pending;
};

struct Animator::CustomAnimation {
    std::weak_ptr<View> view;
    // Tells an animation started without a view from one whose view has died; the weak pointer is
    // expired in both cases.
    bool tiedToView = false;
    double start = 0, duration = 0;
    AnimationCurve curve = AnimationCurve::Linear;
    std::function<void(double)> step;
    std::function<void(bool)> completion;
};

// The animator's half of a transition, holding its timing and callbacks. The view holds the other
// half, with the picture and progress, and the key joins the two.
struct Animator::TransitionEntry {
    std::weak_ptr<View> view;
    View* raw = nullptr;
    std::string key;
    Transition transition;
    double start = 0;
    // Set on the first tick, so that didStart is sent once.
    bool started = false;
};

namespace {

AnimatedValue blend(const AnimatedValue& from, const AnimatedValue& to, double t) {
    return std::visit(
        [&](const auto& a) -> AnimatedValue {
            using T = std::decay_t<decltype(a)>;
            const T* b = std::get_if<T>(&to);
            // Values of different types cannot be mixed, so the end value applies at once.
            if (!b) return to;
            if constexpr (std::is_same_v<T, double>)
                return a + (*b - a) * t;
            else
                return gfx::lerp(a, *b, t);
        },
        from);
}

}  // namespace

// The presentation fields are private to View; this friend of View holds the
// few operations the engine needs on them.
struct PresentationAccess {
    static void invalidate(View& v) {
        // The whole window is redrawn; a view outside a window needs nothing.
        if (Window* w = v.window()) w->invalidateAll();
    }

    static void apply(View& v, AnimatedProperty prop, const AnimatedValue& value) {
        View::Presentation& p = v.presentation_;
        switch (prop) {
            case AnimatedProperty::Center:
                p.center = std::get<Point>(value);
                break;
            case AnimatedProperty::BoundsOrigin:
                // Origin and size share one optional rectangle. It starts as a copy of the model
                // bounds, so animating one half leaves the other at its model value.
                if (!p.bounds) p.bounds = v.bounds_;
                p.bounds->origin = std::get<Point>(value);
                break;
            case AnimatedProperty::BoundsSize:
                if (!p.bounds) p.bounds = v.bounds_;
                p.bounds->size = std::get<Size>(value);
                break;
            case AnimatedProperty::Alpha:
                p.alpha = std::get<double>(value);
                break;
            case AnimatedProperty::Transform:
                p.transform = std::get<AffineTransform>(value);
                break;
            case AnimatedProperty::BackgroundColor:
                p.backgroundColor = std::get<Color>(value);
                break;
        }
    }

    // Puts the presentation of one property back to the model value.
    static void syncToModel(View& v, AnimatedProperty prop) {
        View::Presentation& p = v.presentation_;
        switch (prop) {
            case AnimatedProperty::Center:
                p.center.reset();
                break;
            case AnimatedProperty::BoundsOrigin:
            case AnimatedProperty::BoundsSize:
                if (p.bounds) {
                    if (prop == AnimatedProperty::BoundsOrigin)
                        p.bounds->origin = v.bounds_.origin;
                    else
                        p.bounds->size = v.bounds_.size;
                    // The copy goes only when both halves match the model again; while the size
                    // still animates, finishing the origin must not discard it.
                    if (*p.bounds == v.bounds_) p.bounds.reset();
                }
                break;
            case AnimatedProperty::Alpha:
                p.alpha.reset();
                break;
            case AnimatedProperty::Transform:
                p.transform.reset();
                break;
            case AnimatedProperty::BackgroundColor:
                p.backgroundColor.reset();
                break;
        }
    }

    static bool hasPresentation(const View& v) { return !v.presentation_.empty(); }
    static std::vector<std::unique_ptr<LayerTransitionState>>& transitions(View& v) { return v.transitions_; }
};

namespace {
void syncToModel(View& v, AnimatedProperty prop) { PresentationAccess::syncToModel(v, prop); }
}  // namespace

// ---------------------------------------------------------------- Animator

Animator::Animator() = default;
Animator::~Animator() = default;

Animator& Animator::shared() {
    static Animator* animator = new Animator;  // lives as long as the program
    return *animator;
}

double Animator::now() const { return foundation::RunLoop::main().clock().now(); }

size_t Animator::activeCount() const { return properties_.size() + customs_.size() + transitions_.size(); }

bool Animator::inBlock() const { return !blocks_.empty(); }

// The innermost open block, or null outside a block.
Animator::Block* Animator::currentBlock() { return blocks_.empty() ? nullptr : blocks_.back().get(); }

// Blocks nest as a stack, and an inner one starts from the options passed here, taking nothing
// from the block around it.
void Animator::beginBlock(const AnimationOptions& options) {
    auto block = std::make_unique<Block>();
    block->options = options;
    blocks_.push_back(std::move(block));
}

void Animator::ensureTimer() {
    foundation::RunLoop& loop = foundation::RunLoop::main();
    // A stored id alone proves nothing, so the loop is asked whether that timer still runs.
    if (timer_ && loop.isTimerActive(timer_)) return;
    timer_ = loop.addRepeatingTimer(kFrameInterval, [this] { tick(); });
}

void Animator::stopTimerIfIdle() {
    if (activeCount() == 0 && timer_) {
        foundation::RunLoop::main().cancelTimer(timer_);
        // Zeroed so that the next ensureTimer starts a new timer.
        timer_ = 0;
    }
}

// Counts one animation out of its group when it is cut short, with finished false if it did not
// reach its end. One false marks the whole group.
void Animator::releaseGroup(const std::shared_ptr<Group>& group, bool finished) {
    if (!finished) group->finished = false;
    if (--group->pending > 0) return;
    if (group->completion) {
        auto completion = group->completion;
        bool ok = group->finished;
        // Completions never run inside the code that changed the animation.
        foundation::RunLoop::main().post([completion, ok] { completion(ok); });
    }
}

// Closes the innermost block and turns its recorded changes into running animations that share one
// start time.
void Animator::commitBlock() {
    if (blocks_.empty()) return;
    std::unique_ptr<Block> block = std::move(blocks_.back());
    // Popped before callbacks run, so that willStart can open blocks of its own.
    blocks_.pop_back();
    const AnimationOptions& o = block->options;
    std::shared_ptr<Group> group = block->group;
    bool animate = enabled_ && o.duration > 0;
    // A negative delay counts as none. A positive one puts the start in the future, and tick holds
    // the starting value until then.
    double start = now() + std::max(0.0, o.delay);
    for (PropertyAnimation& a : block->pending) {
        std::shared_ptr<View> v = a.view.lock();
        if (!v) continue;
        if (!animate) {
            // Recording the change already put the starting value on screen, so a block that does
            // not animate has to undo that.
            syncToModel(*v, a.property);
            PresentationAccess::invalidate(*v);
            continue;
        }
        a.start = start;
        a.duration = o.duration;
        a.curve = o.curve;
        a.group = group;
        // Counted here and not when recorded, so changes dropped from an open block need no
        // release.
        ++group->pending;
        PresentationAccess::invalidate(*v);
        properties_.push_back(std::move(a));
    }
    // A block with nothing to animate still reports success, from the run loop as usual, but its
    // willStart is not called.
    if (group->pending == 0) {
        if (group->completion) {
            auto completion = group->completion;
            foundation::RunLoop::main().post([completion] { completion(true); });
        }
        return;
    }
    // Called at the commit itself, without waiting for the block's delay.
    if (group->willStart) group->willStart();
    ensureTimer();
}

void Animator::addPropertyAnimation(View* view, AnimatedProperty property, const AnimatedValue& from,
                                    const AnimatedValue& to) {
    Block* block = currentBlock();
    if (!block) return;
    // A newer animation of the same property takes over from the running one.
    for (size_t i = 0; i < properties_.size(); ++i) {
        // This takeover leaves at most one running animation for a view and property, so the
        // search can stop at the first match.
        if (properties_[i].raw == view && properties_[i].property == property) {
            auto group = properties_[i].group;
            properties_.erase(properties_.begin() + static_cast<long>(i));
            // The replaced animation's block gets a completion with false, once its other
            // animations are done too.
            releaseGroup(group, false);
            break;
        }
    }
    // Open outer blocks are searched as well, or their older change would start at their commit
    // and fight with this one.
    for (auto& b : blocks_) {
        auto& p = b->pending;
        p.erase(std::remove_if(p.begin(), p.end(),
                               [&](const PropertyAnimation& a) { return a.raw == view && a.property == property; }),
                p.end());
    }
    PropertyAnimation a;
    a.view = view->weak_from_this();
    a.raw = view;
    a.property = property;
    a.from = from;
    a.to = to;
    // The starting value shows from now on, so the view does not jump to its new model value
    // before the first tick.
    PresentationAccess::apply(*view, property, from);
    block->pending.push_back(std::move(a));
}

// Ends a running animation of one property and lets the model value show at once.
void Animator::cancelProperty(View* view, AnimatedProperty property) {
    // A quick way out, as animateChange comes here for each change that is not animated.
    if (!PresentationAccess::hasPresentation(*view) && properties_.empty() && blocks_.empty()) return;
    for (size_t i = 0; i < properties_.size(); ++i) {
        if (properties_[i].raw == view && properties_[i].property == property) {
            auto group = properties_[i].group;
            properties_.erase(properties_.begin() + static_cast<long>(i));
            releaseGroup(group, false);
            break;
        }
    }
    syncToModel(*view, property);
    stopTimerIfIdle();
}

// Ends the view's property animations and transitions as unfinished. Custom animations tied to the
// view go on.
void Animator::removeAnimations(View* view) {
    for (size_t i = 0; i < properties_.size();) {
        if (properties_[i].raw == view) {
            auto group = properties_[i].group;
            syncToModel(*view, properties_[i].property);
            properties_.erase(properties_.begin() + static_cast<long>(i));
            releaseGroup(group, false);
        } else {
            ++i;
        }
    }
    // The keys are collected first because removeTransition erases from the list being walked.
    std::vector<std::string> keys;
    for (auto& t : transitions_)
        if (t.raw == view) keys.push_back(t.key);
    for (auto& k : keys) removeTransition(view, k, false);
    PresentationAccess::invalidate(*view);
    stopTimerIfIdle();
}

void Animator::addCustom(View* view, double duration, AnimationCurve curve, std::function<void(double)> step,
                         std::function<void(bool)> completion) {
    // With nothing to run over time, the final step and the completion are called right here,
    // before the function returns.
    if (!enabled_ || duration <= 0) {
        if (step) step(1);
        if (completion) completion(true);
        return;
    }
    CustomAnimation c;
    if (view) {
        c.view = view->weak_from_this();
        // A view not owned by a shared_ptr cannot be watched, so its animation runs untied to the
        // end.
        c.tiedToView = !c.view.expired();
    }
    c.start = now();
    c.duration = duration;
    c.curve = curve;
    c.step = std::move(step);
    c.completion = std::move(completion);
    // The first step runs now, so the next frame already shows the starting state.
    if (c.step) c.step(0);
    customs_.push_back(std::move(c));
    ensureTimer();
}

void Animator::addTransition(View* view, const Transition& transition, const std::string& key) {
    // One transition per view and key: an older one is stopped first, and its didStop gets false.
    removeTransition(view, key, false);
    auto state = std::make_unique<LayerTransitionState>();
    state->key = key;
    state->transition = transition;
    if (Window* w = view->window()) {
        // The starting picture is taken now, from the area the view covers in its window. Outside
        // a window the transition has no such picture.
        state->beforeRectInWindow = view->convertRect(view->bounds(), nullptr);
        state->before = w->lastFrameImage(state->beforeRectInWindow);
        w->invalidateAll();
    }
    TransitionEntry entry;
    entry.view = view->weak_from_this();
    entry.raw = view;
    entry.key = key;
    entry.transition = transition;
    entry.start = now();
    if (entry.view.expired() || !enabled_ || transition.duration <= 0) {
        // Nothing to animate: report it as run at once.
        if (transition.didStart) transition.didStart();
        if (transition.didStop) transition.didStop(true);
        return;
    }
    // Both halves are added together here and have to be removed together, as tick looks up the
    // state by key.
    PresentationAccess::transitions(*view).push_back(std::move(state));
    transitions_.push_back(std::move(entry));
    ensureTimer();
}

void Animator::removeTransition(View* view, const std::string& key, bool finished) {
    auto it = std::find_if(transitions_.begin(), transitions_.end(),
                           [&](const TransitionEntry& t) { return t.raw == view && t.key == key; });
    if (it == transitions_.end()) return;
    // Moved out and erased before didStop runs, so that the callback may add or remove transitions
    // itself.
    TransitionEntry entry = std::move(*it);
    transitions_.erase(it);
    if (auto v = entry.view.lock()) {
        auto& states = PresentationAccess::transitions(*v);
        states.erase(std::remove_if(states.begin(), states.end(), [&](auto& s) { return s->key == key; }),
                     states.end());
        PresentationAccess::invalidate(*v);
    }
    if (entry.transition.didStop) entry.transition.didStop(finished);
    stopTimerIfIdle();
}

// Moves everything on to one common time, read once so that animations started together stay in
// step.
void Animator::tick() {
    // Stops a second tick from changing the lists when a step function runs the loop or finishes
    // animations.
    if (ticking_) return;
    ticking_ = true;
    const double t = now();
    // Completions and transition callbacks wait here until the lists have been walked, because
    // they may start or remove animations.
    std::vector<std::function<void()>> callbacks;

    for (size_t i = 0; i < properties_.size();) {
        PropertyAnimation& a = properties_[i];
        std::shared_ptr<View> v = a.view.lock();
        double p = (t - a.start) / a.duration;
        if (!v || p >= 1) {
            // Copied because the erase below destroys the record that a refers to.
            auto group = a.group;
            if (v) {
                syncToModel(*v, a.property);
                PresentationAccess::invalidate(*v);
            }
            properties_.erase(properties_.begin() + static_cast<long>(i));
            // An animation whose view died counts as unfinished for its whole block.
            if (!v) group->finished = false;
            if (--group->pending == 0) {
                if (group->completion) {
                    auto completion = group->completion;
                    bool ok = group->finished;
                    callbacks.push_back([completion, ok] { completion(ok); });
                }
            }
            continue;
        }
        // During a delay p is negative and the clamp holds the starting value. Started at 10 with
        // duration 0.4, time 10.1 gives p 0.25, which EaseInOut turns into 0.15625 of the way.
        PresentationAccess::apply(*v, a.property, blend(a.from, a.to, applyCurve(a.curve, std::max(0.0, p))));
        PresentationAccess::invalidate(*v);
        ++i;
    }

    for (size_t i = 0; i < customs_.size();) {
        CustomAnimation& c = customs_[i];
        bool gone = c.tiedToView && c.view.expired();
        double p = (t - c.start) / c.duration;
        if (gone || p >= 1) {
            // Moved out so that its functions outlive the erased entry.
            CustomAnimation done = std::move(c);
            customs_.erase(customs_.begin() + static_cast<long>(i));
            // Ticks rarely land on the end exactly, so the last step gets a plain 1. It is skipped
            // when the view it was tied to is gone.
            if (!gone && done.step) done.step(1);
            if (done.completion) callbacks.push_back([f = done.completion, gone] { f(!gone); });
            continue;
        }
        if (c.step) c.step(applyCurve(c.curve, std::max(0.0, p)));
        ++i;
    }

    for (size_t i = 0; i < transitions_.size();) {
        TransitionEntry& e = transitions_[i];
        std::shared_ptr<View> v = e.view.lock();
        if (!v) {
            if (e.transition.didStop) callbacks.push_back([f = e.transition.didStop] { f(false); });
            transitions_.erase(transitions_.begin() + static_cast<long>(i));
            continue;
        }
        // didStart waits for the first tick, so a transition removed before then gets didStop
        // without it.
        if (!e.started) {
            e.started = true;
            if (e.transition.didStart) callbacks.push_back(e.transition.didStart);
        }
        double p = (t - e.start) / e.transition.duration;
        auto& states = PresentationAccess::transitions(*v);
        auto st = std::find_if(states.begin(), states.end(), [&](auto& s) { return s->key == e.key; });
        PresentationAccess::invalidate(*v);
        // A state that has gone from the view ends the transition as well, since there is nothing
        // left to move on.
        if (p >= 1 || st == states.end()) {
            if (st != states.end()) states.erase(st);
            if (e.transition.didStop) callbacks.push_back([f = e.transition.didStop] { f(true); });
            transitions_.erase(transitions_.begin() + static_cast<long>(i));
            continue;
        }
        (*st)->progress = applyCurve(e.transition.curve, std::max(0.0, p));
        (*st)->started = true;
        ++i;
    }

    // Cleared before the callbacks, so that one of them may call finishAll and tick again.
    ticking_ = false;
    for (auto& cb : callbacks) cb();
    // Checked after the callbacks, so the timer stays if they started something new.
    stopTimerIfIdle();
}

void Animator::finishAll() {
    // Completions may start new animations; finish those too, a few rounds at most.
    for (int round = 0; round < 8 && (activeCount() > 0 || !blocks_.empty()); ++round) {
        // A start this far back puts p past 1 on the next tick, whatever the duration, and skips a
        // pending delay too.
        for (auto& a : properties_) a.start = -1e18;
        for (auto& c : customs_) c.start = -1e18;
        for (auto& e : transitions_) e.start = -1e18;
        tick();
        // Completions were posted or queued; run what the loop holds now.
        foundation::RunLoop::main().runDueTasks();
    }
}

// Drops everything without calling completions or didStop. Animated properties return to their
// model values, while what a custom step last set stays as it is.
void Animator::cancelAll() {
    for (auto& a : properties_)
        if (auto v = a.view.lock()) syncToModel(*v, a.property);
    for (auto& e : transitions_)
        if (auto v = e.view.lock()) PresentationAccess::transitions(*v).clear();
    properties_.clear();
    customs_.clear();
    transitions_.clear();
    blocks_.clear();
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
}

// ---------------------------------------------------------------- View statics

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    AnimationOptions o;
    o.duration = duration;
    animate(o, changes, std::move(completion));
}

// Runs the changes at once, between the opening and the commit of a block, so references captured
// by the changes need not outlive the call. The completion comes later.
void View::animate(const AnimationOptions& options, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    Animator& a = Animator::shared();
    a.beginBlock(options);
    // Stored before the changes run, while the block just opened is certainly the innermost one.
    a.currentBlock()->group->completion = std::move(completion);
    if (changes) changes();
    a.commitBlock();
}

// The name is not used. The setters below act on the innermost open block, so they belong between
// this call and commitAnimations and do nothing elsewhere.
void View::beginAnimations(std::string) { Animator::shared().beginBlock(AnimationOptions{}); }

void View::setAnimationDuration(double seconds) {
    // Options are read at the commit, so this also covers changes made earlier in the block.
    if (auto* b = Animator::shared().currentBlock()) b->options.duration = seconds;
}

void View::setAnimationDelay(double seconds) {
    if (auto* b = Animator::shared().currentBlock()) b->options.delay = seconds;
}

void View::setAnimationCurve(AnimationCurve curve) {
    if (auto* b = Animator::shared().currentBlock()) b->options.curve = curve;
}

void View::setAnimationBeginsFromCurrentState(bool on) {
    if (auto* b = Animator::shared().currentBlock()) b->options.beginFromCurrentState = on;
}

void View::setAnimationWillStart(std::function<void()> handler) {
    if (auto* b = Animator::shared().currentBlock()) b->group->willStart = std::move(handler);
}

void View::setAnimationDidStop(std::function<void(bool)> handler) {
    if (auto* b = Animator::shared().currentBlock()) b->group->completion = std::move(handler);
}

void View::commitAnimations() { Animator::shared().commitBlock(); }

void View::setAnimationsEnabled(bool enabled) { Animator::shared().setAnimationsEnabled(enabled); }

bool View::areAnimationsEnabled() { return Animator::shared().animationsEnabled(); }

// Properties changed inside take their new value at once, and an animation already running on them
// is cancelled.
void View::performWithoutAnimation(const std::function<void()>& changes) {
    Animator& a = Animator::shared();
    bool was = a.animationsEnabled();
    a.setAnimationsEnabled(false);
    if (changes) changes();
    // Puts back the former setting, not true, so nested calls do not turn animations on too early.
    a.setAnimationsEnabled(was);
}

// Decides whether a property change animates. True means it was recorded in the open block; false
// means it shows at once.
bool View::animateChange(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to) {
    Animator& a = Animator::shared();
    // The view must be owned by a shared_ptr, because ticks reach it through a weak pointer and
    // would take it for dead.
    if (a.inBlock() && a.animationsEnabled() && !weak_from_this().expired()) {
        a.addPropertyAnimation(this, property, from, to);
        return true;
    }
    // Without this a running animation would go on covering the new model value until its end.
    a.cancelProperty(this, property);
    return false;
}

}  // namespace ui
