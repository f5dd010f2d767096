/*
 * Checks the lookup of texts, the seeding of the cached language packs from the bundle and the
 * repair of single cached files. SeedLanguagePacks comes first and LoadSettings fills
 * SettingsDictionary; LoadCurrentLanguage then loads the pack of the chosen language into
 * LanguageManager::shared(), mending the cached file or falling back to English or to the bundle
 * where it must. Tests that need a certain version build a small bundle and point ResourcePath at
 * it, while the others use the real one with English and German. The marker text under "kLanguage"
 * shows which copy was read.
 */
#include "shell/language_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "shell/settings_store.h"
#include "shell_test_support.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

class LanguageManagerTest : public ShellTest {
protected:
    // Each call writes to the same path, so a test has one such pack at a time.
    std::string writePack(const Dictionary& pack) {
        const std::string path = home.str() + "/pack.plist";
        EXPECT_TRUE(foundation::writePropertyList(path, pack));
        return path;
    }
    // A bundle of our own, so versions can be chosen.
    void makeBundle(long long version) {
        // From here on seeding and repair read from this bundle, so makeBundle has to run before
        // SeedLanguagePacks.
        ResourcePath = home.str() + "/bundle";
        const std::string folder = ResourcePath + "/languages";
        foundation::createDirectories(folder);
        foundation::writePropertyList(folder + "/languages_config.plist",
                                      Dictionary{{"version", version}});
        foundation::writePropertyList(folder + "/languages.plist",
                                      Array{Dictionary{{"name", "English"}, {"version", version}}});
        foundation::writePropertyList(folder + "/English.plist",
                                      Dictionary{{"Settings", Dictionary{{"kLanguage", "bundled"}}}});
    }
    // Writes no languages.plist, and yet the tests expect a current cache to stay: one missing
    // file does not cost the whole folder.
    void makeCache(long long version, const char* marker) {
        const std::string folder = LanguagePackFolder();
        foundation::createDirectories(folder);
        foundation::writePropertyList(folder + "/languages_config.plist",
                                      Dictionary{{"version", version}});
        foundation::writePropertyList(folder + "/English.plist",
                                      Dictionary{{"Settings", Dictionary{{"kLanguage", marker}}}});
        // The bundle has no such pack, so it is gone after a replacement of the whole folder and
        // still there otherwise.
        foundation::writePropertyList(folder + "/Klingon.plist", Dictionary{});
    }
    // Uses a manager of its own, so the file is read afresh on each call and the shared manager
    // keeps its texts.
    std::string cachedEnglishText() {
        LanguageManager manager;
        manager.loadLanguage(LanguagePackPath("English"));
        return manager.getText("kLanguage", "Settings");
    }
};

TEST_F(LanguageManagerTest, LookupsFallBackToEmptyOrTheDefault) {
    LanguageManager texts;
    // One proper text and two wrong shapes: a number where a text belongs, and a text where a
    // module belongs. Both must act like a missing key.
    texts.loadLanguage(writePack(Dictionary{
        {"Settings", Dictionary{{"kLanguage", "Language"}, {"kNumber", 3}}},
        {"More", "not a dictionary"},
    }));
    EXPECT_TRUE(texts.hasPack());
    EXPECT_EQ(texts.getText("kLanguage", "Settings"), "Language");
    EXPECT_EQ(texts.getText("kLanguage", "Settings", "Default"), "Language");
    EXPECT_EQ(texts.getText("kMissing", "Settings"), "");
    EXPECT_EQ(texts.getText("kMissing", "Settings", "Default"), "Default");
    EXPECT_EQ(texts.getText("kLanguage", "NoSuchModule"), "");
    EXPECT_EQ(texts.getText("kLanguage", "NoSuchModule", "Language"), "Language");
    EXPECT_EQ(texts.getText("kNote", "More", "Note"), "Note");
    EXPECT_EQ(texts.getText("kNumber", "Settings", "not a text"), "not a text");
    EXPECT_EQ(texts.getText(LanguageText{"kLanguage", "Settings"}), "Language");
}

