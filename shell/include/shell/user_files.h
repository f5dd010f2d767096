// The user's own files (settings, skin, menu order, notices state) as
// property lists, under the one rule every module's files follow (see
// foundation/user_file.h):
//
//   UserFile stored = LoadUserFile(path, foundation::PlistShape::like(foundation::Value(defaults)));
//   if (stored.status == UserFileStatus::Read) use(*stored.value.asDictionary());
//   ...
//   SaveUserFile(path, settings);   // false, and one alert, when it fails
//
// The shell is what tells the user: InstallUserFileReporter() makes a reset
// file and a failed save each show one alert naming the file.
//
// Main thread only.
#pragma once

#include <string>

#include "foundation/user_file.h"
#include "foundation/value.h"

using UserFileStatus = foundation::UserFileStatus;

struct UserFile {
    UserFileStatus status = UserFileStatus::Missing;
    foundation::Value value;  // the stored root when Read, else null
};

inline constexpr const char* kDamagedFileSuffix = ".damaged";

// The root in the shape its reader uses (plist_shape.h): a file whose values
// are of other kinds is damaged, kept aside and told.
UserFile LoadUserFile(const std::string& path, const foundation::PlistShape& shape);
bool SaveUserFile(const std::string& path, const foundation::Value& value);

// The alerts of every module's user files, each on the main loop's next
// turn (a file may be read before the window can show alerts): a reset
// names its copy, the saves that failed in one turn are one alert naming
// each file, and a folder whose place is taken is named once. Notices the
// last run could not show are told now.
void InstallUserFileReporter();

// As the program starts to end (no alert shows after it): the notices from
// then on, and those not yet shown, wait for the next start.
void HoldFileNoticesForTheNextStart();
// At the program's end, once the last saves are written: the notices not
// yet shown (a save that failed at exit) are kept for the next start.
void KeepUntoldFileNotices();

// Start-up: makes the folders that hold the user's files folders again
// (what stands in the place of one is set aside whole and told once), then
// removes the temporaries of saves cut short by a crash from them, and the
// landing files of downloads cut short (a rate file tried, a unit update, a
// language list).
void RemoveStaleUserFileTemporaries();

// Test hook: forgets the files that could not be read, the failures already
// reported and the notices not yet shown (as a new process starts).
void ResetUserFilesForTesting();
void ForgetUntoldFileNotices();
