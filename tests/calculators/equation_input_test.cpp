// The solver page's input without views: keys through a plain editor, the
// rows of a system, the type switch, output modes and the info file.
#include <gtest/gtest.h>

#include <filesystem>

#include "equation/equation_solver_input.h"
#include "equation/equation_tokens.h"
#include "foundation/file_system.h"
#include "keyboard/key_codes.h"

namespace {

using namespace KeyCode;

// Appends what each key enters, as the compact editor does at its end.
class PlainEditor : public EquationEditor {
public:
    explicit PlainEditor(int outputMode) : separator(outputMode == 1 ? '.' : ',') {}
    std::string text() const override { return shown; }
    void sendKey(int code) override {
        if (code >= KeyDigit0 && code <= KeyDigit9) shown += static_cast<char>('0' + code);
        if (code == KeyPoint) shown += separator;
        if (code == KeyMinusSign) shown += '-';
        if (code == KeySlash) shown += '/';
        if (code == KeySpace) shown += ' ';
        if (code == KeyDelete && !shown.empty()) shown.pop_back();
        if (code == KeyClear) shown.clear();
    }
    void undoLastKey() override {
        if (!shown.empty()) shown.pop_back();
    }
    void clear() override { shown.clear(); }
    void insertText(const std::string& text) override { shown += text; }

    char separator;
    std::string shown;
};

class Recorder : public EquationSolverInputDelegate {
public:
    void showHelp(const char* key) override { help = key; }
    void showEquation(const std::string& latex, const std::string&) override { equation = latex; }
    void showResults(const std::vector<std::string>& lines) override { results = lines; }
    void hideResults() override { results.clear(); }
    void setGraph(const std::string& text) override { graph = text; }
    void showRowCountAlert() override { ++alerts; }
    void pressMenu() override { ++menus; }
    std::string help;
    std::string equation;
    std::string graph;
    std::vector<std::string> results;
    int alerts = 0;
    int menus = 0;
};

struct Page {
    explicit Page(int outputMode) : editor(outputMode), input(editor, recorder) { input.setOutputMode(outputMode); }
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) input.didPressKey(code);
    }
    PlainEditor editor;
    Recorder recorder;
    EquationSolverInput input;
};

TEST(EquationInput, DecimalCommaShownPointStored) {
    Page page(0);
    page.keys({1, KeyPoint, 5});
    EXPECT_EQ(page.editor.shown, "1,5");
    EXPECT_EQ(page.input.equation(), "1.5");
    EXPECT_EQ(page.recorder.help, std::string("kEquationSolver_Input"));
    // A blank after a trailing comma completes the number first.
    Page completing(0);
    completing.keys({5, KeyPoint, KeySpace});
    EXPECT_EQ(completing.editor.shown, "5,0 ");
}

TEST(EquationInput, TypingRules) {
    struct Case {
        std::vector<int> keys;
        const char* shown;
    };
    const Case cases[] = {
        {{KeyPoint}, "0."},                                  // a point starts with 0
        {{1, KeySpace, KeyPoint}, "1 0."},
        {{KeyNegative, KeyPoint}, "-0."},
        {{1, 2, 3, 4, 5, 6}, "123456"},                      // no coefficient cut at five characters
        {{1, 2, 3, 4, 5, KeySpace, 6}, "12345 6"},
        {{1, KeySpace, 2, KeySpace, 3, KeySpace, 4, KeySpace, 5, KeySpace, 6}, "1 2 3 4 5 "},
        {{1, KeyDivide, 2, KeyDivide, 3}, "1/23"},           // 1/2/3 refused
        {{1, KeyPoint, KeyPoint, 2}, "1.2"},                 // 1..2 refused
        {{KeyNegative, KeyNegative, 1}, "-1"},               // --1 refused
        {{1, KeyNegative, 2}, "12"},                         // 1-2 refused
        {{KeyNegative, 1, KeyDivide, KeyNegative, 2}, "-1/-2"},
        {{1, KeyPoint, 5, KeyDivide, 2, KeyPoint, 5}, "1.5/2.5"},
        {{KeySpace}, ""},
    };
    for (const Case& c : cases) {
        Page page(1);
        for (int key : c.keys) page.input.didPressKey(key);
        EXPECT_EQ(page.editor.shown, c.shown);
        EXPECT_EQ(page.input.equation(), c.shown);
    }
    // A system row takes any number of coefficients.
    Page system(1);
    system.input.onSelEquation();
    system.keys({1, KeySpace, 2, KeySpace, 3, KeySpace, 4, KeySpace, 5, KeySpace, 6, KeySpace, 7});
    ASSERT_EQ(system.input.rows().size(), 1u);
    EXPECT_EQ(system.input.rows()[0], "1 2 3 4 5 6 7");
}

