/*
 * Keeps a tree of views whose geometry is stored as a center, a bounds rectangle and a transform,
 * with the frame derived from them. Setters change the model value at once, hand the previous
 * on-screen value to animateChange and report damaged areas to the window. Tree edits funnel
 * through attach and detach, which keep the owning subview list, the superview back pointers and
 * the window pointer in step. Coordinate conversion, hit testing and damage all build on the same
 * bounds-to-superview transform, using model values rather than presentation ones.
 */
#include "ui/view.h"

#include "ui/accessibility_name.h"
#include "ui/long_press_mark.h"

#include <algorithm>
#include <cmath>

#include "transition_state.h"
#include "ui/drawn_text_log.h"
#include "ui/gesture_recognizer.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace ui {

// A null frame becomes an empty rectangle at the origin. Bounds start at (0, 0), so the frame's
// position survives only in the center.
View::View(const Rect& frame) {
    Rect f = frame.isNull() ? Rect() : frame.standardized();
    center_ = f.center();
    bounds_ = Rect(0, 0, f.width(), f.height());
}

// Subviews and recognizers are shared, so they can outlive this view. Their raw back pointers are
// cleared here, or they would dangle.
View::~View() {
    if (DrawnTextLog* log = DrawnTextLog::current()) log->forget(*this);
    ForgetAccessibilityName(*this);
    ForgetLongPressMark(*this);
    if (window_) Window::responderDestroyed(this);
    for (auto& sub : subviews_) {
        sub->superview_ = nullptr;
        sub->setWindowRecursive(nullptr);
    }
    for (auto& r : recognizers_) r->attachToView(nullptr);
}

// ---------------------------------------------------------------- geometry

Rect View::frame() const {
    // Without a transform the frame follows directly from center and size: center (60, 45) with
    // bounds 100 by 50 gives origin (10, 20). With one, the transformed bounds are used.
    if (transform_.isIdentity())
        return Rect(center_.x - bounds_.width() / 2, center_.y - bounds_.height() / 2, bounds_.width(),
                    bounds_.height());
    return transformToSuperview().apply(bounds_);
}

// Splits the frame into center and size and keeps the bounds origin, so a scrolled view stays
// scrolled. A null frame is ignored, unlike in setBounds, where null means empty.
void View::setFrame(const Rect& frame) {
    if (frame.isNull()) return;
    Rect f = frame.standardized();
    if (f == this->frame()) return;
    setCenter(f.center());
    setBounds(Rect(bounds_.origin, f.size));
}

void View::setBounds(const Rect& bounds) {
    Rect b = bounds.isNull() ? Rect() : bounds;
    b.size = Size(std::max(0.0, b.size.width), std::max(0.0, b.size.height));
    if (b == bounds_) return;
    // Damage is reported before and after the change: the first call covers the area being left,
    // the second the area now occupied.
    invalidateVisual();
    // Must be read before bounds_ changes, because with no presentation value it falls back to
    // bounds_ and the animation would start at its own end.
    Rect from = presentationBounds();
    Rect old = bounds_;
    bounds_ = b;
    // Origin and size are separate animated properties, so scrolling does not start a size
    // animation and resizing does not start an origin one.
    if (old.origin != b.origin) animateChange(AnimatedProperty::BoundsOrigin, from.origin, b.origin);
    if (old.size != b.size) animateChange(AnimatedProperty::BoundsSize, from.size, b.size);
    Size oldSize = old.size;
    applyBoundsSize(oldSize);
    invalidateVisual();
}

void View::setCenter(Point center) {
    if (center == center_) return;
    invalidateVisual();
    Point from = presentationCenter();
    center_ = center;
    animateChange(AnimatedProperty::Center, from, center);
    invalidateVisual();
}

void View::setTransform(const AffineTransform& t) {
    if (t == transform_) return;
    invalidateVisual();
    AffineTransform from = presentationTransform();
    transform_ = t;
    animateChange(AnimatedProperty::Transform, from, t);
    invalidateVisual();
}

// These getters return the in-flight value when there is one and otherwise the model value.
// Setters use them as starting points, so a change made in mid-animation continues from what is on
// screen.
Point View::presentationCenter() const { return presentation_.center.value_or(center_); }
Rect View::presentationBounds() const { return presentation_.bounds.value_or(bounds_); }
double View::presentationAlpha() const { return presentation_.alpha.value_or(alpha_); }
AffineTransform View::presentationTransform() const { return presentation_.transform.value_or(transform_); }
Color View::presentationBackgroundColor() const {
    return presentation_.backgroundColor.value_or(backgroundColor_.value_or(Color::clear()));
}

