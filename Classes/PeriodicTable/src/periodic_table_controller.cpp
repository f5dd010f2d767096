/*
 * Runs the periodic table module: it loads the element data, builds a tab bar with four sorted
 * lists and an options page, and opens further pages over it. Other pages reach it through
 * notifications carrying an element or just its atomic number, and the handlers registered in the
 * constructor present a page or a copy sheet. The grid and the detail page are made on first use
 * and kept; sayAgain drops them if they are off screen when words or number format change. Copying
 * takes two steps: the sheet is shown, and a later callback finds the element again by the sheet's
 * tag.
 */
#include "periodic/periodic_table_controller.h"

#include <filesystem>
#include <functional>

#include "periodic/element_detail_page.h"
#include "periodic/element_images.h"
#include "periodic/element_info_card.h"
#include "periodic/element_list.h"
#include "periodic/table_grid.h"
#include "periodic/table_options.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "ui/button.h"
#include "periodic/periodic_words.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/pasteboard.h"
#include "ui/screen.h"
#include "ui/tab_bar.h"
#include "ui/window.h"

// The order here sets the order of the sheet's buttons, and copyText finds the picked entry by
// that position. The first text is the fallback label and the second the key under which the
// element stores the value.
const std::array<ZRPeriodicTableMainViewController::CopyProperty, 7> ZRPeriodicTableMainViewController::kCopyProperties{{
    {"Atomic weight", "atomicWeight", {"kTextPT_AtomicWeight", "Periodic Table"}},
    {"Density", "density", {"kTextPT_Density", "Periodic Table"}},
    {"Melting point", "meltingPointC", {"kTextPT_MeltingPoint", "Periodic Table"}},
    {"Boiling point", "boilingPointC", {"kTextPT_BoilingPoint", "Periodic Table"}},
    {"Heat capacity", "molarHeatCapacity", {"kTextPT_HeatCapacity", "Periodic Table"}},
    {"Electronegativity", "electronegativity", {"kTextPT_Electronegativity", "Periodic Table"}},
    {"1st ionization energy", "1stIonizationEnergies", {"kTextPT_FirstIonizationEnergy", "Periodic Table"}},
}};

namespace {

struct TabEntry {
    LanguageText title;
    const char* image;
};
// The first four entries must stay in sort mode order, because loadView uses one index for the
// tab's text, its image and the mode of the list behind it. The fifth is the options page.
constexpr TabEntry kTabs[] = {{{"kTextPT_Name", "Periodic Table"}, "tabbaritem_name.png"},
                              {{"kTextPT_Number", "Periodic Table"}, "tabbaritem_number.png"},
                              {{"kTextPT_Symbol", "Periodic Table"}, "tabbaritem_symbol.png"},
                              {{"kTextPT_Category", "Periodic Table"}, "tabbaritem_category.png"},
                              {{"kTextPT_Options", "Periodic Table"}, "tabbaritem_option.png"}};

// Null when there is no key window or it has no root controller, so callers must test the result.
ui::ViewController* windowRoot() {
    ui::Window* window = ui::Window::keyWindow();
    return window && window->rootViewController() ? window->rootViewController().get() : nullptr;
}

// The view a notification names as its sender, if it is on screen; senders
// are opaque, so only a view found in the window is used.
ui::View* viewOnScreen(const void* object) {
    ui::Window* window = ui::Window::keyWindow();
    if (!object || !window) return nullptr;
    // The sender is only compared by address and never dereferenced, so a pointer to something
    // that is not a view is simply not found.
    std::function<ui::View*(ui::View*)> find = [&](ui::View* view) -> ui::View* {
        if (view == object) return view;
        for (const auto& sub : view->subviews())
            if (ui::View* hit = find(sub.get())) return hit;
        return nullptr;
    };
    return find(window);
}

}  // namespace

ZRPeriodicTableMainViewController::ZRPeriodicTableMainViewController() : ZRModuleController(kModulePeriodicTable) {
    setTitle(LanguageManager::shared().getText("kTextPT_PeriodicTable", "Periodic Table", "Periodic Table"));
    SeedPeriodicResources();
    LoadPeriodicSettings();
    LoadColorCategoryImages();
    // The element table is loaded before the observers are registered, so no handler runs ahead of
    // it.
    initElementData();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    observers_[0] = centre.addObserver(this, kNotifyOpenPeriodicTable, [this](const foundation::Notification&) { openPeriodicTable(); });
    observers_[1] = centre.addObserver(this, kNotifyOpenZorvexMenu, [this](const foundation::Notification&) { openZorvexMenu(); });
    observers_[2] = centre.addObserver(this, kNotifyShowElementDetailInfo,
                                       [this](const foundation::Notification& n) { showElementDetailInfo(n); });
    observers_[3] = centre.addObserver(this, kNotifyShowCopyableElementProperties,
                                       [this](const foundation::Notification& n) { showCopyableElementProperties(n); });
    // A number format chosen meanwhile: the values' decimal marks follow it.
    observers_[4] = centre.addObserver(this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) {
        if (OutputModeInForce() != RecordedOutputMode) sayAgain();
    });
}

