/*
 * Runs the table page shared by the favourites and history tabs. loadView builds the bar, the
 * table and the hint for an empty list; from then on each table callback fetches the child array
 * again through children(), so the rows follow what the root holds. A tap hands the item to the
 * active formula controller. A deletion changes the array first, then the table and the hint, and
 * then asks that controller to save, so with no active controller nothing is written. FavoriteCtrl
 * and HistoryCtrl supply the root, the texts and the hooks called on opening and clearing.
 */
#include "screens/favorites_history_list.h"

#include <algorithm>
#include <cmath>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "library/formula_engine.h"
#include "library/held_items.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "screens/formula_controller.h"
#include "screens/formula_images.h"
#include "screens/formula_row_parts.h"
#include "screens/ui_image_control.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/screen.h"
#include "ui/table_view_cell.h"
#include "shell/language_manager.h"
#include "shell/filled_text.h"

namespace {

// The module's bottom bar under every tab.
constexpr double kBottomBarHeight = 48;

}  // namespace

// The table keeps plain pointers to this object as data source and delegate, and its shared_ptr
// may let it outlive the list, so both are cleared here.
FormulaItemList::~FormulaItemList() {
    if (_tableView) {
        _tableView->setDataSource(nullptr);
        _tableView->setDelegate(nullptr);
    }
}

double FormulaItemList::rowHeightForName(const std::string& name) {
    // The name wraps at 270 points, or where the row's type icon leaves less
    // room (the table keeps 12 points beside an accessory, the name starts
    // at 10), so a wrapped name always gets its full height.
    const double icon = std::floor(FormulaResourceImage("fImages/fx1.png").size().width);
    // With a 32-point icon the row leaves 320 - 12 - 32 - 10 = 266 points, which wins over the 270
    // of kNameWidth; an icon of 28 points or less leaves the full 270.
    const double width = std::min(kNameWidth, 320 - 12 - icon - 10);
    const gfx::Size size = gfx::measureText(gfx::defaultTextMetrics(), name, formulaModuleState().m_pListFont,
                                            gfx::Size{width, 480}, gfx::LineBreakMode::WordWrap);
    // A text 20 points high gives 30 and is raised to 40; one of 50 gives 60. The cell layout and
    // heightForRowAtIndexPath both take their height from here, so the two agree.
    return std::max(kMinimumRowHeight, size.height + 10);
}

void FormulaItemList::loadView() {
    // On a 480-point screen this is 480 - 20 - 48 = 412, of which the table below the 44-point bar
    // gets 368.
    const double height = ui::Screen::main().bounds().size.height - 20 - kBottomBarHeight;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    root->setBackgroundColor(ui::Color::whiteColor());

    auto bar = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 44));
    bar->setBarStyle(ui::BarStyle::Black);
    root->addSubview(bar);

    titleLabel_ = std::make_shared<ui::Label>(ui::Rect(44, 0, 232, 44));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setFont(ui::Font::boldSystem(16));
    titleLabel_->setShadowColor(ui::Color::gray());
    titleLabel_->setShadowOffset(ui::Size{0, 1});
    titleLabel_->setText(listTitle());
    root->addSubview(titleLabel_);

    // A newly built table is not in editing mode and the button starts with its plain picture, so
    // the flag is reset to match both.
    _bIsEdit = false;
    _btnEdit = std::make_shared<ui::Button>(ui::Rect(0, 0, 44, 44));
    _btnEdit->setImage(FormulaResourceImage("fImages/edit.png"), ui::kControlStateNormal);
    _btnEdit->addTarget(this, [this](ui::Control&, const ui::Event*) { edit(); }, ui::kControlEventTouchUpInside);
    root->addSubview(_btnEdit);

    _btnDeleteAll = std::make_shared<ui::Button>(ui::Rect(276, 0, 44, 44));
    _btnDeleteAll->setImage(FormulaResourceImage("fImages/delete_all.png"), ui::kControlStateNormal);
    _btnDeleteAll->setImage(FormulaResourceImage("fImages/delete_all_focus.png"), ui::kControlStateHighlighted);
    _btnDeleteAll->addTarget(this, [this](ui::Control&, const ui::Event*) { pressDeleteAll(); },
                             ui::kControlEventTouchUpInside);
    root->addSubview(_btnDeleteAll);

    _tableView = std::make_shared<ui::TableView>(ui::Rect(0, 44, 320, height - 44));
    _tableView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    _tableView->setBackgroundColor(ui::Color(0.9, 0.9, 0.9, 1));
    _tableView->setBackgroundView(nullptr);
    // Lets a tap open its formula in edit mode too, through didSelectRowAtIndexPath.
    _tableView->setAllowsSelectionDuringEditing(true);
    root->addSubview(_tableView);
    // Over the list's top, grey on its light ground; taps go to the list.
    emptyHint_ = std::make_shared<ui::Label>(ui::Rect(20, 64, 280, 64));
    emptyHint_->setBackgroundColor(ui::Color::clear());
    emptyHint_->setTextAlignment(ui::TextAlignment::Center);
    emptyHint_->setNumberOfLines(0);
    emptyHint_->setFont(ui::Font::system(15));
    emptyHint_->setTextColor(ui::Color::rgb255(80, 80, 80));
    emptyHint_->setUserInteractionEnabled(false);
    emptyHint_->setHidden(true);
    root->addSubview(emptyHint_);
    setView(root);
}

