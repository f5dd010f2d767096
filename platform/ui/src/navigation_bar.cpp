/*
 * Shows the top of a stack of navigation items as a title with a view on either side, and keeps it
 * in step with those items. An item knows the bars it is attached to: its setters end in
 * changed(), which calls itemChanged() on each bar, and a bar rebuilds only if the item is its top
 * or back item. rebuild() chooses the views, swaps them in and lays them out, and layoutSubviews()
 * gives the title the room the buttons leave. Items hold plain pointers to bars, so a bar must
 * detach from an item it drops.
 */
#include "ui/navigation_bar.h"

#include <algorithm>
#include <cmath>

#include "bar_appearance.h"
#include "graphics/text_metrics.h"
#include "ui/label.h"
#include "ui/view_controller.h"

namespace ui {

namespace {
constexpr double kBarSideMargin = 5;
constexpr double kBarTitleGap = 6;
constexpr double kBarTitleFontSize = 20;
constexpr double kTitleMinimumFontSize = 14;
// A title too long for one line at the smallest size takes two smaller ones.
constexpr double kTwoLineTitleFontSize = 15;
constexpr double kTwoLineTitleMinimumFontSize = 11;
constexpr double kItemFadeDuration = 0.25;
}  // namespace

// ---------------------------------------------------------------- item

std::string NavigationItem::title() const {
    // A title set on the item wins, even an empty one. Otherwise the owner's title is read afresh
    // on each call.
    if (title_) return *title_;
    return owner_ ? owner_->title() : std::string();
}

void NavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    // The old view leaves whatever superview it has at once; setting the same view again leaves it
    // in place.
    if (titleView_ && titleView_ != view) titleView_->removeFromSuperview();
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    left_ = std::move(item);
    changed(animated);
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    right_ = std::move(item);
    changed(animated);
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::attach(NavigationBar* bar) {
    // An item listed twice in a bar still attaches once, so one change does not rebuild that bar
    // twice.
    if (std::find(bars_.begin(), bars_.end(), bar) == bars_.end()) bars_.push_back(bar);
}

void NavigationItem::detach(NavigationBar* bar) { bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end()); }

void NavigationItem::changed(bool animated) {
    // Walks a copy, because a rebuild can run code that attaches or detaches bars while the loop
    // is under way.
    for (NavigationBar* bar : std::vector<NavigationBar*>(bars_)) bar->itemChanged(this, animated);
}

// ---------------------------------------------------------------- bar

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    setOpaque(true);
    title_ = std::make_shared<Label>();
    title_->setBackgroundColor(std::nullopt);
    title_->setOpaque(false);
    title_->setFont(Font::boldSystem(kBarTitleFontSize));
    title_->setTextColor(Color::whiteColor());
    title_->setShadowColor(Color(0, 0, 0, 0.5));
    title_->setShadowOffset({0, -1});
    title_->setTextAlignment(TextAlignment::Center);
    title_->setAdjustsFontSizeToFitWidth(true);
    title_->setMinimumFontSize(kTitleMinimumFontSize);
    addSubview(title_);
    setAutoresizingMask(kAutoresizingFlexibleWidth);
}

NavigationBar::~NavigationBar() {
    // Items are shared and may outlive the bar; without this they would call itemChanged() on a
    // dead pointer.
    for (auto& item : items_) item->detach(this);
}

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    setNeedsDisplay();
    rebuild(false);
}

void NavigationBar::setTintColor(std::optional<Color> tint) {
    tint_ = tint;
    setNeedsDisplay();
    rebuild(false);
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated) {
    // Detaching comes before attaching, so an item in both the old and the new list ends up
    // attached.
    for (auto& item : items_) item->detach(this);
    items_.clear();
    // Null entries are dropped here, which lets the other methods dereference the items unchecked.
    for (auto& item : items)
        if (item) items_.push_back(std::move(item));
    for (auto& item : items_) item->attach(this);
    rebuild(animated);
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated) {
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    if (delegate_ && !delegate_->shouldPushItem(*this, *item)) return;
    items_.push_back(item);
    item->attach(this);
    rebuild(animated);
    if (delegate_) delegate_->didPushItem(*this, *item);
}

// Returns null when there is nothing to pop or the delegate refuses. The local pointer keeps the
// item alive for didPopItem and the caller.
std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool animated) {
    if (items_.empty()) return nullptr;
    std::shared_ptr<NavigationItem> top = items_.back();
    if (delegate_ && !delegate_->shouldPopItem(*this, *top)) return nullptr;
    items_.pop_back();
    top->detach(this);
    rebuild(animated);
    if (delegate_) delegate_->didPopItem(*this, *top);
    return top;
}

View* NavigationBar::backButton() const {
    // The button is kept for reuse after it leaves the bar, so having one does not mean it shows;
    // its superview tells.
    return back_ && back_->superview() == this ? back_.get() : nullptr;
}

Label* NavigationBar::titleLabel() const { return title_->isHidden() ? nullptr : title_.get(); }

void NavigationBar::backTapped() {
    // The handler may drop the last other reference to the bar, so one is held until the tap is
    // dealt with.
    auto keep = weak_from_this().lock();
    if (backHandler_) {
        // Runs a copy, so the handler can be replaced during its own call. With a handler set the
        // bar pops nothing itself.
        std::function<void()> handler = backHandler_;
        handler();
        return;
    }
    popNavigationItem(true);
}

void NavigationBar::itemChanged(NavigationItem* item, bool animated) {
    // The item beneath matters too, because its title labels the back button.
    if (item == topItem() || item == backItem()) rebuild(animated);
}

