// The language page: its rows, the choice of a language and its note.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/property_list.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell_screen_test_support.h"
#include "shell_ui/language_view_controller.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

using Names = std::vector<std::string>;

// Each test runs in a headless host with simulated time, starting from English settings, so titles
// and the checked row have known values. Tests that need another list or bundle put it in place
// before they call open().
class LanguagePageTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        loadEnglishSettings();
    }
    // Opens a page as the window's screen.
    std::shared_ptr<ZRLanguageViewController> open(std::function<void()> changed = {}) {
        // With no argument the handler is empty, and the page then loads the texts of the chosen
        // language itself.
        auto page = std::make_shared<ZRLanguageViewController>(std::move(changed));
        host->window().setRootViewController(page);
        // Gives the page a moment of simulated time to settle before a test asks for its rows.
        host->advance(0.1);
        return page;
    }
    // Replaces the installed list of languages.
    void writeList(const foundation::Array& list) {
        // A failed assertion in a helper leaves the helper alone; the test that called it goes on
        // and is marked as failed.
        ASSERT_TRUE(foundation::writePropertyList(LanguagePackFolder() + "/" + kLanguagesListFile, list));
    }
    static foundation::Dictionary entry(const std::string& name) {
        return foundation::Dictionary{{"name", name}, {"version", 1}};
    }
    // Looked up anew for each use, because a reload may give the row a different cell. The table
    // keeps ownership of it.
    ui::TableViewCell* row(ZRLanguageViewController& page, int index) {
        return page.tableView()->cellForRowAtIndexPath(ui::IndexPath{0, index});
    }
    // Gathers the label of each checked row, so a second check mark or a missing one fails the
    // comparison just as a wrong one does.
    Names checkedRows(ZRLanguageViewController& page) {
        Names checked;
        for (int r = 0; r < page.tableView()->numberOfRowsInSection(0); ++r)
            if (row(page, r)->accessoryType() == ui::TableViewCellAccessoryType::Checkmark)
                checked.push_back(row(page, r)->textLabel()->text());
        return checked;
    }
    // Draws a small flag picture for a language into a private bundle.
    void writeFlag(const std::string& bundle, const std::string& language) {
        std::filesystem::create_directories(bundle + "/images_Ipad/CountryLanguage");
        gfx::Bitmap flag({30, 20}, 1);
        gfx::Context ctx(flag);
        ctx.setFillColor(gfx::Color(0.8, 0, 0));
        ctx.fillRect({0, 0, 30, 20});
        // The file is named after the language as the list spells it, which is how a row finds its
        // flag.
        ASSERT_TRUE(flag.writePng(bundle + "/images_Ipad/CountryLanguage/" + language + ".png"));
    }
};

TEST_F(LanguagePageTest, ListsTheInstalledLanguagesWithTheCurrentOneChecked) {
    auto page = open();
    EXPECT_EQ(page->languages(), (Names{"English", "German"}));
    EXPECT_EQ(page->title(), "Language");
    EXPECT_EQ(page->tableView()->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(page->tableView()->numberOfSections(), 1);
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(ui::IndexPath{0, 1}).height(), 44);
    EXPECT_EQ(checkedRows(*page), Names{"English"});
    EXPECT_EQ(row(*page, 0)->reuseIdentifier(), "20");
    EXPECT_EQ(row(*page, 0)->textLabel()->font().size, 16);
}

TEST_F(LanguagePageTest, ThePageIsAsTallAsTheScreenLessTheBar) {
    // No window is involved: the view takes its size from the screen. A screen 480 high leaves 480
    // - 44 = 436 for the page, one 568 high leaves 524.
    ZRLanguageViewController page;
    const auto frame = page.view()->frame();
    EXPECT_EQ(frame.width(), 320);
    EXPECT_EQ(frame.height(), ui::Screen::main().bounds().height() - 44);
    ASSERT_TRUE(page.view()->backgroundColor());
    EXPECT_NEAR(page.view()->backgroundColor()->b, 0.851, 1e-9);
}

