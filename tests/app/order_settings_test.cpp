// The module order page and the settings page with its sound and skin pages.
#include <gtest/gtest.h>

#include <cmath>

#include "app/menu_view_controller.h"
#include "app/module_order_controller.h"
#include "app/settings_controller.h"
#include "app/sound_skin_pages.h"
#include "shell_ui/language_view_controller.h"
#include "app_test_support.h"
#include "foundation/background_saves.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "shell/app_notifications.h"
#include "shell/audio_fx.h"
#include "shell/settings_store.h"
#include "ui/navigation_controller.h"

namespace {

// Puts the order page straight on the window, with no settings page or navigation controller
// around it. A test calls launch() first, then showOrderPage(), and keeps the returned pointer for
// as long as it uses the page.
class OrderPageTest : public AppTest {
protected:
    // A fresh order page on the window, laid out.
    std::shared_ptr<ModuleOrderController> showOrderPage() {
        auto page = std::make_shared<ModuleOrderController>();
        page->view()->setFrame(host->window().bounds());
        host->window().addSubview(page->view());
        // The frame is rendered here so that the table has laid out its rows before a test asks
        // for a cell.
        host->window().renderFrame();
        return page;
    }
    // Scrolls the row to the middle and renders first, because the table may hold no cell for a
    // row out of sight. Gives nullptr when there is no cell or its accessory view is not a switch.
    // Look the switch up again after a change rather than keep the old pointer.
    ui::Switch* switchAt(ModuleOrderController& page, int row) {
        page.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle,
                                                 false);
        host->window().renderFrame();
        ui::TableViewCell* cell = page.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        return cell ? dynamic_cast<ui::Switch*>(cell->accessoryView()) : nullptr;
    }
    // Sets the switch and then calls the page's handler directly with it, in place of a tap. The
    // ASSERT leaves this helper alone when it fails; the calling test runs on.
    void flip(ModuleOrderController& page, int row, bool on) {
        ui::Switch* toggle = switchAt(page, row);
        ASSERT_NE(toggle, nullptr) << "row " << row;
        toggle->setOn(on);
        page.switchOnOffShowQuickBtn(*toggle);
    }
    // Reads the page's own item, not the switch, so a test can check what the page holds apart
    // from what the row draws. Rows count from 0, and at() throws for a row past the end.
    static bool shown(const ModuleOrderController& page, int row) {
        return page.items().at(static_cast<size_t>(row)).asDictionary()->getBool("states");
    }
};

// The rule counts the first ten rows alone: item 3 is also on here, but it sits in row 11, so it
// does not free Basic to be switched off.
TEST_F(OrderPageTest, TheLastShownModuleOfTheFirstTenRowsStaysOn) {
    // Only Basic (row 1) is on among the first ten rows.
    writeOrder({{12, false}, {9, true}, {13, false}, {11, false}, {0, false}, {8, false}, {6, false}, {7, false},
                {1, false}, {5, false}, {2, false}, {3, true}, {4, false}, {109, true}, {101, true}});
    launch();
    // Cleared after the launch, so that the check further down sees a flag raised by what the page
    // did and not by an earlier test.
    ModuleOrderChanged = false;
    auto page = showOrderPage();
    flip(*page, 1, false);
    EXPECT_TRUE(shown(*page, 1));
    EXPECT_TRUE(switchAt(*page, 1)->isOn());  // snapped back
    EXPECT_TRUE(ModuleOrderChanged);          // even a refused change counts
    // Rows from the eleventh on can always be switched off.
    flip(*page, 11, false);
    EXPECT_FALSE(shown(*page, 11));
    // With a second module on, Basic may go.
    flip(*page, 4, true);
    // Rows 1 and 4 are both on now, so switching row 1 off still leaves one module among the first
    // ten.
    flip(*page, 1, false);
    EXPECT_FALSE(shown(*page, 1));
    EXPECT_TRUE(shown(*page, 4));
}

