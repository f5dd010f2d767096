/*
 * Shows a row of tabs, each a button for a shared item with a title and a picture, and reports
 * taps to a delegate. Items and bars know each other: a bar owns its items jointly with others,
 * while an item keeps plain pointers to the bars showing it, so that a changed title or picture
 * redraws the right button. Those pointers are removed when a bar drops its items or is destroyed.
 * A tap goes from the button to the bar, which moves the selection and then tells the delegate.
 * View controllers create their item on demand and lend it their own title.
 */
#include "ui/tab_bar.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "graphics/text_metrics.h"
#include "ui/control.h"
#include "ui/view_controller.h"

namespace ui {

namespace {
constexpr double kIconArea = 30;
constexpr double kTitleFontSize = 10;
const Color kUnselected = Color::white(0.6);
}  // namespace

// ---------------------------------------------------------------- item

TabBarItem::TabBarItem(std::string title, Image image, int tag)
    : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

// A title set on the item wins, even an empty one. Otherwise the owning controller's title is read
// at each call, so it is never out of date here.
std::string TabBarItem::title() const {
    if (title_) return *title_;
    return owner_ ? owner_->title() : std::string();
}

void TabBarItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void TabBarItem::setImage(const Image& image) {
    image_ = image;
    changed();
}

void TabBarItem::attach(TabBar* bar) {
    // Listed once however often it is attached, so a single detach is enough.
    if (std::find(bars_.begin(), bars_.end(), bar) == bars_.end()) bars_.push_back(bar);
}

void TabBarItem::detach(TabBar* bar) { bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end()); }

void TabBarItem::changed() {
    // Loops over a copy, so a bar may attach or detach while being told without upsetting the
    // iteration.
    for (TabBar* bar : std::vector<TabBar*>(bars_)) bar->itemChanged(this);
}

TabBarItem& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<TabBarItem>();
        tabBarItem_->setOwner(this);
    }
    return *tabBarItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItemPointer() {
    // Called for its side effect: it creates the item if there is none, so the result is not null.
    tabBarItem();
    return tabBarItem_;
}

// The old item lets go of this controller before the new one takes it. That order also works when
// both are the same item. After a null item, the next call to tabBarItem makes a fresh one.
void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    if (tabBarItem_) tabBarItem_->setOwner(nullptr);
    tabBarItem_ = std::move(item);
    if (tabBarItem_) tabBarItem_->setOwner(this);
    if (parent_) parent_->childTitleDidChange(this);
}

// ---------------------------------------------------------------- item button

// One tab: the picture as a shape, lit when selected, and the title.
class TabBar::ItemButton : public Control {
public:
    explicit ItemButton(std::shared_ptr<TabBarItem> item) : item_(std::move(item)) { setOpaque(false); }
    TabBarItem* item() const { return item_.get(); }
    // The tab's title names the button, as the bar draws it.
    std::string accessibilityLabel() const override { return item_ ? item_->title() : std::string(); }

    void draw(gfx::Context& ctx, const Rect&) override {
        Rect b = bounds();
        bool on = isSelected();
        if (on) {
            ctx.setFillColor(Color(1, 1, 1, 0.14));
            ctx.addRoundedRect(b.insetBy(2, 2), 4);
            ctx.fillPath();
        }
        const Image& image = item_->image();
        if (!image.isNull()) {
            Size s = image.size();
            // Shrinks to fit but never enlarges: a 60 by 40 picture gets scale 0.5 and becomes 30
            // by 20, centred in the icon area. The lower limit of 1 prevents division by zero.
            double scale = std::min({1.0, kIconArea / std::max(1.0, s.width), kIconArea / std::max(1.0, s.height)});
            Rect icon(b.midX() - s.width * scale / 2, b.y() + 4 + (kIconArea - s.height * scale) / 2, s.width * scale,
                      s.height * scale);
            drawShape(ctx, image, icon, on);
        }
        ctx.setFillColor(on ? Color::whiteColor() : kUnselected);
        Font font = Font::boldSystem(kTitleFontSize);
        double h = gfx::defaultTextMetrics().fontMetrics(font).lineHeight;
        ctx.drawText(item_->title(), Rect(b.x() + 1, b.maxY() - h - 2, b.width() - 2, h), font,
                     LineBreakMode::TailTruncation, TextAlignment::Center);
    }

private:
    // The picture's opaque parts filled with a gradient: grey, or blue when selected.
    static void drawShape(gfx::Context& ctx, const Image& image, const Rect& r, bool on) {
        cairo_t* cr = ctx.cairo();
        cairo_save(cr);
        // Draws the gradient into a group, so that it can serve as the source pattern for the
        // mask.
        cairo_push_group(cr);
        ctx.drawLinearGradient(on ? Gradient::evenly({Color::rgb255(150, 215, 255), Color::rgb255(20, 140, 240)})
                                  : Gradient::evenly({Color::white(0.7), Color::white(0.45)}),
                               {0, r.y()}, {0, r.maxY()});
        cairo_pattern_t* fill = cairo_pop_group(cr);
        cairo_set_source(cr, fill);
        cairo_translate(cr, r.x(), r.y());
        // The surface is measured in pixels and the target in view units: 60 pixels across a width
        // of 30 give a factor of 0.5.
        cairo_scale(cr, r.width() / image.pixelWidth(), r.height() / image.pixelHeight());
        // The fill stays where it was set; only the mask is scaled into place.
        cairo_pattern_t* shape = cairo_pattern_create_for_surface(image.cairoSurface());
        // Only the alpha of the picture counts here; its colours are not used.
        cairo_mask(cr, shape);
        cairo_pattern_destroy(shape);
        // cairo_pop_group hands its pattern to the caller, so it is released here along with the
        // mask.
        cairo_pattern_destroy(fill);
        cairo_restore(cr);
    }

