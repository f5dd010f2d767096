#include "shell/settings_store.h"

#include <algorithm>
#include <iterator>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "foundation/property_list.h"
#include "foundation/user_defaults.h"
#include "foundation/user_file.h"
#include "shell/audio_fx.h"
#include "shell/module_catalogue.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/user_files.h"

std::string ResourcePath;
bool AppIsActive = false;
int CurrentModuleId = 0;
int RecordedOutputMode = 0;
bool BigCalcFlag = false;
bool KeySoundOn = false;
std::shared_ptr<AudioFX> KeyClickSound;
gfx::Font InterfaceFont;  // set by LoadSettings
std::optional<foundation::Dictionary> SettingsDictionary;
std::optional<foundation::Dictionary> SkinDictionary;

namespace {

using foundation::Dictionary;
using foundation::Value;

// Defaults of a first start, in the order they are created. `topUp` marks
// the keys that are also added to an existing file that lacks them.
struct SettingDefault {
    const char* key;
    Value value;
    bool topUp;
};

const std::vector<SettingDefault>& settingDefaults() {
    static const std::vector<SettingDefault> table = {
        {kSetting_EnableVisualFunctionHelp, true, false},
        {kSetting_DecimalDigitsInFix, 4, false},
        {kSetting_InputMode, SettingCode::kInputExpression, false},
        {kSetting_InputModeBasic, SettingCode::kInputStandard, true},
        {kSetting_OutputMode, 1, false},  // replaced by the locale's mode
        {kSetting_FractionDenominator, 2, false},
        {kSetting_ModeTrigonom, SettingCode::kAngleDegrees, false},
        {kSetting_ModeTrigonomBasic, SettingCode::kAngleDegrees, true},
        {kSetting_Notation, SettingCode::kNotationNormal, false},
        {kSetting_NotationBasic, SettingCode::kNotationNormal, true},
        {kSetting_BitWidth, SettingCode::kWordSize32, false},
        {kSetting_Base, SettingCode::kBaseDecimal, false},
        {kSetting_LEDAlignment, 0, false},
        {kSetting_LEDAlignmentBasic, 0, true},
        {kSetting_EnablePlaySound, "1", false},
        {kSetting_SoundFileName, "Sound 01.wav", false},
        {kSetting_Skin, kDefaultSkinName, false},
        {kSetting_Language, "English", true},
        {kSetting_OnOffQuickSelFuntion, true, false},
        {kSetting_CurrentModul, static_cast<int>(kModuleBasic), false},
        {kSetting_IsBigCalc, true, false},
        {kSetting_MaxLengthOfScientificResult, 20, false},
        {kSetting_ModeTax, false, true},
        {kValueTaxDefault, 10.0, true},
    };
    return table;
}

// The first start's value of a setting.
const Value& defaultOf(std::string_view key) {
    static const Value none;
    for (const auto& d : settingDefaults())
        if (d.key == key) return d.value;
    return none;
}

// True when the setting holds a name: text that is not empty.
bool namesSomething(const Dictionary& settings, std::string_view key) {
    const std::string* name = settings.get(key).asString();
    return name && !name->empty();
}

std::string settingsFile() { return foundation::appDataPath() + "/" + kSettingsFileName; }

// The settings file's bytes as last read, written or handed to the worker:
// a save of the same bytes writes nothing (the store is the file's only
// writer). Empty when unknown.
std::vector<std::uint8_t>& keptSettingsBytes() {
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> settingsBytes() {
    return foundation::serializePropertyList(*SettingsDictionary, foundation::PlistFormat::Xml);
}

std::string skinSettingsFile() { return foundation::appDataPath() + "/" + kSkinSettingsFileName; }

// Key clicks are on for any stored text but "0"; no value means off.
bool soundSwitchOf(const Dictionary& settings) {
    const Value& v = settings.get(kSetting_EnablePlaySound);
    if (v.isNull()) return false;
    return v.toString() != "0";
}

// One colour from three numbers at `first`; nullopt when any is missing.
std::optional<gfx::Color> colorAt(const foundation::Array& numbers, std::size_t first) {
    double channel[3];
    for (std::size_t k = 0; k < 3; ++k) {
        auto v = numbers.at(first + k).realValue();
        if (!v) return std::nullopt;
        channel[k] = std::clamp(*v / 255.0, 0.0, 1.0);
    }
    return gfx::Color(channel[0], channel[1], channel[2], 1.0);
}

std::optional<foundation::Array> colorNumbers(const std::optional<Dictionary>& skin,
                                              std::string_view key) {
    if (!skin) return std::nullopt;
    auto table = skin->getDictionary(COLOR_TEXTKEY);
    if (!table) return std::nullopt;
    return table->getArray(key);
}

}  // namespace

int OutputModeForGroupingSeparator(std::string_view separator) {
    if (separator == ".") return 0;
    // A space groups, whichever space the locale writes: ICU gives French
    // the narrow no-break space (U+202F), other locales the no-break space
    // (U+00A0) or the thin space (U+2009).
    static constexpr std::string_view kSpaces[] = {" ", "\u00A0", "\u202F", "\u2009"};
    if (std::find(std::begin(kSpaces), std::end(kSpaces), separator) != std::end(kSpaces)) return 2;
    return 1;
}

gfx::Font InterfaceFontForLanguage(std::string_view language) {
    if (language == "Vietnamese" || language == "Chinese") return gfx::Font::boldSystem(18);
    return gfx::Font::named("HelveticaNeue-Bold", 18);
}

Dictionary DefaultSettings() {
    Dictionary settings;
    for (const auto& d : settingDefaults()) settings.set(d.key, d.value.deepCopy());
    settings.set(kSetting_OutputMode, OutputModeForGroupingSeparator(
                                          foundation::Locale::current().groupingSeparator()));
    return settings;
}

int OutputModeInForce() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
}

