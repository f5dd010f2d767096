// A stack of view controllers under a navigation bar: pushing slides the
// new screen in from the right, popping slides it back out. The stack owns
// its controllers; a popped one lives on only if someone else holds it.
//
//   auto nav = std::make_shared<ui::NavigationController>(settingsPage);
//   nav->navigationBar().setBarStyle(ui::BarStyle::Black);
//   nav->pushViewController(std::make_shared<SoundPage>(), true);
//
// The bar follows the stack: the top controller's navigation item shows,
// with a back button titled after the controller below. The delegate hears
// willShow and didShow for every change of the top controller. Inside a tab
// bar controller, a controller on the stack with hidesBottomBarWhenPushed
// hides the tab bar while it is there.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/container_view_controller.h"
#include "ui/navigation_bar.h"

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& nav, ViewController& controller, bool animated) {
        (void)nav, (void)controller, (void)animated;
    }
    virtual void didShowViewController(NavigationController& nav, ViewController& controller, bool animated) {
        (void)nav, (void)controller, (void)animated;
    }
};

class NavigationController : public ContainerViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    NavigationControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The top controller, or what it presents modally.
    ViewController* visibleViewController() const;

    // A controller already on this or another stack is refused.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The root stays: popping it returns null.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    // A push or pop is sliding.
    bool isTransitioning() const { return pending_.has_value(); }

    void loadView() override;
    // Escape goes back: it pops the top screen, or on the root screen does
    // what the bar's left button (a back or close button) does.
    bool keyDown(const KeyPress& key) override;
    // Does what the back control the bar shows does (its left button when
    // that leads back, else the back button over the screen beneath), as the
    // desktop's back key asks; false when the bar shows none.
    bool goBack();
    // Whether the bar shows such a back control.
    bool showsWayBack() const { return wayBack() != WayBack::None; }

private:
    enum class WayBack { None, LeftButton, BackButton };
    // The back control the bar shows, as goBack presses it.
    WayBack wayBack() const;

protected:
    void childTitleDidChange(ViewController* child) override;
    ViewController* shownChild() const override { return topViewController(); }

private:
    struct Pending {
        std::shared_ptr<ViewController> from, to;
        std::vector<std::shared_ptr<ViewController>> leaving;
        bool animated = false;
        bool appearance = false;
        int generation = 0;
        Window* lockedWindow = nullptr;
    };
    enum class Direction { Push, Pop };

    void changeTop(std::vector<std::shared_ptr<ViewController>> newStack, Direction direction, bool animated);
    void finishTransition();
    Rect contentFrame() const;
    void layoutContainer();
    void updateBottomBar(bool animated);
    void syncBarItems(bool animated);

    std::vector<std::shared_ptr<ViewController>> stack_;
    NavigationControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::optional<Pending> pending_;
    int generation_ = 0;
};

}  // namespace ui
