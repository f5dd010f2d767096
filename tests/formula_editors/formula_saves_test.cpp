// The saves of the wizard and the editors, on the bundled library in a
// private home: a new formula into the user's book, an edit in place in any
// book, a formula of the user's book moved by its path, a category renamed.
// Refusals and failures leave every file as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/formula_saves.h"
#include "editors_test_support.h"
#include "foundation/file_system.h"
#include "library/formula_dictionary.h"
#include "screens/formula_controller.h"
#include "library/module_state.h"
#include "store/book_file.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "tree/formula_tree.h"

namespace {

using FormulaSaves = EditorsTest;

// Takes a copy, so the caller's list keeps its order. It is for comparisons where only the set of
// rows matters, as a renamed item may stand at another place among its siblings.
std::vector<std::string> sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Compares whole keys. A part of a key, such as a category's name alone, does not match.
bool contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST_F(FormulaSaves, ANewFormulaGoesUnderTheCategoriesItsNameSpells) {
    // The user's book has no file yet, so the first save has to create it.
    ASSERT_FALSE(foundation::fileExists(Documents("User Define_formula.dat")));
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("Physics/Speed")).ok);
    // A key is the trace, the name and the type, divided by "|". Type 2 is a category and 1 a
    // calculable formula, so one save of "Physics/Speed" makes two rows, the category first.
    EXPECT_EQ(BookKeys("User Define"), (std::vector<std::string>{"/|Physics|2", "/Physics/|Speed|1"}));
    // A category is found whatever its letter case; a missing one is made.
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("physics/Optics/Lens")).ok);
    const auto keys = BookKeys("User Define");
    EXPECT_TRUE(contains(keys, "/Physics/|Optics|2"));
    EXPECT_TRUE(contains(keys, "/Physics/Optics/|Lens|1"));
    // "|Physics|" matches only the row of the category itself, because in the traces below it the
    // name stands between slashes. A second category made for "physics" under the old spelling
    // would raise the count to 2.
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.find("|Physics|") != std::string::npos; }), 1);
    // The library has it, with a UUID, at once.
    EXPECT_NE(LibraryUUID("User Define", {"Physics", "Optics", "Lens"}), "");
}

TEST_F(FormulaSaves, NewIdsFollowTheGreatestOfTheBook) {
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("A")).ok);
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("B")).ok);
    FORMULA_NODE_INFO a = ItemOf("User Define", "/", "A", 1);
    FORMULA_NODE_INFO b = ItemOf("User Define", "/", "B", 1);
    // Stops the test before the pointer is read if the item came back without its records.
    ASSERT_NE(b.m_NodeInfo.pFormulasDes, nullptr);
    // Description and detail are numbered separately. In a new book both begin at 1 for the first
    // formula, and the second takes 2 in each.
    EXPECT_EQ(a.m_NodeInfo.pFormulasDes->m_nID, 1u);
    EXPECT_EQ(a.m_NodeInfo.pFormulasDet->m_nID, 1u);
    EXPECT_EQ(b.m_NodeInfo.pFormulasDes->m_nID, 2u);
    EXPECT_EQ(b.m_NodeInfo.pFormulasDet->m_nID, 2u);
    // The formulas stand in the order of the parameters, so each can be matched to its parameter
    // by position.
    EXPECT_EQ(b.m_NodeInfo.pFormulasDet->m_vecFormulas, (std::vector<std::string>{"d/t", "v*t", "d/v"}));
    EXPECT_EQ(b.m_NodeInfo.pFormulasDes->m_strName, "B");
    FreeItem(a);
    FreeItem(b);
}

