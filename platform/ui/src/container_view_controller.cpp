#include "ui/container_view_controller.h"

#include <algorithm>

#include "ui/screen.h"

namespace ui {

void ContainerViewController::viewWillAppear(bool animated) {
    if (ViewController* c = shownChild()) c->beginAppearanceTransition(true, animated);
}

void ContainerViewController::viewDidAppear(bool) {
    if (ViewController* c = shownChild()) c->endAppearanceTransition();
}

void ContainerViewController::viewWillDisappear(bool animated) {
    if (ViewController* c = shownChild()) c->beginAppearanceTransition(false, animated);
}

void ContainerViewController::viewDidDisappear(bool) {
    if (ViewController* c = shownChild()) c->endAppearanceTransition();
}

std::shared_ptr<View> ContainerViewController::loadRootWithContainer(const Rect& containerFrame) {
    auto root = std::make_shared<View>(Screen::main().applicationFrame());
    root->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    root->setBackgroundColor(Color::black());
    setView(root);
    container_ = std::make_shared<View>(containerFrame);
    container_->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    container_->setClipsToBounds(true);
    root->addSubview(container_);
    return root;
}

void ContainerViewController::embedInContainer(ViewController& child) {
    std::shared_ptr<View> v = child.view();
    v->setFrame(container_->bounds());
    v->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    container_->addSubview(v);
}

Rect ContainerViewController::rootBounds() const {
    return isViewLoaded() ? const_cast<ContainerViewController*>(this)->view()->bounds()
                          : Screen::main().applicationFrame();
}

std::vector<std::shared_ptr<ViewController>> ContainerViewController::acceptableChildren(
    const std::vector<std::shared_ptr<ViewController>>& controllers,
    const std::vector<std::shared_ptr<ViewController>>& current) const {
    std::vector<std::shared_ptr<ViewController>> next;
    for (auto& c : controllers) {
        bool mine = std::find(current.begin(), current.end(), c) != current.end();
        if (!c || c.get() == this || (!mine && c->parentViewController()) ||
            std::find(next.begin(), next.end(), c) != next.end())
            continue;
        next.push_back(c);
    }
    return next;
}

bool ContainerViewController::stackHidesBottomBar(const std::vector<std::shared_ptr<ViewController>>& stack) {
    return std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                       [](auto& c) { return c->hidesBottomBarWhenPushed(); });
}

}  // namespace ui