std::string WithDecimalMarkInForce(std::string_view text) {
    char decimal = '.', group = 0;
    if (!OutputModeSeparators(OutputModeInForce(), &decimal, &group)) decimal = '.';
    std::string out(text);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 1; i + 1 < out.size(); ++i)
        if (out[i] == '.' && digit(out[i - 1]) && digit(out[i + 1])) out[i] = decimal;
    return out;
}

void LoadSettings() {
    // What a key handed to the worker is on disk before the file is read.
    foundation::finishBackgroundSaves();
    static const auto kShape = foundation::PlistShape::like(Value(DefaultSettings()));
    UserFile file = LoadUserFile(settingsFile(), kShape);
    // One that cannot be read (a folder, a FIFO) went aside as every user
    // file does: the user was told, and the settings start afresh.
    std::optional<Dictionary> stored;
    if (file.status == UserFileStatus::Read) stored = *file.value.asDictionary();
    keptSettingsBytes().clear();
    if (stored)
        if (auto bytes = foundation::serializePropertyList(*stored, foundation::PlistFormat::Xml))
            keptSettingsBytes() = std::move(*bytes);
    if (stored) {
        for (const auto& d : settingDefaults())
            if (d.topUp && !stored->contains(d.key)) stored->set(d.key, d.value.deepCopy());
        // A file without a key sound (or with no name for it) plays and shows
        // the first start's sound, not a blank row with no sound ticked.
        if (!namesSomething(*stored, kSetting_SoundFileName))
            stored->set(kSetting_SoundFileName, defaultOf(kSetting_SoundFileName).deepCopy());
        SettingsDictionary = *stored;
    } else {
        SettingsDictionary = DefaultSettings();
    }
    const Dictionary& settings = *SettingsDictionary;

    RecordedOutputMode = static_cast<int>(settings.getInt(kSetting_OutputMode));
    BigCalcFlag = settings.getBool(kSetting_IsBigCalc);
    CurrentModuleId = static_cast<int>(settings.getInt(kSetting_CurrentModul));
    KeySoundOn = soundSwitchOf(settings);
    KeyClickSound =
        AudioFX::initWithPath(ResourcePath + "/Sounds/" + settings.getString(kSetting_SoundFileName));
    InterfaceFont = InterfaceFontForLanguage(settings.getString(kSetting_Language));

    UserFile skinFile = LoadUserFile(skinSettingsFile(), foundation::PlistShape::dictionary({{SKIN_KEY, foundation::PlistShape::text()}}));
    std::optional<Dictionary> skin;
    if (skinFile.status == UserFileStatus::Read) skin = *skinFile.value.asDictionary();
    if (!skin) {
        skin = Dictionary();
        skin->set(SKIN_KEY, kDefaultSkinName);
    }
    SkinDictionary = *skin;
    LoadSkin();
    // A settings file without a skin shows the skin in force (the skin
    // file's, else the default), ticked on the skin page.
    if (!namesSomething(*SettingsDictionary, kSetting_Skin))
        SettingsDictionary->set(kSetting_Skin, GetSkinName(SkinDictionary));
}

