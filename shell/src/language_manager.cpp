#include "shell/language_manager.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>

#include "graphics/compiled_patterns.h"
#include "graphics/hyphenation.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/bundle_seed.h"
#include "shell/settings_store.h"

LanguageManager& LanguageManager::shared() {
    static LanguageManager manager;
    return manager;
}

namespace {

// A language file as it stands on disk: a start checks each file several
// times over (the cache's repair, the pack's load), and each check of the
// same file, unchanged since, takes the verdict of the first reading.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size,
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// What the last reading of a file found: whether it reads, and a pack's
// table until the load that wants it takes it.
struct FileReading {
    FileStamp stamp;
    bool reads = false;
    std::optional<foundation::Dictionary> table;
};

struct Readings {
    std::mutex mutex;
    std::map<std::string, FileReading> files;
};

Readings& readings() {
    static Readings instance;
    return instance;
}

// Judges the bytes of a language file read from `path` (as it stood at
// `stamp`) and keeps the verdict; a pack's table is kept for its load.
bool judgeLanguageFile(const std::string& path, std::span<const std::uint8_t> bytes, std::optional<FileStamp> stamp) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::optional<foundation::Value> root = foundation::parsePropertyList(bytes);
    bool reads = false;
    std::optional<foundation::Dictionary> table;
    if (name == kLanguagesListFile) {
        reads = root && root->asArray();
    } else if (root && root->asDictionary()) {
        // A pack without a single module would leave every screen without words.
        reads = name == kLanguagesConfigFile || !root->asDictionary()->empty();
        if (reads && name != kLanguagesConfigFile) table = std::move(*root->asDictionary());
    }
    if (stamp) {
        std::lock_guard lock(readings().mutex);
        readings().files[path] = FileReading{*stamp, reads, std::move(table)};
    }
    return reads;
}

// A cached language file as the seeding finds it: one that holds its
// bundle copy's bytes (as the seeding left it) reads, and is not parsed for
// that verdict: a start would otherwise parse every pack (the German one is
// some 85 KB) to keep only the one it shows. The pack in force is parsed
// when it loads, another when it is chosen. A file that differs from its
// bundle copy (a download, a damaged or cut copy) is judged by its bytes.
bool judgeCachedLanguageFile(const std::string& path, const std::string& bundled, std::span<const std::uint8_t> bytes,
                             std::optional<FileStamp> stamp) {
    std::error_code error;
    if (std::filesystem::file_size(bundled, error) == bytes.size() && !error) {
        const std::optional<std::vector<std::uint8_t>> original = foundation::readFileBytes(bundled);
        if (original && std::equal(original->begin(), original->end(), bytes.begin(), bytes.end())) {
            if (stamp) {
                std::lock_guard lock(readings().mutex);
                readings().files[path] = FileReading{*stamp, true, std::nullopt};
            }
            return true;
        }
    }
    return judgeLanguageFile(path, bytes, stamp);
}

// The verdict of the last reading when the file is as it was then.
std::optional<bool> knownVerdict(const std::string& path) {
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) return std::nullopt;
    std::lock_guard lock(readings().mutex);
    const auto it = readings().files.find(path);
    if (it == readings().files.end() || !(it->second.stamp == *stamp)) return std::nullopt;
    return it->second.reads;
}

// The table the last reading of an unchanged pack kept, taken out.
std::optional<foundation::Dictionary> takeReadTable(const std::string& path) {
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) return std::nullopt;
    std::lock_guard lock(readings().mutex);
    const auto it = readings().files.find(path);
    if (it == readings().files.end() || !(it->second.stamp == *stamp) || !it->second.table) return std::nullopt;
    std::optional<foundation::Dictionary> table = std::move(it->second.table);
    it->second.table.reset();
    return table;
}

// The tables no load took (the packs of the other languages) go; the
// verdicts stay.
void forgetReadTables() {
    std::lock_guard lock(readings().mutex);
    for (auto& [path, reading] : readings().files) reading.table.reset();
}

}  // namespace

