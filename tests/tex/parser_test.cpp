// How texts are read: the shapes the layout depends on.
#include <gtest/gtest.h>

#include <string>

#include "parser.h"

namespace {

using tex::NodeKind;

// A parse result with its tree. Nodes refer to each other by index into tree.nodes, and the
// references handed out here last only as long as this object.
struct Parsed {
    tex::Tree tree;
    bool ok = false;
    // The index is not checked, and a negative id would turn into a huge one, so tests assert the
    // shape of a list before following it.
    const tex::Node& at(int id) const { return tree.nodes[static_cast<std::size_t>(id)]; }
    const tex::Node& root() const { return at(tree.root); }
    // The kinds of the children of a list, in order.
    std::vector<NodeKind> kinds(const tex::Node& list) const {
        // A negative index ends the chain, so an empty list gives an empty vector.
        std::vector<NodeKind> result;
        for (int child = list.a; child >= 0; child = at(child).next) result.push_back(at(child).kind);
        return result;
    }
};

// The limit of 64 levels is the one NestingIsCountedPerLevel probes from both sides.
Parsed Parse(const std::string& text) {
    Parsed parsed;
    parsed.ok = tex::ParseLatex(text, 64, parsed.tree);
    return parsed;
}

// Blanks leave no nodes: after the size directive come just x, + and 1.
TEST(Parser, SizeDirectiveAndBlanksBeforeTheFormula) {
    const Parsed parsed = Parse("\\large  x + 1");
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.kinds(parsed.root()),
              (std::vector<NodeKind>{NodeKind::kSetSize, NodeKind::kChar, NodeKind::kChar, NodeKind::kChar}));
    EXPECT_EQ(parsed.at(parsed.root().a).value, 5);
}

TEST(Parser, BracketsRewrittenByTheEngineBecomeOneDelimitedGroup) {
    const Parsed parsed = Parse("\\left( 1+2 \\right)");
    ASSERT_EQ(parsed.kinds(parsed.root()), std::vector<NodeKind>{NodeKind::kDelimited});
    const tex::Node& group = parsed.at(parsed.root().a);
    EXPECT_EQ(group.cp, static_cast<std::uint32_t>('('));
    EXPECT_EQ(group.cp2, static_cast<std::uint32_t>(')'));
    // The three are 1, + and 2; the blanks next to the brackets are not counted.
    EXPECT_EQ(parsed.kinds(parsed.at(group.a)).size(), 3u);
}

// The second superscript takes all of {2}^{{3}} as its base, so one scripts node sits inside
// another.
TEST(Parser, ADoubleSuperscriptStacksOnTheScriptedBase) {
    const Parsed parsed = Parse("{2}^{{3}}^{2}");
    ASSERT_EQ(parsed.kinds(parsed.root()), std::vector<NodeKind>{NodeKind::kScripts});
    const tex::Node& outer = parsed.at(parsed.root().a);
    ASSERT_GE(outer.a, 0);
    EXPECT_EQ(parsed.at(outer.a).kind, NodeKind::kScripts);
}

// Both forms end up as a superscript. In braces the quote is read by itself and must become the
// single character U+2032, the prime sign, beside the subscript x=3.
TEST(Parser, PrimeAfterABaseIsASuperscriptAndAloneIsASymbol) {
    const Parsed attached = Parse("f'");
    ASSERT_EQ(attached.kinds(attached.root()), std::vector<NodeKind>{NodeKind::kScripts});
    const Parsed alone = Parse("\\left(x\\right)^{'}_{x=3}");
    const tex::Node& scripts = alone.at(alone.root().a);
    ASSERT_EQ(scripts.kind, NodeKind::kScripts);
    const tex::Node& sup = alone.at(scripts.b);
    ASSERT_EQ(alone.kinds(sup), std::vector<NodeKind>{NodeKind::kChar});
    EXPECT_EQ(alone.at(sup.a).cp, 0x2032u);
}

// The break after 4 is followed only by a blank and \end, and must not open an empty third row.
TEST(Parser, MatrixRowsDropTheTrailingBreak) {
    const Parsed parsed = Parse("\\begin{matrix} 1 & 2.5 \\\\ 3 & 4 \\\\ \\end{matrix}");
    const tex::Node& matrix = parsed.at(parsed.root().a);
    ASSERT_EQ(matrix.kind, NodeKind::kMatrix);
    const std::vector<NodeKind> rows = parsed.kinds(matrix);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(parsed.kinds(parsed.at(matrix.a)).size(), 2u);  // two cells
}

// Without a second line the root stays a plain list, so code that uses the tree must handle both
// kinds of root.
TEST(Parser, TopLevelLineBreaksMakeLinesAndATrailingOneAddsNone) {
    EXPECT_EQ(Parse("a\\\\b").root().kind, NodeKind::kLines);
    EXPECT_EQ(Parse("a\\\\").root().kind, NodeKind::kList);
}

// With no brace after it, \text leaves no node of its own and the fraction is the only child.
TEST(Parser, TextBeforeACommandChangesNothing) {
    const Parsed parsed = Parse("\\text\\frac{1}{C}");
    EXPECT_EQ(parsed.kinds(parsed.root()), std::vector<NodeKind>{NodeKind::kFrac});
}

TEST(Parser, TextKeepsBlanksAndDropsThoseTheBracketPassAddsInside) {
    const Parsed parsed = Parse("\\text{a b\\left( c \\right)}");
    const tex::Node& text = parsed.at(parsed.root().a);
    EXPECT_EQ(parsed.kinds(text), (std::vector<NodeKind>{NodeKind::kChar, NodeKind::kTextSpace, NodeKind::kChar,
                                                         NodeKind::kDelimited}));
    // The blanks around "c" are gone.
    int last = text.a;
    while (parsed.at(last).next >= 0) last = parsed.at(last).next;
    // The walk above stops at the last sibling, the bracket group, whose only child is c.
    EXPECT_EQ(parsed.kinds(parsed.at(parsed.at(last).a)), std::vector<NodeKind>{NodeKind::kChar});
}

// TeX itself starts a comment at %, which would leave only the 5; here all four characters stay.
TEST(Parser, PercentAndOtherSignsAreCharacters) {
    const Parsed parsed = Parse("5%+x");
    EXPECT_EQ(parsed.kinds(parsed.root()).size(), 4u);
}

// The limit is inclusive: 64 open braces parse and the 65th fails.
TEST(Parser, NestingIsCountedPerLevel) {
    EXPECT_TRUE(Parse(std::string(64, '{') + "x" + std::string(64, '}')).ok);
    EXPECT_FALSE(Parse(std::string(65, '{') + "x" + std::string(65, '}')).ok);
    EXPECT_FALSE(Parse(std::string(65, '{')).ok);  // unclosed groups count too
}

}  // namespace
