#include "shell/language_pack_update.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "foundation/downloads.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "foundation/url_loader.h"
#include "foundation/worker.h"
#include "shell/language_manager.h"
#include "shell/server_config.h"

namespace {

using foundation::Array;
using foundation::Dictionary;

std::atomic<bool> gUpdateRunning{false};

// A pack name becomes a file name in the pack folder: refuse names that
// would reach outside it.
bool isSafePackName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.front() != '.';
}

// What each downloaded file must hold to be taken: the configuration a
// dictionary with a version; the list an array of entries, each a safe name
// with a version (one bad entry makes the whole list suspect); a pack a
// dictionary with at least one module's words, as the start-up check wants.
enum class Root { Config, List, Pack };

bool holdsVersion(const Dictionary& entry) {
    const foundation::Value* version = entry.find("version");
    return version && version->asInt() && *version->asInt() >= 0;
}

bool downloadReads(const std::string& path, Root root) {
    if (root == Root::List) {
        const auto list = foundation::readArray(path);
        return list && std::all_of(list->begin(), list->end(), [](const foundation::Value& value) {
                   const Dictionary* entry = value.asDictionary();
                   return entry && isSafePackName(entry->getString("name")) && holdsVersion(*entry);
               });
    }
    const auto dictionary = foundation::readDictionary(path);
    if (!dictionary) return false;
    return root == Root::Config ? holdsVersion(*dictionary) : !dictionary->empty();
}

// Downloads into folder/name only when the body arrived whole and reads back
// as what that file must hold; anything else leaves the old file.
bool fetchInto(const std::string& url, const std::string& folder, const std::string& name,
               Root root) {
    const std::string part = name + ".part";
    const std::string partPath = folder + "/" + part;
    bool ok = foundation::QMUtilities::downLoadFileFromURL(url, folder, part, true);
    if (ok) ok = downloadReads(partPath, root);
    if (ok) {
        const std::string target = folder + "/" + name;
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
            // A link the user put there stays: written through to its file
            // (a dangling one is left as it is, and the download fails).
            const auto bytes = foundation::readFileBytes(partPath);
            ok = bytes && foundation::writeFileAtomically(target, *bytes);
        } else {
            std::filesystem::rename(partPath, target, error);
            ok = !error;
        }
    }
    foundation::removeItem(partPath);
    return ok;
}

void tellMainThread(const std::shared_ptr<LanguageUpdateDelegate>& delegate, bool need,
                    int result = 0) {
    if (!delegate) return;
    foundation::performOnMainThread([delegate, need, result] {
        if (need)
            delegate->notifyNeedUpdateChannelListFromServer();
        else
            delegate->notifyFinishUpdateChannelListFromServer(result);
    });
}

// The local entry a server entry is compared with: the first of that name;
// a nameless entry ends the search.
const Dictionary* findLocalEntry(const Array& local, const std::string& name) {
    for (const auto& value : local) {
        const Dictionary* entry = value.asDictionary();
        if (!entry || !entry->contains("name")) return nullptr;
        if (entry->getString("name") == name) return entry;
    }
    return nullptr;
}

// Fetches the list and the changed packs; fills the report.
void beginUpdate(const std::string& baseURL, const std::string& folder,
                 LanguageUpdateReport& report) {
    const std::string serverListPath = folder + "/" + kLanguagesListServerFile;
    report.listObtained =
        fetchInto(baseURL + "/" + kLanguagesListFile, folder, kLanguagesListServerFile, Root::List);
    if (!report.listObtained) return;  // the local list stays as it is

    const Array serverList = foundation::readArray(serverListPath).value_or(Array());
    const Array localList =
        foundation::readArray(folder + "/" + kLanguagesListFile).value_or(Array());
    Array newList;
    for (const auto& value : serverList) {
        const Dictionary* entry = value.asDictionary();
        if (!entry) continue;
        const std::string name = entry->getString("name");
        if (!isSafePackName(name)) continue;
        const Dictionary* local = findLocalEntry(localList, name);
        if (local && local->getInt("version") == entry->getInt("version")) {
            newList.append(value);
            continue;
        }
        const std::string file = name + ".plist";
        if (fetchInto(baseURL + "/" + foundation::escapeQueryValue(name) + ".plist", folder, file, Root::Pack)) {
            report.fetched.push_back(name);
            newList.append(value);
        } else {
            // Keep what is really on disk, so the next update fetches it again.
            report.failed.push_back(name);
            if (local) newList.append(*local);
        }
    }
    foundation::writePropertyList(folder + "/" + kLanguagesListFile, newList);
    foundation::removeItem(serverListPath);
}

LanguageUpdateReport runUpdate(const std::string& baseURL,
                               const std::shared_ptr<LanguageUpdateDelegate>& delegate) {
    LanguageUpdateReport report;
    report.started = true;
    const std::string folder = LanguagePackFolder();
    if (!foundation::directoryExists(folder)) foundation::copyItem(BundleLanguageFolder(), folder);

    const std::string serverConfig = folder + "/" + kLanguagesConfigServerFile;
    report.configObtained = fetchInto(baseURL + "/" + kLanguagesConfigFile, folder,
                                      kLanguagesConfigServerFile, Root::Config);
    if (!report.configObtained) return report;

    const long long serverVersion =
        foundation::readDictionary(serverConfig).value_or(Dictionary()).getInt("version");
    report.updateNeeded = serverVersion > LanguageConfigVersion(folder);
    bool complete = true;
    if (report.updateNeeded) {
        tellMainThread(delegate, true);
        beginUpdate(baseURL, folder, report);
        complete = report.listObtained && report.failed.empty();
        const bool updated = report.listObtained && (report.failed.empty() || !report.fetched.empty());
        tellMainThread(delegate, false, updated ? 1 : 0);
    }
    if (complete) {
        std::error_code error;
        std::filesystem::rename(serverConfig, folder + "/" + kLanguagesConfigFile, error);
    }
    foundation::removeItem(serverConfig);
    return report;
}

// Holds the one-update-at-a-time flag.
class UpdateSlot {
public:
    UpdateSlot() : owned_(!gUpdateRunning.exchange(true)) {}
    ~UpdateSlot() {
        if (owned_) gUpdateRunning = false;
    }
    UpdateSlot(UpdateSlot&& other) noexcept : owned_(other.owned_) { other.owned_ = false; }
    UpdateSlot(const UpdateSlot&) = delete;
    UpdateSlot& operator=(const UpdateSlot&) = delete;
    UpdateSlot& operator=(UpdateSlot&&) = delete;
    bool owned() const { return owned_; }

private:
    bool owned_;
};

}  // namespace

LanguageUpdateReport UpdateLanguge(const std::string& baseURL,
                                   std::shared_ptr<LanguageUpdateDelegate> delegate) {
    if (baseURL.empty()) return {};
    UpdateSlot slot;
    if (!slot.owned()) return {};
    return runUpdate(baseURL, delegate);
}

bool StartLanguagePackUpdate(std::shared_ptr<LanguageUpdateDelegate> delegate) {
    const std::string baseURL = ServerConfig::current().languagePackBaseURL;
    if (baseURL.empty()) return false;
    auto slot = std::make_shared<UpdateSlot>();
    if (!slot->owned()) return false;
    foundation::runInBackground([slot, baseURL, delegate = std::move(delegate)]() mutable {
        runUpdate(baseURL, delegate);
        slot.reset();  // free the slot now, whenever the thread itself is joined
    });
    return true;
}

bool IsLanguagePackUpdateRunning() { return gUpdateRunning; }
