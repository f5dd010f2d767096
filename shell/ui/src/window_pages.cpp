/*
 * Puts a navigation controller's view over the whole key window and takes it off again, with the
 * appearance calls made by hand around each step. It also builds the arrow button for going back
 * and gives a page its navigation controller on first request.
 */
#include "shell_ui/window_pages.h"

#include "foundation/image.h"
#include "shell/language_manager.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/image_loading.h"
#include "ui/window.h"

void ShowWindowPage(ui::NavigationController& page) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window) return;
    auto view = page.view();
    view->setFrame(window->bounds());
    // The begin and end calls must enclose the change of superview, so that the page learns of it
    // both before and after.
    page.beginAppearanceTransition(true, false);
    window->addSubview(view);
    page.endAppearanceTransition();
}

void CloseWindowPage(ui::NavigationController& page) {
    // A page that is not up is left alone, so closing twice sends no second round of appearance
    // calls.
    if (!page.isViewLoaded() || !page.view()->superview()) return;
    page.beginAppearanceTransition(false, false);
    page.view()->removeFromSuperview();
    page.endAppearanceTransition();
}

namespace {

// The arrow shows no title; it is named "Back" in the user's language for
// whoever reads the screen in words.
class BackArrowButton : public ui::Button {
public:
    using ui::Button::Button;
    std::string accessibilityLabel() const override {
        return LanguageManager::shared().getText("kBack", "Menu", "Back");
    }
};

}  // namespace

std::shared_ptr<ui::BarButtonItem> MakeBackBarButtonItem(std::function<void()> action) {
    const ui::Image image = ui::imageFrom(foundation::Image::resourceImageNamed("images/back_btn.png"));
    auto button = std::make_shared<BackArrowButton>(ui::Rect{0, 0, image.size().width, image.size().height},
                                                    ui::ButtonType::Custom);
    button->setBackgroundImage(image, ui::kControlStateNormal);
    // The handler captures only the action, not the button, so the button does not keep itself
    // alive. An empty action makes a tap do nothing.
    button->addTarget(button.get(), [action = std::move(action)](ui::Control&, const ui::Event*) {
        if (action) action();
    }, ui::kControlEventTouchUpInside);
    return std::make_shared<ui::BarButtonItem>(button);
}

std::shared_ptr<ui::NavigationController> NavigatedPage::navController() {
    std::lock_guard<std::mutex> lock(navMutex_);
    if (!navController_) {
        // shared_from_this() needs the page to be owned by a shared_ptr already, so this must not
        // be called from a constructor. The lock keeps two threads from each making a controller.
        navController_ = std::make_shared<ui::NavigationController>(shared_from_this());
        navController_->navigationBar().setBarStyle(ui::BarStyle::Black);
    }
    return navController_;
}

void NavigatedPage::releaseNavController() {
    std::shared_ptr<ui::NavigationController> nav;
    {
        std::lock_guard<std::mutex> lock(navMutex_);
        // Taken out under the lock but closed after it is released: appearance callbacks may ask
        // for navController(), and locking the same std::mutex again would hang. A later
        // navController() call makes a new controller.
        nav = std::move(navController_);
    }
    if (nav) CloseWindowPage(*nav);
}
