#include "explorer/tree_view_controller.h"

#include "explorer/tree_view.h"
#include "ui/screen.h"

void TreeViewController::loadView() { setView(std::make_shared<TreeView>(ui::Screen::main().applicationFrame())); }

TreeView* TreeViewController::treeView() { return dynamic_cast<TreeView*>(view().get()); }
