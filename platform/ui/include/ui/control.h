// Views that turn touches into target-action events: buttons, switches,
// sliders, segmented controls, page controls.
//
//   button->addTarget(this, [this](ui::Control&, const ui::Event*) { onClose(); },
//                     ui::kControlEventTouchUpInside);
//   button->addAction("onShowFormular", ui::kControlEventTouchUpInside);  // up the responder chain
//
// A control tracks one finger: touch down highlights it; dragging more than
// kTrackingSlop points outside its bounds counts as outside (drag exit, and
// on lift "touch up outside"); lifting inside sends "touch up inside".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

enum ControlEvent : unsigned {
    kControlEventTouchDown = 1u << 0,
    kControlEventTouchDownRepeat = 1u << 1,
    kControlEventTouchDragInside = 1u << 2,
    kControlEventTouchDragOutside = 1u << 3,
    kControlEventTouchDragEnter = 1u << 4,
    kControlEventTouchDragExit = 1u << 5,
    kControlEventTouchUpInside = 1u << 6,
    kControlEventTouchUpOutside = 1u << 7,
    kControlEventTouchCancel = 1u << 8,
    kControlEventValueChanged = 1u << 12,
    kControlEventAllTouchEvents = 0x0FFFu,
    kControlEventAllEvents = 0xFFFFFFFFu,
};

// States, or-ed: a selected, highlighted button is kHighlighted | kSelected.
enum ControlState : unsigned {
    kControlStateNormal = 0,
    kControlStateHighlighted = 1u << 0,
    kControlStateDisabled = 1u << 1,
    kControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender, const Event* event)>;
    // Touches this far outside the bounds still count as inside.
    static constexpr double kTrackingSlop = 70;

    explicit Control(const Rect& frame = Rect());
    bool actsAsControl() const override { return true; }

    void addTarget(const void* target, Action action, unsigned events);
    // A named action delivered along the responder chain (handleAction),
    // starting at the first responder, or at this control when there is none.
    void addAction(std::string action, unsigned events);
    // Removes the target's actions for those events (all events by default).
    void removeTarget(const void* target, unsigned events = kControlEventAllEvents);
    void sendActionsForControlEvents(unsigned events, const Event* event = nullptr);
    bool hasActions(unsigned events) const;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;

    // The screen's way back (a back arrow, the button that closes a page
    // shown over another): the desktop's back key presses it as a tap does.
    bool leadsBack() const { return leadsBack_; }
    void setLeadsBack(bool leads) { leadsBack_ = leads; }

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // Tracking hooks for subclasses (sliders, switches). Returning false from
    // begin/continue stops tracking.
    virtual bool beginTracking(const Touch& touch, const Event& event);
    virtual bool continueTracking(const Touch& touch, const Event& event);
    virtual void endTracking(const Touch* touch, const Event& event);
    virtual void cancelTracking(const Event& event);

    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

protected:
    // Called whenever enabled, selected or highlighted changes.
    virtual void stateDidChange() { setNeedsDisplay(); }
    bool isInsideWithSlop(Point p) const;

private:
    struct Binding {
        const void* target;
        Action action;
        std::string name;  // for chain actions
        unsigned events;
    };
    std::vector<Binding> bindings_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool leadsBack_ = false;
    bool touchInside_ = false;
    std::shared_ptr<Touch> trackedTouch_;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace ui
