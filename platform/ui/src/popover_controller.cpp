/*
 * Shows a content controller's view in an arrowed Panel beside an anchor rectangle, above a Shield
 * that covers the window and catches touches elsewhere. Presenting stores the anchor, puts both
 * views in the window and runs layout, which has place choose a side and a frame for
 * Panel::setShape; a new size or a refusal line runs layout again. A touch on the shield, or
 * Escape, asks the delegate and then dismisses. generation_ rises with each presentation,
 * dismissal and destruction, so the completion of an outdated fade does nothing.
 */
#include "ui/popover_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/text_layout.h"
#include "ui/keyboard.h"
#include "ui/label.h"
#include "ui/typing_note.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace ui {

namespace {

// The content size used when neither the caller nor the content view says.
constexpr Size kFallbackContentSize{280, 300};
// The refusal line under the content: its font and the room around its words.
const Font& noteFont() {
    static const Font font = Font::boldSystem(12);
    return font;
}
// A panel widens for its refusal line's words up to this width.
constexpr double kWidestForNote = 290;

std::function<std::string()>& popoverKeyNoteWords() {
    // One function serves all popovers. It is called at each refusal, so the words can change
    // while the program runs.
    static std::function<std::string()> words = [] { return std::string(PopoverController::kEnglishKeyNote); };
    return words;
}
// Directions tried in this order when several fit.
constexpr std::array<PopoverArrowDirection, 4> kPreference = {
    kPopoverArrowDirectionUp, kPopoverArrowDirectionDown, kPopoverArrowDirectionLeft,
    kPopoverArrowDirectionRight};

}  // namespace

// ---- the catcher of touches outside ----------------------------------------

class PopoverController::Shield : public View {
public:
    Shield(const Rect& frame, PopoverController& owner) : View(frame), owner_(&owner) {
        setBackgroundColor(std::nullopt);
        setOpaque(false);
    }
    // The window can hold the shield beyond the controller's life. Without an owner it takes no
    // hits and forwards no touches.
    void disown() { owner_ = nullptr; }

    // The pass-through views are asked before the shield claims the point, so they work while the
    // popover is up although the shield lies over them.
    View* hitTest(Point point, const Event* event) override {
        if (isHidden() || !isUserInteractionEnabled() || !owner_) return nullptr;
        // Pass-through views answer for themselves.
        for (auto& weak : owner_->passthrough_) {
            auto view = weak.lock();
            // A view that is gone or sits in another window cannot be under this point.
            if (!view || view->window() != window()) continue;
            // The point goes through window coordinates, the one system both views share.
            const Point local = view->convertPointFrom(convertPoint(point, nullptr), nullptr);
            // Asking the view's own hitTest gives the subview that was hit, and respects the
            // view's own rules on what can be touched.
            if (View* hit = view->hitTest(local, event)) return hit;
        }
        return pointInside(point, event) ? this : nullptr;
    }

    void touchesBegan(const TouchList&, const Event&) override {
        if (owner_) owner_->touchedOutside();
    }
    // Escape is a touch outside: the popover goes when its delegate agrees.
    bool keyDown(const KeyPress& key) override {
        if (key.key != Key::Escape || !owner_) return View::keyDown(key);
        // The key counts as handled even when the delegate refuses to let the popover go.
        owner_->touchedOutside();
        return true;
    }
    // The shield acts when a touch begins. The rest of the touch ends here and does not reach
    // View's own handling.
    void touchesMoved(const TouchList&, const Event&) override {}
    void touchesEnded(const TouchList&, const Event&) override {}
    void touchesCancelled(const TouchList&, const Event&) override {}

private:
    PopoverController* owner_;
};

// ---- the panel: rounded body, arrow, content ------------------------------

class PopoverController::Panel : public View {
public:
    Panel() {
        setBackgroundColor(std::nullopt);
        setOpaque(false);
        content_ = std::make_shared<View>();
        content_->setBackgroundColor(std::nullopt);
        content_->setOpaque(false);
        content_->setClipsToBounds(true);
        addSubview(content_);
        // The line that refuses a key, under the content: the pads' refusal
        // line, so it looks and counts as one (a tap on its words presses
        // nothing, and a check of what keys change knows it for the answer).
        note_ = std::make_shared<TypingNote>();
        note_->setFont(noteFont());
        addSubview(note_);
    }