ZRPeriodicTableMainViewController::~ZRPeriodicTableMainViewController() = default;

// hcElements_ can be empty after this, so code that looks an element up in it tests it first.
void ZRPeriodicTableMainViewController::initElementData() {
    hcElements_ = LoadElementTable((std::filesystem::path(PeriodicResourcePath()) / kElementTableFileName).string());
}

// Null outside 0 to 3, and also for valid modes until loadView has made the lists.
ZRPTElementListViewController* ZRPeriodicTableMainViewController::list(int sortMode) const {
    return sortMode >= 0 && sortMode < 4 ? lists_[static_cast<std::size_t>(sortMode)].get() : nullptr;
}

void ZRPeriodicTableMainViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const ui::Rect frame(0, 0, screen.width(), screen.height() - kStatusStripHeight);
    auto view = std::make_shared<ui::View>(frame);
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    for (int i = 0; i < 5; ++i) {
        std::shared_ptr<ui::ViewController> page;
        if (i < 4) {
            lists_[static_cast<std::size_t>(i)] = std::make_shared<ZRPTElementListViewController>(i, elementsOrEmpty());
            page = lists_[static_cast<std::size_t>(i)];
        } else {
            settingCtrl_ = std::make_shared<ZRPTOptionViewController>(kOptionScreenTab);
            page = settingCtrl_;
        }
        auto navigation = std::make_shared<ui::NavigationController>(page);
        navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
        navigation->setTabBarItem(std::make_shared<ui::TabBarItem>(LanguageManager::shared().getText(kTabs[i].title), PeriodicImage(kTabs[i].image), i));
        tabs.push_back(navigation);
    }
    tabBarCtrl_ = std::make_shared<ui::TabBarController>();
    tabBarCtrl_->setViewControllers(tabs);
    tabBarCtrl_->setDelegate(this);
    addChildViewController(tabBarCtrl_);
    tabBarCtrl_->view()->setFrame(frame);
    view->addSubview(tabBarCtrl_->view());
    setView(view);
}

void ZRPeriodicTableMainViewController::updateLanguage() {
    ZRModuleController::updateLanguage();
    sayAgain();
}

// Pages off screen are discarded and the tabs are given new words in place. isViewLoaded is tested
// before view(), so the check does not ask for a view that was not loaded; a grid or detail page
// now on screen is left as it is.
void ZRPeriodicTableMainViewController::sayAgain() {
    // The grid kept from an earlier visit is made again at its next opening,
    // in the words and format a fresh start shows (the focused element is a
    // setting, kept).
    if (ptTableViewController_ && !(ptTableViewController_->isViewLoaded() && ptTableViewController_->view()->window()))
        ptTableViewController_.reset();
    // So is an element's page kept from an earlier opening.
    if (elementDetailViewController_ &&
        !(elementDetailViewController_->isViewLoaded() && elementDetailViewController_->view()->window())) {
        // Both must be dropped together: showElementDetailInfo tests only the page, so resetting
        // just the navigation controller would leave it presenting a null pointer.
        elementDetailViewController_.reset();
        detailNavigation_.reset();
    }
    setTitle(LanguageManager::shared().getText("kTextPT_PeriodicTable", "Periodic Table", "Periodic Table"));
    if (!isViewLoaded() || !tabBarCtrl_) return;
    const auto& tabs = tabBarCtrl_->viewControllers();
    for (std::size_t i = 0; i < tabs.size() && i < std::size(kTabs); ++i)
        tabs[i]->tabBarItem().setTitle(LanguageManager::shared().getText(kTabs[i].title));
    tabBarCtrl_->tabItemsDidChange();
    for (const auto& list : lists_)
        if (list) list->updateLanguage();
    if (settingCtrl_) settingCtrl_->updateLanguage();
}

// The grid is made at the first opening and reused until sayAgain drops it; without a root
// controller nothing is made or shown.
void ZRPeriodicTableMainViewController::openPeriodicTable() {
    ui::ViewController* root = windowRoot();
    if (!root) return;
    if (!ptTableViewController_) {
        ptTableViewController_ = std::make_shared<ZRPTTableViewController>(elementsOrEmpty());
        ptTableViewController_->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    }
    root->presentModalViewController(ptTableViewController_, true);
}

// The walk starts at this controller and ends at the first responder that returns true; if none
// does, nothing happens.
void ZRPeriodicTableMainViewController::openZorvexMenu() {
    // The pager answers the menu action; modules never reach into the App layer.
    for (ui::Responder* r = this; r; r = r->nextResponder())
        if (r->handleAction(kPressMenuAction, nullptr)) return;
}

