/*
 * Shows a message panel with buttons over a dimmed key window and reports which button closed it.
 * Showing builds the button views, sizes the panel and puts it inside a dimming overlay; a press
 * or a direct dismissal then fades the overlay and ends in finishDismiss, which tells either the
 * completion block or the delegate. Alerts on screen form a stack: a new one hides the overlays
 * below it, and closing it uncovers the newest one left. Measuring and layout add up the same
 * heights separately, so a change to spacing has to reach both.
 */
#include "ui/alert_view.h"

#include <algorithm>
#include <cmath>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "overlay_panels.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window.h"

namespace ui {

namespace {
constexpr double kMargin = 10;      // room around the panel for its shadow
constexpr double kSidePadding = 11;
constexpr double kAlertTopPadding = 16;
constexpr double kAlertBottomPadding = 15;
constexpr double kTextGap = 6;
constexpr double kButtonsGap = 16;  // between the texts and the buttons
constexpr double kAlertButtonGap = 7;
constexpr double kAlertCancelGap = 8;    // extra room above a stacked cancel button
const Font kAlertTitleFont = Font::boldSystem(18);
const Font kMessageFont = Font::system(16);
const Font kKeyNoteFont = Font::italicSystem(14);

// Bare pointers to the constructed alerts, kept so that a dying delegate can be cleared from them.
// The constructor adds an alert and the destructor takes it off.
std::vector<AlertView*>& liveAlerts() {
    static std::vector<AlertView*> alerts;
    return alerts;
}

// Alerts on screen, oldest first; only the last one shows.
panels::ShownPanels& shownAlerts() {
    static panels::ShownPanels alerts;
    return alerts;
}

// The function that words the note for a refused key; it starts as the English one and can be
// replaced for other languages.
AlertView::KeyNoteWords& keyNoteWords() {
    static AlertView::KeyNoteWords words = &AlertView::englishKeyNote;
    return words;
}

std::shared_ptr<Label> makeLabel(const Font& font) {
    auto label = std::make_shared<Label>();
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setFont(font);
    label->setTextColor(Color::whiteColor());
    label->setShadowColor(Color(0, 0, 0, 0.6));
    label->setShadowOffset({0, -1});
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::WordWrap);
    return label;
}

double textHeight(const std::string& text, const Font& font, double width) {
    // Empty text has no height at all, which is what makes the gaps beside it drop out of the
    // sums.
    if (text.empty()) return 0;
    return std::ceil(
        gfx::measureText(gfx::defaultTextMetrics(), text, font, Size(width, 1e6), LineBreakMode::WordWrap).height);
}

// The whole alert's height, its margins included, for texts that high.
double alertHeight(double th, double mh, int buttons, bool sideBySide, bool hasCancel, double nh = 0) {
    // The gap between the texts counts only when both have a height. With a title of 22, a message
    // of 40 and two buttons in one row this gives 10 + 16 + 22 + 6 + 40 + 16 + 15 + 10 = 135 plus
    // one button height.
    double h = kMargin + kAlertTopPadding;
    h += th + (th > 0 && mh > 0 ? kTextGap : 0) + mh;
    if (nh > 0) h += kTextGap + nh;
    if (buttons > 0) {
        h += kButtonsGap;
        const double button = AlertView::kButtonHeight;
        // A stack of n buttons has n - 1 gaps, and a cancel button among others adds its extra
        // room: three buttons with a cancel take three heights plus 14 + 8.
        if (sideBySide)
            h += button;
        else
            h += buttons * button + (buttons - 1) * kAlertButtonGap + (hasCancel && buttons > 1 ? kAlertCancelGap : 0);
    }
    return h + kAlertBottomPadding + kMargin;
}

// The message's height on screen: all of it, unless the alert would then
// be taller than the window (a long path on the small screen), when the
// message gets the room left and its text shrinks into it; the buttons
// stay on screen.
double shownMessageHeight(double th, double mh, int buttons, bool sideBySide, bool hasCancel, const Window* window) {
    if (!window || mh <= 0) return mh;
    const double over = alertHeight(th, mh, buttons, sideBySide, hasCancel) - window->bounds().height();
    if (over <= 0) return mh;
    // The message gives up the excess, rounded up: 300 high and 50.5 over leaves 249. It keeps at
    // least 21, about one line of its font (16 * 1.3 rounded up), even if the alert then still
    // overruns the window.
    return std::max(std::ceil(kMessageFont.size * 1.3), mh - std::ceil(over));
}

}  // namespace

