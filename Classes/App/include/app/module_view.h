// One page of the main pager. It hosts the view of its module's controller
// (without owning the controller) and shows a spinner while the user scrolls
// towards it.
#pragma once

#include <memory>

#include "shell/module_catalogue.h"
#include "ui/activity_indicator.h"
#include "ui/image_view.h"
#include "ui/view_controller.h"

class ModuleView : public ui::ImageView {
public:
    // The index of a page view that shows no page.
    static constexpr int kRecycled = kNoPage;

    explicit ModuleView(const ui::Rect& frame);

    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    ui::ViewController* moduleController() const { return moduleController_; }
    // Takes the controller's view into the page (below the spinner), after
    // removing the previous controller's view; null only removes.
    void setModuleController(ui::ViewController* controller);

    ui::ActivityIndicator* spinner() const { return spinner_.get(); }
    void startLoading();
    void finishLoading();

private:
    int index_ = kRecycled;
    ui::ViewController* moduleController_ = nullptr;  // not owned
    std::shared_ptr<ui::ActivityIndicator> spinner_;
};