TEST_F(OrderPageTest, ModulesCanOnlyBeDroppedWithinTheFirstTenRows) {
    launch();
    auto page = showOrderPage();
    ui::TableView& table = *page->tableView();
    struct Case {
        int proposed, target;
    };
    // The target is the proposed row held to at most 9, the tenth row counted from 0: 3 and 9 pass
    // as they are, 10 and 15 both become 9. The moved row is 12 each time, so the limit also holds
    // for a row that starts below the tenth.
    for (const Case& c : {Case{3, 3}, Case{9, 9}, Case{10, 9}, Case{15, 9}})
        EXPECT_EQ(page->targetIndexPathForMoveFromRowAtIndexPath(table, ui::IndexPath::forRow(12, 0),
                                                                 ui::IndexPath::forRow(c.proposed, 0))
                      .row,
                  c.target);
    // Utility rows stay where they are; modules move.
    EXPECT_FALSE(page->canMoveRowAtIndexPath(table, ui::IndexPath::forRow(page->rowOfItem(kMenuQuickHelp), 0)));
    EXPECT_TRUE(page->canMoveRowAtIndexPath(table, ui::IndexPath::forRow(page->rowOfItem(4), 0)));
    // Lowered again just before the move, so that the flag checked after it can be put down to
    // changeRow.
    ModuleOrderChanged = false;
    page->changeRow(page->rowOfItem(4), 0);
    EXPECT_EQ(page->rowOfItem(4), 0);
    EXPECT_TRUE(ModuleOrderChanged);
    page->changeRow(0, 99);  // outside the list: nothing
    EXPECT_EQ(page->rowOfItem(4), 0);
}

// Saves once for a file to compare with, makes both ways of writing fail, then saves again with
// the real rename back.
TEST_F(OrderPageTest, TheOrderFileIsWrittenAtomically) {
    launch();
    auto page = showOrderPage();
    ASSERT_TRUE(page->reOrder());
    const auto before = foundation::readFileText(MenuOptionsPath());
    // Every rename refused, as a full or read-only disk would: neither the
    // move's own write (handed to the disk worker, waited for) nor the
    // page's save replaces the old file, which stays whole.
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    page->changeRow(page->rowOfItem(4), 0);
    // The wait has to come before the real rename is put back. Otherwise the worker could still
    // write the move later, with a rename that works, and the comparison would depend on timing.
    foundation::finishBackgroundSaves();
    // An EXPECT and not an ASSERT: the test must go on to the next line even when this fails, or
    // the refusing rename would stay in place for the tests after it.
    EXPECT_FALSE(page->reOrder());
    foundation::setAtomicRenameForTesting(nullptr);
    EXPECT_EQ(foundation::readFileText(MenuOptionsPath()), before);  // the old file whole
    // The page still holds the move after the refused save, so saving again is enough to write
    // item 4 as the first entry.
    ASSERT_TRUE(page->reOrder());
    auto written = foundation::readArray(MenuOptionsPath());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->at(0).asDictionary()->getInt("id"), 4);
}

// Reaches the settings page the way a user does, through the menu, so the pager, the menu and the
// navigation controller take part. launch() must have run before openSettings().
class SettingsPageTest : public AppTest {
protected:
    // The menu's animation is run to its end before an item is picked, and the page's own before
    // it is used. The reference is to the menu's settings controller, and a second call in one
    // session can give the same page again.
    ZRSettingsController& openSettings() {
        pager().pressMenu();
        host->finishAnimations();
        pager().menuViewController()->didSelItemMenuAtIndex(kMenuSettings);
        host->finishAnimations();
        host->window().renderFrame();
        return *pager().menuViewController()->settingsController();
    }
};

