#include "shell/language_manager.h"

#include <gtest/gtest.h>

#include "foundation/property_list.h"
#include "shell/settings_store.h"
#include "shell_test_support.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

class LanguageManagerTest : public ShellTest {
protected:
    std::string writePack(const Dictionary& pack) {
        const std::string path = home.str() + "/pack.plist";
        EXPECT_TRUE(foundation::writePropertyList(path, pack));
        return path;
    }
    // A bundle of our own, so versions can be chosen.
    void makeBundle(long long version) {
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
    void makeCache(long long version, const char* marker) {
        const std::string folder = LanguagePackFolder();
        foundation::createDirectories(folder);
        foundation::writePropertyList(folder + "/languages_config.plist",
                                      Dictionary{{"version", version}});
        foundation::writePropertyList(folder + "/English.plist",
                                      Dictionary{{"Settings", Dictionary{{"kLanguage", marker}}}});
        foundation::writePropertyList(folder + "/Klingon.plist", Dictionary{});
    }
    std::string cachedEnglishText() {
        LanguageManager manager;
        manager.loadLanguage(LanguagePackPath("English"));
        return manager.getText("kLanguage", "Settings");
    }
};

TEST_F(LanguageManagerTest, LookupsFallBackToEmptyOrTheDefault) {
    LanguageManager texts;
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
    for (const Case& c : {Case{3, true}, Case{4, false}, Case{5, false}, Case{0, true}}) {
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

TEST_F(LanguageManagerTest, TheCurrentLanguageComesFromTheSettings) {
    SeedLanguagePacks();  // the real bundle: English and German
    LoadSettings();
    LoadCurrentLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Language");
    SettingsDictionary->set("Setting_Language", "German");
    LoadCurrentLanguage();
    EXPECT_EQ(LanguageManager::shared().getText("kLanguage", "Settings"), "Sprache");
    EXPECT_EQ(InstalledLanguageNames(), (std::vector<std::string>{"English", "German"}));
}

}  // namespace
