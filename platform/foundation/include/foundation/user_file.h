// The user's own files, in every module: read so that nothing the user had is
// lost, written so that a failure is heard. One rule for all of them:
//
//   auto events = foundation::readUserArray(path);     // nullopt: start afresh
//   ...
//   foundation::writeUserPropertyList(path, events);    // false when refused or failed
//
// - A file that is there but damaged (it reads, but holds nothing of the
//   expected kind: cut short, random bytes, empty, values of other kinds
//   than its reader takes) is moved aside whole (a link stays, and the bytes
//   it leads to are copied) before anything can be written over it, and the
//   user is told once which file was reset and which copy holds what it held.
// - What is there but cannot be read (no permission, an I/O error, a folder,
//   a FIFO, a dangling link) is moved aside whole, never opened again or
//   written through, and the user is told the same way; the file then
//   starts afresh and every later change is kept. Should it not move, it is
//   never written over during this run and its saves fail.
// - Every copy is kept: the first is "<file>.damaged", later ones
//   "<file>.damaged-2", "-3", ... (a copy of the same bytes is not made twice).
// - A save that fails, or is refused, tells the user once per file and run,
//   naming the file. A save finds what cannot be read in the file's place
//   (never read this run) moved aside as a read does.
// - What stands where a folder of the home belongs (a file, a FIFO, a
//   dangling link where "Documents" or "Library/Preferences" should be) is
//   moved aside whole the same way by the first read or save of a file in
//   it, and told once, naming its copy; the files in it then start afresh.
//   Should it not move, every save in that folder fails and is told once,
//   naming the folder (one cause, one alert).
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

#include "foundation/plist_shape.h"
#include "foundation/property_list.h"
#include "foundation/value.h"

namespace foundation {

enum class UserFileStatus { Missing, Read, Damaged, Unreadable };

struct UserFileBytes {
    UserFileStatus status = UserFileStatus::Missing;
    std::vector<std::uint8_t> bytes;  // only when Read
    std::filesystem::path copy;       // where a Damaged or Unreadable file was kept, when it was
};

// Judges bytes that were read: false makes the file Damaged.
using UserFileCheck = std::function<bool(std::span<const std::uint8_t>)>;

// Who tells the user of a save that failed: the writer (once per file and
// run), or the caller, in its own words, where it reports its own outcome
// anyway (a mail form): the user hears of one failure once.
enum class SaveFailureTold { ByWriter, ByCaller };

UserFileBytes readUserFile(const std::filesystem::path& path, const UserFileCheck& accepts);
bool writeUserFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   SaveFailureTold told = SaveFailureTold::ByWriter);
bool writeUserFile(const std::filesystem::path& path, std::string_view text,
                   SaveFailureTold told = SaveFailureTold::ByWriter);
// Makes `folder`, one of the home's, a folder the user's files can be kept
// in: what stands in its place or on the way to it and is no folder goes
// aside whole, told once, as a read of a file in it would find it (a start
// clears the home's folders before anything reads them). False when it
// stays in the way (told too) or the folder cannot be made.
bool clearFolderOfTheHome(const std::filesystem::path& folder);
// False for a file found unreadable this run: writers that replace several
// files together (and so cannot go through writeUserFile) leave it alone.
bool userFileMayBeWritten(const std::filesystem::path& path);

// Property lists: the root, in the shape its reader uses (plist_shape.h), or
// nullopt (see the rules above): a file whose values are of other kinds than
// the reader takes cannot be used whole, and is kept aside and told as a
// damaged file is, never taken as empty and written over.
std::optional<Value> readUserPropertyList(const std::filesystem::path& path, const PlistShape& shape,
                                          UserFileStatus* status = nullptr);
std::optional<Dictionary> readUserDictionary(const std::filesystem::path& path, const PlistShape& shape);
std::optional<Array> readUserArray(const std::filesystem::path& path, const PlistShape& shape);
// The same with only the root's type checked.
std::optional<Value> readUserPropertyList(const std::filesystem::path& path, Value::Type rootType,
                                          UserFileStatus* status = nullptr);
std::optional<Dictionary> readUserDictionary(const std::filesystem::path& path);
std::optional<Array> readUserArray(const std::filesystem::path& path);
// A file read whole that its reader finds it cannot use after all (a value
// it takes later is of another kind): the bytes it read are kept aside and
// the user told once, as for a damaged file. The copy, or nullopt when no
// copy could be made.
std::optional<std::filesystem::path> setAsideUnusable(const std::filesystem::path& path,
                                                      std::span<const std::uint8_t> bytes);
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

// How the user hears of a file reset to defaults (`path` is the file, `copy`
// the copy that keeps what stood there) or of a save that failed. Each is
// called at most once per file and run, on the thread that read or wrote.
struct UserFileReporter {
    std::function<void(const std::string& path, const std::string& copy)> fileReset;
    std::function<void(const std::string& path)> saveFailed;
    // What stood where a folder belongs was moved aside to `copy` and the
    // folder starts afresh; without it, fileReset tells.
    std::function<void(const std::string& place, const std::string& copy)> folderReset;
    // Nothing could be saved in the folder at `place`: something that is no
    // folder stands there and could not be moved aside. Once per place and
    // run; without it, saveFailed names the place.
    std::function<void(const std::string& place)> folderBlocked;
};
void setUserFileReporter(UserFileReporter reporter);
// Tells of a file that its owner moved aside itself (a database reset from
// the bundle): the same one alert a damaged property list gives.
void reportUserFileReset(const std::filesystem::path& path, const std::filesystem::path& copy);

// Every user file read so far in this run, sorted: what a test of all of
// them walks through.
std::vector<std::string> userFilesReadSoFar();
// Every path handed to the writers so far in this run, sorted: a test finds
// a file of the home written round them.
std::vector<std::string> userFilesWrittenSoFar();

// Moves whatever stands at `path` (a damaged file, or a folder, FIFO or link
// where a file belongs) aside whole, renamed, never opened, to the first name
// no earlier copy holds (see damagedCopyName), so nothing it holds is lost.
// The copy's path; nullopt when nothing stood there or it could not move.
std::optional<std::filesystem::path> moveAsideAsDamaged(const std::filesystem::path& path);

// The name of the n-th copy kept of `path` (from 1): "<file>.damaged", then
// "<file>.damaged-2", "<file>.damaged-3", ...
std::filesystem::path damagedCopyName(const std::filesystem::path& path, int n);
// Every copy kept of `path`, oldest first.
std::vector<std::filesystem::path> damagedCopiesOf(const std::filesystem::path& path);

// For a file the program makes and remakes itself (a cache, a version
// stamp): true when `path` holds a regular file, or a link to one, whose
// bytes `accepts` takes; then it is used as it is (a link stays, and writes
// go through it). Anything else that stands there (a file cut short or
// random, a folder, a FIFO, a dangling link, a link to something that does
// not read) is moved aside as by moveAsideAsDamaged, so the fresh copy the
// caller then writes replaces nothing; false also when nothing is there.
bool keepOnlySoundManagedFile(const std::filesystem::path& path, const UserFileCheck& accepts);

// What the writers of the user's files were given, for a test of the whole
// program: with ZORVEX_USER_FILE_LOG naming a file in the environment, every
// path handed to writeUserFile, keepUserFile or replaceFilesTogether is added
// to it, one a line (a file of the home not listed went round them).
void noteUserFileWrite(const std::filesystem::path& path);

// Test hook: forgets the unreadable files, the reports made and the files read and written.
void resetUserFilesForTesting();

}  // namespace foundation
