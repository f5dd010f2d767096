/*
 * Checks how settings and skin are loaded, completed, saved and migrated, and how colours and
 * fonts are looked up. LoadSettings fills two shared dictionaries, SettingsDictionary and
 * SkinDictionary, and derives plain globals such as CurrentModuleId and KeySoundOn from them;
 * SaveSettings writes both back. Because this state is global, tests put files, locale and skin
 * version in place before loading.
 */
#include "shell/settings_store.h"

#include <gtest/gtest.h>

#include "foundation/locale.h"
#include "foundation/property_list.h"
#include "foundation/user_defaults.h"
#include "shell/audio_fx.h"
#include "shell_test_support.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

namespace {

class SettingsStoreTest : public ShellTest {
protected:
    std::string settingsPath() const { return foundation::appDataPath() + "/settings.dat"; }
    std::string skinPath() const { return foundation::appDataPath() + "/skinSettings.dat"; }
    // Makes the folder first, since these tests write before LoadSettings has run.
    void writeSettings(const Dictionary& d) {
        foundation::createDirectories(foundation::appDataPath());
        ASSERT_TRUE(foundation::writePropertyList(settingsPath(), d));
    }
    void writeSkinSettings(const Dictionary& d) {
        foundation::createDirectories(foundation::appDataPath());
        ASSERT_TRUE(foundation::writePropertyList(skinPath(), d));
    }
    // A skin kept in the caches, with one colour of its own.
    void makeCachedSkin(const std::string& name) {
        // The table has a single entry, pure red, so a colour read from this skin cannot be
        // mistaken for a bundled one.
        const std::string folder = CachedSkinFolder(name);
        ASSERT_TRUE(foundation::createDirectories(folder));
        ASSERT_TRUE(foundation::writePropertyList(
            folder + "/ColorText.plist",
            Dictionary{{"LEDExpression_ColorResult", Array{255, 0, 0}}}));
    }
    void markSkinDataCurrent() {
        // 3 is the version MigrateSkinVersion leaves behind. With it in place the cached skins a
        // test creates survive the load.
        foundation::UserDefaults::standard().setInteger("SkinVersion", 3);
    }
};

// Mended: the no-break space (U+00A0) and ICU's narrow no-break space for
// French (U+202F) counted as no space, and a French system started in the
// USA format. Every space groups as the France format's does.
TEST(OutputModeDefault, FollowsTheGroupingSeparator) {
    // Mode 0 goes with a dot, 2 with any of the spaces, and 1 with a comma and whatever is not
    // recognised, such as an apostrophe or no separator.
    struct Case {
        const char* separator;
        int mode;
    };
    for (const Case& c : {Case{".", 0}, Case{" ", 2}, Case{",", 1}, Case{"\xC2\xA0", 2},
                          Case{"\xE2\x80\xAF", 2}, Case{"\xE2\x80\x89", 2}, Case{"'", 1}, Case{"", 1}})
        EXPECT_EQ(OutputModeForGroupingSeparator(c.separator), c.mode) << "\"" << c.separator << "\"";
}

TEST_F(SettingsStoreTest, FirstStartCreatesEveryDefault) {
    // Must be in force before the load, because the default output mode is worked out from the
    // locale's grouping separator.
    foundation::ScopedCurrentLocale german(foundation::Locale("de_DE"));
    LoadSettings();
    ASSERT_TRUE(SettingsDictionary);
    const Dictionary& s = *SettingsDictionary;
    // The 24 keys are all listed below, so a new default fails here until it is added to the list.
    EXPECT_EQ(s.size(), 24u);
    EXPECT_EQ(s.get("Setting_EnableVisualFunctionHelp"), Value(true));
    EXPECT_EQ(s.get("Setting_DecimalDigitsInFix"), Value(4));
    EXPECT_EQ(s.get("Setting_InputMode"), Value(0));
    EXPECT_EQ(s.get("Setting_InputModeBasic"), Value(1));
    EXPECT_EQ(s.get("Setting_OutputMode"), Value(0));  // German groups with "."
    EXPECT_EQ(s.get("Setting_FractionDenominator"), Value(2));
    EXPECT_EQ(s.get("Setting_ModeTrigonom"), Value(144));
    EXPECT_EQ(s.get("Setting_ModeTrigonomBasic"), Value(144));
    EXPECT_EQ(s.get("Setting_Notation"), Value(135));
    EXPECT_EQ(s.get("Setting_NotationBasic"), Value(135));
    EXPECT_EQ(s.get("Setting_BitWidth"), Value(142));
    EXPECT_EQ(s.get("Setting_Base"), Value(148));
    EXPECT_EQ(s.get("kSetting_LEDAlignment"), Value(0));
    EXPECT_EQ(s.get("kSetting_LEDAlignmentBasic"), Value(0));
    // The switch is stored as the text "1", not as a boolean; KeySoundSwitchReadsTheStoredText
    // covers the other forms.
    EXPECT_EQ(s.get("Setting_EnablePlaySound"), Value("1"));
    EXPECT_EQ(s.get("Setting_SoundFileName"), Value("Sound 01.wav"));
    EXPECT_EQ(s.get("Setting_Skin"), Value("Default"));
    EXPECT_EQ(s.get("Setting_Language"), Value("English"));
    EXPECT_EQ(s.get("kSetting_OnOffQuickSelFuntion"), Value(true));
    EXPECT_EQ(s.get("kSetting_CurrentModul"), Value(9));
    EXPECT_EQ(s.get("kSetting_IsBigCalc"), Value(true));
    EXPECT_EQ(s.get("Setting_MaxLengthOfScientificResult"), Value(20));
    EXPECT_EQ(s.get("Setting_ModeTax"), Value(false));
    EXPECT_EQ(s.get("ValueTaxDefault"), Value(10.0));

    // From here on the checks concern the globals derived from the dictionary, which have to agree
    // with it.
    EXPECT_EQ(RecordedOutputMode, 0);
    EXPECT_EQ(CurrentModuleId, 9);
    EXPECT_TRUE(BigCalcFlag);
    EXPECT_TRUE(KeySoundOn);
    ASSERT_TRUE(KeyClickSound);
    EXPECT_EQ(KeyClickSound->path(), ResourcePath + "/Sounds/Sound 01.wav");
    EXPECT_EQ(InterfaceFont, gfx::Font::named("HelveticaNeue-Bold", 18));
    // No skin file exists yet, so the default skin is taken from the bundle.
    ASSERT_TRUE(SkinDictionary);
    EXPECT_EQ(GetSkinName(SkinDictionary), "Default");
    EXPECT_EQ(SkinDictionary->getString(SKIN_PATH_KEY), ResourcePath + "/skins/Default");
}

TEST_F(SettingsStoreTest, UsLocaleGroupsWithCommas) {
    foundation::ScopedCurrentLocale us(foundation::Locale("en_US"));
    LoadSettings();
    EXPECT_EQ(SettingsDictionary->getInt("Setting_OutputMode"), 1);
}

// Mended too: a file without a key sound or a skin kept none, and the
// settings page showed a blank sound row and ticked no skin. The first
// start's sound and the skin in force (here the default: no skin file) are
// added with the seven newer keys.
TEST_F(SettingsStoreTest, AnExistingFileGetsTheSevenNewerKeysAndASoundAndSkin) {
    // Two keys are enough to make this an existing file: it is completed, not replaced by the full
    // set of defaults.
    writeSettings(Dictionary{{"Setting_OutputMode", 2}, {"Setting_InputMode", 2}});
    LoadSettings();
    const Dictionary& s = *SettingsDictionary;
    EXPECT_EQ(s.get("Setting_InputModeBasic"), Value(1));
    EXPECT_EQ(s.get("Setting_ModeTrigonomBasic"), Value(144));
    EXPECT_EQ(s.get("Setting_NotationBasic"), Value(135));
    EXPECT_EQ(s.get("kSetting_LEDAlignmentBasic"), Value(0));
    EXPECT_EQ(s.get("Setting_Language"), Value("English"));
    EXPECT_EQ(s.get("Setting_ModeTax"), Value(false));
    EXPECT_EQ(s.get("ValueTaxDefault"), Value(10.0));
    EXPECT_EQ(s.get("Setting_SoundFileName"), Value("Sound 01.wav"));
    EXPECT_EQ(s.get("Setting_Skin"), Value("Default"));
    // Two stored keys, seven newer ones, and the sound and skin: 11 in all, well short of a first
    // start's 24.
    EXPECT_EQ(s.size(), 2u + 7u + 2u);
    // Kept as stored; other absent keys stay absent and read as 0 / NO.
    EXPECT_EQ(s.get("Setting_InputMode"), Value(2));
    EXPECT_FALSE(s.contains("kSetting_CurrentModul"));
    EXPECT_EQ(RecordedOutputMode, 2);
    // An absent module reads as 0, whereas a first start writes 9.
    EXPECT_EQ(CurrentModuleId, 0);
    EXPECT_FALSE(BigCalcFlag);
    EXPECT_FALSE(KeySoundOn);  // no Setting_EnablePlaySound
}

TEST_F(SettingsStoreTest, KeySoundSwitchReadsTheStoredText) {
    // A null `stored` means that the key is left out of the file altogether.
    struct Case {
        Value stored;
        bool on;
    };
    // As text, just "0" turns the sound off; "yes" and even the empty text turn it on. Numbers go
    // by value, and a missing key means off.
    for (const Case& c : {Case{Value(), false}, Case{Value("0"), false}, Case{Value("1"), true},
                          Case{Value("yes"), true}, Case{Value(""), true}, Case{Value(0), false},
                          Case{Value(1), true}}) {
        // The language entry keeps the file from being empty in the case without a switch.
        Dictionary d{{"Setting_Language", "English"}};
        if (!c.stored.isNull()) d.set("Setting_EnablePlaySound", c.stored);
        writeSettings(d);
        LoadSettings();
        EXPECT_EQ(KeySoundOn, c.on) << "stored " << c.stored.toString("(none)");
    }
}

TEST_F(SettingsStoreTest, ADamagedFileGivesTheDefaults) {
    foundation::createDirectories(foundation::appDataPath());
    // One file breaks off inside a key and the other is no property list at all; both must act as
    // if they were missing.
    foundation::writeFileAtomically(settingsPath(), std::string_view("<plist><dict><key>"));
    foundation::writeFileAtomically(skinPath(), std::string_view("garbage"));
    LoadSettings();
    EXPECT_EQ(SettingsDictionary->size(), 24u);
    EXPECT_EQ(GetSkinName(SkinDictionary), "Default");
}

TEST_F(SettingsStoreTest, SaveRecordsTheModuleOnScreenAndReadsBack) {
    LoadSettings();
    // Changes the global alone. SaveSettings has to copy it into the dictionary, or the file would
    // keep the module of the last load.
    CurrentModuleId = 6;
    SettingsDictionary->set("Setting_InputMode", 2);
    ASSERT_TRUE(SaveSettings());
    auto saved = foundation::readDictionary(settingsPath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getInt("kSetting_CurrentModul"), 6);
    EXPECT_EQ(saved->getInt("Setting_InputMode"), 2);
    auto skin = foundation::readDictionary(skinPath());
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getString("SKIN_KEY"), "Default");
    // The colour table is saved along with the skin's name.
    EXPECT_TRUE(skin->getDictionary("COLOR_TEXTKEY"));

