/*
 * Runs the unit converter screen: a table of a category's units above a key pad, where a number
 * entered on one row is shown converted on the others. setCategory() starts everything, reading
 * the units, filling the conversion core and choosing the first input row. From then on mode_
 * decides what tableDataArray_ holds (favourites, search hits or all units) and how rows are
 * drawn. The lists share the same unit objects, and selectedUnit_ points at the input row, so code
 * that reads the units again must also point selectedUnit_ at the new object. Keys, pastes and row
 * picks each change the input and then refresh the table, while favourites and their order are
 * written to the database as they change.
 */
#include "unitconverter/unit_converter_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

#include "foundation/user_defaults.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/clipboard_text.h"
#include "keyboard/led/engine_text.h"
#include "shell/app_notifications.h"
#include "shell/audio_fx.h"
#include "shell/server_config.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/button.h"
#include "ui/gesture_recognizer.h"
#include "ui/pasteboard.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "unitconverter/uc_images.h"
#include "unitconverter/uc_table_view_cell.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_database_update.h"
#include "unitconverter/unit_value_text.h"

using namespace KeyCode;

namespace {

// Index into KeyboardTable of the key layout that refreshKeyboard() gives the pad.
constexpr int kUnitConverterKeyboard = 33;
constexpr int kViewFavoriteButtonTag = 7401;
const ui::Color kPanelGrey = ui::Color::rgb255(230, 230, 230);

}  // namespace

// An empty result means there is no quote address: either the category is not one of the two
// online ones, or the server configuration holds none for it. CategoryIsListed() relies on that.
std::string QuoteTemplateForCategory(const std::string& categoryName) {
    if (categoryName == kOnlineACategoryName) return ServerConfig::current().currencyQuoteOnlineAURL;
    if (categoryName == kOnlineBCategoryName) return ServerConfig::current().currencyQuoteOnlineBURL;
    return "";
}

// Only the two online categories can be hidden, and each is hidden exactly while its quote
// template is empty. Every other name is listed without looking at the configuration.
bool CategoryIsListed(const foundation::Dictionary& category) {
    const std::string name = category.getString("name");
    if (name != kOnlineACategoryName && name != kOnlineBCategoryName) return true;
    return !QuoteTemplateForCategory(name).empty();
}

// The layout is fixed in width and hangs on the frame's height. With h = 480 the grey panel runs
// from y = 3 for 297 points and ends at 300, just where the pad's 180-point strip begins; the
// table inside it takes 286 points from y = 7, leaving 4 free below. The table and the pad are
// given this view as a plain pointer, which the destructor has to take back.
UnitConverterView::UnitConverterView(const ui::Rect& frame)
    : ui::View(frame),
      calcCore_(std::make_unique<ZorvexCore>()),
      pUnitConvert_(std::make_unique<CUnitConvert>()),
      cancelThread_(std::make_shared<std::atomic<std::uint64_t>>(0)),
      alive_(std::make_shared<bool>(true)) {
    const double h = frame.height();
    setBackgroundColor(ui::Color::clear());
    auto ground = std::make_shared<ui::View>(ui::Rect(0, 0, frame.width(), h));
    ground->setBackgroundColor(ui::Color::black());
    addSubview(ground);

    rview_ = std::make_shared<ui::View>(ui::Rect(3, 3, 314, h - 183));
    rview_->setBackgroundColor(kPanelGrey);
    rview_->setClipsToBounds(true);
    addSubview(rview_);
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(1, 7, 312, h - 194), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    rview_->addSubview(tableView_);

    pViewKB_ = std::make_shared<ui::View>(ui::Rect(0, h - 180, 320, 180));
    pViewKB_->setBackgroundColor(ui::Color::black());
    addSubview(pViewKB_);
    m_pKeyboard_ = std::make_shared<ZRKeyboard>(ui::Rect(0, 5, 316, 170));
    m_pKeyboard_->setDelegate(this);
    pViewKB_->addSubview(m_pKeyboard_);
    refreshKeyboard();

    waitUpdatingView_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    waitUpdatingView_->setFrame(ui::Rect(150, 80, 20, 20));
    waitUpdatingView_->setHidesWhenStopped(true);
    addSubview(waitUpdatingView_);

    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateSettingChanges(); });
}

// The flag behind alive_ is shared, so whoever holds a copy can still read that the view is gone;
// it is cleared before anything else is torn down. The picker, table and pad are shared objects
// that may outlive this view, so their pointers back to it are cleared too.
UnitConverterView::~UnitConverterView() {
    *alive_ = false;
    cancelQuoteRun();
    connection_.reset();
    if (ucAddFavView_) ucAddFavView_->setDelegate(nullptr);
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
    m_pKeyboard_->setDelegate(nullptr);
}

