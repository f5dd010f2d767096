// What the user hears of their files: a file or a folder's place reset to
// defaults (its copy named), and saves that failed. Each notice shows on the
// main loop's next turn; one the program ends before showing (a save at
// exit) is kept in a record and shown at the next start, once.
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "foundation/user_file.h"
#include "shell/language_manager.h"
#include "shell/shell_services.h"
#include "shell/user_files.h"

namespace {

struct FileNotice {
    enum class Kind { FileReset, FolderReset, SaveFailed, FolderBlocked };
    Kind kind;
    std::string path;  // the file, or the place of a folder
    std::string copy;  // a reset's copy, which keeps what stood there
};

// Each kind by its name in the record of a run's untold notices.
constexpr std::pair<FileNotice::Kind, const char*> kNoticeKinds[] = {
    {FileNotice::Kind::FileReset, "fileReset"},
    {FileNotice::Kind::FolderReset, "folderReset"},
    {FileNotice::Kind::SaveFailed, "saveFailed"},
    {FileNotice::Kind::FolderBlocked, "folderBlocked"},
};

struct Untold {
    std::mutex mutex;
    std::vector<FileNotice> notices;
    bool showPosted = false;
    bool ending = false;  // no alert shows any more: kept for the next start
};

// Never destroyed: the disk worker may report while statics are torn down.
Untold& untold() {
    static Untold* instance = new Untold;
    return *instance;
}

void showFileAlert(const char* key, const char* english, const std::string& names) {
    LanguageManager& texts = LanguageManager::shared();
    std::string message = texts.getText(key, "More", english);
    message += "\n" + names;
    alertPresenter().showAlert(AlertRequest::simple(texts.getText("kAlert", "More", "Alert"), std::move(message),
                                                    texts.getText("kOK", "More", "OK")));
}

// Shows every notice not yet on screen. Saves that failed together (in one
// turn, as a page saves its files at once) are one alert naming each file.
void showUntoldNotices() {
    std::vector<FileNotice> notices;
    {
        std::lock_guard lock(untold().mutex);
        untold().showPosted = false;
        if (untold().ending) return;
        notices.swap(untold().notices);
    }
    std::vector<std::string> failed;
    for (const FileNotice& notice : notices) {
        switch (notice.kind) {
            case FileNotice::Kind::FileReset:
                // The copy is what the user may want back: its name is the one shown.
                showFileAlert("kFileReset", "This file was damaged and has been reset. A copy was kept beside it:",
                              notice.copy);
                break;
            case FileNotice::Kind::FolderReset:
                showFileAlert("kFolderReset",
                              "Something else stood where this folder belongs. It was kept aside whole, and the "
                              "folder was made anew:",
                              notice.copy);
                break;
            case FileNotice::Kind::FolderBlocked:
                showFileAlert("kSaveFailedFolder",
                              "Your changes could not be saved in this folder, because something else stands in "
                              "its place:",
                              notice.path);
                break;
            case FileNotice::Kind::SaveFailed:
                if (std::find(failed.begin(), failed.end(), notice.path) == failed.end())
                    failed.push_back(notice.path);
                break;
        }
    }
    if (failed.size() == 1) showFileAlert("kSaveFailed", "Your changes could not be saved to this file:", failed[0]);
    if (failed.size() > 1) {
        std::string names;
        for (const std::string& name : failed) names += (names.empty() ? "" : "\n") + name;
        showFileAlert("kSaveFailedFiles", "Your changes could not be saved to these files:", names);
    }
}

void tell(FileNotice notice) {
    bool post;
    {
        std::lock_guard lock(untold().mutex);
        untold().notices.push_back(std::move(notice));
        post = !untold().showPosted && !untold().ending;
        untold().showPosted = untold().showPosted || post;
    }
    if (post) foundation::performOnMainThread(showUntoldNotices);
}

std::string untoldNoticesFile() { return foundation::appDataPath() + "/untoldFileNotices.plist"; }

// The notices the last run could not show, told now: the record goes once
// read.
void tellNoticesOfLastRun() {
    const std::string record = untoldNoticesFile();
    using Shape = foundation::PlistShape;
    static const Shape kRecord = Shape::arrayOf(Shape::dictionary(
        {{"kind", Shape::text(), Shape::kRequired}, {"path", Shape::text(), Shape::kRequired}, {"copy", Shape::text()}}));
    const auto kept = foundation::readUserArray(record, kRecord);
    if (!kept) return;
    for (const foundation::Value& item : *kept) {
        const foundation::Dictionary* fields = item.asDictionary();
        const std::string kind = fields->getString("kind");
        for (const auto& [value, name] : kNoticeKinds)
            if (kind == name) tell({value, fields->getString("path"), fields->getString("copy")});
    }
    foundation::removeItem(record);
}

}  // namespace

void InstallUserFileReporter() {
    using Kind = FileNotice::Kind;
    {
        std::lock_guard lock(untold().mutex);
        untold().ending = false;
    }
    foundation::setUserFileReporter(
        {.fileReset = [](const std::string& path, const std::string& copy) { tell({Kind::FileReset, path, copy}); },
         .saveFailed = [](const std::string& path) { tell({Kind::SaveFailed, path, {}}); },
         .folderReset = [](const std::string& place,
                           const std::string& copy) { tell({Kind::FolderReset, place, copy}); },
         .folderBlocked = [](const std::string& place) { tell({Kind::FolderBlocked, place, {}}); }});
    tellNoticesOfLastRun();
}

void HoldFileNoticesForTheNextStart() {
    std::lock_guard lock(untold().mutex);
    untold().ending = true;
}

void ForgetUntoldFileNotices() {
    std::lock_guard lock(untold().mutex);
    untold().notices.clear();
    untold().ending = false;
    // A show still waiting for a main loop that was let go never runs.
    untold().showPosted = false;
}

void KeepUntoldFileNotices() {
    std::vector<FileNotice> notices;
    {
        std::lock_guard lock(untold().mutex);
        notices.swap(untold().notices);
    }
    if (notices.empty()) return;
    foundation::Array record;
    for (const FileNotice& notice : notices)
        for (const auto& [value, name] : kNoticeKinds)
            if (value == notice.kind)
                record.append(foundation::Dictionary{{"kind", name}, {"path", notice.path}, {"copy", notice.copy}});
    // Told by no one when it fails: no one is left to tell.
    if (auto bytes = foundation::serializePropertyList(foundation::Value(record), foundation::PlistFormat::Xml))
        foundation::writeUserFile(untoldNoticesFile(), *bytes, foundation::SaveFailureTold::ByCaller);
}
