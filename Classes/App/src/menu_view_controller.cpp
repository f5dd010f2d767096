/*
 * Shows the menu as a table of rows with two tiles each, above a bar with two fixed tiles, and
 * carries out what a tapped tile stands for. refresh() builds the list of item ids and reloads the
 * table, whose cells take their tiles from that list. Taps arrive in didSelItemMenuAtIndex, which
 * switches the module, opens a page, a mail or the share sheet, or closes the menu. The chosen id
 * decides which tile rests in its pressed look, and one text size, measured once and dropped when
 * the list or the language changes, is shared by all tiles. The mail functions stand outside the
 * class and need no menu object.
 */
#include "app/menu_view_controller.h"

#include <algorithm>
#include <cmath>

#include "app/about_controller.h"
#include "app/app_delegate.h"
#include "app/function_reference_controller.h"
#include "app/settings_controller.h"
#include "app/share_sheet.h"
#include "shell_ui/window_pages.h"
#include "foundation/image.h"
#include "shell/app_info.h"
#include "shell/language_manager.h"
#include "shell/mail_composer.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "ui/image_loading.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

// The cell's constructor and the table's dequeue call must use the same identifier, or no row
// would ever be reused.
constexpr const char* kRowIdentifier = "MenuRow";

// A row of the menu: its background and two tiles.
class MenuRowCell : public ui::TableViewCell {
public:
    explicit MenuRowCell(ItemMenuViewDelegate* delegate)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, kRowIdentifier) {
        setFrame({0, 0, 320, ZRMenuViewController::kRowHeight});
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        setBackgroundColor(std::nullopt);
        auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, ZRMenuViewController::kRowHeight));
        background->setImage(ui::imageFrom(
            foundation::Image::imageInResourcePath(ResourcePath, "images/menu/bgr_menu_normal.jpg")));
        setBackgroundView(background);
        // Two tiles of 159 points leave a gap of 2 in the middle: the left one ends at 159, the
        // right one runs from 161 to 320.
        left_ = std::make_shared<UIItemMenuView>(ui::Rect(0, 0, 159, UIItemMenuView::kTileHeight));
        right_ = std::make_shared<UIItemMenuView>(ui::Rect(161, 0, 159, UIItemMenuView::kTileHeight));
        for (auto* tile : {left_.get(), right_.get()}) {
            tile->setCaptureTouchEnd(false);
            tile->setDelegate(delegate);
        }
        contentView()->addSubview(left_);
        contentView()->addSubview(right_);
    }
    UIItemMenuView& left() { return *left_; }
    UIItemMenuView& right() { return *right_; }

private:
    std::shared_ptr<UIItemMenuView> left_, right_;
};

// A bar tile gets its id, pictures and colours once, here. Row tiles are filled again for each
// cell, while for these a change of language replaces the label alone.
std::shared_ptr<UIItemMenuView> makeBarTile(const ui::Rect& frame, int id, const char* label,
                                            const char* normal, const char* pressed,
                                            ItemMenuViewDelegate* delegate) {
    foundation::Dictionary info{{MenuNameKey, label},
                                {MenuImgStateNormal, normal},
                                {MenuImgStatePress, pressed},
                                {MenuStateRelease, false},
                                {MenuColorStateNormal, MenuColorValue(kMenuRestColor)},
                                {MenuColorStatePress, MenuColorValue(kMenuPressColor)},
                                {MenuID, id},
                                {MenuSizeFont, 16}};
    auto tile = std::make_shared<UIItemMenuView>(frame, info);
    tile->setCaptureTouchEnd(true);
    tile->setDelegate(delegate);
    return tile;
}

}  // namespace

ZRMenuViewController::ZRMenuViewController() = default;
ZRMenuViewController::~ZRMenuViewController() {
    // Each page and its navigation controller hold each other.
    if (m_pSettingsViewCtrl_) m_pSettingsViewCtrl_->releaseNavController();
    if (m_pAboutViewCtrl_) m_pAboutViewCtrl_->releaseNavController();
    if (m_pFunctionReferenceViewCtrl_) m_pFunctionReferenceViewCtrl_->releaseNavController();
}

// The leading :: picks the free function of the same name; without it the method would call itself
// without end.
foundation::Dictionary ZRMenuViewController::getTextandImage(int itemId) { return ::getTextandImage(itemId); }

foundation::Array ZRMenuViewController::getMenuItems() { return ::getMenuItems(); }

std::string ZRMenuViewController::getProductVersion() { return AppInfo::getProductVersion(); }

