/*
 * Runs the unit converter page: lists of all, favourite and recent categories, a search field over
 * them, and a converter or clothing view that takes the list's place once a category is opened.
 * mode_ says which of these is showing; selectTab, onClickConvert and the search field's callbacks
 * change it, and updateCurrentMode then brings the table, buttons and title in line. The table
 * draws from tableDataArray_, so that array has to be replaced before the table is reloaded.
 * Opening a row stores it in currentCategory_ and in the user defaults, fills the view for it and
 * then switches to convert mode. The last tab, the last category and whether the converter was
 * showing are kept in the user defaults, from which loadView restores the page. Unit database
 * updates report back through notifications observed from loadView on.
 */
#include "unitconverter/unit_converter_controller.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/user_defaults.h"
#include "keyboard/key_codes.h"
#include "shell/typed_key_words.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "ui/accessibility_name.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "unitconverter/converter_unit.h"
#include "unitconverter/uc_images.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_database_update.h"
#include "unitconverter/unit_names.h"
#include "unitconverter/unit_value_text.h"

using namespace KeyCode;

namespace {

constexpr int kFavoriteButtonTag = 7402;
const ui::Color kTabGrey(0.718, 0.714, 0.718);
const ui::Color kTabChosen(0, 0.8, 1);
// These words are what selectTab stores under kLastCategoryTabKey. loadView and keyDown compare
// the stored word with "recent" and "favorites" and take anything else for the full list, so a
// word changed here has to change there too.
const char* const kTabNames[] = {"all", "favorites", "recent"};

// Compares stored names, not shown ones, so the answer is the same in each interface language.
bool isCurrencyName(const std::string& name) {
    return name == kDefaultCurrencyCategoryName || name == kOnlineACategoryName || name == kOnlineBCategoryName;
}

std::string text(const char* key) { return LanguageManager::shared().getText(key, "UnitConverter"); }

// The unit database stores its category names in English, and searches and
// favourites rely on them: only what is shown is translated, through a
// "kCategory <name>" text; a name without one is shown as stored.
// The words of the four tabs under the list, in the current language.
std::string tabTitle(std::size_t tab) {
    // Both tables are indexed by the tab's place in tabButtons_, 0 to 3 from left to right: all,
    // favourites, recent, convert. The index is not checked, so a fifth tab needs an entry in
    // both.
    static const LanguageText kTitles[4] = {{"kTabCategories", "UnitConverter"},
                                            {"kTabFavorites", "UnitConverter"},
                                            {"kTabHistory", "UnitConverter"},
                                            {"kConvert", "UnitConverter"}};
    static const char* const kEnglish[4] = {"Cate", "Fav", "His", "Convert"};
    return LanguageManager::shared().getText(kTitles[tab].key, kTitles[tab].module, kEnglish[tab]);
}

// The stored name doubles as the fallback, so a result equal to it means there is no differing
// translation. sortedByShownName and withShownNamesFound rely on that comparison.
std::string shownCategoryName(const std::string& stored) {
    return LanguageManager::shared().getText("kCategory " + stored, "UnitConverter", stored);
}

// Changes the bytes A to Z alone, so the bytes of multi-byte UTF-8 letters pass through whole and
// the result does not depend on the locale.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A search finds what the database matches (units, symbols and the stored
// names) and, after it, the categories whose shown name, or name in another
// language of the packs, holds the typed text: a translated name is found
// as it reads, and a German name on an English screen too.
foundation::Array withShownNamesFound(foundation::Array found, const foundation::Array& all, const std::string& typed) {
    if (typed.empty()) return found;
    std::set<std::int64_t> ids;
    // Collects the ids already found, so that no category is added a second time below.
    for (const foundation::Value& v : found)
        if (const foundation::Dictionary* d = v.asDictionary()) ids.insert(d->getInt("id", -1));
    for (const foundation::Value& v : all) {
        const foundation::Dictionary* d = v.asDictionary();
        if (!d || ids.contains(d->getInt("id", -1))) continue;
        const std::string stored = d->getString("name");
        std::vector<std::string> names = CategoryNamesInOtherLanguages(stored);
        // The stored name is left out here because the database search already covers it; a shown
        // name counts when it differs from the stored one.
        if (const std::string shown = shownCategoryName(stored); shown != stored) names.push_back(shown);
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return ContainsIgnoringCase(name, typed); }))
            continue;
        // The entry is copied because the list passed in must stay without a count. The count is
        // zero because searchedCategories has by now added the categories with a matching unit:
        // what is left matches by its own name alone.
        foundation::Dictionary match = *d;
        match.set("numunitsfound", std::string("0"));
        found.append(match);
    }
    return found;
}

// The key a shown name sorts by: letters with umlauts as their base letters
// and "ß" as "ss", case ignored, as German lists and dictionaries order them.
std::string sortKey(const std::string& shown) {
    // The letters are compared as UTF-8 bytes at position i, and i then moves past all bytes of
    // the letter. "Größe" becomes "Grosse" in the loop and "grosse" after asciiLower, so it sorts
    // among the plain o's and not after z.
    static const std::pair<std::string_view, std::string_view> kFolded[] = {
        {"ä", "a"}, {"ö", "o"}, {"ü", "u"}, {"Ä", "a"}, {"Ö", "o"}, {"Ü", "u"}, {"ß", "ss"}};
    std::string key;
    for (std::size_t i = 0; i < shown.size();) {
        bool folded = false;
        for (const auto& [from, to] : kFolded)
            if (shown.compare(i, from.size(), from) == 0) {
                key += to;
                i += from.size();
                folded = true;
                break;
            }
        // A byte that starts none of the folded letters is copied as it is; other multi-byte
        // letters thus pass through one byte at a time and stay intact.
        if (!folded) key += shown[i++];
    }
    return asciiLower(key);
}

// The database lists its categories by their stored (English) names: with
// translated names shown, the list is ordered as it reads.
foundation::Array sortedByShownName(const foundation::Array& categories) {
    // The key is worked out once for each category and kept beside its value, so the sort need not
    // fold the names again at each comparison.
    std::vector<std::pair<std::string, foundation::Value>> keyed;
    bool translated = false;
    for (const foundation::Value& v : categories) {
        const foundation::Dictionary* d = v.asDictionary();
        const std::string stored = d ? d->getString("name") : std::string();
        const std::string shown = shownCategoryName(stored);
        translated = translated || shown != stored;
        keyed.emplace_back(sortKey(shown), v);
    }
    // With no name differing from its stored form the database's own order is kept. A single
    // translated name is enough to have the whole list sorted.
    if (!translated) return categories;
    // Names that fold to the same key, as "Ol" and "Öl" both give "ol", keep the order the
    // database gave them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    foundation::Array sorted;
    for (auto& [key, value] : keyed) sorted.append(std::move(value));
    return sorted;
}

// The converter's title: the default currency category is simply "Currency".
std::string shownCategoryTitle(const std::string& stored) {
    // This is for the page title alone: the rows of the list use shownCategoryName, so there the
    // default currency category keeps its fuller name.
    if (stored == kDefaultCurrencyCategoryName)
        return LanguageManager::shared().getText("kCurrencyTitle", "UnitConverter", "Currency");
    return shownCategoryName(stored);
}

}  // namespace

// A null new superview means the page is being taken out of its parent, and this passes that on to
// the controller as a disappearance. The check of the present superview leaves out a page that was
// in no parent.
void ConverterView::willMoveToSuperview(ui::View* newSuperview) {
    if (!newSuperview && superview() && controller) controller->viewDidDisappear(false);
}

// ---------------------------------------------------------------- life