// The handlers are called with controls made here, so they must take the value from the control
// passed in. The expected values are built as int, string or bool on purpose, because the stored
// type is part of what is tested.
TEST_F(SettingsPageTest, EachControlStoresItsSettingWithItsType) {
    launch();
    ZRSettingsController& settings = openSettings();
    foundation::Dictionary& s = *SettingsDictionary;

    ui::Slider slider;
    slider.setMinimumValue(0);
    slider.setMaximumValue(32);
    // The fraction is cut off, not rounded: 31.7 is stored as 31, not 32. Both ends of the range,
    // 0 and 32, are stored unchanged.
    for (auto [value, stored] : {std::pair{31.7, 31}, {0.0, 0}, {32.0, 32}}) {
        slider.setValue(value);
        settings.sliderAction(slider);
        EXPECT_EQ(s.get(kSetting_DecimalDigitsInFix), foundation::Value(stored));
    }
    // The same slider now runs from 8 to 32, the range of the maximum length, and 8.9 is cut to 8.
    slider.setMinimumValue(8);
    slider.setValue(8.9);
    settings.sliderAction2(slider);
    EXPECT_EQ(s.get(kSetting_MaxLengthOfScientificResult), foundation::Value(8));

    ui::SegmentedControl segments({"Europa", "USA", "France"});
    segments.setSelectedSegmentIndex(2);
    settings.changeOutputMode(segments);
    EXPECT_EQ(s.get(kSetting_OutputMode), foundation::Value(2));
    segments.setSelectedSegmentIndex(0);
    settings.changeFraction(segments);
    EXPECT_EQ(s.get(kSetting_FractionDenominator), foundation::Value(0));

    ui::Switch toggle;
    toggle.setOn(false);
    settings.changeSoundState(toggle);
    // This setting is kept as the string "0" or "1", unlike the two switches below, which are
    // stored as bool. KeySoundOn must follow within the same call.
    EXPECT_EQ(s.get(kSetting_EnablePlaySound), foundation::Value("0"));
    EXPECT_FALSE(KeySoundOn);
    toggle.setOn(true);
    settings.changeSoundState(toggle);
    EXPECT_EQ(s.get(kSetting_EnablePlaySound), foundation::Value("1"));
    EXPECT_TRUE(KeySoundOn);
    toggle.setOn(false);
    settings.switchOnOffHelp(toggle);
    EXPECT_EQ(s.get(kSetting_EnableVisualFunctionHelp), foundation::Value(false));
    // Besides storing the setting, switching this off takes effect at once: the pages can no
    // longer be scrolled and the status bar shows its locked image.
    settings.switchOnOffShowQuickBtn(toggle);
    EXPECT_EQ(s.get(kSetting_OnOffQuickSelFuntion), foundation::Value(false));
    EXPECT_FALSE(pager().pagingScrollView()->isScrollEnabled());
    EXPECT_TRUE(pager().statusBar()->showsLockedImage());
}

TEST_F(SettingsPageTest, RowsShowTheStoredValues) {
    launch();
    SettingsDictionary->set(kSetting_OutputMode, 7);  // outside 0..2: shows Europa, stays 7
    SettingsDictionary->set(kSetting_EnablePlaySound, "yes");
    ZRSettingsController& settings = openSettings();
    // The rows are rebuilt from the dictionary, so what they show comes from the odd values stored
    // above.
    settings.tableView()->reloadData();
    host->window().renderFrame();
    ui::TableView& table = *settings.tableView();
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(3, 1), ui::TableViewScrollPosition::Top, false);
    host->window().renderFrame();
    ui::TableViewCell* output = table.cellForRowAtIndexPath(ui::IndexPath::forRow(3, 1));
    ASSERT_NE(output, nullptr);
    ui::SegmentedControl* segments = nullptr;
    // The control is found by its type among the row's subviews. Without one the pointer stays
    // null and the ASSERT below ends the test.
    for (const auto& v : output->contentView()->subviews())
        if (auto* found = dynamic_cast<ui::SegmentedControl*>(v.get())) segments = found;
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    // Showing the row must not write the substitute back: the segment reads 0 while the dictionary
    // keeps 7.
    EXPECT_EQ(SettingsDictionary->getInt(kSetting_OutputMode), 7);
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 3), ui::TableViewScrollPosition::Top, false);
    host->window().renderFrame();
    ui::TableViewCell* sound = table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 3));
    ASSERT_NE(sound, nullptr);
    auto* toggle = dynamic_cast<ui::Switch*>(sound->accessoryView());
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());  // "yes" is not 1
}

// Mended: a stored 9999 decimals showed "9…" and a maximum length of -5 showed "-5".
TEST_F(SettingsPageTest, OutOfRangeValuesShowAsTheNearestOneTheSliderTakes) {
    launch();
    struct Case {
        // Wider than 32 bits, so that a stored value no int can hold can be tried as well.
        long long decimals, maxLength;
        const char* shownDecimals;
        const char* shownMaxLength;
    };
    // Decimals are held to 0..32 and the maximum length to 8..32. The value 4000000000 must be
    // limited before it is narrowed: as a signed 32-bit number it would be -294967296 and show as
    // 8 instead of 32. The last case, 12 and 20, lies inside both ranges and is shown unchanged.
    for (const Case& c : {Case{9999, -5, "32", "8"}, Case{-3, 4000000000LL, "0", "32"}, Case{12, 20, "12", "20"}}) {
        SettingsDictionary->set(kSetting_DecimalDigitsInFix, c.decimals);
        SettingsDictionary->set(kSetting_MaxLengthOfScientificResult, c.maxLength);
        ZRSettingsController& settings = openSettings();
        settings.tableView()->reloadData();
        host->window().renderFrame();
        for (auto [row, shown] : {std::pair{1, c.shownDecimals}, std::pair{2, c.shownMaxLength}}) {
            ui::TableViewCell* cell = settings.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 1));
            ASSERT_NE(cell, nullptr);
            auto* value = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(102));
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->text(), shown) << "row " << row << " stored " << c.decimals << "/" << c.maxLength;
        }
        // Closed and run to its end, so that the next case goes through the menu from the same
        // starting point.
        settings.close();
        host->finishAnimations();
    }
}

