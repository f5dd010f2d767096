// Presents the book explorer: its view is a TreeView over the whole screen.
#pragma once

#include "ui/view_controller.h"

class TreeView;

class TreeViewController : public ui::ViewController {
public:
    void loadView() override;
    TreeView* treeView();
};