ZRUnitConverterController::ZRUnitConverterController() : ZRModuleController(kModuleUnitConverter) {
    // The order matters: the database has to exist before it is shared, before resetArrData reads
    // the lists from it and before the update check is handed it. The shared pointer handed out is
    // a plain one that owns nothing, which is why the destructor withdraws it.
    ucDB_ = std::make_shared<UnitConverterDB>(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
    setSharedUnitDatabase(ucDB_.get());
    resetArrData();
    checkUpdateDatabase();
}

// Cuts the ways back into this object before its members go. The observer blocks capture this, and
// the table, the search field and the converter view hold it as data source or delegate; those
// views are shared with the page, so they may outlive the controller.
ZRUnitConverterController::~ZRUnitConverterController() {
    for (auto& token : observers_) token.reset();
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (searchBar_) searchBar_->setDelegate(nullptr);
    if (converterView_) converterView_->setDelegate(nullptr);
    converterView_.reset();
    // Withdraws the shared database only if it is still this controller's own, so that one set by
    // another controller in the meantime stays in place.
    if (sharedUnitDatabase() == ucDB_.get()) setSharedUnitDatabase(nullptr);
}

// Filters without reordering: entries that are no dictionary, or that CategoryIsListed turns down,
// drop out and the rest keep their places. Each list read from the database passes through here,
// so no tab shows a category that another leaves out.
foundation::Array ZRUnitConverterController::listedCategories(const foundation::Array& categories) const {
    foundation::Array listed;
    for (const foundation::Value& v : categories)
        if (const foundation::Dictionary* d = v.asDictionary())
            if (CategoryIsListed(*d)) listed.append(*d);
    return listed;
}

// Rebuilds the three cached lists after a change of language or database. Clearing shownUnits_ and
// its language makes the next search collect the unit names afresh. tableDataArray_ is not
// touched, so a caller with a list on screen must assign it again and reload the table.
void ZRUnitConverterController::resetArrData() {
    shownUnits_.clear();
    shownUnitsLanguage_.clear();
    allArray_ = sortedByShownName(listedCategories(ucDB_->getCategories()));
    // The currency categories lead the list.
    int moved = 0;
    // Each hit is taken out and put at the very front, so the last one found ends up first: A, X,
    // B, Y with currencies X and Y becomes X, A, B, Y and then Y, X, A, B. The entries after i do
    // not shift, so stepping on with ++i skips nothing, and the loop stops at three because
    // isCurrencyName knows three names.
    for (std::size_t i = 0; i < allArray_.size() && moved < 3; ++i) {
        const foundation::Dictionary* d = allArray_.at(i).asDictionary();
        if (d && isCurrencyName(d->getString("name"))) {
            // Copied before removeAt, since d points into the very array that is about to change.
            foundation::Dictionary category = *d;
            allArray_.removeAt(i);
            allArray_.insert(0, category);
            ++moved;
        }
    }
    favoritesArray_ = listedCategories(ucDB_->getFavoriteCategories());
    recentArray_ = listedCategories(ucDB_->getRecentCategories());
}

double ZRUnitConverterController::pageHeight() const { return ui::Screen::main().bounds().height() - kStatusStripHeight; }

bool ZRUnitConverterController::isDefaultCurrency() const {
    return currentCategory_.getString("name") == kDefaultCurrencyCategoryName;
}
// Type 2 is the value that sends a category to the clothing view instead of the converter view,
// here and in each place that chooses between the two.
bool ZRUnitConverterController::isClothing() const { return currentCategory_.getInt("type") == 2; }
// Gives -1 while no category is current. cellForRowAtIndexPath uses -2 for a row without an id, so
// that the two never match.
std::int64_t ZRUnitConverterController::currentId() const { return currentCategory_.getInt("id", -1); }

ui::Responder* ZRUnitConverterController::searchBar() { return searchBar_.get(); }

bool ZRUnitConverterController::showsConverterView() { return converterView_ && !converterView_->isHidden(); }

// Gives null for a mode that has no tab of its own, the search above all. Callers that pass mode_
// must check the result; selectTab and onClickConvert pass fixed tab modes and need not.
ui::Button* ZRUnitConverterController::tabButton(int mode) const {
    switch (mode) {
        case kModeAll: return tabButtons_[0].get();
        case kModeFavorites: return tabButtons_[1].get();
        case kModeRecent: return tabButtons_[2].get();
        case kModeConvert: return tabButtons_[3].get();
        default: return nullptr;
    }
}

// Sets the picture and, for the pictures known below, the accessible name along with it, so a
// button that turns from Edit to Done is renamed by the same call. Calling it again after a
// language change renews the name in the new language.
void ZRUnitConverterController::setButtonImage(ui::Button* button, const std::string& relative, bool fromSkin) {
    if (!button) return;
    button->setImage(fromSkin ? UCSkinImage(relative) : UCBundleImage(relative), ui::kControlStateNormal);
    // A picture button is named by what its picture says, in the user's
    // language, as a screen reader or a script finds it.
    static const struct {
        const char* picture;
        const char* key;
        const char* english;
    } kNames[] = {{"edit_round_btn.png", "kEdit", "Edit"}, {"edit_btn.png", "kEdit", "Edit"},
                  {"done_round_btn.png", "kDone", "Done"}, {"done_btn.png", "kDone", "Done"},
                  {"cancel_btn.png", "kCancel", "Cancel"}};
    if (relative.ends_with("add_btn.png")) ui::SetAccessibilityName(*button, "+");
    // The slash put before the name makes the whole file name match, so a longer name that merely
    // ends in the same letters is not taken for it. A picture missing from the table leaves the
    // button's name as it was.
    for (const auto& name : kNames)
        if (relative.ends_with(std::string("/") + name.picture))
            ui::SetAccessibilityName(*button, LanguageManager::shared().getText(name.key, "More", name.english));
}

// ---------------------------------------------------------------- page

void ZRUnitConverterController::loadView() {
    // The page is laid out for a width of 320 and for whatever height pageHeight gives. Views
    // added later lie in front of earlier ones, and ensureConverterView and ensureClothingView
    // count on that order when they slip their views in below the first tab button.
    const double h = pageHeight();
    auto page = std::make_shared<ConverterView>(ui::Rect(0, 0, 320, h));
    // Lets the page tell the controller when it is removed from its parent; see
    // willMoveToSuperview.
    page->controller = this;
    page->setBackgroundColor(ui::Color::black());

    auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 45));
    bar->setBackgroundColor(ui::Color::rgb255(24, 26, 30));
    page->addSubview(bar);

    auto background = std::make_shared<ui::View>(ui::Rect(0, 44, 320, h - 100));
    background->setBackgroundColor(ui::Color::whiteColor());
    page->addSubview(background);
    tableView_ = std::make_shared<ui::TableView>(listFrame(), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setBackgroundColor(ui::Color::white(0.902));
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    page->addSubview(tableView_);
    // Added after the table so that it lies in front of the empty list. It stays hidden until
    // showEmptyListHint finds a reason to show it.
    emptyListHint_ = std::make_shared<ui::Label>(ui::Rect(20, 64, 280, 88));
    emptyListHint_->setTextAlignment(ui::TextAlignment::Center);
    emptyListHint_->setNumberOfLines(0);
    emptyListHint_->setFont(ui::Font::system(16));
    emptyListHint_->setTextColor(ui::Color::white(0.35));
    emptyListHint_->setBackgroundColor(ui::Color::clear());
    emptyListHint_->setHidden(true);
    page->addSubview(emptyListHint_);

    menuBtn_ = std::make_shared<ui::Button>(ui::Rect(5, 5, 42, 34));
    menuBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { onClickMenu(); }, ui::kControlEventTouchUpInside);
    // Named as the calculators' menu key reads, so the menu is found on this
    // page as on every other.
    ui::SetAccessibilityName(*menuBtn_, "\u2630");
    page->addSubview(menuBtn_);
    m_pBtnCancel_ = std::make_shared<ui::Button>(ui::Rect(260, 5, 52, 35));
    m_pBtnCancel_->addTarget(this, [this](ui::Control&, const ui::Event*) { onClickCancel(); }, ui::kControlEventTouchUpInside);
    page->addSubview(m_pBtnCancel_);

    struct Tab {
        double x, width;
        void (ZRUnitConverterController::*action)();
    };
    // The entries follow the order that tabButton and tabTitle use. The buttons meet without a
    // gap: 2 + 64 = 66, 66 + 63 = 129, 129 + 63 = 192, and the last ends at 192 + 126 = 318.
    const Tab tabs[] = {{2, 64, &ZRUnitConverterController::onAll},
                        {66, 63, &ZRUnitConverterController::onFavorites},
                        {129, 63, &ZRUnitConverterController::onRecent},
                        {192, 126, &ZRUnitConverterController::onClickConvert}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto button = std::make_shared<ui::Button>(ui::Rect(tabs[i].x, h - 51, tabs[i].width, 46));
        button->setTitle(tabTitle(i), ui::kControlStateNormal);
        button->titleLabel()->setFont(ui::Font::boldSystem(16.3));
        button->setTitleColor(i == 1 ? ui::Color::whiteColor() : kTabGrey, ui::kControlStateNormal);
        auto action = tabs[i].action;
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        page->addSubview(button);
        tabButtons_[i] = button;
    }

    searchBarBgrV_ = std::make_shared<ui::ImageView>(ui::Rect(50, 6, 206, 34));
    searchBarBgrV_->setImage(UCSearchBoxImage(206));
    // The search field is a child of this picture, so the picture has to accept touches for the
    // field to get them. Hiding the picture hides the field with it.
    searchBarBgrV_->setUserInteractionEnabled(true);
    page->addSubview(searchBarBgrV_);
    searchBar_ = std::make_shared<ui::TextField>(ui::Rect(18, 2, 186, 30));
    searchBar_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    searchBar_->setReturnKeyType(ui::ReturnKeyType::Done);
    searchBar_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    searchBar_->setFont(ui::Font::system(14));
    searchBar_->setBackgroundColor(ui::Color::clear());
    searchBar_->setDelegate(this);
    searchBarBgrV_->addSubview(searchBar_);

    btnEditConverter_ = std::make_shared<ui::Button>(ui::Rect(225, 0, 50, 50));
    btnEditConverter_->addTarget(this, [this](ui::Control&, const ui::Event*) { onEditConverter(); }, ui::kControlEventTouchUpInside);
    btnEditConverter_->setHidden(true);
    page->addSubview(btnEditConverter_);
    btnAddConverter_ = std::make_shared<ui::Button>(ui::Rect(275, 0, 50, 50));
    btnAddConverter_->addTarget(this, [this](ui::Control&, const ui::Event*) { onAddConverter(); }, ui::kControlEventTouchUpInside);
    btnAddConverter_->setHidden(true);
    page->addSubview(btnAddConverter_);

    lblTitleCategory_ = std::make_shared<ui::Label>(ui::Rect(50, 0, 260, 44));
    lblTitleCategory_->setTextAlignment(ui::TextAlignment::Center);
    lblTitleCategory_->setTextColor(ui::Color::whiteColor());
    lblTitleCategory_->setBackgroundColor(ui::Color::clear());
    lblTitleCategory_->setFont(ui::Font::system(18));
    lblTitleCategory_->setAdjustsFontSizeToFitWidth(true);
    lblTitleCategory_->setMinimumFontSize(11);
    page->addSubview(lblTitleCategory_);

    editBtn_ = std::make_shared<ui::Button>(ui::Rect(265, 0, 50, 50));
    editBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { onEdit(); }, ui::kControlEventTouchUpInside);
    page->addSubview(editBtn_);

    currencyUpdateBtn_ = std::make_shared<ui::Button>(ui::Rect(50, -20, 170, 44));
    currencyUpdateBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { onUpdateCurrency(); }, ui::kControlEventTouchUpInside);
    auto refresh = std::make_shared<ui::Button>(ui::Rect(10, 25, 27, 27));
    refresh->setImage(UCBundleImage("images/unitConverter/F5.png"), ui::kControlStateNormal);
    refresh->addTarget(this, [this](ui::Control&, const ui::Event*) { onUpdateCurrency(); }, ui::kControlEventTouchUpInside);
    currencyUpdateBtn_->addSubview(refresh);
    currencyUpdateBtn_->setHidden(true);
    page->addSubview(currencyUpdateBtn_);
    UpdateBtnAll_ = std::make_shared<ui::Button>(ui::Rect(276, 654, 60, 40));
    UpdateBtnAll_->setHidden(true);
    page->addSubview(UpdateBtnAll_);

    lbTitleCategoriesList_ = std::make_shared<ui::Label>(ui::Rect(75, 654, 200, 40));
    lbTitleCategoriesList_->setTextAlignment(ui::TextAlignment::Center);
    lbTitleCategoriesList_->setTextColor(ui::Color::whiteColor());
    lbTitleCategoriesList_->setBackgroundColor(ui::Color::clear());
    lbTitleCategoriesList_->setFont(ui::Font::system(13));
    page->addSubview(lbTitleCategoriesList_);
    // applySkin and applyLanguage return at once while no view is loaded, so the page has to be
    // set first. They also reach for the tab buttons, the labels and the search field without
    // checking them, so those must exist by now.
    setView(page);
    applySkin();
    applyLanguage();

    const std::string tab = foundation::UserDefaults::standard().string(kLastCategoryTabKey);
    // Read before the tab below is selected, which clears it.
    const bool convertedLast = foundation::UserDefaults::standard().boolean(kLastShowsConverterKey);
    // Lets selectTab through even when mode_ already equals the tab asked for; otherwise the first
    // tab could be taken for the one already showing and the list would stay unfilled.
    isFirstLoadMode_ = true;
    if (tab == "recent") onRecent();
    else if (tab == "favorites") onFavorites();
    else onAll();

    using Shape = foundation::PlistShape;
    // The stored category is asked for with a numeric id and a textual name, the two fields that
    // the later code looks it up and titles it by.
    static const Shape kCategory = Shape::dictionary({{"id", Shape::number()}, {"name", Shape::text()}});
    const foundation::Dictionary* last = foundation::UserDefaults::standard().dictionary(kLastCategoryKey, kCategory);
    // A category stored in an earlier run may not be listed any more, so it is checked again.
    // Failing it, the first row of the chosen tab is taken, then the first of all categories; with
    // neither, currentCategory_ stays empty and updateCurrentCategory does nothing.
    if (last && CategoryIsListed(*last)) {
        currentCategory_ = *last;
    } else if (!tableDataArray_.empty() && tableDataArray_.at(0).asDictionary()) {
        currentCategory_ = *tableDataArray_.at(0).asDictionary();
    } else if (!allArray_.empty() && allArray_.at(0).asDictionary()) {
        currentCategory_ = *allArray_.at(0).asDictionary();
    }
    // Runs while a list is showing, so the view for the category is made and filled but stays
    // hidden. For a category other than clothing this also means that onClickConvert finds the
    // converter view in place and does not open the unit picker.
    updateCurrentCategory();
    // The page the user left: the converter of the last category, with the
    // value its input row held.
    if (convertedLast && !currentCategory_.empty()) {
        onClickConvert();
        if (showsConverterView()) converterView_->restoreInput();
    }
    // The list was drawn by the tab before the current category was known:
    // draw it again so the current category's row carries its tick.
    if (tableView_) tableView_->reloadData();

    // Registered last, once the views that the handlers touch exist and the page has been
    // restored. The tokens are kept in observers_, which the destructor resets.
    auto& centre = foundation::NotificationCenter::defaultCenter();
    observers_[0] = centre.addObserver(this, kNotifyShowButtonUpdate, [this](const foundation::Notification&) { showBtnlUpdate(); });
    observers_[1] = centre.addObserver(this, kNotifyCompleteUpdate, [this](const foundation::Notification&) { hideAllUpdateBtn(); });
    observers_[2] = centre.addObserver(this, kNotifyUpdateFail, [this](const foundation::Notification&) { failUpdate(); });
    observers_[3] = centre.addObserver(this, ui::UITextFieldTextDidChangeNotification, [this](const foundation::Notification& n) {
        // The notification is observed for text fields in general, so the sender is compared to
        // leave out typing in other fields.
        if (n.object == searchBar_.get()) searchTextDidChange();
    });
}

