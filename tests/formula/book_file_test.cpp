// The book file, the node lists and the session file: layouts byte for
// byte, the limits, and every cut of a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book_store_support.h"
#include "store/book_file.h"
#include "store/node_lists.h"
#include "store/session_file.h"
#include "tree/formula_tree.h"

using namespace formula_test;

namespace {

std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Numbers are stored as four bytes, lowest first, whatever the machine's own order: 113 becomes
// 0x71, 0, 0, 0. A count of -1 is passed as 0xFFFFFFFF.
std::vector<std::uint8_t> u32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

void append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// A text is its byte count followed by the bytes, with no terminator, so Sq takes six bytes.
void appendText(std::vector<std::uint8_t>& out, const std::string& text) {
    append(out, u32(static_cast<std::uint32_t>(text.size())));
    out.insert(out.end(), text.begin(), text.end());
}

// The Geometry/Sq book file of the golden fixture, 113 bytes.
std::vector<std::uint8_t> goldenBookFile() {
    // Each record starts with level, name, type and a has-data flag. The Geometry record ends
    // after 4 + 12 + 4 + 4 = 24 bytes, a length that the cut test relies on.
    std::vector<std::uint8_t> out = u32(1);
    appendText(out, "Geometry");
    append(out, u32(2));
    append(out, u32(0));
    append(out, u32(2));
    appendText(out, "Sq");
    append(out, u32(1));
    append(out, u32(1));
    append(out, bytesOf({0, 0, 1, 1, 2, 0, 0, 0, 0x53, 0x71, 0, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x5e, 0x32, 0, 0, 0, 0}));
    append(out, bytesOf({0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0x61, 4, 0, 0, 0, 0x73, 0x69, 0x64, 0x65, 1, 0, 0,
                         0, 0x61, 0, 0, 0, 0, 1, 0, 0, 0, 0x30, 1, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x2a, 0x61}));
    return out;
}

TEST(BookFile, TreeWritesLevelsByDepthAndReadsBack) {
    CTreeDataFormula tree;
    // Category with two formulas, then a top-level formula; nodes hold level 0.
    CTreeNode* top = tree.InsertNode(TREE_ROOT_MARKER, Node(0, "Top", kFormulaNodeCalculable));
    (void)top;
    // A new node goes in front of its older siblings, so the order written is Cat, g, f, Top, and
    // f is the third record read back.
    CTreeNode* cat = tree.InsertNode(TREE_ROOT_MARKER, Node(0, "Cat"));
    std::vector<_fornode> data{Node(0, "f", 1, true), Node(0, "g", 1, true)};
    // Only an ending wholly in capitals changes on the way through: fig.PNG comes back as fig.png,
    // while fig.Png and the empty name stay as they are.
    data[0].pFormulasDes->m_vecImages = {"fig.PNG", "fig.Png", ""};
    for (_fornode& r : data) tree.InsertNode(cat, r);
    BookWriter out;
    ASSERT_TRUE(WriteTree(tree, out));

    std::vector<_fornode> list;
    ASSERT_TRUE(ReadNodeRecords(list, out.bytes(), false).ok());
    ASSERT_EQ(list.size(), 4u);
    std::vector<int> levels;
    for (const _fornode& r : list) levels.push_back(r.m_nLevelNode);
    // The nodes were all inserted with level 0, so these levels can only come from their depth in
    // the tree.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2, 1}));
    const _fornode& f = list[2];
    EXPECT_EQ(f.pFormulasDet->m_arrParameters[0].m_strAlias, "x");  // written lower-cased
    EXPECT_EQ(f.pFormulasDes->m_vecImages, (std::vector<std::string>{"fig.png", "fig.Png", ""}));
    EXPECT_EQ(data[0].pFormulasDet->m_arrParameters[0].m_strAlias, "X");  // memory keeps its case

    // The list read back writes the same bytes, record by record.
    BookWriter again;
    for (const _fornode& r : list) ASSERT_TRUE(WriteNodeRecord(r, again));
    std::vector<std::uint8_t> expected = out.bytes();
    // The alias is lower-cased when written, but the image ending only when read. The first bytes
    // therefore still contain .PNG, and writing the list again gives .png. The expected bytes are
    // patched in that one place; the length is unchanged, so the counts before it still hold.
    const std::string png = ".PNG";
    auto at = std::search(expected.begin(), expected.end(), png.begin(), png.end());
    ASSERT_NE(at, expected.end());
    std::copy_n(".png", 4, at);
    EXPECT_EQ(again.bytes(), expected);

    std::vector<_fornode> categories;
    // With the last argument true only categories are kept, and the formula records are read past.
    ASSERT_TRUE(ReadNodeRecords(categories, out.bytes(), true).ok());
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_STREQ(categories[0].m_szNodeName, "Cat");
    ClearNodeList(list);
    ClearNodeList(categories);
    FreeNodes(data);
}

TEST(BookFile, EveryCutOfTheGoldenFileIsDamagedWithWholeRecordsOnly) {
    const std::vector<std::uint8_t> file = goldenBookFile();
    ASSERT_EQ(file.size(), 113u);
    std::vector<_fornode> whole;
    ASSERT_TRUE(ReadNodeRecords(whole, file, false).ok());
    ASSERT_EQ(whole.size(), 2u);
    ClearNodeList(whole);
    for (std::size_t cut = 1; cut < file.size(); ++cut) {
        std::vector<_fornode> list;
        // The span shows the reader just the first cut bytes, so reading past them would be an
        // error, even though the rest of the file lies behind them in memory.
        const ReadReport report = ReadNodeRecords(list, std::span(file.data(), cut), false);
        // Right after the first record the shorter file is a whole book.
        EXPECT_EQ(report.status, cut == 24 ? ReadStatus::Ok : ReadStatus::Damaged) << cut;
        // Below 24 bytes no record is complete. From there on the first one is kept, while the
        // partly read second one is dropped and its memory freed.
        EXPECT_EQ(list.size(), cut < 24 ? 0u : 1u) << cut;
        EXPECT_LE(report.offset, cut);
        ClearNodeList(list);
    }
}

TEST(BookFile, RecordsBeyondTheLimitsAreDamage) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto record = [](std::uint32_t level, const std::string& name, std::uint32_t type, std::uint32_t hasData) {
        std::vector<std::uint8_t> out = u32(level);
        appendText(out, name);
        append(out, u32(type));
        append(out, u32(hasData));
        return out;
    };
    // Puts the two data blocks behind a valid record header, so the refusal must come from the
    // data and not from the header.
    auto withData = [&](std::vector<std::uint8_t> des, std::vector<std::uint8_t> det) {
        std::vector<std::uint8_t> out = record(1, "f", 1, 1);
        append(out, des);
        append(out, det);
        return out;
    };
    std::vector<std::uint8_t> emptyDes = u32(0);
    for (int i = 0; i < 3; ++i) append(emptyDes, u32(0));
    append(emptyDes, u32(0));
    // A count far beyond the bytes that follow. The reader has to refuse it before reserving space
    // for it.
    std::vector<std::uint8_t> hugeCount = u32(0);
    append(hugeCount, u32(0x7FFFFFFF));
    std::vector<std::uint8_t> p27 = u32(0);
    append(p27, u32(27));
    std::vector<std::uint8_t> minusOne = u32(0xFFFFFFFF);
    std::vector<std::uint8_t> longString = u32(0);
    appendText(longString, std::string(4096, 's'));
    std::vector<Case> cases = {
        {"first level 2", record(2, "a", 2, 0)},
        {"level 0", record(0, "a", 2, 0)},
        {"level jump of 2", [&] { auto b = record(1, "a", 2, 0); append(b, record(3, "b", 2, 0)); return b; }()},
        {"type 7", record(1, "a", 7, 0)},
        {"has-data 2", record(1, "a", 2, 2)},
        {"empty name", record(1, "", 2, 0)},
        {"name of 256 bytes", record(1, std::string(256, 'n'), 2, 0)},
        {"name count -1", [&] { auto b = u32(1); append(b, minusOne); return b; }()},
        {"name count 0x7FFFFFFF", [&] { auto b = u32(1); append(b, u32(0x7FFFFFFF)); return b; }()},
        {"P = 27", withData(emptyDes, p27)},
        {"image count 0x7FFFFFFF", withData(hugeCount, {})},
        {"string of 4,096 bytes", withData(longString, {})},
    };
    for (const Case& c : cases) {
        std::vector<_fornode> list;
        EXPECT_EQ(ReadNodeRecords(list, c.bytes, false).status, ReadStatus::Damaged) << c.what;
        // In the level jump case the first record is valid and may stay in the list; nothing from
        // the damaged record onwards may be added.
        EXPECT_LE(list.size(), 1u) << c.what;
        ClearNodeList(list);
    }
    // The limits themselves are accepted, and the writers refuse beyond them.
    std::vector<_fornode> list;
    // 255 bytes is the longest name, one less than the refused case above.
    EXPECT_TRUE(ReadNodeRecords(list, record(1, std::string(255, 'n'), 3, 0), false).ok());
    ClearNodeList(list);
    BookWriter out;
    _fornode tooMany = Node(1, "f", 1, true);
    // Only the count is raised, not the parameters behind it, so the writer has to check it before
    // using it.
    tooMany.pFormulasDet->m_nParamCount = 27;
    EXPECT_FALSE(WriteNodeRecord(tooMany, out));
    // Back to a valid count, so that the next refusal can come only from the long text.
    tooMany.pFormulasDet->m_nParamCount = 1;
    tooMany.pFormulasDes->m_strMime.assign(4096, 'm');
    EXPECT_FALSE(WriteNodeRecord(tooMany, out));
    EXPECT_FALSE(WriteNodeRecord(Node(1, ""), out));
    // Three refusals and still no byte written: a record is checked as a whole before anything
    // reaches the output.
    EXPECT_EQ(out.size(), 0u);
    DeleteFormulaDes(&tooMany.pFormulasDes);
    DeleteFormulaDetail(&tooMany.pFormulasDet);
    CTreeDataFormula tree;
    tree.InsertNode(TREE_ROOT_MARKER, Node(1, "fine"));
    tree.InsertNode(TREE_ROOT_MARKER, Node(1, std::string(255, 'n') + "x"));  // cut to 255 by the record
    CTreeNode* longName = tree.InsertNode(TREE_ROOT_MARKER, Node(1, "x"));
    // Set directly on the tree node, because a name that passes through the record would be cut to
    // 255 bytes and then be valid.
    longName->m_strNodeName.assign(300, 'n');
    EXPECT_FALSE(WriteTree(tree, out));
    EXPECT_EQ(out.size(), 0u);
}