    View& contentArea() { return *content_; }
    Label& note() { return *note_; }

    // `body` and `tip` in the panel's superview coordinates; the lowest
    // `noteHeight` points of the body's inside are the refusal line's.
    void setShape(const Rect& body, Point tip, PopoverArrowDirection arrow, double noteHeight) {
        // The frame leaves room for an arrow on all four sides, whichever one it is on, so the
        // body always starts at (kArrowLength, kArrowLength). popoverFrame takes the same margin
        // off again.
        setFrame(body.insetBy(-kArrowLength, -kArrowLength));
        body_ = Rect(kArrowLength, kArrowLength, body.width(), body.height());
        // This needs the frame set above, since the tip is turned into the panel's own
        // coordinates.
        tip_ = tip - frame().origin;
        arrow_ = arrow;
        const Rect inside = body_.insetBy(kBorder, kBorder);
        // A note taller than the inside takes all of it and leaves the content a height of zero,
        // not a negative one.
        const double note = std::clamp(noteHeight, 0.0, inside.height());
        content_->setFrame(Rect(inside.x(), inside.y(), inside.width(), inside.height() - note));
        for (auto& v : content_->subviews()) v->setFrame(content_->bounds());
        note_->setFrame(Rect(inside.x(), inside.maxY() - note, inside.width(), note));
        setNeedsDisplay();
    }

    // The frame also holds the empty margin around the body. A touch there misses the panel and
    // can reach the shield behind it.
    bool pointInside(Point p, const Event*) const override {
        return body_.contains(p) || arrowBox().contains(p);
    }

    void draw(gfx::Context& ctx, const Rect&) override {
        // Saving and restoring keeps the shadow to this first fill. The gradient and the lines
        // that follow have none.
        ctx.save();
        ctx.setShadow({0, 3}, 10, Color(0, 0, 0, 0.55));
        outline(ctx);
        ctx.setFillColor(Color::rgb255(22, 30, 52));
        ctx.fillPath();
        ctx.restore();
        // A brighter top fading into the dark frame.
        ctx.save();
        outline(ctx);
        ctx.clip();
        ctx.drawLinearGradient(gfx::Gradient{{0, Color::rgb255(96, 108, 140)},
                                             {0.12, Color::rgb255(44, 54, 84)},
                                             {1, Color::rgb255(14, 20, 38)}},
                               {0, body_.minY()}, {0, body_.maxY()});
        ctx.restore();
        outline(ctx);
        ctx.setStrokeColor(Color(1, 1, 1, 0.22));
        ctx.setLineWidth(1);
        ctx.strokePath();
        // A hairline around the content well.
        ctx.setStrokeColor(Color(0, 0, 0, 0.6));
        ctx.strokeRect(content_->frame().insetBy(-0.5, -0.5));
    }

private:
    // The box runs from the tip towards the body. It is the full rectangle around the triangle, so
    // a touch just beside a slanted edge still hits the arrow.
    Rect arrowBox() const {
        switch (arrow_) {
            case kPopoverArrowDirectionUp: return Rect(tip_.x - kArrowBase / 2, tip_.y, kArrowBase, kArrowLength);
            case kPopoverArrowDirectionDown:
                return Rect(tip_.x - kArrowBase / 2, tip_.y - kArrowLength, kArrowBase, kArrowLength);
            case kPopoverArrowDirectionLeft: return Rect(tip_.x, tip_.y - kArrowBase / 2, kArrowLength, kArrowBase);
            case kPopoverArrowDirectionRight:
                return Rect(tip_.x - kArrowLength, tip_.y - kArrowBase / 2, kArrowLength, kArrowBase);
            default: return Rect::null();
        }
    }