TEST_F(LanguageManagerTest, AnUnreadablePackLeavesNoTexts) {
    LanguageManager texts;
    // A good pack is loaded first, to show that a failed load drops the old texts instead of
    // keeping them.
    texts.loadLanguage(writePack(Dictionary{{"Settings", Dictionary{{"kLanguage", "Language"}}}}));
    texts.loadLanguage(home.str() + "/missing.plist");
    EXPECT_FALSE(texts.hasPack());
    EXPECT_EQ(texts.getText("kLanguage", "Settings"), "");
}

TEST_F(LanguageManagerTest, SeedingCopiesTheBundleWhenNothingIsCached) {
    makeBundle(4);
    SeedLanguagePacks();
    EXPECT_EQ(LanguageConfigVersion(LanguagePackFolder()), 4);
    EXPECT_EQ(cachedEnglishText(), "bundled");
    EXPECT_EQ(InstalledLanguageNames(), std::vector<std::string>{"English"});
}

TEST_F(LanguageManagerTest, SeedingReplacesOnlyAnOlderCache) {
    struct Case {
        long long cached;
        bool replaced;
    };
    // Against the bundle's 4, a cached 3 is older and is replaced, while 4 and 5 stay. The 0
    // stands for a cache without a version file, which counts as older too.
    for (const Case& c : {Case{3, true}, Case{4, false}, Case{5, false}, Case{0, true}}) {
        // Without this, the files of the round before would still be in the folder.
        foundation::removeItem(LanguagePackFolder());
        makeBundle(4);
        makeCache(c.cached, "cached");
        if (c.cached == 0) foundation::removeItem(LanguagePackFolder() + "/languages_config.plist");
        SeedLanguagePacks();
        EXPECT_EQ(cachedEnglishText(), c.replaced ? "bundled" : "cached") << "cached " << c.cached;
        // Replacing drops the whole cached folder, downloads included.
        EXPECT_EQ(foundation::fileExists(LanguagePackPath("Klingon")), !c.replaced);
    }
}

TEST_F(LanguageManagerTest, ACopyCutShortByACrashIsNeverTakenForTheCache) {
    makeBundle(4);
    const std::filesystem::path cache = LanguagePackFolder();
    // What a crash in the middle of the first copy leaves: a hidden folder
    // holding part of the bundle, and no cache under the real name.
    const std::filesystem::path leftover = cache.parent_path() / ("." + cache.filename().string() + ".seed-Ab12Cd");
    ASSERT_TRUE(foundation::createDirectories(leftover));
    // Carries the bundle's version, so only the hidden name shows that this folder is unfinished.
    ASSERT_TRUE(foundation::writePropertyList((leftover / "languages_config.plist").string(),
                                              Dictionary{{"version", 4}}));
    SeedLanguagePacks();
    EXPECT_FALSE(foundation::directoryExists(leftover));
    EXPECT_EQ(cachedEnglishText(), "bundled");
    EXPECT_EQ(InstalledLanguageNames(), std::vector<std::string>{"English"});
    // Looks for any hidden name, so a temporary folder left by the new copy would be caught as
    // well.
    for (const std::string& name : foundation::listDirectory(cache.parent_path()))
        EXPECT_FALSE(name.starts_with(".")) << name;
}

TEST_F(LanguageManagerTest, TheCurrentLanguageComesFromTheSettings) {
    SeedLanguagePacks();  // the real bundle: English and German
    LoadSettings();
    LoadCurrentLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Language");
    SettingsDictionary->set("Setting_Language", "German");
    // Loads the German pack into the same shared manager, in place of the English one.
    LoadCurrentLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Sprache");
    EXPECT_EQ(InstalledLanguageNames(), (std::vector<std::string>{"English", "German"}));
}

// Files as a crash, a full disk or a stray edit leave them.
struct LanguageDamage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