// May be null. Callers test the result, and without a database the lists simply come out empty.
UnitConverterDB* UnitConverterView::database() const { return sharedUnitDatabase(); }

std::int64_t UnitConverterView::categoryId() const { return categoryInfo_.getInt("id"); }
bool UnitConverterView::isTypeFour() const { return categoryInfo_.getInt("type") == 4; }
bool UnitConverterView::isDefaultCurrency() const { return categoryInfo_.getString("name") == kDefaultCurrencyCategoryName; }
bool UnitConverterView::isOnlineCategory() const {
    const std::string name = categoryInfo_.getString("name");
    return name == kOnlineACategoryName || name == kOnlineBCategoryName;
}

void UnitConverterView::refreshKeyboard() {
    m_pKeyboard_->setKeys(&KeyboardTable[kUnitConverterKeyboard]);
    m_pKeyboard_->clearCachedImages();
    m_pKeyboard_->layoutUI();
}

// ---------------------------------------------------------------- category

void UnitConverterView::loadUnits() {
    units_.clear();
    if (UnitConverterDB* db = database()) units_ = ConverterUnitsFromArray(db->getUnitsInCategoryHasID(categoryId()));
    NameUnitsForLanguage(units_, listsCurrencies(), true);
    favoriteUnits_ = favoritesFromDatabase();
}

// The currencies are named by their ISO codes, the other units by the
// bundle's names of the language.
bool UnitConverterView::listsCurrencies() const { return isTypeFour() || isDefaultCurrency(); }

// The favourites are the same objects as the units, so a value shows in
// whichever list holds the unit.
std::vector<ConverterUnitRef> UnitConverterView::favoritesFromDatabase() const {
    std::vector<ConverterUnitRef> favourites;
    UnitConverterDB* db = database();
    if (!db) return favourites;
    for (const auto& f : ConverterUnitsFromArray(db->getFavoritesUnitInCategory(categoryId()))) {
        // Matching is by id, since the favourites query builds its own objects. One that is
        // missing from units_ stays as its own object and is named below, because loadUnits()
        // names only what is in units_.
        auto same = std::find_if(units_.begin(), units_.end(), [&](const ConverterUnitRef& u) { return u->id == f->id; });
        favourites.push_back(same != units_.end() ? *same : f);
    }
    std::vector<ConverterUnitRef> strays;
    for (const auto& unit : favourites)
        if (std::find(units_.begin(), units_.end(), unit) == units_.end()) strays.push_back(unit);
    NameUnitsForLanguage(strays, listsCurrencies(), false);
    return favourites;
}

// Needs categoryInfo_ and units_ to be current, so it runs after loadUnits(). A category with no
// units leaves the core cleared, with only its type set.
void UnitConverterView::rebuildConversionCore() {
    pUnitConvert_->ClearUnits();
    pUnitConvert_->categoryType = static_cast<int>(categoryInfo_.getInt("type"));
    if (units_.empty()) return;
    std::string base;
    if (UnitConverterDB* db = database()) base = db->baseUnitForCategory(categoryId()).value_or("");
    // A category without a stored base unit takes the symbol of its first unit, and the choice is
    // written back so that the next load finds the same base even if the units then come in
    // another order.
    if (base.empty()) {
        base = units_.front()->symbol;
        if (UnitConverterDB* db = database()) db->setBaseunit(base, categoryId());
    }
    // Factor and offset are kept as text in the unit, so they are turned into numbers here, each
    // unit being added against the same base symbol.
    for (const auto& unit : units_)
        pUnitConvert_->AddUnit(unit->name, unit->symbol, LeadingNumber(unit->factor), LeadingNumber(unit->offset), base);
}

// The quote run of the old category is cancelled before categoryInfo_ changes. The selection is
// cleared so that updateMode(), through showFavorites() and updateSelectedCell(), picks the first
// favourite as the input row; the last step then works from that row. With no favourites the
// selection stays empty, and KeyClear is dropped by inputCommand().
void UnitConverterView::setCategory(const foundation::Dictionary& category) {
    cancelQuoteRun();
    categoryInfo_ = category;
    loadUnits();
    rebuildConversionCore();
    selectedUnit_.reset();
    quantity_ = ConverterQuantity();
    mode_ = kModeFavorites;
    freshNumber();
    updateMode();
    if (isTypeFour()) inputCommand(KeyClear);
    else updateResultWithInputUnit(selectedUnit_);
}

// ---------------------------------------------------------------- lists