// A delegate clears itself from the live alerts as it dies, so alerts may hold it as a plain
// pointer and need no call from its owner first.
AlertViewDelegate::~AlertViewDelegate() {
    for (AlertView* alert : liveAlerts())
        if (alert->delegate_ == this) alert->delegate_ = nullptr;
}

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Rect(0, 0, kWidth + 2 * kMargin, 120)),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(delegate) {
    liveAlerts().push_back(this);
    setOpaque(false);
    // The cancel button, when there is one, takes index 0 and pushes the others to start at 1.
    // Views stay null until buildButtons runs.
    if (cancelButtonTitle) {
        buttons_.push_back({std::move(*cancelButtonTitle), nullptr});
        cancelIndex_ = 0;
    }
    for (auto& t : otherButtonTitles) buttons_.push_back({std::move(t), nullptr});
    titleLabel_ = makeLabel(kAlertTitleFont);
    messageLabel_ = makeLabel(kMessageFont);
    // Only a message too long for the window shrinks (see shownMessageHeight).
    messageLabel_->setAdjustsFontSizeToFitWidth(true);
    messageLabel_->setMinimumFontSize(10);
    keyNoteLabel_ = makeLabel(kKeyNoteFont);
    keyNoteLabel_->setHidden(true);
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    addSubview(titleLabel_);
    addSubview(messageLabel_);
    addSubview(keyNoteLabel_);
}

// Without this a delegate destroyed later would write through a pointer to a dead alert.
AlertView::~AlertView() {
    auto& live = liveAlerts();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void AlertView::setTitle(std::string title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
    // A hidden alert needs no sizing here, since show sizes it anyway.
    if (visible_) sizeToFit();
    setNeedsLayout();
}

void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    messageLabel_->setText(message_);
    if (visible_) sizeToFit();
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back({std::move(title), nullptr});
    // While the alert is up, show has already built its buttons, so the new one needs its view and
    // room now.
    if (visible_) {
        buildButtons();
        sizeToFit();
    }
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[index].title : std::string();
}

// The lowest index that is not the cancel button, or -1 when there is none.
int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) return i;
    return -1;
}

// The button that Return and Escape stand for: a lone button whatever its role, otherwise the
// cancel button. The result is negative when several buttons have no cancel among them.
int AlertView::keyButtonIndex() const {
    if (numberOfButtons() == 1) return 0;
    return cancelIndex_;
}

std::string AlertView::englishKeyNote(const std::optional<std::string>& keyButton) {
    if (!keyButton) return "Answer this message first: tap one of its buttons.";
    return "Answer this message first: tap a button, or Return or Escape for \u201C" + *keyButton + "\u201D.";
}

// An empty function brings back the English wording, so the stored one can be called without a
// test.
void AlertView::setKeyNoteWords(KeyNoteWords words) {
    keyNoteWords() = words ? std::move(words) : KeyNoteWords(&AlertView::englishKeyNote);
}

// Answers a key the alert does not take by showing a note under the message that names the key
// button, if there is one.
void AlertView::refuseTypedKey() {
    const int index = keyButtonIndex();
    std::string note = keyNoteWords()(index >= 0 ? std::optional<std::string>(buttonTitleAtIndex(index)) : std::nullopt);
    // Further refused keys give the same words and stop here, without another layout.
    if (note == keyNote_) return;
    keyNote_ = std::move(note);
    keyNoteLabel_->setText(keyNote_);
    keyNoteLabel_->setHidden(keyNote_.empty());
    if (!visible_) return;
    // The panel grows by the note and stays in the middle of the window.
    const Point centre = center();
    sizeToFit();
    setCenter(centre);
    setNeedsLayout();
    // Called directly so that the note has its frame at once and not after a later layout pass.
    layoutSubviews();
    setNeedsDisplay();
}

// Null for an index out of range and for a button whose view is not built yet.
View* AlertView::buttonView(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[index].view.get() : nullptr;
}

