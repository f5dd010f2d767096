// What the navigation and tab bar controllers share: a root view holding a
// container in which one child's view shows at a time, with the appearance
// calls passed on to that child.
#pragma once

#include <memory>
#include <vector>

#include "ui/view_controller.h"

namespace ui {

class ContainerViewController : public ViewController {
public:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The shown child decides which ways up the container may be held.
    unsigned supportedInterfaceOrientations() const override {
        const ViewController* child = shownChild();
        return child ? child->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
    }

protected:
    // The child on screen: the top of a stack, the selected tab.
    virtual ViewController* shownChild() const = 0;

    // Makes the root view (filling the screen) with the container in it at
    // `containerFrame`, and returns the root.
    std::shared_ptr<View> loadRootWithContainer(const Rect& containerFrame);
    // Puts `child`'s view in the container, filling it.
    void embedInContainer(ViewController& child);
    // What the container is laid out in: the root's bounds once loaded,
    // else the screen's.
    Rect rootBounds() const;
    // `controllers` that may become children, in order: no nulls, no
    // repeats, not this one, none another controller holds (`current`
    // children are kept).
    std::vector<std::shared_ptr<ViewController>> acceptableChildren(
        const std::vector<std::shared_ptr<ViewController>>& controllers,
        const std::vector<std::shared_ptr<ViewController>>& current) const;
    // A stack above its root asks for the tab bar to hide.
    static bool stackHidesBottomBar(const std::vector<std::shared_ptr<ViewController>>& stack);

    std::shared_ptr<View> container_;
};

}  // namespace ui
