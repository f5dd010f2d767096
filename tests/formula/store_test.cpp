// The book records, the book tree, the compiled-file writers and the reader
// of the old favourites file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "foundation/file_system.h"
#include "store/compiled_book_writer.h"
#include "store/favorites_file.h"
#include "store/formula_records.h"
#include "test_support.h"
#include "tree/formula_tree.h"

using namespace formula_test;

namespace {

// A stream over bytes in memory, as fopen would give for a file.
struct MemoryStream {
    // Owned by this object and closed in the destructor, so streams are used in place and not
    // copied.
    std::FILE* f;
    // Rewinds after writing so a reader starts at the first byte. The empty case is skipped
    // because data() of an empty vector may be null, which fwrite must not be given.
    explicit MemoryStream(const std::vector<std::uint8_t>& bytes) {
        f = std::tmpfile();
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::rewind(f);
    }
    MemoryStream() : f(std::tmpfile()) {}
    ~MemoryStream() { std::fclose(f); }
    // Takes the write position as the size, so it is meant for streams that were only written to.
    // Reading exactly that many bytes leaves the position at the end again, so a second call
    // returns the same text.
    std::string contents() const {
        std::fflush(f);
        long size = std::ftell(f);
        std::string out(static_cast<std::size_t>(size), '\0');
        std::rewind(f);
        std::fread(out.data(), 1, out.size(), f);
        return out;
    }
};

// Frees just the two heap parts; the names and the trace are arrays inside the record. Needed
// after each successful read that carried data.
void freeRecord(FORMULA_NODE_INFO& record) {
    DeleteFormulaDes(&record.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&record.m_NodeInfo.pFormulasDet);
}

TEST(FormulaRecords, DetailCopiesAllTwentySixSlots) {
    _tag_formula_detail source;
    source.m_nParamCount = 2;
    source.m_arrParameters[0].m_strName = "a";
    // Slot 25 lies outside the count of 2, so a copy that followed the count would lose it.
    source.m_arrParameters[25].m_strName = "z";
    source.m_vecFormulas = {"b*2"};
    // Resets the count but leaves the slots filled. The copy below therefore starts from a count
    // of 0 and must still carry slot 25.
    ClearFormulaDetail(&source);
    EXPECT_EQ(source.m_nParamCount, 0u);
    EXPECT_EQ(source.m_arrParameters[0].m_strName, "a");

    _tag_formula_detail* copy = nullptr;
    CopyFormulaDetail(&copy, &source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_arrParameters[25].m_strName, "z");
    DeleteFormulaDetail(&copy);
    EXPECT_EQ(copy, nullptr);
    // Deleting through a pointer that is already null must do nothing.
    DeleteFormulaDetail(&copy);

    _tag_formula_des* des = nullptr;
    // A null source leaves the target null instead of creating an empty description.
    CopyFormulaDes(&des, nullptr);
    EXPECT_EQ(des, nullptr);
}

TEST(FormulaRecords, NodeCopiesTakeDataOnlyWhenBothPartsExist) {
    _fornode source{};
    std::strcpy(source.m_szNodeName, "Sq");
    std::strcpy(source.m_szNodeId, ".1.1");
    source.pFormulasDes = new _tag_formula_des();
    source.pFormulasDes->m_strName = "Sq";

    _fornode target{};
    CopyNodeRecord(&target, source);  // only a description: copied as no data
    EXPECT_STREQ(target.m_szNodeName, "Sq");
    EXPECT_STREQ(target.m_szNodeId, ".1.1");
    EXPECT_EQ(target.pFormulasDes, nullptr);

    // Now both parts exist, so the same call has to copy them.
    source.pFormulasDet = new _tag_formula_detail();
    CopyNodeRecord(&target, source);
    ASSERT_NE(target.pFormulasDes, nullptr);
    // Different addresses with equal content: the target owns its own copies, and both nodes are
    // freed at the end.
    EXPECT_NE(target.pFormulasDes, source.pFormulasDes);
    EXPECT_EQ(target.pFormulasDes->m_strName, "Sq");

    _fornode shared = source;  // a value copy receives the records onto themselves
    CopyNodeRecord(&shared, source);
    // Source and target hold the same pointers here. Freeing the target's records before copying
    // would destroy the source's as well, so they must be left alone.
    EXPECT_EQ(shared.pFormulasDes, source.pFormulasDes);

    // The node named shared is left out because its pointers are those of source, and freeing them
    // again would be a double delete.
    for (_fornode* n : {&source, &target}) {
        DeleteFormulaDes(&n->pFormulasDes);
        DeleteFormulaDetail(&n->pFormulasDet);
    }
}

TEST(FormulaRecords, TreeNodeToRecordCutsLongTextsAtCharacterBoundaries) {
    CTreeNode node;
    // The é takes two bytes, 255 and 256. Cutting at the 255-byte limit would keep its first half,
    // so the cut moves back to 254.
    node.m_strNodeName = std::string(254, 'x') + "é";  // 256 bytes: the é must not be split
    node.m_strTrace = "/Geometry/";
    node.m_uiNodeType = kFormulaNodeCalculable;
    node.m_nLevelNode = 2;
    _fornode record{};
    // Preset to show that the conversion leaves the id of the record untouched.
    std::strcpy(record.m_szNodeId, "keep");
    EXPECT_FALSE(TreeNodeToRecord(&record, &node));  // cut, and it says so
    EXPECT_EQ(std::strlen(record.m_szNodeName), 254u);
    EXPECT_STREQ(record.m_szTrace, "/Geometry/");
    EXPECT_STREQ(record.m_szNodeId, "keep");
    EXPECT_EQ(record.pFormulasDes, nullptr);
    // Exactly 255 bytes still fit beside the terminating zero, so nothing is cut and the result is
    // true.
    node.m_strNodeName.assign(255, 'x');
    EXPECT_TRUE(TreeNodeToRecord(&record, &node));
}

TEST(FormulaTree, NewTreeHasADefaultRootAndFreesEverything) {
    auto* tree = new CTreeDataFormula();
    EXPECT_TRUE(tree->m_pRoot->m_strNodeName.empty());
    EXPECT_EQ(tree->m_pRoot->m_uiNodeType, 0xFFFFFFFFu);
    EXPECT_EQ(tree->m_pRoot->m_nLevelNode, -1);
    EXPECT_EQ(tree->m_pSecondNode, nullptr);
    // A long chain and a deep chain, with records; ASan reports any leak.
    CTreeNode* previous = nullptr;
    // Odd nodes hang on as next, even ones as child, giving a path 200000 nodes long. A destructor
    // that called itself for each node could run out of stack here.
    for (int i = 0; i < 200000; ++i) {
        auto* node = new CTreeNode();
        // Gives 200 of the nodes records, so the release of both parts is covered too.
        if (i % 1000 == 0) {
            node->pFormulasDes = new _tag_formula_des();
            node->pFormulasDet = new _tag_formula_detail();
        }
        if (previous) {
            (i % 2 ? previous->m_pNext : previous->m_pChild) = node;
        } else {
            tree->m_pRoot->m_pChild = node;
        }
        previous = node;
    }
    // This node is also reachable from the root, so the destructor must not free it a second time
    // through this pointer.
    tree->m_pSecondNode = previous;
    delete tree;
}

TEST(CompiledBookWriter, TreeLinesGetOneDotInFront) {
    struct Case {
        std::string id, name;
        int type;
        std::string line;
    } cases[] = {
        {"3.2", "Area of a circle", 1, ".3.2 =Area of a circle= 1\r\n"},
        {"3.2.", "Area of a circle", 1, "3.2. =Area of a circle= 1\r\n"},
        {"3", "Geometry", 2, ".3 =Geometry= 2\r\n"},
        {"1", "x=y", 1, ".1 =x=y= 1\r\n"},
        {"", "empty", 0, ". =empty= 0\r\n"},
    };
    for (const Case& c : cases) {
        MemoryStream out;
        // Going by the cases, an id that already ends in a dot is written unchanged, an empty id
        // becomes a single dot, and a "=" inside a name is not escaped.
        WriteTreeLine(out.f, c.id, c.name, c.type);
        EXPECT_EQ(out.contents(), c.line);
    }
}

// The first part goes into the highest byte, so "3.2.7" gives 03 02 07 00. Outer dots are ignored,
// an empty middle part counts as 0, and a fifth part is dropped. Each part keeps its low byte
// only: 300 is 0x12C and leaves 0x2C, and -1 leaves 0xFF.
TEST(CompiledBookWriter, IdsPackOneBytePerPart) {
    struct Case {
        std::string id;
        std::uint32_t packed;
    } cases[] = {
        {"3.2.7", 0x03020700}, {"3.2", 0x03020000}, {".3.2", 0x03020000}, {"3.2.", 0x03020000},
        {"5", 0x05000000},     {"3..7", 0x03000700}, {"1.2.3.4.5", 0x01020304}, {"300.1", 0x2C010000},
        {"-1", 0xFF000000},    {"", 0},              {"..3.2..", 0x03020000},
    };
    for (const Case& c : cases) {
        // Starts at 1 so that the empty id proves the function writes 0 rather than leaving the
        // value alone.
        std::uint32_t packed = 1;
        ParseFormulaId(c.id, packed);
        EXPECT_EQ(packed, c.packed) << c.id;
    }
}

TEST(CompiledBookWriter, RecordsAreLengthPrefixedAndDetailStopsAtTwentySix) {
    _tag_formula_des des;
    des.m_nID = 0x01010000;
    des.m_strName = "Sq";
    des.m_vecImages = {"a.png"};
    MemoryStream d;
    AppendDesRecord(d.f, des);
    // Lengths are given explicitly because the literals contain zero bytes. In order: the id with
    // its low byte first, length 2 and "Sq", eight zeros for two empty texts, an image count of 1,
    // then length 5 and "a.png".
    const std::string expected = std::string("\x00\x00\x01\x01", 4) + std::string("\x02\0\0\0", 4) + "Sq" +
                                 std::string(8, '\0') + std::string("\x01\0\0\0", 4) +
                                 std::string("\x05\0\0\0", 4) + "a.png";
    EXPECT_EQ(d.contents(), expected);

    _tag_formula_detail det;
    det.m_nParamCount = 40;  // more than the slots: only 26 are written
    MemoryStream t;
    AppendDetailRecord(t.f, det);
    // Id and count take 4 bytes each, 26 slots of five empty texts take 520 as bare lengths, and
    // the formula count takes 4: 532 in all.
    EXPECT_EQ(t.contents().size(), 4u + 4u + 26u * 5u * 4u + 4u);
    // Byte 4 is the low byte of the count, so the stored count matches the slots written and not
    // the 40 in the record.
    EXPECT_EQ(static_cast<unsigned char>(t.contents()[4]), 26);
}

TEST(FavoriteRecords, SoundRecordsAreReadWhole) {
    LegacyWriter file;
    // Two records in a row: the second can be read only if the first read stops exactly at its own
    // end.
    file.favorite("Math", "Square", 1, true).favorite("Math", "Geometry", 2, false);
    MemoryStream in(file.bytes);
    FORMULA_NODE_INFO record{};
    ASSERT_TRUE(ReadFavoriteRecord(&record, in.f));
    EXPECT_STREQ(record.m_szBook, "Math");
    EXPECT_STREQ(record.m_NodeInfo.m_szNodeName, "Square");
    EXPECT_STREQ(record.m_NodeInfo.m_szTrace, "/Geometry/");
    EXPECT_EQ(record.m_NodeInfo.m_nLevelNode, 2);
    ASSERT_NE(record.m_NodeInfo.pFormulasDes, nullptr);
    EXPECT_EQ(record.m_NodeInfo.pFormulasDes->m_vecImages, (std::vector<std::string>{"square.png"}));
    EXPECT_EQ(record.m_NodeInfo.pFormulasDet->m_nParamCount, 1u);
    EXPECT_EQ(record.m_NodeInfo.pFormulasDet->m_vecFormulas, (std::vector<std::string>{"a"}));
    freeRecord(record);

    FORMULA_NODE_INFO second{};
    ASSERT_TRUE(ReadFavoriteRecord(&second, in.f));
    EXPECT_EQ(second.m_NodeInfo.pFormulasDes, nullptr);
    EXPECT_EQ(second.m_NodeInfo.m_uiNodeType, 2u);
    FORMULA_NODE_INFO third{};
    // At the end of the stream the read gives false, which lets a caller loop until then.
    EXPECT_FALSE(ReadFavoriteRecord(&third, in.f));
}

// Damaged records: each must give false with nothing allocated (ASan and
// LeakSanitizer check the latter).
TEST(FavoriteRecords, DamagedRecordsAreRefused) {
    // Writes everything up to the has-data flag, so the cases below add only the part that is
    // damaged.
    auto header = [](LegacyWriter& w, std::uint32_t hasData) {
        w.text("Math").u32(1).text("Sq").u32(1).text("/").u32(hasData);
        return std::ref(w);
    };
    std::vector<std::pair<std::string, LegacyWriter>> cases;
    {
        LegacyWriter w;
        cases.emplace_back("empty file", w);
    }
    {
        LegacyWriter w;
        w.text("").u32(1).text("Sq").u32(1).text("/").u32(0);
        cases.emplace_back("empty book", w);
    }
    {
        LegacyWriter w;
        w.text("Math").u32(1).text("").u32(1).text("/").u32(0);
        cases.emplace_back("empty name", w);
    }
    {
        LegacyWriter w;
        // One byte past the longest accepted book name; 255 bytes pass in the limits test below.
        w.text(std::string(256, 'b')).u32(1).text("Sq").u32(1).text("/").u32(0);
        cases.emplace_back("book of 256 bytes", w);
    }
    {
        LegacyWriter w;
        w.text("Math").u32(1).text(std::string(300, 'n')).u32(1).text("/").u32(0);
        cases.emplace_back("name of 300 bytes", w);
    }
    {
        LegacyWriter w;
        w.text("Math").u32(1).text("Sq").u32(1).text(std::string(4096, '/')).u32(0);
        cases.emplace_back("trace of 4096 bytes", w);
    }
    {
        LegacyWriter w;
        // The largest positive signed 32-bit length, with no bytes behind it. It has to be refused
        // by comparison with the file, not by trying to read it.
        w.text("Math").u32(1).rawLength(0x7FFFFFFF);
        cases.emplace_back("name longer than the file", w);
    }
    {
        LegacyWriter w;
        // Read as a signed number this is -16, which a check for "too long" alone would let
        // through.
        w.text("Math").u32(1).text("Sq").u32(1).rawLength(0xFFFFFFF0);
        cases.emplace_back("negative trace length", w);
    }
    {
        LegacyWriter w;
        header(w, 1);
        // The name is there but the description text is not, so whatever was allocated by then has
        // to be released again.
        w.u32(1).text("Sq");
        cases.emplace_back("ends inside the description", w);
    }
    {
        LegacyWriter w;
        header(w, 1);
        // One more than the 26 slots of the detail. Accepting it would write past the array.
        w.u32(1).text("Sq").text("d").text("m").u32(0).u32(1).u32(27);
        cases.emplace_back("27 parameters", w);
    }
    {
        LegacyWriter w;
        header(w, 1);
        w.u32(1).text("Sq").text("d").text("m").u32(0x40000000);
        cases.emplace_back("image count beyond the file", w);
    }
    {
        LegacyWriter w;
        header(w, 1);
        // A parameter consists of five texts and this one has three.
        w.u32(1).text("Sq").text("d").text("m").u32(0).u32(1).u32(1).text("a").text("b").text("c");
        cases.emplace_back("ends inside a parameter", w);
    }
    {
        LegacyWriter w;
        header(w, 1);
        // The record is complete otherwise, with no images, parameters or formulas, so the length
        // of the third text is the one reason to refuse it.
        w.u32(1).text("Sq").text("d").text(std::string(4096, 'm')).u32(0).u32(1).u32(0).u32(0);
        cases.emplace_back("text of 4096 bytes", w);
    }
    {
        LegacyWriter w;
        header(w, 1);
        // Promises five formulas and delivers one, so the failure comes when nearly all of the
        // record has been read.
        w.u32(1).text("Sq").text("d").text("m").u32(0).u32(1).u32(0).u32(5).text("a");
        cases.emplace_back("ends inside the formulas", w);
    }
    for (auto& [label, writer] : cases) {
        MemoryStream in(writer.bytes);
        // A new zeroed record for each case, so the null checks can't be met by leftovers of the
        // case before.
        FORMULA_NODE_INFO record{};
        EXPECT_FALSE(ReadFavoriteRecord(&record, in.f)) << label;
        EXPECT_EQ(record.m_NodeInfo.pFormulasDes, nullptr) << label;
        EXPECT_EQ(record.m_NodeInfo.pFormulasDet, nullptr) << label;
    }
}

TEST(FavoriteRecords, LimitsThemselvesAreAccepted) {
    LegacyWriter w;
    w.text(std::string(255, 'b')).u32(1).text(std::string(255, 'n')).u32(1).text(std::string(4095, '/')).u32(1);
    w.u32(1).text("Sq").text("").text(std::string(4095, 'm')).u32(0);
    w.u32(1).u32(26);
    // The third text is the alias, running from "a" to "z", so slot 25 must end up with "z".
    for (int i = 0; i < 26; ++i) w.text("p").text("").text(std::string(1, static_cast<char>('a' + i))).text("").text("");
    w.u32(0);
    MemoryStream in(w.bytes);
    FORMULA_NODE_INFO record{};
    ASSERT_TRUE(ReadFavoriteRecord(&record, in.f));
    EXPECT_EQ(std::strlen(record.m_szBook), 255u);
    EXPECT_EQ(std::strlen(record.m_NodeInfo.m_szTrace), 4095u);
    EXPECT_EQ(record.m_NodeInfo.pFormulasDet->m_nParamCount, 26u);
    EXPECT_EQ(record.m_NodeInfo.pFormulasDet->m_arrParameters[25].m_strAlias, "z");
    freeRecord(record);
}

}  // namespace