    // The body with the arrow grown out of the side it points from. A corner
    // the arrow's base reaches into loses its rounding as far as needed.
    void outline(gfx::Context& ctx) const {
        const Rect& b = body_;
        const double half = kArrowBase / 2;
        double tl = kCornerRadius, tr = kCornerRadius, br = kCornerRadius, bl = kCornerRadius;
        // room is the distance from the body's edge to the near end of the arrow's base. If half
        // the base were 18 points, a tip 20 points from the edge would leave a rounding of at most
        // 2; a negative distance gives a square corner.
        auto limit = [](double& corner, double room) { corner = std::clamp(room, 0.0, corner); };
        switch (arrow_) {
            case kPopoverArrowDirectionUp:
                limit(tl, tip_.x - half - b.minX());
                limit(tr, b.maxX() - tip_.x - half);
                break;
            case kPopoverArrowDirectionDown:
                limit(bl, tip_.x - half - b.minX());
                limit(br, b.maxX() - tip_.x - half);
                break;
            case kPopoverArrowDirectionLeft:
                limit(tl, tip_.y - half - b.minY());
                limit(bl, b.maxY() - tip_.y - half);
                break;
            case kPopoverArrowDirectionRight:
                limit(tr, tip_.y - half - b.minY());
                limit(br, b.maxY() - tip_.y - half);
                break;
            default: break;
        }
        auto corner = [&ctx](Point at, Point next, double radius) {
            if (radius > 0)
                ctx.addArcToPoint(at, next, radius);
            else
                ctx.lineTo(at);
        };
        ctx.beginPath();
        // The path runs clockwise from the end of the top left corner, so an arrow's base points
        // must follow that direction: left to right along the top, right to left along the bottom.
        // The other way round the outline would cross itself.
        ctx.moveTo({b.minX() + tl, b.minY()});
        if (arrow_ == kPopoverArrowDirectionUp) {
            ctx.lineTo({tip_.x - half, b.minY()});
            ctx.lineTo(tip_);
            ctx.lineTo({tip_.x + half, b.minY()});
        }
        corner({b.maxX(), b.minY()}, {b.maxX(), b.maxY()}, tr);
        if (arrow_ == kPopoverArrowDirectionRight) {
            ctx.lineTo({b.maxX(), tip_.y - half});
            ctx.lineTo(tip_);
            ctx.lineTo({b.maxX(), tip_.y + half});
        }
        corner({b.maxX(), b.maxY()}, {b.minX(), b.maxY()}, br);
        if (arrow_ == kPopoverArrowDirectionDown) {
            ctx.lineTo({tip_.x + half, b.maxY()});
            ctx.lineTo(tip_);
            ctx.lineTo({tip_.x - half, b.maxY()});
        }
        corner({b.minX(), b.maxY()}, {b.minX(), b.minY()}, bl);
        if (arrow_ == kPopoverArrowDirectionLeft) {
            ctx.lineTo({b.minX(), tip_.y + half});
            ctx.lineTo(tip_);
            ctx.lineTo({b.minX(), tip_.y - half});
        }
        corner({b.minX(), b.minY()}, {b.maxX(), b.minY()}, tl);
        ctx.closePath();
    }

    std::shared_ptr<View> content_;
    std::shared_ptr<TypingNote> note_;
    Rect body_;
    Point tip_;
    PopoverArrowDirection arrow_ = kPopoverArrowDirectionUnknown;
};

// ---- placement ---------------------------------------------------------------

