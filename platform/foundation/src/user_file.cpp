#include "foundation/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"

namespace foundation {

namespace {

// What this run last read from or wrote to a file, and the file as it stood
// then: a save of the same bytes to the same file, untouched since, is no
// change and writes nothing.
struct KnownContent {
    std::size_t size = 0;
    std::size_t hash = 0;
    dev_t device = 0;
    ino_t inode = 0;
    long long modifiedNanoseconds = 0;
    bool operator==(const KnownContent&) const = default;
};

std::size_t hashOf(std::span<const std::uint8_t> bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The bytes as they stand in the file at `path` now (a link is followed);
// nullopt when nothing regular is there.
std::optional<KnownContent> knownContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != bytes.size())
        return std::nullopt;
    return KnownContent{bytes.size(), hashOf(bytes), st.st_dev, st.st_ino,
                        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

struct State {
    std::mutex mutex;
    std::map<std::string, KnownContent> known;  // see KnownContent
    std::set<std::string> unreadable;     // never written over this run
    std::set<std::string> resetReported;  // the user heard of the reset
    std::set<std::string> saveReported;   // the user heard of the failed save (a file, or a folder's place)
    std::set<std::string> read;           // every user file read this run
    std::set<std::string> written;        // every user file handed to the writers this run
    UserFileReporter reporter;
};

State& state() {
    static State instance;
    return instance;
}

// Tells of a failed save once per file and run, outside the lock.
void reportSaveFailedOnce(const std::string& path) {
    std::function<void(const std::string&)> call;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.saveReported.insert(path).second) return;
        call = s.reporter.saveFailed;
    }
    if (call) call(path);
}

// Tells once per place and run that nothing could be saved in a folder.
void reportFolderBlockedOnce(const std::string& place) {
    std::function<void(const std::string&)> call;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.saveReported.insert(place).second) return;
        call = s.reporter.folderBlocked ? s.reporter.folderBlocked : s.reporter.saveFailed;
    }
    if (call) call(place);
}

// Tells of a reset once per file (or folder's place) and run, naming the
// copy, outside the lock.
void reportResetOnce(const std::string& path, const std::string& copy, bool folder = false) {
    std::function<void(const std::string&, const std::string&)> call;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.resetReported.insert(path).second) return;
        call = folder && s.reporter.folderReset ? s.reporter.folderReset : s.reporter.fileReset;
    }
    if (call) call(path, copy);
}

// Keeps the bytes a damaged file held: the copy that holds them already
// (the same damage read twice), else a new copy under the next free name.
std::optional<std::filesystem::path> keepDamagedBytes(const std::filesystem::path& path,
                                                      std::span<const std::uint8_t> bytes) {
    for (const std::filesystem::path& copy : damagedCopiesOf(path)) {
        const FileContents there = readFileContents(copy);
        if (there.status == FileReadStatus::Read && std::equal(there.bytes.begin(), there.bytes.end(), bytes.begin(),
                                                               bytes.end()))
            return copy;
    }
    for (int n = 1; n <= 9999; ++n) {
        const std::filesystem::path copy = damagedCopyName(path, n);
        struct stat st {};
        if (::lstat(copy.c_str(), &st) == 0) continue;
        if (!writeFileAtomically(copy, bytes)) return std::nullopt;
        return copy;
    }
    return std::nullopt;
}

// A damaged file taken out of the file's place whole (renamed), so that a
// start that does not write the file again does not find the damage again
// and tell of it twice; a link to one stays the user's link, and the bytes
// it leads to are copied aside. Bytes a copy holds already are not kept
// twice.
std::optional<std::filesystem::path> setAsideDamaged(const std::filesystem::path& path,
                                                     std::span<const std::uint8_t> bytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return keepDamagedBytes(path, bytes);
    for (const std::filesystem::path& copy : damagedCopiesOf(path)) {
        const FileContents there = readFileContents(copy);
        if (there.status == FileReadStatus::Read &&
            std::equal(there.bytes.begin(), there.bytes.end(), bytes.begin(), bytes.end())) {
            removeItem(path);
            return copy;
        }
    }
    if (auto moved = moveAsideAsDamaged(path)) return moved;
    return keepDamagedBytes(path, bytes);
}

// What stands where a folder of the home belongs on the way to `path` and
// is no folder (a file, a FIFO, a dangling link): the first such place, or
// nullopt when every folder on the way is one or is missing (a save makes
// it). Above the home nothing is the program's to move.
std::optional<std::filesystem::path> blockedFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path home = std::filesystem::path(homeRoot()).lexically_normal();
    const std::filesystem::path below = path.parent_path().lexically_normal().lexically_relative(home);
    if (below.empty() || *below.begin() == "..") return std::nullopt;
    std::filesystem::path at = home;
    for (const std::filesystem::path& part : below) {
        if (part == "." || part.empty()) continue;
        at /= part;
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            return at;
        }
        if (::lstat(at.c_str(), &st) == 0) return at;  // a link that leads nowhere
        return std::nullopt;
    }
    return std::nullopt;
}