void ZRUnitConverterController::viewDidAppear(bool animated) { ZRModuleController::viewDidAppear(animated); }

void ZRUnitConverterController::updateSkin() { applySkin(); }

void ZRUnitConverterController::updateLanguage() { applyLanguage(); }

// Joins three kinds of match in this order: what the database finds, then categories in which only
// a unit's shown or foreign name matches, then categories matched by their own shown or foreign
// name. An empty text skips the last two and gives the database's answer as it is.
foundation::Array ZRUnitConverterController::searchedCategories(const std::string& typed) {
    foundation::Array found = listedCategories(ucDB_->searchCategories(typed));
    const std::string language = InterfaceLanguageCode();
    if (!typed.empty()) {
        // The database matches the stored (English) names and symbols; the
        // names shown, and each unit's names in the packs' other languages,
        // are matched here, and each category's count is of the units
        // matched either way.
        if (shownUnitsLanguage_ != language) {
            // The unit names are collected once per language and reused for each further letter
            // typed; resetArrData clears the language to force a new round. Whether a unit is a
            // currency is a property of its category, so the categories are read first, straight
            // from the database and thus with the unlisted ones among them.
            std::map<std::int64_t, bool> currencyCategory;
            for (const foundation::Value& v : ucDB_->getCategories())
                if (const foundation::Dictionary* d = v.asDictionary())
                    currencyCategory[d->getInt("id", -1)] =
                        d->getInt("type") == 4 || d->getString("name") == kDefaultCurrencyCategoryName;
            shownUnits_.clear();
            for (const foundation::Value& v : ucDB_->getAllUnitNames())
                if (const foundation::Dictionary* d = v.asDictionary()) {
                    const std::int64_t cateid = d->getInt("cateid", -1);
                    const std::string name = d->getString("name"), symbol = d->getString("symbol");
                    // A unit whose category is not in the map counts as no currency, because the
                    // map's operator[] makes a false entry for it.
                    const bool currency = currencyCategory[cateid];
                    shownUnits_.push_back({cateid, name, symbol, ShownUnitName(name, symbol, currency, language),
                                           UnitNamesInOtherLanguages(name, symbol, currency, language)});
                }
            shownUnitsLanguage_ = language;
        }
        // A unit adds one to its category however many of its names match, since the tests are
        // joined by "or": typing "met" against a unit with both "Meter" and "metre" among its
        // names still counts 1.
        std::map<std::int64_t, std::int64_t> counts;
        for (const ShownUnit& unit : shownUnits_)
            if (ContainsIgnoringCase(unit.shown, typed) || ContainsIgnoringCase(unit.name, typed) ||
                ContainsIgnoringCase(unit.symbol, typed) ||
                std::any_of(unit.others.begin(), unit.others.end(),
                            [&](const std::string& other) { return ContainsIgnoringCase(other, typed); }))
                ++counts[unit.cateid];
        std::set<std::int64_t> listed;
        foundation::Array counted;
        for (const foundation::Value& v : found)
            if (const foundation::Dictionary* d = v.asDictionary()) {
                foundation::Dictionary category = *d;
                listed.insert(category.getInt("id", -1));
                // Replaces whatever count the database gave. A category the database found by its
                // own name, with no matching unit, gets "0", as the map makes a zero entry for an
                // id it lacks.
                category.set("numunitsfound", std::to_string(counts[category.getInt("id", -1)]));
                counted.append(category);
            }
        // Walks allArray_ and not the database, so that the added categories are listed ones and
        // come in the order in which the full list reads.
        for (const foundation::Value& v : allArray_)
            if (const foundation::Dictionary* d = v.asDictionary()) {
                const std::int64_t id = d->getInt("id", -1);
                // Leaves out categories that are in the result already and those without a
                // matching unit; the latter may still be added by name in the last step.
                if (listed.contains(id) || counts[id] == 0) continue;
                foundation::Dictionary category = *d;
                category.set("numunitsfound", std::to_string(counts[id]));
                counted.append(category);
            }
        found = counted;
    }
    return withShownNamesFound(found, allArray_, typed);
}

