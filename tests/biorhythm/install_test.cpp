// The module's resources reach the caches folder from the bundle when the
// cached copy is missing or older.
#include <gtest/gtest.h>

#include "bio_test_support.h"
#include "biorhythm/bio_resources.h"
#include "biorhythm/bio_ui.h"

namespace {

using InstallTest = BioModuleTest;

TEST_F(InstallTest, MissingOrOlderCachedResourcesAreCopiedAgain) {
    ASSERT_TRUE(foundation::removeItem(biorhythm::resourceFolder()));
    start();
    EXPECT_TRUE(foundation::fileExists(biorhythm::resourceFolder() + "/data/Biorythm.dat"));
    EXPECT_TRUE(foundation::fileExists(biorhythm::resourceFolder() + "/data/de/Biorythm.dat"));
    EXPECT_TRUE(foundation::fileExists(biorhythm::resourceFolder() + "/images/Pulvane/bgrPulvane@2x.png"));
    EXPECT_NE(controller->detailsController() ? 1 : 0, 0);

    // An older cached copy is replaced; the comment file comes back whole.
    ASSERT_TRUE(foundation::writeFileAtomically(biorhythm::resourceFolder() + "/version.txt", std::string_view("0\n")));
    ASSERT_TRUE(foundation::writeFileAtomically(biorhythm::resourceFolder() + "/data/Biorythm.dat", std::string_view("")));
    EXPECT_TRUE(biorhythm::installBiorhythmResources());
    EXPECT_GT(foundation::readFileBytes(biorhythm::resourceFolder() + "/data/Biorythm.dat")->size(), 1000u);
}

}  // namespace