std::vector<LanguageDamage> damages() {
    // The text is captured by value, because the returned function is called long after writeText
    // has returned.
    auto writeText = [](std::string text) {
        return [text](const std::string& path) {
            // Clears the path first, so the text can be written even where a folder stood.
            foundation::removeItem(path);
            ASSERT_TRUE(foundation::writeFileAtomically(path, text));
        };
    };
    return {
        {"missing", [](const std::string& path) { foundation::removeItem(path); }},
        {"empty", writeText("")},
        {"truncated", writeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Set")},
        {"garbage", writeText(std::string("bplist00\xff\x01\x02garbage", 17))},
        // The bundle copy's length with one tag spoiled: a start that took a
        // file of the bundle copy's size for that copy would keep it.
        {"one tag spoiled",
         [](const std::string& path) {
             std::optional<std::vector<std::uint8_t>> bytes = foundation::readFileBytes(path);
             ASSERT_TRUE(bytes);
             std::string text(bytes->begin(), bytes->end());
             const size_t tag = text.find("<dict>");
             ASSERT_NE(tag, std::string::npos);
             // Both tags have six characters, so the length stays, but the opening tag no longer
             // matches its closing one and the list cannot be parsed.
             text.replace(tag, 6, "<dicx>");
             ASSERT_TRUE(foundation::writeFileAtomically(path, text));
             // Makes sure the damage took; otherwise the test could pass with nothing to repair.
             ASSERT_FALSE(foundation::readPropertyList(path)) << "still reads";
         }},
        {"a folder",
         [](const std::string& path) {
             foundation::removeItem(path);
             // The inner folder keeps this one from being empty, so it cannot be removed like an
             // empty folder.
             ASSERT_TRUE(foundation::createDirectories(path + "/inside"));
         }},
    };
}

TEST_F(LanguageManagerTest, SeedingCopiesAgainEveryCachedFileThatFailsToRead) {
    for (const char* file : {"English.plist", "languages.plist", "languages_config.plist"}) {
        for (const LanguageDamage& damage : damages()) {
            SCOPED_TRACE(std::string(file) + " " + damage.name);
            // Each round starts from a fresh, sound cache, so a failure belongs to the file and
            // damage named in the trace.
            foundation::removeItem(LanguagePackFolder());
            makeBundle(4);
            SeedLanguagePacks();
            damage.apply(LanguagePackFolder() + "/" + file);
            SeedLanguagePacks();  // the next start
            EXPECT_EQ(cachedEnglishText(), "bundled");
            EXPECT_EQ(InstalledLanguageNames(), std::vector<std::string>{"English"});
            EXPECT_EQ(LanguageConfigVersion(LanguagePackFolder()), 4);
        }
    }
}

TEST_F(LanguageManagerTest, APackDamagedWhileRunningIsRepairedWhenLoaded) {
    SeedLanguagePacks();  // the real bundle
    LoadSettings();
    for (const char* language : {"English", "German"}) {
        SettingsDictionary->set("Setting_Language", language);
        for (const LanguageDamage& damage : damages()) {
            SCOPED_TRACE(std::string(language) + " " + damage.name);
            // No seeding follows, so LoadCurrentLanguage alone has to mend the pack. Each damage
            // meets a readable file, which the "one tag spoiled" case needs, because the round
            // before has repaired it.
            damage.apply(LanguagePackPath(language));
            LoadCurrentLanguage();
            EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"),
                      std::string(language) == "German" ? "Sprache" : "Language");
            // The right text could also have come straight from the bundle; this shows that the
            // cached file itself was mended.
            EXPECT_TRUE(LanguageFileReads(LanguagePackPath(language)));
        }
    }
}

