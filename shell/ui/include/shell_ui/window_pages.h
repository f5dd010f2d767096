// Pages shown over the whole window (settings, about, function reference):
// the page's navigation controller's view goes onto the application window
// above everything and comes in from the top; closing reveals the screen
// beneath towards the bottom.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "ui/animate_transition.h"
#include "ui/animation.h"
#include "ui/navigation_controller.h"
#include "ui/view.h"

// Puts the navigation controller's view on the key window, filling it.
void ShowWindowPage(ui::NavigationController& page);
// Takes it off again.
void CloseWindowPage(ui::NavigationController& page);

// The black navigation bar's back button of the shell's pages: the
// back_btn picture, sized to it, that calls `action`.
std::shared_ptr<ui::BarButtonItem> MakeBackBarButtonItem(std::function<void()> action);

// A page that shows inside a navigation controller of its own, made on
// first request with the page as its root. The page and its navigation
// controller hold each other; the page's owner breaks that hold with
// releaseNavController() when it lets the page go.
class NavigatedPage : public ui::ViewController {
public:
    std::shared_ptr<ui::NavigationController> navController();
    bool hasNavController() const { return navController_ != nullptr; }
    void releaseNavController();

private:
    std::shared_ptr<ui::NavigationController> navController_;
    std::mutex navMutex_;
};