Rect View::presentationFrame() const {
    Rect b = presentationBounds();
    Point c = presentationCenter();
    AffineTransform t = presentationTransform();
    if (t.isIdentity()) return Rect(c.x - b.width() / 2, c.y - b.height() / 2, b.width(), b.height());
    return presentationTransformToSuperview().apply(b);
}

// An origin-only change stops here, so scrolling triggers no autoresizing, layout or redraw
// request. Subviews have their new frames before boundsSizeDidChange runs.
void View::applyBoundsSize(Size oldSize) {
    if (oldSize == bounds_.size) return;
    if (autoresizesSubviews_) autoresizeSubviews(oldSize);
    setNeedsLayout();
    setNeedsDisplay();
    boundsSizeDidChange(oldSize);
}

namespace {

// Shares `delta` among the flexible parts of (margin, size, margin) in
// proportion to their current lengths (evenly when they are all zero).
void distribute(double parts[3], const bool flexible[3], double delta) {
    double sum = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flexible[i]) sum += parts[i], ++count;
    if (count == 0) return;
    // The sum was taken beforehand, so every share rests on the original lengths. Parts {10, 80,
    // 10} with the last two flexible and delta 45 have sum 90 and become {10, 120, 15}. A sum of
    // zero or less splits the delta evenly.
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        parts[i] += sum > 0 ? delta * parts[i] / sum : delta / count;
    }
}

}  // namespace

void View::autoresizeSubviews(Size oldSize) {
    double dw = bounds_.width() - oldSize.width, dh = bounds_.height() - oldSize.height;
    // Iterates over a copy because setFrame can reach size-change hooks that may edit subviews_;
    // the copied pointers also keep the subviews alive.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
        unsigned m = sub->autoresizingMask_;
        if (m == kAutoresizingNone) continue;
        Rect f = sub->frame();
        // The far margin is measured against the old size, since the subview was still laid out
        // for it. In an old width of 100, x 10 and width 80 leave a right margin of 10.
        double h[3] = {f.x(), f.width(), oldSize.width - f.maxX()};
        bool hf[3] = {bool(m & kAutoresizingFlexibleLeftMargin), bool(m & kAutoresizingFlexibleWidth),
                      bool(m & kAutoresizingFlexibleRightMargin)};
        double v[3] = {f.y(), f.height(), oldSize.height - f.maxY()};
        bool vf[3] = {bool(m & kAutoresizingFlexibleTopMargin), bool(m & kAutoresizingFlexibleHeight),
                      bool(m & kAutoresizingFlexibleBottomMargin)};
        if (dw != 0) distribute(h, hf, dw);
        if (dh != 0) distribute(v, vf, dh);
        // Only position and size are stored; the far margin merely absorbs its share of the delta.
        // Shrinking can push a length below zero, hence the clamp.
        sub->setFrame(Rect(h[0], v[0], std::max(0.0, h[1]), std::max(0.0, v[1])));
    }
}

// Moves the bounds center to the origin, applies the transform there, then moves to center_, so
// scaling and rotation pivot on the middle. The bounds origin acts as a scroll offset: bounds (0,
// 30, 100, 100) with center (50, 50) map point (0, 30) to (0, 0).
AffineTransform View::transformToSuperview() const {
    AffineTransform t = AffineTransform::translation(-(bounds_.x() + bounds_.width() / 2),
                                                     -(bounds_.y() + bounds_.height() / 2));
    if (!transform_.isIdentity()) t = t.concat(transform_);
    return t.concat(AffineTransform::translation(center_.x, center_.y));
}

AffineTransform View::presentationTransformToSuperview() const {
    Rect b = presentationBounds();
    Point c = presentationCenter();
    AffineTransform t = AffineTransform::translation(-(b.x() + b.width() / 2), -(b.y() + b.height() / 2));
    AffineTransform vt = presentationTransform();
    if (!vt.isIdentity()) t = t.concat(vt);
    return t.concat(AffineTransform::translation(c.x, c.y));
}

const View* View::root() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

// Stops at the view without a superview and leaves out that view's own center and transform. The
// result is therefore in the root's bounds coordinates, and for the root itself it is the
// identity.
AffineTransform View::transformToRoot() const {
    AffineTransform t;
    for (const View* v = this; v->superview_; v = v->superview_) t = t.concat(v->transformToSuperview());
    return t;
}

// Goes through root coordinates, and a null target means the root. Both views must be in the same
// tree for the result to mean anything.
Point View::convertPoint(Point p, const View* to) const {
    Point inRoot = transformToRoot().apply(p);
    if (!to) return inRoot;
    return to->transformToRoot().inverted().apply(inRoot);
}

