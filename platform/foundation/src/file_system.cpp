#include "foundation/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "foundation/user_file.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

std::mutex& renameMutex() {
    static std::mutex m;
    return m;
}

std::function<int(const char*, const char*)>& renameHook() {
    static std::function<int(const char*, const char*)> hook;
    return hook;
}

int doRename(const char* from, const char* to) {
    std::function<int(const char*, const char*)> hook;
    {
        std::lock_guard lock(renameMutex());
        hook = renameHook();
    }
    return hook ? hook(from, to) : std::rename(from, to);
}

// A rename that never replaces what stands at `to` (EEXIST then); the test
// hook of doRename stands in for it too.
int renameNoReplace(const char* from, const char* to) {
    std::function<int(const char*, const char*)> hook;
    {
        std::lock_guard lock(renameMutex());
        hook = renameHook();
    }
    return hook ? hook(from, to) : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::mutex& faultMutex() {
    static std::mutex m;
    return m;
}

std::function<WriteFault(const fs::path&)>& faultHook() {
    static std::function<WriteFault(const fs::path&)> hook;
    return hook;
}

// The files an environment variable names, ':' between them.
std::vector<std::string> namedFiles(const char* variable) {
    std::vector<std::string> names;
    const char* value = std::getenv(variable);
    if (!value) return names;
    std::string_view rest(value);
    while (!rest.empty()) {
        const std::size_t end = rest.find(':');
        if (end != 0) names.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return names;
}

// A name is the end of the file's path, or a folder on the way to it.
bool namesFile(const std::vector<std::string>& names, const std::string& path) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return name == "*" || path == name ||
               (path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/') ||
               path.find("/" + name + "/") != std::string::npos;
    });
}

// The file's new bytes into `fd`, as its fault lets them go (see WriteFault).
bool writeNewBytes(int fd, const fs::path& file, const std::uint8_t* data, std::size_t size) {
    const WriteFault fault = writeFaultOf(file);
    if (fault == WriteFault::None) return writeAll(fd, data, size);
    (void)writeAll(fd, data, size / 2);
    if (fault == WriteFault::KillMidway) {
        ::fsync(fd);
        ::kill(::getpid(), SIGKILL);
    }
    errno = ENOSPC;
    return false;
}

bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The name writeFileAtomically gives its temporary for a file: a dot, the
// file's name, a dot and mkstemp's six letters or digits.
bool isTemporaryName(std::string_view name) {
    constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
    if (name.size() < 2 + kSuffix || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kSuffix);
    return suffix.front() == '.' &&
           std::all_of(suffix.begin() + 1, suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool fileExists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool directoryExists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool createDirectories(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

namespace {

// Anything at all at `path`, a dangling link included: a copy or a move must
// neither write through it nor replace it.
bool somethingAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

bool copyItem(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec) || to.empty() || somethingAt(to)) return false;
    if (fs::is_directory(from, ec)) {
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    } else {
        fs::copy_file(from, to, ec);
    }
    if (ec) {
        fs::remove_all(to, ec);  // no half-copied folder is left behind
        return false;
    }
    return true;
}

bool moveItem(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec) || to.empty() || somethingAt(to)) return false;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // Across file systems: copy, then remove the original only on success.
    if (!copyItem(from, to)) return false;
    fs::remove_all(from, ec);
    return true;
}

bool removeItem(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) return false;
    return fs::remove_all(path, ec) > 0 && !ec;
}