    // Clears the state in memory, so the 6 below can only have come from the file.
    ResetSettingsForTesting();
    LoadSettings();
    EXPECT_EQ(CurrentModuleId, 6);
}

// A write torn by a crash or a full disk must not reset every setting.
TEST_F(SettingsStoreTest, AFailedSaveKeepsTheOldFilesWhole) {
    LoadSettings();
    SettingsDictionary->set("Setting_InputMode", 2);
    ASSERT_TRUE(SaveSettings());

    SettingsDictionary->set("Setting_InputMode", 1);
    // Makes the step that puts a finished file in place fail, which stands for a crash or a full
    // disk before the swap.
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    EXPECT_FALSE(SaveSettings());
    // An empty function brings back the real rename; left out, later saves would fail too.
    foundation::setAtomicRenameForTesting({});

    auto saved = foundation::readDictionary(settingsPath());
    ASSERT_TRUE(saved);
    // The 1 that was set before the failed save must not reach the file.
    EXPECT_EQ(saved->getInt("Setting_InputMode"), 2);
    EXPECT_EQ(saved->size(), 24u);
    EXPECT_TRUE(foundation::readDictionary(skinPath()));
    // No temporary file is left beside them.
    for (const auto& name : foundation::listDirectory(foundation::appDataPath()))
        EXPECT_TRUE(name == "settings.dat" || name == "skinSettings.dat") << name;
}

