/*
 * Shows a searchable list of cities and passes the chosen one to the world clock, either as a new
 * clock or as the new city of an existing one, depending on mode_. loadView fills the full list
 * and its names once; a search then narrows _arrDisplayCityTimeZone, which the table's rows are
 * read from. Cities are handled by their table key throughout, and the translated names serve only
 * for showing, sorting and searching. A successful choice, Cancel and Escape all leave through
 * back().
 */
#include "datecalc/city_chooser.h"

#include <unicode/unistr.h>

#include <algorithm>

#include "datecalc/city_table.h"
#include "datecalc/clock_view.h"
#include "datecalc/date_ui.h"
#include "datecalc/world_clock_page.h"
#include "shell/language_manager.h"
#include "ui/animate_transition.h"
#include "ui/navigation_bar.h"
#include "ui/window.h"

namespace {

constexpr const char* kCityCell = "city";

// Compares table keys, not shown names, so the answer does not depend on the language.
bool OnTheWorldClock(const std::string& city) {
    return std::find(WorldClockCityKeys.begin(), WorldClockCityKeys.end(), city) != WorldClockCityKeys.end();
}

}  // namespace

UIViewCtrlTableTimeZone::UIViewCtrlTableTimeZone() = default;

// The table and the search bar were given a plain pointer to this object, so it is taken back
// before the object goes, in case either outlives it.
UIViewCtrlTableTimeZone::~UIViewCtrlTableTimeZone() {
    if (_tableTimeZone) {
        _tableTimeZone->setDataSource(nullptr);
        _tableTimeZone->setDelegate(nullptr);
    }
    if (_searchBtn) _searchBtn->setDelegate(nullptr);
    if (isViewLoaded()) view()->removeFromSuperview();
}

void UIViewCtrlTableTimeZone::loadView() {
    const double h = DateCalcScreenHeight();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(ui::Color::whiteColor());

    table_ = CityTable::bundled();
    _arrCityTimeZone = table_->cities();
    // The cities as the language names their countries, in its order; the
    // search finds each by its names in every language the app speaks too.
    const foundation::Locale words = DateWordsLocale();
    const std::vector<foundation::Locale> everyLanguage = InstalledLanguagesWordsLocales();
    for (int i = 0; i < table_->size(); ++i) {
        const CityEntry& entry = table_->at(i);
        shownNames_[entry.city] = ShownCityKey(entry, words);
        // The key comes first and then the name in each installed language, one per line, so a
        // single search covers them all.
        std::string& known = searchNames_[entry.city];
        known = entry.city;
        for (const foundation::Locale& language : everyLanguage) known += '\n' + ShownCityKey(entry, language);
    }
    // In English the table's own order is kept. In other languages the translated country names
    // sort differently; the stable sort leaves equal names in table order.
    if (!words.identifier().starts_with("en"))
        std::stable_sort(_arrCityTimeZone.begin(), _arrCityTimeZone.end(),
                         [&](const std::string& a, const std::string& b) {
                             return words.alphabeticallyBefore(shownName(a), shownName(b));
                         });
    _arrDisplayCityTimeZone = _arrCityTimeZone;

    _searchBtn = std::make_shared<ui::SearchBar>(ui::Rect(0, 0, 305, 45));
    _searchBtn->setDelegate(this);
    _searchBtn->setPlaceholder(LanguageManager::shared().getText("ksearchforCity", "DateCal"));
    _searchBtn->setAutocorrectionType(ui::TextAutocorrectionType::No);
    _searchBtn->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    _searchBtn->setBarStyle(ui::BarStyle::Black);

    auto bar = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 45));
    bar->setBarStyle(ui::BarStyle::Black);
    auto item = std::make_shared<ui::NavigationItem>();
    // The search field fills the bar up to the Cancel button.
    _searchBtn->setFrame(ui::Rect(0, 0, 240, 45));
    item->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(_searchBtn));
    item->setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kCancel", "More", "Cancel"),
                                            ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { back(); }));
    bar->setItems({item}, false);
    root->addSubview(bar);

    _tableTimeZone = std::make_shared<ui::TableView>(ui::Rect(0, 48, 320, h - 48));
    _tableTimeZone->setRowHeight(kRowHeight);
    _tableTimeZone->setBackgroundColor(ui::Color::clear());
    _tableTimeZone->setDataSource(this);
    _tableTimeZone->setDelegate(this);
    _tableTimeZone->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    _tableTimeZone->reloadData();
    root->addSubview(_tableTimeZone);
    setView(root);
}

// ---------------------------------------------------------------- search

