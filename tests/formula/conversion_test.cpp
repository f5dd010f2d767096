// Legacy records and book trees turned into formula items.
#include <gtest/gtest.h>

#include <cstring>

#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "store/formula_records.h"
#include "test_support.h"
#include "tree/formula_tree.h"

using foundation::Array;
using foundation::Dictionary;
using namespace formula_test;

namespace {

// Turns hand-made legacy records and book trees into formula items through FormulaEngine, and
// checks the keys, types, parameters and sibling order that come out. A Record fills one flat node
// and frees its description and detail parts when it goes, while addNode links nodes under the
// root of a CTreeDataFormula. One test goes the other way: FormulaItemToRecord flattens an item
// into a record, which is then read back. Very long and very deep trees are converted too, and
// dismantle has to take the deep result apart before it goes out of scope.
struct Record {
    _fornode node{};
    explicit Record(const char* name, std::uint32_t type) {
        std::strcpy(node.m_szNodeName, name);
        node.m_uiNodeType = type;
    }
    // withData is optional, so both helpers also run on the pointers as node{} left them.
    ~Record() {
        DeleteFormulaDes(&node.pFormulasDes);
        DeleteFormulaDetail(&node.pFormulasDet);
    }
    // Call this once per Record, since it overwrites both pointers without freeing what they held.
    // The formula count is independent of the parameter count: withData(name, 3, 2) gives P0 to P2
    // but only f0 and f1, which leaves the third parameter without a formula.
    Record& withData(const char* desName, int parameters, int formulas) {
        node.pFormulasDes = new _tag_formula_des();
        node.pFormulasDes->m_strName = desName;
        node.pFormulasDes->m_strDescription = "about";
        node.pFormulasDes->m_strMime = "A = a b";
        node.pFormulasDet = new _tag_formula_detail();
        node.pFormulasDet->m_nParamCount = static_cast<std::uint32_t>(parameters);
        // The bound of 26 keeps the aliases within the letters, 'a' + 25 being 'z'. The count
        // stored above is not cut to it.
        for (int i = 0; i < parameters && i < 26; ++i) {
            auto& p = node.pFormulasDet->m_arrParameters[i];
            p.m_strName = "P" + std::to_string(i);
            p.m_strAlias = std::string(1, static_cast<char>('a' + i));
            p.m_strValue = i == 0 ? "2.5" : "";
        }
        for (int i = 0; i < formulas; ++i) node.pFormulasDet->m_vecFormulas.push_back("f" + std::to_string(i));
        return *this;
    }
};

// The keys are compared as vectors, so their order counts too. Type 2 has data here and still
// yields no Forms or Description, and type 7 gives the same shape as a category.
TEST(LegacyConversion, RecordTypesGiveTheirShapes) {
    struct Case {
        std::uint32_t type;
        bool data;
        std::vector<std::string> keys;
        const char* typeText;
    } cases[] = {
        {2, true, {"Name", "Type", "Children"}, kFormulaTypeList},
        {7, false, {"Name", "Type", "Children"}, kFormulaTypeList},
        {0, false, {"Name", "Type", "Forms"}, kFormulaTypeUncalculableLeaf},
        {1, true, {"Name", "Type", "Forms", "Description"}, kFormulaTypeCalculableLeaf},
        {3, false, {"Name", "Type", "Forms"}, kFormulaTypeCheatsheetLeaf},
    };
    for (const Case& c : cases) {
        Record record("Node", c.type);
        if (c.data) record.withData("Named", 1, 1);
        QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record.node);
        EXPECT_EQ(item.dictionary().keys(), c.keys) << c.type;
        EXPECT_EQ(item.formulaType(), c.typeText);
        EXPECT_FALSE(item.formulaUUID());
    }
    // A leaf with no detail part still gets one form, which holds the Parameters key and nothing
    // else.
    Record bare("Bare", 0);
    QMFormulaDictionary item = FormulaEngine::dictionaryForNode(bare.node);
    EXPECT_EQ(item.formulaFormArray()->at(0).asDictionary()->keys(), (std::vector<std::string>{"Parameters"}));
}

