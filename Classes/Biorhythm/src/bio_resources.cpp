#include "biorhythm/bio_resources.h"

#include "biorhythm/bio_ui.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"

namespace biorhythm {

std::string bundleResourceFolder() { return foundation::resourcePath() + "/BiorhythmRes"; }

bool installBiorhythmResources() {
    return foundation::directoryExists(resourceFolder());
}

}  // namespace biorhythm
