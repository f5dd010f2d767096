// The settings and the skin of the whole application.
//
// SettingsDictionary holds every user setting (file AppData/settings.dat);
// SkinDictionary the chosen skin with its folder and colour table (file
// AppData/skinSettings.dat). LoadSettings() runs once at start-up, before the
// language manager and the screens exist; SaveSettings() writes both files
// when the application leaves the foreground, terminates, or changes skin.
// Each screen reads its own keys directly, and changes them through
// KeepSetting, which puts what the user changed on disk at once:
//
//   int mode = SettingsDictionary->getInt(kSetting_OutputMode);
//   KeepSetting(kSetting_Skin, "Black");
//   gfx::Color c = GetSkinColor(SkinDictionary, "LEDExpression_ColorResult", gfx::Color::black());
//
// Main thread only; nothing here is locked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value.h"
#include "graphics/color.h"
#include "graphics/font.h"

class AudioFX;

// ---- the process-wide values of the shell ---------------------------------
// The bundle's resource folder, set by the start-up before anything else.
extern std::string ResourcePath;
// The height of the status strip across the top of the main screen; every
// module page is the screen less this strip.
inline constexpr double kStatusStripHeight = 20;
// True while the application is in the foreground.
extern bool AppIsActive;
// The module on screen (a ModuleId).
extern int CurrentModuleId;
// The output mode the number texts on screen were last separated with.
extern int RecordedOutputMode;
extern bool BigCalcFlag;
// Key clicks and the error tone sound only while this is true.
extern bool KeySoundOn;
extern std::shared_ptr<AudioFX> KeyClickSound;
// The font the shell's labels derive their sizes from.
extern gfx::Font InterfaceFont;

// Absent until LoadSettings() runs.
extern std::optional<foundation::Dictionary> SettingsDictionary;
extern std::optional<foundation::Dictionary> SkinDictionary;

// ---- files -----------------------------------------------------------------
inline constexpr const char* kSettingsFileName = "settings.dat";
inline constexpr const char* kSkinSettingsFileName = "skinSettings.dat";
inline constexpr const char* kColorTableFileName = "ColorText.plist";
// The cached skins list that the skin-data migration removes.
inline constexpr const char* kCachedSkinListFileName = "ZorvexSkins.plist";
// The user default recording the version of the cached skin data.
inline constexpr const char* kSkinVersionDefault = "SkinVersion";
inline constexpr int kCurrentSkinVersion = 3;

// ---- keys with defaults ------------------------------------------------------
inline constexpr const char* kSetting_EnableVisualFunctionHelp = "Setting_EnableVisualFunctionHelp";
inline constexpr const char* kSetting_DecimalDigitsInFix = "Setting_DecimalDigitsInFix";
inline constexpr const char* kSetting_InputMode = "Setting_InputMode";
inline constexpr const char* kSetting_InputModeBasic = "Setting_InputModeBasic";
inline constexpr const char* kSetting_OutputMode = "Setting_OutputMode";
inline constexpr const char* kSetting_FractionDenominator = "Setting_FractionDenominator";
inline constexpr const char* kSetting_ModeTrigonom = "Setting_ModeTrigonom";
inline constexpr const char* kSetting_ModeTrigonomBasic = "Setting_ModeTrigonomBasic";
inline constexpr const char* kSetting_Notation = "Setting_Notation";
inline constexpr const char* kSetting_NotationBasic = "Setting_NotationBasic";
inline constexpr const char* kSetting_BitWidth = "Setting_BitWidth";
inline constexpr const char* kSetting_Base = "Setting_Base";
inline constexpr const char* kSetting_LEDAlignment = "kSetting_LEDAlignment";
inline constexpr const char* kSetting_LEDAlignmentBasic = "kSetting_LEDAlignmentBasic";
inline constexpr const char* kSetting_EnablePlaySound = "Setting_EnablePlaySound";
inline constexpr const char* kSetting_SoundFileName = "Setting_SoundFileName";
inline constexpr const char* kSetting_Skin = "Setting_Skin";
inline constexpr const char* kSetting_Language = "Setting_Language";
inline constexpr const char* kSetting_OnOffQuickSelFuntion = "kSetting_OnOffQuickSelFuntion";
inline constexpr const char* kSetting_CurrentModul = "kSetting_CurrentModul";
inline constexpr const char* kSetting_IsBigCalc = "kSetting_IsBigCalc";
inline constexpr const char* kSetting_MaxLengthOfScientificResult =
    "Setting_MaxLengthOfScientificResult";