void NavigationBar::rebuild(bool animated) {
    NavigationItem* top = topItem();
    NavigationItem* under = backItem();
    std::weak_ptr<View> weak = weak_from_this();
    // A button item can outlive the bar, so its change handler holds the bar weakly and does
    // nothing once it is gone.
    auto relayout = [weak] {
        if (auto bar = weak.lock()) bar->setNeedsLayout();
    };
    auto viewFor = [&](const std::shared_ptr<BarButtonItem>& item) -> std::shared_ptr<View> {
        if (!item) return nullptr;
        item->setChangeHandler(relayout);
        return item->viewForBar(barStyle_, tint_, false);
    };

    std::shared_ptr<View> left, right, titleView;
    if (top) {
        left = viewFor(top->leftBarButtonItem());
        right = viewFor(top->rightBarButtonItem());
        titleView = top->titleView();
        // A left item of the screen's own takes the place of the back button. The label comes from
        // the item beneath: titled "Inbox" with no back item it reads "Inbox", but with a back
        // item whose title is empty it reads "Back".
        if (!left && under && !top->hidesBackButton()) {
            std::string title = under->backBarButtonItem() ? under->backBarButtonItem()->title() : under->title();
            if (title.empty()) title = "Back";
            if (!back_) {
                back_ = std::make_shared<BarButtonView>(BarButtonView::Shape::Back, title);
                back_->addTarget(this, [weak](Control&, const Event*) {
                    if (auto bar = std::dynamic_pointer_cast<NavigationBar>(weak.lock())) bar->backTapped();
                }, kControlEventTouchUpInside);
            }
            back_->setTitle(title);
            back_->setBarLook(barStyle_, tint_, false);
            // Sized after the title and look are set, since layoutSubviews() takes the button's
            // width from its frame.
            back_->sizeToFit();
            left = back_;
        }
    }
    auto swap = [&](std::shared_ptr<View>& slot, const std::shared_ptr<View>& view) {
        // A view that has since moved to another superview is left where it is.
        if (slot && slot != view && slot->superview() == this) slot->removeFromSuperview();
        slot = view;
        if (slot && slot->superview() != this) addSubview(slot);
    };
    swap(leftView_, left);
    swap(rightView_, right);
    swap(titleView_, titleView);
    title_->setText(top ? top->title() : std::string());
    title_->setHidden(titleView_ != nullptr);
    layoutSubviews();
    setNeedsLayout();
    if (animated && window() && View::areAnimationsEnabled()) {
        Transition fade;
        fade.type = TransitionType::Fade;
        fade.duration = kItemFadeDuration;
        addTransition(fade, "navigationItems");
    }
}

Size NavigationBar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : 320, kHeight}; }

// The side views are placed first and each moves its edge inwards. In a bar 320 wide, a left view
// of 60 moves the left edge from 5 to 71, leaving 244 for the title.
void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    double leftEdge = b.x() + kBarSideMargin, rightEdge = b.maxX() - kBarSideMargin;
    auto centreVertically = [&](View& v, double x) {
        Size s = v.frame().size;
        v.setFrame(Rect(std::round(x), std::round(b.y() + (b.height() - s.height) / 2), s.width, s.height));
    };
    if (leftView_) {
        centreVertically(*leftView_, leftEdge);
        leftEdge = leftView_->frame().maxX() + kBarTitleGap;
    }
    if (rightView_) {
        centreVertically(*rightView_, rightEdge - rightView_->frame().width());
        rightEdge = rightView_->frame().x() - kBarTitleGap;
    }
    double room = std::max(0.0, rightEdge - leftEdge);
    // The title sits in the middle of the bar unless the buttons push it aside.
    auto place = [&](View& v, double width, double height) {
        width = std::min(width, room);
        // With edges 71 and 315, a title 100 wide is centred at 110, while one 200 wide would
        // start at 60 and is pushed to 71. The inner max keeps the upper limit from falling below
        // the lower one, which std::clamp does not allow.
        double x = std::clamp(b.midX() - width / 2, leftEdge, std::max(leftEdge, rightEdge - width));
        v.setFrame(Rect(std::round(x), std::round(b.y() + (b.height() - height) / 2), width, height));
    };
    if (titleView_) {
        Size s = titleView_->frame().size;
        place(*titleView_, s.width, s.height);
    } else {
        const auto& metrics = gfx::defaultTextMetrics();
        // Tests the title at the smallest one-line size. With room for 244, a title measuring 240
        // there stays on one line, and one measuring 243 goes to two because of the 2 points of
        // slack.
        const bool twoLines =
            metrics.measureLine(title_->text(), Font::boldSystem(kTitleMinimumFontSize)).width + 2 > room;
        title_->setFont(Font::boldSystem(twoLines ? kTwoLineTitleFontSize : kBarTitleFontSize));
        title_->setMinimumFontSize(twoLines ? kTwoLineTitleMinimumFontSize : kTitleMinimumFontSize);
        title_->setNumberOfLines(twoLines ? 2 : 1);
        title_->setLineBreakMode(twoLines ? LineBreakMode::WordWrap : LineBreakMode::TailTruncation);
        // Measured with the font chosen just above, so it must follow setFont(). place() cuts the
        // width to the room, and the label shrinks the text from there.
        const double natural = metrics.measureLine(title_->text(), title_->font()).width;
        place(*title_, std::ceil(natural) + 2, b.height());
    }
}

void NavigationBar::draw(gfx::Context& ctx, const Rect&) { bars::drawBarBackground(ctx, bounds(), barStyle_, tint_); }

}  // namespace ui
