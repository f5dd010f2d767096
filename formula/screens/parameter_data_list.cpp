/*
 * Shows a list of choices in a popover and reports the one tapped. setDataArray stores the
 * choices, sizes the popover through popoverController, which builds it on demand, and reloads the
 * table, whose cells read dataArray_ and selectedIndex_. The selected index therefore has to be
 * set before the data for the tick to be right. A tap stores the new index, dismisses the popover
 * and then calls its delegate.
 */
#include "screens/parameter_data_list.h"

#include "library/formula_dictionary.h"
#include "ui/navigation_bar.h"
#include "ui/table_view_cell.h"

// The table holds plain pointers to this object and may be kept alive by its parent view, so they
// are cleared here. Without loadView there is no table to clear.
FORParameterDataList::~FORParameterDataList() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

// The delegate is removed first so that this dismissal is not reported as a choice. The mutex is
// not recursive, so nothing called here may enter popoverController(). A later popoverController()
// call builds a new pair, which needs its delegate set again.
void FORParameterDataList::releasePopover() {
    std::lock_guard<std::mutex> hold(popoverLock_);
    if (popover_) {
        popover_->setDelegate(nullptr);
        popover_->dismissPopoverAnimated(false);
    }
    popover_.reset();
    navController_.reset();
}

// Three choices give 132 + 44 = 176 points and nine give 396 + 44 = 440; ten need 440 for the rows
// alone, so the height is 420.
double FORParameterDataList::popoverHeightForCount(std::size_t count) {
    const double rows = static_cast<double>(count) * kRowHeight;
    return rows <= kMaximumListHeight ? rows + kRowHeight : kMaximumListHeight;
}

void FORParameterDataList::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 480), ui::TableViewStyle::Plain);
    // Lets the table follow the root view when setDataArray resizes it from this provisional
    // frame.
    tableView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    root->addSubview(tableView_);
    setView(root);
}

void FORParameterDataList::setDataArray(foundation::Array choices) {
    dataArray_ = std::move(choices);
    const double height = popoverHeightForCount(dataArray_.size());
    const ui::Size size{kPopoverWidth, height};
    popoverController()->setPopoverContentSize(size);
    view()->setFrame(ui::Rect(0, 0, size.width, size.height));
    tableView_->reloadData();
}

// The lock keeps two callers from each building a pair. shared_from_this needs the list to be
// owned by a shared_ptr already, so a list on the stack cannot use this.
std::shared_ptr<ui::PopoverController> FORParameterDataList::popoverController() {
    std::lock_guard<std::mutex> hold(popoverLock_);
    if (!navController_) navController_ = std::make_shared<ui::NavigationController>(shared_from_this());
    navController_->navigationBar().setBarStyle(ui::BarStyle::Black);
    if (!popover_) popover_ = std::make_shared<ui::PopoverController>(navController_);
    return popover_;
}

int FORParameterDataList::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataArray_.size()); }

std::optional<double> FORParameterDataList::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> FORParameterDataList::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("1");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "1");
    ui::Label* text = cell->textLabel();
    text->setFont(ui::Font::system(16));
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setNumberOfLines(2);
    // Stays empty for a choice that is no dictionary or has no name, which also wipes the text of
    // a reused cell.
    std::string name;
    if (const foundation::Dictionary* choice = dataArray_.at(indexPath.row).asDictionary())
        name = FormulaStringForKey(*choice, "Name").value_or("");
    text->setText(name);
    const bool ticked = indexPath.row == selectedIndex_;
    // Tick and indentation are set in both cases, because a reused cell may still carry those of
    // the selected row.
    cell->setAccessoryType(ticked ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
    cell->setIndentationLevel(ticked ? 2 : 0);
    return cell;
}

void FORParameterDataList::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // Stored before the delegate is called, as the delegate reads it back.
    selectedIndex_ = indexPath.row;
    // This local reference keeps the popover alive even if the delegate calls releasePopover()
    // during the callback.
    std::shared_ptr<ui::PopoverController> popover = popoverController();
    popover->dismissPopoverAnimated(true);
    // A closing by a tap is not reported by the popover itself.
    if (ui::PopoverControllerDelegate* delegate = popover->delegate())
        delegate->popoverControllerDidDismissPopover(*popover);
}
