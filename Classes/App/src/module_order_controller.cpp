/*
 * Lets the user drag the modules into another order and switch menu items on or off. The page
 * works on its own deep copy of the menu items, made in loadView; each accepted change goes into
 * that copy, raises ModuleOrderChanged and is kept at once. When a page with auto-save is left, it
 * writes the items and, if something changed, posts a notification so that the rest follows. Only
 * the rows up to kLastModuleRow take part in the ordering, and at least one of them has to stay
 * switched on. While the rows are being edited the switches are hidden.
 */
#include "app/module_order_controller.h"

#include <algorithm>

#include "app/menu_view_controller.h"
#include "foundation/image.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/bar_button_item.h"
#include "ui/image_loading.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/screen.h"

// Raised by moves and by switches. It is lowered when a page with auto-save is left; without
// auto-save it stays raised for other code to act on.
bool ModuleOrderChanged = false;

namespace {

// The widest the title may be between the bar's buttons.
constexpr double kTitleRoom = 150;

constexpr const char* kOrderRowIdentifier = "ModuleOrderRow";
constexpr const char* kUnreachableRowIdentifier = "ModuleOrderRowWithoutAddress";
// These items cannot be dragged, but they still have a switch of their own.
constexpr int kFixedItems[] = {kMenuSettings, kMenuFunctionReference, kMenuAbout, kMenuFeedback,
                               kMenuTellFriends, kMenuRate, kMenuQuickHelp, kMenuShare};

// The row must lie within the array. An entry that is not a dictionary gives -1 instead of an id.
int itemIdAt(const foundation::Array& items, int row) {
    const foundation::Dictionary* entry = items.at(static_cast<size_t>(row)).asDictionary();
    return entry ? static_cast<int>(entry->getInt(kMenuItemIdKey)) : -1;
}

// An entry that is not a dictionary counts as switched off.
bool itemShownAt(const foundation::Array& items, int row) {
    const foundation::Dictionary* entry = items.at(static_cast<size_t>(row)).asDictionary();
    return entry && entry->getBool(kMenuItemStatesKey);
}

}  // namespace

ModuleOrderController::ModuleOrderController() = default;

// The delayed refresh captures a bare this, so one still waiting must not outlive the page.
ModuleOrderController::~ModuleOrderController() { foundation::RunLoop::main().cancelPerforms(this); }

bool ModuleOrderController::isFixedItem(int itemId) {
    return std::find(std::begin(kFixedItems), std::end(kFixedItems), itemId) != std::end(kFixedItems);
}

// Returns the first row with this id, or -1 if the list has none.
int ModuleOrderController::rowOfItem(int itemId) const {
    for (size_t row = 0; row < arrMenuOption_.size(); ++row)
        if (itemIdAt(arrMenuOption_, static_cast<int>(row)) == itemId) return static_cast<int>(row);
    return -1;
}

