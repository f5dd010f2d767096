// The shell's pages as a user meets them: a language switch with each page
// open, the order page's buttons and its Rate and Feedback rows, and "Rate
// it" when nothing can open the store page.
#include <gtest/gtest.h>

#include <string>

#include "app/about_controller.h"
#include "app/menu_view_controller.h"
#include "app/module_order_controller.h"
#include "app/rate_view.h"
#include "app/settings_controller.h"
#include "app/sound_skin_pages.h"
#include "app_test_support.h"
#include "shell/language_update_presenter.h"
#include "shell/server_config.h"
#include "shell_ui/wait_indicator_screen.h"
#include "ui/alert_view.h"
#include "shell/settings_store.h"
#include "ui/bar_button_item.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/switch.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

class ShellPagesTest : public AppTest {
protected:
    ZRMenuViewController& openMenu() {
        pager().pressMenu();
        settle();
        return *pager().menuViewController();
    }
    ZRSettingsController& openSettings() {
        ZRMenuViewController& menu = openMenu();
        menu.didSelItemMenuAtIndex(kMenuSettings);
        settle();
        return *menu.settingsController();
    }
    void switchToGerman() {
        SettingsDictionary->set(kSetting_Language, "German");
        delegate->updateLanguage();
        settle();
    }
    static std::string titleOf(ui::ViewController& page) {
        if (auto* label = dynamic_cast<ui::Label*>(page.navigationItem().titleView().get())) return label->text();
        return page.title();
    }
    static std::string rightButtonOf(ui::ViewController& page) {
        const auto& item = page.navigationItem().rightBarButtonItem();
        return item ? item->title() : "";
    }
    // The whole text shows: nothing cut, shortened or wrapped away (the
    // blanks where lines break are not drawn).
    static bool showsWhole(const ui::Label& label) {
        std::string shown, meant = label.text();
        for (const auto& line : label.displayLayout().block.lines) shown += line;
        std::erase(shown, ' ');
        std::erase(meant, ' ');
        return shown == meant;
    }
    ui::TableViewCell* orderRowOf(ModuleOrderController& page, int itemId) {
        const int row = page.rowOfItem(itemId);
        if (row < 0) return nullptr;
        page.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle,
                                                 false);
        host->window().renderFrame();
        return page.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    }
};

// Mended: the About page kept its English title after a switch to German
// (nothing called its updateLanguage), as did the function reference; the
// order page kept "Edit".
TEST_F(ShellPagesTest, ALanguageSwitchReachesEveryOpenPageOfTheShell) {
    launch();
    ZRMenuViewController& menu = openMenu();
    menu.didSelItemMenuAtIndex(kMenuAbout);
    settle();
    ZRAboutController* about = menu.aboutController();
    ASSERT_NE(about, nullptr);
    menu.didSelItemMenuAtIndex(kMenuFunctionReference);
    settle();
    ZRFunctionReferenceController* reference = menu.functionReferenceController();
    ASSERT_NE(reference, nullptr);
    ZRSettingsController& settings = openSettings();
    settings.didSelectRowAtIndexPath(*settings.tableView(), ui::IndexPath::forRow(0, ZRSettingsController::kSectionOrder));
    settle();
    ModuleOrderController* order = settings.moduleOrderPage();
    ASSERT_NE(order, nullptr);
    settings.didSelectRowAtIndexPath(*settings.tableView(), ui::IndexPath::forRow(1, ZRSettingsController::kSectionSound));
    settle();
    ZRSoundSettingViewController* sound = settings.soundPage();
    ASSERT_NE(sound, nullptr);
    const std::string soundEnglish = sound->title();

    switchToGerman();
    // The German pack's own words (resources/languages/German.plist).
    EXPECT_EQ(about->title(), "Info");
    ASSERT_NE(about->versionLabel(), nullptr);
    EXPECT_EQ(about->versionLabel()->text().rfind("Version ", 0), 0u) << about->versionLabel()->text();
    EXPECT_EQ(reference->title(), "Funktionsübersicht");
    EXPECT_EQ(titleOf(*order), "Modulreihenfolge");
    EXPECT_EQ(rightButtonOf(*order), "Bearbeiten");
    EXPECT_EQ(settings.title(), "Einstellungen");
    EXPECT_NE(sound->title(), soundEnglish);
}

// Mended: the order page's title read "Modulreihe…" and its bar buttons
// stayed "Edit" and "Done" in German.
TEST_F(ShellPagesTest, TheGermanOrderPageShowsItsWholeTitleAndTranslatedButtons) {
    launch();
    switchToGerman();
    ZRSettingsController& settings = openSettings();
    settings.didSelectRowAtIndexPath(*settings.tableView(), ui::IndexPath::forRow(0, ZRSettingsController::kSectionOrder));
    settle();
    ModuleOrderController* order = settings.moduleOrderPage();
    ASSERT_NE(order, nullptr);
    auto* title = dynamic_cast<ui::Label*>(order->navigationItem().titleView().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Modulreihenfolge");
    EXPECT_TRUE(showsWhole(*title)) << title->frame().width() << " wide, "
                                    << title->displayLayout().block.lines.front();
    EXPECT_EQ(rightButtonOf(*order), "Bearbeiten");
    order->editIndexItem();
    EXPECT_EQ(rightButtonOf(*order), "Fertig");
}

// Mended: with no store or support address the Rate and Feedback rows were
// listed and switched on, though the menu never shows those items.
TEST_F(ShellPagesTest, RowsWithoutAnAddressAreOffAndSayWhy) {
    ServerConfig servers;  // no addresses at all
    ServerConfig::setCurrent(servers);
    writeAllModulesOn();
    launch();
    auto page = std::make_shared<ModuleOrderController>();
    page->view()->setFrame(host->window().bounds());
    host->window().addSubview(page->view());
    host->window().renderFrame();
    for (int item : {kMenuRate, kMenuFeedback}) {
        ui::TableViewCell* cell = orderRowOf(*page, item);
        ASSERT_NE(cell, nullptr) << item;
        auto* toggle = dynamic_cast<ui::Switch*>(cell->accessoryView());
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->isOn()) << item;
        EXPECT_FALSE(toggle->isEnabled()) << item;
        ASSERT_NE(cell->detailTextLabel(), nullptr);
        EXPECT_EQ(cell->detailTextLabel()->text(), "Not set up in this copy");
    }
    // A module's row keeps its working switch.
    ui::TableViewCell* basic = orderRowOf(*page, kModuleBasic);
    ASSERT_NE(basic, nullptr);
    auto* toggle = dynamic_cast<ui::Switch*>(basic->accessoryView());
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isEnabled());
}