// The user info has to be the whole element, as the lists send it, since the page is filled from
// it directly. An empty one is ignored.
void ZRPeriodicTableMainViewController::showElementDetailInfo(const foundation::Notification& notification) {
    const ElementDictionary& element = notification.userInfo;
    if (element.empty()) return;
    // The focus moves only to an element the table really has.
    if (hcElements_) {
        const std::int64_t n = element.getInt("atomicNumber", 0);
        // The focus setting is the atomic number less one, so 26 is stored as 25. An element the
        // table lacks leaves the setting alone, but its page still opens.
        if (element.contains("atomicNumber") && ElementForAtomicNumber(*hcElements_, n))
            PeriodicSettingsDictionary.set(kDictSetting_IndexFocusElement, n - 1);
    }
    if (!elementDetailViewController_) {
        elementDetailViewController_ = std::make_shared<ZRPTElementDetailInfoViewController>(element, kDetailScreenModal);
        auto navigation = std::make_shared<ui::NavigationController>(elementDetailViewController_);
        navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
        detailNavigation_ = navigation;
    } else {
        elementDetailViewController_->updateDisplayDetailElement(element);
    }
    // Over the table screen when the card asked (it is the top of the chain
    // then), else over the application's screen.
    ui::ViewController* presenter = ZRPTElementInfoPopoverController::isCard(notification.object) && ptTableViewController_
                                        ? static_cast<ui::ViewController*>(ptTableViewController_.get())
                                        : windowRoot();
    if (presenter) presenter->presentModalViewController(detailNavigation_, true);
}

// Needs only atomicNumber in the user info. A missing entry, a value that gives no integer, or a
// number the table does not have ends the call before a sheet is made.
void ZRPeriodicTableMainViewController::showCopyableElementProperties(const foundation::Notification& notification) {
    if (!hcElements_) return;
    const foundation::Value* number = notification.userInfo.find("atomicNumber");
    const std::optional<std::int64_t> n = number ? number->intValue() : std::nullopt;
    const auto element = n ? ElementForAtomicNumber(*hcElements_, *n) : std::nullopt;
    if (!element) return;
    const LanguageManager& texts = LanguageManager::shared();
    // "Copy %s" holds the element where the language puts it ("%s kopieren").
    std::string title = texts.getText("kTextPT_CopyElement", "Periodic Table", "Copy %s");
    const std::string named = element->getString("symbol") + " (" + ElementName(*element) + ")";
    // Only the first marker is replaced. For element 26 the English title becomes "Copy Fe
    // (Iron)".
    if (const auto at = title.find("%s"); at != std::string::npos) title.replace(at, 2, named);
    auto sheet = std::make_shared<ui::ActionSheet>(title, this, texts.getText("kCancel", "More", "Cancel"), std::nullopt);
    for (const CopyProperty& property : kCopyProperties) {
        const std::string value = IsTemperatureCategory(property.key) ? ShownPhaseChangePoint(*element, property.key)
                                                                      : ShownDataWord(element->getString(property.key));
        sheet->addButtonWithTitle(texts.getText(property.text.key, property.text.module, property.title) + ": " + value);
    }
    // The pick arrives after this call has returned, so the element is carried in the tag as its
    // atomic number less one; clickedButtonAtIndex adds the one back.
    sheet->setTag(static_cast<int>(*n - 1));
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
    // A sender found on screen is the view the sheet is shown in; the lists' long press posts a
    // null sender, so its sheet goes over the root view.
    ui::View* where = viewOnScreen(notification.object);
    if (!where) {
        ui::ViewController* root = windowRoot();
        if (!root) return;
        where = root->view().get();
    }
    sheet->showInView(*where);
    // Long values ("Heat capacity: 8.517 J/(mol·K)") shrink to fit their button.
    for (int i = 1; i < sheet->numberOfButtons(); ++i) {
        // The property buttons count from 1, as in copyText, and the cast skips any view that is
        // not a button.
        if (auto* button = dynamic_cast<ui::Button*>(sheet->buttonView(i))) {
            button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
            button->titleLabel()->setMinimumFontSize(11);
        }
    }
}

// Button 1 is the first entry of kCopyProperties and 7 the last; other numbers give an empty text.
// It works from the stored value, not the caption on the button, so the label and colon are not
// copied.
std::string ZRPeriodicTableMainViewController::copyText(const ElementDictionary& element, int button) {
    if (button < 1 || button > static_cast<int>(kCopyProperties.size())) return {};
    const std::string key = kCopyProperties[static_cast<std::size_t>(button - 1)].key;
    const std::string value = element.getString(key);
    // The number as the sheet shows it (the decimal mark in force), by the
    // rule of every copy.
    const std::string shown = IsTemperatureCategory(key) ? TemperatureNumberText(value)
                                                         : WithDecimalMarkInForce(TextBeforeFirstBlank(value));
    return CopiedText(shown, OutputModeInForce());
}

// The element is looked up anew from the tag: 25 leads back to atomic number 26. An empty text is
// not written, so what the pasteboard holds stays as it was.
void ZRPeriodicTableMainViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (index == sheet.cancelButtonIndex() || index == sheet.destructiveButtonIndex() || !hcElements_) return;
    const auto element = ElementForAtomicNumber(*hcElements_, sheet.tag() + 1);
    if (!element) return;
    const std::string text = copyText(*element, index);
    if (!text.empty()) ui::Pasteboard::general().setString(text);
}