void ModuleOrderController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), screen.height() - 44));
    page->setBackgroundColor(ui::Color::whiteColor());
    setView(page);

    updateTitle();
    updateEditButton();
    // The arrow, not the settings page's title: a long German title there
    // left the page's own title no room. It goes back to the page this one
    // was pushed over. Opened on its own (from the modules reminder), the
    // page comes with a button of its owner's that saves and closes it.
    if (!navigationItem().leftBarButtonItem()) {
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([weak] {
            auto self = weak.lock();
            if (!self) return;
            ui::NavigationController* nav = self->navigationController();
            // Pops only while this page is on top and has a page beneath it. A second tap during
            // the slide back finds another page on top and does nothing, instead of popping that
            // one too.
            if (nav && nav->viewControllers().size() > 1 && nav->topViewController() == self.get())
                nav->popViewControllerAnimated(true);
        }));
    }

    tableView_ = std::make_shared<ui::TableView>(page->bounds(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    page->addSubview(tableView_);

    isEditing_ = false;
    arrMenuOption_ = foundation::Array();
    // Deep copies, so that moving and switching rows here does not alter the array getMenuItems()
    // returned.
    for (const foundation::Value& entry : getMenuItems()) arrMenuOption_.append(entry.deepCopy());
}

void ModuleOrderController::updateTitle() {
    const std::string title = LanguageManager::shared().getText("kModulOrder", "Settings", "Modules Order");
    setTitle(title);
    // Between the back and the edit button there is room for about 150
    // points: a longer title shrinks rather than losing its end.
    auto titleLabel = std::make_shared<ui::Label>();
    titleLabel->setText(title);
    titleLabel->setFont(ui::Font::boldSystem(17));
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    titleLabel->setMinimumFontSize(11);
    // The very large width yields the title's natural length on one line. With 8 points to spare,
    // a title of 120 gets 128, while one of 200 is held to 150 and has to shrink, down to size 11
    // at the least.
    const double width = titleLabel->sizeThatFits({1e6, 44}).width;
    titleLabel->setFrame({0, 0, std::min(width + 8, kTitleRoom), 44});
    titleLabel->setBackgroundColor(std::nullopt);
    titleLabel->setOpaque(false);
    titleLabel->setTextColor(ui::Color::whiteColor());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    navigationItem().setTitleView(titleLabel);
}

// The button is made anew for each change, since its title and style depend on isEditing_. Its
// action holds the page weakly, as the page's navigation item owns the button and a strong hold
// would form a cycle.
void ModuleOrderController::updateEditButton() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Titled in the current language, not the bar's English system items.
    const LanguageManager& texts = LanguageManager::shared();
    const std::string title = isEditing_ ? texts.getText("kDone", "More", "Done") : texts.getText("kEdit", "More", "Edit");
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        title, isEditing_ ? ui::BarButtonItemStyle::Done : ui::BarButtonItemStyle::Bordered,
        [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) static_cast<ModuleOrderController*>(self.get())->editIndexItem();
        }));
}

void ModuleOrderController::updateLanguage() {
    // Nothing to do before loading: loadView fetches its texts in the language of that moment.
    if (!isViewLoaded()) return;
    updateTitle();
    updateEditButton();
    refreshTable();
}

void ModuleOrderController::viewWillDisappear(bool animated) {
    NavigatedPage::viewWillDisappear(animated);
    // Without auto-save, leaving the page neither writes nor posts anything.
    if (!isAutoSave_) return;
    // Written even if nothing changed; only the notification below depends on the flag.
    reOrder();
    // The pages follow the new order as soon as the page is left, not at
    // the next start.
    if (!ModuleOrderChanged) return;
    ModuleOrderChanged = false;  // applied: the settings page has nothing left to post
    // Posted after the flag is lowered, so an observer that looks at the flag does not take the
    // change for one still waiting.
    foundation::NotificationCenter::defaultCenter().post(kUpdateStatusBar);
}

bool ModuleOrderController::reOrder() { return writeMenuItems(arrMenuOption_); }

void ModuleOrderController::editIndexItem() {
    isEditing_ = !isEditing_;
    updateEditButton();
    if (tableView_) tableView_->setEditing(isEditing_, true);
    // The switches come and go once the rows have slid.
    foundation::RunLoop::main().cancelPerforms(this, "refreshTable");
    // The reload is what shows or hides the switches, as cells read isEditing_ when they are
    // built. Cancelling first means that two quick taps end in one reload, 0.2 seconds after the
    // last.
    foundation::RunLoop::main().performAfterDelay(0.2, [this] { refreshTable(); }, this, "refreshTable");
}

void ModuleOrderController::refreshTable() {
    if (tableView_) tableView_->reloadData();
}

