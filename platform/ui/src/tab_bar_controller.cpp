/*
 * Keeps a list of child controllers, one per tab, and shows the selected one's view in a container
 * above the tab bar. Selecting from code and tapping a tab both end in show, which moves the
 * highlight, swaps the views and decides whether the bar is hidden. The selection is selected_, an
 * index into controllers_ with -1 for none, so setViewControllers must renew both together. Until
 * the view is loaded, only this state and the bar's items change; loadView then embeds whichever
 * controller is selected.
 */
#include "ui/tab_bar_controller.h"

#include <algorithm>

#include "ui/navigation_controller.h"
#include "ui/screen.h"

namespace ui {

namespace {
// Matches the navigation transition, so the bar slides in step with the screen being pushed or
// popped.
constexpr double kHideDuration = NavigationController::kTransitionDuration;

// The tab a controller shows under: its own item, or, for a navigation
// controller that has none, its root's.
ViewController& itemSource(ViewController& controller) {
    auto* nav = dynamic_cast<NavigationController*>(&controller);
    if (nav && !nav->hasTabBarItem() && !nav->viewControllers().empty()) return *nav->viewControllers().front();
    return controller;
}

std::shared_ptr<TabBarItem> tabItemOf(const std::shared_ptr<ViewController>& controller) {
    return itemSource(*controller).tabBarItemPointer();
}
}  // namespace

TabBarController* ViewController::tabBarController() const {
    // The search starts at the parent, so a tab bar controller asked about itself finds only one
    // that encloses it. The nearest one wins.
    for (ViewController* p = parentViewController(); p; p = p->parentViewController())
        if (auto* tabs = dynamic_cast<TabBarController*>(p)) return tabs;
    return nullptr;
}

TabBarController::TabBarController() {
    Rect screen = Screen::main().applicationFrame();
    tabBar_ = std::make_shared<TabBar>(Rect(0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight));
    tabBar_->setDelegate(this);
}

// The bar is shared and may outlive this object; clearing the raw delegate pointer keeps it from
// calling a destroyed controller.
TabBarController::~TabBarController() { tabBar_->setDelegate(nullptr); }

Rect TabBarController::contentFrame() const {
    Rect b = rootBounds();
    return Rect(0, 0, b.width(), std::max(0.0, b.height() - (tabBarHidden_ ? 0 : TabBar::kHeight)));
}

void TabBarController::loadView() {
    std::shared_ptr<View> root = loadRootWithContainer(contentFrame());
    Rect b = root->bounds();
    // A bar hidden before loading starts one full width to the left, at x = -320 for a root 320
    // wide, the same place setTabBarHidden moves it to.
    tabBar_->setFrame(Rect(tabBarHidden_ ? -b.width() : 0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight));
    root->addSubview(tabBar_);
    if (ViewController* c = selectedViewController()) embedInContainer(*c);
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    ViewController* shown = selectedViewController();
    std::vector<std::shared_ptr<ViewController>> next = acceptableChildren(controllers, controllers_);
    // Read once and used for both begin and end, so the appearance calls stay paired.
    bool visible = isViewLoaded() && view()->window();
    // Children absent from the new list leave first. If the shown one is among them, shown becomes
    // null, which makes the code below pick a new tab.
    for (auto& old : controllers_) {
        if (std::find(next.begin(), next.end(), old) != next.end()) continue;
        if (old.get() == shown) {
            if (visible) old->beginAppearanceTransition(false, false);
            if (old->isViewLoaded()) old->view()->removeFromSuperview();
            if (visible) old->endAppearanceTransition();
            shown = nullptr;
        }
        old->removeFromParentViewController();
    }
    for (auto& c : next)
        if (c->parentViewController() != this) addChildViewController(c);
    controllers_ = std::move(next);
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : controllers_) items.push_back(tabItemOf(c));
    tabBar_->setItems(std::move(items));
    int index = -1;
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (controllers_[i].get() == shown) index = static_cast<int>(i);
    // The old index means nothing in the new list. With -1, show sees no outgoing controller and
    // does not return early when the new index happens to equal the old one.
    selected_ = -1;
    if (index < 0 && !controllers_.empty()) index = 0;
    if (index >= 0) {
        // A surviving controller keeps its view in place and only its index is corrected: going
        // from [A, B] with B shown to [B, C] changes selected_ from 1 to 0, with no appearance
        // calls.
        if (shown) {
            selected_ = index;
            tabBar_->setSelectedItem(&itemSource(*controllers_[index]).tabBarItem());
        } else {
            show(index);
        }
    }
}