// Mended: ten wheel steps over the settings page moved it by 0 points; and
// Escape did not leave it.
TEST_F(SettingsPageTest, TheWheelScrollsThePageAndEscapeLeavesIt) {
    launch();
    ZRSettingsController& settings = openSettings();
    host->advance(0.5);  // the page has slid in and the window takes input again
    ui::TableView& table = *settings.tableView();
    int taken = 0;
    for (int step = 0; step < 10; ++step) {
        // The result says whether the window took the step, so the sum counts the steps taken.
        taken += host->window().sendScrollWheel({160, 300}, {0, ui::ScrollView::kWheelStep});
        host->advance(0.05);
    }
    host->advance(0.5);
    // The page ends before ten steps: it rests at its bottom, and the steps
    // past it are not taken.
    const double bottom = table.maximumContentOffset().y;
    // With nothing to scroll, the offset check below would hold at 0 without the wheel having
    // moved anything.
    ASSERT_GT(bottom, 0);
    EXPECT_DOUBLE_EQ(table.contentOffset().y, std::min(bottom, 10 * ui::ScrollView::kWheelStep));
    // A step cut short by the bottom still counts as taken, hence the rounding up. With steps of
    // 40 and a bottom at 130, say, 130 / 40 = 3.25 gives 4 steps taken and 6 refused.
    EXPECT_EQ(taken, static_cast<int>(std::ceil(std::min(bottom, 400.0) / ui::ScrollView::kWheelStep)));
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    // Passes when the view is unloaded or is on no window. isViewLoaded() is asked first, so
    // view() is called on a loaded view alone.
    EXPECT_FALSE(settings.isViewLoaded() && settings.view()->window());
}

// Every row's title starts at one indent, and the segmented controls keep
// the same margin from the row's right edge.
TEST_F(SettingsPageTest, RowTitlesShareOneIndentAndControlsKeepTheInset) {
    launch();
    ZRSettingsController& settings = openSettings();
    ui::TableView& table = *settings.tableView();
    // Positions are compared in window coordinates, since the title and the controls may sit in
    // different parent views.
    auto windowX = [](ui::View& v) { return v.convertRect(v.bounds(), nullptr).x(); };
    auto windowMaxX = [](ui::View& v) { return v.convertRect(v.bounds(), nullptr).maxX(); };
    std::vector<double> titleStarts;
    for (int row = 0; row < 5; ++row) {
        const ui::IndexPath path = ui::IndexPath::forRow(row, 1);
        table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Top, false);
        host->window().renderFrame();
        ui::TableViewCell* cell = table.cellForRowAtIndexPath(path);
        ASSERT_NE(cell, nullptr);
        ui::View* title = cell->contentView()->viewWithTag(101);
        // Rows without a view tagged 101 carry their title in the cell's own text label.
        if (!title) title = cell->textLabel();
        titleStarts.push_back(windowX(*title));
        for (const auto& v : cell->contentView()->subviews()) {
            if (auto* segments = dynamic_cast<ui::SegmentedControl*>(v.get())) {
                // The gap on the right of the control must equal the title's indent on the left,
                // so the expected value is measured from the same row and not written as a number.
                EXPECT_DOUBLE_EQ(windowMaxX(*cell->contentView()) - windowMaxX(*segments),
                                 windowX(*title) - windowX(*cell->contentView()))
                    << "row " << row;
            }
        }
    }
    for (double x : titleStarts) EXPECT_DOUBLE_EQ(x, titleStarts.front());
}