TEST_F(LanguagePageTest, TheNoteBelowTheListIsThePacksText) {
    auto page = open();
    ASSERT_NE(page->noteLabel(), nullptr);
    const ui::Label& note = *page->noteLabel();
    // The program as it ships has no address for newer packs: the note says so.
    EXPECT_EQ(note.text(), LanguageManager::shared().getText("kNoteNoPackUpdates", "More"));
    EXPECT_FALSE(note.text().empty());
    // Zero means no limit on the lines, so the text can wrap as far as it needs.
    EXPECT_EQ(note.numberOfLines(), 0);
    EXPECT_EQ(note.frame().x(), 10);
    EXPECT_EQ(note.frame().y(), 10);
    // The width leaves the same margin on both sides of the 320 wide page: 10 + 300 + 10.
    EXPECT_EQ(note.frame().width(), 300);
    // Sized to its text: more than a line, and inside the footer.
    EXPECT_GT(note.frame().height(), 2 * note.font().size);
    EXPECT_LE(note.frame().maxY(), ZRLanguageViewController::kFooterHeight);
    EXPECT_EQ(page->tableView()->rectForFooterInSection(0).height(), ZRLanguageViewController::kFooterHeight);
}

TEST_F(LanguagePageTest, ATapChoosesTheLanguageATenthOfASecondLater) {
    int changes = 0;
    auto page = open([&] {
        ++changes;
        // A handler given to the page takes over the loading of texts, so this one has to load
        // them, or the title checks below would still find English.
        LoadCurrentLanguage();
    });
    ASSERT_TRUE(host->tap(row(*page, 1)));
    // The tap alone changes nothing: the setting and the handler both wait for the delay.
    EXPECT_EQ(SettingsDictionary->getString(kSetting_Language), "English");
    EXPECT_EQ(changes, 0);

    // Advances by exactly the delay, so the choice must be made when the time is reached and not a
    // step later.
    host->advance(ZRLanguageViewController::kChoiceDelay);
    EXPECT_EQ(SettingsDictionary->getString(kSetting_Language), "German");
    EXPECT_EQ(changes, 1);
    // Each language shows by its own name.
    EXPECT_EQ(checkedRows(*page), Names{"Deutsch"});
    // The tapped row does not stay selected; the check mark is what shows the choice.
    EXPECT_FALSE(page->tableView()->indexPathForSelectedRow());
    // The page's own texts follow the new language.
    EXPECT_EQ(page->title(), "Sprache");
    EXPECT_EQ(page->noteLabel()->text(), LanguageManager::shared().getText("kNoteNoPackUpdates", "More"));
    // The comparison above would also hold if both sides were in the wrong language, so this looks
    // for a German word in the note.
    EXPECT_NE(page->noteLabel()->text().find("Sprach"), std::string::npos);
}

