// A small rounded bubble with a pointer, shown next to a view inside a
// container: an info card beside the tile that was tapped.
//
//   auto bubble = std::make_shared<ui::BubbleView>(card->view());
//   bubble->setDelegate(this);
//   bubble->setBackgroundColor(ui::Color::whiteColor());
//   bubble->setAnimation(ui::BubbleAnimation::Pop);
//   bubble->presentPointingAtView(tile, gridView, true);
//   ...
//   bubble->dismissAnimated(true);
//
// The bubble sits above the view when there is room, else below, slid
// sideways to stay inside the container; the pointer always points at the
// view. A touch on the bubble closes it and tells the delegate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/view.h"

namespace ui {

class BubbleView;

// How the bubble comes into sight.
enum class BubbleAnimation {
    Slide,  // fades in while sliding a short way towards the view
    Pop,    // grows from small, overshoots a little and settles
};

class BubbleViewDelegate {
public:
    virtual ~BubbleViewDelegate() = default;
    // The user touched the bubble, which then closed itself.
    virtual void bubbleViewWasDismissedByUser(BubbleView& bubble) = 0;
};

class BubbleView : public View {
public:
    static constexpr double kPointerLength = 12;
    static constexpr double kPointerBase = 20;
    static constexpr double kPadding = 8;
    static constexpr double kCornerRadius = 10;
    static constexpr double kEdgeMargin = 2;
    static constexpr double kMessageWidth = 200;

    // A bubble around `content`, shown unchanged at its own size.
    explicit BubbleView(std::shared_ptr<View> content);
    // A bubble holding a message, wrapped within kMessageWidth.
    explicit BubbleView(std::string message);

    BubbleViewDelegate* delegate() const { return delegate_; }
    void setDelegate(BubbleViewDelegate* delegate) { delegate_ = delegate; }
    // The bubble's fill (the view itself stays transparent around it).
    void setBackgroundColor(std::optional<Color> color) override;
    Color bubbleColor() const { return fill_; }
    void setBorderColor(Color color);
    void setTextColor(Color color);
    Color textColor() const { return textColor_; }
    BubbleAnimation animation() const { return animation_; }
    void setAnimation(BubbleAnimation animation) { animation_ = animation; }

    View* contentView() const { return content_.get(); }
    const std::string& message() const { return message_; }

    // Places the bubble in `container`, pointing at `target` (which must be
    // inside the container). A bubble already shown moves.
    void presentPointingAtView(View* target, View* container, bool animated);
    void dismissAnimated(bool animated);
    bool isShown() const { return shown_; }
    // True when the bubble sits above the view it points at.
    bool pointsDown() const { return pointsDown_; }
    // Where the pointer's tip is, in the container's coordinates.
    Point pointerTip() const;

    bool pointInside(Point point, const Event* event = nullptr) const override;
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    Size bodySize() const;
    Rect bodyRect() const;
    void appear();

    std::shared_ptr<View> content_;
    std::string message_;
    BubbleViewDelegate* delegate_ = nullptr;
    Color fill_ = Color::rgb255(30, 30, 34, 0.92);
    Color border_ = Color(0, 0, 0, 0.45);
    Color textColor_ = Color::whiteColor();
    BubbleAnimation animation_ = BubbleAnimation::Slide;
    bool shown_ = false;
    bool pointsDown_ = true;
    double tipX_ = 0;  // in own coordinates
    int generation_ = 0;
};

}  // namespace ui
