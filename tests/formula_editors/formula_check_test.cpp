// The check Done runs: one table of records against the message the first
// failed test gives.
#include <gtest/gtest.h>

#include "editors/formula_check.h"
#include "editors/formula_names.h"
#include "library/common.h"

namespace {

// Builds one parameter page's record. Calculable defaults to true while the formula defaults to
// empty, a pair the check refuses with "Calculate formula must not be empty.", so rows that test
// names or aliases pass false to keep that message out of the way.
FORM4_INFO param(std::string name, std::string alias, std::string formula = {}, bool calculable = true) {
    FORM4_INFO p;
    p.m_strName = std::move(name);
    p.m_strAlias = std::move(alias);
    p.m_strFormula = std::move(formula);
    p.m_bCalculable = calculable;
    return p;
}

// The default count of -100 means "as many as there are parameters". Any other value goes into the
// record unchanged, which lets a row claim more or fewer parameters than it has pages. -1 could
// not serve as the marker because a row tests it as a count.
WizardRecords records(std::string name, int type, std::vector<FORM4_INFO> params, int count = -100) {
    WizardRecords r;
    r.m_pFormInfo1.m_strName = std::move(name);
    r.m_pFormInfo1.m_nType = type;
    // The size is read before the next line moves the vector away; after the move it would no
    // longer be dependable.
    r.m_pFormInfo3.m_nParamCount = count == -100 ? static_cast<int>(params.size()) : count;
    r.m_arrFormInfo4 = std::move(params);
    return r;
}

// Three sound parameters a, b, c with the given formula for a.
WizardRecords abc(std::string formulaOfA, std::string aliasOfA = "a") {
    // Only the first parameter varies. The other two refer to it as "a" even when its alias is
    // "A", so the rows with "A" pass only if letters are matched whatever their case.
    return records("Ohm", 1, {param("A", aliasOfA, formulaOfA), param("B", "b", "a/c"), param("C", "c", "a/b")});
}

// Gives n parameters that need no formula, with distinct aliases counted up from "a". With n = 26
// the last index is 25 and its alias "z"; a larger n would run past the letters and fail on the
// alias instead.
std::vector<FORM4_INFO> plain(int n) {
    std::vector<FORM4_INFO> out;
    for (int i = 0; i < n; ++i) out.push_back(param("p" + std::to_string(i), std::string(1, char('a' + i)), {}, false));
    return out;
}

struct Case {
    const char* what;
    WizardRecords input;
    const char* message;  // nullptr: passes
};

// `count` times `part` and a "/".
std::string repeatedParts(int count, const std::string& part) {
    std::string path;
    // The path ends in "/", so the caller adds the formula's own name: two parts "c" give "c/c/",
    // and "x" after it makes three parts.
    for (int i = 0; i < count; ++i) path += part + "/";
    return path;
}

TEST(FormulaCheck, FirstFailureWins) {
    // One byte over the limit of 255. It serves once as the formula's own name and once as a
    // category, since each part is measured by itself.
    const std::string longName(256, 'x');
    // Some rows break two rules at once to fix the order of the tests. The first has an empty name
    // and a count of 0, and the name is reported. A count of 27 over 26 pages is out of range and
    // also a mismatch, and the range is reported. Parameters are gone through in turn, so a
    // missing name in parameter 1 comes before a missing alias in parameter 2.
    const Case cases[] = {
        {"empty name before anything", records("", 1, {}, 0), "Formula's name must not be empty."},
        {"empty part", records("a//b", 0, {}), "Formula's name has an empty part."},
        {"lone slash", records("/", 0, {}), "Formula's name has an empty part."},
        {"blank part", records("a/ /b", 0, {}), "Formula's name has an empty part."},
        // A "/" at either end leaves an empty part as one in the middle does.
        {"slash at the end", records("Cat/", 0, {}), "Formula's name has an empty part."},
        {"slash at the start", records("/Top", 0, {}), "Formula's name has an empty part."},
        {"name over 255 bytes", records("Cat/" + longName, 0, {}),
         "Formula's name is too long: it may hold 255 characters, each letter beyond A to Z counting as 2 to 4."},
        {"category over 255 bytes", records(longName + "/x", 0, {}),
         "Formula's name is too long: it may hold 255 characters, each letter beyond A to Z counting as 2 to 4."},
        {"name of 255 bytes", records("Cat/" + std::string(255, 'x'), 0, {}), nullptr},
        // Seventeen categories of 250 letters: 17 * 251 + 1 = 4,268 bytes of trace.
        {"trace over 4095 bytes", records(repeatedParts(17, std::string(250, 'c')) + "x", 0, {}),
         "The categories of the formula's name are too long together: they may hold 4,095 characters with their "
         "\"/\", each letter beyond A to Z counting as 2 to 4."},
        // Sixteen of them: 16 * 251 + 1 = 4,017 bytes.
        {"trace of 4017 bytes", records(repeatedParts(16, std::string(250, 'c')) + "x", 0, {}), nullptr},
        {"calculable with 0", records("F", 1, {}), "Number of parameters (of calculable formula) must be in range 1..26"},
        {"calculable with 27", records("F", 1, plain(26), 27),
         "Number of parameters (of calculable formula) must be in range 1..26"},
        {"calculable with -1", records("F", 1, {}, -1),
         "Number of parameters (of calculable formula) must be in range 1..26"},
        {"calculable with 1", records("F", 1, plain(1)), nullptr},
        {"calculable with 16", records("F", 1, plain(16)), nullptr},
        {"calculable with 17", records("F", 1, plain(17)), nullptr},
        {"calculable with 26", records("F", 1, plain(26)), nullptr},
        {"theory with 0", records("F", 0, {}), nullptr},
        {"cheat sheet with 0", records("F", 3, {}), nullptr},
        {"theory with 1", records("F", 0, plain(1)), "Number of parameters (of theory) must be zero (you can leave it blank)."},
        {"cheat sheet with 1", records("F", 3, plain(1)),
         "Number of parameters (of theory) must be zero (you can leave it blank)."},
        {"count above the pages", records("F", 1, plain(2), 3), "Number of parameters does not match the parameter pages."},
        {"count below the pages", records("F", 1, plain(3), 2), "Number of parameters does not match the parameter pages."},
        {"second name empty", records("F", 1, {param("a", "a", {}, false), param("", "b", {}, false)}),
         "Parameter 2:\nName must not be empty."},
        {"first name before second alias", records("F", 1, {param("", "a", {}, false), param("b", "", {}, false)}),
         "Parameter 1:\nName must not be empty."},
        {"alias empty", records("F", 1, {param("a", "", {}, false)}), "Parameter 1:\nAlias must not be empty."},
        {"alias ab", records("F", 1, {param("a", "ab", {}, false)}),
         "Parameter 1:\nAlias accepts only one character in range a..z, A..Z"},
        {"alias 1", records("F", 1, {param("a", "1", {}, false)}),
         "Parameter 1:\nAlias accepts only one character in range a..z, A..Z"},
        {"alias _", records("F", 1, {param("a", "_", {}, false)}),
         "Parameter 1:\nAlias accepts only one character in range a..z, A..Z"},
        {"alias é", records("F", 1, {param("a", "é", {}, false)}),
         "Parameter 1:\nAlias accepts only one character in range a..z, A..Z"},
        {"alias z", records("F", 1, {param("a", "z", {}, false)}), nullptr},
        {"alias Z", records("F", 1, {param("a", "Z", {}, false)}), nullptr},
        {"shared alias", records("F", 1, {param("a", "a", {}, false), param("b", "b", {}, false), param("c", "A", {}, false)}),
         "Parameter 3:\nAlias is already used by parameter 1."},
        {"calculable without formula", records("F", 1, {param("a", "a", "", true)}),
         "Parameter 1:\nCalculate formula must not be empty."},
        {"b*c for a", abc("b*c"), nullptr},
        {"b*c for A", abc("b*c", "A"), nullptr},
        {"a+b for a", abc("a+b"), "Parameter 1:\nInvalid formula to calculate."},
        {"a+b for A", abc("a+b", "A"), "Parameter 1:\nInvalid formula to calculate."},
        {"b+x for a", abc("b+x"), "Parameter 1:\nInvalid formula to calculate."},
        {"sin(b) for a", abc("sin(b)"), nullptr},
        {"2+3 for a", abc("2+3"), nullptr},
        {"b/0 for a", abc("b/0"), "Parameter 1:\nCalculate formula is incalculable."},
        {"not calculable, unknown letter",
         records("F", 1, {param("a", "a", "q", false), param("b", "b", {}, false)}),
         "Parameter 1:\nInvalid formula to calculate."},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so the empty message expected of a passing row cannot be
        // hidden by text from the row before.
        std::string message;
        const bool passed = checkFormulaInfo(c.input, FormulaNameKind::Path, message);
        if (c.message) {
            // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's
            // label tells which one it was.
            EXPECT_FALSE(passed) << c.what;
            EXPECT_EQ(message, c.message) << c.what;
        } else {
            EXPECT_TRUE(passed) << c.what << ": " << message;
            EXPECT_EQ(message, "") << c.what;
        }
    }
}

// A plain name (another book's) holds no path: a "/" would read as a
// category when the item is found or moved again.
TEST(FormulaCheck, APlainNameRefusesSlashes) {
    std::string message;
    // The table refuses the same name for its empty part. As a plain name it is never split, so
    // the slash itself is what gets reported.
    EXPECT_FALSE(checkFormulaInfo(records("a//b", 0, {}), FormulaNameKind::Plain, message));
    EXPECT_EQ(message, "Formula's name must not contain \"/\": it separates categories.");
    EXPECT_TRUE(checkFormulaInfo(records("a b", 0, {}), FormulaNameKind::Plain, message)) << message;
    // The 255 byte limit holds for plain names too. The message string is reused from the first
    // refusal, so the check must replace its text and not add to it.
    EXPECT_FALSE(checkFormulaInfo(records(std::string(256, 'n'), 0, {}), FormulaNameKind::Plain, message));
    EXPECT_EQ(message, "Formula's name is too long: it may hold 255 characters, each letter beyond A to Z counting as 2 to 4.");
}

TEST(FormulaCheck, TheTrialRefusesAnExpressionItCannotHold) {
    // Values put in for 2,000 placeholders make the text far longer than the
    // engine's buffer: a failed evaluation, never an overrun.
    std::string test;
    std::u16string marks;
    // Splits the expression into a text with placeholders and the marks that belong to them; the
    // trial needs both together.
    CCommon::getParametersFromExpression("a+b", &test, &marks);
    // The short text has to pass first. It shows that text and marks fit each other, so the
    // failure below can come only from the length.
    EXPECT_TRUE(IsFormulaCalculable(test, marks));
    std::string many = test;
    // Joins 1,001 copies with "+". Each copy has the same two placeholders, so the marks stay
    // valid for the longer text.
    for (int i = 0; i < 1000; ++i) many += "+" + test;
    EXPECT_FALSE(IsFormulaCalculable(many, marks));
}

TEST(FormulaCheck, UnicharLength) {
    const char16_t none[] = {0};
    // The zero before the last letter ends the text: the length is 3, although the array has five
    // elements. Units are counted, not bytes, as each of these letters takes two bytes in UTF-8.
    const char16_t three[] = {u'α', u'β', u'γ', 0, u'δ'};
    EXPECT_EQ(GetUnicharLength(none), 0);
    EXPECT_EQ(GetUnicharLength(three), 3);
}

TEST(FormulaNames, PartsAreTrimmedAndASlashAtAnEndLeavesAnEmptyPart) {
    // There is one part more than there are slashes, even when parts are empty: "///" has three
    // slashes and gives four parts, and an empty name gives one empty part.
    const struct {
        const char* name;
        std::vector<std::string> parts;
    } cases[] = {
        {"Mechanics/Kinematics/Speed", {"Mechanics", "Kinematics", "Speed"}},
        {"/Speed/", {"", "Speed", ""}},
        {"Cat/", {"Cat", ""}},
        {"/Top", {"", "Top"}},
        {"a//b", {"a", "", "b"}},
        {"a / b", {"a", "b"}},
        {"", {""}},
        {"/", {"", ""}},
        {"///", {"", "", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(FormulaNameParts(c.name), c.parts) << c.name;
    // The last part is the item's own name and is left out of the trace. A name without categories
    // therefore gives "/", the trace of the book's top level.
    EXPECT_EQ(TraceOfParts({"A", "B", "x"}), "/A/B/");
    EXPECT_EQ(TraceOfParts({"x"}), "/");
}

}  // namespace