TEST_F(LanguagePageTest, ChoosingTheCheckedLanguageOnlyReloads) {
    int changes = 0;
    auto page = open([&] { ++changes; });
    ASSERT_TRUE(host->tap(row(*page, 0)));
    // Twice the tenth of a second the choice waits. The handler runs although the language stays
    // the same, and the check mark does not move.
    host->advance(0.2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(SettingsDictionary->getString(kSetting_Language), "English");
    EXPECT_EQ(checkedRows(*page), Names{"English"});
}

TEST_F(LanguagePageTest, WithoutAHandlerThePageReloadsTheTextsItself) {
    auto page = open();
    // Calls the choice directly, without the tap and its delay, so the new texts are there as soon
    // as it returns.
    page->didSelectItemTableView(ui::IndexPath{0, 1});
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Sprache");
    EXPECT_EQ(page->title(), "Sprache");
}

TEST_F(LanguagePageTest, AChoiceOutsideTheListChangesNothing) {
    int changes = 0;
    auto page = open([&] { ++changes; });
    // The list has rows 0 and 1 in section 0. The three paths are one row past the end, one before
    // the start, and a section that does not exist.
    for (ui::IndexPath path : {ui::IndexPath{0, 2}, ui::IndexPath{0, -1}, ui::IndexPath{1, 0}})
        page->didSelectItemTableView(path);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(SettingsDictionary->getString(kSetting_Language), "English");
}

TEST_F(LanguagePageTest, APageClosedBeforeTheDelayIsNotCalled) {
    int changes = 0;
    auto page = open([&] { ++changes; });
    ASSERT_TRUE(host->tap(row(*page, 1)));
    // The window and the local pointer both hold the page, so both must let go before it can be
    // destroyed with its choice still pending.
    host->window().setRootViewController(root);
    page.reset();
    // Five times the delay, so a pending call would have come by now.
    host->advance(0.5);
    EXPECT_EQ(changes, 0);
}

TEST_F(LanguagePageTest, DamagedListEntriesAreLeftOut) {
    foundation::Array list;
    // German goes first, so the result also shows that the page keeps the order of the list and
    // does not sort it.
    list.append(entry("German"));
    list.append(foundation::Dictionary{{"version", 3}});  // no name
    list.append(entry(""));
    list.append(entry("English"));
    writeList(list);
    EXPECT_EQ(open()->languages(), (Names{"German", "English"}));
}

// A working copy without its list (a home that cannot be written) still
// offers the bundle's languages.
TEST_F(LanguagePageTest, AMissingListShowsTheBundlesLanguages) {
    // Takes away the list but leaves the packs, so the languages shown below cannot have been read
    // from this file.
    foundation::removeItem(LanguagePackFolder() + "/" + kLanguagesListFile);
    auto page = open();
    EXPECT_EQ(page->languages(), (Names{"English", "German"}));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
}

// A row shows its own flag or none: a reused cell must not keep the flag of
// the language it showed before.
TEST_F(LanguagePageTest, RowsShowTheirOwnFlagOrNone) {
    const std::string bundle = home.str() + "/bundle";
    writeFlag(bundle, "English");
    // Set before the page opens, so its rows look for flags in the private bundle, where English
    // alone has a picture.
    ResourcePath = bundle;
    foundation::Array list;
    for (const char* name : {"English", "German", "Latin"}) list.append(entry(name));
    writeList(list);
    auto page = open();
    // Holds the page variable by reference, so after open() is called again it examines the new
    // page. A row counts as flagged when its image is not null.
    auto flagged = [&] {
        std::vector<bool> shown;
        for (int r = 0; r < 3; ++r) shown.push_back(!row(*page, r)->imageView()->image().isNull());
        return shown;
    };
    EXPECT_EQ(flagged(), (std::vector<bool>{true, false, false}));
    // Reloading hands the cells out again in another order.
    list = foundation::Array();
    for (const char* name : {"Latin", "German", "English"}) list.append(entry(name));
    writeList(list);
    // A new page is opened to take up the rewritten list; the reload after it makes the table hand
    // out its cells once more.
    page = open();
    page->tableView()->reloadData();
    host->advance(0.1);
    EXPECT_EQ(flagged(), (std::vector<bool>{false, false, true}));
    // Refreshing the texts goes through the rows too, and must leave the flags with their
    // languages.
    page->updateLanguage();
    host->advance(0.1);
    EXPECT_EQ(flagged(), (std::vector<bool>{false, false, true}));
}

// The page as the settings page shows it, for a person to look at.
TEST_F(LanguagePageTest, Snapshot) {
    for (auto [height, suffix] : {std::pair{ui::ScreenHeight::Phone480, "480"}, std::pair{ui::ScreenHeight::Phone568, "568"}}) {
        // The view tree and the old host are let go before a host with the other screen height is
        // built in their place.
        root.reset();
        host.reset();
        host::HeadlessOptions options;
        options.height = height;
        host.emplace(options);
        auto settings = std::make_shared<ui::ViewController>();
        settings->setTitle("Settings");
        // The page is pushed on top of a settings page, so the picture has the navigation bar
        // above it as in real use.
        auto nav = std::make_shared<ui::NavigationController>(settings);
        nav->navigationBar().setBarStyle(ui::BarStyle::Black);
        host->window().setRootViewController(nav);
        auto page = std::make_shared<ZRLanguageViewController>();
        nav->pushViewController(page, false);
        host->advance(0.1);
        // Runs the remaining animations to their end, so the picture shows the page at rest.
        host->finishAnimations();
        ASSERT_TRUE(host->writeSnapshot(snapshotFolder() + "/language-" + suffix + ".png"));
        // Checks that the picture was of this page: it sits in the window and fills what the bar
        // leaves, 480 - 44 = 436 in the first pass.
        EXPECT_EQ(page->view()->window(), &host->window());
        EXPECT_EQ(page->view()->frame().height(), host->window().bounds().height() - 44);
    }
}

}  // namespace