// Mended: the Language page said packs "are brought up to date
// automatically" while the pack address ships empty, so nothing ever was.
// Opened from the settings page as a finger opens it, its note says what
// this copy does: with no address, it keeps the packs it came with (in
// English and in German, whole); with one, it fetches newer ones.
TEST_F(ShellPagesTest, TheLanguagePageSaysWhatThisCopyDoesWithItsPacks) {
    struct Case {
        const char* language;  // the language in force and its row's name
        const char* row;
        const char* settings;
        std::string address;
        const char* note;
    };
    const Case cases[] = {
        {"English", "English", "Settings", "",
         "This copy has no address to fetch newer language packs from, so it uses the packs it came with. A change "
         "of language applies to every screen at once."},
        {"German", "Deutsch", "Einstellungen", "",
         "Diese Kopie hat keine Adresse, von der sie neuere Sprachpakete laden könnte; sie verwendet die "
         "mitgelieferten Pakete. Ein Sprachwechsel gilt sofort für alle Bildschirme."},
        {"English", "English", "Settings", "http://127.0.0.1:9/packs",
         "Language packs are brought up to date automatically whenever a newer set is available. A change of "
         "language applies to every screen at once."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.address);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(c.language);
        launch();
        // The address as a copy configured with one has it, read once the
        // start's own update has passed it by.
        ServerConfig servers;
        servers.languagePackBaseURL = c.address;
        ServerConfig::setCurrent(servers);
        AppTest::openMenu();
        ASSERT_TRUE(tapLabelled(c.settings));
        for (int turn = 0; turn < 12 && !viewLabelled(c.row); ++turn) {
            host->wheel({160, 300}, 2);  // down to the language row
            host->advance(0.3);
        }
        ASSERT_TRUE(tapLabelled(c.row)) << "the language row";
        host->window().renderFrame();
        auto* note = dynamic_cast<ui::Label*>(viewLabelled(c.note));
        ASSERT_NE(note, nullptr) << dumpText();
        EXPECT_TRUE(showsWhole(*note));
    }
}

// Mended: "Rate it" did nothing, without a word, when the store page could
// not be opened.
TEST_F(ShellPagesTest, RateItSaysSoWhenTheStorePageCannotOpen) {
    ServerConfig servers;
    servers.storePageURL = "https://store.example/zorvex";
    ServerConfig::setCurrent(servers);
    launch();
    pager().openRateView();
    settle();
    UIViewRateZorvexHD* rate = pager().rateView();
    ASSERT_NE(rate, nullptr);
    alerts->clear();
    urls->setAnswer(false);  // no xdg-open, or it failed
    rate->pressRateIt();
    host->advance(0.1);
    ASSERT_EQ(urls->opened().size(), 1u);
    EXPECT_EQ(urls->opened()[0], "https://store.example/zorvex");
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_NE(alerts->visible()[0].message.find("https://store.example/zorvex"), std::string::npos);
    alerts->press(0);
    // Opened: no alert.
    urls->setAnswer(true);
    rate->pressRateIt();
    host->advance(0.1);
    EXPECT_TRUE(alerts->visible().empty());
    // No address in this copy: said, not silently ignored.
    ServerConfig::setCurrent(ServerConfig{});
    rate->pressRateIt();
    host->advance(0.1);
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].message, "Not set up in this copy");
}

// Mended: the indicator read "Languages pack is upd…" and was drawn over
// the half-faded start-up alert.
TEST_F(ShellPagesTest, TheLanguageUpdateIndicatorShowsItsWholeTextAndNeverCoversAnAlert) {
    launch();
    auto alert = std::make_shared<ui::AlertView>("Modules Setting", "Switch modules on or off.", nullptr,
                                                 std::string("Remind me later"));
    alert->show();
    host->advance(0.1);
    WaitIndicatorScreen screen;
    screen.showWaitIndicator(LanguageUpdatePresenter::kUpdatingText);
    host->advance(0.3);
    ui::WaitIndicatorView* wait = screen.waitUpdatingView();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->label()->text(), "Languages pack is updating...");
    EXPECT_TRUE(showsWhole(*wait->label()));
    // The indicator lies under the alert's layer of the window.
    const auto& layers = host->window().subviews();
    size_t waitAt = layers.size(), alertAt = layers.size();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].get() == wait) waitAt = i;
        if (alert->isDescendantOf(layers[i].get())) alertAt = i;
    }
    ASSERT_LT(alertAt, layers.size());
    ASSERT_LT(waitAt, layers.size());
    EXPECT_LT(waitAt, alertAt);
    screen.removeWaitIndicator();
}

}  // namespace
