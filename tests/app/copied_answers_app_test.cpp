// Answers copied with the desktop's copy keys where they show as pictures
// or labels, not on a calculator's display: the equation solver's roots.
// Each copy is read from the clipboard as the desktop has it and pasted
// back where a value is taken.
#include <string>

#include "typed_keys_support.h"

#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "keyboard/key_codes.h"
#include "ui/pasteboard.h"
#include "ui/text_view.h"

namespace {

class CopiedAnswersAppTest : public TypedKeysFixture {
protected:
    std::string clipboard() { return ui::Pasteboard::general().string().value_or("(nothing)"); }
    void copyKey() {
        host->pressKey(ui::Key::Copy, ui::kModControl);
        host->advance(0.1);
    }
    // What the data editor's text area shows.
    std::string dataShown() {
        ui::View* text =
            findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::TextView*>(&v) != nullptr; });
        return text ? text->accessibilityValue() : "(no text area)";
    }
    void copiesRootsIn(int mode, const std::string& roots, const std::string& single);
};

}  // namespace

// Fault: a solver root could not be copied; Ctrl+C copied the coefficients
// typed. Once solved, Ctrl+C (or Ctrl+Insert) copies the roots as shown, one
// a line, with the number format's decimal mark; while the line is being
// typed, or where no root shows, it copies the line as before.
// 2x² - x - 1 = (2x + 1)(x - 1): -1/2 and 1. 4x - 10 = 0: 5/2.
void CopiedAnswersAppTest::copiesRootsIn(int mode, const std::string& roots, const std::string& single) {
    startIn(mode);
    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    typeKeys("2 -1 -1\n");
    ASSERT_NE(solverRoots().find("X_2=1"), std::string::npos) << solverRoots();
    copyKey();
    EXPECT_EQ(clipboard(), roots);
    // Pasted into the data editor: the two values, shown with a point.
    open(kModuleStatistics);
    tapKeyCode(pager().statisticsController()->keyboard(), KeyCode::KeyStatData);
    settle();
    tapKeyCode(pager().statisticsController()->dataEditor()->keyboard(), KeyCode::KeyClear);
    host->pressKey(ui::Key::Paste, ui::kModControl);
    host->advance(0.1);
    EXPECT_EQ(dataShown(), "-0.5\n1\n");
    host->pressKey(ui::Key::Escape);
    settle();
    // One root, copied by Ctrl+Insert, pasted into a calculation: 2.5 * 2 = 5.
    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    typeKeys("4 -10\n");
    runScriptLines({"key Ctrl+Insert"});
    EXPECT_EQ(clipboard(), single);
    open(kModuleScientific);
    pickInputMode("STR - String");
    host->pressKey(ui::Key::Escape);
    runScriptLines({"key Shift+Insert"});
    typeKeys("*2\n");
    EXPECT_EQ(result(), "5") << expression();
    // A key typed after the solve: the line is copied again, never the
    // roots it no longer shows.
    open(kModuleEquationSolver);
    typeKeys("0");
    copyKey();
    EXPECT_EQ(clipboard(), "4 -100");
    // x² + 1 has the roots -i and i, x² + 2x + 5 the roots -1 ± 2i (by
    // hand), copied as the page draws them, as on paper: never the text
    // the engine reads them from.
    host->pressKey(ui::Key::Escape);
    typeKeys("1 0 1\n");
    copyKey();
    EXPECT_EQ(clipboard(), "-i\ni");
    host->pressKey(ui::Key::Escape);
    typeKeys("1 2 5\n");
    copyKey();
    EXPECT_EQ(clipboard(), "-1-2i\n-1+2i");
    // 0x² + 0x + 2 = 0 holds for no X: the line, not the words that say so.
    host->pressKey(ui::Key::Escape);
    typeKeys("0 0 2\n");
    copyKey();
    EXPECT_EQ(clipboard(), "0 0 2");
}

TEST_F(CopiedAnswersAppTest, ASolvedEquationCopiesItsRootsWithThePoint) { copiesRootsIn(1, "-0.5\n1", "2.5"); }

TEST_F(CopiedAnswersAppTest, ASolvedEquationCopiesItsRootsWithTheComma) { copiesRootsIn(2, "-0,5\n1", "2,5"); }

// The solver's own copy pastes back into its line: the roots of
// x² - 5x + 6 are 2 and 3 (by hand), copied one a line; pasted into the
// line they are the coefficients 2 and 3, as the data editor reads a line
// break (they ran together into "23X = 0"), and 2X + 3 = 0 has X = -1.5.
TEST_F(CopiedAnswersAppTest, TheSolversCopiedRootsPasteBackAsCoefficients) {
    startIn(1);
    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    typeKeys("1 -5 6\n");
    ASSERT_NE(solverRoots().find("X_2=3"), std::string::npos) << solverRoots();
    copyKey();
    ASSERT_EQ(clipboard(), "2\n3");
    host->pressKey(ui::Key::Escape);
    host->pressKey(ui::Key::Paste, ui::kModControl);
    host->advance(0.1);
    EXPECT_EQ(pager().equationSolverController()->editor()->accessibilityValue(), "2 3");
    typeKeys("\n");
    const std::string shown = solverRoots();
    EXPECT_NE(shown.find("\\\\X={-\\frac{3}{2}}=-1.5"), std::string::npos) << shown;
}

// Where the basic page shows why it has no value, a copy takes nothing: the
// reciprocal of 0 shows "Division error", and Ctrl+Insert copied the
// 0 behind it, a number shown nowhere. The clipboard keeps what it held.
TEST_F(CopiedAnswersAppTest, ARefusalOnTheDisplayCopiesNothing) {
    startIn(1);
    open(kModuleBasic);
    pickInputMode("STD - Standard");
    typeKeys("0");
    ASSERT_TRUE(AppTest::tapLabelled("1/x")) << dumpText();
    ASSERT_EQ(standardNumber(), "Division error");
    ui::Pasteboard::general().setString("kept");
    runScriptLines({"key Ctrl+Insert"});
    EXPECT_EQ(clipboard(), "kept");
}