ViewController* TabBarController::selectedViewController() const {
    return selected_ >= 0 && selected_ < static_cast<int>(controllers_.size()) ? controllers_[selected_].get() : nullptr;
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return;
    show(index);
}

void TabBarController::setSelectedViewController(const ViewController* controller) {
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (controllers_[i].get() == controller) show(static_cast<int>(i));
}

void TabBarController::show(int index) {
    // Done before the early return, so the highlight is right even when the tab does not change.
    tabBar_->setSelectedItem(&itemSource(*controllers_[index]).tabBarItem());
    if (index == selected_) return;
    std::shared_ptr<ViewController> from = selected_ >= 0 ? controllers_[selected_] : nullptr;
    std::shared_ptr<ViewController> to = controllers_[index];
    // Set before the appearance calls, so code they run already sees the new selection.
    selected_ = index;
    if (!isViewLoaded() || !container_) return;
    bool visible = view()->window() != nullptr;
    if (visible) {
        if (from) from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
    embedInContainer(*to);
    if (visible) {
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    // A navigation stack that wants the bar hidden keeps it so.
    auto* nav = dynamic_cast<NavigationController*>(to.get());
    setTabBarHidden(nav && stackHidesBottomBar(nav->viewControllers()), false);
}

void TabBarController::didSelectItem(TabBar&, TabBarItem& item) {
    // Delegate calls may drop the last outside reference to this controller; this one keeps it
    // alive until the method ends, as target does for the child.
    auto keep = weak_from_this().lock();
    int index = -1;
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (&itemSource(*controllers_[i]).tabBarItem() == &item) index = static_cast<int>(i);
    if (index < 0) return;
    std::shared_ptr<ViewController> target = controllers_[index];
    if (delegate_ && !delegate_->shouldSelectViewController(*this, *target)) {
        // Refused: the old tab stays lit.
        if (ViewController* c = selectedViewController()) tabBar_->setSelectedItem(&itemSource(*c).tabBarItem());
        return;
    }
    // Tapping the current tab again takes its navigation stack back to the root. The delegate is
    // told of this too, not only of a change.
    if (index == selected_) {
        if (auto* nav = dynamic_cast<NavigationController*>(target.get())) nav->popToRootViewControllerAnimated(true);
    } else {
        show(index);
    }
    if (delegate_) delegate_->didSelectViewController(*this, *target);
}

void TabBarController::childTitleDidChange(ViewController*) { tabItemsDidChange(); }

void TabBarController::tabItemsDidChange() {
    // Items may have been replaced, not only retitled.
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : controllers_) items.push_back(tabItemOf(c));
    // Compares pointers: the same item objects in the same order need no rebuild, only the refresh
    // below.
    if (items != tabBar_->items()) {
        tabBar_->setItems(std::move(items));
        if (ViewController* c = selectedViewController()) tabBar_->setSelectedItem(&itemSource(*c).tabBarItem());
    }
    for (auto& item : tabBar_->items()) tabBar_->itemChanged(item.get());
}

void TabBarController::setTabBarHidden(bool hidden, bool animated) {
    if (hidden == tabBarHidden_) return;
    // Must precede the frame changes, because contentFrame reads it.
    tabBarHidden_ = hidden;
    if (!isViewLoaded() || !container_) return;
    Rect b = view()->bounds();
    // The bar leaves to the left with the screen that is pushed over it.
    auto apply = [&] {
        tabBar_->setFrame(Rect(hidden ? -b.width() : 0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight));
        container_->setFrame(contentFrame());
    };
    if (animated && view()->window()) {
        // When hiding, the container grows at once, so content already lies behind the departing
        // bar. When showing, it stays tall until the completion shrinks it, so no blank strip
        // appears during the slide.
        if (hidden) container_->setFrame(contentFrame());
        View::animate(kHideDuration, [&] {
            tabBar_->setFrame(Rect(hidden ? -b.width() : 0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight));
        }, [weak = weak_from_this()](bool) {
            // The controller may be gone when the slide ends, hence the weak pointer. contentFrame
            // is asked only now, so it reflects any change made meanwhile.
            auto self = weak.lock();
            if (!self) return;
            auto* tabs = static_cast<TabBarController*>(self.get());
            if (tabs->container_) tabs->container_->setFrame(tabs->contentFrame());
        });
        return;
    }
    apply();
}

}  // namespace ui
