#include "shell/user_files.h"

#include <filesystem>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "shell/language_manager.h"
#include "shell/shell_services.h"

namespace {

void showFileAlert(const char* key, const char* english, const std::string& path) {
    LanguageManager& texts = LanguageManager::shared();
    std::string message = texts.getText(key, "More", english);
    message += "\n" + path;
    alertPresenter().showAlert(AlertRequest::simple(texts.getText("kAlert", "More", "Alert"),
                                                    std::move(message),
                                                    texts.getText("kOK", "More", "OK")));
}

void reportFailedSave(const std::string& path) {
    showFileAlert("kSaveFailed", "Your changes could not be saved to this file:", path);
}

void reportReset(const std::string& copy) {
    // The copy is what the user may want back: its name is the one shown.
    showFileAlert("kFileReset", "This file was damaged and has been reset. A copy was kept beside it:", copy);
}

}  // namespace

UserFile LoadUserFile(const std::string& path, foundation::Value::Type rootType) {
    UserFile file;
    auto root = foundation::readUserPropertyList(path, rootType, &file.status);
    if (root) file.value = std::move(*root);
    return file;
}

bool SaveUserFile(const std::string& path, const foundation::Value& value) {
    return foundation::writeUserPropertyList(path, value, foundation::PlistFormat::Xml);
}

void InstallUserFileReporter() {
    foundation::setUserFileReporter(
        {.fileReset =
             [](const std::string&, const std::string& copy) {
                 foundation::performOnMainThread([copy] { reportReset(copy); });
             },
         .saveFailed =
             [](const std::string& path) {
                 if (foundation::isMainThread())
                     reportFailedSave(path);
                 else
                     foundation::performOnMainThread([path] { reportFailedSave(path); });
             }});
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
    foundation::removeStaleTemporaries(foundation::appDataPath());
    foundation::removeStaleTemporaries(foundation::applicationDocumentsPath());
    foundation::removeStaleTemporaries(foundation::applicationPreferencesPath());
    foundation::removeStaleTemporaries(LanguagePackFolder());
    // Downloads of language packs land as "<name>.part" until they check out.
    for (const std::string& name : foundation::listDirectory(LanguagePackFolder()))
        if (name.ends_with(".part")) removeIfRegularFile(LanguagePackFolder() + "/" + name);
    for (const DownloadLanding& landing : kDownloadLandings) removeIfRegularFile(landing.folder() + "/" + landing.name);
}

void ResetUserFilesForTesting() { foundation::resetUserFilesForTesting(); }