PopoverController::Placement PopoverController::place(const Rect& target, Size content, unsigned directions,
                                                      const Rect& screen) {
    // No usable direction is read as all of them, so the loop below has sides to choose from.
    if ((directions & kPopoverArrowDirectionAny) == 0) directions = kPopoverArrowDirectionAny;
    const double m = kScreenMargin;
    const double L = kArrowLength;
    // Sizes are compared for the whole body, so the border on both sides is added here and taken
    // off again at the end.
    const Size wanted(content.width + 2 * kBorder, content.height + 2 * kBorder);

    // The largest body that fits on a side, between the arrow beside the target and the screen
    // margin. An arrow pointing up means that the panel lies below its target. The result can be
    // negative when the target is close to that edge.
    auto room = [&](PopoverArrowDirection d) -> Size {
        switch (d) {
            case kPopoverArrowDirectionUp:
                return {screen.width() - 2 * m, screen.maxY() - m - (target.maxY() + L)};
            case kPopoverArrowDirectionDown:
                return {screen.width() - 2 * m, target.minY() - L - (screen.minY() + m)};
            case kPopoverArrowDirectionLeft:
                return {screen.maxX() - m - (target.maxX() + L), screen.height() - 2 * m};
            case kPopoverArrowDirectionRight:
                return {target.minX() - L - (screen.minX() + m), screen.height() - 2 * m};
            default: return {};
        }
    };

    // The first allowed side where everything fits, else the one that shows most.
    PopoverArrowDirection chosen = kPopoverArrowDirectionUnknown;
    // Starting below zero lets a side with no visible area be chosen when there is nothing better.
    double bestArea = -1;
    for (auto d : kPreference) {
        if (!(directions & d)) continue;
        const Size r = room(d);
        if (wanted.width <= r.width && wanted.height <= r.height) {
            chosen = d;
            break;
        }
        const double area = std::max(0.0, std::min(wanted.width, r.width)) *
                            std::max(0.0, std::min(wanted.height, r.height));
        // On equal areas the side earlier in kPreference stays.
        if (area > bestArea) {
            bestArea = area;
            chosen = d;
        }
    }

    const Size r = room(chosen);
    const double least = 2 * kBorder + 2 * kCornerRadius;  // never smaller than its own frame
    // The least size wins over the room, so even with negative room the inside has no negative
    // height, which the clamp in Panel::setShape needs.
    Size body(std::max(least, std::min(wanted.width, r.width)), std::max(least, std::min(wanted.height, r.height)));

    // Near a screen edge the arrow may eat into the rounded corner.
    const double minTip = kArrowBase / 2 + 1;
    // Centres a length and then moves it between low and high. With centre 300, size 200 and
    // limits 10 and 310 it starts at 110 instead of 200. A length too great for the limits starts
    // at low; the inner max keeps the clamp's bounds in order.
    auto slide = [](double centre, double size, double low, double high) {
        return std::clamp(centre - size / 2, low, std::max(low, high - size));
    };
    Placement p;
    p.arrow = chosen;
    switch (chosen) {
        case kPopoverArrowDirectionUp:
        case kPopoverArrowDirectionDown: {
            const double x = slide(target.midX(), body.width, screen.minX() + m, screen.maxX() - m);
            const double y = chosen == kPopoverArrowDirectionUp ? target.maxY() + L : target.minY() - L - body.height;
            p.panel = Rect(x, y, body.width, body.height);
            // The tip follows the middle of the target but stays minTip inside the panel's ends,
            // so the arrow's base does not leave its side when the panel was pushed along.
            p.arrowTip = Point(std::clamp(target.midX(), x + minTip, std::max(x + minTip, x + body.width - minTip)),
                               chosen == kPopoverArrowDirectionUp ? target.maxY() : target.minY());
            break;
        }
        default: {
            const double y = slide(target.midY(), body.height, screen.minY() + m, screen.maxY() - m);
            const double x = chosen == kPopoverArrowDirectionLeft ? target.maxX() + L : target.minX() - L - body.width;
            p.panel = Rect(x, y, body.width, body.height);
            p.arrowTip = Point(chosen == kPopoverArrowDirectionLeft ? target.maxX() : target.minX(),
                               std::clamp(target.midY(), y + minTip, std::max(y + minTip, y + body.height - minTip)));
            break;
        }
    }
    // This still includes the room for a refusal line, which setShape divides off.
    p.contentSize = Size(body.width - 2 * kBorder, body.height - 2 * kBorder);
    return p;
}

// ---- the controller ----------------------------------------------------------

namespace {

// The window less the band along its top that pop-ups leave clear.
Rect placingArea(const Window& window, bool keepsClear) {
    const Rect b = window.bounds();
    // An inset greater than the window leaves an area of zero height, not a negative one.
    const double inset = keepsClear ? std::clamp(window.popoverTopInset(), 0.0, b.height()) : 0.0;
    return Rect(b.x(), b.y() + inset, b.width(), b.height() - inset);
}

}  // namespace

// Plain pointers that own nothing. A popover enters when it is presented and leaves when it is
// dismissed or destroyed.
std::vector<PopoverController*>& PopoverController::shownPopovers() {
    static std::vector<PopoverController*> shown;
    return shown;
}