TEST_F(FormulaSaves, RefusalsLeaveTheBookAsItWas) {
    // The formula the refused names clash with. The book's bytes are taken after this save, so
    // each row is compared with a book that already has content.
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("Mechanics/Speed")).ok);
    const std::string before = FileBytes(Documents("User Define_formula.dat"));
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"mechanics/SPEED", "This category already holds \"Speed\". Choose another name for this formula."},
        {"Mechanics//Speed", "Formula's name has an empty part."},
        {"/", "Formula's name has an empty part."},
        {"Mechanics/", "Formula's name has an empty part."},
        {"/Mechanics", "Formula's name has an empty part."},
        // A theory of the calculable's name: two rows "Speed" only the icon's
        // colour tells apart.
        {"Mechanics/speed", "This category already holds \"Speed\". Choose another name for this formula."},
    };
    for (const auto& c : cases) {
        // Only the row spelled exactly "Mechanics/speed" is saved as a theory; the others are
        // calculable. The string_view makes this a comparison of text and not of pointers.
        const SaveResult r = saveNewFormula2(std::string_view(c.name) == "Mechanics/speed"
                                                 ? Records(c.name, 0, "", {})
                                                 : SpeedRecords(c.name));
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(FileBytes(Documents("User Define_formula.dat")), before) << c.name;
    }
    // A category of the formula's name is another kind of item.
    EXPECT_TRUE(saveNewFormula2(Records("Mechanics/Speed/Speed", 0, "", {})).ok);
}

TEST_F(FormulaSaves, AnUnreadableUserBookIsNeverReplaced) {
    const std::string damaged = "\x05\x00\x00\x00garbage";
    ASSERT_TRUE(foundation::writeFileAtomically(Documents("User Define_formula.dat"), damaged));
    const SaveResult r = saveNewFormula2(SpeedRecords("Speed"));
    EXPECT_FALSE(r.ok);
    // The refusal names the book and says nothing changed.
    EXPECT_EQ(r.message, "The book \"User Define\" is damaged. Nothing was changed.");
    EXPECT_EQ(FileBytes(Documents("User Define_formula.dat")), damaged);
}

TEST_F(FormulaSaves, AFailedWriteIsReportedAndChangesNothing) {
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("Speed")).ok);
    const std::string before = FileBytes(Documents("User Define_formula.dat"));
    // Makes the last step of a write fail, the renaming onto the real file, so the old file must
    // survive whole.
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    const SaveResult r = saveNewFormula2(SpeedRecords("Other"));
    // Put back before the checks, so a failing check cannot leave later saves with the broken
    // rename.
    foundation::setAtomicRenameForTesting({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kMsgSaveFormulaFailed);
    EXPECT_EQ(FileBytes(Documents("User Define_formula.dat")), before);
    // The library in memory must agree with the file: a formula that could not be written must not
    // appear there either.
    EXPECT_EQ(LibraryUUID("User Define", {"Other"}), "");
}

TEST_F(FormulaSaves, EditingABuiltInFormulaWritesItsBookWithEveryOtherItem) {
    // The rows of the whole book are noted first, because an edit writes the entire file again and
    // could lose items that have nothing to do with it.
    const auto keysBefore = BookKeys("Math");
    const std::string uuid = LibraryUUID("Math", {"Geometry", "Area of a triangle"});
    ASSERT_NE(uuid, "");
    FORMULA_NODE_INFO item = ItemOf("Math", "/Geometry/", "Area of a triangle", 1);
    WizardRecords r = Records("Triangle area", 1, "A = \\frac{b h}{2}", {{"A", "a", "b*h/2"}, {"b", "b", "2*a/h"}, {"h", "h", "2*a/b"}});
    // The item tells which formula to replace, and the last argument is the name it gets.
    ASSERT_TRUE(SaveEditedFormula(item, r, "Triangle area").ok);
    auto keys = BookKeys("Math");
    // Turns the new name back into the old one in the list just read. If the edit touched nothing
    // else, the two lists then hold the same rows.
    std::replace(keys.begin(), keys.end(), std::string("/Geometry/|Triangle area|1"), std::string("/Geometry/|Area of a triangle|1"));
    EXPECT_EQ(sorted(keys), sorted(keysBefore));
    EXPECT_EQ(LibraryUUID("Math", {"Geometry", "Triangle area"}), uuid);
    // The list's refresh takes the new version from the module state.
    const FORMULA_NODE_INFO& edited = formulaModuleState().m_SelectedItemInfo;
    EXPECT_STREQ(edited.m_NodeInfo.m_szNodeName, "Triangle area");
    EXPECT_STREQ(edited.m_szBook, "Math");
    ASSERT_NE(edited.m_NodeInfo.pFormulasDes, nullptr);
    // An edit in place keeps the ID of the description. The item still holds the records from
    // before the edit, so it can be compared here and is freed last.
    EXPECT_EQ(edited.m_NodeInfo.pFormulasDes->m_nID, item.m_NodeInfo.pFormulasDes->m_nID);
    ClearEditedItemInfo();
    FreeItem(item);
}

