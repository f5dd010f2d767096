// The module menu: its tiles, the action of every item, and the mails.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/about_controller.h"
#include "app/menu_view_controller.h"
#include "app/quick_help_view.h"
#include "app/rate_view.h"
#include "app/settings_controller.h"
#include "app/status_bar.h"
#include "app_test_support.h"
#include "shell/server_config.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "unitconverter/unit_converter_controller.h"

namespace {

// Runs the module menu inside the launched app and checks what each item leaves behind. Addresses
// and saved module order are put in place before launch(), then openMenu() brings the menu up and
// a test picks an item, mostly by calling didSelItemMenuAtIndex and once by a real tap. The
// outcome is read from the pager, the window's subviews, CurrentModuleId and the recorded URLs and
// action sheets. Closing is animated, so tests finish the animations before they look for a closed
// menu.
class MenuTest : public AppTest {
protected:
    // Needs launch() first, because it goes through the pager. The animations are run to their end
    // so that callers get a menu at rest. The result is dereferenced unchecked, so a pager without
    // a menu controller here would be undefined behaviour, not a failed expectation.
    ZRMenuViewController& openMenu() {
        pager().pressMenu();
        host->finishAnimations();
        return *pager().menuViewController();
    }
    // Asks only whether the pager presents something modally, so another modal controller would
    // count as the menu too.
    bool menuShown() { return pager().modalViewController() != nullptr; }
    // The visible overlay of the window of that kind, if any.
    template <class T>
    T* windowSubview() {
        // Looks at the window's direct children only and returns the first match. The window keeps
        // ownership, so tests search again after an overlay may have closed instead of reusing an
        // old pointer.
        for (const auto& v : host->window().subviews())
            if (auto* found = dynamic_cast<T*>(v.get())) return found;
        return nullptr;
    }
};

// Two tiles share a row, and an odd last one takes a row of its own, with six rows as the least. 5
// + 6 = 11 tiles would need 6 rows, 6 + 6 = 12 fill 6, 7 + 6 = 13 need 7, and 13 + 6 = 19 need 10.
TEST_F(MenuTest, TheTableHasSixRowsUntilTwelveItemsThenHalfTheCount) {
    struct Case {
        int modules;  // modules switched on, besides the six utility items
        int rows;
    };
    // Feedback and Rate are dropped from the menu when their address is blank, which would make
    // the count below smaller than modules + 6.
    ServerConfig servers;  // every utility item has its address
    servers.supportMailAddress = "support@zorvex.example";
    servers.storePageURL = "https://store.example/zorvex";
    ServerConfig::setCurrent(servers);
    for (const Case& c : {Case{5, 6}, Case{6, 6}, Case{7, 7}, Case{13, 10}}) {
        std::vector<std::pair<int, bool>> items;
        const int ids[] = {9, 0, 8, 6, 7, 1, 5, 2, 3, 4, 11, 12, 13};
        // The first c.modules ids are switched on and the rest are listed as off. Module 9 comes
        // first, so the current module set below is on in every case.
        for (int k = 0; k < 13; ++k) items.push_back({ids[k], k < c.modules});
        for (int id : {109, 101, 107, 200, 104, 102}) items.push_back({id, true});
        writeOrder(items);
        ZRMenuViewController menu;
        CurrentModuleId = 9;
        // This menu is built directly and not opened by the pager, so the test itself must refresh
        // it, after the order and the current module are set.
        menu.refresh();
        EXPECT_EQ(menu.tableView()->numberOfRowsInSection(0), c.rows) << c.modules << " modules";
        EXPECT_EQ(menu.shownItems().size(), static_cast<size_t>(c.modules + 6));
    }
}

TEST_F(MenuTest, TheCurrentModuleRestsInItsPressedLook) {
    launch();
    ZRMenuViewController& menu = openMenu();
    EXPECT_EQ(menu.selectedItem(), 9);
    const foundation::Dictionary basic = menu.tileInfoForItem(9);
    // The current module's pressed picture and colour are delivered under the normal-state keys,
    // so the tile looks pressed without being touched. Item 8, which is not current, keeps its
    // plain picture.
    EXPECT_EQ(basic.getString(MenuImgStateNormal), "images/menu/menu_basic_calc_press.png");
    EXPECT_EQ(basic.getArray(MenuColorStateNormal), MenuColorValue(kMenuPressColor));
    const foundation::Dictionary tip = menu.tileInfoForItem(8);
    EXPECT_EQ(tip.getString(MenuImgStateNormal), "images/menu/menu_tip.png");
    EXPECT_EQ(tip.getInt(MenuID), 8);
    EXPECT_EQ(tip.getString(MenuNameKey), "Tip Calculator");
}

TEST_F(MenuTest, ChoosingAModuleShowsItsPageAndClosesTheMenu) {
    launch();
    openMenu().didSelItemMenuAtIndex(6);
    host->finishAnimations();
    // The global and the pager's page are checked separately, since a change of one alone would
    // leave the app showing a different module from the one it counts as current.
    EXPECT_EQ(CurrentModuleId, 6);
    EXPECT_EQ(pager().currentPageIndex(), 6);
    EXPECT_FALSE(menuShown());
}

TEST_F(MenuTest, TouchingATileSelectsItsItem) {
    launch();
    ZRMenuViewController& menu = openMenu();
    // The tap goes by screen position, not by item number, so a frame is rendered with the menu up
    // before it is sent.
    host->window().renderFrame();
    // Row 0 holds the periodic table and biorhythm.
    host->tap(ui::Point(240, 40));
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_EQ(CurrentModuleId, 13);
    EXPECT_FALSE(menuShown());
    (void)menu;
}

TEST_F(MenuTest, TheHideTileClosesAndUnknownItemsLeaveTheMenuOpen) {
    launch();
    ZRMenuViewController& menu = openMenu();
    menu.didSelItemMenuAtIndex(-1);
    menu.didSelItemMenuAtIndex(150);
    EXPECT_TRUE(menuShown());
    // An item without an action is still recorded as the selection, though nothing opens and the
    // menu stays.
    EXPECT_EQ(menu.selectedItem(), 150);
    menu.didSelItemMenuAtIndex(kMenuHide);
    host->finishAnimations();
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(CurrentModuleId, 9);
    // The next opening highlights the current module again.
    EXPECT_EQ(openMenu().selectedItem(), 9);
}

TEST_F(MenuTest, WindowPagesOpenOverEverything) {
    launch();
    for (int item : {kMenuSettings, kMenuAbout, kMenuFunctionReference}) {
        ZRMenuViewController& menu = openMenu();
        menu.didSelItemMenuAtIndex(item);
        host->finishAnimations();
        EXPECT_FALSE(menuShown()) << item;
        // The last subview is the topmost one, so this is the page covering all else.
        ui::View* top = host->window().subviews().back().get();
        NavigatedPage* page = nullptr;
        // The menu has already closed here but is still asked for its page controllers, so the
        // menu object must outlive its dismissal.
        if (item == kMenuSettings) page = menu.settingsController();
        if (item == kMenuAbout) page = menu.aboutController();
        if (item == kMenuFunctionReference) page = menu.functionReferenceController();
        ASSERT_NE(page, nullptr) << item;
        EXPECT_EQ(top, page->navController()->view().get()) << item;
        // Each page is closed before the next pass, so that the menu opens on a clear window and
        // the last subview belongs to the item under test.
        CloseWindowPage(*page->navController());
    }
}

TEST_F(MenuTest, TheRateItemShowsThePromptUntilNotNow) {
    ServerConfig servers;
    servers.storePageURL = "https://store.example/zorvex";
    ServerConfig::setCurrent(servers);
    launch();
    openMenu().didSelItemMenuAtIndex(kMenuRate);
    host->finishAnimations();
    EXPECT_FALSE(menuShown());
    UIViewRateZorvexHD* rate = pager().rateView();
    ASSERT_NE(rate, nullptr);
    // Rating opens the store page but leaves the prompt standing; only the other button takes it
    // down, and the pointer must not be used after that.
    rate->pressRateIt();
    EXPECT_EQ(urls->opened(), (std::vector<std::string>{"https://store.example/zorvex"}));
    EXPECT_EQ(pager().rateView(), rate);  // still up
    rate->pressNotNow();
    EXPECT_EQ(pager().rateView(), nullptr);
}

TEST_F(MenuTest, QuickHelpClosesTheMenuAndShowsTheOverlay) {
    launch();
    openMenu().didSelItemMenuAtIndex(kMenuQuickHelp);
    host->finishAnimations();
    EXPECT_FALSE(menuShown());
    ZR_QuickHelp* help = windowSubview<ZR_QuickHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->module(), 9);
    host->tap(ui::Point(160, 300));  // inside the text: stays
    // Waiting 1.5 seconds gives a wrongly started closing time to finish, so the overlay found
    // next is one that really stayed.
    host->advance(1.5);
    EXPECT_NE(windowSubview<ZR_QuickHelp>(), nullptr);
    host->tap(ui::Point(160, 100));  // above the panel: goes
    host->advance(1.5);
    EXPECT_EQ(windowSubview<ZR_QuickHelp>(), nullptr);
}