TEST_F(SettingsPageTest, ClosingPostsTheSettingChangeAndTheOrderChangeOnlyWhenThereWasOne) {
    launch();
    int ledPosts = 0, orderPosts = 0;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    auto led = centre.addObserver(nullptr, kNotifyUpdateLEDSettingChanged, [&](const auto&) { ++ledPosts; });
    auto order = centre.addObserver(nullptr, kUpdateStatusBar, [&](const auto&) { ++orderPosts; });
    // Without this, a flag left raised by an earlier test could make the first close post an order
    // change.
    ModuleOrderChanged = false;
    ZRSettingsController& settings = openSettings();
    settings.close();
    host->finishAnimations();
    // Closing posts the settings change even though nothing was changed; the order change is
    // posted when there was one.
    EXPECT_EQ(ledPosts, 1);
    EXPECT_EQ(orderPosts, 0);
    EXPECT_EQ(settings.navController()->view()->superview(), nullptr);

    // Through the order page: switch the tip calculator off, come back, close.
    openSettings();
    settings.didSelectRowAtIndexPath(*settings.tableView(), ui::IndexPath::forRow(0, 0));
    host->finishAnimations();
    ModuleOrderController* page = settings.moduleOrderPage();
    ASSERT_NE(page, nullptr);
    host->window().renderFrame();
    const int tipRow = page->rowOfItem(8);
    ui::TableViewCell* cell = page->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(tipRow, 0));
    ASSERT_NE(cell, nullptr);
    auto* toggle = dynamic_cast<ui::Switch*>(cell->accessoryView());
    toggle->setOn(false);
    // setOn() is followed by a direct call of the handler, as in the order page tests, to stand in
    // for the tap.
    page->switchOnOffShowQuickBtn(*toggle);
    settings.navController()->popViewControllerAnimated(true);
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_EQ(settings.moduleOrderPage(), nullptr);  // released when the settings page shows again
    EXPECT_TRUE(foundation::fileExists(MenuOptionsPath()));  // saved as it disappeared
    // Applied as the order page is left, not only when settings close.
    EXPECT_EQ(pager().pages(), (std::vector<int>{12, 13, 11, 9, 0, 6, 7}));
    // The order change was posted on leaving the order page, so the close that follows must not
    // post it a second time.
    EXPECT_EQ(orderPosts, 1);
    settings.close();
    // Checked without running the animations: the post is made within close(), not at the end of
    // the slide.
    EXPECT_EQ(ledPosts, 2);
    EXPECT_EQ(orderPosts, 1);
    EXPECT_FALSE(ModuleOrderChanged);
    EXPECT_EQ(pager().pages(), (std::vector<int>{12, 13, 11, 9, 0, 6, 7}));
}

// Mended: the page took the output mode only when it built its view, so a
// second change in one session made the modules regroup from a wrong mode.
TEST_F(SettingsPageTest, ASecondOutputModeChangeRegroupsFromTheModeInForce) {
    launch();
    SettingsDictionary->set(kSetting_OutputMode, 1);
    // The stored and the recorded mode start out equal, as if mode 1 were in force with no change
    // pending.
    RecordedOutputMode = 1;
    std::vector<std::pair<int, int>> seen;  // (recorded, current) as the modules see them
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        nullptr, kNotifyUpdateLEDSettingChanged, [&](const auto&) {
            // Runs while the notification is being posted, so it sees the recorded mode before it
            // catches up with the new one. Modules need that pair to know which grouping to undo.
            seen.push_back({RecordedOutputMode, static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode))});
        });
    ui::SegmentedControl segments({"Europa", "USA", "France"});
    ZRSettingsController& settings = openSettings();
    segments.setSelectedSegmentIndex(0);
    settings.changeOutputMode(segments);
    settings.close();
    openSettings();  // the same page again: its view is not built anew
    segments.setSelectedSegmentIndex(2);
    settings.changeOutputMode(segments);
    settings.close();
    // The first change goes from 1 to 0. The second must start from 0: had the recorded mode
    // stayed at 1, the second pair would be {1, 2}.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {0, 2}}));
    EXPECT_EQ(RecordedOutputMode, 2);
}