TEST_F(FormulaSaves, ARenameOntoASiblingIsRefusedUnlessOnlyTheCaseChanged) {
    FORMULA_NODE_INFO item = ItemOf("Math", "/Geometry/", "Area of a triangle", 1);
    // The name "x" in the records plays no part in the save: the clash below is found with the
    // name given as the argument.
    WizardRecords r = Records("x", 1, "", {{"A", "a", "b*h/2"}, {"b", "b", "2*a/h"}, {"h", "h", "2*a/b"}});
    const std::string before = FileBytes(Documents("Math_formula.dat"));
    const SaveResult taken = SaveEditedFormula(item, r, "circle");
    // The name was given as "circle", but the message spells it as the book does.
    EXPECT_EQ(taken.message, "This category already holds \"Circle\". Choose another name for this formula.");
    EXPECT_EQ(FileBytes(Documents("Math_formula.dat")), before);
    // Ignoring case, the new name equals the formula's own old one. The formula must not be
    // counted among its siblings, or no name could ever have its capitals changed.
    EXPECT_TRUE(SaveEditedFormula(item, r, "AREA OF A TRIANGLE").ok);
    ClearEditedItemInfo();
    FreeItem(item);
}

TEST_F(FormulaSaves, TheLossOfAValueListIsNamedFirst) {
    FORMULA_NODE_INFO item = ItemOf("Electric Engineering", "/DC circuits/", "Resistance of a wire", 1);
    // Repeats the stored parameters in their order, with the names spelled as TeX. The second is
    // the one that has the value list.
    WizardRecords kept = Records("Resistance of a wire", 1, "", {{"R", "r", "p*l/a"}, {"\\rho", "p"}, {"L", "l", "r*a/p"}, {"A", "a", "p*l/r"}});
    // The units are carried over as well, so the records differ from the stored formula in nothing
    // the message would name.
    kept.m_arrFormInfo4[1].m_strUnit = "\\Omega\\cdot\\mathrm{m}";
    kept.m_arrFormInfo4[0].m_strUnit = "\\Omega";
    kept.m_arrFormInfo4[2].m_strUnit = "\\mathrm{m}";
    kept.m_arrFormInfo4[3].m_strUnit = "\\mathrm{m^2}";
    // The starting point: nothing is lost while the names are kept. The renamed copy below differs
    // in one name only, so its message can have no other cause.
    EXPECT_EQ(LostExtrasMessage(item, kept), "");
    WizardRecords renamed = kept;
    renamed.m_arrFormInfo4[1].m_strName = "rho";
    EXPECT_EQ(LostExtrasMessage(item, renamed), "These will be lost: the value list of \u03C1.");
    // Saved as it keeps the parameter, the list stays.
    kept.m_pFormInfo1.m_strDescription = "Edited.";
    ASSERT_TRUE(SaveEditedFormula(item, kept, "Resistance of a wire").ok);
    ClearEditedItemInfo();
    EXPECT_EQ(LostExtrasMessage(item, kept), "");
    auto edited = findFormula("Resistance of a wire");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->formulaDescription().value_or(""), "Edited.");
    const auto parameters = edited->formulaParameterArray().value_or(foundation::Array());
    // Must hold before at(1) is used below; four parameters went in and four must come out.
    ASSERT_EQ(parameters.size(), 4u);
    // Index 1 is the parameter with the value list. The wizard's records do not carry that list,
    // so the save has to take it over from the old version.
    EXPECT_TRUE(FormulaParameterDictionary(*parameters.at(1).asDictionary()).parameterValueArray());
    FreeItem(item);
}

