/*
 * Shows a strip of edit commands with an arrow pointing at a target rectangle. setMenuVisible()
 * asks the responder chain which commands apply, then build() turns them into buttons, places the
 * strip in the target's window and attaches a recognizer that closes it on a touch elsewhere. A
 * tapped button goes to perform(), which hides the strip and hands the action to its responder.
 * Showing and hiding each advance a shared generation number, and delayed work compares it with
 * the number it captured, so an old close or fade cannot remove a newer menu. The target has to be
 * set, and in a window, before the menu can show.
 */
#include "ui/menu_controller.h"

#include <algorithm>

#include "foundation/run_loop.h"
#include "graphics/text_metrics.h"
#include "ui/button.h"
#include "ui/gesture_recognizer.h"
#include "ui/window.h"

namespace ui {

namespace {

// build() both measures the titles and sets the buttons with this font; the two must stay the same
// or titles will not match their button widths.
const Font kItemFont = Font::boldSystem(14);
constexpr double kItemPadding = 12;
constexpr double kCornerRadius = 7;
constexpr double kArrowBase = 18;
constexpr double kScreenMargin = 4;

struct StandardCommand {
    std::string_view title;
    std::string_view action;
};
// The order here is the order on the strip, and the items from setMenuItems() follow after these.
constexpr StandardCommand kStandardCommands[] = {
    {"Cut", kActionCut}, {"Copy", kActionCopy}, {"Select", kActionSelect},
    {"Select All", kActionSelectAll}, {"Paste", kActionPaste},
};

}  // namespace

// ---- the strip -----------------------------------------------------------------

class MenuController::Strip : public View {
public:
    // The body and the arrow leave parts of the frame unpainted, so the view must not be opaque or
    // have a background.
    Strip() {
        View::setBackgroundColor(std::nullopt);
        setOpaque(false);
    }

    // arrowX is in the strip's own coordinates. arrowDown means the strip sits above its target,
    // with the arrow below the body.
    void setShape(double arrowX, bool arrowDown) {
        arrowX_ = arrowX;
        arrowDown_ = arrowDown;
        setNeedsDisplay();
    }
    // The frame is kHeight + kArrowLength high. The body takes the part away from the arrow, so it
    // starts at 0 when the arrow points down and at kArrowLength when it points up.
    Rect body() const {
        return Rect(0, arrowDown_ ? 0 : kArrowLength, bounds().width(), kHeight);
    }

    // Escape on the desktop closes the menu, as a touch elsewhere does.
    bool keyDown(const KeyPress& key) override {
        // Only a plain Escape closes the menu; with a modifier held it goes on to the usual
        // handling.
        if (key.key != Key::Escape || key.modifiers != 0) return View::keyDown(key);
        MenuController::sharedMenuController().setMenuVisible(false, true);
        return true;
    }

    // The arrow counts as its whole bounding rectangle, but the empty space beside it is outside.
    // Watcher uses the same test, so a touch in that space closes the menu.
    bool pointInside(Point p, const Event*) const override {
        return body().contains(p) ||
               Rect(arrowX_ - kArrowBase / 2, arrowDown_ ? kHeight : 0, kArrowBase, kArrowLength).contains(p);
    }

