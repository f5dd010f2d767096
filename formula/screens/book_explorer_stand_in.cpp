/*
 * Builds a plain page with a black "Move" bar and a label that shows the node name held in the
 * module state's selected item. The name is read once, in loadView, so the selection has to be set
 * before the view loads. The Back button runs onBack, which reports through the notification
 * center and does not remove the page itself.
 */
#include "screens/book_explorer_stand_in.h"

#include "foundation/notification_center.h"
#include "library/module_state.h"
#include "store/byte_cursor.h"
#include "ui/bar_button_item.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/screen.h"

void TreeViewController::loadView() {
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    root->setBackgroundColor(ui::Color(0.9, 0.9, 0.9, 1));

    auto bar = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, bounds.size.width, 44));
    bar->setBarStyle(ui::BarStyle::Black);
    auto item = std::make_shared<ui::NavigationItem>();
    item->setTitle("Move");
    item->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>("Back", ui::BarButtonItemStyle::Bordered,
                                                                   [this](ui::BarButtonItem&) { onBack(); }));
    bar->pushNavigationItem(item, false);
    root->addSubview(bar);
    // A raw pointer is enough here, since the view tree owns the bar; it is valid only as long as
    // that tree.
    bar_ = bar.get();

    auto label = std::make_shared<ui::Label>(ui::Rect(20, 64, bounds.size.width - 40, 60));
    label->setNumberOfLines(2);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::boldSystem(17));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(std::string(FieldText(formulaModuleState().m_SelectedItemInfo.m_NodeInfo.m_szNodeName, kNodeNameSize)));
    root->addSubview(label);
    nameLabel_ = label.get();
    setView(root);
}

void TreeViewController::onBack() {
    // Cleared before the post, so a receiver of the notification already finds no move pending.
    formulaModuleState().m_nPendingMove = -1;
    foundation::NotificationCenter::defaultCenter().post("explorerBackToMain", this);
}

std::shared_ptr<ui::ViewController> MakeBookExplorer() { return std::make_shared<TreeViewController>(); }
