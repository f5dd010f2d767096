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
#include <optional>
#include <string>
#include <vector>

#include "ui/responder.h"
#include "ui/screen.h"
#include "ui/view.h"

namespace ui {

class Window;
class NavigationItem;
class NavigationController;
class TabBarItem;
class TabBarController;

// Which ways up a controller's screen may be shown (a bit set).
enum InterfaceOrientationMask : unsigned {
    kInterfaceOrientationMaskPortrait = 1u << 0,
    kInterfaceOrientationMaskPortraitUpsideDown = 1u << 1,
    kInterfaceOrientationMaskLandscapeLeft = 1u << 2,
    kInterfaceOrientationMaskLandscapeRight = 1u << 3,
    kInterfaceOrientationMaskLandscape = kInterfaceOrientationMaskLandscapeLeft | kInterfaceOrientationMaskLandscapeRight,
    kInterfaceOrientationMaskAll = 0xFu,
};
// True when `mask` lets a screen be shown turned that way.
bool InterfaceOrientationAllowed(unsigned mask, InterfaceOrientation orientation);

// How a presented screen comes in: sliding up, or turning over like a card.
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal };

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    ~ViewController() override;

    // ---- the view ----
    // Loads the view when needed (loadView, then viewDidLoad).
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // The view when loaded, else null (loads nothing).
    const View* loadedView() const { return view_.get(); }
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

    // ---- orientation ----
    // The ways up this screen may be shown; portrait unless overridden.
    // Containers answer for the child they show.
    virtual unsigned supportedInterfaceOrientations() const { return kInterfaceOrientationMaskPortrait; }
    // The screen is about to turn (the window then takes the new size and
    // lays its views out again). Reaches the children and the presented chain.
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation) { (void)orientation; }

    // ---- modal presentation ----
    // Covers the screen with `controller`'s view, sliding it up from the
    // bottom when animated (0.3 s). The presenting side is the topmost
    // controller of this one's chain. False when something is already
    // presented there or no window shows this controller. A controller that
    // refuses the current orientation turns the screen while it is shown;
    // dismissing it turns the screen back.
    bool presentModalViewController(std::shared_ptr<ViewController> controller, bool animated,
                                    std::function<void()> completion = {});
    // Dismisses what this controller presents; called on the presented one,
    // dismisses that one.
    void dismissModalViewController(bool animated, std::function<void()> completion = {});
    ViewController* modalViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }
    // How long the slide takes.
    static constexpr double kModalTransitionDuration = 0.3;
    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }

    // ---- typed work ----
    // True while the screen holds text the user typed that closing it now
    // would lose; the window's close asks before it goes.
    virtual bool hasUnsavedWork() const { return false; }
    // The user told the window's close to let that work go: whatever the
    // screen kept of it against a crash goes too.
    virtual void discardUnsavedWork() {}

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
    // The orientation to return to when this presented controller goes.
    std::optional<InterfaceOrientation> turnedFrom_;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
    Window* window_ = nullptr;  // set for a window's root controller
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    bool hidesBottomBarWhenPushed_ = false;
    bool loading_ = false;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
};

}  // namespace ui