void ZRUnitConverterController::applySkin() {
    // Draws the whole page's pictures again and may be called at any time after loadView, so it
    // sets nothing but looks. loadView, updateSkin and applyLanguage all come through here.
    if (!isViewLoaded()) return;
    setButtonImage(menuBtn_.get(), "images/menu_btn.png", true);
    // The cancel picture holds its word, in the user's language; the button
    // is as wide as it, and the search box ends short of it.
    setButtonImage(m_pBtnCancel_.get(), text("kImg_UC_Cancel"), true);
    fitSearchBesideCancel();
    // The four buttons first get their resting picture and the tab of the current mode is marked
    // afterwards. In search mode tabButton gives null and none is marked.
    for (std::size_t i = 0; i < 4; ++i)
        tabButtons_[i]->setBackgroundImage(UCSkinImage(i == 3 ? "images/unitConverter/btn_big.png" : "images/unitConverter/btn_small.png"),
                                           ui::kControlStateNormal);
    if (ui::Button* chosen = tabButton(mode_)) chosen->setBackgroundImage(UCSkinImage("images/unitConverter/btn_small_focus.png"), ui::kControlStateNormal);
    updateModeButtons();
    if (converterView_) converterView_->refreshKeyboard();
    if (tableView_) tableView_->reloadData();
}

void ZRUnitConverterController::fitSearchBesideCancel() {
    if (!m_pBtnCancel_ || !searchBarBgrV_ || !searchBar_) return;
    // The width comes from the picture just set, so this has to run after the cancel button's
    // picture changes. Without a picture, or with one of no width, 52 is used.
    const ui::Image picture = m_pBtnCancel_->imageForState(ui::kControlStateNormal);
    const double width = picture.size().width > 0 ? picture.size().width : 52;
    m_pBtnCancel_->setFrame(ui::Rect(312 - width, 5, width, 35));
    // The button's right edge stays at 312 and the box gives way. A picture 52 wide puts the
    // button at 260 and leaves 260 - 4 - 50 = 206, the full box; one 80 wide puts it at 232 and
    // the box shrinks to 178, with a field of 158 inside.
    const double searchWidth = std::min(206.0, m_pBtnCancel_->frame().x() - 4 - 50);
    searchBarBgrV_->setFrame(ui::Rect(50, 6, searchWidth, 34));
    searchBarBgrV_->setImage(UCSearchBoxImage(searchWidth));
    searchBar_->setFrame(ui::Rect(18, 2, searchWidth - 20, 30));
}

void ZRUnitConverterController::applyLanguage() {
    if (!isViewLoaded()) return;
    searchBar_->setPlaceholder(text("kUnit_Converter_Search"));
    lbTitleCategoriesList_->setText(isDefaultCurrency() && mode_ == kModeConvert ? text("kUnit_Converter_Update_rate")
                                                                                  : text("kUnit_Converter_113Categories"));
    // Has to follow the text set above, because for the default currency the date takes the place
    // of those words.
    if (isDefaultCurrency() && mode_ == kModeConvert && converterView_) showSubtitleDate();
    if (converterView_) converterView_->updateLanguage();
    for (std::size_t i = 0; i < 4; ++i) tabButtons_[i]->setTitle(tabTitle(i), ui::kControlStateNormal);
    // The lists show the categories' names in the new language, in its
    // alphabetical order; a search in progress stays.
    resetArrData();
    // resetArrData has rebuilt the cached lists but not the one the table shows, so it is chosen
    // again here. In convert mode outside a search none of the cases applies: the table is hidden,
    // and the next selectTab fills it.
    if (bSearching_)
        tableDataArray_ = searchBar_->text().empty() ? allArray_ : searchedCategories(searchBar_->text());
    else if (mode_ == kModeAll)
        tableDataArray_ = allTabList();
    else if (mode_ == kModeFavorites)
        tableDataArray_ = favoritesArray_;
    else if (mode_ == kModeRecent)
        tableDataArray_ = recentArray_;
    showEmptyListHint();
    if (!currentCategory_.empty() && !isClothing() && !(isDefaultCurrency() && mode_ == kModeConvert))
        lblTitleCategory_->setText(shownCategoryTitle(currentCategory_.getString("name")));
    // The picture buttons' names follow the language.
    applySkin();
    // Rebuilt from the converter's editing state, so a change of language in the middle of editing
    // keeps the Done picture. The first call, from loadView, is also what gives these two buttons
    // their first pictures.
    if (btnEditConverter_)
        setButtonImage(btnEditConverter_.get(),
                       converterView_ && converterView_->tableView()->isEditing() ? "images/unitConverter/done_btn.png"
                                                                                   : "images/unitConverter/edit_btn.png",
                       false);
    if (btnAddConverter_) setButtonImage(btnAddConverter_.get(), "images/unitConverter/add_btn.png", false);
}

// ---------------------------------------------------------------- tabs

void ZRUnitConverterController::refreshModeButton() {
    // Puts the tab of the mode being left back to its resting look. It reads mode_, so it must run
    // before mode_ gets its new value; called afterwards it would grey the tab just chosen. In
    // search mode there is no button and nothing happens.
    if (ui::Button* b = tabButton(mode_)) {
        b->setBackgroundImage(UCSkinImage(mode_ == kModeConvert ? "images/unitConverter/btn_big.png" : "images/unitConverter/btn_small.png"),
                              ui::kControlStateNormal);
        b->setTitleColor(kTabGrey, ui::kControlStateNormal);
    }
}

void ZRUnitConverterController::selectTab(int newMode) {
    // Tapping the tab that is already showing changes nothing, so a list being edited stays in
    // editing. The first call from loadView passes because of isFirstLoadMode_.
    if (mode_ == newMode && !isFirstLoadMode_) return;
    isFirstLoadMode_ = false;
    refreshModeButton();
    // loadView gives this tab a white title, and refreshModeButton greys just the tab being left,
    // so without this line the white could stay after another tab is chosen.
    tabButton(kModeFavorites)->setTitleColor(kTabGrey, ui::kControlStateNormal);
    const char* name = newMode == kModeAll ? kTabNames[0] : newMode == kModeFavorites ? kTabNames[1] : kTabNames[2];
    // Opening the converter leaves this entry alone, so it goes on naming the list the user came
    // from. keyDown reads it to lead Escape back to that list.
    foundation::UserDefaults::standard().set(kLastCategoryTabKey, std::string(name));
    foundation::UserDefaults::standard().set(kLastShowsConverterKey, false);
    foundation::UserDefaults::standard().synchronize();
    mode_ = newMode;
    ui::Button* chosen = tabButton(newMode);
    chosen->setBackgroundImage(UCSkinImage("images/unitConverter/btn_small_focus.png"), ui::kControlStateNormal);
    chosen->setTitleColor(kTabChosen, ui::kControlStateNormal);
    // The converter and clothing views are hidden and not dropped, so they are still there when
    // the user comes back to them.
    if (converterView_) converterView_->setHidden(true);
    if (clothingView_) clothingView_->setHidden(true);
    btnEditConverter_->setHidden(true);
    btnAddConverter_->setHidden(true);
    hideSubtitle();
    if (newMode == kModeAll) {
        searchBarBgrV_->setHidden(false);
        lblTitleCategory_->setHidden(true);
    } else {
        searchBarBgrV_->setHidden(true);
        editBtn_->setHidden(false);
        showTitle(newMode == kModeFavorites ? LanguageManager::shared().getText("kFavorites", "UnitConverter", "Favorites")
                                            : LanguageManager::shared().getText("kHistory", "UnitConverter", "History"), ui::Rect(48, 0, 210, 44), ui::Font::boldSystem(18));
    }
    // Needs mode_ to be set already, since it fills and shows the list by it. focusTyping comes
    // last because it picks the responder by what is visible by then.
    updateCurrentMode();
    quickHelpStateChanged();
    focusTyping();
}

void ZRUnitConverterController::onAll() { selectTab(kModeAll); }
void ZRUnitConverterController::onFavorites() { selectTab(kModeFavorites); }
void ZRUnitConverterController::onRecent() { selectTab(kModeRecent); }

void ZRUnitConverterController::showTitle(const std::string& title, const ui::Rect& frame, const ui::Font& font) {
    lblTitleCategory_->setFrame(frame);
    lblTitleCategory_->setFont(font);
    lblTitleCategory_->setText(title);
    lblTitleCategory_->setHidden(false);
}

