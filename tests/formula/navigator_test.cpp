// The library navigator over a small fixture: root > Area > {Square, Circle},
// plus a formula "Cube" directly below the root.
#include <gtest/gtest.h>

#include "foundation/folders.h"
#include "library/formula_engine.h"
#include "library/shown_names.h"
#include "shell/language_manager.h"
#include "test_support.h"

using foundation::Array;
using foundation::Dictionary;
using namespace formula_test;

namespace {

class Navigator : public ::testing::Test {
protected:
    // The members build on one another, so their order matters: the formulas come before the
    // category that holds them, and the root comes before the engine. The tests compare with
    // sameObject, which works because the engine navigates these very items and not copies.
    QMFormulaDictionary square = MakeFormula("Square", {{"a", ""}});
    QMFormulaDictionary circle = MakeFormula("Circle", {{"r", ""}});
    QMFormulaDictionary area = MakeCategory("Area", {square, circle});
    QMFormulaDictionary cube = MakeFormula("Cube", {{"a", ""}});
    QMFormulaDictionary root = MakeCategory("Formulas", {area, cube});
    FormulaEngine engine{root};

    static std::vector<std::string> names(const Array& path) {
        std::vector<std::string> out;
        for (const auto& v : path) out.push_back(v.asDictionary()->getString("Name"));
        return out;
    }
    // Reduces each hit to the name of the found item and the names along its trace, so that
    // results can be compared as plain text.
    static std::vector<std::pair<std::string, std::vector<std::string>>> hits(const Array& result) {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const auto& v : result) {
            const Dictionary& hit = *v.asDictionary();
            out.emplace_back(hit.get("Formula").asDictionary()->getString("Name"), names(*hit.getArray("Trace")));
        }
        return out;
    }
};

TEST_F(Navigator, BrowsingEntersCategoriesAndGoBackStopsAtTheRoot) {
    EXPECT_FALSE(engine.goBack());
    EXPECT_TRUE(engine.curNode().sameObject(root));

    // Index 0 at the root is Area. Entering a category makes it the current node and adds it to
    // the end of the trace, which begins with the root.
    auto entered = engine.browseItemAtIndex(0);
    ASSERT_TRUE(entered);
    EXPECT_TRUE(entered->sameObject(area));
    EXPECT_TRUE(engine.curNode().sameObject(area));
    EXPECT_EQ(names(engine.trace()), (std::vector<std::string>{"Formulas", "Area"}));

    // The index now counts within Area, where 1 is Circle and 2 is past the end.
    auto formula = engine.browseItemAtIndex(1);  // a formula: no move
    ASSERT_TRUE(formula);
    EXPECT_TRUE(formula->sameObject(circle));
    EXPECT_EQ(engine.trace().size(), 2u);
    EXPECT_FALSE(engine.browseItemAtIndex(2));

    auto left = engine.goBack();
    ASSERT_TRUE(left);
    // goBack returns the category that was left, not the one arrived at. At the root there is
    // nothing to leave, so it returns no item.
    EXPECT_TRUE(left->sameObject(area));
    EXPECT_TRUE(engine.curNode().sameObject(root));
    EXPECT_FALSE(engine.goBack());
}

TEST_F(Navigator, SearchIsCaseBlindDepthFirstWithTraces) {
    using Hits = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // "ar" occurs in Area and in Square. The category comes before its own child, and a trace
    // holds the ancestors without the hit itself.
    EXPECT_EQ(hits(engine.searchText("ar")), (Hits{{"Area", {"Formulas"}}, {"Square", {"Formulas", "Area"}}}));
    EXPECT_EQ(hits(engine.searchText("AREA")), hits(engine.searchText("area")));

    engine.browseItemAtIndex(0);
    // The search now covers only what lies below Area, but the trace of a hit still starts at the
    // root.
    EXPECT_EQ(hits(engine.searchText("sq")), (Hits{{"Square", {"Formulas", "Area"}}}));
    EXPECT_TRUE(engine.searchText("area").empty());  // the current category is no hit
    // Searching must not move the navigator, so the trace is the same as before.
    EXPECT_EQ(names(engine.trace()), (std::vector<std::string>{"Formulas", "Area"}));
    // Searches the whole library although Area is the current category, which is how Cube is
    // found.
    EXPECT_EQ(engine.searchInRootWithText("c").size(), 2u);  // Circle, Cube
    EXPECT_EQ(hits(engine.searchInItem(area, "circle")), (Hits{{"Circle", {"Formulas", "Area"}}}));
}

