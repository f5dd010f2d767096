// Several screens behind a tab bar; one shows at a time.
//
//   auto tabs = std::make_shared<ui::TabBarController>();
//   tabs->setViewControllers({differenceNav, addNav, counterNav, clockNav, moreNav});
//   tabs->setSelectedIndex(2);        // from code: the delegate is not told
//   tabs->setDelegate(this);          // didSelectViewController on taps
//
// Each screen's tabBarItem is its tab. Tapping the tab of the screen already
// shown takes a navigation controller back to its root.
#pragma once

#include <memory>
#include <vector>

#include "ui/container_view_controller.h"
#include "ui/tab_bar.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController& tabs, ViewController& controller) {
        (void)tabs, (void)controller;
        return true;
    }
    virtual void didSelectViewController(TabBarController& tabs, ViewController& controller) {
        (void)tabs, (void)controller;
    }
};

class TabBarController : public ContainerViewController, private TabBarDelegate {
public:
    TabBarController();
    ~TabBarController() override;

    TabBarControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = delegate; }
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);

    int selectedIndex() const { return selected_; }
    // From code: the delegate is not told. Out of range is ignored.
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(const ViewController* controller);

    TabBar& tabBar() { return *tabBar_; }
    bool isTabBarHidden() const { return tabBarHidden_; }
    // Navigation controllers hide the bar for screens that ask for it.
    void setTabBarHidden(bool hidden, bool animated);
    // A tab's item or title changed; the bar shows it again.
    void tabItemsDidChange();

    void loadView() override;

protected:
    void childTitleDidChange(ViewController* child) override;
    ViewController* shownChild() const override { return selectedViewController(); }

private:
    void didSelectItem(TabBar& bar, TabBarItem& item) override;
    void show(int index);
    Rect contentFrame() const;

    TabBarControllerDelegate* delegate_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> controllers_;
    std::shared_ptr<TabBar> tabBar_;
    int selected_ = -1;
    bool tabBarHidden_ = false;
};

}  // namespace ui