// Moves the label out of sight instead of hiding it: at y -60 with a height of 44 it ends at -16,
// above the page. showSubtitleDate brings it back by giving it a frame on the page.
void ZRUnitConverterController::hideSubtitle() { lbTitleCategoriesList_->setFrame(ui::Rect(10, -60, 260, 44)); }

void ZRUnitConverterController::showSubtitleDate() {
    // Without a server address for the rates there is nothing to update from, so the button stays
    // hidden.
    currencyUpdateBtn_->setHidden(ServerConfig::current().currencyRateServerURL.empty());
    lbTitleCategoriesList_->setFrame(ui::Rect(10, 10, 260, 44));
    lbTitleCategoriesList_->setText(converterView_ ? converterView_->getCurrencyDate() : std::string());
    lbTitleCategoriesList_->setHidden(false);
    // Title and date share the header. Both frames are 44 high, so the title at y -10 has its
    // middle at 12 and the date at y 10 has its middle at 32. A later showTitle would undo this,
    // which is why onClickConvert calls it first.
    lblTitleCategory_->setFrame(ui::Rect(10, -10, 260, 44));
}

void ZRUnitConverterController::updateModeButtons() {
    if (!editBtn_) return;
    setButtonImage(editBtn_.get(), tableView_ && tableView_->isEditing() ? "images/unitConverter/done_round_btn.png"
                                                                         : "images/unitConverter/edit_round_btn.png",
                   true);
}

// Brings the table and header in line with mode_ and may be called repeatedly. Favourites and
// recent categories are read again from the database each time, so changes made since the last
// visit show. The data is assigned before the reload at the end, and the hint comes after both
// because it looks at the new list.
void ZRUnitConverterController::updateCurrentMode() {
    switch (mode_) {
        case kModeFavorites:
            tableView_->setHidden(false);
            tableView_->setEditing(false, false);
            favoritesArray_ = listedCategories(ucDB_->getFavoriteCategories());
            tableDataArray_ = favoritesArray_;
            editBtn_->setHidden(false);
            m_pBtnCancel_->setHidden(true);
            lblTitleCategory_->setHidden(false);
            break;
        case kModeAll:
            tableView_->setHidden(false);
            tableView_->setEditing(false, false);
            tableDataArray_ = allTabList();
            editBtn_->setHidden(true);
            m_pBtnCancel_->setHidden(false);
            lblTitleCategory_->setHidden(true);
            break;
        case kModeRecent:
            tableView_->setHidden(false);
            // Each tab has its own editing: the favourites' Done stays there.
            tableView_->setEditing(false, false);
            // Read again on each visit because opening a category changes it:
            // updateCurrentCategory, for one, records a clothing category there.
            recentArray_ = listedCategories(ucDB_->getRecentCategories());
            tableDataArray_ = recentArray_;
            editBtn_->setHidden(false);
            m_pBtnCancel_->setHidden(true);
            lblTitleCategory_->setHidden(false);
            break;
        case kModeSearch:
            // The list itself is left as it is here; searchTextDidChange replaces it as the user
            // types.
            tableView_->setHidden(false);
            editBtn_->setHidden(showsConverterView());
            lblTitleCategory_->setHidden(true);
            break;
        default:
            // This is the convert mode: the table makes room for the converter or clothing view,
            // which onClickConvert shows itself.
            tableView_->setHidden(true);
            lblTitleCategory_->setHidden(false);
            break;
    }
    if (mode_ != kModeConvert) currencyUpdateBtn_->setHidden(true);
    updateModeButtons();
    tableView_->reloadData();
    showEmptyListHint();
}

foundation::Array ZRUnitConverterController::allTabList() {
    // Words a search left in the field (Return keeps them) filter the list,
    // so the field never reads "length" over every category.
    const std::string& typed = searchBar_ ? searchBar_->text() : std::string();
    return typed.empty() ? allArray_ : searchedCategories(typed);
}

void ZRUnitConverterController::showEmptyListHint() {
    // Judges by mode_ and tableDataArray_, so it has to be called after both are up to date. Modes
    // without an entry in the table below, such as a search that finds nothing, show no hint.
    if (!emptyListHint_) return;
    // A list that is empty says why, in its place.
    static const struct {
        int mode;
        const char* key;
        const char* english;
    } kHints[] = {{kModeRecent, "kHistoryEmpty", "The history is empty: the categories you open are listed here."},
                  {kModeFavorites, "kFavoritesEmpty",
                   "No favorite categories yet: tap the star beside a category in the list of all categories to add it here."}};
    for (const auto& hint : kHints)
        if (hint.mode == mode_ && tableDataArray_.empty()) {
            emptyListHint_->setText(LanguageManager::shared().getText(hint.key, "UnitConverter", hint.english));
            emptyListHint_->setHidden(false);
            return;
        }
    emptyListHint_->setHidden(true);
}

void ZRUnitConverterController::onEdit() {
    if (mode_ == kModeAll) {
        searchBar_->resignFirstResponder();
        return;
    }
    // Editing is switched with an animation here, and updateModeButtons then reads the new state
    // to choose between the Edit and Done pictures, so it has to come second.
    tableView_->setEditing(!tableView_->isEditing(), true);
    updateModeButtons();
}

void ZRUnitConverterController::onClickMenu() {
    // Offers the action to this controller first and then up the responder chain, and stops at the
    // first that takes it. quickHelpStateChanged walks the same chain but starts one step above
    // this controller.
    for (ui::Responder* r = this; r; r = r->nextResponder())
        if (r->handleAction(kPressMenuAction, nullptr)) return;
}

ui::Responder* ZRUnitConverterController::typingResponder() {
    // The converter hands the keys to its pad; a list and the clothing
    // sizes have none, and the page says why it takes no key.
    if (showsConverterView()) return converterView_.get();
    // The controller takes the keys itself so that insertText can answer them with a refusal. Null
    // remains for convert mode with neither of its two views on screen.
    return showsList() || showsClothing() ? this : nullptr;
}

// True in search mode as well, since a search shows its results in the same table.
bool ZRUnitConverterController::showsList() const { return mode_ != kModeConvert; }

bool ZRUnitConverterController::showsClothing() const {
    return mode_ == kModeConvert && clothingView_ && !clothingView_->isHidden();
}

void ZRUnitConverterController::focusTyping() {
    // Runs on each change of tab or mode, so a refusal that spoke of the former page goes before
    // anything else, even when the focus then stays where it is.
    endRefusal();
    ui::Window* window = isViewLoaded() ? view()->window() : nullptr;
    if (!window) return;
    // A search being typed keeps the keys.
    if (searchBar_ && searchBar_->isFirstResponder()) return;
    ui::Responder* first = window->firstResponder();
    // The focus is taken if nobody has it, or if it lies with this page or its converter view. Any
    // other responder in the window keeps it.
    const bool ours = !first || first == this || first == converterView_.get();
    if (ui::Responder* typing = typingResponder(); ours && typing) typing->becomeFirstResponder();
}

void ZRUnitConverterController::refuseTyped(const std::string& typed) {
    if (!isViewLoaded()) return;
    // Answers a typed character on a page with no use for it: a sound and a note saying why.
    // insertText leads here for characters and keyDown for Return. The note is made at the first
    // refusal and reused after that.
    PlayErrorSound();
    auto& texts = LanguageManager::shared();
    if (!typingNote_) typingNote_ = std::make_shared<ui::TypingNote>();
    if (showsClothing()) {
        // The wheels fill the page to the tab row: the words take the
        // title's place beside the header's button, where two lines fit, so
        // they say only why (the wheels take no key, ever; Backspace or
        // Escape takes the key back, a turn of a wheel ends the words too).
        std::string reason = texts.getText("kTypedOnClothing", "UnitConverter",
                                           "\u201C%@\u201D is no key of the size wheels");
        if (const size_t at = reason.find("%@"); at != std::string::npos) reason.replace(at, 2, typed);
        // While a refusal is already on screen its words stay, so the note goes on naming the
        // first refused key and not the latest.
        if (typingNote_->isHolding()) reason = typingNote_->reason();
        typingNote_->placeAbove({tabButtons_.begin(), tabButtons_.end()}, lblTitleCategory_.get());
        typingNote_->refuse(reason, "");
        return;
    }
    // A list holds categories: it has no key for a value, so the words say
    // where one is typed.
    std::string reason = texts.getText("kTypedOnList", "UnitConverter",
                                       "\u201C%@\u201D is no key of this list: open a category to type a value");
    // Typing 7 puts “7” at the head of the sentence. A translation without the placeholder is used
    // as it stands; the npos check is needed because replace throws when the position lies past
    // the end.
    if (const size_t at = reason.find("%@"); at != std::string::npos) reason.replace(at, 2, typed);
    if (typingNote_->isHolding()) reason = typingNote_->reason();
    // Above the tab row: the list ends where the words begin, as every list
    // under a note does, so they cover no row and the rows scroll.
    typingNote_->placeAbove({tabButtons_.begin(), tabButtons_.end()});
    typingNote_->refuse(reason, TypedKeyGoOnWords());
}