    std::shared_ptr<TabBarItem> item_;
};

// ---------------------------------------------------------------- bar

TabBar::TabBar(const Rect& frame) : View(frame) {
    setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin);
}

TabBar::~TabBar() {
    // Items are shared and may live on, so they must forget this bar.
    for (auto& item : items_) item->detach(this);
}

// Replaces all tabs. Old items are detached before new ones are attached, so an item in both lists
// ends up attached. Null entries are skipped. The bar must already be held by a shared_ptr,
// because the buttons reach it through a weak pointer and their taps would otherwise find no bar.
void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    for (auto& item : items_) item->detach(this);
    for (auto& b : buttons_) b->removeFromSuperview();
    items_.clear();
    buttons_.clear();
    for (auto& item : items) {
        if (!item) continue;
        item->attach(this);
        auto button = std::make_shared<ItemButton>(item);
        // Taken before the item is moved into items_. The raw pointer stays valid for the callback
        // because the button holds a shared reference to the item.
        TabBarItem* raw = item.get();
        std::weak_ptr<View> weak = weak_from_this();
        button->addTarget(this, [weak, raw](Control&, const Event*) {
            if (auto bar = std::dynamic_pointer_cast<TabBar>(weak.lock())) bar->tapped(raw);
        }, kControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        items_.push_back(std::move(item));
    }
    // Compares addresses only, so it is fine if the old item is already gone. A selected item that
    // is still present stays selected, and the next call marks its new button.
    if (std::none_of(items_.begin(), items_.end(), [&](auto& i) { return i.get() == selected_; })) selected_ = nullptr;
    setSelectedItem(selected_);
    layoutSubviews();
}

// An item that is not in the bar, or null, leaves nothing selected. The delegate is not told; only
// tapped does that.
void TabBar::setSelectedItem(TabBarItem* item) {
    selected_ = nullptr;
    for (auto& b : buttons_) {
        bool on = b->item() == item;
        if (on) selected_ = item;
        b->setSelected(on);
    }
}

View* TabBar::viewForItem(const TabBarItem* item) const {
    for (auto& b : buttons_)
        if (b->item() == item) return b.get();
    return nullptr;
}

void TabBar::tapped(TabBarItem* item) {
    // The delegate may release the bar while handling the tap, so a reference is held until the
    // end. Tapping the tab already selected is reported too.
    auto keep = weak_from_this().lock();
    setSelectedItem(item);
    if (delegate_ && selected_) delegate_->didSelectItem(*this, *selected_);
}

void TabBar::itemChanged(TabBarItem* item) {
    // A redraw is enough, since button frames depend on the number of tabs and not on their
    // content.
    if (View* v = viewForItem(item)) v->setNeedsDisplay();
}

Size TabBar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : 320, kHeight}; }

void TabBar::layoutSubviews() {
    Rect b = bounds();
    if (buttons_.empty()) return;
    // For 5 tabs in 320 units this is 63.2. Each start is rounded from the exact product, giving
    // 2, 65 and 128, so rounding errors do not add up along the row.
    double w = (b.width() - 4) / static_cast<double>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame(Rect(std::round(b.x() + 2 + w * i), b.y() + 1, std::round(w), b.height() - 2));
}

void TabBar::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    // Rounded so the edge between the gradient and the black half is sharp: at a height of 49 it
    // lies 25 below the top.
    double mid = b.y() + std::round(b.height() / 2);
    ctx.save();
    ctx.clipToRect(Rect(b.x(), b.y(), b.width(), mid - b.y()));
    ctx.drawLinearGradient(Gradient::evenly({Color::white(0.23), Color::white(0.12)}), {0, b.y()}, {0, mid});
    ctx.restore();
    ctx.setFillColor(Color::black());
    ctx.fillRect(Rect(b.x(), mid, b.width(), b.maxY() - mid));
    ctx.setFillColor(Color::white(0.3));
    ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
}

}  // namespace ui