TEST(EquationInput, SolvingAPolynomialAndTheGraph) {
    Page page(1);
    page.keys({2, KeySpace, KeyNegative, 3, KeySpace, 1, KeyEquals});
    EXPECT_EQ(page.recorder.graph, "2*x^2 + (-3)*x + (1)");
    EXPECT_EQ(page.recorder.equation, "{2X}^{2}-3X+1=0\\\\X_1={\\frac{1}{2}}=0.5\\\\X_2=1=1");
    // A trailing point is completed in the editor before solving.
    Page trailing(0);
    trailing.keys({2, KeySpace, 5, KeyPoint, KeyEquals});
    EXPECT_EQ(trailing.editor.shown, "2 5,0");
    EXPECT_NE(trailing.recorder.equation.find("=-2{,}5"), std::string::npos);
    // The menu key goes up; an emptied polynomial clears the graph.
    page.keys({KeyMenu});
    EXPECT_EQ(page.recorder.menus, 1);
    page.keys({KeyDelete, KeyDelete, KeyDelete, KeyDelete, KeyDelete, KeyDelete, KeyDelete});
    EXPECT_EQ(page.input.equation(), "");
    EXPECT_EQ(page.recorder.graph, "");
}

// Typed as the user did: the zero roots of x^2 (2x + 3) are shown, and an
// equation left without its unknown (0 5 reads 5 = 0) has no solution.
TEST(EquationInput, ZeroRootsShownAndAConstantAloneCannotBeSolved) {
    Page page(1);
    page.keys({2, KeySpace, 3, KeySpace, 0, KeySpace, 0, KeyEquals});
    EXPECT_NE(page.recorder.equation.find("\\\\X_1=-1.5\\\\X_2=0\\\\X_3=0"), std::string::npos)
        << page.recorder.equation;
    Page constant(1);
    constant.keys({0, KeySpace, 5, KeyEquals});
    EXPECT_NE(constant.recorder.equation.find("Cannot be solved!"), std::string::npos) << constant.recorder.equation;
    EXPECT_EQ(constant.recorder.equation.find("X="), std::string::npos) << constant.recorder.equation;
}

TEST(EquationInput, RowsAddDeleteAndSolve) {
    Page page(1);
    page.input.onSelEquation();
    EXPECT_EQ(page.recorder.help, std::string("kEquationSolver_InputTap"));
    page.keys({1, KeySpace, 1, KeySpace, 3});
    page.input.onAddExpression();
    EXPECT_EQ(page.input.focusedRow(), 1);
    page.keys({1, KeySpace, KeyNegative, 1, KeySpace, 1});
    ASSERT_EQ(page.input.rows(), (std::vector<std::string>{"1 1 3", "1 -1 1"}));
    // Adding while an empty row waits focuses that row instead.
    page.input.onAddExpression();
    page.input.onAddExpression();
    EXPECT_EQ(page.input.rows().size(), 3u);
    page.input.onDelete(2);
    page.keys({KeyEquals});
    EXPECT_TRUE(page.input.showsResults());
    EXPECT_EQ(page.recorder.results, (std::vector<std::string>{"X_1=2=2", "X_2=1=1"}));
    // After solving, the last row is focused and in the editor.
    EXPECT_EQ(page.input.focusedRow(), 1);
    EXPECT_EQ(page.editor.shown, "1 -1 1");
    // The next key hides the results.
    page.keys({KeyDelete});
    EXPECT_FALSE(page.input.showsResults());
    EXPECT_TRUE(page.recorder.results.empty());

    // Three rows of three tokens: the alert, nothing else.
    page.input.onAddExpression();
    page.keys({2, KeySpace, 2, KeySpace, 2});
    page.keys({KeyEquals});
    EXPECT_EQ(page.recorder.alerts, 1);
    EXPECT_FALSE(page.input.showsResults());

    // Deleting down to the only row leaves it empty: "Empty".
    while (page.input.rows().size() > 1) page.input.onDelete(0);
    page.input.onDelete(0);
    ASSERT_EQ(page.input.rows().size(), 1u);
    EXPECT_EQ(page.input.rows()[0], "");
    EXPECT_EQ(page.input.rowLatex(0), "\\text{Empty}");
    EXPECT_EQ(page.editor.shown, "");
}

TEST(EquationInput, SwitchingTypeKeepsBothInputs) {
    Page page(1);
    page.keys({1, KeySpace, 2});
    page.input.onSelEquation();
    EXPECT_EQ(page.editor.shown, "");
    page.keys({4, KeySpace, 5});
    page.input.onSelEquation();
    EXPECT_EQ(page.input.equationType(), 0);
    EXPECT_EQ(page.editor.shown, "1 2");
    page.input.onSelEquation();
    EXPECT_EQ(page.editor.shown, "4 5");
}

