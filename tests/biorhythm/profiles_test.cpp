/*
 * Tests the profile list on its own, without pages, against files in a temporary folder. Rows are
 * added, edited, removed or moved in memory, and save() then writes the list and the chosen
 * profile to two separate files, which are read back and compared. The choice is a row number, so
 * an operation that shifts rows has to adjust it to stay with the right profile. Loading is
 * checked with missing, broken and unusable files.
 */
#include "biorhythm/bio_profiles.h"

#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"

using namespace biorhythm;
using foundation::Array;
using foundation::Date;
using foundation::Dictionary;

namespace {

// Passed in as the present time; it ends up as the birthday of the placeholder that stands in when
// there is no usable profile.
const Date kNow{1.7e9};
const Dictionary kA = makeProfile("A", Date{-1.4e9});  // born 1925
const Dictionary kB = makeProfile("B", Date{3e8});
const Dictionary kC = makeProfile("C", Date{6e8});
const Dictionary kD = makeProfile("D", Date{9e8});

// GoogleTest builds a new fixture for each test, so no files carry over between tests. listFile()
// and currentFile() use the read result unchecked and need a successful save first.
class ProfileFiles : public ::testing::Test {
protected:
    foundation::TemporaryFolder folder;
    std::string docs() const { return folder.str(); }
    Array listFile() const { return *foundation::readArray(docs() + kProfileListFile); }
    Dictionary currentFile() const { return *foundation::readDictionary(docs() + kCurrentProfileFile); }
};

std::vector<std::string> names(const BioProfileList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.at(i).getString(kProfileName));
    return out;
}

TEST_F(ProfileFiles, AddPutsTheNewProfileFirstAndChosen) {
    BioProfileList list(Array{kA, kB, kC});
    list.setSelectedRow(2);
    list.addProfile(kD);
    EXPECT_EQ(names(list), (std::vector<std::string>{"D", "A", "B", "C"}));
    EXPECT_EQ(list.selectedRow(), 0);
    ASSERT_TRUE(list.save(docs(), kNow));
    EXPECT_EQ(listFile(), (Array{kD, kA, kB, kC}));
    EXPECT_EQ(currentFile(), kD);
}

TEST_F(ProfileFiles, EditReplacesTheChosenRowInPlace) {
    BioProfileList list(Array{kA, kB, kC});
    // editProfile() takes no row; it replaces the chosen one, so the choice has to be set first.
    list.setSelectedRow(1);
    const Dictionary edited = makeProfile("B2", Date{3.5e8});
    list.editProfile(edited);
    ASSERT_TRUE(list.save(docs(), kNow));
    EXPECT_EQ(listFile(), (Array{kA, edited, kC}));
    EXPECT_EQ(currentFile(), edited);
}

TEST_F(ProfileFiles, DeleteKeepsOrMovesTheChoice) {
    struct Case {
        int selected, removed;
        std::vector<std::string> left;
        int selectedAfter;
    };
    const Case cases[] = {
        {2, 0, {"B", "C"}, 1},  // a row above: same profile (C)
        {2, 2, {"A", "B"}, 1},  // the chosen row: the one above it
        {0, 0, {"B", "C"}, 0},  // the chosen first row: the new first row
        {0, 2, {"A", "B"}, 0},  // a row below: unchanged
    };
    // Each case starts from a new three-row list, as a removal would change the rows for the next.
    // With row 2 chosen and row 0 removed, the number drops to 1 and still means C.
    for (const Case& c : cases) {
        BioProfileList list(Array{kA, kB, kC});
        list.setSelectedRow(c.selected);
        list.removeRow(c.removed);
        EXPECT_EQ(names(list), c.left);
        EXPECT_EQ(list.selectedRow(), c.selectedAfter) << c.selected << " " << c.removed;
    }
}

TEST_F(ProfileFiles, DeletingTheLastProfileSavesNoName) {
    BioProfileList list(Array{kA});
    list.removeRow(0);
    ASSERT_TRUE(list.save(docs(), kNow));
    EXPECT_TRUE(listFile().empty());
    EXPECT_EQ(currentFile(), makeProfile(kNoName, kNow));
}

