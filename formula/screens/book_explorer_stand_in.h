// What "Move" opens until the book explorer is in place: a page that names
// the item to move and has only "Back", which leaves every book as it was.
#pragma once

#include <memory>

#include "ui/view_controller.h"

namespace ui {
class Button;
class Label;
class NavigationBar;
}  // namespace ui

class TreeViewController : public ui::ViewController {
public:
    void loadView() override;
    // Ends the move: nothing is pending, and the module takes the page away.
    void onBack();

    ui::Label* nameLabel() const { return nameLabel_; }
    ui::NavigationBar* bar() const { return bar_; }

private:
    ui::Label* nameLabel_ = nullptr;
    ui::NavigationBar* bar_ = nullptr;
};

// The page "openExplorer" shows, over the whole window.
std::shared_ptr<ui::ViewController> MakeBookExplorer();