Point View::convertPointFrom(Point p, const View* from) const {
    Point inRoot = from ? from->transformToRoot().apply(p) : p;
    return transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRect(const Rect& r, const View* to) const {
    Rect inRoot = transformToRoot().apply(r);
    if (!to) return inRoot;
    return to->transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
    Rect inRoot = from ? from->transformToRoot().apply(r) : r;
    return transformToRoot().inverted().apply(inRoot);
}

// ---------------------------------------------------------------- hierarchy

void View::addSubview(std::shared_ptr<View> view) { attach(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, size_t index) { attach(std::move(view), index); }

// An unknown sibling puts the view at the end. Moving A below C in [A, B, C] finds index 2,
// lowered to 1 because A leaves a slot before C, which gives [B, A, C].
void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
    size_t index = it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin());
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        if (own - subviews_.begin() < it - subviews_.begin()) --index;  // its removal shifts the sibling
    }
    attach(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
    size_t index = it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1;
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        if (own - subviews_.begin() < it - subviews_.begin()) --index;
    }
    attach(std::move(view), index);
}

// Every insertion ends here. A view that is already a child is only reordered, with no superview
// or window hooks; any other view is first taken from its old parent.
void View::attach(std::shared_ptr<View> view, size_t index) {
    // Refuse what would make a cycle: the view itself or one of its ancestors.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    if (view->superview_ == this) {  // reorder only
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        subviews_.erase(it);
        // The index is clamped after the erase, when the list is one shorter, so an index past the
        // end means frontmost.
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
        view->invalidateVisual();
        return;
    }
    view->willMoveToSuperview(this);
    // Detaching clears the window pointer too, so a view moved between parents in one window gets
    // the window hooks twice: once for leaving, once for joining.
    if (view->superview_) view->superview_->detach(view.get());
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    view->superview_ = this;
    view->setWindowRecursive(window_);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->invalidateVisual();
}

void View::detach(View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // Holds a reference across the erase, which may drop the last owner while the view is still
    // used below.
    std::shared_ptr<View> keep = *it;
    // Has to come before unlinking, since the damage rectangle needs both the window and the
    // superview chain.
    view->invalidateVisual();
    willRemoveSubview(view);
    // Searches again because willRemoveSubview may have changed the list and invalidated the
    // earlier iterator.
    subviews_.erase(std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; }));
    view->superview_ = nullptr;
    view->setWindowRecursive(nullptr);
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // Keeps this view alive until didMoveToSuperview has returned, as the parent may hold the only
    // other reference.
    std::shared_ptr<View> keep = shared_from_this();
    willMoveToSuperview(nullptr);
    superview_->detach(this);
    didMoveToSuperview();
}

// Hooks run only where the window really changes, but the walk always continues into the subviews.
// The old window is told while window_ still points to it.
void View::setWindowRecursive(Window* window) {
    if (window_ != window) {
        willMoveToWindow(window);
        if (window_) window_->viewWillLeaveWindow(this);
        window_ = window;
        if (window_) {
            // A view that joins a window is drawn afresh at its scale.
            needsLayout_ = true;
            window_->setNeedsUpdate();
        }
        didMoveToWindow();
    }
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->setWindowRecursive(window);
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // Rotating moves one element and keeps the order of the rest: bringing A forward in [A, B, C]
    // gives [B, C, A]. The last entry is the frontmost.
    std::rotate(it, it + 1, subviews_.end());
    subviews_.back()->invalidateVisual();
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    std::rotate(subviews_.begin(), it, it + 1);
    subviews_.front()->invalidateVisual();
}

void View::exchangeSubviews(size_t first, size_t second) {
    if (first >= subviews_.size() || second >= subviews_.size() || first == second) return;
    std::swap(subviews_[first], subviews_[second]);
    subviews_[first]->invalidateVisual();
    subviews_[second]->invalidateVisual();
}

// A view counts as its own descendant, and null yields false. attach relies on this walk to refuse
// cycles.
bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

// Searches depth first, starting with this view, so with duplicate tags the first match in that
// order wins.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& sub : subviews_)
        if (View* found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- look

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    if (hidden) invalidateVisual();
    hidden_ = hidden;
    if (!hidden) {
        invalidateVisual();
        if (window_) window_->setNeedsUpdate();
    }
}

void View::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    double from = presentationAlpha();
    alpha_ = alpha;
    animateChange(AnimatedProperty::Alpha, from, alpha);
    invalidateVisual();
}

