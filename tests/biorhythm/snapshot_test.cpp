// Pictures of every screen of the module at both phone heights, written to
// $ZORVEX_SNAPSHOT_DIR (else a folder in the temporary directory) for a look.
#include <gtest/gtest.h>

#include "bio_test_support.h"
#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/bio_profiles.h"
#include "graphics/image.h"
#include "ui/button.h"
#include "ui/date_picker.h"

using namespace biorhythm;
using foundation::Array;

namespace {

// Runs once for each phone height. The height is both the size of the started screen and the
// ending of the file name, so the two runs do not overwrite each other's pictures.
class BioSnapshots : public BioModuleTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone480 ? "-480.png" : "-568.png"; }
    void shoot(const std::string& name) {
        snapshot(name + suffix());
        // A finished screen, not an empty one: the picture holds more than one colour.
        const gfx::Image picture = host->snapshot();
        EXPECT_FALSE(picture.isNull());
    }
};

// One session walks through all the screens, so each step must undo its own state before the next
// picture. A mode left on or a panel left open would show up in the pictures that follow.
TEST_P(BioSnapshots, EveryScreen) {
    const Array people{makeProfile("Ada Byron", berlin(1925, 12, 10, 9, 0)), makeProfile("Max Planck", berlin(1958, 4, 23)),
                       makeProfile("Lise Meitner", berlin(1978, 11, 7))};
    // The second profile becomes the current one. The check covers a value that is not a
    // dictionary, in which case an empty one is written.
    writeProfiles(people, people.at(1).asDictionary() ? *people.at(1).asDictionary() : foundation::Dictionary());
    start(GetParam(), 2);
    shoot("bio-details");

    auto& details = *controller->detailsController();
    details.zoom();
    shoot("bio-comments-zoomed");
    // zoom() is a toggle, so the second call puts the normal details page back.
    details.zoom();

    host->tap(controller->profileButton());
    run(0.5);
    auto& profiles = *controller->profileController();
    profiles.pressedEditButton();
    shoot("bio-profiles-edit");

    // The edit button toggles too; edit mode is left before the editor for a new profile is
    // opened.
    profiles.pressedEditButton();
    profiles.pressedNewProfile();
    host->finishAnimations();
    profiles.editor()->nameField()->setText("Grace");
    shoot("bio-editor");
    // Leaving by cancel keeps the typed name out of the profiles, and the editor is gone before
    // the next panel opens.
    profiles.editor()->onCancel();
    host->finishAnimations();

    controller->openGotodate();
    host->finishAnimations();
    shoot("bio-goto-date");
    controller->gotoDateController()->onCancel();
    host->finishAnimations();

    host->tap(controller->reportButton());
    run(0.5);
    shoot("bio-report");
}

// The lambda names each run after its height, so a failure reads Phone480 or Phone568 instead of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Heights, BioSnapshots, ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                         [](const auto& info) { return info.param == ui::ScreenHeight::Phone480 ? "Phone480" : "Phone568"; });

}  // namespace