// The target is the row's place in the finished list, because the entry is taken out before it is
// put back. Moving row 0 to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
void ModuleOrderController::changeRow(int from, int to) {
    const int count = static_cast<int>(arrMenuOption_.size());
    // A row outside the list changes nothing: the flag stays as it was and nothing is kept.
    if (from < 0 || from >= count || to < 0 || to >= count) return;
    foundation::Value entry = arrMenuOption_.at(static_cast<size_t>(from));
    arrMenuOption_.removeAt(static_cast<size_t>(from));
    arrMenuOption_.insert(static_cast<size_t>(to), entry);
    refreshTable();
    ModuleOrderChanged = true;
    // On disk as it changes; the pages follow when the page is left.
    keepMenuItems(arrMenuOption_);
}

void ModuleOrderController::switchOnOffShowQuickBtn(ui::Switch& sender) {
    ModuleOrderChanged = true;
    // The row of the cell that holds the switch; a switch elsewhere is ignored.
    ui::View* v = sender.superview();
    while (v && !dynamic_cast<ui::TableViewCell*>(v)) v = v->superview();
    auto* cell = dynamic_cast<ui::TableViewCell*>(v);
    if (!cell || !tableView_) return;
    // The row is looked up at the moment of the tap. Cells are reused and rows move, so a row
    // number stored with the switch would go stale.
    auto path = tableView_->indexPathForCell(cell);
    if (!path) return;
    applySwitch(sender, path->row);
    keepMenuItems(arrMenuOption_);  // the switch as it now stands (turned back when refused)
}

// Brings the entry in line with the switch, or turns the switch back when the change is refused.
// Two changes are refused: switching on an item without its address, and switching off the last
// module shown.
void ModuleOrderController::applySwitch(ui::Switch& sender, int row) {
    foundation::Dictionary* entry = arrMenuOption_.find(static_cast<size_t>(row))
                                        ? arrMenuOption_.find(static_cast<size_t>(row))->asDictionary()
                                        : nullptr;
    if (!entry) return;
    if (sender.isOn() && !MenuItemHasItsAddress(itemIdAt(arrMenuOption_, row))) {
        sender.setOn(false, true);
        return;
    }
    // Switching on is free from here, and so is any change below the module rows, where no minimum
    // applies.
    if (sender.isOn() || row > kLastModuleRow) {
        entry->set(kMenuItemStatesKey, sender.isOn());
        return;
    }
    // Switching off one of the first ten rows: one of them stays shown.
    const int first = std::min<int>(kLastModuleRow + 1, static_cast<int>(arrMenuOption_.size()));
    int shown = 0;
    for (int r = 0; r < first; ++r) shown += itemShownAt(arrMenuOption_, r) ? 1 : 0;
    // The entry has not been changed yet, so this row is still in the count. With three shown the
    // switch goes through and leaves two; with one shown, that one is this row, and it is turned
    // on again.
    if (shown <= 1) {
        sender.setOn(true, true);
        return;
    }
    entry->set(kMenuItemStatesKey, false);
}

// ---------------------------------------------------------------- table

int ModuleOrderController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(arrMenuOption_.size());
}