TEST(EquationInput, OutputModeChangeConvertsTheEditorAndPictures) {
    Page page(1);
    page.keys({1, KeyPoint, 5, KeySpace, 2});
    EXPECT_EQ(page.editor.shown, "1.5 2");
    page.input.setOutputMode(0);
    page.input.updateSettingChanges(1);
    EXPECT_EQ(page.editor.shown, "1,5 2");
    EXPECT_EQ(page.input.equation(), "1.5 2");
    EXPECT_NE(page.recorder.equation.find("1{,}5"), std::string::npos);
}

TEST(EquationInput, InfoFileKeepsTheTypeAndTheFocus) {
    foundation::TemporaryFolder folder("zorvex-eq");
    std::string path = (folder.path() / "EquationSolverInfo.inf").string();
    EXPECT_EQ(loadInfo(path).equationType, 0);
    ASSERT_TRUE(saveInfo(path, {3, 1}));
    EXPECT_EQ(std::filesystem::file_size(path), 8u);
    EquationSolverInfo info = loadInfo(path);
    EXPECT_EQ(info.equationType, 1);
    EXPECT_EQ(info.focusedRow, 3);
    // Damaged files read as the defaults.
    for (std::string bytes : {std::string("\x01\x00", 2), std::string(8, '\xff'), std::string()}) {
        ASSERT_TRUE(foundation::writeFileAtomically(path, bytes));
        EXPECT_EQ(loadInfo(path).equationType, 0);
    }
}

// Coefficients are taken whole up to the length the engine reads; the key
// past it is refused with a word instead of a coefficient silently cut.
TEST(EquationInput, LongCoefficientsAreKeptOrRefusedAtTheKey) {
    Page page(1);
    page.keys({KeyMinusSign, 0, KeyPoint, 0, 0, 3, KeySpace, 1, 2, 3, 4, 5, 6, KeySpace, 1, KeyPoint, 5, KeySlash, 2,
               KeyPoint, 5});
    EXPECT_EQ(page.input.equation(), "-0.003 123456 1.5/2.5");
    Page full(1);
    for (size_t i = 0; i < equation::kMaxCoefficientLength; ++i) full.input.didPressKey(7);
    EXPECT_EQ(full.input.equation(), std::string(equation::kMaxCoefficientLength, '7'));
    full.input.didPressKey(7);
    EXPECT_EQ(full.input.equation(), std::string(equation::kMaxCoefficientLength, '7'));
    EXPECT_EQ(full.recorder.help, std::string("kEquationSolver_CoefficientTooLong"));
    // The next coefficient starts afresh.
    full.keys({KeySpace, 7});
    EXPECT_EQ(full.input.equation(), std::string(equation::kMaxCoefficientLength, '7') + " 7");
}

// An exponent is not typed into a coefficient, and says so; a pasted one
// (as other pages copy a value) goes in written out when it fits.
TEST(EquationInput, AnExponentIsRefusedAtTheKeyAndWrittenOutWhenPasted) {
    Page page(0);
    page.keys({1});
    page.input.typedLetters("e");
    EXPECT_EQ(page.recorder.help, std::string("kEquationSolver_NoExponent"));
    EXPECT_EQ(page.input.equation(), "1");
    page.input.didPressKey(KeyClear);
    page.input.paste("-1 6,02E23");
    EXPECT_EQ(page.input.equation(), "-1 602000000000000000000000");
    page.input.didPressKey(KeyClear);
    page.input.paste("-1 1E-3");
    EXPECT_EQ(page.input.equation(), "-1 0.001");
    // 1E300 written out is longer than a coefficient: nothing goes in.
    page.input.didPressKey(KeyClear);
    page.recorder.help.clear();
    page.input.paste("1E300");
    EXPECT_EQ(page.editor.shown, "");
    EXPECT_EQ(page.recorder.help, std::string("kEquationSolver_CoefficientTooLong"));
}

// The desktop keyboard's "-" is the sign, its "+" adds nothing.
TEST(EquationInput, TypedMinusAndPlus) {
    Page page(1);
    page.keys({1, KeySpace, KeyMinus, 3, KeySpace, KeyPlus, 2});
    EXPECT_EQ(page.input.equation(), "1 -3 2");
}

TEST(EquationInput, RestoredTextsAreCheckedAndTheFocusClamped) {
    Page page(1);
    page.input.restore("1 -3 2", {"1 2 3", "x y", " "}, 7);
    EXPECT_EQ(page.input.equation(), "1 -3 2");
    EXPECT_EQ(page.input.rows(), (std::vector<std::string>{"1 2 3", " ", " "}));
    EXPECT_EQ(page.input.focusedRow(), 2);
    page.input.restore("1 x 2", {}, 0);
    EXPECT_EQ(page.input.equation(), "");
}

}  // namespace
