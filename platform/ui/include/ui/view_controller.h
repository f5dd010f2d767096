// A screen's controller: it owns a view tree that it builds lazily (loadView
// runs the first time view() is asked for, then viewDidLoad), hears when the
// view appears and disappears, and presents other controllers modally.
//
//   class Settings : public ui::ViewController {
//       void loadView() override { setView(std::make_shared<SettingsView>(...)); }
//       void viewWillAppear(bool animated) override { reload(); }
//   };
//   host->presentModalViewController(std::make_shared<Settings>(), true);
//
// Containers (navigation and tab controllers) are ViewControllers that hold
// children: they use addChildViewController and forward appearance with
// beginAppearanceTransition / endAppearanceTransition.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/responder.h"
#include "ui/view.h"

namespace ui {

class Window;
class NavigationItem;
class NavigationController;
class TabBarItem;
class TabBarController;

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    ~ViewController() override;

    // ---- the view ----
    // Loads the view when needed (loadView, then viewDidLoad).
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    // Builds the view. The default makes a plain white view the size of the
    // screen's application frame. Overrides call setView().
    virtual void loadView();
    virtual void viewDidLoad() {}

    // ---- appearance ----
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // Sends will-appear or will-disappear now, and the matching "did" call at
    // endAppearanceTransition. Repeated calls in the same direction are ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppeared() const { return appearance_ == Appearance::Appeared; }

    // ---- title ----
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // ---- containment ----
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    // Hidden bottom bar while this controller is on a navigation stack.
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // The controller's entry in a navigation bar (title, bar buttons) and in
    // a tab bar, each made on first use; their titles follow title() until
    // given their own.
    NavigationItem& navigationItem();
    TabBarItem& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    bool hasTabBarItem() const { return tabBarItem_ != nullptr; }
    // The same items as shared handles, for the bars that show them.
    std::shared_ptr<NavigationItem> navigationItemPointer();
    std::shared_ptr<TabBarItem> tabBarItemPointer();
    // The nearest container of that kind up the parent chain, if any.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // ---- modal presentation ----
    // Covers the screen with `controller`'s view, sliding it up from the
    // bottom when animated (0.3 s). The presenting side is the topmost
    // controller of this one's chain. False when something is already
    // presented there or no window shows this controller.
    bool presentModalViewController(std::shared_ptr<ViewController> controller, bool animated,
                                    std::function<void()> completion = {});
    // Dismisses what this controller presents; called on the presented one,
    // dismisses that one.
    void dismissModalViewController(bool animated, std::function<void()> completion = {});
    ViewController* modalViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }
    // How long the slide takes.
    static constexpr double kModalTransitionDuration = 0.3;

    // ---- responder ----
    Responder* nextResponder() const override;
    Window* responderWindow() const override;

protected:
    // Called when the title changes, so containers can update their bars.
    virtual void titleDidChange() {}
    // Containers override these to learn about children.
    virtual void didAddChild(ViewController* child) { (void)child; }
    virtual void willRemoveChild(ViewController* child) { (void)child; }
    // A child's title changed (containers show it in their bars).
    virtual void childTitleDidChange(ViewController* child) { (void)child; }

private:
    friend class Window;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    void attachToWindow(Window* window) { window_ = window; }
    void detachFromWindow() { window_ = nullptr; }
    ViewController* rootOfChain();
    Window* windowForPresentation();

    std::shared_ptr<View> view_;
    std::string title_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    Window* window_ = nullptr;  // set for a window's root controller
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    bool hidesBottomBarWhenPushed_ = false;
    bool loading_ = false;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
};

}  // namespace ui
