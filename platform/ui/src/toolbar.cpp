/*
 * Shows a row of bar button items and keeps it in step with them. Each change of style, tint or
 * items, and each change an item reports, asks the items for their views again, swaps the subviews
 * and lays the row out. The items and their views are parallel lists, so an index in one must stay
 * good in the other.
 */
#include "ui/toolbar.h"

#include <algorithm>
#include <cmath>

#include "bar_appearance.h"

namespace ui {

Toolbar::Toolbar(const Rect& frame) : View(frame) { setAutoresizingMask(kAutoresizingFlexibleWidth); }

Toolbar::~Toolbar() {
    // Items are shared and may outlive the bar, so they must not keep its handler.
    for (auto& item : items_) item->setChangeHandler(nullptr);
}

void Toolbar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    setNeedsDisplay();
    rebuild();
}

void Toolbar::setTintColor(std::optional<Color> tint) {
    tint_ = tint;
    setNeedsDisplay();
    rebuild();
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
    for (auto& item : items_) item->setChangeHandler(nullptr);
    items_.clear();
    // Null items are dropped here, because the rest of the class uses the entries unchecked.
    for (auto& item : items)
        if (item) items_.push_back(std::move(item));
    rebuild();
    if (animated && window() && View::areAnimationsEnabled()) {
        Transition fade;
        fade.duration = 0.25;
        addTransition(fade, "toolbarItems");
    }
}

void Toolbar::rebuild() {
    std::vector<std::shared_ptr<View>> views;
    std::weak_ptr<View> weak = weak_from_this();
    for (auto& item : items_) {
        // The bar owns its items, so a strong reference in the handler would keep both alive for
        // good.
        item->setChangeHandler([weak] {
            if (auto bar = std::dynamic_pointer_cast<Toolbar>(weak.lock())) bar->rebuild();
        });
        views.push_back(item->viewForBar(barStyle_, tint_, true));
    }
    // A view that an item hands out again stays in place; only those no longer used leave the bar.
    for (auto& old : views_)
        if (old && old->superview() == this && std::find(views.begin(), views.end(), old) == views.end())
            old->removeFromSuperview();
    views_ = std::move(views);
    for (auto& v : views_)
        if (v && v->superview() != this) addSubview(v);
    setNeedsLayout();
    layoutSubviews();
}

View* Toolbar::viewForItem(const BarButtonItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return views_[i].get();
    return nullptr;
}

Size Toolbar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : 320, kHeight}; }

void Toolbar::layoutSubviews() {
    Rect b = bounds();
    // Widths first: flexible spaces share what the others leave.
    double used = 0;
    int flexible = 0;
    std::vector<double> widths(items_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarButtonItem& item = *items_[i];
        if (item.systemItem() == BarButtonSystemItem::FlexibleSpace) {
            ++flexible;
            continue;
        }
        widths[i] = item.systemItem() == BarButtonSystemItem::FixedSpace ? item.width()
                    : views_[i]                                           ? views_[i]->frame().width()
                                                                          : 0;
        used += widths[i];
    }
    // Gaps sit between neighbouring buttons, not around spaces.
    int gaps = 0;
    for (size_t i = 1; i < items_.size(); ++i)
        if (!items_[i - 1]->isSpace() && !items_[i]->isSpace()) ++gaps;
    double room = b.width() - 2 * kEdgeMargin - used - gaps * kItemGap;
    // A room of 120 shared by two flexible spaces gives 60 each. When the other items overfill the
    // bar the room is negative and the spaces shrink to 0.
    double share = flexible > 0 ? std::max(0.0, room) / flexible : 0;
    double x = b.x() + kEdgeMargin;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0 && !items_[i - 1]->isSpace() && !items_[i]->isSpace()) x += kItemGap;
        double w = items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace ? share : widths[i];
        // An item without a view still moves x on by its width, which is how spaces push their
        // neighbours apart.
        if (View* v = views_[i].get()) {
            double h = v->frame().height();
            v->setFrame(Rect(std::round(x), std::round(b.y() + (b.height() - h) / 2), w, h));
        }
        x += w;
    }
}

void Toolbar::draw(gfx::Context& ctx, const Rect&) { bars::drawBarBackground(ctx, bounds(), barStyle_, tint_); }

}  // namespace ui