bool AlertView::sideBySide() const {
    // One button, or three and more, always stack.
    if (buttons_.size() != 2) return false;
    // Two buttons share a row only when each title shows whole on its half
    // ("Keep editing" and German titles do not): otherwise they stack, each
    // the panel's width, and no title is cut to "Keep\u2026ting".
    const double half = (kWidth - 2 * kSidePadding - kAlertButtonGap) / 2 - 2 * panels::kTitleSideMargin;
    // Both titles are measured in the normal button's font, the cancel button's included.
    const Font font = panels::titleFont(panels::ButtonKind::AlertNormal);
    return std::all_of(buttons_.begin(), buttons_.end(), [&](const Entry& b) {
        return gfx::defaultTextMetrics().measureLine(b.title, font).width <= half;
    });
}

// Runs at each show and after a button is added to a visible alert; the index alone decides which
// button gets the cancel look.
void AlertView::buildButtons() {
    panels::makeMissingButtons(*this, buttons_, [this](int i) {
        return i == cancelIndex_ ? panels::ButtonKind::AlertCancel : panels::ButtonKind::AlertNormal;
    });
}

// The offered size is ignored: the width is fixed and the height follows from the texts, the
// buttons and the window.
Size AlertView::sizeThatFits(Size) const {
    double inner = kWidth - 2 * kSidePadding;
    double th = textHeight(title_, kAlertTitleFont, inner), mh = textHeight(message_, kMessageFont, inner);
    // Before show has added the alert to a window, the key window supplies the height limit.
    const Window* w = window() ? window() : Window::keyWindow();
    const double nh = textHeight(keyNote_, kKeyNoteFont, inner);
    // The note is counted as part of the message, gap included, so both share one limit: a message
    // of 100 and a note of 20 go in as 126.
    mh = shownMessageHeight(th, mh + (nh > 0 ? kTextGap + nh : 0), numberOfButtons(), sideBySide(), cancelIndex_ >= 0, w);
    return {kWidth + 2 * kMargin, std::ceil(alertHeight(th, mh, numberOfButtons(), sideBySide(), cancelIndex_ >= 0))};
}

// Places everything from the top down with a running y, using the same gaps as alertHeight; a gap
// changed in one place has to change in the other.
void AlertView::layoutSubviews() {
    double inner = kWidth - 2 * kSidePadding;
    double x = kMargin + kSidePadding;
    double y = kMargin + kAlertTopPadding;
    double th = textHeight(title_, kAlertTitleFont, inner), mh = textHeight(message_, kMessageFont, inner);
    const Window* w = window() ? window() : Window::keyWindow();
    // The note under the message keeps its whole height; a message too long
    // for the window gives up the room.
    const double nh = textHeight(keyNote_, kKeyNoteFont, inner), noteRoom = nh > 0 ? kTextGap + nh : 0;
    // Taking the note's room off again puts the whole cut on the message. With a message of 300, a
    // note of 20 and an alert 50 too tall, 326 shrinks to 276 and the message gets 250.
    mh = std::max(0.0, shownMessageHeight(th, mh + noteRoom, numberOfButtons(), sideBySide(), cancelIndex_ >= 0, w) -
                           noteRoom);
    titleLabel_->setFrame(Rect(x, y, inner, th));
    y += th + (th > 0 && mh > 0 ? kTextGap : 0);
    messageLabel_->setFrame(Rect(x, y, inner, mh));
    y += mh;
    if (nh > 0) {
        keyNoteLabel_->setFrame(Rect(x, y + kTextGap, inner, nh));
        y += noteRoom;
    }
    y += kButtonsGap;
    if (sideBySide()) {
        // Cancel on the left.
        int left = cancelIndex_ >= 0 ? cancelIndex_ : 0, right = 1 - left;
        double w = (inner - kAlertButtonGap) / 2;
        // The views may still be null, since a layout can be asked for before show builds them.
        if (buttons_[left].view) buttons_[left].view->setFrame(Rect(x, y, w, kButtonHeight));
        if (buttons_[right].view) buttons_[right].view->setFrame(Rect(x + w + kAlertButtonGap, y, w, kButtonHeight));
        return;
    }
    // The other buttons go first in index order and cancel is held back for the bottom, although
    // its index is 0 when the constructor made it.
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex_) continue;
        if (buttons_[i].view) buttons_[i].view->setFrame(Rect(x, y, inner, kButtonHeight));
        y += kButtonHeight + kAlertButtonGap;
    }
    if (cancelIndex_ >= 0 && buttons_[cancelIndex_].view) {
        // The loop has already added a normal gap after the last button, so just the extra room is
        // missing here.
        if (numberOfButtons() > 1) y += kAlertCancelGap;
        buttons_[cancelIndex_].view->setFrame(Rect(x, y, inner, kButtonHeight));
    }
}