void UnitConverterView::updateMode() {
    if (mode_ == kModeAdd) showAllUnits();
    else if (mode_ == kModeFavorites) showFavorites();
}

void UnitConverterView::showAllUnits() {
    tableDataArray_ = units_;
    tableView_->reloadData();
}

void UnitConverterView::showFavorites() {
    favoriteUnits_ = favoritesFromDatabase();
    tableDataArray_ = favoriteUnits_;
    // The selection is moved by id to the object now in the list. cellForRowAtIndexPath() marks
    // the input row by comparing pointers, so an older object with the same id would leave no row
    // marked.
    if (selectedUnit_)
        for (const auto& unit : tableDataArray_)
            if (unit->id == selectedUnit_->id) selectedUnit_ = unit;
    updateSelectedCell();
}

// Keeps the rule that the input row is one of the listed rows. A selection from another category,
// or one no longer in the list, gives way to the first row; an empty list leaves no selection,
// which is what refusedForNoUnits() looks for.
void UnitConverterView::updateSelectedCell() {
    const bool listed = selectedUnit_ && selectedUnit_->cateid == categoryId() &&
                        std::any_of(tableDataArray_.begin(), tableDataArray_.end(),
                                    [&](const ConverterUnitRef& u) { return u->id == selectedUnit_->id; });
    if (!listed) {
        if (tableDataArray_.empty()) {
            selectedUnit_.reset();
        } else {
            selectedUnit_ = tableDataArray_.front();
            bChangeSelectedUnit_ = true;
        }
    }
    tableView_->reloadData();
    showNoUnitsHint();
}

std::string UnitConverterView::noUnitsText() {
    return LanguageManager::shared().getText(
        "kNoUnitsHint", "UnitConverter",
        "No units to convert yet: tap + at the top and star the units you want, then Done.");
}

void UnitConverterView::showNoUnitsHint() {
    // An empty list of units says how to fill it, in its place: also while
    // it is edited, its last unit just deleted.
    const bool empty = (mode_ == kModeFavorites || mode_ == kModeEdit) && tableDataArray_.empty() && !isAdd_;
    if (!empty) {
        if (noUnitsHint_) noUnitsHint_->setHidden(true);
        return;
    }
    if (!noUnitsHint_) {
        noUnitsHint_ = std::make_shared<ui::Label>(ui::Rect(16, 16, rview_->bounds().width() - 32, 120));
        noUnitsHint_->setNumberOfLines(0);
        noUnitsHint_->setTextAlignment(ui::TextAlignment::Center);
        noUnitsHint_->setFont(ui::Font::system(16));
        noUnitsHint_->setTextColor(ui::Color::rgb255(60, 60, 60));
        noUnitsHint_->setBackgroundColor(ui::Color::clear());
        rview_->addSubview(noUnitsHint_);
    }
    // Set on each showing and not just when the label is made, so a change of language reaches a
    // label that already exists.
    noUnitsHint_->setText(noUnitsText());
    noUnitsHint_->setHidden(false);
}

void UnitConverterView::updateLanguage() {
    // The units are read again in the new language and its order; each
    // keeps its value, and the input row stays the input.
    std::map<std::int64_t, std::pair<std::string, bool>> values;
    // Values are kept by unit id because loadUnits() replaces the objects. The favourites are gone
    // through as well, since one that is not in units_ would otherwise lose its value.
    for (const auto& unit : units_) values[unit->id] = {unit->resultvalue, unit->hasResult};
    for (const auto& unit : favoriteUnits_) values[unit->id] = {unit->resultvalue, unit->hasResult};
    // -1 stands for no input row, so that the loop near the end finds no match for it.
    const std::int64_t input = selectedUnit_ ? selectedUnit_->id : -1;
    loadUnits();
    for (auto* list : {&units_, &favoriteUnits_})
        for (const auto& unit : *list)
            if (const auto kept = values.find(unit->id); kept != values.end())
                std::tie(unit->resultvalue, unit->hasResult) = kept->second;
    std::vector<ConverterUnitRef> listed;
    // The list is rebuilt for the current mode without calling updateMode(), which would skip
    // search mode and could move the selection to the first row.
    if (mode_ == kModeAdd) listed = units_;
    else if (mode_ == kModeSearch)
        for (const auto& unit : units_) {
            if (UnitMatchesSearch(*unit, searchKeyword_)) listed.push_back(unit);
        }
    else listed = favoriteUnits_;
    tableDataArray_ = listed;
    for (const auto& unit : tableDataArray_)
        if (unit->id == input) selectedUnit_ = unit;
    // An open picker still holds the unit objects from before the reload, so it is handed the new
    // ones.
    if (ucAddFavView_) ucAddFavView_->setArrayData(units_);
    tableView_->reloadData();
    showNoUnitsHint();
}