    void draw(gfx::Context& ctx, const Rect&) override {
        // Half a unit of inset keeps the 1-wide border, which is centred on its path, inside the
        // body.
        const Rect b = body().insetBy(0.5, 0.5);
        auto outline = [&] {
            ctx.beginPath();
            ctx.addRoundedRect(b, kCornerRadius);
            // The arrow's base lies 1 inside the body's edge so that the two shapes overlap and
            // leave no gap between them.
            const double edge = arrowDown_ ? b.maxY() - 1 : b.minY() + 1;
            ctx.moveTo({arrowX_ - kArrowBase / 2, edge});
            ctx.lineTo({arrowX_, arrowDown_ ? bounds().maxY() : 0});
            ctx.lineTo({arrowX_ + kArrowBase / 2, edge});
            ctx.closePath();
        };
        // Saving and restoring confines the shadow to this fill; the gloss, border and separators
        // would otherwise cast it as well.
        ctx.save();
        ctx.setShadow({0, 2}, 5, Color(0, 0, 0, 0.45));
        outline();
        ctx.setFillColor(Color::rgb255(28, 28, 30, 0.94));
        ctx.fillPath();
        ctx.restore();
        // Glossy upper half.
        ctx.save();
        ctx.beginPath();
        ctx.addRoundedRect(b, kCornerRadius);
        ctx.clip();
        // The highlight falls to zero between 0.5 and 0.51, which makes a sharp edge at
        // mid-height. The clip above keeps it within the rounded body and off the arrow.
        ctx.drawLinearGradient(gfx::Gradient{{0, Color(1, 1, 1, 0.32)}, {0.5, Color(1, 1, 1, 0.1)},
                                             {0.51, Color(1, 1, 1, 0)}, {1, Color(1, 1, 1, 0.04)}},
                               {0, b.minY()}, {0, b.maxY()});
        ctx.restore();
        ctx.beginPath();
        ctx.addRoundedRect(b, kCornerRadius);
        ctx.setStrokeColor(Color(0, 0, 0, 0.8));
        ctx.setLineWidth(1);
        ctx.strokePath();
        // Separators between the commands.
        for (size_t i = 1; i < subviews().size(); ++i) {
            // Each button but the first gets a dark line just left of its edge and a light one
            // just right of it: for a button at 65 these cover 64 to 65 and 65 to 66.
            const double x = subviews()[i]->frame().minX();
            ctx.setFillColor(Color(0, 0, 0, 0.7));
            ctx.fillRect(Rect(x - 1, b.minY() + 1, 1, b.height() - 2));
            ctx.setFillColor(Color(1, 1, 1, 0.22));
            ctx.fillRect(Rect(x, b.minY() + 1, 1, b.height() - 2));
        }
    }

private:
    double arrowX_ = 0;
    bool arrowDown_ = true;
};

// ---- closing on a touch elsewhere ---------------------------------------------

// Watches every touch of the window without taking any: a touch that starts
// off the strip closes the menu, and goes on to its view as usual.
class MenuController::Watcher : public GestureRecognizer {
public:
    explicit Watcher(MenuController& menu) : menu_(menu) {
        // With both settings off, the touch still reaches the view under it without delay or
        // cancellation.
        setCancelsTouchesInView(false);
        setDelaysTouchesBegan(false);
    }

protected:
    void touchesBegan(const TouchList& touches, const Event&) override {
        const auto strip = menu_.strip_;
        for (const auto& touch : touches) {
            if (strip && strip->window() && strip->pointInside(touch->locationInView(strip.get()), nullptr)) continue;
            // Not from inside the window's touch delivery: the window is
            // walking its recognizers right now.
            std::weak_ptr<int> alive = menu_.generation_;
            // The posted close runs only if the controller still exists and the menu is the one
            // that was touched. If the number was 4 and the menu is rebuilt before the block runs,
            // it reads 5 and the new menu stays open.
            const int generation = *menu_.generation_;
            MenuController* menu = &menu_;
            foundation::RunLoop::main().post([menu, alive, generation] {
                auto g = alive.lock();
                if (g && *g == generation) menu->setMenuVisible(false, true);
            });
            return;
        }
    }

private:
    MenuController& menu_;
};

// ---- the controller --------------------------------------------------------------

MenuController& MenuController::sharedMenuController() {
    // Allocated once and not deleted, so no destructor runs for it at exit while other code might
    // still use it.
    static auto* menu = new MenuController();
    return *menu;
}

MenuController::MenuController() = default;
MenuController::~MenuController() = default;

void MenuController::setMenuItems(std::vector<MenuItem> items) {
    items_ = std::move(items);
    if (visible_) update();
}

// The view is held weakly, so the menu does not keep it alive. With a null or destroyed view no
// commands are found, and a visible menu closes at once.
void MenuController::setTargetRect(const Rect& rect, View* view) {
    targetRect_ = rect;
    targetView_ = view ? view->weak_from_this() : std::weak_ptr<View>();
    if (visible_) update();
}

std::vector<MenuController::Command> MenuController::availableCommands() const {
    auto target = targetView_.lock();
    if (!target || !target->window()) return {};
    // The chain starts at the first responder, which need not be the target view; the target
    // stands in only when there is none.
    Responder* first = target->window()->firstResponder();
    if (!first) first = target.get();
    std::vector<MenuItem> candidates;
    for (const auto& s : kStandardCommands) candidates.push_back({std::string(s.title), std::string(s.action)});
    candidates.insert(candidates.end(), items_.begin(), items_.end());

    std::vector<Command> commands;
    for (const auto& item : candidates) {
        // The first responder able to judge the action decides.
        for (Responder* r = first; r; r = r->nextResponder()) {
            const auto* judge = dynamic_cast<const EditActionTarget*>(r);
            if (!judge) continue;
            // The search stops at the first EditActionTarget even when it refuses. If a text view
            // declines Paste, Paste is left out although a responder further up might accept it.
            if (judge->canPerformAction(item.action, this)) commands.push_back({item, r});
            break;
        }
    }
    return commands;
}

void MenuController::setMenuVisible(bool visible, bool animated) {
    if (!visible) {
        hide(animated);
        return;
    }
    auto commands = availableCommands();
    // Nothing to offer, or a target outside any window, closes the menu instead of showing an
    // empty strip.
    if (commands.empty()) {
        hide(false);
        return;
    }
    const bool wasVisible = visible_;
    build(commands);
    if (!strip_->window()) return;
    visible_ = true;
    // Only a menu that was hidden fades in; rebuilding a visible one must not make it blink.
    if (animated && !wasVisible) {
        strip_->setAlpha(0);
        auto strip = strip_;
        View::animate(kFadeSeconds, [strip] { strip->setAlpha(1); });
    } else {
        // An earlier fade-out may have left the strip at alpha 0, so it is set even without
        // animation.
        strip_->setAlpha(1);
    }
}

void MenuController::update() {
    if (!visible_) return;
    setMenuVisible(true, false);
}

void MenuController::build(const std::vector<Command>& commands) {
    auto target = targetView_.lock();
    Window* window = target ? target->window() : nullptr;
    if (!window) return;
    // Advancing the number first makes a running fade-out's completion and any posted close stale,
    // so neither takes away the strip being rebuilt.
    ++*generation_;
    shown_ = commands;
    if (!strip_) strip_ = std::make_shared<Strip>();
    strip_->removeAllAnimations();
    // Loops over a copy, because removing a view changes the strip's own list of subviews.
    for (auto sub : std::vector(strip_->subviews())) sub->removeFromSuperview();

    // One button per command, as wide as its title.
    double x = 0;
    for (const auto& command : commands) {
        // Rounding up keeps button edges on whole units: a title 40.2 wide gives 41 + 24 = 65.
        const double width = std::ceil(gfx::defaultTextMetrics().measureLine(command.item.title, kItemFont).width) +
                             2 * kItemPadding;
        auto button = Button::create(ButtonType::Custom, Rect(x, 0, width, kHeight));
        button->setTitle(command.item.title, kControlStateNormal);
        button->setTitleColor(Color::whiteColor(), kControlStateNormal);
        button->setTitleColor(Color::white(0.7), kControlStateHighlighted);
        button->titleLabel()->setFont(kItemFont);
        button->setShowsTouchWhenHighlighted(true);
        const std::string action = command.item.action;
        // The handler keeps its own copy of the action and looks up the responder when tapped, so
        // it does not hold a responder pointer that could go stale.
        button->addTarget(this, [this, action](Control& sender, const Event*) { perform(action, sender); },
                          kControlEventTouchUpInside);
        strip_->addSubview(button);
        x += width;
    }
    const double width = x;

    // Above the target when there is room, else below; slid to stay on screen.
    const Rect t = target->convertRect(targetRect_, nullptr);
    const Rect screen = window->bounds();
    arrowDown_ = t.minY() - kArrowLength - kHeight >= screen.minY() + kScreenMargin;
    // Centred on the target, then kept 4 from the sides. A strip 200 wide over a target centred at
    // 40 would start at -60 and moves to 4. The inner max keeps the clamp's limits in order when
    // the strip is wider than the window; it then starts at the left margin.
    const double left = std::clamp(t.midX() - width / 2, screen.minX() + kScreenMargin,
                                   std::max(screen.minX() + kScreenMargin, screen.maxX() - kScreenMargin - width));
    const double top = arrowDown_ ? t.minY() - kArrowLength - kHeight : t.maxY();
    strip_->setFrame(Rect(left, top, width, kHeight + kArrowLength));
    const double bodyTop = arrowDown_ ? 0 : kArrowLength;
    // The buttons get their final height position only now, since their widths had to be summed
    // before the side of the arrow was settled.
    for (auto& b : strip_->subviews()) b->setFrame(Rect(b->frame().minX(), bodyTop, b->frame().width(), kHeight));
    // 7 + 9 = 16 keeps the arrow's base clear of the rounded corners. On a strip 200 wide a target
    // at 6 puts the arrow at 16; on one only 20 wide both limits become 10 and the arrow sits in
    // the middle.
    const double keep = kCornerRadius + kArrowBase / 2;
    strip_->setShape(std::clamp(t.midX() - left, std::min(keep, width / 2), std::max(width / 2, width - keep)),
                     arrowDown_);

    // The strip is reused, so it has to move when the target is now in another window.
    if (strip_->superview() != window) {
        strip_->removeFromSuperview();
        window->addSubview(strip_);
    } else {
        window->bringSubviewToFront(strip_.get());
    }
    if (!watcher_) watcher_ = std::make_shared<Watcher>(*this);
    // One watcher serves every showing. It leaves the old window before joining the new one, and
    // the check below avoids adding it twice when the menu is rebuilt in the same window.
    if (auto watched = watchedWindow_.lock(); watched && watched.get() != window)
        watched->removeGestureRecognizer(watcher_.get());
    if (watchedWindow_.lock().get() != window) {
        window->addGestureRecognizer(watcher_);
        watchedWindow_ = window->weak_from_this();
    }
}

void MenuController::hide(bool animated) {
    // A strip that is still fading out has visible_ false but a superview, so it passes this check
    // and hide(false) can cut the fade short.
    if (!visible_ && !(strip_ && strip_->superview())) return;
    visible_ = false;
    shown_.clear();
    const int generation = ++*generation_;
    // The watcher goes at once, not after the fade, since the menu already counts as closed.
    if (auto watched = watchedWindow_.lock()) watched->removeGestureRecognizer(watcher_.get());
    watchedWindow_.reset();
    if (!strip_) return;
    if (!animated) {
        strip_->removeAllAnimations();
        strip_->removeFromSuperview();
        return;
    }
    auto strip = strip_;
    std::weak_ptr<int> alive = generation_;
    // The completion removes the strip only if nothing was shown or hidden since; otherwise the
    // strip may be in use again. Capturing it shared keeps it alive through the animation.
    View::animate(kFadeSeconds, [strip] { strip->setAlpha(0); },
                  [strip, alive, generation](bool) {
                      auto g = alive.lock();
                      if (g && *g == generation) strip->removeFromSuperview();
                  });
}

void MenuController::perform(const std::string& action, Control& sender) {
    // Ask again: the responder that offered the command may be gone by now.
    Responder* performer = nullptr;
    for (const auto& command : availableCommands())
        if (command.item.action == action) performer = command.performer;
    // Holds the button through the action, which may show another menu and so drop the strip's old
    // buttons.
    auto keep = sender.shared_from_this();
    // Hiding comes before the action, so a menu the action itself opens is not closed here. If no
    // responder accepts the action any more, the menu just closes.
    hide(true);
    if (performer) performer->handleAction(action, &sender);
}

std::vector<MenuItem> MenuController::visibleItems() const {
    std::vector<MenuItem> items;
    if (!visible_) return items;
    for (const auto& c : shown_) items.push_back(c.item);
    return items;
}

// The strip is a direct subview of the window, so the frame is in the window's coordinates; a
// hidden menu gives a null rectangle, even during its fade.
Rect MenuController::menuFrame() const {
    if (!visible_ || !strip_) return Rect::null();
    return strip_->frame();
}

// build() adds one button per entry of shown_ in the same order, so the indices match; adding
// other subviews to the strip would break this. With duplicate actions the first button is
// returned.
Button* MenuController::buttonForAction(std::string_view action) const {
    if (!visible_ || !strip_) return nullptr;
    for (size_t i = 0; i < shown_.size() && i < strip_->subviews().size(); ++i)
        if (shown_[i].item.action == action) return dynamic_cast<Button*>(strip_->subviews()[i].get());
    return nullptr;
}

}  // namespace ui
