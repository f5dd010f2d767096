#include "foundation/user_file.h"

#include <mutex>
#include <set>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"

namespace foundation {

namespace {

struct State {
    std::mutex mutex;
    std::set<std::string> unreadable;     // never written over this run
    std::set<std::string> resetReported;  // the user heard of the reset
    std::set<std::string> saveReported;   // the user heard of the failed save
    std::set<std::string> read;           // every user file read this run
    UserFileReporter reporter;
};

State& state() {
    static State instance;
    return instance;
}

// Calls `report` once per file and run, outside the lock.
void reportOnce(std::set<std::string> State::*reported,
                std::function<void(const std::string&)> UserFileReporter::*report, const std::string& path) {
    std::function<void(const std::string&)> call;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!(s.*reported).insert(path).second) return;
        call = s.reporter.*report;
    }
    if (call) call(path);
}

}  // namespace

UserFileBytes readUserFile(const std::filesystem::path& path, const UserFileCheck& accepts) {
    // A change kept a moment ago (keepUserFile) is what a read finds.
    finishBackgroundSaves();
    const std::string key = path.string();
    FileContents contents = readFileContents(path);
    UserFileBytes file;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.read.insert(key);
        if (contents.status == FileReadStatus::Unreadable)
            s.unreadable.insert(key);
        else
            s.unreadable.erase(key);
    }
    switch (contents.status) {
        case FileReadStatus::Missing: return file;
        case FileReadStatus::Unreadable: file.status = UserFileStatus::Unreadable; return file;
        case FileReadStatus::Read: break;
    }
    if (!accepts || accepts(contents.bytes)) {
        file.status = UserFileStatus::Read;
        file.bytes = std::move(contents.bytes);
        return file;
    }
    file.status = UserFileStatus::Damaged;
    // Kept before the caller's defaults can be saved over it. Should the copy
    // fail, the file itself must stay: it counts as unreadable for this run.
    if (!writeFileAtomically(key + ".damaged", contents.bytes)) {
        std::lock_guard lock(state().mutex);
        state().unreadable.insert(key);
    }
    reportOnce(&State::resetReported, &UserFileReporter::fileReset, key);
    return file;
}

void reportUserFileReset(const std::filesystem::path& path) {
    reportOnce(&State::resetReported, &UserFileReporter::fileReset, path.string());
}

bool writeUserFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::string key = path.string();
    bool refused;
    {
        std::lock_guard lock(state().mutex);
        refused = state().unreadable.contains(key);
    }
    const bool saved = !refused && createDirectories(path.parent_path()) && writeFileAtomically(path, bytes);
    if (!saved) reportOnce(&State::saveReported, &UserFileReporter::saveFailed, key);
    return saved;
}

bool userFileMayBeWritten(const std::filesystem::path& path) {
    std::lock_guard lock(state().mutex);
    return !state().unreadable.contains(path.string());
}

bool writeUserFile(const std::filesystem::path& path, std::string_view text) {
    return writeUserFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<Value> readUserPropertyList(const std::filesystem::path& path, Value::Type rootType,
                                          UserFileStatus* status) {
    std::optional<Value> root;
    UserFileBytes file = readUserFile(path, [&](std::span<const std::uint8_t> bytes) {
        root = parsePropertyList(bytes);
        return root && root->type() == rootType;
    });
    if (status) *status = file.status;
    if (file.status != UserFileStatus::Read) return std::nullopt;
    return root;
}

std::optional<Dictionary> readUserDictionary(const std::filesystem::path& path) {
    auto root = readUserPropertyList(path, Value::Type::Dictionary);
    if (!root) return std::nullopt;
    return *root->asDictionary();
}

std::optional<Array> readUserArray(const std::filesystem::path& path) {
    auto root = readUserPropertyList(path, Value::Type::Array);
    if (!root) return std::nullopt;
    return *root->asArray();
}

bool writeUserPropertyList(const std::filesystem::path& path, const Value& value, PlistFormat format) {
    auto bytes = serializePropertyList(value, format);
    if (!bytes) {
        reportOnce(&State::saveReported, &UserFileReporter::saveFailed, path.string());
        return false;
    }
    return writeUserFile(path, *bytes);
}

bool keepUserFile(const std::filesystem::path& path, std::vector<std::uint8_t> bytes) {
    if (!userFileMayBeWritten(path)) {
        reportOnce(&State::saveReported, &UserFileReporter::saveFailed, path.string());
        return false;
    }
    saveFileInBackground(path, std::move(bytes), [](const std::filesystem::path& p, std::span<const std::uint8_t> b) {
        return writeUserFile(p, b);
    });
    return true;
}

bool keepUserPropertyList(const std::filesystem::path& path, const Value& value, PlistFormat format) {
    auto bytes = serializePropertyList(value, format);
    if (!bytes) {
        reportOnce(&State::saveReported, &UserFileReporter::saveFailed, path.string());
        return false;
    }
    return keepUserFile(path, std::move(*bytes));
}

bool keepOnlySoundManagedFile(const std::filesystem::path& path, const UserFileCheck& accepts) {
    std::error_code ec;
    const std::filesystem::file_status there = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(there)) return false;
    // A link the user put there is read through: a link to a sound file
    // stays as it is (writes go through it), only what does not read moves.
    if (std::filesystem::is_regular_file(there) || std::filesystem::is_symlink(there)) {
        // Opened without blocking and judged as a whole; anything but a
        // regular file at the end of a link is unreadable.
        const FileContents contents = readFileContents(path);
        if (contents.status == FileReadStatus::Read && (!accepts || accepts(contents.bytes))) return true;
    }
    moveAsideAsDamaged(path);
    return false;
}

void setUserFileReporter(UserFileReporter reporter) {
    std::lock_guard lock(state().mutex);
    state().reporter = std::move(reporter);
}

std::vector<std::string> userFilesReadSoFar() {
    std::lock_guard lock(state().mutex);
    return {state().read.begin(), state().read.end()};
}

void resetUserFilesForTesting() {
    std::lock_guard lock(state().mutex);
    state().unreadable.clear();
    state().resetReported.clear();
    state().saveReported.clear();
    state().read.clear();
}

}  // namespace foundation
