// The periodic table module's page: a tab bar with the four element lists
// and the options, and the place where the module's screens meet. Each
// screen posts a notification; this controller answers by opening the table
// screen, the application's module menu, an element's detail page or an
// element's copy menu, whose choice goes to the pasteboard.
#pragma once

#include <memory>
#include <optional>

#include "shell/language_manager.h"
#include "foundation/notification_center.h"
#include "modules/module_controller.h"
#include "periodic/element_data.h"
#include "shell/module_catalogue.h"
#include "ui/action_sheet.h"
#include "ui/tab_bar_controller.h"

class ZRPTElementListViewController;
class ZRPTOptionViewController;
class ZRPTTableViewController;
class ZRPTElementDetailInfoViewController;

class ZRPeriodicTableMainViewController : public ZRModuleController,
                                          public ui::TabBarControllerDelegate,
                                          public ui::ActionSheetDelegate {
public:
    // The copy menu's properties, in button order (button k is row k - 1).
    struct CopyProperty {
        const char* title;  // in English
        const char* key;
        LanguageText text;  // the title in the current language
    };
    static const std::array<CopyProperty, 7> kCopyProperties;

    ZRPeriodicTableMainViewController();
    ~ZRPeriodicTableMainViewController() override;

    void loadView() override;
    // The words in the new language (lists sorted by the names it shows);
    // the tab, the place in the list and the options stay.
    void updateLanguage() override;
    unsigned supportedInterfaceOrientations() const override {
        return ui::kInterfaceOrientationMaskPortrait | ui::kInterfaceOrientationMaskPortraitUpsideDown;
    }

    // Reads the element table from the module's resource folder.
    void initElementData();

    void openPeriodicTable();
    void openZorvexMenu();
    void showElementDetailInfo(const foundation::Notification& notification);
    void showCopyableElementProperties(const foundation::Notification& notification);
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void didSelectViewController(ui::TabBarController& tabs, ui::ViewController& controller) override {
        (void)tabs, (void)controller;
    }

    // The text the copy menu puts on the pasteboard for row k (1 to 7).
    static std::string copyText(const ElementDictionary& element, int button);

    const std::optional<ElementArray>& elements() const { return hcElements_; }
    ui::TabBarController* tabBarController() const { return tabBarCtrl_.get(); }
    ZRPTTableViewController* tableScreen() const { return ptTableViewController_.get(); }
    ZRPTElementDetailInfoViewController* detailPage() const { return elementDetailViewController_.get(); }
    ZRPTElementListViewController* list(int sortMode) const;
    ZRPTOptionViewController* optionsTab() const { return settingCtrl_.get(); }

private:
    ElementArray elementsOrEmpty() const { return hcElements_.value_or(ElementArray()); }

    std::optional<ElementArray> hcElements_;
    std::shared_ptr<ui::TabBarController> tabBarCtrl_;
    std::array<std::shared_ptr<ZRPTElementListViewController>, 4> lists_;
    std::shared_ptr<ZRPTOptionViewController> settingCtrl_;
    std::shared_ptr<ZRPTTableViewController> ptTableViewController_;
    std::shared_ptr<ZRPTElementDetailInfoViewController> elementDetailViewController_;
    std::shared_ptr<ui::ViewController> detailNavigation_;
    std::array<foundation::ObserverToken, 5> observers_;
    // The pages said again in the language and number format in force.
    void sayAgain();
};
