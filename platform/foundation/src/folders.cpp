#include "foundation/folders.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/home_root_change.h"

namespace foundation {

namespace detail {
// The source tree's resources/ folder, from a file the build generates.
extern const char* const kDefaultResourcePath;
}  // namespace detail

namespace fs = std::filesystem;

namespace {

std::mutex overridesMutex;
std::optional<fs::path> homeOverride;
std::optional<fs::path> resourceOverride;

std::mutex handlersMutex;
std::vector<std::function<void()>>& homeChangeHandlers() {
    static auto* handlers = new std::vector<std::function<void()>>;  // used until the end
    return *handlers;
}

// Before the root moves: the handlers write what they hold and let go of the
// home, then the saves still on their way (theirs too) are written into the
// home they were made for. Called without overridesMutex held, as handlers
// ask for folders.
void leavingHome() {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(handlersMutex);
        handlers = homeChangeHandlers();
    }
    for (const auto& handler : handlers) handler();
    finishBackgroundSaves();
}

std::string nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string();
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ensured(std::string path) {
    createDirectories(path);
    return path;
}

// An installed program (cmake --install) finds its bundle beside it:
// PREFIX/bin/zorvex reads PREFIX/share/zorvex. Empty for a program run from
// its build tree.
std::string installedResourcePath() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path bundle = program.parent_path().parent_path() / "share" / "zorvex";
    return fs::exists(bundle / "skins", error) ? bundle.string() : std::string();
}

}  // namespace

std::string homeRoot() {
    {
        std::lock_guard lock(overridesMutex);
        if (homeOverride) return withoutTrailingSlash(homeOverride->string());
    }
    if (auto home = nonEmptyEnv("ZORVEX_HOME"); !home.empty()) return withoutTrailingSlash(home);
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = nonEmptyEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return withoutTrailingSlash(xdg) + "/zorvex";
    std::string user = nonEmptyEnv("HOME");
    if (user.empty()) user = fs::temp_directory_path().string();
    return withoutTrailingSlash(user) + "/.local/share/zorvex";
}

std::string applicationLibraryPath() { return ensured(homeRoot() + "/Library"); }
std::string appDataPath() { return applicationLibraryPath() + "/AppData"; }
std::string applicationPreferencesPath() { return ensured(applicationLibraryPath() + "/Preferences"); }
std::string applicationCachesPath() { return ensured(applicationLibraryPath() + "/Caches"); }
std::string applicationSupportDirectoryPath() { return applicationLibraryPath() + "/Application Support"; }
std::string applicationDocumentsPath() { return ensured(homeRoot() + "/Documents"); }
std::string applicationTempPath() { return ensured(homeRoot() + "/tmp"); }

std::string resourcePath() {
    {
        std::lock_guard lock(overridesMutex);
        if (resourceOverride) return withoutTrailingSlash(resourceOverride->string());
    }
    if (auto env = nonEmptyEnv("ZORVEX_RESOURCES"); !env.empty()) return withoutTrailingSlash(env);
    static const std::string installed = installedResourcePath();
    if (!installed.empty()) return installed;
    return withoutTrailingSlash(detail::kDefaultResourcePath);
}

void whenHomeRootChanges(std::function<void()> handler) {
    std::lock_guard lock(handlersMutex);
    homeChangeHandlers().push_back(std::move(handler));
}

void setHomeRootOverride(std::optional<fs::path> root) {
    leavingHome();
    std::lock_guard lock(overridesMutex);
    homeOverride = std::move(root);
}

void setResourcePathOverride(std::optional<fs::path> path) {
    std::lock_guard lock(overridesMutex);
    resourceOverride = std::move(path);
}

ScopedHomeRoot::ScopedHomeRoot(const fs::path& root) {
    leavingHome();
    std::lock_guard lock(overridesMutex);
    previous_ = homeOverride;
    homeOverride = root;
}

ScopedHomeRoot::~ScopedHomeRoot() {
    leavingHome();
    std::lock_guard lock(overridesMutex);
    homeOverride = previous_;
}

}  // namespace foundation
