// Where the application keeps its files. Every folder lives under one root:
// $ZORVEX_HOME when set, else $XDG_DATA_HOME/zorvex, else ~/.local/share/zorvex.
//
//   root/Library                      applicationLibraryPath()
//   root/Library/AppData              appDataPath()
//   root/Library/Preferences          applicationPreferencesPath()
//   root/Library/Caches               applicationCachesPath()
//   root/Library/Application Support  applicationSupportDirectoryPath()
//   root/Documents                    applicationDocumentsPath()
//   root/tmp                          applicationTempPath()
//
// resourcePath() is the read-only bundle: $ZORVEX_RESOURCES when set, else the
// resources/ folder of the source tree the program was built from.
//
// Library, Preferences, Caches, Documents and tmp are created on first use, as
// they always exist for an installed application; AppData and Application
// Support are created by the code that owns them. Paths have no trailing slash.
//
// Tests point the root at a private folder:
//   foundation::TemporaryFolder home;
//   foundation::ScopedHomeRoot useHome(home.path());
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace foundation {

std::string homeRoot();
std::string applicationLibraryPath();
std::string appDataPath();
std::string applicationPreferencesPath();
std::string applicationCachesPath();
std::string applicationSupportDirectoryPath();
std::string applicationDocumentsPath();
std::string applicationTempPath();
std::string resourcePath();

// Overrides for tests and tools; nullopt returns to the environment's choice.
void setHomeRootOverride(std::optional<std::filesystem::path> root);
void setResourcePathOverride(std::optional<std::filesystem::path> path);

class ScopedHomeRoot {
public:
    explicit ScopedHomeRoot(const std::filesystem::path& root);
    ~ScopedHomeRoot();
    ScopedHomeRoot(const ScopedHomeRoot&) = delete;
    ScopedHomeRoot& operator=(const ScopedHomeRoot&) = delete;

private:
    std::optional<std::filesystem::path> previous_;
};

}  // namespace foundation