void ZRMenuViewController::loadView() {
    const double height = ui::Screen::main().bounds().height();
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    page->setBackgroundColor(ui::Color::rgb255(39, 41, 46));
    setView(page);
    setTitle(LanguageManager::shared().getText("kMenu", "Menu"));

    auto bar = std::make_shared<ui::ImageView>(ui::Rect(0, height - kBottomBarHeight, 320, kBottomBarHeight));
    bar->setImage(ui::imageFrom(foundation::Image::resourceImageNamed("images/menu/bgr.jpg")));
    // The bar is an image view that carries tiles to be tapped, so touches are switched on for it
    // explicitly.
    bar->setUserInteractionEnabled(true);
    const LanguageManager& texts = LanguageManager::shared();
    m_pMenuItemHidden_ = makeBarTile({0, 0, 160, 80}, kMenuHide, texts.getText("kHideMenu", "Settings").c_str(),
                                     "images/menu/menu_hidemenu.png", "images/menu/menu_hidemenu_press.png", this);
    m_pMenuItemSetting_ = makeBarTile({160, 0, 160, 80}, kMenuSettings, texts.getText("kSettings", "Settings").c_str(),
                                      "images/menu/menu_settings.png", "images/menu/menu_settings_press.png", this);
    bar->addSubview(m_pMenuItemHidden_);
    bar->addSubview(m_pMenuItemSetting_);
    page->addSubview(bar);

    // The tiles' list ends on a whole row: on the tall screen the room above
    // the bar (488 points) held six rows of 80 and a stripe of the seventh,
    // which read as a stray line. The rest stays the page's background, and
    // the rows past the foot scroll in, as on the short screen's five.
    const double room = height - kBottomBarHeight;
    // With 488 points of room, 488 / 80 is 6.1, so the list gets six rows and 480 points. The
    // outer max leaves one row even where the room is less than that.
    const double listHeight = std::max<double>(kRowHeight, std::floor(room / kRowHeight) * kRowHeight);
    m_pTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, listHeight), ui::TableViewStyle::Plain);
    m_pTableView_->setBackgroundColor(ui::Color::clear());
    m_pTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_pTableView_->setRowHeight(kRowHeight);
    m_pTableView_->setDataSource(this);
    m_pTableView_->setDelegate(this);
    page->addSubview(m_pTableView_);
}

// Reads the configuration at each call, so the answer follows the current settings. Only the
// feedback and rating items depend on an address; other ids, unknown ones included, pass. The page
// that orders the modules uses the same test, so both agree on what can show.
bool MenuItemHasItsAddress(int itemId) {
    const ServerConfig servers = ServerConfig::current();
    switch (itemId) {
        case kMenuFeedback: return !servers.supportMailAddress.empty();
        case kMenuRate: return !servers.storePageURL.empty();
        default: return true;
    }
}

void ZRMenuViewController::refresh() {
    arrMenuOption_ = getMenuItems();
    m_pArrMenu_ = menuTiles(arrMenuOption_);
    // A tile whose address is not configured would lead nowhere.
    std::erase_if(m_pArrMenu_, [](int id) { return !MenuItemHasItsAddress(id); });
    // Choosing an action such as the about page also moves this mark. Here it returns to the
    // current module.
    m_iIdxMenuSel_ = CurrentModuleId;
    // Zero means not measured yet: the next cell to be built measures the new list.
    menuTextSize_ = 0;
    view();  // the table exists from here on
    m_pTableView_->reloadData();
}

// May run before the menu was ever shown, hence the test for a loaded view: the bar's tiles and
// the table are made in loadView. The bar's fonts go back to 16 because menuTextSize only ever
// makes them smaller, so a size forced by a long name would otherwise outlast the language it came
// from.
void ZRMenuViewController::updateLanguage() {
    const LanguageManager& texts = LanguageManager::shared();
    setTitle(texts.getText("kMenu", "Menu"));
    menuTextSize_ = 0;
    if (isViewLoaded()) {
        m_pMenuItemHidden_->setLable(texts.getText("kHideMenu", "Settings", "Hide Menu"));
        m_pMenuItemSetting_->setLable(texts.getText("kSettings", "Settings"));
        // Measured afresh for the new names.
        for (UIItemMenuView* fixed : {m_pMenuItemHidden_.get(), m_pMenuItemSetting_.get()})
            fixed->label()->setFont(InterfaceFont.withSize(16));
        m_pTableView_->reloadData();
    }
    if (m_pSettingsViewCtrl_) m_pSettingsViewCtrl_->updateLanguage();
    // The pages the menu opened follow too, open or not.
    if (m_pAboutViewCtrl_) m_pAboutViewCtrl_->updateLanguage();
    if (m_pFunctionReferenceViewCtrl_) m_pFunctionReferenceViewCtrl_->updateLanguage();
}