TEST_F(ProfileFiles, MoveShiftsTheRowsAndTheMarkFollowsItsProfile) {
    struct Case {
        int from, to, selected;
        std::vector<std::string> order;
        std::string chosen;
    };
    // The target counts rows with the moved one taken out. For 0 to 2, A leaves B and C and goes
    // in at index 2, so a mark on B goes from 1 to 0 and a mark on C from 2 to 1.
    const Case cases[] = {
        {0, 2, 0, {"B", "C", "A"}, "A"},  // the dragged row carries the mark
        {0, 2, 1, {"B", "C", "A"}, "B"},
        {0, 2, 2, {"B", "C", "A"}, "C"},
        {2, 0, 0, {"C", "A", "B"}, "A"},
        {2, 0, 1, {"C", "A", "B"}, "B"},
        {1, 2, 2, {"A", "C", "B"}, "C"},
    };
    for (const Case& c : cases) {
        BioProfileList list(Array{kA, kB, kC});
        list.setSelectedRow(c.selected);
        list.moveRow(c.from, c.to);
        EXPECT_EQ(names(list), c.order) << c.from << "->" << c.to;
        ASSERT_TRUE(list.save(docs(), kNow));
        EXPECT_EQ(currentFile().getString(kProfileName), c.chosen) << c.from << "->" << c.to << " sel " << c.selected;
        EXPECT_EQ(BioProfileList(listFile()).count(), 3);
        EXPECT_EQ(names(BioProfileList(listFile())), c.order);
    }
}

TEST_F(ProfileFiles, ChoicePastTheEndSavesRowZero) {
    BioProfileList list(Array{kA, kB});
    // There is no row 5 in a list of two; the save falls back to the first profile instead of
    // reading past the end.
    list.setSelectedRow(5);
    ASSERT_TRUE(list.save(docs(), kNow));
    EXPECT_EQ(currentFile(), kA);
}

// Mended: a list with one profile the page cannot use (no birthday, a name
// that is a number, a birthday that is a text) was shown without it and
// then written over, the entry lost without a word. The file cannot be
// used whole: its bytes are kept aside as it was, and the list starts
// empty (the user hears of the copy).
TEST_F(ProfileFiles, AListWithAProfileOfOtherKindsIsKeptAsideWhole) {
    const Dictionary unusable[] = {Dictionary{{kProfileName, "no birthday"}},
                                   Dictionary{{kProfileName, 5}, {kProfileBirthday, Date{0}}},
                                   Dictionary{{kProfileName, "text date"}, {kProfileBirthday, "1990-01-01"}}};
    for (const Dictionary& entry : unusable) {
        // The list and the copies from the round before are cleared, so that the .damaged file
        // compared below comes from this entry.
        foundation::removeItem(docs() + kProfileListFile);
        for (const auto& copy : foundation::damagedCopiesOf(docs() + kProfileListFile)) foundation::removeItem(copy);
        ASSERT_TRUE(foundation::writePropertyList(docs() + kProfileListFile, Array{kA, entry, kB}));
        const auto bytes = foundation::readFileBytes(docs() + kProfileListFile);
        EXPECT_EQ(BioProfileList::load(docs()).count(), 0);
        EXPECT_EQ(foundation::readFileBytes(docs() + kProfileListFile + ".damaged"), bytes);
    }
}

TEST_F(ProfileFiles, MissingOrDamagedFilesGiveTheDefaults) {
    EXPECT_EQ(BioProfileList::load(docs()).count(), 0);
    EXPECT_EQ(loadCurrentProfile(docs(), kNow), makeProfile(kNoName, kNow));
    // The tags are left open, so this cannot be parsed. The current file is a well-formed property
    // list, but its single entry cannot supply both a name and a birthday.
    ASSERT_TRUE(foundation::writeFileAtomically(docs() + kProfileListFile, std::string_view("<plist><array><dict>")));
    ASSERT_TRUE(foundation::writePropertyList(docs() + kCurrentProfileFile, Dictionary{{"name", "x"}}));
    EXPECT_EQ(BioProfileList::load(docs()).count(), 0);
    EXPECT_EQ(loadCurrentProfile(docs(), kNow), makeProfile(kNoName, kNow));
}

TEST_F(ProfileFiles, ABirthdayBefore1932SurvivesSaveAndLoad) {
    BioProfileList list;
    list.addProfile(kA);
    ASSERT_TRUE(list.save(docs(), kNow));
    EXPECT_EQ(BioProfileList::load(docs()).at(0), kA);
    EXPECT_EQ(loadCurrentProfile(docs(), kNow), kA);
    // A time before 1970 is a negative number of seconds, and it must come back exactly, sign
    // included.
    EXPECT_EQ(*loadCurrentProfile(docs(), kNow).get(kProfileBirthday).asDate(), (Date{-1.4e9}));
}

}  // namespace