TEST(NodeLists, SortOrderTable) {
    std::vector<_fornode> list{Node(1, "cheat", kFormulaNodeCheatsheet), Node(1, "b", kFormulaNodeUncalculable),
                               Node(1, "Zeta"), Node(1, "B calc", kFormulaNodeCalculable),
                               Node(1, "a calc", kFormulaNodeCalculable), Node(1, "_under", kFormulaNodeCalculable)};
    std::sort(list.begin(), list.end(), CompareNodeByTypeAndName);
    std::vector<std::string> names;
    for (const _fornode& r : list) names.emplace_back(FieldText(r.m_szNodeName, kNodeNameSize));
    // Type decides first: category, calculable, uncalculable, cheat sheet. Within a type names are
    // compared in lower case, which puts _under before a calc, since the underscore sorts before
    // the small letters but after the capitals.
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "_under", "a calc", "B calc", "b", "cheat"}));
    _fornode ten{}, nine{};
    CopyTextToField(ten.m_szNodeId, kNodeIdSize, "1.10");
    CopyTextToField(nine.m_szNodeId, kNodeIdSize, "1.9");
    // Ids are compared as text, not as numbers: at the third character 1 is less than 9, so 1.10
    // comes before 1.9.
    EXPECT_TRUE(CompareNodeById(ten, nine));
    EXPECT_FALSE(CompareNodeById(nine, ten));
    BookSearchResult a, b;
    a.m_strBook = "math";
    b.m_strBook = "Optics";
    // Letter case is ignored here too; compared byte by byte, the capital O would put Optics
    // first.
    EXPECT_TRUE(CompareSearchResults(a, b));
}