// ---------------------------------------------------------------- table

int ZRMenuViewController::numberOfRowsInSection(ui::TableView&, int) {
    const int count = static_cast<int>(m_pArrMenu_.size());
    // A short list is filled up to kMinimumRows rows, and cellForRowAtIndexPath leaves the tiles
    // beyond the list blank.
    if (count < 2 * kMinimumRows) return kMinimumRows;
    // An odd last item gets a row of its own: 13 items make 6 + 1 = 7 rows.
    return count / 2 + count % 2;
}

std::optional<double> ZRMenuViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

foundation::Dictionary ZRMenuViewController::tileInfoForItem(int itemId) const {
    foundation::Dictionary info = ::getTextandImage(itemId);
    // Keeps the entry as the catalogue gave it, so the pictures are chosen from unchanged values
    // while info is being rewritten.
    const foundation::Dictionary catalogue = info.deepCopy();
    info.set(MenuID, itemId);
    info.set(MenuSizeFont, 16);
    info.set(MenuColorStatePress, MenuColorValue(kMenuPressColor));
    const bool chosen = itemId == m_iIdxMenuSel_;
    // The chosen item rests in its pressed look.
    info.set(MenuImgStateNormal, catalogue.getString(chosen ? MenuImgStatePress : MenuImgStateNormal));
    info.set(MenuColorStateNormal, MenuColorValue(chosen ? kMenuPressColor : kMenuRestColor));
    return info;
}

std::shared_ptr<ui::TableViewCell> ZRMenuViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    std::shared_ptr<ui::TableViewCell> reused = table.dequeueReusableCellWithIdentifier(kRowIdentifier);
    auto cell = std::dynamic_pointer_cast<MenuRowCell>(reused);
    if (!cell) cell = std::make_shared<MenuRowCell>(this);
    // The left tile serves as the measuring probe and may be filled with other items on the way,
    // so this has to come before the tiles get their own content.
    const double size = menuTextSize(cell->left());
    // Row r holds items 2r and 2r + 1. With 7 items, row 3 starts at 6: its left tile shows the
    // last item and its right tile stays blank.
    const size_t first = static_cast<size_t>(indexPath.row) * 2;
    UIItemMenuView* tiles[] = {&cell->left(), &cell->right()};
    for (size_t k = 0; k < 2; ++k) {
        UIItemMenuView& tile = *tiles[k];
        // Comes before the range check, so that a tile about to stay blank is refreshed as well
        // and not just skipped.
        tile.refreshItemMenu();
        if (first + k >= m_pArrMenu_.size()) continue;  // a blank tile
        const int id = m_pArrMenu_[first + k];
        tile.setInfo(tileInfoForItem(id));
        tile.setSelected(id == m_iIdxMenuSel_);
    }
    // One size for the whole menu: a name that must shrink to fit takes
    // every other tile down with it, so the menu reads alike.
    for (UIItemMenuView* tile : tiles)
        if (tile->info() && size > 0 && size < tile->label()->font().size)
            tile->label()->setFont(tile->label()->font().withSize(size));
    return cell;
}

// Finds the smallest size at which a name is displayed, by running each item through the probe and
// then looking at the bar's two tiles: 16, 16 and 13 give 13. The result is kept until refresh()
// or updateLanguage() sets it back to zero. The bar's labels are shrunk here because they belong
// to no table row and cellForRowAtIndexPath does not reach them.
double ZRMenuViewController::menuTextSize(UIItemMenuView& probe) {
    if (menuTextSize_ > 0) return menuTextSize_;
    double size = 0;
    auto take = [&size](const UIItemMenuView& tile) {
        // The size after fitting, not the one asked for: the label's own font would still say 16
        // for a name that was shrunk.
        const double shown = tile.label()->displayLayout().font.size;
        if (shown > 0) size = size == 0 ? shown : std::min(size, shown);
    };
    for (int id : m_pArrMenu_) {
        probe.setInfo(tileInfoForItem(id));
        take(probe);
    }
    for (UIItemMenuView* fixed : {m_pMenuItemHidden_.get(), m_pMenuItemSetting_.get()})
        if (fixed) take(*fixed);
    // If nothing could be measured the stored value stays zero, and the next call tries again.
    menuTextSize_ = size;
    for (UIItemMenuView* fixed : {m_pMenuItemHidden_.get(), m_pMenuItemSetting_.get()})
        if (fixed && size > 0 && size < fixed->label()->font().size)
            fixed->label()->setFont(fixed->label()->font().withSize(size));
    return size;
}