std::vector<std::string> listDirectory(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<double> modificationTime(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec * 1e-9;
}

fs::path damagedCopyName(const fs::path& path, int n) {
    std::string name = path.string() + ".damaged";
    if (n > 1) name += "-" + std::to_string(n);
    return name;
}

namespace {

// No name is tried past this many copies of one file.
constexpr int kMostDamagedCopies = 9999;

bool anythingAt(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::vector<fs::path> damagedCopiesOf(const fs::path& path) {
    std::vector<fs::path> copies;
    // A copy removed by the user leaves a gap: the names after it still count.
    int gaps = 0;
    for (int n = 1; n <= kMostDamagedCopies && gaps < 8; ++n) {
        const fs::path copy = damagedCopyName(path, n);
        if (anythingAt(copy)) {
            copies.push_back(copy);
            gaps = 0;
        } else {
            ++gaps;
        }
    }
    return copies;
}

std::optional<fs::path> moveAsideAsDamaged(const fs::path& path) {
    if (path.empty() || !anythingAt(path)) return std::nullopt;
    if (writeFaultOf(path) == WriteFault::DiskFull) return std::nullopt;
    for (int n = 1; n <= kMostDamagedCopies; ++n) {
        const fs::path aside = damagedCopyName(path, n);
        if (anythingAt(aside)) continue;
        // Never over an earlier copy, even one made a moment ago: rename()
        // would put a folder over an empty folder and a file over a file.
        if (renameNoReplace(path.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST) continue;
            if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
            // A file system without the no-replace rename: the name was free.
            if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
        }
        syncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
        return aside;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& path) {
    FileContents contents = readFileContents(path);
    if (contents.status != FileReadStatus::Read) return std::nullopt;
    return std::move(contents.bytes);
}

FileContents readFileContents(const fs::path& path) {
    FileContents result;
    // Non-blocking, so a FIFO (or a device) in the file's place cannot hold
    // the caller in open() waiting for a writer; fstat then turns away
    // anything that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        // A dangling symbolic link is something the user put there, not a
        // missing file: it must not be replaced with defaults.
        const bool nothingThere =
            (error == ENOENT || error == ENOTDIR) && ::lstat(path.c_str(), &link) != 0;
        result.status = nothingThere ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = FileReadStatus::Unreadable;  // a folder, a FIFO, a device, ...
        return result;
    }
    result.status = FileReadStatus::Read;
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = FileReadStatus::Unreadable;  // EIO, ...
            result.bytes.clear();
            break;
        }
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return result;
}

std::optional<std::string> readFileText(const fs::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

int atomicRenameForReplace(const char* from, const char* to) { return doRename(from, to); }

std::optional<fs::path> replacementTarget(const fs::path& path) {
    struct stat there {};
    if (::lstat(path.c_str(), &there) != 0 || S_ISREG(there.st_mode)) return path;
    // Only a file is ever replaced. A link to one is written through, so
    // the link stays; a dangling link, a folder, a FIFO or a device in the
    // file's place is the user's and is left as it is.
    struct stat target {};
    if (!S_ISLNK(there.st_mode) || ::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode))
        return std::nullopt;
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    return resolved;
}

bool writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes) {
    if (requested.empty() || !requested.has_filename()) return false;
    const std::optional<fs::path> target = replacementTarget(requested);
    if (!target) return false;
    const fs::path& path = *target;
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // A hidden sibling, so the rename stays within one file system.
    std::string temporaryName = path.filename().string();
    temporaryName.insert(0, 1, '.');
    temporaryName.append(".XXXXXX");
    std::string pattern = (folder / temporaryName).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    bool ok = writeNewBytes(fd, requested, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // A new file gets the usual permissions, not mkstemp's private 0600,
    // unless it replaces a file whose permissions we keep.
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = doRename(pattern.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(pattern.c_str());
    if (ok) syncFolder(folder);
    return ok;
}

bool writeFileAtomically(const fs::path& path, std::string_view text) {
    return writeFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int removeStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryName(it->path().filename().string())) continue;
        if (!it->is_regular_file(ec)) continue;
        if (fs::remove(it->path(), ec)) ++removed;
    }
    return removed;
}

void setAtomicRenameForTesting(std::function<int(const char*, const char*)> rename) {
    std::lock_guard lock(renameMutex());
    renameHook() = std::move(rename);
}

void setWriteFaultForTesting(std::function<WriteFault(const fs::path&)> fault) {
    std::lock_guard lock(faultMutex());
    faultHook() = std::move(fault);
}

WriteFault writeFaultOf(const fs::path& path) {
    {
        std::lock_guard lock(faultMutex());
        if (faultHook()) return faultHook()(path);
    }
    static const std::vector<std::string> failing = namedFiles("ZORVEX_FAIL_WRITES");
    static const std::vector<std::string> killing = namedFiles("ZORVEX_KILL_DURING_WRITE");
    const std::string named = path.lexically_normal().string();
    if (namesFile(killing, named)) return WriteFault::KillMidway;
    if (namesFile(failing, named)) return WriteFault::DiskFull;
    return WriteFault::None;
}

bool writeFileBytes(int fd, const fs::path& file, const std::uint8_t* data, std::size_t size) {
    return writeNewBytes(fd, file, data, size);
}

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace foundation