TEST(LegacyConversion, DetailPartBecomesParameters) {
    Record record("Node name", 1);
    record.withData("Description name", 3, 2);
    QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record.node);
    // The name in the description part wins over the node's own name.
    EXPECT_EQ(item.formulaName(), "Description name");
    Array parameters = *item.formulaParameterArray();
    ASSERT_EQ(parameters.size(), 3u);
    FormulaParameterDictionary p0(*parameters.at(0).asDictionary()), p2(*parameters.at(2).asDictionary());
    EXPECT_EQ(p0.parameterType(), kParameterTypeCalculable);
    EXPECT_EQ(p0.parameterFormula(), "f0");
    EXPECT_EQ(p0.parameterValue(), "2.5");
    EXPECT_EQ(p0.parameterValueName(), "");
    // P2 is the third parameter but there are only two formulas, so it becomes an input box. Its
    // formula is absent rather than empty, and its empty value text produces no value array.
    EXPECT_EQ(p2.parameterType(), kParameterTypeInputBox);
    EXPECT_FALSE(p2.parameterFormula());
    EXPECT_FALSE(p2.parameterValueArray());
    EXPECT_FALSE(item.formulaImageArray());

    // The description part decides even when its name is empty: the result is empty text and does
    // not fall back to "Node name".
    record.node.pFormulasDes->m_strName.clear();
    EXPECT_EQ(FormulaEngine::dictionaryForNode(record.node).formulaName(), "");
}

TEST(LegacyConversion, AtMostTwentySixParametersAreRead) {
    Record record("Many", 1);
    record.withData("Many", 26, 0);
    // The count is raised only after 26 slots were filled, so the record claims far more
    // parameters than it holds. The conversion has to limit the count itself.
    record.node.pFormulasDet->m_nParamCount = 1000;
    QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record.node);
    EXPECT_EQ(item.formulaParameterArray()->size(), 26u);
}

TEST(LegacyConversion, InvalidUtf8BecomesEmptyText) {
    // The byte C3 opens a two-byte sequence, but 28 is no continuation byte. The whole name is
    // dropped, including the readable part after it.
    Record record("\xC3\x28 bad", 2);
    QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record.node);
    EXPECT_EQ(item.formulaName(), "");
    Record good("Größe", 2);
    EXPECT_EQ(FormulaEngine::dictionaryForNode(good.node).formulaName(), "Größe");
}

// Without after, the node becomes the parent's first child and replaces the one set before. With
// after, only that sibling's next link changes, so pass the last sibling: anything that followed
// it would be cut off.
CTreeNode* addNode(CTreeNode* parent, const std::string& name, std::uint32_t type, CTreeNode* after = nullptr) {
    auto* node = new CTreeNode();
    node->m_strNodeName = name;
    node->m_uiNodeType = type;
    node->m_pParent = parent;
    if (after)
        after->m_pNext = node;
    else
        parent->m_pChild = node;
    return node;
}

TEST(LegacyConversion, TreesConvertInSiblingOrder) {
    CTreeDataFormula tree;
    CTreeNode* geometry = addNode(tree.m_pRoot, "Geometry", 2);
    CTreeNode* square = addNode(geometry, "Square", 1);
    square->pFormulasDes = new _tag_formula_des();
    square->pFormulasDes->m_strName = "Square";
    square->pFormulasDet = new _tag_formula_detail();
    addNode(geometry, "Circle", 1, square);
    // Geometry already has children here; Algebra is linked beside it on the top level, not below
    // it.
    addNode(tree.m_pRoot, "Algebra", 2, geometry);

    QMFormulaDictionary book = FormulaEngine::createFormulaFromHTREENODE(tree.m_pRoot);
    EXPECT_EQ(book.formulaType(), kFormulaTypeList);
    EXPECT_EQ(book.formulaName(), "");
    Array top = *book.formulaChildArray();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top.at(0).asDictionary()->getString("Name"), "Geometry");
    EXPECT_EQ(top.at(1).asDictionary()->getString("Name"), "Algebra");
    Array inner = *top.at(0).asDictionary()->getArray("Children");
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner.at(1).asDictionary()->getString("Name"), "Circle");

    QMFormulaDictionary category = MakeCategory("Into");
    // Starts at Square and follows the sibling links, so Circle comes along and the category gets
    // two children.
    FormulaEngine::insertFormulaFromHTREENODE(square, category);
    EXPECT_EQ(category.formulaChildArray()->size(), 2u);
    // A null node adds nothing, so the count stays at two.
    FormulaEngine::insertFormulaFromHTREENODE(nullptr, category);
    EXPECT_EQ(category.formulaChildArray()->size(), 2u);
}