inline constexpr const char* kSetting_ModeTax = "Setting_ModeTax";
inline constexpr const char* kValueTaxDefault = "ValueTaxDefault";

// ---- SkinDictionary keys ---------------------------------------------------------
inline constexpr const char* SKIN_KEY = "SKIN_KEY";
inline constexpr const char* SKIN_PATH_KEY = "SKIN_PATH_KEY";
inline constexpr const char* COLOR_TEXTKEY = "COLOR_TEXTKEY";
inline constexpr const char* kDefaultSkinName = "Default";

// The full default settings for a first start; the output mode follows the
// current locale's grouping separator.
foundation::Dictionary DefaultSettings();
// "." gives 0, a space of any width (plain, no-break, narrow or thin) 2,
// anything else 1.
int OutputModeForGroupingSeparator(std::string_view separator);
// The shell's label font for a language: the bold system font for
// Vietnamese and Chinese, HelveticaNeue-Bold otherwise; 18 points.
gfx::Font InterfaceFontForLanguage(std::string_view language);

// Reads both files (or builds the defaults), derives the process-wide values
// and resolves the skin.
void LoadSettings();
// The number format in force ("Setting_OutputMode"; 1, the point, while no
// settings are loaded).
int OutputModeInForce();
// `text` with the decimal mark of the number format in force: each point
// between two digits becomes the format's mark ("27.2 J/(mol·K)" reads
// "27,2 J/(mol·K)" in Europa). Nothing is grouped.
std::string WithDecimalMarkInForce(std::string_view text);
// Writes both dictionaries, each atomically: a failed write keeps the old
// file whole. False when a write failed; callers need not act on it, the
// next save writes everything again.
bool SaveSettings();
// The settings file only, written after a change the user made (a key, a
// typed line): the dictionary is taken at once and written atomically on
// the background worker, so the key's turn does not wait on the disk and an
// end without a quit finds it. SaveSettings and LoadSettings wait for it.
void SaveSettingsSoon();
// The one way a user's change reaches the settings: the key set and, when
// its value differs from the one held, the settings file handed to the disk
// worker at once (SaveSettingsSoon). False when the value was there already
// (nothing is written) or there are no settings yet.
bool KeepSetting(std::string_view key, foundation::Value value);
// The module on screen changed (a swipe, the menu): CurrentModuleId and its
// setting, kept as KeepSetting keeps a value.
void KeepCurrentModule(int module);
// Resolves the skin named by SKIN_KEY: the bundle's skins, then the cached
// ones, else "Default" (renaming the stored skin); then its colour table.
void LoadSkin();
// Once per installation: drops the cached skins of older versions.
void MigrateSkinVersion();

// The skin folders, for the skin's name.
std::string BundleSkinFolder(std::string_view name);
std::string CachedSkinFolder(std::string_view name);

// The skin's name; "Default" when there is no skin or no SKIN_KEY.
std::string GetSkinName(const std::optional<foundation::Dictionary>& skin);
// The colour of the key's first three numbers (0-255 each); `fallback` when
// the skin, its table, the key or any of the three numbers is missing.
gfx::Color GetSkinColor(const std::optional<foundation::Dictionary>& skin, std::string_view key,
                        gfx::Color fallback);
// The two colours of the key's six numbers. Each colour whose three numbers
// are not all there is its default.
void GetSkinColors(const std::optional<foundation::Dictionary>& skin, std::string_view key,
                   gfx::Color default1, gfx::Color default2, gfx::Color* out1, gfx::Color* out2);

// Drops the dictionaries and restores the derived values' initial state
// (tests that start over).
void ResetSettingsForTesting();
