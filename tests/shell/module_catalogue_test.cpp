/*
 * Covers the menu order file and the lists derived from it. getMenuItems reads the stored array of
 * id and states pairs, falls back to the default order when the file is absent or unusable, and
 * puts missing newer modules in front. From its result modulePages, statusStripItems and menuTiles
 * each pick the switched-on items of their own kind, keeping the order. The remaining tests look
 * up pages, names, labels and icons by id and check that unknown ids give empty or no-page
 * results.
 */
#include "shell/module_catalogue.h"

#include <gtest/gtest.h>

#include "foundation/property_list.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell_test_support.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

Array items(std::initializer_list<std::pair<int, bool>> entries) {
    Array a;
    for (auto [id, shown] : entries) a.append(Dictionary{{"id", id}, {"states", shown}});
    return a;
}

class ModuleCatalogueTest : public ShellTest {
protected:
    // Writes the file directly instead of through writeMenuItems, so a test can store lists that
    // are old or damaged. The folder has to exist before the write.
    void store(const foundation::Value& list) {
        foundation::createDirectories(foundation::appDataPath());
        ASSERT_TRUE(foundation::writePropertyList(MenuOptionsPath(), list));
    }
};

TEST_F(ModuleCatalogueTest, AFirstStartShowsTheDefaultPages) {
    const Array list = getMenuItems();
    EXPECT_EQ(modulePages(list), (std::vector<int>{12, 13, 11, 9, 0, 8, 6, 7}));
    EXPECT_EQ(statusStripItems(list), (std::vector<int>{12, 13, 11, 9, 0, 8, 6, 7}));
    EXPECT_EQ(menuTiles(list), (std::vector<int>{12, 13, 11, 9, 0, 8, 6, 7, 109, 101, 107, 200,
                                                 104, 102}));
    // The default order has more entries than tiles: 14 of the 19 show as tiles, and the other
    // five are in the list without being shown.
    EXPECT_EQ(list.size(), 19u);
    // Reading never writes the file.
    EXPECT_FALSE(foundation::fileExists(MenuOptionsPath()));
}

TEST_F(ModuleCatalogueTest, MissingNewerModulesAreInsertedAtTheFront) {
    // 12 and 13 are missing and go in front, switched on; 11 is present and keeps its place. 0 is
    // off and 100 is no page, which leaves 12, 13, 9, 11.
    store(items({{9, true}, {0, false}, {11, true}, {100, true}}));
    EXPECT_EQ(modulePages(getMenuItems()), (std::vector<int>{12, 13, 9, 11}));
    // Switched off is not the same as missing: all three are in the file, so none is inserted
    // again and a user's choice to hide them holds.
    store(items({{9, true}, {12, false}, {13, false}, {11, false}}));
    EXPECT_EQ(modulePages(getMenuItems()), (std::vector<int>{9}));
}

TEST_F(ModuleCatalogueTest, TheOrderFileRoundTrips) {
    // Contains 11, 12 and 13, so reading inserts nothing and the list can come back equal to what
    // was written, switched-off items included.
    const Array order = items({{7, true}, {12, true}, {13, false}, {11, true}, {0, true},
                               {104, true}, {1, false}});
    ASSERT_TRUE(writeMenuItems(order));
    EXPECT_EQ(getMenuItems(), order);
    EXPECT_EQ(modulePages(getMenuItems()), (std::vector<int>{7, 12, 11, 0}));
}

TEST_F(ModuleCatalogueTest, AFailedWriteKeepsTheStoredOrder) {
    const Array order = items({{11, true}, {12, true}, {13, true}, {0, true}});
    ASSERT_TRUE(writeMenuItems(order));
    // Lets the last step of the atomic write fail, the rename over the target. Until then the
    // target is untouched, so the stored order must survive.
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    EXPECT_FALSE(writeMenuItems(items({{11, true}})));
    // The hook is global and has to be taken out again, or later writes would fail as well.
    foundation::setAtomicRenameForTesting({});
    EXPECT_EQ(getMenuItems(), order);
}

TEST_F(ModuleCatalogueTest, BadFilesAndElementsAreSurvived) {
    foundation::createDirectories(foundation::appDataPath());
    foundation::writeFileAtomically(MenuOptionsPath(), std::string_view("<plist><array><dict>"));
    EXPECT_EQ(modulePages(getMenuItems()), (std::vector<int>{12, 13, 11, 9, 0, 8, 6, 7}));

    // Numbers as texts and an element without its switch (off) are read.
    Array lenient = items({{11, true}, {12, true}, {13, true}});
    lenient.append(Dictionary{{"id", 3}});
    lenient.append(Dictionary{{"id", "5"}, {"states", "1"}});
    store(lenient);
    const Array list = getMenuItems();
    // The three newer modules are present, so nothing is inserted and 3 + 2 elements stay 5.
    // Element 3 remains in the list but is off, so it gives no page.
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(modulePages(list), (std::vector<int>{11, 12, 13, 5}));

    // Mended: an element the order cannot use was left out without a word,
    // and the order written without it. The file cannot be used whole: it
    // is kept aside as it was, and the first start's order is shown.
    const Dictionary unusable[] = {Dictionary{{"states", true}}, Dictionary{{"id", "six"}, {"states", true}}};
    for (const Dictionary& element : unusable) {
        Array odd = items({{11, true}, {12, true}, {13, true}});
        odd.append(element);
        store(odd);
        // Read before getMenuItems runs, because that call is what sets the damaged file aside.
        const auto bytes = foundation::readFileBytes(MenuOptionsPath());
        EXPECT_EQ(modulePages(getMenuItems()), (std::vector<int>{12, 13, 11, 9, 0, 8, 6, 7}));
        const auto copies = foundation::damagedCopiesOf(MenuOptionsPath());
        ASSERT_FALSE(copies.empty());
        // Each round leaves a copy, so the last one is compared with the bytes of this round.
        EXPECT_EQ(foundation::readFileBytes(copies.back()), bytes);
    }
}

