/*
 * Lets the user pick the table's colour category and temperature unit from a list with two
 * sections, and stores each choice as soon as it is tapped. The page keeps two indices per
 * setting, the current one and the one last stored; storeChanges compares them, saves what differs
 * and posts a notification for the table to redraw. readSettings brings both indices into line
 * with the stored settings each time the page appears. The screen mode given at construction
 * decides the bar buttons and the allowed orientations.
 */
#include "periodic/table_options.h"

#include "foundation/image.h"
#include "foundation/notification_center.h"
#include "periodic/element_data.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/image_loading.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/screen.h"
#include "ui/table_view_cell.h"

ZRPTOptionViewController::ZRPTOptionViewController(int screenMode) : optionScreenMode_(screenMode) {}

void ZRPTOptionViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), screen.height() - kStatusStripHeight));
    const LanguageManager& texts = LanguageManager::shared();
    setTitle(texts.getText("kTextPT_Options", "Periodic Table"));
    // Tab mode gets a menu button on the left and "Table" on the right, modal mode only "Done".
    // Another mode value leaves the bar without buttons.
    if (optionScreenMode_ == kOptionScreenTab) {
        const ui::Image image = ui::imageFrom(foundation::Image::resourceImageNamed("images/menu_btn.png"));
        auto menu = ui::Button::create(ui::ButtonType::Custom, {-5, 8, image.size().width, image.size().height});
        menu->setImage(image, ui::kControlStateNormal);
        menu->addTarget(this, [this](ui::Control&, const ui::Event*) { onMenu(); }, ui::kControlEventTouchUpInside);
        navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(menu));
        navigationItem().setLeftButtonLeadsBack(false);  // the module's menu, not a way back
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
            texts.getText("kTextPT_Table", "Periodic Table"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onTable(); }));
    } else if (optionScreenMode_ == kOptionScreenModal) {
        navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
            texts.getText("kDone", "More", "Done"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onDone(); }));
    }
    tableViewOption_ = std::make_shared<ui::TableView>(view->bounds(), ui::TableViewStyle::Grouped);
    tableViewOption_->setRowHeight(50);
    tableViewOption_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    tableViewOption_->setDataSource(this);
    tableViewOption_->setDelegate(this);
    view->addSubview(tableViewOption_);
    setView(view);
    // Ticks drawn now come from the indices as they stand; viewDidAppear reads the settings and
    // reloads the list.
    tableViewOption_->reloadData();
}

// Before the view is loaded there is nothing to change, as loadView fetches its texts itself.
// Afterwards the bar items that carry text are replaced, while the menu button shows only a
// picture and stays. Reloading the list makes it ask for headers and row titles again.
void ZRPTOptionViewController::updateLanguage() {
    if (!isViewLoaded()) return;
    const LanguageManager& texts = LanguageManager::shared();
    setTitle(texts.getText("kTextPT_Options", "Periodic Table"));
    if (optionScreenMode_ == kOptionScreenTab)
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
            texts.getText("kTextPT_Table", "Periodic Table"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onTable(); }));
    else if (optionScreenMode_ == kOptionScreenModal)
        navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
            texts.getText("kDone", "More", "Done"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onDone(); }));
    if (tableViewOption_) tableViewOption_->reloadData();
}

// Modal mode is held to landscape, like the table that presents it, while tab mode allows both
// portrait positions.
unsigned ZRPTOptionViewController::supportedInterfaceOrientations() const {
    switch (optionScreenMode_) {
    case kOptionScreenTab:
        return ui::kInterfaceOrientationMaskPortrait | ui::kInterfaceOrientationMaskPortraitUpsideDown;
    case kOptionScreenModal:
        return ui::kInterfaceOrientationMaskLandscape;
    default:
        return ui::kInterfaceOrientationMaskAll;
    }
}

int ZRPTOptionViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

// Section 0 lists the colour categories and section 1 the temperature units; the other list
// methods rely on the same split.
int ZRPTOptionViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? static_cast<int>(kColorCategories.size()) : static_cast<int>(kTemperatureUnits.size());
}

std::optional<std::string> ZRPTOptionViewController::titleForHeaderInSection(ui::TableView&, int section) {
    const LanguageManager& texts = LanguageManager::shared();
    return section == 0 ? texts.getText("kTextPT_ColorCategory", "Periodic Table")
                        : texts.getText("kTextPT_Temperature", "Periodic Table");
}

