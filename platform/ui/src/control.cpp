#include "ui/control.h"

#include <algorithm>

#include "ui/window.h"

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::addTarget(const void* target, Action action, unsigned events) {
    if (!action || events == 0) return;
    bindings_.push_back({target, std::move(action), {}, events});
}

void Control::addAction(std::string action, unsigned events) {
    if (action.empty() || events == 0) return;
    bindings_.push_back({nullptr, nullptr, std::move(action), events});
}

void Control::removeTarget(const void* target, unsigned events) {
    for (auto& b : bindings_)
        if (b.target == target && b.action) b.events &= ~events;
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(), [](auto& b) { return b.events == 0; }),
                    bindings_.end());
}

bool Control::hasActions(unsigned events) const {
    return std::any_of(bindings_.begin(), bindings_.end(), [&](auto& b) { return (b.events & events) != 0; });
}

void Control::sendActionsForControlEvents(unsigned events, const Event* event) {
    auto keep = weak_from_this().lock();  // an action may remove this control
    auto bindings = bindings_;
    for (unsigned bits = events; bits; bits &= bits - 1) {
        unsigned one = bits & (~bits + 1);
        for (auto& b : bindings) {
            if (!(b.events & one)) continue;
            if (b.action) {
                b.action(*this, event);
                continue;
            }
            Window* w = window();
            Responder* r = (w && w->firstResponder()) ? w->firstResponder() : this;
            for (; r; r = r->nextResponder())
                if (r->handleAction(b.name, this)) break;
        }
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned Control::state() const {
    unsigned s = kControlStateNormal;
    if (highlighted_) s |= kControlStateHighlighted;
    if (!enabled_) s |= kControlStateDisabled;
    if (selected_) s |= kControlStateSelected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
    setNeedsDisplay();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
    setNeedsDisplay();
}

bool Control::isInsideWithSlop(Point p) const { return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(p); }

bool Control::beginTracking(const Touch&, const Event&) { return true; }

bool Control::continueTracking(const Touch&, const Event&) { return true; }

void Control::endTracking(const Touch*, const Event&) {}

void Control::cancelTracking(const Event&) {}

void Control::touchesBegan(const TouchList& touches, const Event& event) {
    if (!enabled_ || trackedTouch_ || touches.empty()) return;  // a disabled control swallows touches
    auto keep = weak_from_this().lock();
    trackedTouch_ = touches.front();
    touchInside_ = true;
    setHighlighted(true);
    tracking_ = beginTracking(*trackedTouch_, event);
    unsigned events = kControlEventTouchDown;
    if (trackedTouch_->tapCount() > 1) events |= kControlEventTouchDownRepeat;
    sendActionsForControlEvents(events, &event);
}

void Control::touchesMoved(const TouchList& touches, const Event& event) {
    if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    auto keep = weak_from_this().lock();
    bool inside = isInsideWithSlop(trackedTouch_->locationInView(this));
    unsigned events = inside ? kControlEventTouchDragInside : kControlEventTouchDragOutside;
    if (inside != touchInside_) events |= inside ? kControlEventTouchDragEnter : kControlEventTouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    if (tracking_) tracking_ = continueTracking(*trackedTouch_, event);
    // Exit and enter come before the drag itself.
    if (events & (kControlEventTouchDragEnter | kControlEventTouchDragExit))
        sendActionsForControlEvents(events & (kControlEventTouchDragEnter | kControlEventTouchDragExit), &event);
    sendActionsForControlEvents(events & (kControlEventTouchDragInside | kControlEventTouchDragOutside), &event);
}

void Control::touchesEnded(const TouchList& touches, const Event& event) {
    if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    auto keep = weak_from_this().lock();
    std::shared_ptr<Touch> touch = std::move(trackedTouch_);
    bool inside = isInsideWithSlop(touch->locationInView(this));
    touchInside_ = inside;
    if (tracking_) endTracking(touch.get(), event);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? kControlEventTouchUpInside : kControlEventTouchUpOutside, &event);
}

void Control::touchesCancelled(const TouchList& touches, const Event& event) {
    if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    auto keep = weak_from_this().lock();
    trackedTouch_.reset();
    if (tracking_) cancelTracking(event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchCancel, &event);
}

}  // namespace ui