// The root can change while the tab is hidden, so the rows are read again when it shows.
void FormulaItemList::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ReloadData();
}

void FormulaItemList::ReloadData() {
    // The title in the words in force: a list kept from before a change of
    // language reads as a fresh one.
    if (titleLabel_) titleLabel_->setText(listTitle());
    // The views are checked before use, so a call made before loadView has no effect.
    if (_tableView) _tableView->reloadData();
    showEmptyListHint();
}

void FormulaItemList::showEmptyListHint() {
    if (!emptyHint_) return;
    emptyHint_->setText(emptyListHint());
    emptyHint_->setHidden(!children().empty());
}

// A root without a child array counts as an empty list: no rows, and the hint shows.
foundation::Array FormulaItemList::children() const {
    return root().formulaChildArray().value_or(foundation::Array());
}

int FormulaItemList::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(children().size()); }

std::shared_ptr<ui::TableViewCell> FormulaItemList::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("any-cell");
    const bool reused = cell != nullptr;
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "any-cell");
    ui::View* content = cell->contentView();
    const ui::Rect cellBounds = cell->bounds();
    AddFormulaRowSeparator(*content, ui::Rect(1, cellBounds.size.height - 1, cellBounds.size.width - 2, 2));
    // A reused cell still holds the label of its previous row. It is taken out before a new one is
    // added below, or two names would be drawn over each other.
    if (reused)
        if (ui::View* old = content->viewWithTag(kNameLabelTag)) old->removeFromSuperview();

    // An entry that is not a formula item still gets its row, with an empty name and no type.
    const auto item = FormulaItemFromValue(children().at(indexPath.row));
    const std::string itemName = item ? item->formulaName().value_or("") : std::string();
    const double rowHeight = rowHeightForName(itemName);
    // The icon's tag carries the row number: row 3 gives 10002.
    SetFormulaTypeIcon(*cell, item ? item->formulaType() : std::nullopt, rowHeight, indexPath.row + kIconTagBase);
    // Laid out at the row's size with its icon, so the name gets the room
    // it will have on screen.
    cell->setFrame(ui::Rect(0, 0, table.bounds().size.width, rowHeight));
    cell->layoutIfNeeded();

    // Read after the layout above, because the icon can narrow the content view.
    const ui::Rect contentBounds = content->bounds();
    auto name = std::make_shared<ui::Label>(
        ui::Rect(10, 0, contentBounds.size.width - 10, contentBounds.size.height));
    name->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    name->setBackgroundColor(ui::Color::clear());
    name->setLineBreakMode(ui::LineBreakMode::WordWrap);
    name->setNumberOfLines(0);
    name->setFont(formulaModuleState().m_pListFont);
    name->setTextColor(ui::Color::black());
    name->setText(itemName);
    name->setTag(kNameLabelTag);
    content->addSubview(name);
    return cell;
}

bool FormulaItemList::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return true; }

// Together with canEditRowAtIndexPath this offers deletion on every row; commitEditingStyle
// ignores other styles.
ui::TableViewCellEditingStyle FormulaItemList::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

std::optional<double> FormulaItemList::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto item = FormulaItemFromValue(children().at(indexPath.row));
    return rowHeightForName(item ? item->formulaName().value_or("") : std::string());
}