// Paints from back to front: a fill that casts the shadow, the gradient and gloss clipped to the
// panel, then the border. The shadow has its own save and restore so that the later layers do not
// cast one too.
void AlertView::draw(gfx::Context& ctx, const Rect&) {
    Rect panel = bounds().insetBy(kMargin, kMargin);
    constexpr double kRadius = 10;
    ctx.save();
    ctx.setShadow({0, 4}, 10, Color(0, 0, 0, 0.6));
    ctx.setFillColor(Color::rgb255(8, 22, 68, 0.9));
    ctx.addRoundedRect(panel, kRadius);
    ctx.fillPath();
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(panel, kRadius);
    ctx.clip();
    ctx.drawLinearGradient(Gradient::evenly({Color::rgb255(40, 60, 120, 0.9), Color::rgb255(6, 18, 60, 0.92)}),
                           {0, panel.y()}, {0, panel.maxY()});
    // The gloss over the top.
    ctx.beginPath();
    // The ellipse is centred on the panel, 0.4 of its width wider on each side, and runs from 60
    // above the top edge to 40 below it, so the clip leaves a shallow curved band.
    ctx.addEllipseInRect(Rect(panel.x() - panel.width() * 0.4, panel.y() - 60, panel.width() * 1.8, 100));
    ctx.setFillColor(Color(1, 1, 1, 0.1));
    ctx.fillPath();
    ctx.restore();
    ctx.setStrokeColor(Color(1, 1, 1, 0.85));
    ctx.setLineWidth(2);
    ctx.addRoundedRect(panel.insetBy(1, 1), kRadius - 1);
    ctx.strokePath();
}

// ---------------------------------------------------------------- showing

void AlertView::show() {
    Window* w = Window::keyWindow();
    // Showing needs shared ownership: an alert not held by a shared_ptr gives null here, and the
    // call does nothing.
    std::shared_ptr<View> self = weak_from_this().lock();
    // An alert whose window went away while it showed may show again.
    if (visible_ && !window()) visible_ = dismissing_ = false;
    if (visible_ || !w || !self) return;
    buildButtons();
    sizeToFit();
    auto& shown = shownAlerts();
    // Older alerts stay on the stack with their overlays hidden; finishDismiss uncovers the newest
    // of them again.
    for (auto& old : shown)
        if (auto o = std::dynamic_pointer_cast<AlertView>(old.lock()))
            if (auto cover = o->overlay_.lock()) cover->setHidden(true);
    auto overlay = std::make_shared<panels::DimmingView>(w->bounds(), panels::DimmingView::Look::Spotlight);
    overlay_ = overlay;
    // A turn of the screen keeps the dimming over all of it and the alert
    // in its middle.
    overlay->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    setAutoresizingMask(kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin |
                        kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin);
    Rect b = w->bounds();
    Size s = bounds().size;
    // Turned off so that a show inside someone's animation block does not make the alert slide or
    // grow into place.
    View::performWithoutAnimation([&] {
        setTransform(AffineTransform());
        // Centred, then raised by 10 and rounded to whole units: a 200 high alert in a 480 high
        // window gets y 130.
        setFrame(Rect(std::round((b.width() - s.width) / 2), std::round((b.height() - s.height) / 2 - 10), s.width,
                      s.height));
        overlay->addSubview(self);
        w->addSubview(overlay);
    });
    shown.push_back(self);
    visible_ = true;
    dismissing_ = false;
    layoutSubviews();
    if (!View::areAnimationsEnabled()) return;
    // Fade the dimming in while the panel pops up, slightly past its size.
    std::weak_ptr<View> weak = self;
    // The fade needs 0 as its starting value, set without being animated itself.
    View::performWithoutAnimation([&] { overlay->setAlpha(0); });
    // The bare pointer is enough because animate runs this block before it returns.
    View::animate(kShowDuration, [cover = overlay.get()] { cover->setAlpha(1); });
    // Lasts a tenth of a second longer than the fade. The first step runs inside addCustom, so the
    // panel does not flash at full size.
    Animator::shared().addCustom(this, kShowDuration + 0.1, AnimationCurve::Linear, [weak](double p) {
        auto v = weak.lock();
        if (!v) return;
        // The scale goes from 0.8 at the start through 0.925 at p 0.3 to 1.05 at 0.6, then settles
        // back to 1.
        double k = p < 0.6 ? 0.8 + 0.25 * (p / 0.6) : 1.05 - 0.05 * ((p - 0.6) / 0.4);
        View::performWithoutAnimation([&] { v->setTransform(AffineTransform::scaling(k, k)); });
    });
}