TEST_F(FormulaSaves, AMovedFormulaTakesItsUUIDAndFavouriteAlong) {
    // The favourites belong to the formula screen, so it has to be shown before anything can be
    // added to them.
    auto& module = showModule();
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("Mechanics/Kinematics/Velocity")).ok);
    const std::string uuid = LibraryUUID("User Define", {"Mechanics", "Kinematics", "Velocity"});
    ASSERT_NE(uuid, "");
    auto velocity = findFormula("Velocity");
    ASSERT_TRUE(velocity);
    module.addToFavoriteList(*velocity);
    FORMULA_NODE_INFO item = ItemOf("User Define", "/Mechanics/Kinematics/", "Velocity", 1);
    // The records give the whole new path, not just a name, so this one call changes both the
    // category and the name.
    ASSERT_TRUE(MoveUserFormula(item, SpeedRecords("Mechanics/Speed")).ok);
    EXPECT_EQ(LibraryUUID("User Define", {"Mechanics", "Speed"}), uuid);
    auto moved0 = findFormula("Speed");
    ASSERT_TRUE(moved0);
    EXPECT_EQ(moved0->formulaUUID(), uuid);
    // Asked with the formula as found at its new place: the favourite has followed the move
    // without being added again.
    EXPECT_TRUE(module.isExistInFavoriteList(*moved0));
    const auto keys = BookKeys("User Define");
    EXPECT_TRUE(contains(keys, "/Mechanics/|Speed|1"));
    // The old row must be gone, or the move would have left a copy behind.
    EXPECT_FALSE(contains(keys, "/Mechanics/Kinematics/|Velocity|1"));
    // A clash at the new place is refused and writes nothing.
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("Other/Speed")).ok);
    // Looked up again, because the first item still describes the place the formula has left.
    FORMULA_NODE_INFO moved = ItemOf("User Define", "/Mechanics/", "Speed", 1);
    const std::string before = FileBytes(Documents("User Define_formula.dat"));
    EXPECT_EQ(MoveUserFormula(moved, SpeedRecords("other/speed")).message,
              "This category already holds \"Speed\". Choose another name for this formula.");
    EXPECT_EQ(FileBytes(Documents("User Define_formula.dat")), before);
    FreeItem(item);
    FreeItem(moved);
}

TEST_F(FormulaSaves, ACategoryRenameKeepsItsChildrenAndPlace) {
    const auto before = BookKeys("Math");
    FORMULA_NODE_INFO category = ItemOf("Math", "/", "Geometry", 2);
    // Each name breaks one rule: blank once trimmed, a slash that would read as a level, and a
    // sibling category in other letters. The last message uses the sibling's own spelling.
    const struct {
        const char* name;
        const char* message;
    } refusals[] = {
        {"  \t", kMsgCategoryEmpty},
        {"Geo/metry", kMsgCategorySlash},
        {"algebra", "This category already holds a category \"Algebra\". Choose another name."},
    };
    for (const auto& c : refusals) EXPECT_EQ(RenameCategory(category, c.name).message, c.message) << c.name;
    EXPECT_EQ(BookKeys("Math"), before);
    // The spaces around the name are trimmed before it is stored, as the next line shows.
    ASSERT_TRUE(RenameCategory(category, "  Shapes ").ok);
    EXPECT_STREQ(formulaModuleState().m_SelectedItemInfo.m_NodeInfo.m_szNodeName, "Shapes");
    ClearEditedItemInfo();
    auto expected = before;
    // Builds the expected rows from the old ones. The category's own row changes its name, and the
    // rows below it change the start of their trace: "/Geometry/" is 10 characters long, so
    // "/Geometry/|Circle|1" becomes "/Shapes/|Circle|1". Rows elsewhere in the book stay as they
    // are.
    for (std::string& key : expected) {
        if (key == "/|Geometry|2") key = "/|Shapes|2";
        else if (key.rfind("/Geometry/", 0) == 0) key.replace(0, 10, "/Shapes/");
    }
    EXPECT_EQ(sorted(BookKeys("Math")), sorted(expected));
    FreeItem(category);
}

}  // namespace
