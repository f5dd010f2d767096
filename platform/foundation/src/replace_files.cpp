#include "foundation/replace_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <sstream>

#include "foundation/file_system.h"

namespace foundation {

namespace fs = std::filesystem;

// The rename that writeFileAtomically uses, so one test hook covers both.
int atomicRenameForReplace(const char* from, const char* to);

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

fs::path stagedPath(const fs::path& target) { return target.parent_path() / ("." + target.filename().string() + ".staged"); }
fs::path backupPath(const fs::path& target) { return target.parent_path() / ("." + target.filename().string() + ".backup"); }

bool writeSynced(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (stagedWriteShouldFail()) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

    std::vector<fs::path> staged;
    auto removeStaged = [&] {
        for (const fs::path& p : staged) ::unlink(p.c_str());
    };
    for (const FileReplacement& f : files) {
        const fs::path path = stagedPath(f.target);
        if (!writeSynced(path, f.bytes)) {
            removeStaged();
            return {ReplaceStep::Stage, "cannot write " + path.string()};
        }
        staged.push_back(path);
    }

    // The journal: one line per target, "E" when it existed (and has a
    // backup), "N" when the replacement creates it.
    std::vector<bool> existed;
    std::ostringstream journal;
    for (const FileReplacement& f : files) {
        existed.push_back(fileExists(f.target));
        journal << (existed.back() ? "E " : "N ") << f.target.filename().string() << '\n';
    }
    const fs::path journalPath = folder / kJournalName;
    if (!writeFileAtomically(journalPath, journal.str())) {
        removeStaged();
        return {ReplaceStep::Journal, "cannot write the journal"};
    }
    std::vector<fs::path> backups;
    auto removeBackups = [&] {
        for (const fs::path& p : backups) ::unlink(p.c_str());
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!existed[i]) continue;
        const fs::path backup = backupPath(files[i].target);
        ::unlink(backup.c_str());
        if (::link(files[i].target.c_str(), backup.c_str()) != 0) {
            removeBackups();
            removeStaged();
            ::unlink(journalPath.c_str());
            return {ReplaceStep::Backup, "cannot back up " + files[i].target.string()};
        }
        backups.push_back(backup);
    }
    syncFolder(folder);

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (atomicRenameForReplace(staged[i].c_str(), files[i].target.c_str()) == 0) continue;
        // Undo the renames made so far, with the real rename.
        for (std::size_t k = 0; k < i; ++k) {
            if (existed[k])
                std::rename(backupPath(files[k].target).c_str(), files[k].target.c_str());
            else
                ::unlink(files[k].target.c_str());
        }
        removeBackups();
        removeStaged();
        syncFolder(folder);
        ::unlink(journalPath.c_str());
        syncFolder(folder);
        return {ReplaceStep::Rename, "cannot replace " + files[i].target.string()};
    }
    syncFolder(folder);
    ::unlink(journalPath.c_str());
    syncFolder(folder);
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
            const fs::path target = folder / name;
            if (line[0] == 'E') {
                const fs::path backup = backupPath(target);
                if (fileExists(backup) && std::rename(backup.c_str(), target.c_str()) == 0) ++restored;
            } else if (line[0] == 'N') {
                if (::unlink(target.c_str()) == 0) ++restored;
            }
        }
        syncFolder(folder);
        ::unlink(journalPath.c_str());
    }
    // Staged files and backups no journal names any more.
    for (const std::string& name : listDirectory(folder))
        if (!name.empty() && name[0] == '.' && (endsWith(name, ".staged") || endsWith(name, ".backup")))
            ::unlink((folder / name).c_str());
    syncFolder(folder);
    return restored;
}

}  // namespace foundation
