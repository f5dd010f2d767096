#include "shell/language_manager.h"

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "shell/settings_store.h"

LanguageManager& LanguageManager::shared() {
    static LanguageManager manager;
    return manager;
}

void LanguageManager::loadLanguage(const std::string& path) {
    pack_ = foundation::readDictionary(path).value_or(foundation::Dictionary());
}

const std::string* LanguageManager::find(std::string_view key, std::string_view module) const {
    const foundation::Value* texts = pack_.find(module);
    if (!texts || !texts->asDictionary()) return nullptr;
    const foundation::Value* text = texts->asDictionary()->find(key);
    return text ? text->asString() : nullptr;
}

std::string LanguageManager::getText(std::string_view key, std::string_view module) const {
    const std::string* text = find(key, module);
    return text ? *text : std::string();
}

std::string LanguageManager::getText(std::string_view key, std::string_view module,
                                     std::string_view defaultText) const {
    const std::string* text = find(key, module);
    return text ? *text : std::string(defaultText);
}

std::string LanguagePackFolder() { return foundation::applicationCachesPath() + "/languages"; }

std::string BundleLanguageFolder() { return ResourcePath + "/languages"; }

std::string LanguagePackPath(std::string_view language) {
    return LanguagePackFolder() + "/" + std::string(language) + ".plist";
}

long long LanguageConfigVersion(const std::string& folder) {
    auto config = foundation::readDictionary(folder + "/" + kLanguagesConfigFile);
    return config ? config->getInt("version") : 0;
}

std::vector<std::string> InstalledLanguageNames() {
    std::vector<std::string> names;
    auto list = foundation::readArray(LanguagePackFolder() + "/" + kLanguagesListFile);
    if (!list) return names;
    for (const auto& entry : *list)
        if (const auto* d = entry.asDictionary(); d && d->contains("name"))
            names.push_back(d->getString("name"));
    return names;
}

void SeedLanguagePacks() {
    const std::string bundle = BundleLanguageFolder();
    const std::string cache = LanguagePackFolder();
    if (foundation::directoryExists(cache)) {
        if (LanguageConfigVersion(cache) >= LanguageConfigVersion(bundle)) return;
        foundation::removeItem(cache);
    }
    foundation::copyItem(bundle, cache);
}

void LoadCurrentLanguage() {
    std::string language = kDefaultLanguage;
    if (SettingsDictionary) language = SettingsDictionary->getString(kSetting_Language, language);
    LanguageManager::shared().loadLanguage(LanguagePackPath(language));
}
