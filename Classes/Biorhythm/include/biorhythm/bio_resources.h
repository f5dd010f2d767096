// The module's pictures and comment file live in the caches folder, at
// "Resources/BiorhythmRes"; the bundle ships them with a version file.
#pragma once

#include <string>

namespace biorhythm {

// The bundle's copy: resources/BiorhythmRes.
std::string bundleResourceFolder();
// Puts the bundle's copy into the caches folder when the cached one is
// missing or older; true when the cached copy is current afterwards.
bool installBiorhythmResources();

}  // namespace biorhythm
