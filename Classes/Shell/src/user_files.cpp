#include "shell/user_files.h"

#include <set>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "shell/language_manager.h"
#include "shell/shell_services.h"

namespace {

// Files found there but unreadable at load: never written over this run.
std::set<std::string>& unreadableFiles() {
    static std::set<std::string> files;
    return files;
}

// Files whose failed save the user has already been told about.
std::set<std::string>& reportedFiles() {
    static std::set<std::string> files;
    return files;
}

void reportFailedSave(const std::string& path) {
    if (!reportedFiles().insert(path).second) return;
    LanguageManager& texts = LanguageManager::shared();
    std::string message = texts.getText("kSaveFailed", "More",
                                        "Your changes could not be saved to this file:");
    message += "\n" + path;
    alertPresenter().showAlert(AlertRequest::simple(texts.getText("kAlert", "More", "Alert"),
                                                    std::move(message),
                                                    texts.getText("kOK", "More", "OK")));
}

}  // namespace

UserFile LoadUserFile(const std::string& path, foundation::Value::Type rootType) {
    UserFile file;
    foundation::FileContents contents = foundation::readFileContents(path);
    switch (contents.status) {
        case foundation::FileReadStatus::Missing:
            file.status = UserFileStatus::Missing;
            unreadableFiles().erase(path);
            return file;
        case foundation::FileReadStatus::Unreadable:
            file.status = UserFileStatus::Unreadable;
            unreadableFiles().insert(path);
            return file;
        case foundation::FileReadStatus::Read: break;
    }
    unreadableFiles().erase(path);
    auto value = foundation::parsePropertyList(contents.bytes);
    if (value && value->type() == rootType) {
        file.status = UserFileStatus::Read;
        file.value = std::move(*value);
        return file;
    }
    file.status = UserFileStatus::Damaged;
    // The newest damaged copy is the one worth keeping: it is what the user
    // had last.
    foundation::writeFileAtomically(path + kDamagedFileSuffix, contents.bytes);
    return file;
}

bool SaveUserFile(const std::string& path, const foundation::Value& value) {
    const std::filesystem::path file(path);
    const bool saved = !unreadableFiles().contains(path) &&
                       foundation::createDirectories(file.parent_path()) &&
                       foundation::writePropertyList(file, value);
    if (!saved) reportFailedSave(path);
    return saved;
}

void RemoveStaleUserFileTemporaries() {
    foundation::removeStaleTemporaries(foundation::appDataPath());
    foundation::removeStaleTemporaries(foundation::applicationDocumentsPath());
    foundation::removeStaleTemporaries(foundation::applicationPreferencesPath());
    foundation::removeStaleTemporaries(LanguagePackFolder());
    // Downloads of language packs land as "<name>.part" until they check out.
    for (const std::string& name : foundation::listDirectory(LanguagePackFolder()))
        if (name.ends_with(".part")) foundation::removeItem(LanguagePackFolder() + "/" + name);
}

void ResetUserFilesForTesting() {
    unreadableFiles().clear();
    reportedFiles().clear();
}