void LanguageManager::loadLanguage(const std::string& path) {
    if (std::optional<foundation::Dictionary> table = takeReadTable(path)) {
        pack_ = std::move(*table);
        return;
    }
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

namespace {

std::vector<std::string> languageNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    auto list = foundation::readArray(folder + "/" + kLanguagesListFile);
    if (!list) return names;
    for (const auto& entry : *list)
        if (const auto* d = entry.asDictionary(); d && d->contains("name"))
            names.push_back(d->getString("name"));
    return names;
}

bool isPackFileName(const std::string& name) {
    static const std::string suffix = ".plist";
    return name.size() > suffix.size() && name.ends_with(suffix) && name != kLanguagesConfigFile &&
           name != kLanguagesListFile && name != kLanguagesConfigServerFile && name != kLanguagesListServerFile;
}

// A language name becomes a file name: one that could leave the folder is no
// language of ours.
bool isSafeLanguageName(const std::string& language) {
    return !language.empty() && language.find('/') == std::string::npos && language != "." && language != "..";
}

// The packs set aside take the bundle's copies, so their downloaded versions
// go with them: the local list names the bundle's versions of those packs
// again, and a configuration newer than the bundle's goes back to the
// bundle's, so the next update fetches them again (as a damaged unit
// database forgets its installed update).
void forgetPackVersions(const std::vector<std::string>& packs, const std::string& cache, const std::string& bundle) {
    if (packs.empty()) return;
    const std::string listPath = cache + "/" + kLanguagesListFile;
    const auto list = foundation::readArray(listPath);
    const foundation::Array bundleList = foundation::readArray(bundle + "/" + kLanguagesListFile).value_or(foundation::Array());
    if (list) {
        const auto entryNamed = [](const foundation::Array& entries, const std::string& name) -> const foundation::Value* {
            for (const auto& entry : entries)
                if (const auto* d = entry.asDictionary(); d && d->getString("name") == name) return &entry;
            return nullptr;
        };
        foundation::Array kept;
        for (const auto& entry : *list) {
            const auto* d = entry.asDictionary();
            const std::string name = d ? d->getString("name") : std::string();
            if (std::find(packs.begin(), packs.end(), name + ".plist") == packs.end())
                kept.append(entry);
            else if (const foundation::Value* bundled = entryNamed(bundleList, name))
                kept.append(*bundled);
        }
        foundation::writePropertyList(listPath, kept);
    }
    if (LanguageConfigVersion(cache) > LanguageConfigVersion(bundle))
        if (auto bytes = foundation::readFileBytes(bundle + "/" + kLanguagesConfigFile))
            foundation::writeFileAtomically(cache + "/" + kLanguagesConfigFile, *bytes);
}

bool loadReadablePack(LanguageManager& manager, const std::string& path) {
    if (!LanguageFileReads(path)) return false;
    manager.loadLanguage(path);
    return manager.hasPack();
}

}  // namespace

std::vector<std::string> InstalledLanguageNames() {
    if (LanguageFileReads(LanguagePackFolder() + "/" + kLanguagesListFile))
        return languageNamesIn(LanguagePackFolder());
    return BundleLanguageNames();
}

std::vector<std::string> BundleLanguageNames() { return languageNamesIn(BundleLanguageFolder()); }

bool RepairCachedFile(const std::string& cachedFile, const std::string& bundleFile, const CachedFileCheck& reads) {
    if (reads(cachedFile)) return true;
    if (!reads(bundleFile)) return false;
    auto bytes = foundation::readFileBytes(bundleFile);
    if (!bytes) return false;
    const std::filesystem::path target(cachedFile);
    if (!foundation::createDirectories(target.parent_path())) return false;
    // What stands there and does not read (a damaged file, a folder, a FIFO,
    // a link) is moved aside, never written over or deleted.
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error)) &&
        !foundation::moveAsideAsDamaged(target))
        return false;
    if (!foundation::writeFileAtomically(target, *bytes)) return false;
    return reads(cachedFile);
}

bool LanguageFileReads(const std::string& path) {
    if (std::optional<bool> known = knownVerdict(path)) return *known;
    const std::optional<FileStamp> stamp = stampOf(path);
    const foundation::FileContents contents = foundation::readFileContents(path);
    if (contents.status != foundation::FileReadStatus::Read) return false;
    return judgeLanguageFile(path, contents.bytes, stamp);
}

bool RepairLanguagePacks() {
    const std::string bundle = BundleLanguageFolder();
    const std::string cache = LanguagePackFolder();
    bool allRead = true;
    for (const std::string& name : foundation::listDirectory(bundle)) {
        if (name != kLanguagesConfigFile && name != kLanguagesListFile && !isPackFileName(name)) continue;
        if (!RepairCachedFile(cache + "/" + name, bundle + "/" + name, LanguageFileReads)) allRead = false;
    }
    return allRead;
}

