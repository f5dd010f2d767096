// Presents the book explorer: its view is a TreeView over the whole screen.
#pragma once

#include <memory>

#include "ui/types.h"
#include "ui/view_controller.h"

class TreeView;

class TreeViewController : public ui::ViewController {
public:
    void loadView() override;
    TreeView* treeView();
    // Escape leaves the explorer as "Back" does: nothing moves.
    bool keyDown(const ui::KeyPress& key) override;

protected:
    // The explorer over the screen's application frame.
    virtual std::shared_ptr<TreeView> makeTreeView(const ui::Rect& frame);
};
