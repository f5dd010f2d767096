#include "app/startup_files.h"

#include <cctype>
#include <cstdio>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_file.h"
#include "shell/bundle_seed.h"
#include "shell/settings_store.h"

namespace {

std::string documentsVersionFile() { return foundation::applicationDocumentsPath() + "/version.txt"; }

}  // namespace

bool CreateAppDataFolder() { return foundation::createDirectories(foundation::appDataPath()); }

bool copyDBFromResToDocument(std::string* error) {
    const std::string target = documentsVersionFile();
    // A copy that reads is kept (an update may have raised it); a damaged
    // one would read as version 0 forever, so it is copied again, once what
    // stood there (a damaged file, a folder, a FIFO, a link) is set aside.
    if (foundation::keepOnlySoundManagedFile(target, [&](std::span<const std::uint8_t>) {
            return ReadVersionFile(target).has_value();
        }))
        return true;
    const std::string source = ResourcePath + "/data/version.txt";
    if (!foundation::fileExists(source)) {
        if (error) *error = "Failed to copy data with error message 'The file " + source + " does not exist.'.";
        return false;
    }
    // Through a temporary file, so a copy cut short never leaves a partial
    // version that would read as a wrong number.
    auto bytes = foundation::readFileBytes(source);
    if (!bytes || !foundation::writeFileAtomically(target, *bytes)) {
        if (error) *error = "Failed to copy data with error message 'The file could not be copied to " + target + ".'.";
        return false;
    }
    return true;
}

long long InstalledDataVersion() {
    auto text = foundation::readFileText(documentsVersionFile());
    if (!text) return 0;
    long long version = 0;
    size_t i = 0;
    while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
    for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])); ++i) {
        if (version > (9223372036854775807LL - 9) / 10) return 0;  // absurdly long: not a version
        version = version * 10 + ((*text)[i] - '0');
    }
    return version;
}
