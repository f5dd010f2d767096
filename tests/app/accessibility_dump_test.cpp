// What the script runner's dump says each custom view shows: the LED
// display's expression and result, the RPN stack's rows and the converter's
// units with their values, as a script reads them after driving the pages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app_test_support.h"
#include "host/script_runner.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "unitconverter/uc_table_view_cell.h"

using namespace KeyCode;

namespace {

class AccessibilityDumpTest : public RealPagesAppTest {
protected:
    void tap(ZRScientificController& page, int code) {
        tapKeyCode(page.keyboard(), code);
    }
    // The first dumped line that names `className`, without its indent.
    static std::string lineOf(const std::string& tree, const std::string& className) {
        std::istringstream lines(tree);
        for (std::string line; std::getline(lines, line);) {
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos && line.compare(start, className.size() + 1, className + " ") == 0)
                return line.substr(start);
        }
        return "";
    }
    // The part of a dumped line after its frame: the label and the value.
    static std::string shown(const std::string& line) {
        const size_t close = line.find(')');
        return close == std::string::npos ? "" : line.substr(close + 1);
    }
};

TEST_F(AccessibilityDumpTest, TheScientificDisplayDumpsItsExpressionAndResult) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    ZRScientificController& page = *pager().scientificController();
    for (int code : {2, KeyPlus, 3, KeyMultiply, 4, KeyEquals}) tap(page, code);
    const std::string tree = dumpText();
    // 2 + 3 × 4 = 14, worked by hand.
    EXPECT_EQ(shown(lineOf(tree, "UILEDExpressionView")), " \"2+3\xC3\x97" "4\" = \"= 14\"") << tree;
}

TEST_F(AccessibilityDumpTest, TheRPNStackDumpsEveryRowNumberedFromTheBottom) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    ZRScientificController& page = *pager().scientificController();
    UILEDToolbarView* strip = page.ledView()->toolbarView();
    strip->openList(0);
    strip->openListController()->selectRow(2);
    host->advance(0.5);
    // 3 Enter 5 +, then 7 Enter 2 ×: the stack holds 8 and 14 (by hand).
    for (int code : {3, KeyRpnEnter, 5, KeyPlus, 7, KeyRpnEnter, 2, KeyMultiply}) tap(page, code);
    const std::string tree = dumpText();
    EXPECT_EQ(shown(lineOf(tree, "UILEDRPNView")), " = \"2: 8\\n1: 14\"") << tree;
}

// A converter row as the unit list fills it: its unit (symbol and name) is
// its label, its value the value.
TEST_F(AccessibilityDumpTest, TheConverterDumpsEachRowsUnitAndValue) {
    launch();
    auto row = std::make_shared<UCTableViewCell>(ui::TableViewCellStyle::Default, "row");
    row->setFrame({0, 100, 320, 44});
    row->symbolTextLabel()->setText("km");
    row->nameTextLabel()->setText("kilometre");
    row->valueTextLabel()->setText("1.609344");  // one mile: 1609.344 m exactly
    host->window().addSubview(row);
    const std::string tree = dumpText();
    EXPECT_EQ(shown(lineOf(tree, "UCTableViewCell")), " \"km kilometre\" = \"1.609344\"") << tree;
    row->removeFromSuperview();
}

// The TVM form's payment timing is two pictures of words: each button is
// named by its word in the interface language (the German pictures' words
// written out here) and the chosen one says so; a tap on a name chooses it.
TEST_F(AccessibilityDumpTest, TheTvmFormsPeriodButtonsAreNamedAndSayWhichIsChosen) {
    struct Case {
        const char* language;
        const char* begin;
        const char* end;
    };
    for (const Case& c : {Case{"English", "Begin", "End"}, Case{"German", "Anfang", "Ende"}}) {
        SCOPED_TRACE(c.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(c.language);
        writeAllModulesOn();
        launch();
        pager().displayModule(kModuleFinance);
        settle();
        ASSERT_TRUE(tapLabelled("TVM")) << dumpText();
        settle();
        const auto buttons = [&] {
            std::istringstream lines(dumpText());
            std::string out;
            for (std::string line; std::getline(lines, line);)
                if (line.find("PeriodChoiceButton ") != std::string::npos) out += shown(line) + "\n";
            return out;
        };
        EXPECT_EQ(buttons(), " \"" + std::string(c.begin) + "\" = \"selected\"\n \"" + c.end + "\"\n");
        ASSERT_TRUE(tapLabelled(c.end));
        EXPECT_EQ(buttons(), " \"" + std::string(c.begin) + "\"\n \"" + c.end + "\" = \"selected\"\n");
    }
}

// The picture buttons a user taps to open a screen each carry a name in the
// interface language, so a screen reader says what they do and a script
// (the screen tour) finds them in the dump; a tap on the name opens the
// screen. German texts are the packs' translations, written out here.
struct PictureButtonCase {
    int module;
    const char* language;
    const char* name;
};

class PictureButtonNamesTest : public AccessibilityDumpTest,
                               public ::testing::WithParamInterface<PictureButtonCase> {};

TEST_P(PictureButtonNamesTest, APictureButtonIsNamedAndItsNameOpensItsScreen) {
    const PictureButtonCase& c = GetParam();
    chooseLanguageBeforeLaunch(c.language);
    writeAllModulesOn();
    launch();
    pager().displayModule(c.module);
    settle();
    const std::string before = dumpText();
    ASSERT_TRUE(tapLabelled(c.name)) << before;
    settle();
    EXPECT_NE(dumpText(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLanguage, PictureButtonNamesTest,
    ::testing::Values(PictureButtonCase{kModuleScientific, "English", "Quick Help"},  // the status strip's help
                      PictureButtonCase{kModuleScientific, "German", "Kurzhilfe"},
                      PictureButtonCase{kModuleScientific, "English", "More"},  // the LED strip's more list
                      PictureButtonCase{kModuleScientific, "German", "Mehr"},
                      PictureButtonCase{kModuleTip, "English", "Tax"},  // the tip page's tax panel
                      PictureButtonCase{kModuleTip, "German", "Steuer"},
                      PictureButtonCase{kModuleEquationSolver, "English", "Show graph"},
                      PictureButtonCase{kModuleEquationSolver, "German", "Graph zeigen"},
                      PictureButtonCase{kModuleFormula, "English", "New Formula"},
                      PictureButtonCase{kModuleFormula, "German", "Neue Formel"}));

}  // namespace