// Frees a deep item chain from the top, so that no destructor recurses.
void dismantle(QMFormulaDictionary top) {
    // The vector holds on to each level, so cutting the links below does not set off a nested
    // release of the levels underneath.
    std::vector<QMFormulaDictionary> chain;
    for (std::optional<QMFormulaDictionary> at = top; at;) {
        chain.push_back(*at);
        auto children = at->formulaChildArray();
        // Only the first child is followed, which is enough for a chain with one child per level.
        at = children && !children->empty() ? FormulaItemFromValue(children->at(0)) : std::nullopt;
    }
    for (QMFormulaDictionary& item : chain) item.dictionary().remove("Children");
}

TEST(LegacyConversion, LongChainsAndDeepTreesDoNotExhaustTheStack) {
    constexpr int kCount = 100000;
    CTreeDataFormula wide;
    CTreeNode* previous = nullptr;
    // On the first pass previous is null, which makes that node the root's first child; each later
    // node is linked behind the one before it.
    for (int i = 0; i < kCount; ++i) previous = addNode(wide.m_pRoot, "n", 1, previous);
    QMFormulaDictionary category = MakeCategory("wide");
    FormulaEngine::insertFormulaFromHTREENODE(wide.m_pRoot->m_pChild, category);
    EXPECT_EQ(category.formulaChildArray()->size(), static_cast<std::size_t>(kCount));

    CTreeDataFormula deep;
    CTreeNode* parent = deep.m_pRoot;
    // Each node becomes the parent of the next, giving one branch of 100000 levels.
    for (int i = 0; i < kCount; ++i) parent = addNode(parent, "d", 2);
    QMFormulaDictionary top = FormulaEngine::createFormulaFromHTREENODE(deep.m_pRoot);
    int depth = 0;
    for (std::optional<QMFormulaDictionary> at = top; at; ++depth) {
        auto children = at->formulaChildArray();
        at = children && !children->empty() ? FormulaItemFromValue(children->at(0)) : std::nullopt;
    }
    // The root is counted as well: 1 + 100000 levels. The loop also counts the last item, because
    // the increment runs after at was cleared.
    EXPECT_EQ(depth, kCount + 1);
    // Has to run before top goes out of scope, or releasing the nested items could exhaust the
    // stack this test is about.
    dismantle(top);
}

TEST(ItemToRecord, FormZeroBecomesTheRecordAndConvertsBack) {
    QMFormulaDictionary item = MakeFormula("Resistance", {{"r", "p*l"}, {"p", "", kParameterTypeValueList}, {"l", "r/p"}});
    FormulaParameterDictionary list(*item.formulaParameterArray()->at(1).asDictionary());
    // The record has one value text per parameter, so the value of the first list entry, 1.68E-8,
    // is what ends up there.
    list.setParameterValueArray(Array{Dictionary{{"Name", "Copper"}, {"Value", "1.68E-8"}}});
    list.setParameterFormula("ignored for selectors");
    // Form 1 must leave no trace in the record, which is why reading it back gives a single form.
    item.setFormulaMime("second form", 1);
    _fornode record{};
    FormulaItemToRecord(item, "/DC circuits/", 2, 0x01020000, record);
    EXPECT_STREQ(record.m_szTrace, "/DC circuits/");
    EXPECT_EQ(record.m_uiNodeType, kFormulaNodeCalculable);
    ASSERT_NE(record.pFormulasDet, nullptr);
    EXPECT_EQ(record.pFormulasDet->m_nID, 0x01020000u);
    EXPECT_EQ(record.pFormulasDet->m_nParamCount, 3u);
    EXPECT_EQ(record.pFormulasDet->m_arrParameters[1].m_strValue, "1.68E-8");
    // The selector's formula is dropped but its place is kept as empty text, so formula i still
    // belongs to parameter i.
    EXPECT_EQ(record.pFormulasDet->m_vecFormulas, (std::vector<std::string>{"p*l", "", "r/p"}));
    EXPECT_EQ(record.pFormulasDes->m_strMime, "Resistance");

    QMFormulaDictionary back = FormulaEngine::dictionaryForNode(record);
    EXPECT_EQ(back.formulaName(), "Resistance");
    EXPECT_EQ(back.formulaFormArray()->size(), 1u);
    // This record is a plain local and not a Record, so its parts have to be freed by hand.
    DeleteFormulaDes(&record.pFormulasDes);
    DeleteFormulaDetail(&record.pFormulasDet);

    _fornode category{};
    FormulaItemToRecord(MakeCategory("Geometry"), "/", 1, 0, category);
    EXPECT_EQ(category.m_uiNodeType, kFormulaNodeCategory);
    EXPECT_EQ(category.pFormulasDes, nullptr);
}

}  // namespace
