#include "foundation/replace_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sstream>

#include "foundation/file_system.h"
#include "foundation/user_file.h"

namespace foundation {

namespace fs = std::filesystem;

// The rename that writeFileAtomically uses, so one test hook covers both.
int atomicRenameForReplace(const char* from, const char* to);
// The writer of a file's new bytes that writeFileAtomically uses, so the
// write-fault seam covers both.
bool writeFileBytes(int fd, const fs::path& file, const std::uint8_t* data, std::size_t size);

namespace {

constexpr const char* kJournalName = ".replace-journal";

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
int& stagedFailureCountdown() {
    static int n = 0;
    return n;
}

bool stagedWriteShouldFail() {
    std::lock_guard lock(hookMutex());
    int& n = stagedFailureCountdown();
    if (n <= 0) return false;
    return --n == 0;
}

// ".<name><suffix>" beside the target (built by appending: GCC 12 warns
// falsely about the operator+ spelling).
fs::path besideWithSuffix(const fs::path& target, const char* suffix) {
    std::string name = ".";
    name += target.filename().string();
    name += suffix;
    return target.parent_path() / name;
}
fs::path stagedPath(const fs::path& target) { return besideWithSuffix(target, ".staged"); }
fs::path backupPath(const fs::path& target) { return besideWithSuffix(target, ".backup"); }

// Writes the new bytes of `file` to `path`, a new file, and returns its
// descriptor, open and not yet flushed; -1, with nothing left behind, when it
// fails.
int writeUnflushed(const fs::path& path, const fs::path& file, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (!writeFileBytes(fd, file, data, size)) {
        ::close(fd);
        ::unlink(path.c_str());
        return -1;
    }
    return fd;
}

// Flushes every file, then closes it; false when any flush or close failed.
// Writeback of all of them is started before the first is waited for, so
// one commit of the file system's own journal usually covers them all.
bool flushAndClose(const std::vector<int>& descriptors) {
    for (int fd : descriptors) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    bool ok = true;
    for (int fd : descriptors) {
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    return ok;
}

void syncReplacedFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The folder and every other folder a target's link leads into.
void syncReplacedFolders(const fs::path& folder, const std::vector<fs::path>& written) {
    syncReplacedFolder(folder);
    std::vector<fs::path> done{folder};
    for (const fs::path& path : written) {
        const fs::path other = path.parent_path();
        if (std::find(done.begin(), done.end(), other) != done.end()) continue;
        done.push_back(other);
        syncReplacedFolder(other);
    }
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void setStagedWriteFailureForTesting(int n) {
    std::lock_guard lock(hookMutex());
    stagedFailureCountdown() = n;
}

ReplaceResult replaceFilesTogether(const std::vector<FileReplacement>& files) {
    if (files.empty()) return {};
    const fs::path folder = files.front().target.parent_path();
    for (const FileReplacement& f : files)
        if (f.target.parent_path() != folder || !f.target.has_filename())
            return {ReplaceStep::Stage, "targets must share one folder"};

    // Each target is replaced where the rule for every replaced file puts
    // it: a link to a file is written through and stays the user's link;
    // anything else that is no file (a folder, a FIFO, a dangling link) is
    // left alone and nothing is replaced. The staged file and the backup
    // stand beside the file written, so each rename stays on its file system.
    std::vector<fs::path> written;
    for (const FileReplacement& f : files) {
        noteUserFileWrite(f.target);
        std::optional<fs::path> target = replacementTarget(f.target);
        if (!target) return {ReplaceStep::Stage, "not a file: " + f.target.string()};
        written.push_back(std::move(*target));
    }

    // The journal: one line per target by the name in the folder, "E" when
    // it existed (and has a backup), "N" when the replacement creates it.
    std::vector<bool> existed;
    std::ostringstream journalText;
    for (const FileReplacement& f : files) {
        existed.push_back(fileExists(f.target));
        journalText << (existed.back() ? "E " : "N ") << f.target.filename().string() << '\n';
    }
    const std::string journal = journalText.str();
    const fs::path journalPath = folder / kJournalName;
    const fs::path stagedJournal = stagedPath(journalPath);

    // Every staged file and the journal's are written, then flushed together.
    std::vector<fs::path> staged;
    std::vector<int> descriptors;
    auto removeStaged = [&] {
        for (const fs::path& p : staged) ::unlink(p.c_str());
        ::unlink(stagedJournal.c_str());
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileReplacement& f = files[i];
        const fs::path path = stagedPath(written[i]);
        const int fd = stagedWriteShouldFail() ? -1 : writeUnflushed(path, f.target, f.bytes.data(), f.bytes.size());
        if (fd < 0) {
            for (int open : descriptors) ::close(open);
            removeStaged();
            return {ReplaceStep::Stage, "cannot write " + path.string()};
        }
        staged.push_back(path);
        descriptors.push_back(fd);
    }
    const int journalFd =
        writeUnflushed(stagedJournal, journalPath, reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size());
    if (journalFd >= 0) descriptors.push_back(journalFd);
    if (!flushAndClose(descriptors) || journalFd < 0) {
        removeStaged();
        return {journalFd < 0 ? ReplaceStep::Journal : ReplaceStep::Stage, "cannot flush the staged files"};
    }
    if (atomicRenameForReplace(stagedJournal.c_str(), journalPath.c_str()) != 0) {
        removeStaged();
        return {ReplaceStep::Journal, "cannot write the journal"};
    }
    std::vector<fs::path> backups;
    auto removeBackups = [&] {
        for (const fs::path& p : backups) ::unlink(p.c_str());
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!existed[i]) continue;
        const fs::path backup = backupPath(written[i]);
        ::unlink(backup.c_str());
        if (::link(written[i].c_str(), backup.c_str()) != 0) {
            removeBackups();
            removeStaged();
            ::unlink(journalPath.c_str());
            return {ReplaceStep::Backup, "cannot back up " + files[i].target.string()};
        }
        backups.push_back(backup);
    }
    syncReplacedFolders(folder, written);

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (atomicRenameForReplace(staged[i].c_str(), written[i].c_str()) == 0) continue;
        // Undo the renames made so far, with the real rename.
        for (std::size_t k = 0; k < i; ++k) {
            if (existed[k])
                std::rename(backupPath(written[k]).c_str(), written[k].c_str());
            else
                ::unlink(written[k].c_str());
        }
        removeBackups();
        removeStaged();
        syncReplacedFolders(folder, written);
        ::unlink(journalPath.c_str());
        syncReplacedFolder(folder);
        return {ReplaceStep::Rename, "cannot replace " + files[i].target.string()};
    }
    syncReplacedFolders(folder, written);
    ::unlink(journalPath.c_str());
    syncReplacedFolder(folder);
    removeBackups();
    return {};
}

int recoverReplacedFiles(const fs::path& folder) {
    int restored = 0;
    const fs::path journalPath = folder / kJournalName;
    if (auto journal = readFileText(journalPath)) {
        std::istringstream lines(*journal);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.size() < 3 || line[1] != ' ') continue;
            const std::string name = line.substr(2);
            if (name.empty() || name.find('/') != std::string::npos) continue;
            const fs::path named = folder / name;
            if (line[0] == 'E') {
                // The backup stands beside the file the name's link leads to.
                const fs::path target = replacementTarget(named).value_or(named);
                const fs::path backup = backupPath(target);
                if (fileExists(backup) && std::rename(backup.c_str(), target.c_str()) == 0) ++restored;
                ::unlink(stagedPath(target).c_str());
                if (target.parent_path() != folder) syncReplacedFolder(target.parent_path());
            } else if (line[0] == 'N') {
                if (::unlink(named.c_str()) == 0) ++restored;
            }
        }
        syncReplacedFolder(folder);
        ::unlink(journalPath.c_str());
    }
    // Staged files and backups no journal names any more.
    for (const std::string& name : listDirectory(folder))
        if (!name.empty() && name[0] == '.' && (endsWith(name, ".staged") || endsWith(name, ".backup")))
            ::unlink((folder / name).c_str());
    syncReplacedFolder(folder);
    return restored;
}

}  // namespace foundation