std::shared_ptr<ui::TableViewCell> ZRPTOptionViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    // A reused cell may still carry another row's text and tick, so both are set on every path
    // below, including the None accessory.
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    const bool colors = path.section == 0;
    const auto row = static_cast<std::size_t>(path.row);
    // Titles are matched to kColorCategories by row alone, so both lists must keep the same order.
    // The array takes its size from kColorCategories: a category added there without a title here
    // still compiles and leaves an empty last entry.
    static const LanguageText kColorTitles[kColorCategories.size()] = {
        {"kTextPT_Category", "Periodic Table"},     {"kTextPT_Phase", "Periodic Table"},
        {"kTextPT_MeltingPoint", "Periodic Table"}, {"kTextPT_BoilingPoint", "Periodic Table"},
        {"kTextPT_Electronegativity", "Periodic Table"}, {"kTextPT_Block", "Periodic Table"}};
    // The row number is also the stored unit value, so this order must agree with
    // kTemperatureUnits as well.
    static const LanguageText kUnitTitles[kTemperatureUnits.size()] = {
        {"kTextPT_Celsius", "Periodic Table"}, {"kTextPT_Kelvin", "Periodic Table"}, {"kTextPT_Fahrenheit", "Periodic Table"}};
    const LanguageText& text = colors ? kColorTitles[row] : kUnitTitles[row];
    cell->textLabel()->setText(LanguageManager::shared().getText(
        text.key, text.module, colors ? kColorCategories[row].title : kTemperatureUnits[row].title));
    const int chosen = colors ? nIndexCurColorCategory_ : nIndexCurTemperature_;
    cell->setAccessoryType(path.row == chosen ? ui::TableViewCellAccessoryType::Checkmark
                                              : ui::TableViewCellAccessoryType::None);
    return cell;
}

// The tapped section decides which index receives the row. Reloading then moves the tick, since
// cellForRowAtIndexPath compares each row with that index.
void ZRPTOptionViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    (path.section == 0 ? nIndexCurColorCategory_ : nIndexCurTemperature_) = path.row;
    table.reloadData();
    // The choice holds from the tap: leaving by "Table", a swipe to another
    // module or quitting must not lose it.
    storeChanges();
}

// Sets the current and the stored index together, so that merely opening the page doesn't look
// like a change to storeChanges. A key that matches no category, or a unit outside the list,
// leaves the earlier indices in place.
void ZRPTOptionViewController::readSettings() {
    const std::string stored = CurrentColorCategory();
    for (std::size_t i = 0; i < kColorCategories.size(); ++i) {
        if (stored == kColorCategories[i].key) {
            nIndexCurColorCategory_ = nIndexBeforeColorCategory_ = static_cast<int>(i);
            break;
        }
    }
    const int unit = CurrentTemperatureUnit();
    if (unit >= 0 && unit < static_cast<int>(kTemperatureUnits.size())) nIndexCurTemperature_ = nIndexBeforeTemperature_ = unit;
}

// Saves and announces only what differs from the last stored choice. Going from row 0 to row 2
// writes once; a second call finds 2 equal to 2 and does nothing. The two settings are handled
// apart, so a new unit doesn't trigger the colour notification.
void ZRPTOptionViewController::storeChanges() {
    auto& centre = foundation::NotificationCenter::defaultCenter();
    if (nIndexCurColorCategory_ != nIndexBeforeColorCategory_) {
        // The setting must be written before the notification goes out: it carries no value, and
        // the table's handler reads the current category itself. Posted first, it would redraw
        // with the old one.
        PeriodicSettingsDictionary.set(kDictSetting_ColorCategory,
                                       std::string(kColorCategories[static_cast<std::size_t>(nIndexCurColorCategory_)].key));
        // A failed write is not reported: the choice holds for this run.
        SavePeriodicSettings();
        centre.post(kNotifyUpdateOptionColorCategoryChanged, this);
        nIndexBeforeColorCategory_ = nIndexCurColorCategory_;
    }
    if (nIndexCurTemperature_ != nIndexBeforeTemperature_) {
        PeriodicSettingsDictionary.set(kDictSetting_TemperatureUnitType, nIndexCurTemperature_);
        SavePeriodicSettings();
        centre.post(kNotifyUpdateOptionTemperatureChanged, this);
        nIndexBeforeTemperature_ = nIndexCurTemperature_;
    }
}

// The same page can be shown more than once, so the settings are read on each appearance and the
// ticks redrawn to match.
void ZRPTOptionViewController::viewDidAppear(bool animated) {
    readSettings();
    if (tableViewOption_) tableViewOption_->reloadData();
    ui::ViewController::viewDidAppear(animated);
}

// Taps have already been stored by didSelectRowAtIndexPath, so this normally finds no difference.
void ZRPTOptionViewController::viewWillDisappear(bool animated) {
    storeChanges();
    ui::ViewController::viewWillDisappear(animated);
}

void ZRPTOptionViewController::onDone() {
    // The page sits in its own navigation controller, which was presented.
    ui::ViewController* presented = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    presented->dismissModalViewController(false);
}

// Only posts the request; opening the table is left to whoever observes the notification. The menu
// button works the same way.
void ZRPTOptionViewController::onTable() { foundation::NotificationCenter::defaultCenter().post(kNotifyOpenPeriodicTable, this); }

void ZRPTOptionViewController::onMenu() { foundation::NotificationCenter::defaultCenter().post(kNotifyOpenZorvexMenu, this); }