// Call this before the first keyword is shown, since it alone stores the mode that
// exitSearchMode() goes back to. Called a second time during a search it would store search mode
// itself, and leaving the search would then have no effect.
void UnitConverterView::enterSearchMode() {
    prevmode_ = mode_;
    mode_ = kModeSearch;
}

void UnitConverterView::exitSearchMode() {
    mode_ = prevmode_;
    updateMode();
}

// Searches all the category's units, not just the favourites. If the input row is not among the
// hits, updateSelectedCell() makes the first hit the input.
void UnitConverterView::showSearchResultWithKeyword(const std::string& keyword) {
    mode_ = kModeSearch;
    searchKeyword_ = keyword;
    tableDataArray_.clear();
    for (const auto& unit : units_)
        if (UnitMatchesSearch(*unit, keyword)) tableDataArray_.push_back(unit);
    updateSelectedCell();
}

// Despite its name iCountFav_ is a flag, 0 or 1: the loop stops at the first favourite among the
// listed rows. When there is none, or no database, the view returns to favourites mode and tells
// the delegate.
void UnitConverterView::updateViewData() {
    UnitConverterDB* db = database();
    iCountFav_ = 0;
    for (const auto& unit : tableDataArray_)
        if (db && db->isFavoriteUnit(unit->id, unit->cateid)) {
            iCountFav_ = 1;
            break;
        }
    if (iCountFav_ == 0) {
        mode_ = kModeFavorites;
        if (delegate_) delegate_->unitConverterDelegateAddConverter();
    }
}

// One command both opens and closes the picking of units. From add or search mode it goes back to
// the favourites; from favourites or edit mode it opens the picker.
void UnitConverterView::onSelect() {
    if (mode_ == kModeSearch || mode_ == kModeAdd) {
        const bool fromSearch = mode_ == kModeSearch;
        mode_ = kModeFavorites;
        pViewKB_->setHidden(false);
        isAdd_ = false;
        tableView_->setBackgroundColor(ui::Color::clear());
        if (delegate_) delegate_->unitConverterDelegateDidClickDoneConverter();
        // Closing a search goes straight on to the picker: mode_ is favourites by now, so the
        // inner call takes the other branch and sets add mode. The updateMode() below then lists
        // all units, and the check after it fails, so no values are worked out yet.
        if (fromSearch) onSelect();
        updateMode();
        // The units just picked show what the input row's value makes.
        if (mode_ == kModeFavorites && !isTypeFour() && !isOnlineCategory()) showQuantity();
    } else {
        mode_ = kModeAdd;
        isAdd_ = true;
        if (delegate_) delegate_->unitConverterDelegateDidClickAddConverter();
        const ui::Rect screen = ui::Screen::main().bounds();
        // The picker is made on first need and dropped by its Done handler, so it normally starts
        // afresh each time. It is added to the window and not to this view, which lets it cover
        // the whole screen.
        if (!ucAddFavView_) {
            ucAddFavView_ = std::make_shared<UnitConverterAddFavoritesView>(ui::Rect(0, screen.height(), 320, screen.height()));
            ucAddFavView_->setDelegate(this);
        }
        ucAddFavView_->setFrame(ui::Rect(0, 0, 320, screen.height()));
        if (ui::Window* window = ui::Window::keyWindow()) window->addSubview(ucAddFavView_);
        ucAddFavView_->setArrayData(units_);
        updateMode();
    }
    // Whichever way the mode went, row editing ends, without animation. The long presses are then
    // set again, because they are switched off while rows are edited.
    tableView_->setEditing(false, false);
    for (ui::TableViewCell* cell : tableView_->visibleCells()) holdForMenuOnlyWhenNotEditing(*cell);
}

// Switches edit mode on and off. It is ignored while units are being added, when the table has no
// rows to edit.
void UnitConverterView::onEdit() {
    if (mode_ == kModeAdd) return;
    if (mode_ == kModeEdit) {
        mode_ = kModeFavorites;
        tableView_->setEditing(false, true);
    } else {
        mode_ = kModeEdit;
        tableView_->setEditing(true, true);
    }
    // Must follow setEditing(), since the helper reads the table's own editing state. Only the
    // visible cells are visited; others are set when cellForRowAtIndexPath() hands them out.
    for (ui::TableViewCell* cell : tableView_->visibleCells()) holdForMenuOnlyWhenNotEditing(*cell);
    if (!delegate_) return;
    if (tableView_->isEditing()) delegate_->unitConverterDelegateDidClickDoneEditConverter();
    else delegate_->unitConverterDelegateDidClickEditConverter();
}

