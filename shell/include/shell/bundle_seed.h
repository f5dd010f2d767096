// Working copies of the bundle's resource folders in the caches folder.
//
//   SeedBundleFolder({.bundleFolder = ResourcePath + "/BiorhythmRes",
//                     .cacheFolder = foundation::applicationCachesPath() + "/BiorhythmRes",
//                     .versionFile = "version.txt"});
//
// The cached copy is replaced by a fresh copy of the bundle folder when it is
// missing, when one of the bundle's files is missing from it or fails to
// read (a damaged picture among them), or when its version file is damaged or
// holds a lower version than the bundle's. A cached copy that reads and is as new as the bundle (or
// newer, after an update from a server) is kept as it is.
//
// The copy is made in a hidden folder beside the cached one, flushed to disk
// and then renamed into place, so an interrupted copy never looks complete;
// such leftovers are removed by the next call. Main thread, at start-up.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct BundleFolderSeed {
    std::string bundleFolder;
    std::string cacheFolder;
    // The version file's name inside both folders; "" when there is none.
    // A ".plist" holds an integer under "version"; any other file holds the
    // version as its leading decimal digits.
    std::string versionFile;
    // Whether a cached file reads; by default it must open, a ".plist" must
    // parse as a property list, and a picture the bundle holds whole must be
    // whole (its chunks within its bytes, each with its CRC; a JPEG to its
    // end marker).
    std::function<bool(const std::string& path)> fileReads;
};

enum class SeedOutcome {
    Kept,    // the cached copy was sound and current
    Seeded,  // a fresh copy of the bundle folder is in place
    Failed,  // the copy could not be made; any old cached copy is untouched
};

SeedOutcome SeedBundleFolder(const BundleFolderSeed& seed);

// The version a version file holds (see BundleFolderSeed::versionFile);
// nullopt when the file is missing, unreadable or holds no version.
std::optional<long long> ReadVersionFile(const std::string& path);
