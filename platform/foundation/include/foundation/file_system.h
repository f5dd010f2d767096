// File helpers. None of them throws: failures come back as false / nullopt.
//
//   foundation::writeFileAtomically(path, bytes);   // all or nothing
//   auto text = foundation::readFileText(path);      // nullopt when unreadable
//   foundation::createDirectories(folder);          // mkdir -p
//   foundation::copyItem(bundleFolder, cacheFolder); // files or whole folders
//
// Atomic writes go to a temporary file in the target's folder, are flushed to
// disk, then renamed over the target, so a crash or a failed write leaves
// either the old file or the new one, never a mixture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

bool fileExists(const std::filesystem::path& path);
bool directoryExists(const std::filesystem::path& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool createDirectories(const std::filesystem::path& path);
// Copies a file, or a folder with everything in it. Fails (copying nothing)
// when something is at `to` (a dangling link included) or `from` is missing.
bool copyItem(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames, or copies then removes across file systems. Fails when `to` exists.
bool moveItem(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file or a folder with its contents; false when nothing was there
// or it could not be removed.
bool removeItem(const std::filesystem::path& path);
// Names (not paths) of the folder's entries, sorted; empty when unreadable.
std::vector<std::string> listDirectory(const std::filesystem::path& folder);
// Modification time in seconds since 1970, or nullopt.
std::optional<double> modificationTime(const std::filesystem::path& path);

// The bytes of a regular file; nullopt when readFileContents finds none.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path);
std::optional<std::string> readFileText(const std::filesystem::path& path);

// What reading a whole file found: its bytes, nothing at all, or something
// that is there but cannot be read (no permission, an I/O error, a folder, a
// FIFO or device, a dangling symbolic link). Never blocks on a FIFO.
// Callers that store the user's data tell the last two apart: a file that
// cannot be read must never be written over with defaults.
enum class FileReadStatus { Read, Missing, Unreadable };
struct FileContents {
    FileReadStatus status = FileReadStatus::Missing;
    std::vector<std::uint8_t> bytes;  // only when Read
};
FileContents readFileContents(const std::filesystem::path& path);

// Where a replacement of `path` puts its new content: `path` itself when
// nothing or a regular file is there, the file a symbolic link leads to when
// it is a link to a regular file (a link is written through, so it stays the
// user's link); nullopt when something else is there (a folder, a FIFO, a
// device, a dangling link), which is the user's and must be left as it is.
// Every writer that replaces a file by a rename asks this first.
std::optional<std::filesystem::path> replacementTarget(const std::filesystem::path& path);

// Writes `bytes` as the whole content of `path` (replacing it) through a
// temporary file in the same folder and a rename, then flushes the folder so
// the new name survives a power loss. The folder must exist. Only a regular
// file is replaced (a link to one is written through): with a folder, a FIFO,
// a device or a dangling link in its place the write fails and leaves it.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

// Removes what writeFileAtomically leaves in `folder` when the process dies
// mid-write: hidden files ".<name>.XXXXXX". Call at start-up, before
// anything writes there. Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

// Test hook: replaces the rename step of writeFileAtomically (return 0 on
// success like rename(2)); an empty function restores the real rename.
void setAtomicRenameForTesting(std::function<int(const char* from, const char* to)> rename);

// How a change of a file ends, for a test of what the user is told when a
// disk fills up or the program dies in the middle of a save: every write of
// a file's new bytes (writeFileAtomically, replaceFilesTogether) and every
// move of what stands in a file's place (moveAsideAsDamaged) asks the fault
// of the file first.
//   DiskFull: half the bytes are written, then the write fails with ENOSPC
//     (the old file stays); a move aside fails the same way.
//   KillMidway: half the bytes are written, then the process ends by
//     SIGKILL, as a kill -9 during the save would end it.
enum class WriteFault { None, DiskFull, KillMidway };
// The fault of each file as a test sets it; an empty function leaves the
// environment's: ZORVEX_FAIL_WRITES and ZORVEX_KILL_DURING_WRITE each name
// files, ':' between them, by the end of their path ("settings.dat",
// "Library/Preferences/zorvex.plist") or a folder on the way to them
// ("Drafts": every file in it); "*" is every file.
void setWriteFaultForTesting(std::function<WriteFault(const std::filesystem::path&)> fault);
WriteFault writeFaultOf(const std::filesystem::path& path);

// A fresh folder under the system temporary folder, removed with everything
// in it when the object is destroyed. Tests use it as a private home.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "zorvex");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace foundation
