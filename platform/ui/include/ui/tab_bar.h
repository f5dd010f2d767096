// The bar of tabs along the bottom of a screen: each item shows a picture
// (drawn from its shape, grey or lit in blue when selected) and a title.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

class TabBar;
class ViewController;

class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, Image image, int tag);
    TabBarItem(const TabBarItem&) = delete;
    TabBarItem& operator=(const TabBarItem&) = delete;

    // Its own title, else the title of the controller it belongs to.
    std::string title() const;
    void setTitle(std::string title);
    const Image& image() const { return image_; }
    void setImage(const Image& image);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // ---- used by controllers and bars ----
    void setOwner(const ViewController* owner) { owner_ = owner; }
    void attach(TabBar* bar);
    void detach(TabBar* bar);

private:
    void changed();
    std::optional<std::string> title_;
    Image image_;
    int tag_ = 0;
    const ViewController* owner_ = nullptr;
    std::vector<TabBar*> bars_;
};

class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;
    // The user tapped an item (also the one already selected).
    virtual void didSelectItem(TabBar& bar, TabBarItem& item) { (void)bar, (void)item; }
};

class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    explicit TabBar(const Rect& frame = Rect(0, 0, 320, kHeight));
    ~TabBar() override;

    TabBarDelegate* delegate() const { return delegate_; }
    void setDelegate(TabBarDelegate* delegate) { delegate_ = delegate; }
    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    TabBarItem* selectedItem() const { return selected_; }
    // Selecting from code tells no delegate.
    void setSelectedItem(TabBarItem* item);
    // The button of an item, for tests and hosts.
    View* viewForItem(const TabBarItem* item) const;

    void itemChanged(TabBarItem* item);
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    class ItemButton;
    void tapped(TabBarItem* item);

    TabBarDelegate* delegate_ = nullptr;
    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<ItemButton>> buttons_;
    TabBarItem* selected_ = nullptr;
};

}  // namespace ui
