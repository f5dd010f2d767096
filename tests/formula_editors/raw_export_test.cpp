// The raw book text export: the exact text written, the ids it gives, the
// category matched only under its parent, and a text the compiler could not
// read back refused.
#include <gtest/gtest.h>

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
    // The compiler read it back into the book's tree list.
    std::vector<_fornode> list;
    ASSERT_EQ(ReadTreeListById(list, BookFilePathFor("User Define", "fortree.dat"), 1), 1);
    std::vector<std::string> lines;
    for (const _fornode& e : list) lines.push_back(std::string(e.m_szNodeId) + " " + e.m_szNodeName + " " + std::to_string(e.m_uiNodeType));
    // The tree list keeps its ids with a leading dot.
    EXPECT_EQ(lines, (std::vector<std::string>{".1 Mechanics 2", ".1.1 Kinematics 2", ".1.1.1 Speed 1"}));
    EXPECT_EQ(formulaModuleState().m_strCurrentBook, "");  // given back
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
    ASSERT_TRUE(saveNewFormula(speed("Speed/Top")));
    EXPECT_EQ(FileBytes(RawBookTextPath()).rfind("***\r\nForId=1\r\nForType= 1\r\nForName= Speed/Top\r\n", 0), 0u);
    ASSERT_TRUE(saveNewFormula(speed("Other")));
    EXPECT_EQ(FileBytes(RawBookTextPath()).rfind("***\r\nForId=2\r\n", 0), 0u);
}

}  // namespace
