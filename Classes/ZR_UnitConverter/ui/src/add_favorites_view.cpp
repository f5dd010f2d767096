/*
 * Builds a full-height picker that lists units under a search field and lets the user mark each
 * one as a favourite or take the mark off. The owner hands over the units through setArrayData,
 * which keeps one full copy and one shown copy; typing refills the shown copy from the full one
 * and reloads the table. A tap on a row or on its button ends in the same delegate call, and the
 * view itself stores nothing. Whether a unit is a favourite is read from the unit database
 * whenever a cell is filled, so a changed mark appears when its row is next loaded.
 */
#include "unitconverter/add_favorites_view.h"

#include "shell/language_manager.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/screen.h"
#include "unitconverter/uc_images.h"
#include "unitconverter/uc_table_view_cell.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_value_text.h"

namespace {
const ui::Color kListGrey = ui::Color::rgb255(230, 230, 230);
}

UnitConverterAddFavoritesView::UnitConverterAddFavoritesView(const ui::Rect& frame) : ui::View(frame) { initViews(); }

// The table and the text field are shared objects that point back to this view, so they are
// detached here in case something else still holds them after it is gone.
UnitConverterAddFavoritesView::~UnitConverterAddFavoritesView() {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
    searchBar_->setDelegate(nullptr);
}

void UnitConverterAddFavoritesView::initViews() {
    const double h = ui::Screen::main().bounds().height();
    setBackgroundColor(ui::Color::whiteColor());
    // Replaces the frame given to the constructor: the picker is 320 wide and as tall as the
    // screen.
    setFrame(ui::Rect(0, 0, 320, h));

    navigationBar_ = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 45));
    navigationBar_->setBarStyle(ui::BarStyle::Black);
    auto item = std::make_shared<ui::NavigationItem>();
    item->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kDone", "More", "Done"),
                                                                    ui::BarButtonItemStyle::Bordered,
                                                                    [this](ui::BarButtonItem&) { onClickDone(); }));
    navigationBar_->setItems({item}, false);
    addSubview(navigationBar_);

    // Added after the navigation bar so that it lies on top of it; it ends at x = 262 (4 + 258),
    // leaving the right end of the bar free for the Done button.
    searchBarBgrV_ = std::make_shared<ui::ImageView>(ui::Rect(4, 7, 258, 34));
    searchBarBgrV_->setImage(UCSearchBoxImage(258));
    searchBarBgrV_->setUserInteractionEnabled(true);
    addSubview(searchBarBgrV_);
    searchBar_ = std::make_shared<ui::TextField>(ui::Rect(20, 2, 236, 30));
    searchBar_->setBackgroundColor(ui::Color::clear());
    searchBar_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    searchBar_->setReturnKeyType(ui::ReturnKeyType::Done);
    searchBar_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    searchBar_->setFont(ui::Font::system(15));
    searchBar_->setPlaceholder(LanguageManager::shared().getText("kUnit_Converter_Search", "UnitConverter"));
    searchBar_->setDelegate(this);
    searchBarBgrV_->addSubview(searchBar_);
    // The notification arrives for other text fields too, so the sender is compared with this
    // view's own search field.
    textObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UITextFieldTextDidChangeNotification, [this](const foundation::Notification& n) {
            if (n.object == searchBar_.get()) textFieldDidChange();
        });

    // The 80 taken off is the 45 of the bar above plus the 35 of the help line below: on a screen
    // 480 high the table runs from 45 to 445, where the help label starts.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 45, 320, h - 80), ui::TableViewStyle::Plain);
    tableView_->setRowHeight(45);
    tableView_->setBackgroundColor(kListGrey);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    addSubview(tableView_);

    m_pLblHelp_ = std::make_shared<ui::Label>(ui::Rect(0, h - 35, 320, 35));
    m_pLblHelp_->setBackgroundColor(ui::Color::black());
    m_pLblHelp_->setTextColor(ui::Color::whiteColor());
    m_pLblHelp_->setTextAlignment(ui::TextAlignment::Center);
    m_pLblHelp_->setFont(ui::Font::boldSystem(15.8));
    m_pLblHelp_->setNumberOfLines(2);
    m_pLblHelp_->setAdjustsFontSizeToFitWidth(true);
    m_pLblHelp_->setMinimumFontSize(10);
    addSubview(m_pLblHelp_);
    // Gives the help label its first text, so it has to come after the label is created.
    updateLanguage();
}

void UnitConverterAddFavoritesView::updateLanguage() {
    m_pLblHelp_->setText(LanguageManager::shared().getText("kSelectUnit", "UnitConverter"));
}

void UnitConverterAddFavoritesView::setArrayData(const std::vector<ConverterUnitRef>& units) {
    arrDataTable_ = units;
    arrTemp_ = units;
    tableView_->reloadData();
}

void UnitConverterAddFavoritesView::textFieldDidChange() {
    const std::string& text = searchBar_->text();
    arrDataTable_.clear();
    if (text.empty()) {
        arrDataTable_ = arrTemp_;
    } else {
        // Filters the full list, not the rows now shown, so deleting a character brings back units
        // that the longer text had excluded.
        for (const auto& unit : arrTemp_)
            if (UnitMatchesSearch(*unit, text)) arrDataTable_.push_back(unit);
    }
    tableView_->reloadData();
}

