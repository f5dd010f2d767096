#include "shell/user_files.h"

#include <filesystem>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/language_manager.h"

UserFile LoadUserFile(const std::string& path, const foundation::PlistShape& shape) {
    UserFile file;
    auto root = foundation::readUserPropertyList(path, shape, &file.status);
    if (root) file.value = std::move(*root);
    return file;
}

bool SaveUserFile(const std::string& path, const foundation::Value& value) {
    return foundation::writeUserPropertyList(path, value, foundation::PlistFormat::Xml);
}

namespace {

// Where downloads land until they check out, each removed by its download
// once read: left behind only when the process died in between.
struct DownloadLanding {
    std::string (*folder)();
    const char* name;
};

std::string documentsFolder() { return foundation::applicationDocumentsPath(); }

const DownloadLanding kDownloadLandings[] = {
    {documentsFolder, "updatedCurrency.data.new"},  // a rate file tried before it replaces the stored one
    {documentsFolder, "versionNew.txt"},            // the unit database's announced version
    {documentsFolder, "update.db"},                 // the unit database's update
    {LanguagePackFolder, kLanguagesConfigServerFile},
    {LanguagePackFolder, kLanguagesListServerFile},
};

// Only a file of ours: a folder or link of that name is the user's.
void removeIfRegularFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        foundation::removeItem(path);
}

}  // namespace

void RemoveStaleUserFileTemporaries() {
    // The folders first: what stands where one belongs is set aside whole
    // and told, before anything reads or writes there.
    for (const std::string& folder : {foundation::appDataPath(), foundation::applicationDocumentsPath(),
                                      foundation::applicationPreferencesPath(), foundation::applicationCachesPath()})
        foundation::clearFolderOfTheHome(folder);
    foundation::removeStaleTemporaries(foundation::appDataPath());
    foundation::removeStaleTemporaries(foundation::applicationDocumentsPath());
    foundation::removeStaleTemporaries(foundation::applicationPreferencesPath());
    foundation::removeStaleTemporaries(LanguagePackFolder());
    // Downloads of language packs land as "<name>.part" until they check out.
    for (const std::string& name : foundation::listDirectory(LanguagePackFolder()))
        if (name.ends_with(".part")) removeIfRegularFile(LanguagePackFolder() + "/" + name);
    for (const DownloadLanding& landing : kDownloadLandings) removeIfRegularFile(landing.folder() + "/" + landing.name);
}

void ResetUserFilesForTesting() {
    foundation::resetUserFilesForTesting();
    ForgetUntoldFileNotices();
}