TEST_F(Navigator, BrowsingAHitTakesItsTrace) {
    Array result = engine.searchInRootWithText("area");
    const Dictionary& hit = *result.at(0).asDictionary();
    // The trace of the hit is just Formulas. Since Area is a category it is entered and added,
    // which gives two entries, and going back then leads to the root.
    engine.browseItem(QMFormulaDictionary(*hit.get("Formula").asDictionary()), *hit.getArray("Trace"));
    EXPECT_EQ(names(engine.trace()), (std::vector<std::string>{"Formulas", "Area"}));
    EXPECT_TRUE(engine.goBack()->sameObject(area));
    EXPECT_TRUE(engine.curNode().sameObject(root));

    // A formula with a trace sets the trace and keeps the current category.
    engine.browseItem(square, Array{root.dictionary(), area.dictionary()});
    EXPECT_EQ(engine.trace().size(), 2u);
    EXPECT_TRUE(engine.curNode().sameObject(root));
}

TEST_F(Navigator, PathsAreFoundByUuid) {
    // An item without a UUID has no path. This is different from the root, whose path exists but
    // is empty.
    EXPECT_FALSE(engine.getPathToItem(QMFormulaDictionary()));
    EXPECT_TRUE(engine.getPathToItem(root)->empty());
    EXPECT_EQ(names(*engine.getPathToItem(cube)), (std::vector<std::string>{"Formulas"}));
    // The copy is another object with the same UUID, and it is found where Square stands. Lookup
    // therefore goes by identifier and not by object.
    QMFormulaDictionary copy = square.formulaByCopying();
    EXPECT_EQ(names(*engine.getPathToItem(copy)), (std::vector<std::string>{"Formulas", "Area"}));
    EXPECT_TRUE(engine.getParentOfItem(copy)->sameObject(area));
    QMFormulaDictionary stranger = MakeFormula("Stranger", {});
    EXPECT_FALSE(engine.getPathToItem(stranger));
    // The root is found, but nothing stands above it, so it has no parent.
    EXPECT_FALSE(engine.getParentOfItem(root));
}

TEST_F(Navigator, SortPutsCategoriesFirstThenNamesIgnoringCase) {
    // Unsorted on purpose, with both kinds and both cases mixed: b, A, c, a, where A and c are
    // categories. The result is A, c, then the formulas a, b.
    QMFormulaDictionary parent = MakeCategory("P", {MakeFormula("b", {}), MakeCategory("A"), MakeCategory("c"),
                                                   MakeFormula("a", {})});
    FormulaEngine::sortChildOfItem(parent);
    std::vector<std::string> order;
    const Array children = *parent.formulaChildArray();
    for (const auto& v : children) order.push_back(v.asDictionary()->getString("Name"));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "c", "a", "b"}));

    QMFormulaDictionary inner = MakeCategory("inner", {MakeFormula("z", {}), MakeFormula("Y", {})});
    QMFormulaDictionary outer = MakeCategory("outer", {inner});
    // Sorts every level. The outer category has a single child, so the change shows only one level
    // down, where Y moves ahead of z.
    FormulaEngine::sortAllChildOfItem(outer);
    EXPECT_EQ(inner.formulaChildArray()->at(0).asDictionary()->getString("Name"), "Y");
}

TEST_F(Navigator, InsertingAndIdentifyingItems) {
    QMFormulaDictionary leaf;
    leaf.setFormulaName("leaf");
    QMFormulaDictionary holder;
    // The holder has no child array yet, so insertItem has to create it. The leaf is put in as the
    // same object, so an identifier given through the holder can be read from the leaf below.
    FormulaEngine::insertItem(leaf, holder);
    ASSERT_TRUE(holder.formulaChildArray());
    EXPECT_TRUE(FormulaItemFromValue(holder.formulaChildArray()->at(0))->sameObject(leaf));

    FormulaEngine::generateUUIDForAllItem(holder);
    const auto first = leaf.formulaUUID();
    ASSERT_TRUE(first);
    const auto holderId = holder.formulaUUID();
    // A second run must leave existing identifiers as they are, because items are looked up by
    // them.
    FormulaEngine::generateUUIDForAllItem(holder);
    EXPECT_EQ(leaf.formulaUUID(), first);
    EXPECT_EQ(holder.formulaUUID(), holderId);
}