TEST_F(SettingsStoreTest, SkinFromTheBundle) {
    markSkinDataCurrent();
    writeSkinSettings(Dictionary{{"SKIN_KEY", "Black"}});
    LoadSettings();
    // Only the name was stored; the path is worked out at load.
    EXPECT_EQ(SkinDictionary->getString(SKIN_PATH_KEY), ResourcePath + "/skins/Black");
    // Black draws its results light on dark; Default dark on light.
    const gfx::Color black = GetSkinColor(SkinDictionary, "LEDExpression_ColorResult", {});
    // Changing the name has no effect until LoadSkin finds the folder and reads its table again.
    SkinDictionary->set(SKIN_KEY, "Default");
    LoadSkin();
    const gfx::Color light = GetSkinColor(SkinDictionary, "LEDExpression_ColorResult", {});
    // The green channel serves as a measure of brightness: near 1 is light, near 0 is dark.
    EXPECT_GT(black.g, 0.8);
    EXPECT_LT(light.g, 0.2);
}

TEST_F(SettingsStoreTest, SkinFromTheCachesThenFallbackWithRenaming) {
    markSkinDataCurrent();
    makeCachedSkin("Marble");
    writeSkinSettings(Dictionary{{"SKIN_KEY", "Marble"}});
    // The skin's name is held in the settings as well, so that the fallback below has a second
    // copy to correct.
    writeSettings(Dictionary{{"Setting_Skin", "Marble"}});
    LoadSettings();
    EXPECT_EQ(SkinDictionary->getString(SKIN_PATH_KEY), CachedSkinFolder("Marble"));
    EXPECT_EQ(GetSkinColor(SkinDictionary, "LEDExpression_ColorResult", {}),
              gfx::Color(1, 0, 0, 1));

    foundation::removeItem(CachedSkinFolder("Marble"));
    // With the folder gone the name itself changes to Default in both dictionaries, so the
    // settings page does not go on ticking a skin that no longer exists.
    LoadSkin();
    EXPECT_EQ(GetSkinName(SkinDictionary), "Default");
    EXPECT_EQ(SettingsDictionary->getString("Setting_Skin"), "Default");
    EXPECT_EQ(SkinDictionary->getString(SKIN_PATH_KEY), ResourcePath + "/skins/Default");
}