TEST_F(SettingsPageTest, TheSoundPagePlaysAndStoresTheChoiceEvenWithKeySoundsOff) {
    launch();
    ZRSettingsController& settings = openSettings();
    // Relies on a new switch being off, so key sounds are off for the rest of the test.
    ui::Switch off;
    settings.changeSoundState(off);
    settings.didSelectRowAtIndexPath(*settings.tableView(), ui::IndexPath::forRow(1, 3));
    host->finishAnimations();
    ZRSoundSettingViewController* sound = settings.soundPage();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->title(), "Select Sound");
    // Drops what was recorded while the page was opened, so that the counts below start with the
    // choice.
    sounds->clearEvents();
    sound->didSelectRowAtIndexPath(*sound->tableView(), ui::IndexPath::forRow(6, 0));
    EXPECT_TRUE(sounds->plays().empty());  // 0.1 s later
    // Goes past the 0.1 s delay. Row 6, counted from 0, is the seventh sound, hence "Sound 07".
    host->advance(0.15);
    EXPECT_EQ(SettingsDictionary->getString(kSetting_SoundFileName), "Sound 07.wav");
    // The user sees the sound's name, not its file's.
    ui::TableViewCell* chosen = sound->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(6, 0));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->textLabel()->text(), "Sound 07");
    ASSERT_EQ(sounds->plays().size(), 1u);
    EXPECT_NE(sounds->plays()[0].find("Sounds/Sound 07.wav"), std::string::npos);
    // The loaded key click must change along with the setting, or the keys would keep the former
    // sound.
    ASSERT_TRUE(KeyClickSound);
    EXPECT_NE(KeyClickSound->path().find("Sound 07.wav"), std::string::npos);
}

TEST_F(SettingsPageTest, TheSkinPageAppliesTheChoiceAndMarksEveryModule) {
    launch();
    ZRSettingsController& settings = openSettings();
    settings.didSelectRowAtIndexPath(*settings.tableView(), ui::IndexPath::forRow(0, 2));
    host->finishAnimations();
    ZRSkinSettingViewController* skins = settings.skinPage();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->skins(), (std::vector<std::string>{"Default", "Black", "Leather", "Wood"}));
    log->clear();
    skins->didSelectItemTableView(ui::IndexPath::forRow(1, 0));
    host->advance(0.1);
    // The choice has to arrive in three places that must agree: the skin dictionary in use, the
    // settings, and the skin file on disk.
    EXPECT_EQ(GetSkinName(SkinDictionary), "Black");
    EXPECT_EQ(SettingsDictionary->getString(kSetting_Skin), "Black");
    EXPECT_NE(SkinDictionary->getString(SKIN_PATH_KEY).find("skins/Black"), std::string::npos);
    auto saved = foundation::readDictionary(foundation::appDataPath() + "/skinSettings.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getString(SKIN_KEY), "Black");
    // Basic alone is updated at once. The others are marked stale instead, as the check on 0
    // shows, so the log holds a single entry.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"Basic.updateSkin"}));
    EXPECT_TRUE(pager().isSkinStale(0));
    // The skin in use again: still saved, still every module marked.
    log->clear();
    skins->didSelectItemTableView(ui::IndexPath::forRow(1, 0));
    host->advance(0.1);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"Basic.updateSkin"}));
}

TEST_F(SettingsPageTest, TheLanguageRowOpensTheLanguagePageWhoseChoiceRenamesEveryScreen) {
    launch();
    ZRSettingsController& settings = openSettings();
    settings.didSelectRowAtIndexPath(*settings.tableView(), ui::IndexPath::forRow(0, ZRSettingsController::kSectionLanguage));
    host->finishAnimations();
    ZRLanguageViewController* languages = settings.languagePage();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(settings.navController()->topViewController(), static_cast<ui::ViewController*>(languages));
    const auto& names = languages->languages();
    // The row is looked up by name, so the test does not depend on where German stands in the
    // list.
    const auto german = std::find(names.begin(), names.end(), "German");
    ASSERT_NE(german, names.end());
    languages->didSelectItemTableView(ui::IndexPath::forRow(static_cast<int>(german - names.begin()), 0));
    host->advance(0.2);
    EXPECT_EQ(SettingsDictionary->getString(kSetting_Language), "German");
    // The settings page is still open beneath the language page, so its title must change without
    // being opened again. The module names in the status bar must follow too.
    EXPECT_EQ(settings.title(), "Einstellungen");
    const auto& strip = pager().statusBar()->names();
    EXPECT_NE(std::find(strip.begin(), strip.end(), "Wissenschaftlich"), strip.end());
}

}  // namespace
