// The module menu: the switched-on items of the stored menu list as tiles,
// two per row, with the module on screen highlighted, above a fixed bottom
// bar holding the hide-menu and the settings tiles. Choosing a module shows
// its page; the utility items open the settings, function reference and
// about pages, the rate prompt, the quick help, the feedback mail and the
// share sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/item_menu_view.h"
#include "foundation/value.h"
#include "ui/image_view.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class ZRSettingsController;
struct ServerConfig;

// The feedback mail to the support address, and the recommendation to
// friends; the outcome goes to the main screen.
void ComposeFeedbackMail();
void ComposeTellFriendsMail();
// The recommendation's text: a line for each page that is configured.
std::string TellFriendsMailBody(const ServerConfig& servers);
// Whether a menu item has the address it needs (feedback: the support mail
// address; rate: the store page). Without it the item is not shown.
bool MenuItemHasItsAddress(int itemId);

class ZRAboutController;
class ZRFunctionReferenceController;

class ZRMenuViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ItemMenuViewDelegate {
public:
    static constexpr double kRowHeight = 80;
    static constexpr double kBottomBarHeight = 80;
    static constexpr int kMinimumRows = 6;

    ZRMenuViewController();
    ~ZRMenuViewController() override;

    // The item catalogue and the stored list (see module_catalogue.h).
    static foundation::Dictionary getTextandImage(int itemId);
    static foundation::Array getMenuItems();

    // Reads the list and the current module again and reloads the tiles.
    void refresh();
    void close();
    // Escape closes the menu, as its close button does.
    bool keyDown(const ui::KeyPress& key) override;
    void updateLanguage();
    void didSelItemMenuAtIndex(int itemId) override;
    void pressFeedback();
    void pressTellFriends();
    // The share sheet's buttons: 0 "Tell Friend", 1 "Facebook", 2 "Cancel".
    void shareSheetButtonPressed(int index);
    static std::string getProductVersion();

    // ---- state, for tests ----
    int selectedItem() const { return m_iIdxMenuSel_; }
    const std::vector<int>& shownItems() const { return m_pArrMenu_; }
    ui::TableView* tableView() const { return m_pTableView_.get(); }
    UIItemMenuView* hideTile() const { return m_pMenuItemHidden_.get(); }
    UIItemMenuView* settingsTile() const { return m_pMenuItemSetting_.get(); }
    // The information of the tile showing that item (what the table shows).
    foundation::Dictionary tileInfoForItem(int itemId) const;
    ZRSettingsController* settingsController() const { return m_pSettingsViewCtrl_.get(); }
    ZRAboutController* aboutController() const { return m_pAboutViewCtrl_.get(); }
    ZRFunctionReferenceController* functionReferenceController() const {
        return m_pFunctionReferenceViewCtrl_.get();
    }

    void loadView() override;

    // ---- table ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void openSettings();
    void openFunctionReference();
    void openAbout();
    void showShareSheet();
    void dismissMenu(bool animated);
    // The one type size of every tile of the menu: the smallest a tile's
    // name needs to fit, measured with `probe` (a row's tile) once per list.
    double menuTextSize(UIItemMenuView& probe);

    double menuTextSize_ = 0;  // 0: not measured for this list yet
    int m_iIdxMenuSel_ = -1;
    foundation::Array arrMenuOption_;
    std::vector<int> m_pArrMenu_;
    std::shared_ptr<UIItemMenuView> m_pMenuItemHidden_;
    std::shared_ptr<UIItemMenuView> m_pMenuItemSetting_;
    std::shared_ptr<ui::TableView> m_pTableView_;
    std::shared_ptr<ZRSettingsController> m_pSettingsViewCtrl_;
    std::shared_ptr<ZRAboutController> m_pAboutViewCtrl_;
    std::shared_ptr<ZRFunctionReferenceController> m_pFunctionReferenceViewCtrl_;
};