TEST_F(SettingsStoreTest, ASkinWithoutColourTableKeepsThePreviousTable) {
    markSkinDataCurrent();
    // A folder without ColorText.plist: the skin is found but brings no colours.
    ASSERT_TRUE(foundation::createDirectories(CachedSkinFolder("Plain")));
    LoadSettings();  // Default, with its table
    const auto before = SkinDictionary->getDictionary(COLOR_TEXTKEY);
    ASSERT_TRUE(before);
    SkinDictionary->set(SKIN_KEY, "Plain");
    LoadSkin();
    EXPECT_EQ(SkinDictionary->getString(SKIN_PATH_KEY), CachedSkinFolder("Plain"));
    // The path moves on to the new skin while the table stays the default one, so colour lookups
    // still have something to read.
    EXPECT_EQ(SkinDictionary->getDictionary(COLOR_TEXTKEY), before);
}

TEST_F(SettingsStoreTest, OldSkinDataIsRemovedOnce) {
    const std::string caches = foundation::applicationCachesPath();
    // Leaves both things a migration has to remove: a skin folder in the caches and the list of
    // skins beside it.
    auto seedOldData = [&] {
        makeCachedSkin("Old");
        foundation::writePropertyList(caches + "/ZorvexSkins.plist", Array{"Default", "Old"});
    };
    for (int stored : {-1, 2}) {  // absent, then an older version
        auto& defaults = foundation::UserDefaults::standard();
        // -1 is just a marker for taking the key away, as in an installation that has no version
        // stored.
        if (stored < 0)
            defaults.remove("SkinVersion");
        else
            defaults.setInteger("SkinVersion", stored);
        seedOldData();
        MigrateSkinVersion();
        EXPECT_FALSE(foundation::fileExists(caches + "/ZorvexSkins.plist"));
        EXPECT_FALSE(foundation::directoryExists(caches + "/skins"));
        EXPECT_EQ(foundation::UserDefaults::standard().integer("SkinVersion"), 3);
    }
    // From then on the cached skins stay.
    seedOldData();
    // The last round left version 3 behind, so this call finds nothing to do and the freshly
    // seeded data stays.
    MigrateSkinVersion();
    EXPECT_TRUE(foundation::directoryExists(CachedSkinFolder("Old")));
    EXPECT_TRUE(foundation::fileExists(caches + "/ZorvexSkins.plist"));
}

