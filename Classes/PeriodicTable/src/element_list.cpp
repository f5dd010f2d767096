/*
 * Shows the chemical elements as a table in one of four orders, set by the sort mode given at
 * construction. For names, symbols and categories the elements are grouped into sections, and the
 * table's questions about counts, headers and cells are answered from that grouping; by number
 * there are no groups and the rows read the element array directly. The section list and the index
 * titles are rebuilt together, before the table is reloaded, when the view loads and when the
 * language changes. Taps, long presses and bar buttons post notifications, which another
 * controller answers.
 */
#include "periodic/element_list.h"

#include <algorithm>
#include <cctype>

#include "foundation/image.h"
#include "periodic/element_cell.h"
#include "periodic/periodic_words.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/gesture_recognizer.h"
#include "ui/image_loading.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "shell/language_manager.h"
#include "ui/screen.h"
#include "ui/table_view_cell.h"

namespace {

struct SortTitles {
    LanguageText title;
    LanguageText barTitle;
};
// Indexed directly by sort mode, so the rows must stay in the order name, number, symbol,
// category; code that reads this table checks for 0 to 3 first.
constexpr SortTitles kTitles[] = {
    {{"kTextPT_Name", "Periodic Table"}, {"kTextPT_SortByName", "Periodic Table"}},
    {{"kTextPT_Number", "Periodic Table"}, {"kTextPT_SortByNumber", "Periodic Table"}},
    {{"kTextPT_Symbol", "Periodic Table"}, {"kTextPT_SortBySymbol", "Periodic Table"}},
    {{"kTextPT_Category", "Periodic Table"}, {"kTextPT_Category", "Periodic Table"}}};

std::string Text(const LanguageText& text) { return LanguageManager::shared().getText(text); }

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char holding a byte above 0x7F can be. Empty text gives '\0', which matches none of the letters
// a to z, so an element without that text lands in no letter section.
char firstLetter(const std::string& text) {
    return text.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
}

}  // namespace

// Named elements come before nameless ones, and two nameless ones compare as equal. Returning
// false for that pair keeps this a strict weak ordering, which std::stable_sort requires.
bool CompareElementsByName(const ElementDictionary& a, const ElementDictionary& b) {
    const bool hasA = a.contains("name"), hasB = b.contains("name");
    if (hasA != hasB) return hasA;
    if (!hasA) return false;
    return ElementName(a) < ElementName(b);
}

// Sections follow a fixed order, a to z or that of kCategoryNames, and a section that found no
// rows is dropped, so headers can skip letters. In number order the result is empty, and the table
// methods handle that mode before they look at sections.
std::vector<ElementSection> BuildElementSections(const ElementArray& elements, int sortMode) {
    std::vector<ElementSection> sections;
    std::vector<ElementDictionary> all;
    for (const foundation::Value& value : elements)
        if (const foundation::Dictionary* element = value.asDictionary()) all.push_back(*element);
    if (sortMode == kSortByName || sortMode == kSortBySymbol) {
        const char* key = sortMode == kSortByName ? "name" : "symbol";
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            ElementSection section{std::string(1, static_cast<char>(std::toupper(letter))), {}};
            // By the name as shown, in the current language.
            for (const ElementDictionary& element : all)
                if (firstLetter(sortMode == kSortByName ? ElementName(element) : element.getString(key)) == letter)
                    section.rowValues.push_back(element);
            // Only names are sorted inside a letter; symbols keep the order of the element array.
            // The sort is stable, so elements with equal names also stay in that order.
            if (sortMode == kSortByName)
                std::stable_sort(section.rowValues.begin(), section.rowValues.end(), CompareElementsByName);
            if (!section.rowValues.empty()) sections.push_back(std::move(section));
        }
    } else if (sortMode == kSortByCategory) {
        for (const char* category : kCategoryNames) {
            ElementSection section{category, {}};
            for (const ElementDictionary& element : all)
                if (element.getString("category") == category) section.rowValues.push_back(element);
            if (!section.rowValues.empty()) sections.push_back(std::move(section));
        }
    }
    return sections;
}

