// The compiled files: the golden fixture compiled afresh, the tree-file and
// index readers, the loader's placement by id, and the compiler's refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "book_store_support.h"
#include "library/module_state.h"
#include "store/book_file.h"
#include "store/book_sources.h"
#include "store/compiled_book.h"
#include "store/compiled_book_writer.h"
#include "store/node_lists.h"
#include "store/raw_book_compiler.h"
#include "testing/compiled_only_book_fixture.h"
#include "tree/formula_tree.h"

using namespace formula_test;

namespace {

std::vector<std::uint8_t> compiledBytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

std::vector<std::uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Each test works on the user-defined book in its own home. OpenCurrentBook goes by the module's
// current book name, so SetUp has to set it first.
class CompiledFiles : public ::testing::Test {
protected:
    void SetUp() override { formulaModuleState().m_strCurrentBook = kUserDefineBook; }
    std::string file(const std::string& suffix) const { return BookFilePathFor(kUserDefineBook, suffix); }

    BookStoreHome home;
};

TEST_F(CompiledFiles, GoldenFixtureCompilesToTheFourFilesAndOpensWithoutWriting) {
    // The last argument chooses between starting the files afresh (0) and appending to them (1).
    ASSERT_TRUE(WriteCompiledOnlyBookFixture(FixturePath("golden_user_define.txt"), 0));
    EXPECT_EQ(ReadText(file("fortree.dat")), ".1 =Geometry= 2\r\n.1.1 =Sq= 1\r\n");
    EXPECT_EQ(foundation::readFileBytes(file("indexfor.dat")),
              compiledBytesOf({1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(foundation::readFileBytes(file("fordes.dat")),
              compiledBytesOf({0, 0, 1, 1, 2, 0, 0, 0, 0x53, 0x71, 0, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x5e, 0x32, 0, 0, 0, 0}));
    EXPECT_EQ(foundation::readFileBytes(file("fordetail.dat")),
              compiledBytesOf({0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0x61, 4, 0, 0, 0, 0x73, 0x69, 0x64, 0x65, 1, 0, 0,
                       0, 0x61, 0, 0, 0, 0, 1, 0, 0, 0, 0x30, 1, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x2a, 0x61}));

    // Taken between compiling and opening, so that the comparison after OpenCurrentBook shows that
    // opening a book only reads.
    const auto before = FolderSnapshot(home.home.str());
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    EXPECT_EQ(FolderSnapshot(home.home.str()), before);
    const CTreeNode* geometry = formulaModuleState().m_pOpenBookTree->m_pRoot->m_pChild;
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->m_strNodeName, "Geometry");
    EXPECT_EQ(geometry->m_nLevelNode, 1);
    const CTreeNode* sq = geometry->m_pChild;
    // Stops the test before the null pointer would be followed in the lines below.
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(sq->m_strNodeName, "Sq");
    EXPECT_EQ(sq->m_nLevelNode, 2);
    EXPECT_EQ(sq->m_strTrace, "/Geometry/");
    ASSERT_NE(sq->pFormulasDet, nullptr);
    EXPECT_EQ(sq->pFormulasDet->m_vecFormulas, (std::vector<std::string>{"a*a"}));
    EXPECT_EQ(sq->pFormulasDes->m_strMime, "a^2");
    // A category carries no description, even in a book whose formulas have one.
    EXPECT_EQ(geometry->pFormulasDes, nullptr);
}

TEST_F(CompiledFiles, TreeLinesReadBackAndDamageIsReported) {
    BookWriter out;
    // The id is passed without its leading dot, which the writer adds: "3.2" reads back as ".3.2".
    // The child comes before its category here, as the reader keeps the file's order and does not
    // ask for parents first.
    WriteTreeLine(out, "3.2", "Area of a circle", 1);
    WriteTreeLine(out, "3", "Geometry", 2);
    // A name may contain "=" itself, so the reader cannot simply end it at the next "=" after the
    // opening one.
    WriteTreeLine(out, "4", "x=y", 1);
    // Blank lines, leading blanks, a tab and padding around the name and type are all accepted,
    // and so is type 0.
    out.raw("\r\n  .5 \t=  padded name =  0 \r\n");
    std::vector<_fornode> list;
    ASSERT_TRUE(ReadTreeLines(out.bytes(), list).ok());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_STREQ(list[0].m_szNodeId, ".3.2");
    // The level is the number of parts in the id, so ".3.2" is at level 2.
    EXPECT_EQ(list[0].m_nLevelNode, 2);
    EXPECT_STREQ(list[2].m_szNodeName, "x=y");
    EXPECT_STREQ(list[3].m_szNodeName, "padded name");
    EXPECT_EQ(list[3].m_uiNodeType, 0u);
    // Each part takes one byte from the top, so 3 and 2 give 0x03020000. The trailing dot adds no
    // part.
    std::uint32_t packed = 0;
    ParseFormulaId("3.2.", packed);
    EXPECT_EQ(packed, 0x03020000u);

    // "kept" is the number of entries read before the damaged line, which stay in the list
    // although the result is Damaged.
    struct Case {
        const char* what;
        std::string text;
        std::size_t kept;
    };
    const std::vector<Case> cases = {
        {"300-byte line", ".1 =" + std::string(290, 'n') + "= 1\r\n", 0},
        {"one =", ".1 =name 1\r\n", 0},
        {"no =", ".1 name\r\n", 0},
        {"bad id", ".1.x =a= 1\r\n", 0},
        {"five parts", ".1.2.3.4.5 =a= 1\r\n", 0},
        {"part 300", ".300 =a= 1\r\n", 0},
        {"repeated id", ".1 =a= 2\r\n.1 =b= 2\r\n", 1},
        {"type 7", ".1 =a= 2\r\n.2 =b= 7\r\n", 1},
    };
    // An id has room for four parts of one byte each, which is why five parts or a part of 300 are
    // refused. A repeated id and an unknown type keep the one good line before them.
    for (const Case& c : cases) {
        std::vector<_fornode> entries;
        EXPECT_EQ(ReadTreeLines(textBytes(c.text), entries).status, ReadStatus::Damaged) << c.what;
        EXPECT_EQ(entries.size(), c.kept) << c.what;
    }
}

TEST_F(CompiledFiles, IndexCountsAndRecordPositionsAreChecked) {
    std::vector<_tag_formula_pos> records;
    // The count announces three records where the bytes hold only one.
    const auto beyond = compiledBytesOf({3, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ReadFormulaIndex(beyond, records).status, ReadStatus::Damaged);
    // Two complete records that share one id. An id has to be unique because it is what a record
    // is looked up by.
    const auto twice = compiledBytesOf({2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 9, 0, 0, 0});
    EXPECT_EQ(ReadFormulaIndex(twice, records).status, ReadStatus::Damaged);
    // A huge count with no record behind it must be refused by comparing it with the bytes
    // present.
    const auto huge = compiledBytesOf({0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(ReadFormulaIndex(huge, records).status, ReadStatus::Damaged);
    // A count of zero is a valid, empty index.
    EXPECT_TRUE(ReadFormulaIndex(compiledBytesOf({0, 0, 0, 0}), records).ok());

    // Two records one after another: reading the second's id at the first's
    // offset fails and reports the id found there.
    BookWriter des;
    _tag_formula_des a, b;
    a.m_nID = 0x01000000;
    a.m_strName = "a";
    b.m_nID = 0x02000000;
    b.m_vecImages = {"x.PNG", "", "y.Png"};
    AppendDesRecord(des, a);
    // The size before the second record is appended is the offset at which that record starts.
    const auto second = static_cast<std::uint32_t>(des.size());
    AppendDesRecord(des, b);
    _tag_formula_des read;
    EXPECT_FALSE(ReadDesAt(des.bytes(), b.m_nID, 0, &read));
    EXPECT_EQ(read.m_nID, a.m_nID);
    ASSERT_TRUE(ReadDesAt(des.bytes(), b.m_nID, second, &read));
    // The empty image name is dropped and "x.PNG" comes back as "x.png", while "y.Png" keeps its
    // mixed case.
    EXPECT_EQ(read.m_vecImages, (std::vector<std::string>{"x.png", "y.Png"}));
    // An offset this close to the 32-bit limit wraps to 0 when 16 is added, so a bounds check that
    // adds before comparing would miss it.
    EXPECT_FALSE(ReadDesAt(des.bytes(), b.m_nID, 0xFFFFFFF0u, &read));
}

// The ASSERT sits in a helper, so a failed compile ends only this call; the test is marked as
// failed but carries on.
void compileText(const std::string& text, int append) { ASSERT_TRUE(WriteCompiledOnlyBookFixtureText(text, append)); }

// The source text of one category record, opened by a single "*".
std::string category(const std::string& id, const std::string& name) {
    return "*\r\nForId=" + id + "\r\nForName= " + name + "\r\nForDes= \r\n";
}

// The source text of one formula record, opened by "***". The extra lines go in before the Para
// line, so a test can slip in further keys or a stray marker while the record is still open.
std::string formula(const std::string& id, const std::string& name, const std::string& extra = "") {
    return "***\r\nForId=" + id + "\r\nForType= 1\r\nForName= " + name + "\r\nForDes= d\r\nForMime= m\r\n" + extra +
           "Para= \"p\" \"d\" \"p\" \"u\" \"0\"\r\nFor= \"p\" \r\nImage= \r\n";
}

TEST_F(CompiledFiles, AFormulaAppendedLaterLandsInItsOwnCategory) {
    compileText(category("1", "A") + formula("1.1", "f") + category("2", "B"), 0);
    // Compiled after category 2, but the id 1.2 has to place the formula under category 1 all the
    // same.
    compileText(formula("1.2", "late"), 1);
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    const CTreeNode* root = formulaModuleState().m_pOpenBookTree->m_pRoot;
    // Siblings stand in reverse order of loading: B was loaded last and is the root's first child,
    // so A is the next one. For the same reason "late" comes before "f" below.
    const CTreeNode* a = root->m_pChild->m_pNext;
    ASSERT_EQ(a->m_strNodeName, "A");
    EXPECT_EQ(a->m_pChild->m_strNodeName, "late");
    EXPECT_EQ(a->m_pChild->m_strTrace, "/A/");
    EXPECT_EQ(a->m_pChild->m_nLevelNode, 2);
    EXPECT_EQ(root->m_pChild->m_pChild, nullptr);  // B stays empty
}

TEST_F(CompiledFiles, ACategoryNeverTakesAFormulasRecords) {
    // Category 1 and formula 1.0 pack alike (01 00 00 00).
    compileText(category("1", "Cat") + formula("1.0", "f"), 0);
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    const CTreeNode* cat = formulaModuleState().m_pOpenBookTree->m_pRoot->m_pChild;
    // The packed id alone would match the formula's description, so the loader must also look at
    // the node type. The description belongs to the child, 1.0.
    EXPECT_EQ(cat->pFormulasDes, nullptr);
    ASSERT_NE(cat->m_pChild, nullptr);
    EXPECT_NE(cat->m_pChild->pFormulasDes, nullptr);
}

TEST_F(CompiledFiles, AppendingAddsAfterTheRecordsThere) {
    std::string five;
    for (int i = 1; i <= 5; ++i) five += formula(std::to_string(i), "f" + std::to_string(i));
    compileText(five, 0);
    // The sizes of both files before the append are the offsets at which the first appended record
    // must start.
    const auto desBefore = foundation::readFileBytes(file("fordes.dat"))->size();
    const auto detBefore = foundation::readFileBytes(file("fordetail.dat"))->size();
    // Stray input around two good records: a key before any record, a marker inside one, and keys
    // in mixed case. Only formulas 6 and 7 may be counted.
    compileText("forname= ignored outside a record\r\n" + formula("6", "six", "***\r\nFORNAME = renamed\r\n") +
                    "***\r\nforid=7\r\nfortype= 3\r\nforname= seven\r\nFor= \"a\"\r\nFor= \"b\" \"c\"\r\n"
                    "formime= a=b=c\r\nImage= \"i.png\" \r\n",
                0);
    // Without append the files start afresh.
    EXPECT_EQ((*foundation::readFileBytes(file("indexfor.dat")))[0], 2);
    // Starts again from five formulas, as the previous compile replaced them.
    compileText(five, 0);
    compileText(formula("6", "six") + formula("7", "seven"), 1);
    std::vector<_tag_formula_pos> index;
    ASSERT_EQ(ReadFormulaIndex(index), 1);
    ASSERT_EQ(index.size(), 7u);
    // Entry 5 is the sixth formula, the first one appended; its records begin exactly where the
    // old files ended.
    EXPECT_EQ(index[5].m_nPosDes, desBefore);
    EXPECT_EQ(index[5].m_nPosDet, detBefore);
    EXPECT_GT(index[6].m_nPosDes, index[5].m_nPosDes);

    // Keys in any case, "For" replaces, "Para" adds, the first "=" divides,
    // a marker inside a record is skipped.
    compileText("***\r\nforid=1\r\nFORTYPE = 1\r\nFORNAME = x\r\n***\r\nformime= a=b=c\r\nPara= \"1\" \"\" \"a\" \"\" \"0\"\r\n"
                "Para= \"2\" \"\" \"b\" \"\" \"0\"\r\nFor= \"a\"\r\nFor= \"b\" \"c\"\r\nImage= \"i.png\" \r\n",
                0);
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    // The second "***" comes before the record's Image line and opens no new record, so the keys
    // after it still belong to x.
    const CTreeNode* x = formulaModuleState().m_pOpenBookTree->m_pRoot->m_pChild;
    EXPECT_EQ(x->m_strNodeName, "x");
    EXPECT_EQ(x->pFormulasDes->m_strMime, "a=b=c");
    EXPECT_EQ(x->pFormulasDet->m_nParamCount, 2u);
    EXPECT_EQ(x->pFormulasDet->m_vecFormulas, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(x->pFormulasDes->m_vecImages, (std::vector<std::string>{"i.png"}));
}

TEST_F(CompiledFiles, DamagedTextsChangeNoFile) {
    // The book that every refused text is appended to. Its id 1.1 is the one the "repeated in the
    // index" case runs into, and it has no category 9 for the formula 9.1.
    compileText(category("1", "A") + formula("1.1", "f"), 0);
    std::string para27;
    for (int i = 0; i < 27; ++i) para27 += "Para= \"p\" \"d\" \"p\" \"u\" \"0\"\r\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no Image line", "***\r\nForId=2\r\nForType= 1\r\nForName= x\r\n"},
        {"category without ForName", "*\r\nForId=2\r\n"},
        {"27 Para lines", formula("2", "x", para27)},
        {"no ForId", "***\r\nForType= 1\r\nForName= x\r\nImage= \r\n"},
        {"no ForType", "***\r\nForId=2\r\nForName= x\r\nImage= \r\n"},
        {"ForType 2", "***\r\nForId=2\r\nForType= 2\r\nForName= x\r\nImage= \r\n"},
        {"id 1.2.3.4.5", formula("1.2.3.4.5", "x")},
        {"id 300", formula("300", "x")},
        {"id repeated in the text", formula("2", "x") + formula("2", "y")},
        {"id repeated in the index", formula("1.1", "again")},
        {"odd quotes", "***\r\nForId=2\r\nForType= 1\r\nForName= x\r\nFor= \"a\" \"b\r\nImage= \r\n"},
        {"5,000-byte value", formula("2", std::string(5000, 'n'))},
        {"formula outside its category", formula("9.1", "x")},
        // Names the tree list's reader would refuse or give back changed.
        {"255-byte formula name", formula("2", std::string(255, 'n'))},
        {"255-byte category name", category("2", std::string(255, 'c'))},
    };
    for (const auto& [what, text] : cases) {
        // A fresh snapshot for each case, so that a change is reported with the text that caused
        // it.
        const auto before = FolderSnapshot(home.home.str());
        EXPECT_FALSE(WriteCompiledOnlyBookFixtureText(text, 1)) << what;
        EXPECT_EQ(FolderSnapshot(home.home.str()), before) << what;
    }
    // Appending without an index beside an existing description file.
    foundation::removeItem(file("indexfor.dat"));
    // Taken after the index was removed. The append has to be refused here, because a new index
    // holding only formula 2 would leave the records already in the description file unlisted.
    const auto before = FolderSnapshot(home.home.str());
    EXPECT_FALSE(WriteCompiledOnlyBookFixtureText(formula("2", "x"), 1));
    EXPECT_EQ(FolderSnapshot(home.home.str()), before);
}

// $TMPDIR pointed at a folder for one test and put back afterwards.
class ScopedFixtureTempDir {
public:
    explicit ScopedFixtureTempDir(const std::string& folder) {
        // The text is copied at once, since the pointer getenv returns need not stay valid after
        // setenv.
        if (const char* old = std::getenv("TMPDIR")) previous_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    // A variable that was not set before is removed again; setting it to an empty string would
    // leave a different environment.
    ~ScopedFixtureTempDir() {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Not copyable, because a second object would put the old value back a second time, possibly
    // while the first is still in use.
    ScopedFixtureTempDir(const ScopedFixtureTempDir&) = delete;
    ScopedFixtureTempDir& operator=(const ScopedFixtureTempDir&) = delete;

private:
    // Empty when the variable was not set, which is different from being set to an empty string.
    std::optional<std::string> previous_;
};

// The fixture maker is no save path: with the home anywhere but inside the
// system's temporary folder it writes nothing, so a test run can never put a
// compiled-only book among a real user's books. The temporary folder is a
// private one here ($TMPDIR), so every home tried lies in a throwaway folder.
TEST_F(CompiledFiles, FixtureWriterRefusesADocumentsFolderOutsideTheTemporaryFolder) {
    namespace fs = std::filesystem;
    foundation::TemporaryFolder scratch{"fixture-writer"};
    const fs::path temp = scratch.path() / "temp";
    fs::create_directories(temp);
    fs::create_directories(scratch.path() / "elsewhere");
    // The link's own path lies inside the temporary folder while its target lies outside, so only
    // a check that resolves links notices it.
    fs::create_symlink(scratch.path() / "elsewhere", temp / "link-out");
    // Set once the folder exists and before any check runs. Being declared after the scratch
    // folder, it puts the variable back before that folder goes away.
    const ScopedFixtureTempDir useTemp(temp.string());

    const std::string text = ReadText(FixturePath("golden_user_define.txt"));
    // Each home defeats a simpler check: "temp-books" passes a plain comparison of the leading
    // text, and "temp/../up" does so until the ".." is resolved.
    const std::pair<const char*, fs::path> refused[] = {
        {"a sibling of the temporary folder", scratch.path() / "home"},
        {"a name that only starts like it", scratch.path() / "temp-books"},
        {"a way out through ..", temp / ".." / "up"},
        {"a link out of it", temp / "link-out"},
        {"the folder that holds it", scratch.path()},
    };
    for (const auto& [what, root] : refused) {
        // Lives for one round only, so file() below looks inside the refused home and the next
        // round starts from the fixture's own.
        const foundation::ScopedHomeRoot useHome(root);
        EXPECT_FALSE(CompiledOnlyBookFixtureFolderAllowed()) << what;
        EXPECT_FALSE(WriteCompiledOnlyBookFixture(FixturePath("golden_user_define.txt"), 0)) << what;
        EXPECT_FALSE(WriteCompiledOnlyBookFixtureText(text, 0)) << what;
        for (const char* suffix : {"fordes.dat", "fordetail.dat", "indexfor.dat", "fortree.dat"})
            EXPECT_FALSE(foundation::fileExists(file(suffix))) << what << ": " << suffix;
    }

    // Inside the temporary folder it writes as before.
    const foundation::ScopedHomeRoot useHome(temp / "home");
    // The folder "temp/home" was not created above, so the check has to accept a home that does
    // not exist yet.
    EXPECT_TRUE(CompiledOnlyBookFixtureFolderAllowed());
    ASSERT_TRUE(WriteCompiledOnlyBookFixtureText(text, 0));
    EXPECT_EQ(ReadText(file("fortree.dat")), ".1 =Geometry= 2\r\n.1.1 =Sq= 1\r\n");
}

TEST_F(CompiledFiles, LoaderKeepsTheLevelsOfABookFileList) {
    FormulaModuleState& state = formulaModuleState();
    // The entries are given by level and name alone, in file order. E at level 2 therefore has to
    // close C and D and return to A, and F then goes under E.
    for (const auto& [level, name] : std::vector<std::pair<int, std::string>>{
             {1, "A"}, {2, "B"}, {3, "C"}, {3, "D"}, {2, "E"}, {3, "F"}, {1, "G"}})
        state.m_vecBookNodes.push_back(Node(level, name));
    LoadCompiledBook(1);
    const CTreeNode* root = state.m_pOpenBookTree->m_pRoot;
    // The last top-level entry comes first among the root's children, so G stands before A.
    EXPECT_EQ(root->m_pChild->m_strNodeName, "G");
    const CTreeNode* a = root->m_pChild->m_pNext;
    EXPECT_EQ(a->m_pChild->m_strNodeName, "E");
    EXPECT_EQ(a->m_pChild->m_pChild->m_strTrace, "/A/E/");
    // Loading also fills in the trace of each list entry, not only those of the tree nodes.
    for (const _fornode& entry : state.m_vecBookNodes) EXPECT_NE(entry.m_szTrace[0], 0);
    // The list belongs to the module state and not to this test, so it is emptied by hand.
    ClearNodeList(state.m_vecBookNodes);
}

TEST_F(CompiledFiles, ADamagedBookLoadsItsIntactPart) {
    compileText(category("1", "A") + formula("1.1", "f") + formula("2", "g"), 0);
    std::string tree = ReadText(file("fortree.dat"));
    // The line has only one "=", which the tree reader reports as damage. It comes last, so the
    // entries before it are still read.
    tree += ".3 =broken 1\r\n";
    foundation::writeFileAtomically(file("fortree.dat"), tree);
    EXPECT_EQ(OpenCurrentBook(), ReadStatus::Damaged);
    // A damaged result still leaves an open tree, marked as damaged, holding what could be read.
    const CTreeDataFormula& open = *formulaModuleState().m_pOpenBookTree;
    EXPECT_TRUE(open.m_bDamaged);
    EXPECT_EQ(open.m_pRoot->m_pChild->m_strNodeName, "g");
}

}  // namespace