// Mended: on the unit converter's category list the menu's Quick Help did
// nothing and the strip's "?" was hidden, though the page has its help.
TEST_F(MenuTest, QuickHelpShowsOnTheUnitConvertersCategoryList) {
    writeAllModulesOn();
    launch();
    showModule(kModuleUnitConverter);
    host->finishAnimations();
    // Guards the starting point: with a category already open, the checks below would pass without
    // testing the list.
    ASSERT_FALSE(pager().unitConverterController()->showsConverterView());
    ZRStatusBar& strip = *pager().statusBar();
    EXPECT_TRUE(strip.helpButton() && !strip.helpButton()->isHidden());
    openMenu().didSelItemMenuAtIndex(kMenuQuickHelp);
    host->finishAnimations();
    ZR_QuickHelp* help = windowSubview<ZR_QuickHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->module(), kModuleUnitConverter);
}

// Mended: with no addresses configured, Feedback opened a mail to nobody,
// Rate and the social button opened nothing, and the recommendation carried
// blank address lines.
TEST_F(MenuTest, ActionsWithoutTheirAddressAreNotOffered) {
    // No address is set in this test, so it depends on the current configuration being blank at
    // launch.
    launch();
    ZRMenuViewController& menu = openMenu();
    const std::vector<int>& tiles = menu.shownItems();
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), kMenuFeedback), 0);
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), kMenuRate), 0);
    // Share needs no address, because the mail can be sent without one; only its social button
    // goes.
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), kMenuShare), 1);
    menu.didSelItemMenuAtIndex(kMenuShare);
    ASSERT_EQ(sheets->visible().size(), 1u);
    EXPECT_EQ(sheets->visible()[0].otherButtons, std::vector<std::string>{"Tell Friend"});
    // Cancel comes after the other buttons, so its index is their count: 1 here, but 2 when the
    // social button is present.
    sheets->press(1);  // now the cancel button
    EXPECT_TRUE(urls->opened().empty());
    EXPECT_TRUE(menuShown());

    // The body is built from the configuration passed in, not the current one, so both forms can
    // be compared whole. An address that is blank leaves out its heading as well as its line.
    EXPECT_EQ(TellFriendsMailBody(ServerConfig{}), "Dear friends,\n\nCheck out this application.");
    ServerConfig storeOnly;
    storeOnly.storePageURL = "https://store.example/zorvex";
    EXPECT_EQ(TellFriendsMailBody(storeOnly),
              "Dear friends,\n\nCheck out this application at:\n\n* Apple AppStore:\n   https://store.example/zorvex");
}