// Returns false when the press is ignored: alert not shown, already closing, or index out of
// range.
bool AlertView::pressButtonAtIndex(int index) {
    if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return false;
    // Holds the alert through the delegate calls, which may drop the last outside reference to it.
    auto keep = weak_from_this().lock();
    if (!completion_ && delegate_) delegate_->clickedButtonAtIndex(*this, index);
    // If the delegate already dismissed the alert from its click call, this returns early and the
    // first index stands.
    dismiss(index, true, true);
    return true;
}

// Sends no click to the delegate, while the calls before and after the dismissal still go out.
void AlertView::dismissWithClickedButtonIndex(int index, bool animated) { dismiss(index, animated, false); }

void AlertView::dismiss(int index, bool animated, bool) {
    if (!visible_ || dismissing_) return;
    // Set before the delegate hears of it, so a dismissal from inside willDismissWithButtonIndex
    // is ignored.
    dismissing_ = true;
    auto keep = weak_from_this().lock();
    if (!completion_ && delegate_) delegate_->willDismissWithButtonIndex(*this, index);
    if (!animated || !window() || !View::areAnimationsEnabled()) {
        finishDismiss(index);
        return;
    }
    std::weak_ptr<View> weak = keep;
    std::shared_ptr<View> overlay = overlay_.lock();
    if (!overlay) {
        finishDismiss(index);
        return;
    }
    // The fade's result is not looked at: an interrupted fade still closes the alert. The weak
    // pointer lets the alert die during the fade, and then nothing more is reported.
    View::animate(kDismissDuration, [cover = overlay.get()] { cover->setAlpha(0); }, [weak, index](bool) {
        if (auto self = std::dynamic_pointer_cast<AlertView>(weak.lock())) self->finishDismiss(index);
    });
}

void AlertView::finishDismiss(int index) {
    // A second finish, such as one from a late fade, stops here, so the result is reported once
    // per showing.
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    // The state is reset before the callbacks below, so they may show this alert again.
    visible_ = false;
    dismissing_ = false;
    if (auto overlay = overlay_.lock()) overlay->removeFromSuperview();
    removeFromSuperview();
    overlay_.reset();
    View::performWithoutAnimation([&] { setTransform(AffineTransform()); });
    auto& shown = shownAlerts();
    // Has to come before the look at the top of the stack, or this alert would be the one
    // uncovered.
    panels::forgetShown(shown, this);
    if (!shown.empty())
        if (auto top = std::dynamic_pointer_cast<AlertView>(shown.back().lock()))
            if (auto cover = top->overlay_.lock()) cover->setHidden(false);
    if (completion_) {
        // The block runs once, then goes.
        std::function<void(int)> completion = std::move(completion_);
        completion_ = nullptr;
        // completion_ is already empty here, so the block may set a new one for a later showing.
        completion(index);
        return;
    }
    if (delegate_) delegate_->didDismissWithButtonIndex(*this, index);
}

void AlertView::setCompletionBlock(std::function<void(int)> completion) {
    completion_ = std::move(completion);
    // A block replaces the delegate for good: clearing the block later does not bring the delegate
    // back.
    if (completion_) delegate_ = nullptr;
}

// An alert that is fading out stays on the stack until finishDismiss but no longer counts as
// visible.
AlertView* AlertView::visibleAlert() {
    return panels::frontmost<AlertView>(shownAlerts(),
                                        [](const AlertView& a) { return a.visible_ && !a.dismissing_; });
}

}  // namespace ui
