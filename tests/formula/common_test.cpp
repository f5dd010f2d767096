// The expression scanner, the version file and the result-digits setting.
#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "library/common.h"
#include "library/module_state.h"

namespace {

// The result holds the distinct letters in lower case and sorted; the test string replaces each
// with the Greek letter of its rank, so in the first case x becomes α and y becomes β. The cases
// also pin down that ")(" gains a "*", that function names and "pi" stay whole, and that "e" is
// kept before "^" but counts as a parameter in "2*e".
TEST(ExpressionScanner, FindsParameterLettersBehindFunctionNames) {
    struct Case {
        std::string expression, letters, test;
    } cases[] = {
        {"X*sin(y)+2*x", "xy", "α*sin(β)+2*α"},
        {"e^x+exp(y)", "xy", "e^α+exp(β)"},
        {"2*e", "e", "2*α"},
        {"a)(b", "ab", "α)*(β"},
        {"1+2", "", "1+2"},
        {"(1)(2)", "", "(1)*(2)"},
        {"asinh(t)+sinh(t)+sin(t)", "t", "asinh(α)+sinh(α)+sin(α)"},
        {"pi*r^2", "r", "pi*α^2"},
    };
    for (const Case& c : cases) {
        std::string test;
        std::u16string placeholders;
        EXPECT_EQ(CCommon::getParametersFromExpression(c.expression, &test, &placeholders), c.letters) << c.expression;
        EXPECT_EQ(test, c.test) << c.expression;
        // Compared as UTF-16, where each placeholder is one unit; in the UTF-8 test string a Greek
        // letter takes two bytes.
        EXPECT_EQ(placeholders.size(), c.letters.size());
    }
}

TEST(ExpressionScanner, TwentySixLettersEndInCapitalSigma) {
    std::string expression;
    for (char c = 'a'; c <= 'z'; ++c) {
        if (!expression.empty()) expression += "+";
        expression += c;
    }
    std::u16string placeholders;
    std::string test;
    // "e" stays a letter; "pi" never forms because '+' separates letters.
    EXPECT_EQ(CCommon::getParametersFromExpression(expression, &test, &placeholders).size(), 26u);
    // Greek has 24 lowercase letters, and the final sigma makes 25, so the 26th placeholder has to
    // be a capital.
    EXPECT_EQ(placeholders.back(), u'Σ');
    EXPECT_EQ(placeholders[18], u'ς');
    EXPECT_TRUE(test.ends_with("Σ"));
}

TEST(ExpressionScanner, LongExpressionsAreScannedWhole) {
    std::string expression;
    while (expression.size() < 3000) expression += "a*b+sqrt(c)-";
    expression += "z";
    std::string test;
    EXPECT_EQ(CCommon::getParametersFromExpression(expression, &test, nullptr), "abcz");
    // The 12-character piece is repeated 250 times to reach exactly 3000 characters, and "z"
    // follows. As the fourth distinct letter it becomes δ, which shows that the scan reached the
    // end and kept its ranks.
    EXPECT_TRUE(test.ends_with("-δ"));
    EXPECT_GT(test.size(), 3000u);
}

// The module state is shared by the whole process, so it is reset on both sides of a test to keep
// settings from leaking between tests.
class ModuleFiles : public ::testing::Test {
protected:
    void SetUp() override { resetFormulaModuleState(); }
    void TearDown() override { resetFormulaModuleState(); }
    void writeDocument(const char* name, std::vector<std::uint8_t> bytes) {
        foundation::writeFileAtomically(foundation::applicationDocumentsPath() + "/" + name, bytes);
    }
    foundation::TemporaryFolder home{"formula-files"};
    // Built from the folder's path, so it must be declared after the folder.
    foundation::ScopedHomeRoot useHome{home.path()};
};

TEST_F(ModuleFiles, VersionsPackOneBytePerPart) {
    EXPECT_EQ(CCommon::packVersion("1.2"), 0x01020000u);
    // Four parts fill the four bytes, 10 being 0x0A and 40 being 0x28; the fifth is dropped.
    // Missing parts count as zero.
    EXPECT_EQ(CCommon::packVersion("10.20.30.40.50"), 0x0A141E28u);
    EXPECT_EQ(CCommon::packVersion("2.1"), 0x02010000u);
    EXPECT_EQ(CCommon::packVersion(""), 0u);
    EXPECT_EQ(CCommon::packVersion("1.2.3"), CCommon::packVersion("1.2.3.0"));
}

TEST_F(ModuleFiles, StoredVersionComparesWholeBytes) {
    const std::uint32_t app = CCommon::packVersion(CCommon::getAppVersion());
    // A missing version file reads as 0, so the comparisons below mean something only if the
    // application's version is not 0.
    ASSERT_NE(app, 0u);
    EXPECT_EQ(CCommon::getDataVersion(), 0u);
    EXPECT_EQ(CCommon::compareDataVersionWithAppVersion(), -1);
    CCommon::saveDataVersion();
    EXPECT_EQ(CCommon::getDataVersion(), app);
    EXPECT_EQ(CCommon::compareDataVersionWithAppVersion(), 0);

    // A part 16 above the application's must not compare equal to it.
    const std::uint32_t higher = app + (16u << 16);
    // The file holds the version with its low byte first.
    writeDocument("FormulasVersion.ver", {static_cast<std::uint8_t>(higher), static_cast<std::uint8_t>(higher >> 8),
                                          static_cast<std::uint8_t>(higher >> 16), static_cast<std::uint8_t>(higher >> 24)});
    EXPECT_EQ(CCommon::compareDataVersionWithAppVersion(), 1);
    // Two bytes are too few for a version, so the file counts as having none.
    writeDocument("FormulasVersion.ver", {1, 2});
    EXPECT_EQ(CCommon::getDataVersion(), 0u);
}

TEST_F(ModuleFiles, ResultDigitsSettingIsReadAndClamped) {
    // A reference to the live setting, so the value LoadFormulaSettings stores is seen through it.
    int& precision = formulaModuleState().m_nDefaultPrecision;
    struct Case {
        std::vector<std::uint8_t> bytes;  // empty vector: no file
        bool file;
        int before, expected;
    } cases[] = {
        {{}, false, 9, 5},                 // missing file
        {{3}, true, 5, 3},                 // one byte replaces the low byte
        {{}, true, 7, 7},                  // empty file leaves it
        {{99, 0, 0, 0}, true, 5, 15},      // clamped to the formatter's range
        {{0xFF, 0xFF, 0xFF, 0xFF}, true, 5, 0},
        {{2, 0, 0, 0}, true, 5, 2},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, which the missing-file case would otherwise read. Four
        // 0xFF bytes amount to -1 and are raised to 0, while 99 is cut to 15.
        foundation::removeItem(foundation::applicationDocumentsPath() + "/FormulasSettings.sav");
        if (c.file) writeDocument("FormulasSettings.sav", c.bytes);
        precision = c.before;
        LoadFormulaSettings();
        EXPECT_EQ(precision, c.expected);
    }
}

}  // namespace