void PopoverController::dismissShownPopovers(bool animated) {
    const std::vector<PopoverController*> shown = shownPopovers();  // each dismissal changes the list
    // A dismissal calls into content controllers, which may close or destroy other popovers in the
    // copy, so each pointer is looked up again before it is used.
    for (PopoverController* popover : shown)
        if (std::find(shownPopovers().begin(), shownPopovers().end(), popover) != shownPopovers().end())
            popover->dismissPopoverAnimated(animated);
}

PopoverController::PopoverController(std::shared_ptr<ViewController> content) : content_(std::move(content)) {}

PopoverController::~PopoverController() {
    std::erase(shownPopovers(), this);
    ++*generation_;
    if (shield_) shield_->disown();
    // A popover destroyed while shown still tells its content that it disappears. The delegate is
    // not asked or told.
    if (visible_ && content_) {
        content_->beginAppearanceTransition(false, false);
        content_->endAppearanceTransition();
    }
    removeViews();
}

void PopoverController::setContentViewController(std::shared_ptr<ViewController> content, bool animated) {
    if (content == content_) return;
    // While shown, the old content is told that it goes and is removed before the new one comes
    // in. Setting null leaves the panel up and empty.
    if (visible_ && panel_) {
        if (content_) {
            content_->beginAppearanceTransition(false, false);
            content_->view()->removeFromSuperview();
            content_->endAppearanceTransition();
        }
        content_ = std::move(content);
        if (content_) {
            content_->beginAppearanceTransition(true, false);
            panel_->contentArea().addSubview(content_->view());
            // The layout runs before the appearance ends. With animation the new content is told
            // it has appeared without waiting for the panel to reach its size.
            layout(animated);
            content_->endAppearanceTransition();
        }
        return;
    }
    content_ = std::move(content);
}

void PopoverController::setPopoverContentSize(Size size, bool animated) {
    // Kept for the next presentation when nothing is shown. An empty size hands the choice back to
    // the content view.
    contentSize_ = size;
    if (visible_) layout(animated);
}

void PopoverController::setPassthroughViews(const std::vector<std::shared_ptr<View>>& views) {
    // The views are held weakly, so being on this list does not keep them alive.
    passthrough_.clear();
    for (const auto& v : views) passthrough_.push_back(v);
}

std::vector<std::shared_ptr<View>> PopoverController::passthroughViews() const {
    std::vector<std::shared_ptr<View>> views;
    for (const auto& weak : passthrough_)
        if (auto v = weak.lock()) views.push_back(std::move(v));
    return views;
}

Size PopoverController::wantedContentSize() const {
    Size size = kFallbackContentSize;
    if (!contentSize_.isEmpty()) size = contentSize_;
    else if (content_ && content_->isViewLoaded() && !content_->view()->bounds().size.isEmpty())
        size = content_->view()->bounds().size;
    // A refusal line shows under the content: the panel grows by it, and
    // widens where its words would read a word a line (as every note reads,
    // TypingNote::ReadsWhole), as far as a phone's width allows.
    if (!keyNote_.empty())
        while (size.width < kWidestForNote && !TypingNote::WordsAtWidth(keyNote_, noteFont(), size.width).readsWhole)
            size.width = std::min(kWidestForNote, size.width + 10);
    // The height is measured after the widening, since the width decides how many lines the words
    // take. A width of 200 is tried at 210, 220 and so on until the words read well or 290 is
    // reached; a width already above that stays.
    return Size(size.width, size.height + noteHeight(size.width));
}

// The result holds for this width alone, so it has to be asked again when placement makes the
// content narrower.
double PopoverController::noteHeight(double width) const {
    return keyNote_.empty() ? 0 : TypingNote::WordsAtWidth(keyNote_, noteFont(), width).height;
}

// Goes through the window's views from the front, skipping the keyboard and those that cannot be
// seen or touched. The first one left decides: if it belongs to no popover, the result is null
// even when a popover lies further back.
PopoverController* PopoverController::inFront(const Window& window) {
    const View* keyboard = Keyboard::visibleView(window);
    const auto& views = window.subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const View& view = **it;
        if (&view == keyboard || view.isHidden() || view.alpha() <= 0 || !view.isUserInteractionEnabled()) continue;
        for (PopoverController* popover : shownPopovers())
            if (popover->ownsWindowView(&view)) return popover;
        return nullptr;
    }
    return nullptr;
}