void SeedLanguagePacks() {
    const std::string bundle = BundleLanguageFolder();
    const std::string cache = LanguagePackFolder();
    if (!foundation::directoryExists(cache)) {
        // A missing cache becomes a fresh copy made in a hidden folder and
        // renamed into place, so a copy cut short by a crash never passes
        // for a complete one.
        SeedBundleFolder({.bundleFolder = bundle,
                          .cacheFolder = cache,
                          .versionFile = kLanguagesConfigFile,
                          .fileReads = [](const std::string&) { return true; }});
        RepairLanguagePacks();
        return;
    }
    // In an existing cache, each of the bundle's files whose cached twin does
    // not read as one (cut, random, empty, a folder, a FIFO, a link) is moved
    // aside first: the cache may hold things the program did not make, and
    // those are never deleted.
    std::vector<std::string> names;
    for (const std::string& name : foundation::listDirectory(bundle))
        if (name == kLanguagesConfigFile || name == kLanguagesListFile || isPackFileName(name)) names.push_back(name);
    bool versionDamaged = false;
    std::vector<std::string> packsSetAside;
    for (const std::string& name : names) {
        const std::string cached = cache + "/" + name;
        std::error_code error;
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(cached, error));
        const std::optional<FileStamp> stamp = stampOf(cached);
        const bool sound = foundation::keepOnlySoundManagedFile(cached, [&](std::span<const std::uint8_t> bytes) {
            return judgeCachedLanguageFile(cached, bundle + "/" + name, bytes, stamp);
        });
        if (name == kLanguagesConfigFile) versionDamaged = there && !sound;
        if (there && !sound && isPackFileName(name)) packsSetAside.push_back(name);
    }
    // A cache older than the bundle (a missing version counts as 0) drops the
    // files the program keeps there, downloads included, and takes the
    // bundle's files one by one, each replaced whole, the version last, so a
    // copy cut short is made again at the next start. What the program does
    // not make there (folders, links, the copies kept aside) stays. A damaged
    // version says nothing of the packs: those that read are kept (a newer
    // one downloaded since among them), and only the version and what does
    // not read are copied again below.
    const auto cachedVersion = ReadVersionFile(cache + "/" + kLanguagesConfigFile);
    if (!versionDamaged &&
        cachedVersion.value_or(0) < ReadVersionFile(bundle + "/" + kLanguagesConfigFile).value_or(0)) {
        for (const std::string& name : foundation::listDirectory(cache)) {
            const bool ours = name == kLanguagesConfigFile || name == kLanguagesListFile ||
                              name == kLanguagesConfigServerFile || name == kLanguagesListServerFile ||
                              isPackFileName(name);
            std::error_code error;
            if (ours && std::filesystem::is_regular_file(std::filesystem::symlink_status(cache + "/" + name, error)))
                foundation::removeItem(cache + "/" + name);
        }
        std::stable_partition(names.begin(), names.end(), [](const std::string& name) { return name != kLanguagesConfigFile; });
        for (const std::string& name : names) {
            const std::string cached = cache + "/" + name;
            auto bytes = foundation::readFileBytes(bundle + "/" + name);
            if (!bytes) continue;
            std::error_code error;
            if (std::filesystem::exists(std::filesystem::symlink_status(cached, error)) &&
                !std::filesystem::is_regular_file(std::filesystem::symlink_status(cached, error)))
                continue;  // moved aside above unless its older copy is a folder: left alone
            foundation::writeFileAtomically(cached, *bytes);
        }
    }
    // The version alone says nothing of a file cut short or damaged since.
    RepairLanguagePacks();
    forgetPackVersions(packsSetAside, cache, bundle);
}

std::string LoadLanguageWithFallback(LanguageManager& manager, const std::string& language) {
    for (const std::string& candidate : {language, std::string(kDefaultLanguage)}) {
        if (!isSafeLanguageName(candidate)) continue;
        const std::string file = candidate + ".plist";
        const std::string cached = LanguagePackFolder() + "/" + file;
        const std::string bundled = BundleLanguageFolder() + "/" + file;
        if (RepairCachedFile(cached, bundled, LanguageFileReads) && loadReadablePack(manager, cached))
            return candidate;
        // Nothing could be written: the bundle's own pack serves as it is.
        if (loadReadablePack(manager, bundled)) return candidate;
    }
    manager.loadLanguage("");
    return std::string();
}

namespace {
// "de" of "de_DE.UTF-8", "en" of "en-US"; the C locale writes English.
std::string languagePart(const std::string& identifier) {
    const std::string part = identifier.substr(0, identifier.find_first_of("_-.@"));
    return part.empty() || part == "C" || part == "POSIX" ? "en" : part;
}
}  // namespace

void LoadCurrentLanguage() {
    std::string language = kDefaultLanguage;
    if (SettingsDictionary) language = SettingsDictionary->getString(kSetting_Language, language);
    LanguageManager& texts = LanguageManager::shared();
    LoadLanguageWithFallback(texts, language);
    forgetReadTables();
    // Long words break where the pack's own language allows, by the
    // patterns the build compiled (they load at once) when they match the
    // installed ones.
    gfx::setCompiledPatternFolder(foundation::resourcePath() + "/data/hyphenation");
    gfx::setHyphenationLanguage(languagePart(texts.getText("kLocale", "More", "en")));
}

foundation::Locale DateWordsLocale(const LanguageManager& texts) {
    const foundation::Locale device = foundation::Locale::current();
    const std::string wanted = texts.getText("kLocale", "More");
    if (wanted.empty() || languagePart(wanted) == languagePart(device.identifier())) return device;
    return foundation::Locale(wanted);
}

std::vector<foundation::Locale> InstalledLanguagesWordsLocales() {
    std::vector<foundation::Locale> out;
    for (const std::string& language : InstalledLanguageNames()) {
        LanguageManager pack;
        pack.loadLanguage(LanguagePackPath(language));
        if (pack.hasPack()) out.push_back(DateWordsLocale(pack));
    }
    return out;
}