TEST(SkinColors, FallBackForEveryMissingPiece) {
    const gfx::Color fallback(0.1, 0.2, 0.3);
    // Channels are stored as 0 to 255 and read as 0 to 1. Apart from the good entries, each one
    // breaks a different rule: too few numbers, words, no array, half of a second colour, or
    // values out of range.
    const Dictionary table{
        {"Full", Array{255, 0, 51}},
        {"Text", Array{"255", "127.5", "0"}},
        {"Short", Array{255, 0}},
        {"NotNumbers", Array{"red", "green", "blue"}},
        {"NotArray", "255,0,0"},
        {"Pair", Array{255, 255, 255, 0, 0, 0}},
        {"HalfPair", Array{255, 255, 255, 0}},
        {"TooBright", Array{510, -10, 255}},
    };
    const std::optional<Dictionary> skin = Dictionary{{"COLOR_TEXTKEY", table}};

    EXPECT_EQ(GetSkinColor(std::nullopt, "Full", fallback), fallback);
    EXPECT_EQ(GetSkinColor(Dictionary{}, "Full", fallback), fallback);
    EXPECT_EQ(GetSkinColor(skin, "Missing", fallback), fallback);
    // 51 / 255 = 0.2.
    EXPECT_EQ(GetSkinColor(skin, "Full", fallback), gfx::Color(1, 0, 0.2));
    // Numbers written as text are accepted, fractions too: 127.5 / 255 = 0.5.
    EXPECT_EQ(GetSkinColor(skin, "Text", fallback), gfx::Color(1, 0.5, 0));
    EXPECT_EQ(GetSkinColor(skin, "Short", fallback), fallback);
    EXPECT_EQ(GetSkinColor(skin, "NotNumbers", fallback), fallback);
    EXPECT_EQ(GetSkinColor(skin, "NotArray", fallback), fallback);
    // Out-of-range channels are clamped instead of rejected: 510 / 255 = 2 becomes 1, and -10
    // becomes 0.
    EXPECT_EQ(GetSkinColor(skin, "TooBright", fallback), gfx::Color(1, 0, 1));

    // Two different defaults, so that a swap of the two results would show.
    const gfx::Color d1(0.5, 0.5, 0.5), d2(0.25, 0.25, 0.25);
    gfx::Color a, b;
    // Six numbers make two colours: the first three go to `a`, the last three to `b`.
    GetSkinColors(skin, "Pair", d1, d2, &a, &b);
    EXPECT_EQ(a, gfx::Color(1, 1, 1));
    EXPECT_EQ(b, gfx::Color(0, 0, 0));
    // Four numbers hold one whole colour and a stray channel, so `a` is read and `b` takes its own
    // default.
    GetSkinColors(skin, "HalfPair", d1, d2, &a, &b);
    EXPECT_EQ(a, gfx::Color(1, 1, 1));
    EXPECT_EQ(b, d2);
    GetSkinColors(skin, "Short", d1, d2, &a, &b);
    EXPECT_EQ(a, d1);
    EXPECT_EQ(b, d2);
    GetSkinColors(std::nullopt, "Pair", d1, d2, &a, &b);
    EXPECT_EQ(a, d1);
    EXPECT_EQ(b, d2);
}

