// The user's own files, in every module: read so that nothing the user had is
// lost, written so that a failure is heard. One rule for all of them:
//
//   auto events = foundation::readUserArray(path);     // nullopt: start afresh
//   ...
//   foundation::writeUserPropertyList(path, events);    // false when refused or failed
//
// - A file that is there but damaged (it reads, but holds nothing of the
//   expected kind: cut short, random bytes, empty) is copied to
//   "<file>.damaged" before anything can be written over it, replacing an
//   older copy (the newest is what the user had last), and the user is told
//   once which file was reset.
// - A file that is there but cannot be read (no permission, an I/O error, a
//   folder, a FIFO, a dangling link) is never written over during this run:
//   the user's values may still be in it. Its saves fail. (The settings
//   files move it aside instead: setAsideUnreadableUserFile below.)
// - A save that fails, or is refused, tells the user once per file and run,
//   naming the file.
// - A read waits for the changes already handed to the disk worker
//   (keepUserFile below): it finds what the user changed last.
// Telling the user is the application's part (setUserFileReporter); without
// a reporter the rules hold silently. Safe from any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/property_list.h"
#include "foundation/value.h"

namespace foundation {

enum class UserFileStatus { Missing, Read, Damaged, Unreadable };

struct UserFileBytes {
    UserFileStatus status = UserFileStatus::Missing;
    std::vector<std::uint8_t> bytes;  // only when Read
};

// Judges bytes that were read: false makes the file Damaged.
using UserFileCheck = std::function<bool(std::span<const std::uint8_t>)>;

UserFileBytes readUserFile(const std::filesystem::path& path, const UserFileCheck& accepts);
bool writeUserFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeUserFile(const std::filesystem::path& path, std::string_view text);
// False for a file found unreadable this run: writers that replace several
// files together (and so cannot go through writeUserFile) leave it alone.
bool userFileMayBeWritten(const std::filesystem::path& path);

// Property lists: the root, of that type, or nullopt (see the rules above).
std::optional<Value> readUserPropertyList(const std::filesystem::path& path, Value::Type rootType,
                                          UserFileStatus* status = nullptr);
std::optional<Dictionary> readUserDictionary(const std::filesystem::path& path);
std::optional<Array> readUserArray(const std::filesystem::path& path);
bool writeUserPropertyList(const std::filesystem::path& path, const Value& value,
                           PlistFormat format = PlistFormat::Xml);

// What the user just changed, kept: the bytes are taken now and handed to
// the disk worker (background_saves.h), which writes them atomically with
// the rules above (a failed write is told once); a burst of changes to one
// file is written once more at most. A file found unreadable this run is
// never written (false). The page's turn does not wait on the disk, and a
// process that ends without a quit finds the change on disk.
bool keepUserFile(const std::filesystem::path& path, std::vector<std::uint8_t> bytes);
bool keepUserPropertyList(const std::filesystem::path& path, const Value& value,
                          PlistFormat format = PlistFormat::Xml);

// How the user hears of a file reset to defaults (`path` is the file; its
// copy is path + ".damaged") or of a save that failed. Each is called at most
// once per file and run, on the thread that read or wrote.
struct UserFileReporter {
    std::function<void(const std::string& path)> fileReset;
    std::function<void(const std::string& path)> saveFailed;
};
void setUserFileReporter(UserFileReporter reporter);
// Tells of a file that its owner moved aside itself (a database reset from
// the bundle): the same one alert a damaged property list gives.
void reportUserFileReset(const std::filesystem::path& path);

// Every user file read so far in this run, sorted: what a test of all of
// them walks through.
std::vector<std::string> userFilesReadSoFar();

// For the settings files, which every change the user makes is written to:
// what stands at `path` and could not be read this run (a folder, a FIFO, a
// dangling link, a file the user may not read) is moved aside whole as by
// moveAsideAsDamaged and the user is told once, as of a damaged file. The
// settings then start afresh in a file of their own, and every later change
// is kept, where an unreadable file would refuse them all. True when
// something was moved aside; false (nothing moved) for a file that read.
bool setAsideUnreadableUserFile(const std::filesystem::path& path);

// Moves whatever stands at `path` (a damaged file, or a folder, FIFO or link
// where a file belongs) aside to path + ".damaged", so nothing it holds is
// lost. An older copy that is a file or a link is replaced (the newest is the
// one worth keeping); an older folder is never deleted: then nothing moves.
bool moveAsideAsDamaged(const std::filesystem::path& path);

// For a file the program makes and remakes itself (a cache, a version
// stamp): true when `path` holds a regular file, or a link to one, whose
// bytes `accepts` takes; then it is used as it is (a link stays, and writes
// go through it). Anything else that stands there (a file cut short or
// random, a folder, a FIFO, a dangling link, a link to something that does
// not read) is moved aside as by moveAsideAsDamaged, so the fresh copy the
// caller then writes replaces nothing; false also when nothing is there.
bool keepOnlySoundManagedFile(const std::filesystem::path& path, const UserFileCheck& accepts);

// Test hook: forgets the unreadable files, the reports made and the files read.
void resetUserFilesForTesting();

}  // namespace foundation