// What stands where a folder on the way to `path` belongs, moved aside
// whole and told once for that place; should it not move, the user hears
// once that nothing can be saved there (unless the caller tells).
struct BlockedFolder {
    std::optional<std::filesystem::path> place;  // nothing in the way when empty
    std::optional<std::filesystem::path> copy;   // where it went; empty when it did not move
};

BlockedFolder setAsideBlockedFolder(const std::filesystem::path& path, SaveFailureTold told) {
    BlockedFolder blocked{blockedFolderOf(path), std::nullopt};
    if (!blocked.place) return blocked;
    blocked.copy = moveAsideAsDamaged(*blocked.place);
    if (blocked.copy)
        reportResetOnce(blocked.place->string(), blocked.copy->string(), true);
    else if (told == SaveFailureTold::ByWriter)
        reportFolderBlockedOnce(blocked.place->string());
    return blocked;
}

// What cannot be read, moved aside whole: the file starts afresh and the
// user hears which copy holds what stood there. False when it did not move
// (it then is never written over this run).
bool setAsideUnreadable(const std::string& key, std::filesystem::path* copy) {
    const std::optional<std::filesystem::path> moved = moveAsideAsDamaged(key);
    {
        std::lock_guard lock(state().mutex);
        state().known.erase(key);
        if (moved)
            state().unreadable.erase(key);
        else
            state().unreadable.insert(key);
    }
    if (!moved) return false;
    if (copy) *copy = *moved;
    reportResetOnce(key, moved->string());
    return true;
}

}  // namespace

UserFileBytes readUserFile(const std::filesystem::path& path, const UserFileCheck& accepts) {
    // A change kept a moment ago (keepUserFile) is what a read finds.
    finishBackgroundSaves();
    const std::string key = path.string();
    FileContents contents = readFileContents(path);
    {
        std::lock_guard lock(state().mutex);
        state().read.insert(key);
        state().unreadable.erase(key);
    }
    UserFileBytes file;
    switch (contents.status) {
        case FileReadStatus::Missing: {
            // Missing, or behind something that is no folder: that is set
            // aside so the file starts afresh, and every later change is kept.
            const BlockedFolder blocked = setAsideBlockedFolder(path, SaveFailureTold::ByWriter);
            if (!blocked.place) return file;
            file.status = UserFileStatus::Unreadable;
            if (blocked.copy) {
                file.copy = *blocked.copy;
            } else {
                std::lock_guard lock(state().mutex);
                state().unreadable.insert(key);
            }
            return file;
        }
        case FileReadStatus::Unreadable:
            // Renamed, never opened again: a FIFO cannot hold the start.
            file.status = UserFileStatus::Unreadable;
            setAsideUnreadable(key, &file.copy);
            return file;
        case FileReadStatus::Read: break;
    }
    if (!accepts || accepts(contents.bytes)) {
        if (auto known = knownContent(path, contents.bytes)) {
            std::lock_guard lock(state().mutex);
            state().known[key] = *known;
        }
        file.status = UserFileStatus::Read;
        file.bytes = std::move(contents.bytes);
        return file;
    }
    file.status = UserFileStatus::Damaged;
    // Kept aside before the caller's defaults can be saved over it. Should
    // that fail, the file itself must stay: it counts as unreadable for this
    // run.
    const std::optional<std::filesystem::path> copy = setAsideDamaged(path, contents.bytes);
    if (!copy) {
        std::lock_guard lock(state().mutex);
        state().unreadable.insert(key);
        return file;
    }
    file.copy = *copy;
    reportResetOnce(key, copy->string());
    return file;
}

void reportUserFileReset(const std::filesystem::path& path, const std::filesystem::path& copy) {
    reportResetOnce(path.string(), copy.string());
}

void noteUserFileWrite(const std::filesystem::path& path) {
    {
        std::lock_guard lock(state().mutex);
        state().written.insert(path.string());
    }
    static const char* const log = std::getenv("ZORVEX_USER_FILE_LOG");
    if (!log || !*log) return;
    const std::string line = path.string() + "\n";
    // One append a line: lines of two threads never mix.
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

bool writeUserFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, SaveFailureTold told) {
    noteUserFileWrite(path);
    const std::string key = path.string();
    // What stands where the file's folder belongs goes aside first; the file
    // then starts afresh in the folder made anew. Should it not move, the
    // folder's place is the cause the user hears of, once for all its files.
    if (const BlockedFolder blocked = setAsideBlockedFolder(path, told); blocked.place) {
        if (!blocked.copy) return false;
        std::lock_guard lock(state().mutex);
        state().unreadable.erase(key);
        state().known.erase(key);
    }
    bool refused;
    std::optional<KnownContent> before;
    {
        std::lock_guard lock(state().mutex);
        refused = state().unreadable.contains(key);
        if (auto it = state().known.find(key); it != state().known.end()) before = it->second;
    }
    // What cannot be read stands where the file goes, never read this run
    // (a read would have moved it): kept aside whole as a read keeps it.
    if (!refused && !replacementTarget(path)) refused = !setAsideUnreadable(key, nullptr);
    // The same bytes as the file holds since this run read or wrote it: a
    // save that changes nothing leaves the file (and the disk) alone.
    if (!refused && before && before->size == bytes.size() && before->hash == hashOf(bytes) &&
        knownContent(path, bytes) == before)
        return true;
    const bool saved = !refused && createDirectories(path.parent_path()) && writeFileAtomically(path, bytes);
    {
        std::lock_guard lock(state().mutex);
        std::optional<KnownContent> now = saved ? knownContent(path, bytes) : std::nullopt;
        if (now) state().known[key] = *now;
        else state().known.erase(key);
    }
    if (!saved && told == SaveFailureTold::ByWriter) reportSaveFailedOnce(key);
    return saved;
}