void ZRUnitConverterController::endRefusal() {
    // The words go, and the list gets its room back.
    if (typingNote_) {
        // The note object is kept for the next refusal. Callers such as focusTyping and
        // deleteBackward do not check first whether one is showing.
        typingNote_->end();
        typingNote_->removeFromSuperview();
    }
}

// The list starts at 44, below the header, and ends 56 above the bottom of the page, 5 short of
// the tab row at h - 51. For a page 460 high that is 44 to 404, with the tabs at 409. The
// converter and clothing views are given the same frame.
ui::Rect ZRUnitConverterController::listFrame() const { return ui::Rect(0, 44, 320, pageHeight() - 100); }

void ZRUnitConverterController::insertText(std::string_view text) {
    // Reached when the controller itself holds the keys, on a list or on the clothing page. No
    // text is taken in either place, so each non-empty one is refused.
    if (!text.empty()) refuseTyped(std::string(text));
}

void ZRUnitConverterController::deleteBackward() { endRefusal(); }

void ZRUnitConverterController::quickHelpStateChanged() {
    for (ui::Responder* r = nextResponder(); r; r = r->nextResponder())
        if (r->handleAction(kQuickHelpStateAction, nullptr)) return;
}

// Giving up the focus leads to textFieldDidEndEditing, and that is where the text and the filter
// are cleared.
void ZRUnitConverterController::onClickCancel() { searchBar_->resignFirstResponder(); }

void ZRUnitConverterController::onEditConverter() {
    // Only passes the command on: the converter view reports back through the
    // unitConverterDelegate methods, and these change the button's picture.
    if (converterView_) converterView_->inputCommand(KeyUnitEdit);
}

void ZRUnitConverterController::onAddConverter() {
    // The picker works from the database as it is, even while a version
    // check waits on the server; an update it announces waits for the picker.
    if (!converterView_) return;
    converterView_->inputCommand(KeyUnitSelect);
    editBtn_->setHidden(true);
}

void ZRUnitConverterController::onUpdateCurrency() {
    if (converterView_) converterView_->downloadCurrencyFile();
}

void ZRUnitConverterController::onUpdateAll() {
    UpdateBtnAll_->setHidden(true);
    // The wait view is put up only when the update has really started. It blocks input until a
    // notification of success or failure arrives, so showing it without a running update would
    // lock the page.
    if (startUnitDatabaseUpdate(ucDB_)) notifyNeedUpdateChannelListFromServer();
}

// ---------------------------------------------------------------- category

void ZRUnitConverterController::ensureConverterView() {
    // Made on first need and kept from then on, so callers may call this as often as they like.
    // The page must be loaded, as the new view goes straight into it, and it starts hidden so that
    // making it does not change what is on screen.
    if (converterView_) return;
    converterView_ = std::make_shared<UnitConverterView>(ui::Rect(0, 44, 320, pageHeight() - 100));
    converterView_->setDelegate(this);
    converterView_->setHidden(true);
    // Going in just below the first tab button puts it behind the tab row and the header controls,
    // which were added later, and in front of the table.
    view()->insertSubviewBelow(converterView_, tabButtons_[0].get());
}

void ZRUnitConverterController::ensureClothingView() {
    if (clothingView_) return;
    clothingView_ = std::make_shared<ClothingView>(ui::Rect(0, 44, 320, pageHeight() - 100));
    clothingView_->setHidden(true);
    // A turn of a wheel ends the words about a refused key, as a tap on a
    // pad does.
    clothingView_->setTurned([this] { endRefusal(); });
    view()->insertSubviewBelow(clothingView_, tabButtons_[0].get());
}

void ZRUnitConverterController::updateCurrentCategory() {
    // Fills the view that belongs to the current category without switching to it: in a list mode
    // the view is prepared but stays hidden. It also runs again after database updates, so it must
    // be harmless to repeat for the same category.
    if (currentCategory_.empty()) return;
    const std::string name = currentCategory_.getString("name");
    if (isClothing()) {
        ensureClothingView();
        isConvertView_ = false;
        clothingView_->setHidden(mode_ != kModeConvert);
        if (converterView_) converterView_->setHidden(true);
        std::vector<ConverterUnitRef> systems = ConverterUnitsFromArray(ucDB_->getUnitsInCategoryHasID(currentId()));
        NameUnitsForLanguage(systems, false, false);  // their stored order is the wheels' order
        clothingView_->setDataArray(systems);
        // A clothing category does not go through the converter view, so its visit is recorded
        // here.
        ucDB_->addRecentCategory(currentId());
    } else {
        ensureConverterView();
        if (clothingView_) clothingView_->setHidden(true);
        converterView_->setHidden(mode_ != kModeConvert);
        isConvertView_ = true;
        converterView_->setCategory(currentCategory_);
        lblTitleCategory_->setText(shownCategoryTitle(name));
    }
    if (isDefaultCurrency() && mode_ == kModeConvert) {
        currencyUpdateBtn_->setHidden(ServerConfig::current().currencyRateServerURL.empty());
        lblTitleCategory_->setFrame(ui::Rect(50, -20, 260, 44));
        lbTitleCategoriesList_->setText(text("kUnit_Converter_Update_rate"));
    } else {
        // A waiting unit database update is started from this branch, that is, from a refresh on a
        // list or in any category but the default currency. While that currency's converter is
        // showing, the update holds off.
        currencyUpdateBtn_->setHidden(true);
        // A failed update clears the flag, so this refresh never restarts it.
        if (unitDatabaseUpdateAvailable && startUnitDatabaseUpdate(ucDB_)) notifyNeedUpdateChannelListFromServer();
        lbTitleCategoriesList_->setText(text("kUnit_Converter_113Categories"));
    }
    // These two modes have the search box in the header, so both labels give way to it.
    const bool listMode = mode_ == kModeAll || mode_ == kModeSearch;
    lblTitleCategory_->setHidden(listMode);
    lbTitleCategoriesList_->setHidden(listMode);
    quickHelpStateChanged();
}

void ZRUnitConverterController::chooseRow(int row) {
    // The row is checked because the table may name one that the array no longer has; such a tap
    // is ignored.
    if (row < 0 || row >= static_cast<int>(tableDataArray_.size())) return;
    const foundation::Dictionary* d = tableDataArray_.at(static_cast<std::size_t>(row)).asDictionary();
    if (!d) return;
    // Ending the search replaces the list the row came from: keep the row.
    const foundation::Dictionary chosen = *d;
    searchBar_->resignFirstResponder();
    currentCategory_ = chosen;
    // The defaults get a deep copy of their own, so later changes to currentCategory_ do not reach
    // what is stored.
    foundation::UserDefaults::standard().set(kLastCategoryKey, currentCategory_.deepCopy());
    foundation::UserDefaults::standard().synchronize();
    // Comes before onClickConvert on purpose: it makes the converter view and hands it the
    // category. The other way round, onClickConvert could find no view, take this for a first
    // start and open the unit picker.
    updateCurrentCategory();
    onClickConvert();
    // Draws the rows again so that the tick moves to the category just opened.
    tableView_->reloadData();
}

void ZRUnitConverterController::onClickConvert() {
    // Guards against running the switch twice, for example on a second tap on the tab.
    if (mode_ == kModeConvert) return;
    // Must come before mode_ is read and changed below: ending a search puts mode_ back to the
    // mode that was active before it.
    if (bSearching_) searchBar_->resignFirstResponder();
    refreshModeButton();
    mode_ = kModeConvert;
    foundation::UserDefaults::standard().set(kLastShowsConverterKey, true);
    foundation::UserDefaults::standard().synchronize();
    tabButton(kModeConvert)->setTitleColor(kTabChosen, ui::kControlStateNormal);
    tabButton(kModeConvert)->setBackgroundImage(UCSkinImage("images/unitConverter/btn_big.png"), ui::kControlStateNormal);
    const std::string name = currentCategory_.getString("name");
    if (!isClothing()) {
        // updateCurrentCategory makes the converter view for a category other than clothing, so it
        // is missing here when that has not yet happened. There are then no units to go by, and
        // the unit picker is opened right away.
        const bool first = !converterView_;
        ensureConverterView();
        if (first) {
            converterView_->setCategory(currentCategory_);
            onAddConverter();
        }
        converterView_->setHidden(false);
        converterView_->updateViewData();
        if (clothingView_) clothingView_->setHidden(true);
        searchBarBgrV_->setHidden(true);
        editBtn_->setHidden(true);
        btnEditConverter_->setHidden(false);
        btnAddConverter_->setHidden(false);
        setButtonImage(btnEditConverter_.get(), "images/unitConverter/edit_btn.png", false);
        setButtonImage(btnAddConverter_.get(), "images/unitConverter/add_btn.png", false);
        showTitle(shownCategoryTitle(name), ui::Rect(48, 0, 180, 44), ui::Font::boldSystem(16));
    } else {
        ensureClothingView();
        clothingView_->setHidden(false);
        if (converterView_) converterView_->setHidden(true);
        searchBarBgrV_->setHidden(true);
        // The clothing wheels have no units to add or edit, so both header buttons go and the
        // title may be wider, 260 instead of 180.
        btnEditConverter_->setHidden(true);
        btnAddConverter_->setHidden(true);
        editBtn_->setHidden(true);
        showTitle(shownCategoryName(name), ui::Rect(50, 0, 260, 44), ui::Font::boldSystem(16));
    }
    // Comes after showTitle, because showSubtitleDate moves the title up to make room for the date
    // and showTitle would move it back.
    if (isDefaultCurrency()) {
        lbTitleCategoriesList_->setText(text("kUnit_Converter_Update_rate"));
        showSubtitleDate();
    } else {
        hideSubtitle();
    }
    updateCurrentMode();
    // updateCurrentMode leaves the cancel button alone in convert mode, so it has to be hidden
    // here.
    m_pBtnCancel_->setHidden(true);
    quickHelpStateChanged();
    focusTyping();
}