TEST_F(ModuleCatalogueTest, DerivedListsKeepTheirOwnKindsOfItem) {
    // One list goes through all three filters. 99 belongs to the strip and the tiles but is no
    // page, 100 and 200 are tiles only, and the unknown -4 passes everywhere. 0 is off and appears
    // nowhere.
    const Array list = items({{100, true}, {10, true}, {0, false}, {3, true}, {99, true},
                              {200, true}, {-4, true}});
    // Utility items never become pages; 10 does (without a controller).
    EXPECT_EQ(modulePages(list), (std::vector<int>{10, 3, -4}));
    EXPECT_EQ(statusStripItems(list), (std::vector<int>{10, 3, 99, -4}));
    EXPECT_EQ(menuTiles(list), (std::vector<int>{100, 10, 3, 99, 200, -4}));
    EXPECT_TRUE(modulePages(items({{0, false}, {9, false}})).empty());
}

TEST(ModulePages, IndexesOutsideTheListGiveNoPage) {
    const std::vector<int> pages = {12, 13, 11, 9, 12};
    EXPECT_EQ(pageIndexOfModule(pages, 9), 3);
    EXPECT_EQ(pageIndexOfModule(pages, 12), 0);  // the first match
    EXPECT_EQ(pageIndexOfModule(pages, 0), kNoPage);
    EXPECT_EQ(moduleOfPage(pages, 2), 11);
    // Five pages make 0 to 4 the valid indexes, so 5 is the first one outside. kNoPage is among
    // the inputs, which lets the result of a failed lookup be passed straight on.
    for (int index : {-1, 5, 6, kNoPage, INT_MIN}) EXPECT_EQ(moduleOfPage(pages, index), kNoPage);
    EXPECT_EQ(moduleOfPage({}, 0), kNoPage);
}

// Module ids are table keys, never array indexes: any id is safe.
TEST(ModuleTable, QuickHelpAndNamesForEveryId) {
    for (int id : {0, 1, 3, 4, 5, 6, 7, 9, 11}) EXPECT_TRUE(ModuleHasQuickHelp(id)) << id;
    for (int id : {2, 8, 10, 12, 13, 14, -1, 100, kNoPage, INT_MIN})
        EXPECT_FALSE(ModuleHasQuickHelp(id)) << id;
    EXPECT_EQ(ModuleName(13), "Biorhythm");
    EXPECT_EQ(ModuleName(10), "");
    EXPECT_EQ(ModuleName(kNoPage), "");
    EXPECT_TRUE(IsModuleId(0));
    // The ids have a gap: 10 lies between valid ones but is no module, has no name and no quick
    // help, although it can appear among the pages.
    EXPECT_FALSE(IsModuleId(10));
    EXPECT_FALSE(IsModuleId(14));
}

class CatalogueTextTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SeedLanguagePacks();
        LoadSettings();
        LoadCurrentLanguage();
    }
};

TEST_F(CatalogueTextTest, EveryItemHasItsLabelAndIcons) {
    struct Case {
        int id;
        const char* label;
        const char* normal;
        const char* pressed;
        bool release;
    };
    // An item without a pressed image gets a single blank, not an empty text. The release flag
    // does not follow from that: 200 has a pressed image and still sets it. Ids without an entry
    // get an empty label and normal icon, the blank and the flag set.
    for (const Case& c : {
             Case{0, "Scientific", "images/menu/menu_scientific.png",
                  "images/menu/menu_scientific_press.png", false},
             Case{7, "Date & Time", "images/menu/menu_date_time.png",
                  "images/menu/menu_date_time_press.png", false},
             Case{12, "Periodic Table", "images/menu/menu_periodic.png",
                  "images/menu/menu_periodic_press.png", false},
             Case{100, "Settings", "images/menu/menu_settings.png", " ", true},
             Case{105, "Tell Friends", "images/menu/Tell_fiends.png", " ", true},
             Case{200, "Share", "images/menu/menu_share.png", "images/menu/menu_share_press.png",
                  true},
             Case{10, "", "", " ", true},
             Case{106, "", "", " ", true},
             Case{-7, "", "", " ", true},
         }) {
        const Dictionary info = getTextandImage(c.id);
        EXPECT_EQ(info.getString(MenuNameKey), c.label) << c.id;
        EXPECT_EQ(info.getString(MenuImgStateNormal), c.normal) << c.id;
        EXPECT_EQ(info.getString(MenuImgStatePress), c.pressed) << c.id;
        EXPECT_EQ(info.getBool(MenuStateRelease), c.release) << c.id;
    }
}

TEST_F(CatalogueTextTest, MissingTextsShowEmptyExceptTwoDefaults) {
    // With no pack file the texts are missing. Only 12 and 13 have a built-in English name to fall
    // back on; the German check below shows that a loaded pack takes precedence over it.
    LanguageManager::shared().loadLanguage(home.str() + "/no-pack.plist");
    EXPECT_EQ(getTextandImage(0).getString(MenuNameKey), "");
    EXPECT_EQ(getTextandImage(12).getString(MenuNameKey), "Periodic Table");
    EXPECT_EQ(getTextandImage(13).getString(MenuNameKey), "Biorhythm");

    SettingsDictionary->set("Setting_Language", "German");
    LoadCurrentLanguage();
    EXPECT_EQ(getTextandImage(12).getString(MenuNameKey), "Periodensystem");
}

}  // namespace
