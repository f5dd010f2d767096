/*
 * Builds the explorer's view through an overridable factory and sends a plain Escape to the same
 * action as the toolbar's "Back".
 */
#include "explorer/tree_view_controller.h"

#include "explorer/tree_view.h"
#include "ui/screen.h"

void TreeViewController::loadView() {
    // It fills the screen in either orientation and follows it when turned.
    auto tree = makeTreeView(ui::Screen::main().applicationFrame());
    tree->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    setView(tree);
}

std::shared_ptr<TreeView> TreeViewController::makeTreeView(const ui::Rect& frame) {
    return std::make_shared<TreeView>(frame);
}

TreeView* TreeViewController::treeView() { return dynamic_cast<TreeView*>(view().get()); }

// With a modifier held, or without a TreeView as the view, the key goes on to the base controller.
bool TreeViewController::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Escape && key.modifiers == 0) {
        if (TreeView* tree = treeView()) {
            tree->onBack();
            return true;
        }
    }
    return ui::ViewController::keyDown(key);
}