void View::setBackgroundColor(std::optional<Color> color) {
    if (color == backgroundColor_) return;
    Color from = presentationBackgroundColor();
    backgroundColor_ = color;
    // An absent color animates as clear, so fading to or from no background needs no special case.
    animateChange(AnimatedProperty::BackgroundColor, from, color.value_or(Color::clear()));
    invalidateRect(bounds_);
}

void View::setClipsToBounds(bool clips) {
    if (clips == clipsToBounds_) return;
    invalidateVisual();
    clipsToBounds_ = clips;
}

// ---------------------------------------------------------------- interaction

View* View::hitTest(Point point, const Event* event) {
    // Any of these conditions excludes the whole subtree. Alpha is the model value, so a view
    // fading out to 0 stops taking hits as soon as the fade is set.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    auto subs = subviews_;
    // Goes from last to first so that the frontmost subview is asked first. The list is a copy, so
    // overrides may edit the hierarchy during the search.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        AffineTransform toSub = (*it)->transformToSuperview();
        // A collapsed transform, such as a scale of zero, has no inverse, so the point cannot be
        // mapped into that subview.
        if (!toSub.isInvertible()) continue;
        if (View* hit = (*it)->hitTest(toSub.inverted().apply(point), event)) return hit;
    }
    return this;
}

bool View::pointInside(Point point, const Event*) const { return bounds_.contains(point); }

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time. Removal clears its view, so it must precede
    // attachToView; adding it again to the same view moves it to the end of the list.
    if (View* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizer->attachToView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->attachToView(nullptr);
    recognizers_.erase(it);
}

Responder* View::nextResponder() const {
    // The view controller comes before the superview in the responder chain.
    if (viewController_) return viewController_;
    return superview_;
}

// ---------------------------------------------------------------- layout & drawing

void View::setNeedsLayout() {
    needsLayout_ = true;
    if (window_) window_->setNeedsUpdate();
}

void View::layoutIfNeeded() {
    if (!needsLayout_) return;
    // Cleared before the call, so a setNeedsLayout made during layoutSubviews stays pending for
    // another pass.
    needsLayout_ = false;
    layoutSubviews();
}

// Keeps the frame's origin, so the center moves. Untransformed, frame (10, 20, 100, 50) fitted to
// 40 by 20 moves the center from (60, 45) to (30, 30).
void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    Rect f = frame();
    setFrame(Rect(f.origin, s));
}

void View::setNeedsDisplay() { setNeedsDisplayInRect(bounds_); }

// Dirty areas accumulate as one union clipped to the bounds. With drawsNothing_ set, the request
// is still recorded but causes no window damage or update.
void View::setNeedsDisplayInRect(const Rect& rect) {
    needsDisplay_ = true;
    dirtyRect_ = dirtyRect_.unionWith(rect.intersection(bounds_));
    if (drawsNothing_) return;
    invalidateRect(rect);
    if (window_) window_->setNeedsUpdate();
}

// Reaching this base version records that nothing was drawn; an override that does not call it
// leaves the flag alone.
void View::draw(gfx::Context&, const Rect&) { drewNothing_ = true; }

void View::invalidateRect(const Rect& rect) {
    if (!window_ || rect.isNull()) return;
    window_->addDamage(convertRect(rect, nullptr));
}

void View::invalidateVisual() {
    if (!window_) return;
    window_->addDamage(visualRectInWindow());
}

// Covers the bounds plus whatever visible subviews paint outside them. Bounds of 100 by 100 with a
// childless subview at (80, 0, 50, 20) give (0, 0, 130, 100). Clipping ends the recursion, as
// nothing can show beyond the bounds.
Rect View::visualRectInSelf() const {
    Rect r = bounds_;
    if (clipsToBounds_) return r;
    for (auto& sub : subviews_) {
        if (sub->hidden_) continue;
        r = r.unionWith(sub->transformToSuperview().apply(sub->visualRectInSelf()));
    }
    return r;
}

Rect View::visualRectInWindow() const {
    if (!superview_) return visualRectInSelf();
    return transformToRoot().apply(visualRectInSelf());
}

// ---------------------------------------------------------------- transitions

void View::addTransition(const Transition& transition, const std::string& key) {
    Animator::shared().addTransition(this, transition, key);
}

void View::removeTransition(const std::string& key) { Animator::shared().removeTransition(this, key, false); }

// Looks in this view's own transitions_ list instead of asking the Animator.
bool View::hasTransition(const std::string& key) const {
    return std::any_of(transitions_.begin(), transitions_.end(), [&](auto& t) { return t->key == key; });
}

void View::removeAllAnimations() { Animator::shared().removeAnimations(this); }

}  // namespace ui
