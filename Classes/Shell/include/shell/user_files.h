// The user's own files (settings, skin, menu order, notices state): read so
// that nothing the user had is lost, written so that a failure is heard.
//
//   UserFile stored = LoadUserFile(path, foundation::Value::Type::Dictionary);
//   if (stored.status == UserFileStatus::Read) use(*stored.value.asDictionary());
//   ...
//   SaveUserFile(path, settings);   // false, and one alert, when it fails
//
// - A file that is there but cannot be read (no permission, an I/O error, a
//   folder in its place) is never written over during this run: the user's
//   values may still be in it, and the next start may read them again.
// - A damaged file (it reads, but holds no property list of the expected
//   kind) is copied to "<file>.damaged", replacing an older copy, before the
//   caller goes on with defaults that a later save writes in its place.
// - A save that fails (or is refused for a file that could not be read)
//   tells the user once per file and run, in an alert naming the file.
//
// Main thread only.
#pragma once

#include <string>

#include "foundation/value.h"

enum class UserFileStatus { Missing, Read, Damaged, Unreadable };

struct UserFile {
    UserFileStatus status = UserFileStatus::Missing;
    foundation::Value value;  // the stored root when Read, else null
};

inline constexpr const char* kDamagedFileSuffix = ".damaged";

UserFile LoadUserFile(const std::string& path, foundation::Value::Type rootType);
bool SaveUserFile(const std::string& path, const foundation::Value& value);

// Start-up: removes the temporaries of saves cut short by a crash from the
// folders that hold the user's files.
void RemoveStaleUserFileTemporaries();

// Test hook: forgets the files that could not be read and the failures
// already reported.
void ResetUserFilesForTesting();