TEST(NodeLists, SearchIsPostOrderThenSortedAndClearFreesHalfRecords) {
    CTreeDataFormula tree;
    CTreeNode* mech = tree.InsertNode(TREE_ROOT_MARKER, Node(1, "Mechanics"));
    std::vector<_fornode> data{Node(2, "Momentum", 1, true), Node(2, "Mass", 1, true)};
    for (_fornode& r : data) tree.InsertNode(mech, r);
    tree.InsertNode(TREE_ROOT_MARKER, Node(1, "Heat"));
    std::vector<_fornode> hits;
    // Unsorted hits come in tree order with children before their parent. Mass was inserted last
    // and so stands first; Mechanics follows its own formulas.
    SearchNodeList(hits, tree.m_pRoot, "M", false);
    std::vector<std::string> names;
    for (const _fornode& r : hits) names.emplace_back(FieldText(r.m_szNodeName, kNodeNameSize));
    EXPECT_EQ(names, (std::vector<std::string>{"Mass", "Momentum", "Mechanics"}));
    // Sorting puts the category first. The same list is passed in again without being cleared, so
    // the search itself must free and replace the old hits.
    SearchNodeList(hits, tree.m_pRoot, "m", true);
    EXPECT_STREQ(hits[0].m_szNodeName, "Mechanics");
    EXPECT_NE(hits[1].pFormulasDes, nullptr);
    SearchNodeList(hits, mech, "mechanics", true);
    EXPECT_TRUE(hits.empty());  // the start node itself is never a hit

    std::vector<_fornode> halves{Node(1, "d", 1, true), Node(1, "e", 1, true)};
    // One record keeps only its description and the other only its detail, so clearing must handle
    // each pointer separately.
    DeleteFormulaDetail(&halves[0].pFormulasDet);
    DeleteFormulaDes(&halves[1].pFormulasDes);
    EXPECT_EQ(ClearNodeList(halves), 2u);  // LeakSanitizer checks the rest
    GetChildList(hits, tree.m_pRoot);
    // Only direct children are listed: Mechanics and Heat, without the two formulas below
    // Mechanics.
    EXPECT_EQ(hits.size(), 2u);
    ClearNodeList(hits);
    FreeNodes(data);
}