std::optional<double> ModuleOrderController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ModuleOrderController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    const int id = itemIdAt(arrMenuOption_, indexPath.row);
    // An item whose address this copy lacks never shows in the menu: its row
    // says so, and its switch stays off.
    const bool reachable = MenuItemHasItsAddress(id);
    // The two kinds of row have different cell styles, so they are reused separately: a default
    // cell has no second line for the reason.
    const char* identifier = reachable ? kOrderRowIdentifier : kUnreachableRowIdentifier;
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    std::shared_ptr<ui::Switch> toggle;
    if (cell) {
        // A reused cell brings its switch along; for a new cell this stays empty and one is made
        // below.
        toggle = std::dynamic_pointer_cast<ui::Switch>(
            cell->accessoryView() ? cell->accessoryView()->shared_from_this() : nullptr);
    } else {
        cell = std::make_shared<ui::TableViewCell>(
            reachable ? ui::TableViewCellStyle::Default : ui::TableViewCellStyle::Subtitle, identifier);
    }
    if (!toggle) {
        toggle = std::make_shared<ui::Switch>(ui::Rect(0, 0, 20, 40));
        // Added only when the switch is made. Adding it again at each reuse would run the handler
        // several times for one tap.
        toggle->addTarget(this, [this](ui::Control& sender, const ui::Event*) {
            switchOnOffShowQuickBtn(static_cast<ui::Switch&>(sender));
        }, ui::kControlEventValueChanged);
        cell->setAccessoryView(toggle);
    }
    toggle->setWords(SwitchOnWord(), SwitchOffWord());  // the language may have changed since
    const foundation::Dictionary item = getTextandImage(id);
    ui::Label* text = cell->textLabel();
    text->setText(item.getString(MenuNameKey));
    // Zero lets a long name wrap over as many lines as it needs. With the reason beneath it, the
    // name is held to one line and shrinks instead.
    text->setNumberOfLines(reachable ? 0 : 1);
    text->setFont(InterfaceFont.withSize(16));
    if (!reachable) {
        text->setAdjustsFontSizeToFitWidth(true);
        text->setMinimumFontSize(12);
        ui::Label* reason = cell->detailTextLabel();
        reason->setText(LanguageManager::shared().getText("kNoAddress", "Menu", "Not set up in this copy"));
        reason->setAdjustsFontSizeToFitWidth(true);
        reason->setMinimumFontSize(10);
    }
    cell->imageView()->setImage(
        ui::imageFrom(foundation::Image::resourceImageNamed(item.getString(MenuImgStateNormal))));
    toggle->setHidden(isEditing_);
    // Set for each cell, as a reused one still shows another row's state. An item without its
    // address appears switched off whatever its entry says, and the entry itself is left
    // unchanged.
    toggle->setOn(reachable && itemShownAt(arrMenuOption_, indexPath.row), false);
    toggle->setEnabled(reachable);
    return cell;
}

bool ModuleOrderController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return true; }

// Fixed items get no drag handle. Together with the limit on the target row, this keeps the
// modules and the fixed items from mixing.
bool ModuleOrderController::canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return !isFixedItem(itemIdAt(arrMenuOption_, indexPath.row));
}

ui::TableViewCellEditingStyle ModuleOrderController::editingStyleForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath&) {
    // Editing here means moving only, so rows offer neither delete nor insert, and with no such
    // button they need no indent.
    return ui::TableViewCellEditingStyle::None;
}

bool ModuleOrderController::shouldIndentWhileEditingRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return false;
}

ui::IndexPath ModuleOrderController::targetIndexPathForMoveFromRowAtIndexPath(ui::TableView&, const ui::IndexPath&,
                                                                              const ui::IndexPath& proposed) {
    // A drop below the modules is pulled up to their last row. With ten module rows, numbered 0 to
    // 9, a drop on row 12 lands on row 9.
    if (proposed.row > kLastModuleRow) return ui::IndexPath::forRow(kLastModuleRow, proposed.section);
    return proposed;
}

void ModuleOrderController::moveRowAtIndexPath(ui::TableView&, const ui::IndexPath& from, const ui::IndexPath& to) {
    changeRow(from.row, to.row);
}

void ModuleOrderController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (ui::TableViewCell* cell = table.cellForRowAtIndexPath(indexPath))
        if (auto* toggle = dynamic_cast<ui::Switch*>(cell->accessoryView());
            toggle && toggle->isEnabled()) {
            // A row whose item cannot show (no address in this copy) stays
            // off, as its switch does.
            toggle->setOn(!toggle->isOn(), true);
            // Called by hand after the switch is set, so a tap on the row goes the same way as a
            // tap on the switch: the entry is updated and kept, or the switch is turned back.
            switchOnOffShowQuickBtn(*toggle);
        }
    table.deselectRowAtIndexPath(indexPath, true);
}