// ---------------------------------------------------------------- database update

void ZRUnitConverterController::checkUpdateDatabase() { ::checkUpdateDatabase(ucDB_); }

void ZRUnitConverterController::showBtnlUpdate() {
    // The rates of the default currency stay in use while they are shown;
    // the update then waits for the next refresh.
    if (isDefaultCurrency() && mode_ == kModeConvert) return;
    // Nor does it replace the units under an open picker: it starts once
    // the picker closes.
    if (converterView_ && converterView_->isAdd()) return;
    // The update itself is started inside updateCurrentCategory, provided that
    // unitDatabaseUpdateAvailable is set.
    if (isViewLoaded()) updateCurrentCategory();
}

void ZRUnitConverterController::notifyNeedUpdateChannelListFromServer() {
    // waitUpdatingView_ doubles as the sign that input is blocked. While it is set a second call
    // does nothing, so interaction is blocked once and released once by
    // notifyFinishUpdateChannelListFromServer.
    if (waitUpdatingView_) return;
    ui::Window* window = ui::Window::keyWindow();
    if (!window) return;
    const ui::Rect b = window->bounds();
    // Centred in the window: in one of 320 by 480 the 230 by 180 box lands at 45, 150.
    waitUpdatingView_ = std::make_shared<ui::WaitIndicatorView>(ui::Rect((b.width() - 230) / 2, (b.height() - 180) / 2, 230, 180));
    window->addSubview(waitUpdatingView_);
    waitUpdatingView_->show("Updating...");
    window->beginIgnoringInteractionEvents();
}

void ZRUnitConverterController::notifyFinishUpdateChannelListFromServer() {
    // Without a wait view nothing was blocked, so there is nothing to release. This lets
    // hideAllUpdateBtn and failUpdate call it whether or not this page put up the wait view.
    if (!waitUpdatingView_) return;
    waitUpdatingView_->hide();
    waitUpdatingView_->removeFromSuperview();
    waitUpdatingView_.reset();
    if (ui::Window* window = ui::Window::keyWindow()) window->endIgnoringInteractionEvents();
}

void ZRUnitConverterController::hideAllUpdateBtn() {
    // Has to come first: updateCurrentCategory below starts an update whenever this flag is set,
    // and would begin the finished one all over again.
    unitDatabaseUpdateAvailable = false;
    if (UpdateBtnAll_) UpdateBtnAll_->setHidden(true);
    // The cached lists still hold the old database's categories; they are rebuilt before
    // updateCurrentMode puts one of them on screen.
    resetArrData();
    if (isViewLoaded()) {
        updateCurrentMode();
        updateCurrentCategory();
    }
    // Input is released before the alert goes up, so that its button can be tapped.
    notifyFinishUpdateChannelListFromServer();
    alertPresenter().showAlert(AlertRequest::simple(LanguageManager::shared().getText("kUpdate", "UnitConverter"),
                                                    LanguageManager::shared().getText("kCompleteUpdate", "UnitConverter"),
                                                    LanguageManager::shared().getText("kOK", "More")));
}

void ZRUnitConverterController::failUpdate() {
    // The wait view goes first so that the alert can be answered; the page is refreshed after
    // that.
    notifyFinishUpdateChannelListFromServer();
    alertPresenter().showAlert(AlertRequest::simple(LanguageManager::shared().getText("kUpdate", "UnitConverter"),
                                                    LanguageManager::shared().getText("kUpdateFail", "UnitConverter"),
                                                    LanguageManager::shared().getText("kOK", "More")));
    if (isViewLoaded()) updateCurrentCategory();
}

// ---------------------------------------------------------------- converter view

void ZRUnitConverterController::unitConverterDelegateDidClickDoneConverter() {
    lblTitleCategory_->setHidden(false);
    btnEditConverter_->setHidden(false);
    searchBarBgrV_->setHidden(true);
    editBtn_->setHidden(true);
    searchBar_->resignFirstResponder();
    setButtonImage(btnAddConverter_.get(), "images/unitConverter/add_btn.png", false);
    setButtonImage(btnEditConverter_.get(), "images/unitConverter/edit_btn.png", false);
    // An update announced while the picker was open starts now.
    if (unitDatabaseUpdateAvailable) showBtnlUpdate();
}

void ZRUnitConverterController::unitConverterDelegateDidClickAddConverter() {
    setButtonImage(btnEditConverter_.get(), "images/unitConverter/edit_btn.png", false);
}

void ZRUnitConverterController::unitConverterDelegateDidClickEditConverter() {
    setButtonImage(btnEditConverter_.get(), "images/unitConverter/edit_btn.png", false);
}

void ZRUnitConverterController::unitConverterDelegateDidClickDoneEditConverter() {
    setButtonImage(btnEditConverter_.get(), "images/unitConverter/done_btn.png", false);
}

void ZRUnitConverterController::unitConverterDelegateDidUpdateCurrency() {
    // Under any other category this label holds different words, so a date that arrives late must
    // not overwrite them.
    if (converterView_ && isDefaultCurrency()) lbTitleCategoriesList_->setText(converterView_->getCurrencyDate());
}

// ---------------------------------------------------------------- table

int ZRUnitConverterController::numberOfRowsInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    return static_cast<int>(tableDataArray_.size());
}

std::shared_ptr<ui::TableViewCell> ZRUnitConverterController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Cells are reused for other rows, so whatever depends on the row has to be set on each call.
    // The block below sets what is the same for all rows and runs once per cell.
    auto cell = table.dequeueReusableCellWithIdentifier("category");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "category");
        cell->textLabel()->setFont(ui::Font::system(16));
        cell->textLabel()->setNumberOfLines(2);
        cell->setBackgroundColor(ui::Color::clear());
        auto line = std::make_shared<ui::ImageView>(ui::Rect(0, kRowHeight - 2, 320, 2));
        // The tag is how the line is found again in a reused cell further down, where its picture
        // is set for the current skin.
        line->setTag(1);
        cell->contentView()->addSubview(line);
    }
    // An entry that is no dictionary is drawn as an empty row without a tick instead of being read
    // through a null pointer.
    const foundation::Dictionary* d = tableDataArray_.at(static_cast<std::size_t>(path.row)).asDictionary();
    const foundation::Dictionary category = d ? *d : foundation::Dictionary();
    std::string title = shownCategoryName(category.getString("name"));
    // A category "Length" with three matching units reads "Length-[3]". The mode test keeps the
    // count out of the filtered list of all categories, which stays in its own mode while
    // searching.
    if (mode_ == kModeSearch && category.contains("numunitsfound"))
        title += "-[" + category.get("numunitsfound").toString() + "]";
    cell->textLabel()->setText(title);
    // The default is -2 because currentId gives -1 while no category is current: a row without an
    // id is then not ticked by mistake.
    const bool current = category.getInt("id", -2) == currentId();
    cell->imageView()->setImage(UCBundleImage(current ? "images/unitConverter/tick.png" : "images/unitConverter/untick.png"));
    if (auto* line = dynamic_cast<ui::ImageView*>(cell->contentView()->viewWithTag(1)))
        line->setImage(UCSkinImage(mode_ == kModeConvert ? "images/unitConverter/line_convert.png" : "images/unitConverter/line_fav.png"));
    // The list of favourites has no star. The accessory is cleared explicitly because a reused
    // cell may still carry one from another tab.
    if (mode_ == kModeFavorites) {
        cell->setAccessoryView(nullptr);
    } else {
        auto* button = dynamic_cast<ui::Button*>(cell->accessoryView());
        if (!button) {
            auto made = std::make_shared<ui::Button>(ui::Rect(0, 0, 44, 44));
            made->setTag(kFavoriteButtonTag);
            button = made.get();
            // The block captures the button and not the row, since the cell will serve other rows
            // later; addRemoveFavorite works out the row at the time of the tap. The pointer is a
            // plain one because a shared one held by the button's own block would keep the button
            // alive for good.
            made->addTarget(this, [this, button](ui::Control&, const ui::Event*) { addRemoveFavorite(button); },
                            ui::kControlEventTouchUpInside);
            cell->setAccessoryView(made);
        }
        const bool favourite = ucDB_->isFavoriteCategory(category.getInt("id", -1));
        button->setImage(UCBundleImage(favourite ? "images/unitConverter/removefavorite.png" : "images/unitConverter/addfavorite.png"),
                         ui::kControlStateNormal);
    }
    return cell;
}

