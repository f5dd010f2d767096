// A panel with an arrow that floats over the screen, pointing at the thing
// it belongs to, and shows a controller's view: pick lists, option panels,
// small previews.
//
//   auto popover = std::make_shared<ui::PopoverController>(listController);
//   popover->setDelegate(this);
//   popover->setPopoverContentSize({235, 176});
//   popover->presentPopoverFromRect(button->frame(), button->superview(),
//                                   ui::kPopoverArrowDirectionRight, true);
//   ...
//   popover->dismissPopoverAnimated(true);   // no did-dismiss call for this one
//
// The panel is placed on the side the arrow allows where it fits best; near
// the screen's edges it slides along (the arrow still points at the
// rectangle) and, when there is not room enough, it gets smaller. A touch
// outside it asks the delegate whether it may close; if so it closes and the
// delegate hears that it did. Touches on the pass-through views go to them
// and leave the popover open.
//
// While a popover is in front, keys for the screen under it reach nothing
// there: Escape and Alt+Left (a tap on the way back beneath would land
// outside it) close it as a touch outside does, and every other key is
// refused with a line under its content that says how to go on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

class PopoverController;
class ViewController;

enum PopoverArrowDirection : unsigned {
    kPopoverArrowDirectionUnknown = 0,
    kPopoverArrowDirectionUp = 1,     // points up: the panel is below the rectangle
    kPopoverArrowDirectionDown = 2,   // points down: the panel is above it
    kPopoverArrowDirectionLeft = 4,   // points left: the panel is on its right
    kPopoverArrowDirectionRight = 8,  // points right: the panel is on its left
    kPopoverArrowDirectionAny = 15,
};

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    // Asked when the user touches outside the popover; false keeps it open.
    virtual bool popoverControllerShouldDismissPopover(PopoverController& popover) {
        (void)popover;
        return true;
    }
    // The popover closed because the user touched outside it.
    virtual void popoverControllerDidDismissPopover(PopoverController& popover) { (void)popover; }
};

class PopoverController : public std::enable_shared_from_this<PopoverController> {
public:
    // Size of the arrow, the frame around the content, and the closest the
    // panel comes to the screen's edges.
    static constexpr double kArrowLength = 13;
    static constexpr double kArrowBase = 28;
    static constexpr double kBorder = 8;
    static constexpr double kCornerRadius = 10;
    static constexpr double kScreenMargin = 5;
    static constexpr double kFadeSeconds = 0.2;

    explicit PopoverController(std::shared_ptr<ViewController> content);
    ~PopoverController();  // closes a shown popover at once
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    std::shared_ptr<ViewController> contentViewController() const { return content_; }
    void setContentViewController(std::shared_ptr<ViewController> content, bool animated = false);

    // The content's size; (0, 0) takes the content view's own size.
    Size popoverContentSize() const { return contentSize_; }
    void setPopoverContentSize(Size size, bool animated = false);

    // Views that keep getting their touches while the popover is shown.
    void setPassthroughViews(const std::vector<std::shared_ptr<View>>& views);
    std::vector<std::shared_ptr<View>> passthroughViews() const;

    // Whether the panel stays below the window's top inset (its status
    // strip; the default), or may use the whole window's height.
    void setKeepsClearOfTopInset(bool keeps) { keepsClearOfTopInset_ = keeps; }

    PopoverControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PopoverControllerDelegate* delegate) { delegate_ = delegate; }

    // `rect` is in `view`'s coordinates; `view` must be in a window.
    // `directions` or-s the arrow directions allowed. Presenting again moves
    // the shown popover.
    void presentPopoverFromRect(const Rect& rect, View* view, unsigned directions, bool animated);
    void dismissPopoverAnimated(bool animated);
    // Closes every popover on screen (no did-dismiss calls), as a page that
    // slides away closes what it had open.
    static void dismissShownPopovers(bool animated);

    bool isPopoverVisible() const { return visible_; }
    // The direction chosen at the last presentation (Unknown while hidden).
    PopoverArrowDirection popoverArrowDirection() const { return visible_ ? arrow_ : kPopoverArrowDirectionUnknown; }
    // Where the panel (arrow included) and the content are, in window points.
    Rect popoverFrame() const;
    Rect contentFrame() const;

    // ---- keys while it is in front ----
    // The shown popover whose views lie in front of every other view that
    // takes events on `window`, or null.
    static PopoverController* inFront(const Window& window);
    // Whether `view` is one of the popover's own views on the window (its
    // panel or the catcher of touches outside it).
    bool ownsWindowView(const View* view) const;
    // Whether `view` is, or lies inside, one of the pass-through views.
    bool passesTouchesTo(const View* view) const;
    // A key for the screen under it: refused, and the words say so under
    // the content (the panel grows by them) until it closes.
    void refuseTypedKey();
    // The words shown for a refused key; empty until a key was refused.
    std::string keyNote() const;
    // The words, in the user's language; English until given.
    static void setKeyNoteWords(std::function<std::string()> words);
    static constexpr const char* kEnglishKeyNote =
        "No key is taken while this is open: tap a choice, or Escape closes it.";
    // What a touch outside it does: it closes when its delegate agrees.
    void closeAsATouchOutsideDoes() { touchedOutside(); }

    // The placement rule, on its own: the panel frame (arrow included) and
    // the arrow chosen for a target rectangle on a screen of `screen` size.
    struct Placement {
        Rect panel;           // the rounded body
        Point arrowTip;
        PopoverArrowDirection arrow = kPopoverArrowDirectionUnknown;
        Size contentSize;     // after shrinking to the room there is
    };
    static Placement place(const Rect& target, Size content, unsigned directions, const Rect& screen);

private:
    class Shield;
    static std::vector<PopoverController*>& shownPopovers();
    class Panel;

    Size wantedContentSize() const;
    // The room the refusal line takes under the content at that width.
    double noteHeight(double width) const;
    void layout(bool animated);
    void touchedOutside();
    void removeViews();

    std::shared_ptr<ViewController> content_;
    Size contentSize_;
    std::vector<std::weak_ptr<View>> passthrough_;
    PopoverControllerDelegate* delegate_ = nullptr;

    std::shared_ptr<Shield> shield_;
    std::shared_ptr<Panel> panel_;
    std::weak_ptr<View> anchorView_;
    Rect anchorRect_;
    unsigned directions_ = kPopoverArrowDirectionAny;
    PopoverArrowDirection arrow_ = kPopoverArrowDirectionUnknown;
    bool visible_ = false;
    bool keepsClearOfTopInset_ = true;
    std::string keyNote_;  // the refusal line's words while one shows
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);  // outdated fades do nothing
};

}  // namespace ui