bool SaveSettings() {
    // A write still waiting on the worker must not land after this one.
    foundation::finishBackgroundSaves();
    bool ok = true;
    if (SettingsDictionary) {
        SettingsDictionary->set(kSetting_CurrentModul, CurrentModuleId);
        const bool saved = SaveUserFile(settingsFile(), *SettingsDictionary);
        ok = saved && ok;
        keptSettingsBytes().clear();
        if (saved)
            if (auto bytes = settingsBytes()) keptSettingsBytes() = std::move(*bytes);
    }
    if (SkinDictionary) ok = SaveUserFile(skinSettingsFile(), *SkinDictionary) && ok;
    return ok;
}

void SaveSettingsSoon() {
    if (!SettingsDictionary) return;
    SettingsDictionary->set(kSetting_CurrentModul, CurrentModuleId);
    // Taken now, written by the worker: a key's turn does not wait for the
    // disk, and the bytes are the dictionary as the key left it. A file
    // found damaged at start is kept aside untouched, as SaveSettings keeps it.
    auto bytes = settingsBytes();
    if (!bytes || *bytes == keptSettingsBytes()) return;
    if (foundation::keepUserFile(settingsFile(), *bytes)) keptSettingsBytes() = std::move(*bytes);
}

bool KeepSetting(std::string_view key, Value value) {
    if (!SettingsDictionary) return false;
    if (SettingsDictionary->contains(key) && SettingsDictionary->get(key) == value) return false;
    SettingsDictionary->set(key, std::move(value));
    SaveSettingsSoon();
    return true;
}

void KeepCurrentModule(int module) {
    if (module == CurrentModuleId && SettingsDictionary &&
        SettingsDictionary->getInt(kSetting_CurrentModul, -1) == module)
        return;
    CurrentModuleId = module;
    SaveSettingsSoon();
}

void MigrateSkinVersion() {
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.integer(kSkinVersionDefault) > 2) return;
    const std::string caches = foundation::applicationCachesPath();
    foundation::removeItem(caches + "/" + kCachedSkinListFileName);
    if (foundation::directoryExists(caches + "/skins")) foundation::removeItem(caches + "/skins");
    defaults.setInteger(kSkinVersionDefault, kCurrentSkinVersion);
    defaults.synchronize();
}

std::string BundleSkinFolder(std::string_view name) {
    return ResourcePath + "/skins/" + std::string(name);
}

std::string CachedSkinFolder(std::string_view name) {
    return foundation::applicationCachesPath() + "/skins/" + std::string(name);
}

void LoadSkin() {
    MigrateSkinVersion();
    if (!SkinDictionary) SkinDictionary = Dictionary{{SKIN_KEY, kDefaultSkinName}};
    Dictionary& skin = *SkinDictionary;

    const std::string name = skin.getString(SKIN_KEY);
    std::string folder = BundleSkinFolder(name);
    if (name.empty() || !foundation::directoryExists(folder)) folder = CachedSkinFolder(name);
    if (name.empty() || !foundation::directoryExists(folder)) {
        skin.set(SKIN_KEY, kDefaultSkinName);
        if (SettingsDictionary) SettingsDictionary->set(kSetting_Skin, kDefaultSkinName);
        folder = BundleSkinFolder(kDefaultSkinName);
    }
    skin.set(SKIN_PATH_KEY, folder);

    // A skin without its own table keeps the one loaded before.
    if (auto colors = foundation::readDictionary(folder + "/" + kColorTableFileName))
        skin.set(COLOR_TEXTKEY, *colors);
}

std::string GetSkinName(const std::optional<Dictionary>& skin) {
    if (!skin || !skin->contains(SKIN_KEY)) return kDefaultSkinName;
    return skin->getString(SKIN_KEY);
}

gfx::Color GetSkinColor(const std::optional<Dictionary>& skin, std::string_view key,
                        gfx::Color fallback) {
    auto numbers = colorNumbers(skin, key);
    if (!numbers) return fallback;
    return colorAt(*numbers, 0).value_or(fallback);
}

void GetSkinColors(const std::optional<Dictionary>& skin, std::string_view key,
                   gfx::Color default1, gfx::Color default2, gfx::Color* out1, gfx::Color* out2) {
    auto numbers = colorNumbers(skin, key);
    const gfx::Color first = numbers ? colorAt(*numbers, 0).value_or(default1) : default1;
    const gfx::Color second = numbers ? colorAt(*numbers, 3).value_or(default2) : default2;
    if (out1) *out1 = first;
    if (out2) *out2 = second;
}

void ResetSettingsForTesting() {
    SettingsDictionary.reset();
    keptSettingsBytes().clear();
    SkinDictionary.reset();
    AppIsActive = false;
    CurrentModuleId = 0;
    RecordedOutputMode = 0;
    BigCalcFlag = false;
    KeySoundOn = false;
    KeyClickSound.reset();
    InterfaceFont = InterfaceFontForLanguage("English");
}