void UnitConverterView::selectAllUnits(bool all) {
    UnitConverterDB* db = database();
    if (!db) return;
    if (all) {
        // Two lists in step: the unit at a given position of ids belongs to the category at the
        // same position of categories.
        std::vector<std::int64_t> ids, categories;
        for (const auto& unit : units_) {
            ids.push_back(unit->id);
            categories.push_back(unit->cateid);
        }
        db->addFavoriteUnits(ids, categories);
    } else {
        db->removeAllFavoriteUnitsInCategory(categoryId());
    }
    // Reads the favourites back from the database. After all were removed the list is empty, the
    // selection is cleared and the hint on how to pick units appears.
    showFavorites();
}

// ---------------------------------------------------------------- rows

void UnitConverterView::selectRow(int row) {
    if (row < 0 || row >= static_cast<int>(tableDataArray_.size())) return;
    selectedUnit_ = tableDataArray_[static_cast<std::size_t>(row)];
    bChangeSelectedUnit_ = true;
    // The row picked takes the next number typed; until then the quantity
    // stays what it was. Its row's text is rounded: read back as the new
    // input it moved every other row (1 km, then the mile's 0.6214 picked,
    // made 3,280.9920 ft of 3,280.8399).
    if (isTypeFour()) updateSelectedCell();
    else showQuantity();
    endTypedNumber();
    keepInput();
}

void UnitConverterView::toggleFavoriteAtRow(int row) {
    UnitConverterDB* db = database();
    if (!db || row < 0 || row >= static_cast<int>(tableDataArray_.size())) return;
    const ConverterUnit& unit = *tableDataArray_[static_cast<std::size_t>(row)];
    if (db->isFavoriteUnit(unit.id, unit.cateid)) db->removeFavoriteUnit(unit.id, unit.cateid);
    else db->addFavoriteUnit(unit.id, unit.cateid);
    // In the favourites list a toggled unit has to leave, so the list is read again. In a search
    // the row stays among the hits and only its star changes, for which a reload is enough.
    if (mode_ == kModeFavorites || mode_ == kModeEdit) showFavorites();
    else updateSelectedCell();
}

void UnitConverterView::copyRow(int row) {
    if (row < 0 || row >= static_cast<int>(tableDataArray_.size())) return;
    const ConverterUnit& unit = *tableDataArray_[static_cast<std::size_t>(row)];
    // A row without a result shows an empty value, so the pasteboard is left as it was.
    if (!unit.hasResult) return;
    if (isTypeFour()) {
        ui::Pasteboard::general().setString(unit.resultvalue);
        return;
    }
    // The row's text is a decimal number in the output mode's marks: copied
    // as every copy is, without its group marks, and remembered as what it
    // stands for, so a page of another base reads "3054" as three thousand
    // and fifty-four, not as its hex digits.
    const int mode = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
    CopyShownText(unit.resultvalue, mode);
}

namespace {

// Within what a row holds.
std::optional<std::string> inRowRange(std::optional<std::string> number) {
    if (number && !std::isfinite(std::strtod(number->c_str(), nullptr))) number.reset();
    return number;
}

}  // namespace

// Gives the pasted text as a plain number, or nothing when it has no value a row can hold. "2*3"
// is no number as written, so it goes through the engine and comes out as 6.
std::optional<std::string> UnitConverterView::pastedValue(const std::string& text) {
    // One number as every line reads one ("-1234.5", "6.02e23", "5.", ".5")
    // goes in as written; any other line (2*3, 4!, 50%) as its value, read
    // as the calculators read it, as the pad's own keys would work it out.
    if (std::optional<std::string> number = ReadNumberText(text)) return inRowRange(number);
    // A separate engine for this one line, so its word size and error state never touch calcCore_.
    ZorvexCore engine;
    engine.m_nWordSize = 64;  // a row holds any whole number a word of the line gives
    engine.ClearError();
    REG value = engine.Calculate(ConvertExpressionToEngineText(text).c_str(), 0, 10);
    std::optional<std::string> out;
    if (engine.GetError() == 0 && value.nType == kValueReal) {
        std::string shown = formatQ(value.dblVal, nullptr);
        // The formatted text can begin with blanks, which are cut off; if it held nothing but
        // blanks, no value is returned.
        const std::size_t start = shown.find_first_not_of(' ');
        if (start != std::string::npos) out = shown.substr(start);
    }
    // Released whether or not the calculation succeeded, and only after the value has been turned
    // into text.
    ZorvexCore::FreeRegister(&value);
    return inRowRange(out);
}

