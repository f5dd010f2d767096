// Screen texts by module and key, from the pack of the current language.
//
//   LanguageManager& texts = LanguageManager::shared();
//   texts.loadLanguage(LanguagePackPath("German"));
//   std::string title = texts.getText("kLanguage", "Settings");             // "" when missing
//   std::string name = texts.getText("kBiorhythm", "Biorhythm", "Biorhythm"); // default when missing
//
// A pack is a property list: module name -> key -> text. The packs live in
// Caches/languages, seeded from the bundle's languages folder at start-up
// (SeedLanguagePacks) and refreshed from the server (language_pack_update.h).
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/locale.h"
#include "foundation/value.h"

// A key and its module, for tables of texts. Write every lookup with a
// literal key and module, in a getText call or a LanguageText entry: a test
// reads the sources for both forms and checks that the English pack holds
// every such key (comments included, so examples must use real keys).
struct LanguageText {
    const char* key;
    const char* module;
};

class LanguageManager {
public:
    // The one instance the whole application shares.
    static LanguageManager& shared();

    // Drops the current pack and reads the one at `path`; a missing or
    // unreadable file leaves the manager without a pack (every text empty).
    void loadLanguage(const std::string& path);
    // The text, or "" when the module or the key is missing.
    std::string getText(std::string_view key, std::string_view module) const;
    // The text, or `defaultText` when the module or the key is missing.
    std::string getText(std::string_view key, std::string_view module,
                        std::string_view defaultText) const;
    std::string getText(const LanguageText& text) const { return getText(text.key, text.module); }
    bool hasPack() const { return !pack_.empty(); }

private:
    const std::string* find(std::string_view key, std::string_view module) const;
    foundation::Dictionary pack_;
};

// The words on the track of an on/off switch, in the pack's language.
inline std::string SwitchOnWord() { return LanguageManager::shared().getText("kSwitchOn", "Settings", "ON"); }
inline std::string SwitchOffWord() { return LanguageManager::shared().getText("kSwitchOff", "Settings", "OFF"); }

// An engine error message (engine/errors.h's ErrorText) in the pack's
// language: the "EngineErrors" text keyed by the English message, or that
// message when the pack has none. The engine itself knows no languages.
inline std::string EngineErrorInLanguage(std::string_view english) {
    return LanguageManager::shared().getText(english, "EngineErrors", english);
}

// The files of a pack folder.
inline constexpr const char* kLanguagesConfigFile = "languages_config.plist";
inline constexpr const char* kLanguagesListFile = "languages.plist";
inline constexpr const char* kLanguagesConfigServerFile = "languages_config_server.plist";
// The server's list while an update runs (the name is spelled so on purpose:
// installed versions look for exactly this file).
inline constexpr const char* kLanguagesListServerFile = "languages_sever.plist";
inline constexpr const char* kDefaultLanguage = "English";

// Caches/languages: the working copy the application reads.
std::string LanguagePackFolder();
// ResourcePath/languages: the packs shipped with the application.
std::string BundleLanguageFolder();
// The pack file of a language in the working copy.
std::string LanguagePackPath(std::string_view language);
// The "version" of a folder's languages_config.plist; 0 when missing.
long long LanguageConfigVersion(const std::string& folder);
// The language names of the working copy's list, in display order; the
// bundle's list when the working copy's cannot be read.
std::vector<std::string> InstalledLanguageNames();

// The language names of the bundle's own list, in display order.
std::vector<std::string> BundleLanguageNames();

// Whether a cached file reads as it should (parses, has the expected shape).
using CachedFileCheck = std::function<bool(const std::string& path)>;

// Repairs one cached copy of a bundle file: when `cachedFile` fails `reads`
// (missing, truncated, unreadable, wrong shape) it is written again from
// `bundleFile` (atomically, creating its folder) and checked once more.
// True when the cached file reads afterwards. A bundle file that itself
// fails the check is never copied, so a bad bundle cannot spoil the cache.
bool RepairCachedFile(const std::string& cachedFile, const std::string& bundleFile,
                      const CachedFileCheck& reads);

// The check each file of a pack folder must pass: languages_config.plist a
// dictionary, languages.plist an array, a pack a dictionary holding texts.
bool LanguageFileReads(const std::string& path);

// Copies again from the bundle every language file of the working copy
// (languages_config.plist, languages.plist and each bundled pack) that fails
// to read. Downloaded packs the bundle lacks are left as they are. True when
// every bundled file reads in the working copy afterwards.
bool RepairLanguagePacks();

// Start-up: copies the bundle's packs to the working copy when it is missing,
// or replaces it whole when its version is lower than the bundle's; then
// repairs any cached file that fails to read.
void SeedLanguagePacks();

// Reads the pack of `language` into `manager`, so that the user never sees a
// screen without words: a cached pack that fails to read is copied again from
// the bundle and read again; when the cache cannot be written the bundle's
// pack is read directly; a language with no readable pack anywhere falls back
// to English. Returns the language whose texts were loaded ("" when not even
// English could be read).
std::string LoadLanguageWithFallback(LanguageManager& manager, const std::string& language);

// Loads the pack of the language stored in the settings ("English" when the
// settings hold none) into the shared manager, with the fallbacks above.
// The stored setting is left as it is.
void LoadCurrentLanguage();

// The locale whose month names the date wheels show: the device's own when it
// already speaks the pack's language, otherwise the pack's "kLocale" (module
// "More"), so that German words never sit beside English month names. The
// device's locale when the pack names none.
foundation::Locale DateWordsLocale(const LanguageManager& texts = LanguageManager::shared());

// DateWordsLocale of every installed language's pack (a pack that does not
// read is left out): the names a user may know a thing by in any of them,
// whichever language is in force.
std::vector<foundation::Locale> InstalledLanguagesWordsLocales();
