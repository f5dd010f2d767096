// The raw book text export: the exact text written, the ids it gives, the
// category matched only under its parent, and a text the compiler could not
// read back refused.
#include <gtest/gtest.h>

#include "editors/formula_saves.h"
#include "editors/raw_export.h"
#include "editors_test_support.h"
#include "library/module_state.h"
#include "store/book_file.h"
#include "store/byte_cursor.h"
#include "store/compiled_book.h"
#include "store/raw_book_compiler.h"

namespace {

using RawExport = EditorsTest;

_fornode entry(const char* id, const char* name, std::uint32_t type) {
    _fornode e{};
    CopyTextToField(e.m_szNodeId, kNodeIdSize, id);
    CopyTextToField(e.m_szNodeName, kNodeNameSize, name);
    e.m_uiNodeType = type;
    return e;
}

WizardRecords speed(const std::string& name) {
    WizardRecords r = EditorsTest::SpeedRecords(name);
    r.m_pFormInfo1.m_strDescription = "Distance over time";
    r.m_arrFormInfo4[0].m_strUnit = "m/s";
    r.m_pFormInfo2.m_vecImages = {"road.png"};
    return r;
}

TEST_F(RawExport, AnEmptyBookGetsTheCategoriesAndTheFormula) {
    ASSERT_TRUE(saveEditFormula(speed("Mechanics/Kinematics/Speed")));
    const std::string golden =
        "*\r\nForId=1\r\nForName= Mechanics\r\nForDes= \r\n"
        "*\r\nForId=1.1\r\nForName= Kinematics\r\nForDes= \r\n"
        "***\r\nForId=1.1.1\r\nForType= 1\r\nForName= Speed\r\nForDes= Distance over time\r\n"
        "ForMime= v = \\frac{d}{t}\r\n"
        "Para= \"v\" \"\" \"v\" \"m/s\" \"0\"\r\n"
        "Para= \"d\" \"\" \"d\" \"\" \"0\"\r\n"
        "Para= \"t\" \"\" \"t\" \"\" \"0\"\r\n"
        "For= \"d/t\" \"v*t\" \"d/v\" \r\n"
        "Image= \"road.png\" \r\n";
    EXPECT_EQ(FileBytes(RawBookTextPath()), golden);
    // What the text says reached the book through the one commit: the book
    // file and the library together, and no compiled file of its own.
    EXPECT_EQ(BookKeys("User Define"),
              (std::vector<std::string>{"/|Mechanics|2", "/Mechanics/|Kinematics|2", "/Mechanics/Kinematics/|Speed|1"}));
    EXPECT_NE(LibraryUUID("User Define", {"Mechanics", "Kinematics", "Speed"}), "");
    EXPECT_EQ(FileBytes(BookFilePathFor("User Define", "fortree.dat")), "");
    EXPECT_EQ(formulaModuleState().m_strCurrentBook, "");  // untouched
    // A second formula in the same categories adds no category record.
    ASSERT_TRUE(saveEditFormula(speed("mechanics/kinematics/Velocity")));
    EXPECT_EQ(FileBytes(RawBookTextPath()).rfind("***\r\nForId=1.1.2\r\n", 0), 0u);
}

TEST_F(RawExport, IdsContinueTheirDepthAndCategoriesMatchUnderTheirParent) {
    const std::vector<_fornode> book = {entry("1", "A", 2), entry("1.1", "f", 1), entry("2", "B", 2),
                                        entry("2.5", "C", 2)};
    std::string text;
    ASSERT_TRUE(BuildRawEditText(speed("A/x"), book, text));
    EXPECT_EQ(text.rfind("***\r\nForId=1.6\r\n", 0), 0u) << text;
    // C stands under B, not under A: A gets a C of its own.
    ASSERT_TRUE(BuildRawEditText(speed("A/C/x"), book, text));
    EXPECT_EQ(text.rfind("*\r\nForId=1.6\r\nForName= C\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("ForId=1.6.1\r\n"), std::string::npos) << text;
    ASSERT_TRUE(BuildRawEditText(speed("b/c/x"), book, text));
    EXPECT_EQ(text.rfind("***\r\nForId=2.5.1\r\n", 0), 0u) << text;
}

// Categories whose names differ only in letter case stand side by side: a
// path takes the one it spells exactly, and one typed in other case (or in
// other case of a German letter) the one whose name reads alike.
TEST_F(RawExport, APathTakesTheCategoryItSpellsExactlyBeforeOneThatReadsAlike) {
    const std::vector<_fornode> book = {entry("1", "Qe", 2), entry("2", "qe", 2), entry("3", "\u00C4q", 2)};
    const struct {
        const char* path;
        const char* id;
    } cases[] = {{"Qe/x", "1.1"}, {"qe/x", "2.1"}, {"QE/x", "1.1"}, {"\u00E4q/x", "3.1"}};
    for (const auto& c : cases) {
        std::string text;
        ASSERT_TRUE(BuildRawEditText(speed(c.path), book, text)) << c.path;
        EXPECT_EQ(text.rfind(std::string("***\r\nForId=") + c.id + "\r\n", 0), 0u) << c.path << "\n" << text;
    }
}

TEST_F(RawExport, TextsTheCompilerCannotReadAreRefused) {
    for (auto change : {+[](WizardRecords& r) { r.m_pFormInfo1.m_strDescription = "a \"quoted\" word"; },
                        +[](WizardRecords& r) { r.m_arrFormInfo4[1].m_strFormula = "v*t\r\n"; },
                        +[](WizardRecords& r) { r.m_pFormInfo2.m_vecImages.push_back("a\"b.png"); }}) {
        WizardRecords r = speed("Speed");
        change(r);
        EXPECT_FALSE(saveEditFormula(r));
        EXPECT_FALSE(saveNewFormula(r));
    }
    EXPECT_EQ(FileBytes(RawBookTextPath()), "");
}

TEST_F(RawExport, ANewFormulaTakesTheNextCount) {
    // A "/" would read as a category once the book is read again.
    EXPECT_FALSE(saveNewFormula(speed("Speed/Top")));
    EXPECT_EQ(FileBytes(RawBookTextPath()), "");
    ASSERT_TRUE(saveNewFormula(speed("Top")));
    EXPECT_EQ(FileBytes(RawBookTextPath()).rfind("***\r\nForId=1\r\nForType= 1\r\nForName= Top\r\n", 0), 0u);
    ASSERT_TRUE(saveNewFormula(speed("Other")));
    EXPECT_EQ(FileBytes(RawBookTextPath()).rfind("***\r\nForId=2\r\n", 0), 0u);
    // The book lists a category's newest item first.
    EXPECT_EQ(BookKeys("User Define"), (std::vector<std::string>{"/|Other|1", "/|Top|1"}));
}

// Once the user's book has a book file (the wizard wrote one), a formula
// stored by way of the raw text still shows: it lands in that book file and
// the library, not in compiled files the loader no longer reads.
TEST_F(RawExport, AFormulaReachesABookThatHasABookFile) {
    ASSERT_TRUE(saveNewFormula2(SpeedRecords("Mechanics/Speed")).ok);
    ASSERT_TRUE(saveEditFormula(speed("Mechanics/Velocity")));
    EXPECT_EQ(BookKeys("User Define"),
              (std::vector<std::string>{"/|Mechanics|2", "/Mechanics/|Velocity|1", "/Mechanics/|Speed|1"}));
    const auto velocity = LibraryItem({"User Define", "Mechanics", "Velocity"});
    ASSERT_TRUE(velocity);
    EXPECT_EQ(velocity->formulaDescription(), "Distance over time");
    // A name over the record's 255 bytes is refused before anything is
    // written.
    const std::string bookBefore = FileBytes(Documents("User Define_formula.dat"));
    EXPECT_FALSE(saveEditFormula(speed("Mechanics/" + std::string(256, 'n'))));
    EXPECT_EQ(FileBytes(Documents("User Define_formula.dat")), bookBefore);
}

}  // namespace