TEST_F(MenuTest, TheFeedbackMailGoesToSupport) {
    ServerConfig servers;
    servers.supportMailAddress = "support@zorvex.example";
    ServerConfig::setCurrent(servers);
    launch();
    openMenu().didSelItemMenuAtIndex(kMenuFeedback);
    host->finishAnimations();
    EXPECT_FALSE(menuShown());
    ASSERT_EQ(urls->opened().size(), 1u);
    const std::string& link = urls->opened()[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(link.rfind("mailto:support@zorvex.example?", 0), 0u) << link;
    EXPECT_NE(link.find("subject=Feedback%20of%20Zorvex%20Pro%201.0"), std::string::npos) << link;
    // The body is percent-encoded: %20 is a space and each %0D%0A a line break, so the greeting is
    // followed by three of them.
    EXPECT_NE(link.find("body=Hello%20Kestrum%20%0D%0A%0D%0A%0D%0A"), std::string::npos) << link;
}

TEST_F(MenuTest, TheShareSheetSendsTheTellFriendsMailOrStaysOnCancel) {
    ServerConfig servers;
    servers.productWebPageURL = "https://zorvex.example";
    servers.storePageURL = "https://store.example/zorvex";
    servers.socialPageURL = "https://social.example/zorvex";
    ServerConfig::setCurrent(servers);
    launch();
    ZRMenuViewController& menu = openMenu();
    menu.didSelItemMenuAtIndex(kMenuShare);
    ASSERT_EQ(sheets->visible().size(), 1u);
    EXPECT_EQ(sheets->visible()[0].otherButtons, (std::vector<std::string>{"Tell Friend", "Facebook"}));
    EXPECT_EQ(sheets->visible()[0].cancelButton, "Cancel");
    // With two other buttons the indices are 0 for the mail, 1 for the social page and 2 for
    // cancel. Only the mail closes the menu.
    sheets->press(2);  // cancel
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(urls->opened().empty());

    menu.didSelItemMenuAtIndex(kMenuShare);
    sheets->press(1);
    EXPECT_EQ(urls->opened(), (std::vector<std::string>{"https://social.example/zorvex"}));
    EXPECT_TRUE(menuShown());

    menu.didSelItemMenuAtIndex(kMenuShare);
    sheets->press(0);
    host->finishAnimations();
    EXPECT_FALSE(menuShown());
    // The recorded URLs add up over the test: the social page is entry 0 and the mail entry 1.
    ASSERT_EQ(urls->opened().size(), 2u);
    const std::string& link = urls->opened()[1];
    EXPECT_NE(link.find("subject=Zorvex%20Pro%201.0"), std::string::npos) << link;
    EXPECT_NE(link.find("Dear%20friends%2C"), std::string::npos) << link;
    // Inside the mail link the colon and slashes of an address are encoded as %3A and %2F, so the
    // search must use that form.
    EXPECT_NE(link.find("https%3A%2F%2Fzorvex.example"), std::string::npos) << link;
    EXPECT_NE(link.find("https%3A%2F%2Fstore.example%2Fzorvex"), std::string::npos) << link;
}

TEST_F(MenuTest, ALanguageChangeRelabelsTheMenu) {
    launch();
    ZRMenuViewController& menu = openMenu();
    EXPECT_EQ(menu.hideTile()->label()->text(), "Hide Menu");
    SettingsDictionary->set(kSetting_Language, "German");
    // The setting is stored first because updateLanguage() is given no language. The menu stays
    // open throughout, so the same tile and the same menu object must show the new words.
    delegate->updateLanguage();
    EXPECT_EQ(menu.hideTile()->label()->text(), "Menü ausblenden");
    EXPECT_EQ(menu.tileInfoForItem(0).getString(MenuNameKey), "Wissenschaftlich");
}

}  // namespace