TEST_F(LanguageManagerTest, AFolderInPlaceOfACachedPackIsMovedAsideWithWhatItHolds) {
    SeedLanguagePacks();
    LoadSettings();
    SettingsDictionary->set("Setting_Language", "English");
    const std::string pack = LanguagePackPath("English");
    foundation::removeItem(pack);
    ASSERT_TRUE(foundation::createDirectories(pack));
    ASSERT_TRUE(foundation::writeFileAtomically(pack + "/mine.txt", std::string_view("kept")));
    LoadCurrentLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Language");
    EXPECT_TRUE(LanguageFileReads(pack));
    // The folder is not deleted: what it held is found under the pack's name with ".damaged"
    // added, beside the new pack.
    EXPECT_EQ(foundation::readFileText(pack + ".damaged/mine.txt"), "kept");
}

TEST_F(LanguageManagerTest, ALanguageWithoutAReadablePackFallsBackToEnglish) {
    SeedLanguagePacks();
    LoadSettings();
    // A downloaded pack the bundle cannot replace, once damaged, is as good as none.
    ASSERT_TRUE(foundation::writeFileAtomically(LanguagePackPath("French"), std::string("<plist><dict>")));
    // Klingon has no pack, French has a damaged one and the empty name has none. The last three
    // are paths rather than names: followed as a path, "English/../German" would end at the German
    // pack and give "Sprache" instead of "Language".
    for (const char* language : {"Klingon", "French", "", "../../settings", "..", "English/../German"}) {
        SCOPED_TRACE(language);
        SettingsDictionary->set("Setting_Language", language);
        LoadCurrentLanguage();
        EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Language");
        // The user's choice stays stored: a pack may come with the next update.
        EXPECT_EQ(SettingsDictionary->getString("Setting_Language"), language);
    }
}

TEST_F(LanguageManagerTest, AHomeThatCannotBeWrittenGetsTheTextsFromTheBundle) {
    // A file where the home's folders should be: nothing under it can be
    // created, whoever runs the test (root ignores permission bits).
    ASSERT_TRUE(foundation::writeFileAtomically(home.str() + "/blocker", std::string("a file")));
    // While this object lives, the home lies below a plain file, so no cache folder can be made.
    foundation::ScopedHomeRoot blocked(home.str() + "/blocker/home");
    SeedLanguagePacks();
    // The seeding has failed without stopping the start; the texts below can only come from the
    // bundle.
    EXPECT_FALSE(foundation::directoryExists(LanguagePackFolder()));
    LoadSettings();
    SettingsDictionary->set("Setting_Language", "German");
    LoadCurrentLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Sprache");
    // The fallback to English has to work without a cache too.
    SettingsDictionary->set("Setting_Language", "Klingon");
    LoadCurrentLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Language");
    EXPECT_EQ(InstalledLanguageNames(), (std::vector<std::string>{"English", "German"}));
}

TEST_F(LanguageManagerTest, ADamagedBundleFileNeverReplacesTheCachedOne) {
    const std::string cached = home.str() + "/cached.plist";
    const std::string bundled = home.str() + "/bundled.plist";
    ASSERT_TRUE(foundation::writeFileAtomically(bundled, std::string("not a list")));
    // With neither file readable the result is false, and the bad bundle file is not copied into
    // place.
    EXPECT_FALSE(RepairCachedFile(cached, bundled, LanguageFileReads));
    EXPECT_FALSE(foundation::fileExists(cached));
    // A cached file that reads is never touched, whatever the bundle holds.
    ASSERT_TRUE(foundation::writePropertyList(cached, Dictionary{{"More", Dictionary{{"kOK", "cached"}}}}));
    ASSERT_TRUE(foundation::writePropertyList(bundled, Dictionary{{"More", Dictionary{{"kOK", "bundled"}}}}));
    // True says that the cached file reads, not that it was replaced: the text checked below is
    // still the cached one.
    EXPECT_TRUE(RepairCachedFile(cached, bundled, LanguageFileReads));
    EXPECT_EQ(foundation::readDictionary(cached)->getDictionary("More")->getString("kOK"), "cached");
}

}  // namespace