ZRPTElementListViewController::ZRPTElementListViewController(int sortMode, ElementArray elements)
    : hcElementData_(std::move(elements)), modeSort_(sortMode) {
    // Both observers are registered before any view exists, so a handler can run ahead of loadView
    // and must cope with a missing table, as updateOptionColorCategoryChanged does.
    auto& centre = foundation::NotificationCenter::defaultCenter();
    colorObserver_ = centre.addObserver(this, kNotifyUpdateOptionColorCategoryChanged,
                                        [this](const foundation::Notification&) { updateOptionColorCategoryChanged(); });
    temperatureObserver_ = centre.addObserver(this, kNotifyUpdateOptionTemperatureChanged,
                                              [this](const foundation::Notification&) { updateOptionTemperatureChanged(); });
    if (modeSort_ >= 0 && modeSort_ <= 3) setTitle(Text(kTitles[modeSort_].title));
}

void ZRPTElementListViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 320, screen.height() - kStatusStripHeight));
    view->setBackgroundColor(ui::Color::clear());
    // The sections must be ready before reloadData below, since the data source methods answer
    // from content_. indices_ repeats its headers one for one, so a position in indices_ is also a
    // section number.
    content_ = BuildElementSections(hcElementData_, modeSort_);
    indices_.clear();
    for (const ElementSection& section : content_) indices_.push_back(section.headerTitle);

    const ui::Image image = ui::imageFrom(foundation::Image::resourceImageNamed("images/menu_btn.png"));
    auto menu = ui::Button::create(ui::ButtonType::Custom, {-5, 8, image.size().width, image.size().height});
    menu->setImage(image, ui::kControlStateNormal);
    menu->addTarget(this, [this](ui::Control&, const ui::Event*) { onMenu(); }, ui::kControlEventTouchUpInside);
    // Named as the calculators' menu key reads, so the menu is found on this
    // page as on every other.
    ui::SetAccessibilityName(*menu, "\u2630");
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(menu));
    // The module's menu, not a way back: the desktop's back key leaves it be.
    navigationItem().setLeftButtonLeadsBack(false);
    sayBarWords();

    // The navigation and tab bars take 93 points of the page.
    tbElementList_ = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, view->bounds().width(), view->bounds().height() - 93), ui::TableViewStyle::Plain);
    tbElementList_->setRowHeight(50);
    tbElementList_->setBackgroundColor(ui::Color::white(222.0 / 255));
    tbElementList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tbElementList_->setDataSource(this);
    tbElementList_->setDelegate(this);
    view->addSubview(tbElementList_);
    setView(view);
    tbElementList_->reloadData();
}

// Shared by loadView and updateLanguage, so it has to be repeatable: titles are set over the old
// ones and the right bar button is made anew.
void ZRPTElementListViewController::sayBarWords() {
    if (modeSort_ >= 0 && modeSort_ <= 3) {
        setTitle(Text(kTitles[modeSort_].title));
        navigationItem().setTitle(Text(kTitles[modeSort_].barTitle));
    }
    navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kTextPT_Table", "Periodic Table"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onTable(); }));
}

// Before the view is loaded there is nothing to refresh, because loadView fetches words and
// sections itself. New captions alone would not do: names are grouped by the first letter of the
// shown name, so another language can move an element to another section.
void ZRPTElementListViewController::updateLanguage() {
    if (!isViewLoaded()) return;
    sayBarWords();
    content_ = BuildElementSections(hcElementData_, modeSort_);
    indices_.clear();
    for (const ElementSection& section : content_) indices_.push_back(section.headerTitle);
    tbElementList_->reloadData();
}

// Number order is one section over hcElementData_, as content_ is empty in that mode.
int ZRPTElementListViewController::numberOfSectionsInTableView(ui::TableView&) {
    return modeSort_ == kSortByNumber ? 1 : static_cast<int>(content_.size());
}

int ZRPTElementListViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (modeSort_ == kSortByNumber) return static_cast<int>(hcElementData_.size());
    return section < static_cast<int>(content_.size())
               ? static_cast<int>(content_[static_cast<std::size_t>(section)].rowValues.size())
               : 0;
}

std::optional<std::string> ZRPTElementListViewController::titleForHeaderInSection(ui::TableView&, int section) {
    if (modeSort_ == kSortByNumber || section >= static_cast<int>(content_.size())) return std::nullopt;
    // A category's name in the current language; letters stay.
    return DataWord(content_[static_cast<std::size_t>(section)].headerTitle);
}

std::vector<std::string> ZRPTElementListViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    // The index strip holds a letter or two: category names would show as
    // cut fragments ("ali Me"), and their ten headers are found by scrolling.
    if (modeSort_ == kSortByNumber || modeSort_ == kSortByCategory) return {};
    return indices_;
}

