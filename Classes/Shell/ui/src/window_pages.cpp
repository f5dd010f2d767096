#include "shell_ui/window_pages.h"

#include "foundation/image.h"
#include "shell/language_manager.h"
#include "ui/accessibility_name.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/image_loading.h"
#include "ui/window.h"

void ShowWindowPage(ui::NavigationController& page) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window) return;
    auto view = page.view();
    view->setFrame(window->bounds());
    page.beginAppearanceTransition(true, false);
    window->addSubview(view);
    page.endAppearanceTransition();
}

void CloseWindowPage(ui::NavigationController& page) {
    if (!page.isViewLoaded() || !page.view()->superview()) return;
    page.beginAppearanceTransition(false, false);
    page.view()->removeFromSuperview();
    page.endAppearanceTransition();
}

std::shared_ptr<ui::BarButtonItem> MakeBackBarButtonItem(std::function<void()> action) {
    const ui::Image image = ui::imageFrom(foundation::Image::resourceImageNamed("images/back_btn.png"));
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, image.size().width, image.size().height});
    button->setBackgroundImage(image, ui::kControlStateNormal);
    // The arrow is a picture: the button is named for what it does.
    ui::SetAccessibilityName(*button, LanguageManager::shared().getText("kBack", "Menu", "Back"));
    button->addTarget(button.get(), [action = std::move(action)](ui::Control&, const ui::Event*) {
        if (action) action();
    }, ui::kControlEventTouchUpInside);
    return std::make_shared<ui::BarButtonItem>(button);
}

std::shared_ptr<ui::NavigationController> NavigatedPage::navController() {
    std::lock_guard<std::mutex> lock(navMutex_);
    if (!navController_) {
        navController_ = std::make_shared<ui::NavigationController>(shared_from_this());
        navController_->navigationBar().setBarStyle(ui::BarStyle::Black);
    }
    return navController_;
}

void NavigatedPage::releaseNavController() {
    std::shared_ptr<ui::NavigationController> nav;
    {
        std::lock_guard<std::mutex> lock(navMutex_);
        nav = std::move(navController_);
    }
    if (nav) CloseWindowPage(*nav);
}