bool PopoverController::ownsWindowView(const View* view) const {
    // The test of view matters: before the first presentation shield_ and panel_ are null, and a
    // null view would match them.
    return visible_ && view && (view == shield_.get() || view == panel_.get());
}

// Walks up from the view, so anything inside a pass-through view counts as well.
bool PopoverController::passesTouchesTo(const View* view) const {
    for (const auto& weak : passthrough_)
        if (auto through = weak.lock())
            for (const View* v = view; v; v = v->superview())
                if (v == through.get()) return true;
    return false;
}

void PopoverController::refuseTypedKey() {
    if (!visible_ || !panel_) return;
    std::string words = popoverKeyNoteWords()();
    // Further refused keys with the same words change nothing, so the layout is not repeated.
    if (words == keyNote_) return;
    // The words are stored before layout runs, because both the wanted size and the note's height
    // are measured from keyNote_.
    keyNote_ = std::move(words);
    panel_->note().setText(keyNote_);
    panel_->note().setHidden(keyNote_.empty());
    layout(false);
}

std::string PopoverController::keyNote() const { return keyNote_; }

void PopoverController::setKeyNoteWords(std::function<std::string()> words) {
    // An empty function brings the English words back, so there is something to call at each
    // refusal.
    popoverKeyNoteWords() = words ? std::move(words) : [] { return std::string(kEnglishKeyNote); };
}

void PopoverController::presentPopoverFromRect(const Rect& rect, View* view, unsigned directions, bool animated) {
    if (!view || !view->window() || !content_) return;
    Window* window = view->window();
    // The anchor is held weakly. If it goes away, layout finds nothing to point at and leaves the
    // panel where it is.
    anchorView_ = view->weak_from_this();
    anchorRect_ = rect;
    directions_ = directions;
    // Read before visible_ is set below. Presenting a popover that is already shown moves it and
    // sends no second round of appearance calls.
    const bool wasVisible = visible_;
    // A fade-out may still be running, and its completion would remove the views that are put back
    // here.
    ++*generation_;
    if (!panel_) {
        shield_ = std::make_shared<Shield>(window->bounds(), *this);
        panel_ = std::make_shared<Panel>();
    }
    // The shield goes first and the panel second, so the panel ends up in front and gets its own
    // touches.
    for (const std::shared_ptr<View>& v : {std::static_pointer_cast<View>(shield_), std::static_pointer_cast<View>(panel_)}) {
        if (v->superview() != window) {
            v->removeFromSuperview();
            window->addSubview(v);
        } else {
            window->bringSubviewToFront(v.get());
        }
    }
    shield_->setFrame(window->bounds());
    visible_ = true;
    if (std::find(shownPopovers().begin(), shownPopovers().end(), this) == shownPopovers().end())
        shownPopovers().push_back(this);
    // A dismissal turns this off for the fade, and the same panel is used again.
    panel_->setUserInteractionEnabled(true);
    if (!wasVisible) {
        // Size the content for the popover before it is told it appears.
        keyNote_.clear();
        panel_->note().setHidden(true);
        const auto p = place(view->convertRect(rect, nullptr), wantedContentSize(), directions_, placingArea(*window, keepsClearOfTopInset_));
        content_->view()->setFrame(Rect(0, 0, p.contentSize.width, p.contentSize.height));
        content_->beginAppearanceTransition(true, animated);
        panel_->contentArea().addSubview(content_->view());
    }
    // The shape is set without animation even when the popover fades in, so the panel does not
    // slide over from its last place.
    layout(false);
    if (wasVisible) return;
    if (!animated) {
        panel_->setAlpha(1);
        content_->endAppearanceTransition();
        return;
    }
    panel_->setAlpha(0);
    // The content is told it has appeared when the fade ends. The counter is held weakly, so the
    // check also works after the controller is gone.
    std::weak_ptr<int> alive = generation_;
    const int generation = *generation_;
    auto content = content_;
    auto panel = panel_;
    View::animate(kFadeSeconds, [panel] { panel->setAlpha(1); },
                  [alive, generation, content](bool) {
                      auto g = alive.lock();
                      if (!g || *g != generation) return;
                      content->endAppearanceTransition();
                  });
}