// Letters without elements have no section, so the position is looked up and not worked out from
// the alphabet: with sections A, B and D, title D gives 2. An unknown title leads to the first
// section.
int ZRPTElementListViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int) {
    const auto it = std::find(indices_.begin(), indices_.end(), title);
    return it == indices_.end() ? 0 : static_cast<int>(it - indices_.begin());
}

// Serves both cells and taps. In the grouped modes the range is checked before the casts to
// std::size_t, which would turn a negative number into a huge index.
std::optional<ElementDictionary> ZRPTElementListViewController::elementAt(const ui::IndexPath& path) const {
    if (modeSort_ == kSortByNumber) return ElementAtPosition(hcElementData_, path.row);
    if (path.section < 0 || path.section >= static_cast<int>(content_.size())) return std::nullopt;
    const auto& rows = content_[static_cast<std::size_t>(path.section)].rowValues;
    if (path.row < 0 || path.row >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<std::size_t>(path.row)];
}

std::shared_ptr<ui::TableViewCell> ZRPTElementListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    const ElementDictionary element = elementAt(path).value_or(ElementDictionary());
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
        const double h = table.rowHeight(), w = table.bounds().width();
        auto dark = std::make_shared<ui::View>(ui::Rect(1, h - 2, w - 2, 1));
        dark->setBackgroundColor(ui::Color::white(179.0 / 255));
        auto light = std::make_shared<ui::View>(ui::Rect(1, h - 1, w - 2, 1));
        light->setBackgroundColor(ui::Color::white(238.0 / 255));
        cell->contentView()->addSubview(dark);
        cell->contentView()->addSubview(light);
        // The cell owns this recogniser, so capturing a shared pointer would make a cycle and the
        // cell would never be freed. The tag is read when the press happens, which gives the right
        // element after the cell has been reused for another row.
        ui::TableViewCell* raw = cell.get();
        cell->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>(
            this, [this, raw](ui::GestureRecognizer& recognizer) {
                // Once per press: act when the press is recognised.
                if (recognizer.state() == ui::GestureRecognizer::State::Began) tapAndHoldElementCellButton(raw->tag());
            }));
        auto tile = std::make_shared<ZRPTElementCellButton>(ui::Rect(6, 5, 40, 40), element);
        tile->setTag(kTileTag);
        tile->setMode(kElementCellModeList);
        tile->setUserInteractionEnabled(false);
        cell->contentView()->addSubview(tile);
        auto name = std::make_shared<ui::Label>(ui::Rect(50, 5, 200, 40));
        name->setBackgroundColor(ui::Color::clear());
        name->setTextColor(ui::Color::white(0.2));
        name->setTag(kNameLabelTag);
        name->setText(ElementName(element));
        cell->contentView()->addSubview(name);
    } else {
        if (auto* tile = dynamic_cast<ZRPTElementCellButton*>(cell->contentView()->viewWithTag(kTileTag))) tile->setElementInfo(element);
        if (auto* name = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kNameLabelTag))) name->setText(ElementName(element));
    }
    // Set for new and reused cells alike, as the long press depends on it: the tag is the atomic
    // number less one, so 26 is stored as 25 and tapAndHoldElementCellButton adds the one back.
    cell->setTag(static_cast<int>(element.getInt("atomicNumber")) - 1);
    return cell;
}

void ZRPTElementListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (auto element = elementAt(path))
        foundation::NotificationCenter::defaultCenter().post(kNotifyShowElementDetailInfo, this, *element);
}

// With a null sender the receiver finds no view to attach its sheet to and shows it over the
// window's root view. Only the atomic number is sent; the receiver looks the element up.
void ZRPTElementListViewController::tapAndHoldElementCellButton(int rowTag) {
    foundation::Dictionary info;
    info.set("atomicNumber", rowTag + 1);
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowCopyableElementProperties, nullptr, info);
}

void ZRPTElementListViewController::updateOptionColorCategoryChanged() {
    if (!tbElementList_) return;
    // Only rows on screen have a cell; rows made later take the colour when filled.
    for (ui::TableViewCell* cell : tbElementList_->visibleCells())
        if (auto* tile = dynamic_cast<ZRPTElementCellButton*>(cell->contentView()->viewWithTag(kTileTag))) tile->updateColorCategoryOption();
}

void ZRPTElementListViewController::onTable() { foundation::NotificationCenter::defaultCenter().post(kNotifyOpenPeriodicTable, this); }

void ZRPTElementListViewController::onMenu() { foundation::NotificationCenter::defaultCenter().post(kNotifyOpenZorvexMenu, this); }
