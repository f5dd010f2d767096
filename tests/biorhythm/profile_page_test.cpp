/*
 * Checks the profile page together with its editor, from taps and typed names down to the files it
 * saves. The page keeps its profiles in a list file and the current profile in a second file, and
 * the tests compare both with what the rows show. A test that needs existing profiles writes them
 * before start(), so that the module finds them when it loads. The profile page is then opened
 * through its button, and the editor from there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bio_test_support.h"
#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_cycles.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_ui.h"
#include "foundation/property_list.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/date_picker.h"
#include "ui/label.h"

using namespace biorhythm;
using foundation::Array;
using foundation::Date;
using foundation::Dictionary;

namespace {

// XML files keep dates to the second.
Date wholeSecond(Date d) { return Date{std::floor(d.secondsSince1970)}; }

// listNames() and currentName() read from disk on each call, so they show what was saved rather
// than what the page holds in memory.
class ProfilePageTest : public BioModuleTest {
protected:
    // Half a second lets the fade to the page finish before its rows are used. Call this again
    // after the controller is replaced, as the reference belongs to the old one.
    UIBioProfileViewController& openProfiles() {
        host->tap(controller->profileButton());
        run(0.5);
        return *controller->profileController();
    }
    std::vector<std::string> listNames() {
        std::vector<std::string> out;
        const auto stored = foundation::readArray(documents() + kProfileListFile);
        // A list file that is missing or cannot be read gives an empty result, the same as a saved
        // empty list.
        if (!stored) return out;
        for (const auto& v : *stored)
            out.push_back(v.asDictionary()->getString(kProfileName));
        return out;
    }
    // The result of the read is used without a check, so the current profile file must have been
    // written before this is called.
    std::string currentName() {
        return foundation::readDictionary(documents() + kCurrentProfileFile)->getString(kProfileName);
    }
    // Adds a profile through the editor: Add, a name typed, the picker set, Done.
    void addThroughEditor(UIBioProfileViewController& page, const std::string& name, Date birthday) {
        host->tap(page.addButton());
        host->finishAnimations();
        auto* editor = page.editor();
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->title(), "Add Profile");
        host->tap(editor->nameField());
        host->typeText(name);
        editor->datePicker()->setDate(birthday);
        editor->onClickDone();
        host->finishAnimations();
    }
    UIProfileTableViewCell* row(UIBioProfileViewController& page, int r) {
        // Layout is forced so that the cells match the table's present state. The result is null
        // when the table gives no cell for the row or one of another class.
        page.tableView()->layoutIfNeeded();
        return dynamic_cast<UIProfileTableViewCell*>(page.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
};

TEST_F(ProfilePageTest, AddTwoThroughTheEditorAndChooseOne) {
    start();
    auto& page = openProfiles();
    EXPECT_EQ(page.tableView()->numberOfRowsInSection(0), 0);
    addThroughEditor(page, "Ann", berlin(1925, 6, 15));
    addThroughEditor(page, "Bob", berlin(1988, 2, 29));
    // Each new profile goes to the top and becomes the current one, so adding Ann and then Bob
    // leaves Bob in row 0 and Ann in row 1.
    EXPECT_EQ(listNames(), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(currentName(), "Bob");
    auto* first = row(page, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nameLabel()->text(), "Bob");
    EXPECT_EQ(first->birthdayLabel()->text(), "Feb 29, 1988");
    EXPECT_TRUE(first->isTicked());
    // Row percentages are worked out for the date viewed on the details page, so the expected
    // value takes its end date from there.
    const int days = getDaysWithToDate(berlin(1988, 2, 29), controller->detailsController()->dateToView());
    EXPECT_EQ(first->percentageLabel(2)->text(), percentageText(2, cyclePercentage(days, 33)));
    EXPECT_FALSE(row(page, 1)->isTicked());

    // A tap in normal mode chooses Ann, saves and goes back to the details page.
    host->tap(row(page, 1));
    run(0.5);
    EXPECT_EQ(currentName(), "Ann");
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(controller->detailsController()->nameLabel()->text(), "Ann");

    // Reopening marks the current profile's row.
    auto& again = openProfiles();
    run(0.3);
    EXPECT_EQ(again.selectedProfile(), 1);
    EXPECT_TRUE(row(again, 1)->isTicked());
}

TEST_F(ProfilePageTest, ProfilesAndTheChoiceSurviveARestart) {
    start();
    auto& page = openProfiles();
    // The time of day is given so that the check after the restart covers the full instant and not
    // just the calendar day.
    addThroughEditor(page, "Ann", berlin(1925, 6, 15, 23, 30));
    addThroughEditor(page, "Bob", berlin(1988, 2, 29));
    host->tap(row(page, 1));
    run(0.5);
    // A new module in a new run.
    controller.reset();
    // The window holds the controller too, so both references are dropped before the host. The
    // next start() then has to get the profiles from the files.
    host->window().setRootViewController(nullptr);
    host.reset();
    start();
    EXPECT_EQ(controller->detailsController()->nameLabel()->text(), "Ann");
    EXPECT_EQ(*controller->detailsController()->currentProfile().get(kProfileBirthday).asDate(),
              berlin(1925, 6, 15, 23, 30));
    auto& reopened = openProfiles();
    run(0.3);
    EXPECT_EQ(reopened.profileList().count(), 2);
    EXPECT_EQ(reopened.selectedProfile(), 1);
}

TEST_F(ProfilePageTest, EditModeTapOpensTheEditorAndReplacesInPlace) {
    writeProfiles(Array{makeProfile("A", berlin(1970, 1, 1)), makeProfile("B", berlin(1980, 1, 1)),
                        makeProfile("C", berlin(1990, 1, 1))},
                  makeProfile("A", berlin(1970, 1, 1)));
    start();
    auto& page = openProfiles();
    host->tap(page.editButton());
    EXPECT_TRUE(page.isEditing());
    EXPECT_EQ(page.editButton()->titleForState(ui::kControlStateNormal), "Done");
    page.didSelectRowAtIndexPath(*page.tableView(), ui::IndexPath::forRow(1, 0));
    host->finishAnimations();
    auto* editor = page.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), "Edit Profile");
    EXPECT_EQ(editor->nameField()->text(), "B");
    // Done without touching the picker keeps the stored instant.
    editor->nameField()->setText("B2");
    editor->onClickDone();
    host->finishAnimations();
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "B2", "C"}));
    // A was current before. Tapping row 1 in edit mode also chose it, so the saved current profile
    // is the edited B, its birthday unchanged.
    EXPECT_EQ(*foundation::readDictionary(documents() + kCurrentProfileFile), makeProfile("B2", berlin(1980, 1, 1)));
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeProfile);
    // The mode survives leaving and coming back.
    host->tap(controller->detailsButton());
    run(0.4);
    auto& back = openProfiles();
    EXPECT_TRUE(back.isEditing());
    EXPECT_TRUE(back.tableView()->isEditing());
}

TEST_F(ProfilePageTest, DeleteAndMoveKeepTheMarkOnItsProfile) {
    writeProfiles(Array{makeProfile("A", berlin(1970, 1, 1)), makeProfile("B", berlin(1980, 1, 1)),
                        makeProfile("C", berlin(1990, 1, 1))},
                  makeProfile("A", berlin(1970, 1, 1)));
    start();
    auto& page = openProfiles();
    run(0.3);
    ASSERT_EQ(page.selectedProfile(), 0);
    page.pressedEditButton();
    // The target row counts with A already taken out: B and C remain, and A goes in at index 2.
    // The tick moves from row 0 to row 2 with it, while the current profile stays A.
    page.moveRowAtIndexPath(*page.tableView(), ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(2, 0));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(currentName(), "A");
    EXPECT_EQ(page.selectedProfile(), 2);
    page.tableView()->reloadData();
    EXPECT_TRUE(row(page, 2)->isTicked());
    EXPECT_EQ(row(page, 2)->nameLabel()->text(), "A");

    // Removing B above the chosen row moves the mark from 2 to 1, still on A. Removing A itself
    // passes the choice to C in the row above. Removing C leaves no profile, and the current file
    // gets a placeholder dated now, cut to the second by the file format.
    page.commitEditingStyle(*page.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(currentName(), "A");
    page.commitEditingStyle(*page.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(listNames(), std::vector<std::string>{"C"});
    EXPECT_EQ(currentName(), "C");
    page.commitEditingStyle(*page.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
    EXPECT_TRUE(listNames().empty());
    EXPECT_EQ(*foundation::readDictionary(documents() + kCurrentProfileFile), makeProfile(kNoName, wholeSecond(clockNow())));
}

TEST_F(ProfilePageTest, EmptyNameIsRefusedAndTheEditorStaysOpen) {
    start();
    auto& page = openProfiles();
    host->tap(page.addButton());
    host->finishAnimations();
    auto* editor = page.editor();
    ASSERT_NE(host->window().rootViewController()->modalViewController(), nullptr);
    // The picker starts on the current instant; Done with no name does nothing.
    const Date opened = clockNow();
    EXPECT_EQ(editor->datePicker()->date(), opened);
    editor->onClickDone();
    host->finishAnimations();
    EXPECT_NE(host->window().rootViewController()->modalViewController(), nullptr);
    EXPECT_FALSE(foundation::fileExists(documents() + kProfileListFile));
    // Blanks are a name; Done without touching the picker stores the instant given.
    editor->nameField()->setText("  ");
    editor->onClickDone();
    host->finishAnimations();
    EXPECT_EQ(host->window().rootViewController()->modalViewController(), nullptr);
    EXPECT_EQ(*foundation::readArray(documents() + kProfileListFile), (Array{makeProfile("  ", wholeSecond(opened))}));
}

TEST_F(ProfilePageTest, DamagedListFileGivesAnEmptyListAndIsRewrittenOnTheFirstSave) {
    // This text is no property list, so the page starts from nothing; the damaged file must not
    // stop the first save.
    ASSERT_TRUE(foundation::writeFileAtomically(documents() + kProfileListFile, std::string_view("not a list")));
    start();
    auto& page = openProfiles();
    EXPECT_EQ(page.profileList().count(), 0);
    addThroughEditor(page, "Zed", berlin(2001, 9, 9));
    EXPECT_EQ(listNames(), std::vector<std::string>{"Zed"});
}

}  // namespace

namespace {

// Escape over a typed name asks first ("Unsaved changes"); Discard cancels.
TEST_F(ProfilePageTest, EscapeInTheEditorCancels) {
    start();
    auto& page = openProfiles();
    host->tap(page.addButton());
    host->finishAnimations();
    // Typing through the host leaves the field in use when Escape arrives, the case in which a
    // typed name could be lost.
    host->tap(page.editor()->nameField());
    host->typeText("Kim");
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    ui::AlertView* question = ui::AlertView::visibleAlert();
    ASSERT_NE(question, nullptr) << "the typed name went without a question";
    EXPECT_EQ(question->title(), "Unsaved changes");
    question->dismissWithClickedButtonIndex(question->firstOtherButtonIndex(), false);  // Discard
    host->finishAnimations();
    EXPECT_EQ(host->window().rootViewController()->modalViewController(), nullptr);
    EXPECT_EQ(page.profileList().count(), 0);
}

}  // namespace