void PopoverController::layout(bool animated) {
    auto anchor = anchorView_.lock();
    // Without an anchor in a window there is no target, and the panel keeps its last shape.
    if (!panel_ || !anchor || !anchor->window()) return;
    Window* window = anchor->window();
    const Rect target = anchor->convertRect(anchorRect_, nullptr);
    const Rect area = placingArea(*window, keepsClearOfTopInset_);
    Placement p = place(target, wantedContentSize(), directions_, area);
    // A refusal line that would read a word a line in the room the side
    // asked for leaves takes a side where it reads.
    const auto reads = [this](const Placement& at) {
        return TypingNote::WordsAtWidth(keyNote_, noteFont(), at.contentSize.width).readsWhole;
    };
    // The other placement is taken just when the words read well in it. If they do not, the
    // directions the caller asked for stand.
    if (!keyNote_.empty() && !reads(p))
        if (Placement other = place(target, wantedContentSize(), kPopoverArrowDirectionAny, area); reads(other)) p = other;
    arrow_ = p.arrow;
    // The content keeps what the refusal line leaves it.
    const double note = noteHeight(p.contentSize.width);
    // The placement is captured by value because an animation may use it after this method has
    // returned.
    auto apply = [this, p, note] { panel_->setShape(p.panel, p.arrowTip, p.arrow, note); };
    if (animated)
        View::animate(kFadeSeconds, apply);
    else
        apply();
}

Rect PopoverController::popoverFrame() const {
    if (!visible_ || !panel_) return Rect::null();
    return panel_->frame().insetBy(kArrowLength, kArrowLength);
}

Rect PopoverController::contentFrame() const {
    if (!visible_ || !panel_) return Rect::null();
    // This is the content's part of the body, without the border and without the refusal line.
    return panel_->contentArea().convertRect(panel_->contentArea().bounds(), nullptr);
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    if (!visible_) return;
    // Cleared before the content is called, so a second dismissal from inside those calls returns
    // at once.
    visible_ = false;
    keyNote_.clear();
    std::erase(shownPopovers(), this);
    const int generation = ++*generation_;
    // Held here so that the closing call goes to the controller that got the opening one, even if
    // the content is replaced during the fade.
    auto content = content_;
    if (content) content->beginAppearanceTransition(false, animated);
    if (!animated) {
        removeViews();
        if (content) content->endAppearanceTransition();
        return;
    }
    std::weak_ptr<int> alive = generation_;
    auto panel = panel_;
    View::animate(kFadeSeconds, [panel] { panel->setAlpha(0); },
                  [this, alive, generation, content](bool) {
                      auto g = alive.lock();
                      // If the popover was shown again during the fade, its views are in use and
                      // must stay. The check also comes before anything that needs this object.
                      if (!g || *g != generation) return;
                      removeViews();
                      if (content) content->endAppearanceTransition();
                  });
    // The shield goes at once: touches reach the screen while the panel fades.
    if (shield_) shield_->removeFromSuperview();
    if (panel_) panel_->setUserInteractionEnabled(false);
}

// Handles a dismissal by the user, the one case here where the delegate is asked and told. Without
// a delegate the popover simply goes. The delegate hears of it as soon as the fade has started,
// not when it ends.
void PopoverController::touchedOutside() {
    if (!visible_) return;
    if (delegate_ && !delegate_->popoverControllerShouldDismissPopover(*this)) return;
    dismissPopoverAnimated(true);
    if (delegate_) delegate_->popoverControllerDidDismissPopover(*this);
}

void PopoverController::removeViews() {
    // The content's view may have been moved elsewhere in the meantime, so it is taken out just
    // when it still sits in this panel.
    if (content_ && content_->isViewLoaded() && panel_ && content_->view()->superview() == &panel_->contentArea())
        content_->view()->removeFromSuperview();
    // The shield and the panel leave the window but are kept, and the next presentation uses them
    // again.
    if (shield_) {
        shield_->removeFromSuperview();
    }
    if (panel_) panel_->removeFromSuperview();
}

}  // namespace ui
