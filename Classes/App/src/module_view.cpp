/*
 * Hosts one module's view, filling the bounds, with a busy spinner kept on top of it.
 * setModuleController swaps the hosted view, while startLoading and finishLoading work only the
 * spinner, so loading can be shown before a controller is set.
 */
#include "app/module_view.h"

ModuleView::ModuleView(const ui::Rect& frame) : ui::ImageView(frame) {
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::black());
    setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    setUserInteractionEnabled(true);

    spinner_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::White);
    // Integer halves, as the page is laid out in whole points.
    const int width = static_cast<int>(frame.width()), height = static_cast<int>(frame.height());
    // Centres a 20 point square: a width of 320 gives (320 - 20) / 2 = 150.
    spinner_->setFrame({static_cast<double>((width - 20) / 2), static_cast<double>((height - 20) / 2), 20, 20});
    spinner_->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                  ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
    spinner_->setHidesWhenStopped(true);
    addSubview(spinner_);
}

void ModuleView::setModuleController(ui::ViewController* controller) {
    if (moduleController_ && moduleController_->isViewLoaded()) {
        auto old = moduleController_->view();
        // The view is taken out only while it is still a child here; another parent may have
        // adopted it since.
        if (old->superview() == this) old->removeFromSuperview();
    }
    moduleController_ = controller;
    if (!controller) return;
    auto view = controller->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    insertSubviewBelow(view, spinner_.get());
}

void ModuleView::startLoading() { spinner_->startAnimating(); }

void ModuleView::finishLoading() { spinner_->stopAnimating(); }