void UnitConverterView::pasteRow(int row) {
    if (row < 0 || row >= static_cast<int>(tableDataArray_.size())) return;
    std::optional<std::string> text = ui::Pasteboard::general().string();
    if (!text) return;
    ConverterUnitRef unit = tableDataArray_[static_cast<std::size_t>(row)];
    std::string value = *text;
    if (!isTypeFour()) {
        // What people copy (blanks around it, the output mode's separators)
        // is taken; a line with no value is refused, or every other row
        // would show 0 for it.
        const int mode = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
        const std::optional<std::string> number = pastedValue(PastedCalculatorText(*text, mode));
        // A refused paste returns before the unit is touched, so the row keeps its value and the
        // selection stays where it was.
        if (!number) {
            PlayErrorSound();
            // Said over the pad, as a refused key is.
            if (m_pKeyboard_) m_pKeyboard_->noteTyped(PasteRefusalWords(*text, false));
            return;
        }
        // resultvalue holds the text as the row shows it, so the plain number is given its
        // separators before it is stored.
        value = insertSeperatorToNumbers(*number);
    }
    // The pasted row becomes the input row. Its value has to be in the unit before the update
    // below, which works out the other rows from it.
    unit->resultvalue = value;
    unit->hasResult = true;
    selectedUnit_ = unit;
    bChangeSelectedUnit_ = true;
    inputIsError_ = false;
    if (isTypeFour()) updateSelectedCell();
    else updateResultWithInputUnit(selectedUnit_);
    endTypedNumber();
    keepInput();
}

// Only rows that show values get the menu; in search mode they carry stars instead. menuRow_ is
// set before the menu opens because canPerformAction() and handleAction() learn from it which row
// is meant.
void UnitConverterView::showEditMenuForRow(int row) {
    if (mode_ != kModeFavorites && mode_ != kModeEdit) return;
    if (row < 0 || row >= static_cast<int>(tableDataArray_.size())) return;
    menuRow_ = row;
    becomeFirstResponder();
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems({});
    menu.setTargetRect(tableView_->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)), tableView_.get());
    menu.setMenuVisible(true, true);
}

bool UnitConverterView::canPerformAction(std::string_view action, const void* sender) const {
    (void)sender;
    // Checked against the present list, which may have become shorter since the menu was opened
    // for this row. Copy is offered on the same condition on which copyRow() acts.
    if (menuRow_ < 0 || menuRow_ >= static_cast<int>(tableDataArray_.size())) return false;
    if (action == ui::kActionCopy) return tableDataArray_[static_cast<std::size_t>(menuRow_)]->hasResult;
    if (action == ui::kActionPaste) return ui::Pasteboard::general().hasStrings();
    return false;
}

bool UnitConverterView::handleAction(std::string_view action, ui::Control* sender) {
    if (action == ui::kActionCopy) {
        copyRow(menuRow_);
        return true;
    }
    if (action == ui::kActionPaste) {
        pasteRow(menuRow_);
        return true;
    }
    return ui::View::handleAction(action, sender);
}

// Finds the row at the moment of the tap, since a reused cell may show another unit than when its
// button was made. -1 means no visible cell holds the button, and toggleFavoriteAtRow() ignores
// that.
int UnitConverterView::rowOfButton(const ui::View* button) const {
    for (ui::TableViewCell* cell : tableView_->visibleCells())
        if (button && (cell->accessoryView() == button || button->isDescendantOf(cell))) {
            auto path = tableView_->indexPathForCell(cell);
            return path ? path->row : -1;
        }
    return -1;
}

// ---------------------------------------------------------------- commands

void UnitConverterView::inputCommand(int code) {
    switch (code) {
        case KeyUnitEdit: onEdit(); return;
        case KeyUnitSelect: onSelect(); return;
        case KeyUnitSelectAll: selectAllUnits(true); return;
        case KeyUnitUnselectAll: selectAllUnits(false); return;
        default: break;
    }
    if (!selectedUnit_) return;
    serveKey(code);
    keepInput();
}

// ---------------------------------------------------------------- table

int UnitConverterView::numberOfRowsInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    // In add mode tableDataArray_ holds all units, yet the table shows none of them, as the picker
    // lists them instead.
    return mode_ == kModeAdd ? 0 : static_cast<int>(tableDataArray_.size());
}

