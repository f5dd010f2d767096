#include "biorhythm/bio_resources.h"

#include "biorhythm/bio_ui.h"
#include "foundation/folders.h"
#include "shell/bundle_seed.h"

namespace biorhythm {

std::string bundleResourceFolder() { return foundation::resourcePath() + "/BiorhythmRes"; }

bool installBiorhythmResources() {
    // The shell's seeding copies through a temporary folder renamed into
    // place, so an interrupted copy never looks complete.
    return SeedBundleFolder({.bundleFolder = bundleResourceFolder(),
                             .cacheFolder = resourceFolder(),
                             .versionFile = "version.txt",
                             .fileReads = {}}) != SeedOutcome::Failed;  // the default check
}

}  // namespace biorhythm