bool UnitConverterAddFavoritesView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void UnitConverterAddFavoritesView::textFieldDidEndEditing(ui::TextField& field) {
    if (field.superview()) field.superview()->bringSubviewToFront(&field);
}

bool UnitConverterAddFavoritesView::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape || key.modifiers != 0) return ui::View::keyDown(key);
    // Escape in the search field ends the search's typing first (its
    // keyboard goes); the next one closes the picker, as Done does.
    if (searchBar_ && searchBar_->isFirstResponder()) {
        searchBar_->resignFirstResponder();
        return true;
    }
    onClickDone();
    return true;
}

void UnitConverterAddFavoritesView::onClickDone() {
    if (delegate_) delegate_->unitConverterAddFavoritesDelegateDidClickDone();
}

// A cell is reused for different rows, so the button cannot remember a row of its own; the row is
// looked up at the moment of the press. Searching the visible cells is enough, as a pressed button
// is on screen. A null sender, a cell without a path or a row beyond the shown list does nothing.
void UnitConverterAddFavoritesView::addRemoveFavorite(ui::View* sender) {
    for (ui::TableViewCell* cell : tableView_->visibleCells())
        if (sender && (cell->accessoryView() == sender || sender->isDescendantOf(cell))) {
            auto path = tableView_->indexPathForCell(cell);
            if (!path || path->row < 0 || path->row >= static_cast<int>(arrDataTable_.size())) return;
            if (delegate_) delegate_->unitConverterAddFavoritesDelegateDidClickButton(sender, arrDataTable_[static_cast<std::size_t>(path->row)]);
            return;
        }
}

void UnitConverterAddFavoritesView::touchRow(int row) {
    if (row < 0 || row >= static_cast<int>(arrDataTable_.size())) return;
    // The null sender tells the delegate that the row was chosen directly and no button was
    // pressed.
    if (delegate_) delegate_->unitConverterAddFavoritesDelegateDidClickButton(nullptr, arrDataTable_[static_cast<std::size_t>(row)]);
}

int UnitConverterAddFavoritesView::numberOfRowsInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    return static_cast<int>(arrDataTable_.size());
}

std::shared_ptr<ui::TableViewCell> UnitConverterAddFavoritesView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<UCTableViewCell>(table.dequeueReusableCellWithIdentifier(UCTableViewCell::kPickerIdentifier));
    if (!cell) {
        cell = std::make_shared<UCTableViewCell>(ui::TableViewCellStyle::Default, UCTableViewCell::kPickerIdentifier);
        cell->setBackgroundColor(ui::Color::clear());
        // A 2-point line at y = 43 ends exactly at the bottom of the 45-point row.
        cell->lineImageView()->setFrame(ui::Rect(0, 43, 320, 2));
        cell->lineImageView()->setImage(UCBundleImage("images/unitConverter/line_fav.png"));
        auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, 44, 48));
        // The handler keeps a plain pointer because the button owns the handler: a shared pointer
        // in it would keep the button alive forever.
        ui::Button* raw = button.get();
        button->addTarget(this, [this, raw](ui::Control&, const ui::Event*) { addRemoveFavorite(raw); },
                          ui::kControlEventTouchUpInside);
        cell->setAccessoryView(button);
    }
    // The row is not checked here, so every change of the shown list must be followed by a
    // reloadData before the table asks for cells again.
    const ConverterUnit& unit = *arrDataTable_[static_cast<std::size_t>(path.row)];
    UnitConverterDB* db = sharedUnitDatabase();
    // Without a database the unit counts as no favourite and gets the add image.
    const bool favourite = db && db->isFavoriteUnit(unit.id, unit.cateid);
    if (auto* button = dynamic_cast<ui::Button*>(cell->accessoryView()))
        button->setImage(UCBundleImage(favourite ? "images/unitConverter/removefavorite.png" : "images/unitConverter/addfavorite.png"),
                         ui::kControlStateNormal);
    // From here on everything is set on each call, since a reused cell still carries the texts of
    // its former row.
    cell->valueTextLabel()->setText("");
    cell->nameTextLabel()->setText(unit.shownName);
    cell->symbolTextLabel()->setText(SymbolShownForUnit(unit.symbol, unit.name));
    return cell;
}

std::optional<double> UnitConverterAddFavoritesView::heightForFooterInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    // Empty space below the last unit, so that the last rows can be scrolled well up from the
    // table's bottom edge; the footer view below is made to the same height.
    return 230.0;
}

std::shared_ptr<ui::View> UnitConverterAddFavoritesView::viewForFooterInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 230));
    footer->setBackgroundColor(ui::Color::clear());
    return footer;
}

void UnitConverterAddFavoritesView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Clears the highlight at once, as a tap here switches a mark and does not leave a row
    // selected.
    table.deselectRowAtIndexPath(path, true);
    touchRow(path.row);
}