// ---------------------------------------------------------------- actions

void ZRMenuViewController::didSelItemMenuAtIndex(int itemId) {
    // Negative ids stand for no item.
    if (itemId < 0) return;
    ZorvexAppDelegate* app = TheAppDelegate();
    ZorvexMainViewController* main = app ? app->mainViewController() : nullptr;
    // Hiding the menu and opening the settings return before the mark is moved, so the chosen
    // module's tile keeps its pressed look.
    if (itemId == kMenuHide) {
        close();
        return;
    }
    if (itemId == kMenuSettings) {
        openSettings();
        return;
    }
    if (IsModuleId(itemId)) {
        m_iIdxMenuSel_ = itemId;
        // The choice is kept before the main controller is told to update; the other way round,
        // the update would run while the former module was still the current one.
        KeepCurrentModule(itemId);
        if (main) main->updateZorvexModule();
        close();
        return;
    }
    m_iIdxMenuSel_ = itemId;
    switch (itemId) {
        case kMenuFunctionReference: openFunctionReference(); break;
        case kMenuAbout: openAbout(); break;
        case kMenuFeedback:
            // The composer is shown from the main view controller and not from the menu, so the
            // menu goes first, and without animation.
            dismissMenu(false);
            pressFeedback();
            break;
        case kMenuRate:
            if (main) main->openRateView();
            dismissMenu(false);
            break;
        case kMenuQuickHelp:
            close();
            if (app) app->showQuickHelp();
            break;
        case kMenuShare: showShareSheet(); break;
        default: break;  // nothing else has an action; the menu stays
    }
}

// Does nothing when the menu is not presented, so the actions can call it without checking.
void ZRMenuViewController::dismissMenu(bool animated) {
    if (presentingViewController()) dismissModalViewController(animated);
}

// Leaves with animation. If the window's root controller has not loaded its view yet, the main
// controller is brought up to date first; after a module was chosen this can be a second update.
void ZRMenuViewController::close() {
    ui::Window* window = ui::Window::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (root && !root->isViewLoaded())
        if (ZorvexAppDelegate* app = TheAppDelegate())
            if (app->mainViewController()) app->mainViewController()->updateZorvexModule();
    dismissMenu(true);
}

// Escape closes the menu like the hide tile does and counts as handled; other keys go on to the
// base class.
bool ZRMenuViewController::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape) return ui::ViewController::keyDown(key);
    close();
    return true;
}