void ZRUnitConverterController::addRemoveFavorite(ui::View* button) {
    // The row of the cell that carries the button (as its accessory, which a
    // cell places in its next layout).
    int row = -1;
    for (ui::TableViewCell* cell : tableView_->visibleCells())
        if (button && (cell->accessoryView() == button || button->isDescendantOf(cell)))
            if (auto p = tableView_->indexPathForCell(cell)) row = p->row;
    // The row stays -1 when no visible cell carries the button, and then nothing is changed.
    if (row < 0 || row >= static_cast<int>(tableDataArray_.size())) return;
    const std::int64_t id = tableDataArray_.at(static_cast<std::size_t>(row)).asDictionary()->getInt("id");
    if (ucDB_->isFavoriteCategory(id)) ucDB_->removeFavoriteCategory(id);
    else ucDB_->addFavoriteCategory(id);
    // Kept in step with the database even while another tab is showing; the reload below then
    // redraws the stars, which ask the database row by row.
    favoritesArray_ = listedCategories(ucDB_->getFavoriteCategories());
    if (mode_ == kModeFavorites) tableDataArray_ = favoritesArray_;
    tableView_->reloadData();
}

bool ZRUnitConverterController::canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    (void)table, (void)path;
    // These are the two lists whose rows can be removed and put in order; the list of all
    // categories and the search results cannot be edited.
    return mode_ == kModeFavorites || mode_ == kModeRecent;
}

void ZRUnitConverterController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
    (void)table;
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    if (path.row < 0 || path.row >= static_cast<int>(tableDataArray_.size())) return;
    const std::int64_t id = tableDataArray_.at(static_cast<std::size_t>(path.row)).asDictionary()->getInt("id");
    if (mode_ == kModeFavorites) ucDB_->removeFavoriteCategory(id);
    else if (mode_ == kModeRecent) ucDB_->removeRecentCategory(id);
    else return;
    // The row leaves the array before the table is told, because the table takes its row count
    // from this array and the two have to agree once the row is deleted. The last row to go brings
    // up the hint for an empty list.
    tableDataArray_.removeAt(static_cast<std::size_t>(path.row));
    tableView_->deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Fade);
    showEmptyListHint();
}

void ZRUnitConverterController::moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) {
    (void)table;
    const int n = static_cast<int>(tableDataArray_.size());
    if (from.row < 0 || from.row >= n || to.row < 0 || to.row >= n) return;
    foundation::Value moved = tableDataArray_.at(static_cast<std::size_t>(from.row));
    // The target row is the place after the removal. Moving row 0 to row 2 in A, B, C, D gives B,
    // C, D and then B, C, A, D.
    tableDataArray_.removeAt(static_cast<std::size_t>(from.row));
    tableDataArray_.insert(static_cast<std::size_t>(to.row), moved);
    if (mode_ != kModeFavorites && mode_ != kModeRecent) return;
    // A move shifts each row between the two places, so all positions are written again and not
    // just that of the moved row. The array is back to n entries here, so the count taken at the
    // start still holds.
    for (int i = 0; i < n; ++i) {
        const std::int64_t id = tableDataArray_.at(static_cast<std::size_t>(i)).asDictionary()->getInt("id");
        if (mode_ == kModeFavorites) ucDB_->setIndexForFavoriteCategory(i, id);
        else ucDB_->setIndexForRecentCategory(i, id);
    }
}

std::optional<double> ZRUnitConverterController::heightForFooterInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    // The empty space below the last row lets the final results be scrolled up out of the lowest
    // 230 points while a search is on. viewForFooterInSection builds its view with the same
    // height, so the two numbers belong together.
    return bSearching_ ? 230.0 : 0.0;
}

std::shared_ptr<ui::View> ZRUnitConverterController::viewForFooterInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, bSearching_ ? 230 : 0));
    footer->setBackgroundColor(ui::Color::clear());
    return footer;
}

void ZRUnitConverterController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    chooseRow(path.row);
}

// ---------------------------------------------------------------- search

void ZRUnitConverterController::textFieldDidBeginEditing(ui::TextField& field) {
    (void)field;
    endRefusal();  // the keys go to the search now
    bSearching_ = true;
    // The list of all categories is filtered in place and keeps its mode. From any other mode the
    // page changes to search mode and notes in prevmode_ where textFieldDidEndEditing has to
    // return to.
    if (mode_ == kModeAll) return;
    prevmode_ = mode_;
    mode_ = kModeSearch;
    updateCurrentMode();
    if (showsConverterView()) converterView_->enterSearchMode();
}

void ZRUnitConverterController::searchTextDidChange() {
    // Changes outside a search are ignored; textFieldDidEndEditing clears bSearching_ before it
    // empties the field, so that does not count as typing.
    if (!bSearching_) return;
    const std::string& typed = searchBar_->text();
    // An empty field shows the full list directly, without asking the database.
    tableDataArray_ = typed.empty() ? allArray_ : searchedCategories(typed);
    tableView_->reloadData();
    if (showsConverterView()) converterView_->showSearchResultWithKeyword(typed);
}

bool ZRUnitConverterController::textFieldShouldReturn(ui::TextField& field) {
    if (!field.text().empty()) tableDataArray_ = searchedCategories(field.text());
    tableView_->reloadData();
    if (showsConverterView()) converterView_->showSearchResultWithKeyword(field.text());
    // On the list of all categories Return keeps the filter, as the unit
    // picker's search does: only the keyboard and the caret go.
    keepSearch_ = mode_ == kModeAll && !field.text().empty();
    // Must come after keepSearch_ is set, because giving up the focus leads to
    // textFieldDidEndEditing, which reads that flag to decide whether the filter stays.
    field.resignFirstResponder();
    return true;
}

void ZRUnitConverterController::textFieldDidEndEditing(ui::TextField& field) {
    bSearching_ = false;
    // Reads the flag and clears it in one step, so it covers this one ending and the next one
    // clears the search again. The field keeps its words and the table its filtered rows.
    if (std::exchange(keepSearch_, false)) return;
    // The field is emptied before updateCurrentMode, because allTabList filters by whatever text
    // is still in it.
    field.setText("");
    updateCurrentMode();
    if (mode_ == kModeAll) return;
    if (field.superview()) field.superview()->bringSubviewToFront(&field);
    // The mode from before the search comes back, and the second updateCurrentMode shows the list,
    // or the converter, that belongs to it.
    mode_ = prevmode_;
    updateCurrentMode();
    if (showsConverterView()) converterView_->exitSearchMode();
}

// The cases run from what lies in front to what lies behind, and the first that applies ends the
// call, so one Escape undoes one thing. With units being edited and a value in the input row, the
// first press ends the editing, the second clears the value and the third goes back to the list.
bool ZRUnitConverterController::keyDown(const ui::KeyPress& key) {
    // Escape in the category search ends the search: the words, the filter,
    // the keyboard and the caret go.
    if (key.key == ui::Key::Escape && key.modifiers == 0 && searchBar_ && searchBar_->isFirstResponder()) {
        // Does the same as the cancel button: the clearing happens in textFieldDidEndEditing.
        searchBar_->resignFirstResponder();
        return true;
    }
    // With no pad in front Escape takes a refused key back, and Return (a
    // pad's "=") is refused as every typed key is.
    if ((showsList() || showsClothing()) && key.modifiers == 0) {
        if (key.key == ui::Key::Escape && typingNote_ && typingNote_->isHolding()) {
            endRefusal();
            return true;
        }
        if (key.key == ui::Key::Return) {
            // Return types no character, so the refusal names the key by its word in the user's
            // language.
            refuseTyped(LanguageManager::shared().getText("kTyped_ReturnName", "Keyboard", "Return"));
            return true;
        }
    }
    if (key.key == ui::Key::Escape && mode_ == kModeConvert) {
        // While the unit picker is open Escape acts as its Done button, whatever is in the input
        // row behind it.
        if (converterView_ && converterView_->addFavoritesView()) {
            converterView_->addFavoritesView()->onClickDone();
            return true;
        }
        // The units being edited are in front: Escape ends the editing as
        // its Done does, and the converter stays.
        if (showsConverterView() && converterView_->tableView()->isEditing()) {
            onEditConverter();
            return true;
        }
        // Escape is the pad's clear while the input row holds anything (a
        // value, a pending operation, an error's words); on a cleared
        // converter it goes back to the categories.
        if (showsConverterView() && !converterView_->isCleared()) {
            converterView_->inputCommand(KeyCode::KeyClear);
            return true;
        }
        // Goes back to the list the converter was opened from, as selectTab stored it. A missing
        // or unknown word leads to the list of all categories.
        const std::string tab = foundation::UserDefaults::standard().string(kLastCategoryTabKey);
        if (tab == "recent") selectTab(kModeRecent);
        else if (tab == "favorites") selectTab(kModeFavorites);
        else selectTab(kModeAll);
        return true;
    }
    return ZRModuleController::keyDown(key);
}