void UIViewCtrlTableTimeZone::filterContentForSearchText(const std::string& text) {
    // A city is found by its name in any language the app speaks, whichever
    // is in force: the key ("Germany - Munich"), the shown name and each
    // other language's ("Deutschland - München"), letter case folded as
    // Unicode folds it ("MÜNCHEN", "münchen"). A name is one line of the
    // city's search names, so no match spans two of them.
    const icu::UnicodeString wanted = icu::UnicodeString::fromUTF8(text).foldCase();
    // Both sides are case-folded: "MUNICH" becomes "munich" and is found at index 10 of "germany -
    // munich". Any index from 0 up is a match, so the text may stand anywhere in a name.
    const auto holds = [&](const std::string& names) {
        return icu::UnicodeString::fromUTF8(names).foldCase().indexOf(wanted) >= 0;
    };
    // Filters from the full list each time, not from the last result, so shortening the search
    // text brings cities back, in the same order.
    _arrDisplayCityTimeZone.clear();
    for (const std::string& city : _arrCityTimeZone) {
        const auto names = searchNames_.find(city);
        if (holds(names == searchNames_.end() ? city : names->second) || holds(shownName(city)))
            _arrDisplayCityTimeZone.push_back(city);
    }
    _tableTimeZone->reloadData();
}

// A city without a stored name is shown by its key.
std::string UIViewCtrlTableTimeZone::shownName(const std::string& city) const {
    const auto found = shownNames_.find(city);
    return found == shownNames_.end() ? city : found->second;
}

void UIViewCtrlTableTimeZone::textDidChange(ui::SearchBar& bar, const std::string& text) {
    // An emptied field brings back the full list and gives up the keyboard focus.
    if (!text.empty()) {
        filterContentForSearchText(text);
        return;
    }
    _arrDisplayCityTimeZone = _arrCityTimeZone;
    _tableTimeZone->reloadData();
    bar.resignFirstResponder();
}

void UIViewCtrlTableTimeZone::searchButtonClicked(ui::SearchBar& bar) { bar.resignFirstResponder(); }

void UIViewCtrlTableTimeZone::cancelButtonClicked(ui::SearchBar&) { back(); }

// ---------------------------------------------------------------- rows

int UIViewCtrlTableTimeZone::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(_arrDisplayCityTimeZone.size());
}

std::shared_ptr<ui::TableViewCell> UIViewCtrlTableTimeZone::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCityCell);
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCityCell);
    const std::string& city = _arrDisplayCityTimeZone.at(static_cast<size_t>(path.row));
    // Set for both cases because cells are reused: a row could otherwise keep the checkmark of the
    // city it showed before.
    cell->setAccessoryType(OnTheWorldClock(city) ? ui::TableViewCellAccessoryType::Checkmark
                                                 : ui::TableViewCellAccessoryType::None);
    ui::Label* text = cell->textLabel();
    text->setText(shownName(city));
    text->setTextAlignment(ui::TextAlignment::Left);
    text->setFont(ui::Font::named("Liberation Sans", 13));
    text->setAdjustsFontSizeToFitWidth(true);
    return cell;
}

// A city that already has a clock is only deselected and the chooser stays open, so no city is
// added twice from here.
void UIViewCtrlTableTimeZone::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(_arrDisplayCityTimeZone.size())) return;
    // A copy, so the key stays valid whatever the calls below do to the list.
    const std::string city = _arrDisplayCityTimeZone[static_cast<size_t>(path.row)];
    if (OnTheWorldClock(city)) {
        table.deselectRowAtIndexPath(path, true);
        return;
    }
    if (mode_ == kModeAdd) {
        if (CurrentWorldClockController) CurrentWorldClockController->backFromAddClock(city);
        back();
    } else if (mode_ == kModeChange) {
        // Only an entry of the list is replaced, never one past its end.
        if (indexChange_ >= 0 && indexChange_ < static_cast<int>(WorldClockCityKeys.size())) {
            // The list is changed before saveSetting is called, so the new city is already in it.
            WorldClockCityKeys[static_cast<size_t>(indexChange_)] = city;
            if (CurrentWorldClockController) CurrentWorldClockController->saveSetting();
        }
        // The clock is held weakly and skipped if it has gone. It gets the city's index in the
        // whole table, not the row, which depends on sorting and search.
        if (auto clock = delegate_.lock()) clock->selectedIndexTimeZone(table_->indexOf(city));
        back();
    }
}

bool UIViewCtrlTableTimeZone::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape) return ui::ViewController::keyDown(key);
    back();
    return true;
}

// Closes the chooser once; closed_ makes further calls do nothing.
void UIViewCtrlTableTimeZone::back() {
    if (closed_) return;
    closed_ = true;
    if (isViewLoaded()) {
        // The window is looked up before the view is removed, since a removed view no longer has
        // one.
        if (ui::Window* window = view()->window()) {
            ui::AnimateTransition(*window, ui::TransitionType::Push, ui::TransitionSubtype::FromRight);
        }
        view()->removeFromSuperview();
    }
    // Runs last and from a local copy, because the callback may release this chooser; nothing here
    // touches a member after it.
    if (auto done = std::move(onClose_)) done();
}