TEST(SessionFile, LayoutsAndDamage) {
    auto userDefine = EncodeLastSession("User Define", nullptr);
    ASSERT_TRUE(userDefine);
    // 4 bytes of length, 11 of name and 4 more when there is no node make 19; an empty book name
    // leaves 8.
    EXPECT_EQ(userDefine->size(), 19u);
    EXPECT_EQ(EncodeLastSession("", nullptr)->size(), 8u);
    // A name of 256 bytes is refused at encoding, and the reader refuses the same length below.
    EXPECT_FALSE(EncodeLastSession(std::string(256, 'b'), nullptr));

    _fornode shown = Node(2, "Sq", kFormulaNodeCalculable);
    CopyTextToField(shown.m_szTrace, kTraceSize, "/Geometry/");
    auto withNode = EncodeLastSession("Math", &shown);
    LastSession session;
    ASSERT_TRUE(ReadLastSession(*withNode, SessionLayout::Node, session).ok());
    EXPECT_EQ(session.book, "Math");
    EXPECT_TRUE(session.hasNode);
    EXPECT_STREQ(session.node.m_szNodeName, "Sq");
    EXPECT_STREQ(session.node.m_szTrace, "/Geometry/");
    EXPECT_EQ(session.node.m_nLevelNode, 2);

    std::vector<std::uint8_t> pathLayout = u32(4);
    pathLayout.insert(pathLayout.end(), {'M', 'a', 't', 'h'});
    append(pathLayout, u32(2));
    appendText(pathLayout, "Geometry");
    append(pathLayout, u32(0xFFFFFFFF));  // a negative length: an empty name
    // The session still holds the node read above, so this read has to replace the old contents.
    ASSERT_TRUE(ReadLastSession(pathLayout, SessionLayout::Path, session).ok());
    EXPECT_EQ(session.path, (std::vector<std::string>{"Geometry", ""}));

    std::vector<std::uint8_t> manyNames = u32(0);
    append(manyNames, u32(4096));
    std::vector<std::uint8_t> longBook = u32(256);
    // All 256 bytes of the name are present, so the refusal is for its length and not for missing
    // data.
    longBook.resize(4 + 256 + 4, 'b');
    for (const auto& bad : {manyNames, longBook, std::vector<std::uint8_t>(withNode->begin(), withNode->end() - 1)}) {
        // Damage in one of the two layouts is enough. The second read runs only if the first found
        // none, so the session checked next comes from the read that failed.
        EXPECT_EQ(ReadLastSession(bad, SessionLayout::Path, session).status == ReadStatus::Damaged ||
                      ReadLastSession(bad, SessionLayout::Node, session).status == ReadStatus::Damaged,
                  true);
        // A failed read must not leave a book name behind, neither the Math read earlier nor a
        // partly read one.
        EXPECT_TRUE(session.book.empty());
    }
}

}  // namespace
