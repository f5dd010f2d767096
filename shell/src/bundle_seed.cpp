#include "shell/bundle_seed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/file_system.h"
#include "foundation/image.h"
#include "foundation/property_list.h"

namespace fs = std::filesystem;

namespace {

bool hasPlistExtension(const fs::path& path) { return path.extension() == ".plist"; }

bool isPicture(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// A cached file reads: it opens, a property list parses, and a picture the
// bundle holds whole is whole in the copy too (a damaged one would stall a
// start or draw nothing; it is made again from the bundle).
bool defaultFileReads(const fs::path& cached, const fs::path& bundled) {
    if (hasPlistExtension(cached)) return foundation::readPropertyList(cached).has_value();
    const auto bytes = foundation::readFileBytes(cached);
    if (!bytes) return false;
    if (!isPicture(cached) || foundation::Image::looksWhole(*bytes)) return true;
    const auto original = foundation::readFileBytes(bundled);
    return !original || !foundation::Image::looksWhole(*original);
}

// Every regular file of the bundle folder has a cached twin that reads.
bool cachedFilesRead(const BundleFolderSeed& seed) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(seed.bundleFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path relative = fs::relative(it->path(), seed.bundleFolder, ec);
        const fs::path cached = fs::path(seed.cacheFolder) / relative;
        if (ec || !(seed.fileReads ? seed.fileReads(cached.string()) : defaultFileReads(cached, it->path())))
            return false;
    }
    return !ec;
}

bool cachedCopyIsCurrent(const BundleFolderSeed& seed) {
    if (!foundation::directoryExists(seed.cacheFolder)) return false;
    if (!seed.versionFile.empty()) {
        const auto bundleVersion = ReadVersionFile(seed.bundleFolder + "/" + seed.versionFile);
        const auto cachedVersion = ReadVersionFile(seed.cacheFolder + "/" + seed.versionFile);
        if (!cachedVersion || *cachedVersion < bundleVersion.value_or(0)) return false;
    }
    return cachedFilesRead(seed);
}

// The hidden siblings of a cached folder: a copy being made, or an old copy
// being thrown away. Both are ours alone, so leftovers can go.
std::string temporaryPrefix(const fs::path& cacheFolder) {
    return "." + cacheFolder.filename().string() + ".seed-";
}

void removeLeftovers(const fs::path& parent, const std::string& prefix) {
    for (const std::string& name : foundation::listDirectory(parent))
        if (name.starts_with(prefix)) foundation::removeItem(parent / name);
}

bool syncPath(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Flushes every file and folder below `root`, and root itself.
bool syncTree(const fs::path& root) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const bool folder = it->is_directory(ec);
        if (!folder && !it->is_regular_file(ec)) continue;
        if (!syncPath(it->path(), folder)) return false;
    }
    return !ec && syncPath(root, true);
}

bool makeTemporaryFolder(const fs::path& parent, const std::string& prefix, fs::path* out) {
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return false;
    ::chmod(pattern.c_str(), 0755);
    *out = pattern;
    return true;
}

// Puts `fresh` in the place of `target`, which may exist. The old copy ends
// up under a temporary name and is removed.
bool renameIntoPlace(const fs::path& fresh, const fs::path& target, const std::string& prefix) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec))) return ::rename(fresh.c_str(), target.c_str()) == 0;
    // One atomic swap where the file system offers it: the target is never absent.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        foundation::removeItem(fresh);
        return true;
    }
    fs::path old;
    if (!makeTemporaryFolder(target.parent_path(), prefix, &old)) return false;
    fs::remove(old, ec);
    if (::rename(target.c_str(), old.c_str()) != 0) return false;
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        ::rename(old.c_str(), target.c_str());  // put the old copy back
        return false;
    }
    foundation::removeItem(old);
    return true;
}

}  // namespace

std::optional<long long> ReadVersionFile(const std::string& path) {
    if (hasPlistExtension(path)) {
        auto dict = foundation::readDictionary(path);
        if (!dict) return std::nullopt;
        return dict->get("version").intValue();
    }
    auto text = foundation::readFileText(path);
    if (!text) return std::nullopt;
    std::size_t i = 0;
    while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
    if (i == text->size() || !std::isdigit(static_cast<unsigned char>((*text)[i]))) return std::nullopt;
    long long version = 0;
    for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])); ++i) {
        if (version > (9223372036854775807LL - 9) / 10) return std::nullopt;  // not a version
        version = version * 10 + ((*text)[i] - '0');
    }
    return version;
}

SeedOutcome SeedBundleFolder(const BundleFolderSeed& seed) {
    const fs::path target = seed.cacheFolder;
    const fs::path parent = target.parent_path();
    const std::string prefix = temporaryPrefix(target);
    if (target.empty() || !target.has_filename() || !foundation::directoryExists(seed.bundleFolder))
        return SeedOutcome::Failed;
    removeLeftovers(parent, prefix);
    if (cachedCopyIsCurrent(seed)) return SeedOutcome::Kept;

    fs::path fresh;
    if (!foundation::createDirectories(parent) || !makeTemporaryFolder(parent, prefix, &fresh))
        return SeedOutcome::Failed;
    std::error_code ec;
    fs::copy(seed.bundleFolder, fresh, fs::copy_options::recursive, ec);
    if (ec || !syncTree(fresh) || !renameIntoPlace(fresh, target, prefix)) {
        foundation::removeItem(fresh);
        return SeedOutcome::Failed;
    }
    syncPath(parent, true);  // the new name itself survives a power loss
    return SeedOutcome::Seeded;
}
