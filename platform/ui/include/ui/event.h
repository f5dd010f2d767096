// Touches and key presses as views receive them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/types.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift. The window keeps it
// while the finger is down; views may hold on to it to follow a finger.
class Touch {
public:
    TouchPhase phase() const { return phase_; }
    // Where the finger is / was at the previous event, in `view`'s
    // coordinates (nullptr: the window's).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    // The view the touch began in (hit test), and its window.
    View* view() const { return view_.get(); }
    Window* window() const { return window_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    // The host's finger number (mouse: 0; the simulated pinch's second finger: 1).
    int identifier() const { return identifier_; }
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // A right click on the desktop: a press held long enough, at once.
    bool isSecondaryClick() const { return secondaryClick_; }
    // Said by what a long press opens (a long-press gesture, a view that
    // times a hold itself) when it opens on this touch. A right click so
    // taken is cancelled once it has begun; one that nothing took ends as
    // a finger lifted after a long press ends, so that a row's press or a
    // control's opens what that press opens.
    void takeAsHold() const { takenAsHold_ = true; }
    bool isTakenAsHold() const { return takenAsHold_; }

private:
    friend class Window;
    TouchPhase phase_ = TouchPhase::Began;
    Point location_;          // in window coordinates
    Point previousLocation_;  // in window coordinates
    std::shared_ptr<View> view_;
    Window* window_ = nullptr;
    int tapCount_ = 1;
    double timestamp_ = 0;
    int identifier_ = 0;
    bool secondaryClick_ = false;
    mutable bool takenAsHold_ = false;
    bool deliveredToView_ = true;  // false once a recognizer took the touch
    bool held_ = false;            // its view has not heard of it yet (delaysTouchesBegan)
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

using TouchList = std::vector<std::shared_ptr<Touch>>;

// The touches of one moment: all fingers down, those that changed, and the time.
class Event {
public:
    Event(double timestamp, TouchList all) : timestamp_(timestamp), all_(std::move(all)) {}
    double timestamp() const { return timestamp_; }
    const TouchList& allTouches() const { return all_; }
    TouchList touchesForView(const View* view) const;

private:
    double timestamp_;
    TouchList all_;
};

// Keys of the physical keyboard that are not text, and the edit shortcuts
// (Ctrl+X, C, V, A on the desktop). PageUp and PageDown serve with Ctrl as
// the previous and next module, as they change tabs in desktop programs.
// DecimalMark is the number pad's decimal key (a point or a comma by the
// keyboard's layout): a view that takes it as its decimal mark says so, and
// the key's text is then not typed.
enum class Key {
    None, Return, Backspace, Delete, Escape, Tab, Left, Right, Up, Down, Home, End, PageUp, PageDown, Cut, Copy, Paste,
    SelectAll, DecimalMark
};

enum KeyModifier : unsigned { kModShift = 1, kModControl = 2, kModAlt = 4, kModSuper = 8 };

struct KeyPress {
    Key key = Key::None;
    unsigned modifiers = 0;
};

}  // namespace ui