// Cells are reused between modes, so each call sets the button, value, name, symbol and marking
// anew. Only the line image, colours and long press are set once, when the cell is made.
std::shared_ptr<ui::TableViewCell> UnitConverterView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<UCTableViewCell>(table.dequeueReusableCellWithIdentifier("0"));
    if (!cell) {
        cell = std::make_shared<UCTableViewCell>(ui::TableViewCellStyle::Default, "0");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clear());
        cell->lineImageView()->setFrame(ui::Rect(0, 55, 316, 2));
        cell->lineImageView()->setImage(UCBundleImage("images/unitConverter/line_fav.png"));
        // The cell owns the recognizer, so its handler keeps a plain pointer; a shared one would
        // make the cell hold itself alive. The row is looked up when the press begins, not when
        // the cell is made.
        UCTableViewCell* raw = cell.get();
        cell->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>(this, [this, raw](ui::GestureRecognizer& g) {
            if (g.state() != ui::GestureRecognizer::State::Began) return;
            if (auto p = tableView_->indexPathForCell(raw)) showEditMenuForRow(p->row);
        }));
    }
    const ConverterUnit& unit = *tableDataArray_[static_cast<std::size_t>(path.row)];
    const bool withButton = mode_ == kModeAdd || mode_ == kModeSearch;
    if (withButton) {
        // A cell that already carries a star button keeps it. The handler finds the row through
        // rowOfButton(), so the button needs no change when the cell moves to another unit.
        auto* button = dynamic_cast<ui::Button*>(cell->accessoryView());
        if (!button) {
            auto made = std::make_shared<ui::Button>(ui::Rect(0, 0, 44, 48));
            made->setTag(kViewFavoriteButtonTag);
            button = made.get();
            made->addTarget(this, [this, button](ui::Control&, const ui::Event*) { toggleFavoriteAtRow(rowOfButton(button)); },
                            ui::kControlEventTouchUpInside);
            cell->setAccessoryView(made);
        }
        UnitConverterDB* db = database();
        const bool favourite = db && db->isFavoriteUnit(unit.id, unit.cateid);
        button->setImage(UCBundleImage(favourite ? "images/unitConverter/removefavorite.png" : "images/unitConverter/addfavorite.png"),
                         ui::kControlStateNormal);
        cell->valueTextLabel()->setText("");
    } else {
        // Takes away a star button left over from a cell's use in search mode.
        cell->setAccessoryView(nullptr);
        cell->valueTextLabel()->setText(unit.hasResult ? unit.resultvalue : "");
    }
    cell->nameTextLabel()->setText(unit.shownName);
    cell->symbolTextLabel()->setText(SymbolShownForUnit(unit.symbol, unit.name));
    // Compares the objects themselves, not their ids, so selectedUnit_ has to be the very object
    // held in the list.
    cell->setSelectedCell(selectedUnit_ && selectedUnit_.get() == &unit);
    holdForMenuOnlyWhenNotEditing(*cell);
    return cell;
}

// While the rows are edited, a finger held on a row is a slow drag of its
// grip: the copy menu's long press would take the touch from the grip and
// leave the row where it was.
void UnitConverterView::holdForMenuOnlyWhenNotEditing(ui::TableViewCell& cell) const {
    const bool editing = tableView_ && tableView_->isEditing();
    for (const auto& recognizer : cell.gestureRecognizers())
        if (dynamic_cast<ui::LongPressGestureRecognizer*>(recognizer.get())) recognizer->setEnabled(!editing);
}

bool UnitConverterView::canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    (void)table, (void)path;
    return mode_ == kModeEdit;
}

void UnitConverterView::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
    (void)table;
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    if (path.row < 0 || path.row >= static_cast<int>(tableDataArray_.size())) return;
    // Holds its own reference, because the list entry is erased before the unit is looked for
    // among the favourites.
    const ConverterUnitRef unit = tableDataArray_[static_cast<std::size_t>(path.row)];
    if (UnitConverterDB* db = database()) db->removeFavoriteUnit(unit->id, unit->cateid);
    tableDataArray_.erase(tableDataArray_.begin() + path.row);
    favoriteUnits_.erase(std::remove(favoriteUnits_.begin(), favoriteUnits_.end(), unit), favoriteUnits_.end());
    // If the deleted row was the input, the first remaining row takes over; if it was the last
    // one, the hint appears.
    updateSelectedCell();
}

// The target is the row's final place, counted after it was taken out. Moving row 0 to 2 in A, B,
// C, D leaves B, C, D and then gives B, C, A, D.
void UnitConverterView::moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) {
    (void)table;
    const int n = static_cast<int>(tableDataArray_.size());
    if (from.row < 0 || from.row >= n || to.row < 0 || to.row >= n) return;
    ConverterUnitRef moved = tableDataArray_[static_cast<std::size_t>(from.row)];
    tableDataArray_.erase(tableDataArray_.begin() + from.row);
    tableDataArray_.insert(tableDataArray_.begin() + to.row, moved);
    // Every row's index is written again, from 0 to n - 1, so the stored order has no gaps or
    // duplicates whichever way the row moved.
    if (UnitConverterDB* db = database())
        for (int i = 0; i < n; ++i)
            db->setIndexForFavoriteUnit(i, tableDataArray_[static_cast<std::size_t>(i)]->id, categoryId());
    favoriteUnits_ = tableDataArray_;
}