TEST(SkinColors, EveryNamedKeyIsInBothBundledSkins) {
    // These keys hold one colour, hence at least three numbers.
    const char* const single[] = {
        "VisualFunctionHelp_border", "VisualFunctionHelp_ForeGround",
        "VisualFunctionHelp_BeforePara", "VisualFunctionHelp_CurrentPara",
        "VisualFunctionHelp_AfterPara", "LEDExpressionLine_colorExpItem_Function",
        "LEDExpressionLine_colorExpItem_Sign", "LEDExpressionLine_colorExpItem_Number",
        "LEDExpressionLine_colorExpItem_Operator", "LEDExpressionLine_colorExpItem_Parenthese",
        "LEDExpressionLine_colorExpItem_Caret", "LEDExpression_ColorResult",
        "LEDExpression_colorResultErr", "LEDRPN_IndexRowOfStackBgr", "LEDRPN_TextRowOfStack",
        "LEDStandardLine_colorExpItem_Function", "LEDStandardLine_colorExpItem_Sign",
        "LEDStandardLine_colorExpItem_Number", "LEDStandardLine_colorExpItem_Operator",
        "LEDStandardLine_colorExpItem_Parenthese", "LEDBinaryNumber_color_draw_binary",
        "LEDBinaryNumber_color_draw_index"};
    // These hold two colours, hence six numbers; with fewer, GetSkinColors would use a default for
    // the second.
    const char* const pairs[] = {"LEDRPN_IndexRowOfStackText", "InputMode", "Typeoutput mode",
                                 "Trigomom mode", "Memory"};
    for (const char* skinName : {"Default", "Black"}) {
        auto table = foundation::readDictionary(foundation::resourcePath() + "/skins/" +
                                                skinName + "/ColorText.plist");
        ASSERT_TRUE(table) << skinName;
        // A missing key becomes an empty array, so it fails the size check with the skin and key
        // named, and the loop goes on to the next.
        for (const char* key : single)
            EXPECT_GE(table->getArray(key).value_or(Array()).size(), 3u) << skinName << " " << key;
        for (const char* key : pairs)
            EXPECT_GE(table->getArray(key).value_or(Array()).size(), 6u) << skinName << " " << key;
    }
}

TEST(SkinName, DefaultsWhenThereIsNone) {
    EXPECT_EQ(GetSkinName(std::nullopt), "Default");
    // A dictionary without the key is treated like no dictionary at all.
    EXPECT_EQ(GetSkinName(Dictionary{}), "Default");
    EXPECT_EQ(GetSkinName(Dictionary{{"SKIN_KEY", "Wood"}}), "Wood");
}

TEST(InterfaceFontChoice, BoldSystemFontForVietnameseAndChinese) {
    EXPECT_EQ(InterfaceFontForLanguage("Vietnamese"), gfx::Font::boldSystem(18));
    EXPECT_EQ(InterfaceFontForLanguage("Chinese"), gfx::Font::boldSystem(18));
    // German stands for the languages that keep the named font; the size is 18 in both cases.
    EXPECT_EQ(InterfaceFontForLanguage("German"), gfx::Font::named("HelveticaNeue-Bold", 18));
}

}  // namespace
