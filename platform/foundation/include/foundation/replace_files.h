// Replacing several files of one folder together: either every file takes
// its new content or every file keeps its old one, also across a crash.
//
//   auto result = foundation::replaceFilesTogether({{docs / "a.dat", bytesA},
//                                                   {docs / "b.dat", bytesB}});
//   foundation::recoverReplacedFiles(docs);   // at start-up, before reading
//
// The new contents are first written to staged files beside their targets
// (".<name>.staged", flushed to disk). A journal (".replace-journal") then
// names every target; each existing target is hard-linked to a backup
// (".<name>.backup"), and each staged file is renamed over its target. Any
// failure renames the backups back and removes what the call made. The
// journal is removed once every rename is done: that is the moment the
// change counts. recoverReplacedFiles finds a journal left by an interrupted
// call and rolls the folder back to the old files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace foundation {

struct FileReplacement {
    std::filesystem::path target;
    std::vector<std::uint8_t> bytes;
};

enum class ReplaceStep { None, Stage, Journal, Backup, Rename };

struct ReplaceResult {
    ReplaceStep failedStep = ReplaceStep::None;
    std::string detail;
    bool ok() const { return failedStep == ReplaceStep::None; }
};

// All targets must lie in one folder, which must exist.
ReplaceResult replaceFilesTogether(const std::vector<FileReplacement>& files);
// Rolls back an interrupted replacement in `folder` and removes staged files
// and backups left behind. Returns how many targets were put back.
int recoverReplacedFiles(const std::filesystem::path& folder);

// Test hook: the n-th staged write from now on fails (1 = the next one);
// 0 turns it off. Renames go through setAtomicRenameForTesting's hook.
void setStagedWriteFailureForTesting(int n);

}  // namespace foundation