std::optional<double> UnitConverterView::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    (void)table, (void)path;
    return kRowHeight;
}

std::optional<double> UnitConverterView::heightForFooterInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    return mode_ == kModeSearch ? kSearchFooterHeight : 0.0;
}

std::shared_ptr<ui::View> UnitConverterView::viewForFooterInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 312, mode_ == kModeSearch ? kSearchFooterHeight : 0));
    footer->setBackgroundColor(ui::Color::clear());
    return footer;
}

void UnitConverterView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    selectRow(path.row);
}

// ---------------------------------------------------------------- picker

void UnitConverterView::unitConverterAddFavoritesDelegateDidClickDone() {
    if (ucAddFavView_) {
        // The search field goes with the picker: left as the first
        // responder it would take the typed keys meant for the pad.
        if (ucAddFavView_->searchBar() && ucAddFavView_->searchBar()->isFirstResponder())
            ucAddFavView_->searchBar()->resignFirstResponder();
        ucAddFavView_->removeFromSuperview();
        ucAddFavView_->setDelegate(nullptr);
        ucAddFavView_.reset();
    }
    // The view is still in add mode here, so this takes the closing branch of onSelect(), which
    // reads the favourites just picked and shows the table again.
    inputCommand(KeyUnitSelect);
    if (window()) becomeFirstResponder();
}

void UnitConverterView::unitConverterAddFavoritesDelegateDidClickButton(ui::View* sender, const ConverterUnitRef& unit) {
    (void)sender;
    UnitConverterDB* db = database();
    if (!db || !unit) return;
    if (db->isFavoriteUnit(unit->id, unit->cateid)) db->removeFavoriteUnit(unit->id, unit->cateid);
    else db->addFavoriteUnit(unit->id, unit->cateid);
    // Only favoriteUnits_ and the picker's stars are brought up to date. The table behind the
    // picker gets its new list when Done is pressed.
    favoriteUnits_ = favoritesFromDatabase();
    if (ucAddFavView_) ucAddFavView_->tableView()->reloadData();
}

// ---------------------------------------------------------------- desktop keys

bool UnitConverterView::refusedForNoUnits() {
    // With no unit listed no key has a row to go to: the key is refused,
    // and the words say how to pick units (never "changes nothing").
    if (selectedUnit_ || isAdd_ || !m_pKeyboard_) return false;
    // The words are given only if the pad is not already holding typed keys, but the key counts as
    // refused either way.
    if (!m_pKeyboard_->isHoldingTypedKeys()) m_pKeyboard_->refuseTyped(noUnitsText());
    return true;
}

void UnitConverterView::insertText(std::string_view text) {
    if (refusedForNoUnits()) return;
    if (m_pKeyboard_) m_pKeyboard_->insertText(text);
}

void UnitConverterView::deleteBackward() {
    if (m_pKeyboard_) m_pKeyboard_->deleteBackward();
}

bool UnitConverterView::keyDown(const ui::KeyPress& key) {
    // Ctrl+C and Ctrl+V copy and paste the value of the row being typed into.
    if (key.key == ui::Key::Copy || key.key == ui::Key::Paste) {
        // Looks for the selected object itself. With nothing selected, or a selection that is not
        // listed, the key is reported as not handled.
        auto it = std::find(tableDataArray_.begin(), tableDataArray_.end(), selectedUnit_);
        if (it == tableDataArray_.end()) return false;
        const int row = static_cast<int>(it - tableDataArray_.begin());
        if (key.key == ui::Key::Copy) copyRow(row);
        else pasteRow(row);
        return true;
    }
    // A plain Escape is never offered to the pad and goes to the base class.
    const bool escape = key.key == ui::Key::Escape && key.modifiers == 0;
    const bool padKey = key.key == ui::Key::Return || key.key == ui::Key::DecimalMark ||
                        key.key == ui::Key::Backspace;
    // These keys are checked before the pad sees them. Returning true marks the key as handled, so
    // it goes no further once the hint on picking units has been given.
    if (padKey && key.modifiers == 0 && refusedForNoUnits()) return true;
    if (!escape && m_pKeyboard_ && m_pKeyboard_->pressDesktopKey(key)) return true;
    return ui::View::keyDown(key);
}