void FormulaItemList::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto item = FormulaItemFromValue(children().at(indexPath.row));
    // A category (an older favourites file could hold one) has no page of
    // its own to calculate on: that is said, rather than an empty page shown.
    if (item && item->formulaType() == std::string(kFormulaTypeList)) {
        table.deselectRowAtIndexPath(indexPath, true);
        const LanguageManager& texts = LanguageManager::shared();
        std::string message = texts.getText("kFormulaFavoriteIsCategory", "Formula",
                                            "\"%s\" is a category, not a formula: open it from the formula list.");
        // The first placeholder alone is filled, and a translation without one is shown as it
        // stands.
        if (const std::size_t at = message.find("%s"); at != std::string::npos)
            message.replace(at, 2, item->formulaName().value_or(""));
        // No delegate is passed, so the answer does not reach clickedButtonAtIndex, which belongs
        // to the question about clearing the list.
        auto alert = std::make_shared<ui::AlertView>(texts.getText("kAlert", "More", "Alert"), message, nullptr,
                                                     texts.getText("kOK", "More", "OK"));
        alert->show();
        return;
    }
    // Called before the controller is, so that the history tab's flag is already set while the
    // formula opens.
    willOpenItem();
    FormulaModuleState& state = formulaModuleState();
    // The path starts at the root, so entry 1 is the book. With no path, or one holding the root
    // alone, m_strCurrentBook stays as it was.
    if (item && state.m_pFormulaEngine) {
        // The book is the category just below the library's root.
        if (auto path = state.m_pFormulaEngine->getPathToItem(*item); path && path->size() > 1)
            if (auto book = FormulaItemFromValue(path->at(1))) state.m_strCurrentBook = book->formulaName().value_or("");
    }
    if (ZRFormulaController* controller = ActiveFormulaController()) {
        // The item has to be made current first: displayCaculated takes no argument and shows what
        // is current.
        controller->setCurNode(item);
        controller->displayCaculated();
    }
    table.deselectRowAtIndexPath(indexPath, true);
}

void FormulaItemList::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                         const ui::IndexPath& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    foundation::Array list = children();
    // A row outside the list is dropped here, before removeAt can be given a bad index.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list.size()) return;
    // The item leaves the data before the table is told, since the row count read back through
    // numberOfRowsInSection has to match the rows left after the deletion.
    list.removeAt(indexPath.row);
    table.beginUpdates();
    table.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Right);
    table.endUpdates();
    // The rows below have moved up by one while their icon tags still carry the old row numbers,
    // so the cells are made again.
    table.reloadData();
    showEmptyListHint();
    if (ZRFormulaController* controller = ActiveFormulaController()) {
        controller->updateButtonState();
        // The lists are kept on disk as they change, not only at quit.
        controller->saveData();
    }
}

void FormulaItemList::edit() {
    // The flag, the table's editing mode and the button's picture change together. loadView must
    // have run, as the table and button are used unchecked.
    _bIsEdit = !_bIsEdit;
    _tableView->setEditing(_bIsEdit, true);
    _btnEdit->setImage(FormulaResourceImage(_bIsEdit ? "fImages/edit_focus.png" : "fImages/edit.png"),
                       ui::kControlStateNormal);
}

void FormulaItemList::pressDeleteAll() {
    if (children().empty()) return;
    const LanguageManager& texts = LanguageManager::shared();
    // The question names the list it empties and what goes, by kind.
    HeldItems held;
    // Entries that are not formula items are left out of the count by kind.
    for (const foundation::Value& entry : children())
        if (const auto item = FormulaItemFromValue(entry)) held.add(FormulaNodeTypeForType(item->formulaType()));
    const std::string asked = shell::FilledText(
        texts.getText("kFormulaClearList", "Formula", "Remove everything from \"%s\" (%s)?"),
        {listTitle(), HeldItemsText(held)});
    // This object is the delegate, so the answer comes back later in clickedButtonAtIndex; nothing
    // is deleted here.
    auto alert = std::make_shared<ui::AlertView>(
        texts.getText("kWarning", "More", "Warning"), asked, this,
        texts.getText("kNo", "More", "No"), std::vector<std::string>{texts.getText("kYes", "More", "Yes")});
    alert->show();
}

void FormulaItemList::clickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 0 is the cancel title, No, and the further titles count from 1, so 1 is Yes.
    if (index == 1) deleteAll();
}

void FormulaItemList::deleteAll() {
    QMFormulaDictionary list = root();
    // The array is emptied before the reload so that the table finds no rows and the hint appears.
    // The hook follows, and saving comes last so that the file gets the emptied list.
    list.setFormulaChildArray(foundation::Array());
    ReloadData();
    didDeleteAll();
    if (ZRFormulaController* controller = ActiveFormulaController()) controller->saveData();
}

QMFormulaDictionary FavoriteCtrl::root() const { return formulaModuleState().m_pFavoritesRoot; }

// Runs after the list has been emptied, so the controller works out its button state from the
// empty favourites. The history tab keeps the empty default.
void FavoriteCtrl::didDeleteAll() {
    if (ZRFormulaController* controller = ActiveFormulaController()) controller->updateButtonState();
}

QMFormulaDictionary HistoryCtrl::root() const { return formulaModuleState().m_pHistoryRoot; }

void HistoryCtrl::willOpenItem() { formulaModuleState().m_bOpenedFromHistory = 1; }