// A failed load still yields a usable engine: its root is empty, its trace holds that root alone,
// and searching or browsing finds nothing.
TEST(NavigatorFile, UnreadableLibraryGivesAnEmptyRoot) {
    auto engine = FormulaEngine::initWithContentOfFile("/nonexistent/formulas.data", true);
    EXPECT_TRUE(engine->root().dictionary().empty());
    EXPECT_EQ(engine->trace().size(), 1u);
    EXPECT_TRUE(engine->searchText("a").empty());
    EXPECT_FALSE(engine->browseItemAtIndex(0));
}

}  // namespace

namespace {

// The bundled German texts give the bundled books and their top-level
// categories German names (resources/languages/German.plist, by hand):
// only those; the user's own book holds what the user typed.
class ShownNamesInGerman : public ::testing::Test {
protected:
    // The language is set on the shared LanguageManager, so its effect reaches beyond this object.
    // The destructor therefore calls loadLanguage again after each test.
    ShownNamesInGerman() { LanguageManager::shared().loadLanguage(foundation::resourcePath() + "/languages/German.plist"); }
    ~ShownNamesInGerman() override { LanguageManager::shared().loadLanguage(""); }
    QMFormulaDictionary ohm = MakeFormula("Ohm's law", {{"v", "i*r"}});
    // Three categories bear the name "DC circuits": this one below AC circuits, one directly in a
    // bundled book and one in the user's book. Only their position tells them apart.
    QMFormulaDictionary inner = MakeCategory("DC circuits", {});
    QMFormulaDictionary dc = MakeCategory("DC circuits", {ohm});
    QMFormulaDictionary ac = MakeCategory("AC circuits", {inner});
    QMFormulaDictionary electric = MakeCategory("Electric Engineering", {dc, ac});
    QMFormulaDictionary own = MakeCategory("DC circuits", {});
    QMFormulaDictionary user = MakeCategory("User Define", {own});
    QMFormulaDictionary root = MakeCategory("Formulas", {electric, user});
};

// The trace decides what is translated. With the root alone above it an item counts as a book,
// with a bundled book above it as a category of that book. With more above it, or with the user's
// book, the stored name is shown.
TEST_F(ShownNamesInGerman, OnlyTheBundledBooksAndTheirCategories) {
    const Array atRoot{root.dictionary()};
    const Array inElectric{root.dictionary(), electric.dictionary()};
    const Array inUser{root.dictionary(), user.dictionary()};
    const Array inAc{root.dictionary(), electric.dictionary(), ac.dictionary()};
    struct Case {
        QMFormulaDictionary item;
        Array trace;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {electric, atRoot, "Elektrotechnik"},
        {user, atRoot, "Eigene Formeln"},
        {dc, inElectric, "Gleichstromkreise"},
        {ac, inElectric, "Wechselstromkreise"},
        {own, inUser, "DC circuits"},                              // the user's own
        {inner, inAc, "DC circuits"},                              // below a category
        {MakeCategory("Notes", {}), inElectric, "Notes"},          // made by the user
        {MakeFormula("DC circuits", {}), inElectric, "DC circuits"},  // a formula so named
        {MakeCategory("Formulas", {}), Array(), "Formulas"},       // the root
    };
    for (const Case& c : cases) EXPECT_EQ(ShownItemName(c.item, c.trace), c.shown) << c.item.formulaName().value_or("");
    // Needs no trace, since the name alone is looked up. A name without a German text comes back
    // unchanged.
    EXPECT_EQ(ShownBookName("Optics"), "Optik");
    EXPECT_EQ(ShownBookName("Notes"), "Notes");
    // A category is looked up together with its book.
    EXPECT_EQ(ShownCategoryName("Optics", "Waves"), "Wellen");
}

// A search finds a bundled category by its German name too; the hit is the
// stored item.
TEST_F(ShownNamesInGerman, ASearchFindsTheGermanName) {
    FormulaEngine engine{root};
    // Part of "Gleichstromkreise" in other case. Only the category directly in the bundled book
    // has that shown name, so there is one hit although three categories share the stored name.
    const Array found = engine.searchInRootWithText("GLEICHSTROM");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at(0).asDictionary()->get("Formula").asDictionary()->getString("Name"), "DC circuits");
    // Matches all three categories named "DC circuits", wherever they stand, as the stored names
    // are searched along with the German ones.
    EXPECT_EQ(engine.searchInRootWithText("dc circ").size(), 3u);  // stored names, as before
}

}  // namespace
