/*
 * Models an entry on a bar as a title with a style, a system item, a space or a custom view, and
 * supplies the view that the bar shows for it. The button is made on the first viewForBar call and
 * then reused, so the item's fields hold the settings until then and later changes are also pushed
 * into the button. Changes to title, style, width or custom view end by calling changed_, if set.
 * A tap on the button comes back through performAction.
 */
#include "ui/bar_button_item.h"

#include <algorithm>

#include "bar_appearance.h"

namespace ui {

namespace {

std::string systemTitle(BarButtonSystemItem item) {
    switch (item) {
        case BarButtonSystemItem::Done:
            return "Done";
        case BarButtonSystemItem::Cancel:
            return "Cancel";
        case BarButtonSystemItem::Edit:
            return "Edit";
        case BarButtonSystemItem::Save:
            return "Save";
        case BarButtonSystemItem::FlexibleSpace:
        // Spaces have no title; viewForBar returns null for them before a button would be made.
        case BarButtonSystemItem::FixedSpace:
            break;
    }
    return {};
}

BarButtonItemStyle systemStyle(BarButtonSystemItem item) {
    return item == BarButtonSystemItem::Done || item == BarButtonSystemItem::Save ? BarButtonItemStyle::Done
                                                                                 : BarButtonItemStyle::Bordered;
}

BarButtonView::Shape shapeFor(BarButtonItemStyle style) {
    switch (style) {
        case BarButtonItemStyle::Plain:
            return BarButtonView::Shape::Plain;
        case BarButtonItemStyle::Bordered:
            return BarButtonView::Shape::Bordered;
        case BarButtonItemStyle::Done:
            return BarButtonView::Shape::Done;
    }
    return BarButtonView::Shape::Bordered;
}

}  // namespace

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(BarButtonSystemItem item, Action action)
    : title_(systemTitle(item)), style_(systemStyle(item)), systemItem_(item), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

BarButtonItem::~BarButtonItem() = default;

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    return std::make_shared<BarButtonItem>(BarButtonSystemItem::FlexibleSpace);
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    auto item = std::make_shared<BarButtonItem>(BarButtonSystemItem::FixedSpace);
    item->setWidth(width);
    return item;
}

bool BarButtonItem::isSpace() const {
    return systemItem_ == BarButtonSystemItem::FlexibleSpace || systemItem_ == BarButtonSystemItem::FixedSpace;
}

void BarButtonItem::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    refreshButton();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    if (style == style_) return;
    style_ = style;
    refreshButton();
}

// Also serves fixed spaces, which have no button: for them only width_ and the changed_ call
// matter.
void BarButtonItem::setWidth(double width) {
    width_ = std::max(0.0, width);
    refreshButton();
}

// The stored flag is for a button not made yet. A custom view follows only if it is a Control.
void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (button_) button_->setEnabled(enabled);
    if (auto* control = dynamic_cast<Control*>(customView_.get())) control->setEnabled(enabled);
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (changed_) changed_();
}

void BarButtonItem::performAction() {
    if (!enabled_ || !action_) return;
    auto keep = weak_from_this().lock();  // the action may drop the item
    // Calling a copy lets the action replace the one stored in the item without destroying the
    // function that is still running.
    Action action = action_;
    action(*this);
}

void BarButtonItem::refreshButton() {
    if (button_) {
        button_->setShape(shapeFor(style_));
        button_->setTitle(title_);
        button_->setFixedWidth(width_);
        // Sizing comes after shape, title and width because it depends on all three, and before
        // changed_ so that the listener finds the button at its final size.
        button_->sizeToFit();
    }
    if (changed_) changed_();
}

void BarButtonItem::setLeadsBack(bool leads) {
    leadsBack_ = leads;
    if (button_) button_->setLeadsBack(leads);
    if (auto* control = dynamic_cast<Control*>(customView_.get())) control->setLeadsBack(leads);
}

std::shared_ptr<View> BarButtonItem::viewForBar(BarStyle style, std::optional<Color> tint, bool inToolbar) {
    if (customView_) return customView_;
    if (isSpace()) return nullptr;
    if (!button_) {
        button_ = std::make_shared<BarButtonView>(shapeFor(style_), title_);
        button_->setEnabled(enabled_);
        button_->setLeadsBack(leadsBack_);
        // The item owns the button and the button owns this handler, so a strong pointer here
        // would form a cycle and neither would be freed.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        button_->addTarget(this, [weak](Control&, const Event*) {
            if (auto item = weak.lock()) item->performAction();
        }, kControlEventTouchUpInside);
    }
    button_->setFixedWidth(width_);
    // Applied on each call, not just at creation, since the bar's style, tint or kind may differ
    // from last time. It can change the font, hence the sizeToFit after it.
    button_->setBarLook(style, tint, inToolbar);
    button_->sizeToFit();
    return button_;
}

}  // namespace ui