bool clearFolderOfTheHome(const std::filesystem::path& folder) {
    // What is in the way to a file in the folder is in the folder's place
    // or on the way to it.
    const BlockedFolder blocked = setAsideBlockedFolder(folder / "-", SaveFailureTold::ByWriter);
    return (!blocked.place || blocked.copy) && createDirectories(folder);
}

bool userFileMayBeWritten(const std::filesystem::path& path) {
    std::lock_guard lock(state().mutex);
    return !state().unreadable.contains(path.string());
}

bool writeUserFile(const std::filesystem::path& path, std::string_view text, SaveFailureTold told) {
    return writeUserFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), told);
}

namespace {

std::optional<Value> readShapedPropertyList(const std::filesystem::path& path,
                                            const std::function<bool(const Value&)>& usable, UserFileStatus* status) {
    std::optional<Value> root;
    UserFileBytes file = readUserFile(path, [&](std::span<const std::uint8_t> bytes) {
        root = parsePropertyList(bytes);
        return root && usable(*root);
    });
    if (status) *status = file.status;
    if (file.status != UserFileStatus::Read) return std::nullopt;
    return root;
}

}  // namespace

std::optional<Value> readUserPropertyList(const std::filesystem::path& path, const PlistShape& shape,
                                          UserFileStatus* status) {
    return readShapedPropertyList(path, [&](const Value& root) { return shape.fits(root); }, status);
}

std::optional<Dictionary> readUserDictionary(const std::filesystem::path& path, const PlistShape& shape) {
    auto root = readUserPropertyList(path, shape);
    if (!root || !root->asDictionary()) return std::nullopt;
    return *root->asDictionary();
}

std::optional<Array> readUserArray(const std::filesystem::path& path, const PlistShape& shape) {
    auto root = readUserPropertyList(path, shape);
    if (!root || !root->asArray()) return std::nullopt;
    return *root->asArray();
}

std::optional<Value> readUserPropertyList(const std::filesystem::path& path, Value::Type rootType,
                                          UserFileStatus* status) {
    return readShapedPropertyList(path, [&](const Value& root) { return root.type() == rootType; }, status);
}

std::optional<Dictionary> readUserDictionary(const std::filesystem::path& path) {
    return readUserDictionary(path, PlistShape::dictionary({}));
}

std::optional<Array> readUserArray(const std::filesystem::path& path) {
    return readUserArray(path, PlistShape::arrayOf(PlistShape::anything()));
}

std::optional<std::filesystem::path> setAsideUnusable(const std::filesystem::path& path,
                                                      std::span<const std::uint8_t> bytes) {
    const std::optional<std::filesystem::path> copy = keepDamagedBytes(path, bytes);
    if (copy) reportResetOnce(path.string(), copy->string());
    return copy;
}

bool writeUserPropertyList(const std::filesystem::path& path, const Value& value, PlistFormat format) {
    auto bytes = serializePropertyList(value, format);
    if (!bytes) {
        reportSaveFailedOnce(path.string());
        return false;
    }
    return writeUserFile(path, *bytes);
}

bool keepUserFile(const std::filesystem::path& path, std::vector<std::uint8_t> bytes) {
    // Refused at once when what stands there could not be set aside, unless
    // a folder's place was why: the disk worker's save tries that again.
    if (!userFileMayBeWritten(path) && !blockedFolderOf(path)) {
        noteUserFileWrite(path);
        reportSaveFailedOnce(path.string());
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
        reportSaveFailedOnce(path.string());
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

std::vector<std::string> userFilesWrittenSoFar() {
    std::lock_guard lock(state().mutex);
    return {state().written.begin(), state().written.end()};
}

void resetUserFilesForTesting() {
    std::lock_guard lock(state().mutex);
    state().unreadable.clear();
    state().resetReported.clear();
    state().saveReported.clear();
    state().read.clear();
    state().written.clear();
    state().known.clear();
}

}  // namespace foundation
