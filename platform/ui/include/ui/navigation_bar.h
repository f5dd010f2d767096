// The bar across the top of a screen: a stack of navigation items, of
// which the top one shows its title (or title view) and its left and right
// buttons; below it lies the item whose title the back button carries.
//
//   auto bar = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 45));
//   bar->setTintColor(ui::Color::black());
//   auto item = std::make_shared<ui::NavigationItem>("Loan");
//   item->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(backButton));
//   bar->pushNavigationItem(item, false);
//
// A navigation controller keeps one bar in step with its stack; a bar on
// its own pops its top item when the back button is tapped (if its
// delegate agrees).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/bar_button_item.h"
#include "ui/view.h"

namespace ui {

class NavigationBar;
class NavigationItem;
class ViewController;
class BarButtonView;
class Label;

class NavigationBarDelegate {
public:
    virtual ~NavigationBarDelegate() = default;
    virtual bool shouldPushItem(NavigationBar& bar, NavigationItem& item) {
        (void)bar, (void)item;
        return true;
    }
    virtual void didPushItem(NavigationBar& bar, NavigationItem& item) { (void)bar, (void)item; }
    virtual bool shouldPopItem(NavigationBar& bar, NavigationItem& item) {
        (void)bar, (void)item;
        return true;
    }
    virtual void didPopItem(NavigationBar& bar, NavigationItem& item) { (void)bar, (void)item; }
};

class NavigationItem {
public:
    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;

    // Its own title, else the title of the controller it belongs to.
    std::string title() const;
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    // What the back button shows while this item lies under the top one
    // (its title is used); default: this item's title.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);
    // Whether the left button leads back, so Escape presses it (the default).
    // A first screen whose left button opens a menu says no: Escape must
    // close what is in front, never open something.
    bool leftButtonLeadsBack() const { return leftButtonLeadsBack_; }
    void setLeftButtonLeadsBack(bool leads) { leftButtonLeadsBack_ = leads; }

    // ---- used by controllers and bars ----
    void setOwner(const ViewController* owner) { owner_ = owner; }
    void attach(NavigationBar* bar);
    void detach(NavigationBar* bar);
    void changed(bool animated = false);

private:
    std::optional<std::string> title_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<BarButtonItem> left_, right_, back_;
    bool hidesBackButton_ = false;
    bool leftButtonLeadsBack_ = true;
    const ViewController* owner_ = nullptr;
    std::vector<NavigationBar*> bars_;
};

class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;

    explicit NavigationBar(const Rect& frame = Rect(0, 0, 320, kHeight));
    ~NavigationBar() override;

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> tint);
    NavigationBarDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationBarDelegate* delegate) { delegate_ = delegate; }

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated);
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back().get(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }
    void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated);
    std::shared_ptr<NavigationItem> popNavigationItem(bool animated);

    // The back button while shown (for tests and hosts).
    View* backButton() const;
    // The title as shown (null when a title view replaces it).
    Label* titleLabel() const;

    // Who acts on the back button; a navigation controller takes it over.
    void setBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }

    void itemChanged(NavigationItem* item, bool animated);
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    void rebuild(bool animated);
    void backTapped();

    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> tint_;
    NavigationBarDelegate* delegate_ = nullptr;
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::function<void()> backHandler_;

    std::shared_ptr<Label> title_;
    std::shared_ptr<BarButtonView> back_;
    std::shared_ptr<View> leftView_, rightView_, titleView_;
};

}  // namespace ui