// The page is made at the first opening and kept, which lets updateLanguage reach it later and the
// destructor release its navigation controller. It is put in place before the menu is dismissed
// without animation, so the move-in transition is the only motion asked for here.
void ZRMenuViewController::openSettings() {
    if (!m_pSettingsViewCtrl_) m_pSettingsViewCtrl_ = std::make_shared<ZRSettingsController>();
    ShowWindowPage(*m_pSettingsViewCtrl_->navController());
    dismissMenu(false);
    if (ui::Window* window = ui::Window::keyWindow())
        ui::AnimateTransition(*window, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
}

// Follows the same steps as openSettings, with a page of its own that is kept as well.
void ZRMenuViewController::openFunctionReference() {
    if (!m_pFunctionReferenceViewCtrl_) m_pFunctionReferenceViewCtrl_ = std::make_shared<ZRFunctionReferenceController>();
    ShowWindowPage(*m_pFunctionReferenceViewCtrl_->navController());
    dismissMenu(false);
    if (ui::Window* window = ui::Window::keyWindow())
        ui::AnimateTransition(*window, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
}

void ZRMenuViewController::openAbout() {
    if (!m_pAboutViewCtrl_) m_pAboutViewCtrl_ = std::make_shared<ZRAboutController>();
    ShowWindowPage(*m_pAboutViewCtrl_->navController());
    dismissMenu(false);
    if (ui::Window* window = ui::Window::keyWindow())
        ui::AnimateTransition(*window, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
}

// ---------------------------------------------------------------- mails and sharing

void ZRMenuViewController::pressFeedback() { ComposeFeedbackMail(); }

void ZRMenuViewController::pressTellFriends() { ComposeTellFriendsMail(); }

void ComposeFeedbackMail() {
    foundation::Dictionary info;
    const std::string support = ServerConfig::current().supportMailAddress;
    // Without a configured address the mail still opens, only with no recipient filled in.
    if (!support.empty()) info.set(MailComposerInfo_ToRecipients, support);
    // The mail is written in the language of the texts; "%s" stands where
    // the language puts the product and its version.
    const LanguageManager& texts = LanguageManager::shared();
    std::string subject = texts.getText("kFeedbackSubject", "HelpAndFeedback", "Feedback of %s");
    // Only the first "%s" is replaced: "Feedback of %s" becomes "Feedback of " with the product
    // name, a space and the version. A translation without the mark is used as it stands.
    if (const auto at = subject.find("%s"); at != std::string::npos)
        subject.replace(at, 2, std::string(AppInfo::kProductName) + " " + ZRMenuViewController::getProductVersion());
    info.set(MailComposerInfo_Subject, subject);
    // Its subject is in the language of the texts.
    info.set(MailComposerInfo_Form, std::string("feedback"));
    info.set(MailComposerInfo_Body, texts.getText("kFeedbackGreeting", "HelpAndFeedback", "Hello Kestrum") + " \n\n\n");
    ZorvexAppDelegate* app = TheAppDelegate();
    sharedMailComposer().showMailComposerFromViewController(app ? app->mainViewController() : nullptr, info);
}

// Collects the configured pages first, as their presence decides the wording: with none, the text
// ends in a plain sentence instead of an "at:" with nothing after it. With only the store page
// set, the mail has the greeting, the "at:" line and that one entry.
std::string TellFriendsMailBody(const ServerConfig& servers) {
    // A page that is not configured leaves no empty line behind.
    // In the language of the texts.
    const LanguageManager& texts = LanguageManager::shared();
    std::string pages;
    if (!servers.productWebPageURL.empty())
        pages += "\n\n* " + texts.getText("kDevelopersPage", "HelpAndFeedback", "Developer's page:") + "\n   " +
                 servers.productWebPageURL;
    if (!servers.storePageURL.empty()) pages += "\n\n* Apple AppStore:\n   " + servers.storePageURL;
    const std::string greeting = texts.getText("kTellFriendsGreeting", "HelpAndFeedback", "Dear friends,") + "\n\n";
    if (pages.empty()) return greeting + texts.getText("kTellFriendsCheckOut", "HelpAndFeedback", "Check out this application.");
    return greeting + texts.getText("kTellFriendsCheckOutAt", "HelpAndFeedback", "Check out this application at:") + pages;
}

// Sets no recipients, so whoever sends the mail fills them in.
void ComposeTellFriendsMail() {
    foundation::Dictionary info;
    info.set(MailComposerInfo_Subject, std::string(AppInfo::kProductName) + " " + ZRMenuViewController::getProductVersion());
    info.set(MailComposerInfo_Body, TellFriendsMailBody(ServerConfig::current()));
    ZorvexAppDelegate* app = TheAppDelegate();
    sharedMailComposer().showMailComposerFromViewController(app ? app->mainViewController() : nullptr, info);
}

void ZRMenuViewController::showShareSheet() {
    // The sheet's callback holds the menu weakly: if the menu is gone when a button is pressed,
    // the press is dropped, and the sheet does not keep the menu alive.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The social button shows only where its page is configured; without it
    // the cancel button takes its index, and pressing that opens nothing.
    const LanguageManager& texts = LanguageManager::shared();
    std::vector<std::string> buttons{texts.getText("kTellFriend", "Menu", "Tell Friend")};
    // With the page configured the indexes are 0 for telling a friend, 1 for this button and 2 for
    // cancel; without it, cancel is 1. shareSheetButtonPressed relies on this order.
    if (!ServerConfig::current().socialPageURL.empty()) buttons.push_back("Facebook");
    ShareSheet sheet{"", texts.getText("kCancel", "More", "Cancel"), std::move(buttons), [weak](int index) {
                         if (auto self = weak.lock()) static_cast<ZRMenuViewController*>(self.get())->shareSheetButtonPressed(index);
                     }};
    showShareSheetIn(*view(), std::move(sheet));
}

void ZRMenuViewController::shareSheetButtonPressed(int index) {
    if (index == 0) {
        // As with the feedback mail, the menu leaves before the composer is shown from the main
        // view controller.
        dismissMenu(false);
        pressTellFriends();
    } else if (index == 1 && !ServerConfig::current().socialPageURL.empty()) {
        // Without the social page the cancel button has this index: it only
        // closes the sheet, back to the menu.
        // A page that cannot be opened says so, as the rate prompt does.
        OpenURLOrSayWhy(ServerConfig::current().socialPageURL);
    }
}
