// The statistics data editor as a desktop user meets it: values typed on the
// pad and on the computer's keyboard (one key event a character), pasted
// with Ctrl+V, kept across a restart digit for digit, and a data file cut
// short kept aside instead of read as zeros. What the screen shows is read
// as the dump shows it: the text area's value and the count label. Expected
// values are worked by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "host/script_runner.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/pasteboard.h"
#include "ui/text_view.h"

using namespace KeyCode;

namespace {

class StatisticsDataAppTest : public RealPagesAppTest {
protected:
    std::string dataFile() const { return home.str() + "/Documents/zorvex-statistic-data.dat"; }
    // The data file as the disk worker leaves it once it has written what
    // the editor handed it.
    std::string dataFileText() const {
        foundation::finishBackgroundSaves();
        return foundation::readFileText(dataFile()).value_or("");
    }

    void start() { launchOnlyOn(kModuleStatistics); }
    // The application quits and starts again in the same home.
    void restart() {
        relaunch();
        showModule(kModuleStatistics);
    }
    ZRStatisticsController& page() { return *pager().statisticsController(); }
    // The statistics page's data key, tapped where the pad shows it.
    void openEditor() {
        tapKeyCode(page().keyboard(), KeyStatData);
        settle();
        ASSERT_TRUE(page().isDataEditorShown());
    }
    void pad(std::initializer_list<int> codes) {
        for (int code : codes) tapKeyCode(page().dataEditor()->keyboard(), code);
    }
    // One key event a character, as the window host delivers typing.
    void typeKeys(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t length = 1;
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead >= 0xF0) length = 4;
            else if (lead >= 0xE0) length = 3;
            else if (lead >= 0xC0) length = 2;
            host->typeText(text.substr(i, length));
            i += length;
        }
        host->advance(0.05);
    }
    void paste(const std::string& text) { pasteText(text, 0.1); }
    // The back control of the editor's bar, tapped.
    void leaveByBack() {
        ui::View* back = barBackControl();
        ASSERT_NE(back, nullptr);
        host->tap(back);
        settle();
        EXPECT_FALSE(page().isDataEditorShown());
    }

    // The alert in front, as the dump shows it; null when none.
    ui::AlertView* shownAlert() {
        return static_cast<ui::AlertView*>(
            findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::AlertView*>(&v) != nullptr; }));
    }
    // Taps the button labelled `label` (as the dump names it).
    void tapLabel(const std::string& label) {
        ui::View* button = findShownView(host->window(), [&](ui::View& v) {
            return dynamic_cast<ui::Button*>(&v) && v.accessibilityLabel() == label;
        });
        ASSERT_NE(button, nullptr) << label;
        host->tap(button);
        settle();
    }
    std::string allAlertMessages() const {
        std::string all;
        for (const auto& alert : alerts->shown()) all += alert.title + ": " + alert.message + "\n";
        return all;
    }
    // What the dump shows of the text area: its value.
    std::string shownText() {
        ui::View* text = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::TextView*>(&v) != nullptr; });
        return text ? text->accessibilityValue() : "(no text area)";
    }
    // A statistic of the data: the page's key with that label tapped, then
    // Return; what the display's result line shows.
    std::string statistic(const std::string& label) {
        host->pressKey(ui::Key::Escape);
        host->advance(0.1);
        if (!tapLabelled(label)) return "(no key " + label + ")";
        host->pressKey(ui::Key::Return);
        host->advance(0.3);
        ui::View* display = findShownView(
            host->window(), [](ui::View& v) { return dynamic_cast<UILEDExpressionView*>(&v) != nullptr; });
        return display ? display->accessibilityValue() : "(no display)";
    }
    // A key of the page's pad by its label, on its face or on its second
    // face (2nd, which holds for one key), as a finger finds it.
    bool tapPadKey(const std::string& label) { return tapLabelled(label) || (tapLabelled("2nd") && tapLabelled(label)); }
    // An expression on the page's line: "[LABEL]" taps that pad key (or list
    // row), any other step is typed one key event a character; then Return.
    // What the display's result line shows.
    std::string worked(const std::vector<std::string>& steps) {
        host->pressKey(ui::Key::Escape);
        host->advance(0.1);
        for (const std::string& step : steps) {
            if (step.size() > 2 && step.front() == '[' && step.back() == ']') {
                if (!tapPadKey(step.substr(1, step.size() - 2))) return "(no key " + step + ")";
                host->advance(0.3);
            } else {
                typeKeys(step);
            }
        }
        host->pressKey(ui::Key::Return);
        host->advance(0.3);
        ui::View* display = findShownView(
            host->window(), [](ui::View& v) { return dynamic_cast<UILEDExpressionView*>(&v) != nullptr; });
        return display ? display->accessibilityValue() : "(no display)";
    }
    // The data set typed into the editor afresh (AC first), one value a
    // line, then the back control.
    void typeDataSet(const std::vector<std::string>& values) {
        openEditor();
        pad({KeyClear});
        std::string typed;
        for (const std::string& value : values) typed += value + "\n";
        typeKeys(typed);
        ASSERT_EQ(shownCount(), "n: " + std::to_string(values.size()));
        leaveByBack();
    }
    // The data set pasted into the editor afresh (AC first), as a long list
    // is brought in.
    void pasteDataSet(const std::vector<std::string>& values, const std::string& count) {
        openEditor();
        pad({KeyClear});
        std::string text;
        for (const std::string& value : values) text += value + "\n";
        paste(text);
        ASSERT_EQ(shownCount(), count);
        leaveByBack();
    }
    // The count label as the dump shows it ("n: 3").
    std::string shownCount() {
        ui::View* label = findShownView(host->window(), [](ui::View& v) {
            return dynamic_cast<ui::Label*>(&v) && v.accessibilityLabel().rfind("n: ", 0) == 0;
        });
        return label ? label->accessibilityLabel() : "(no count)";
    }
    // The name written over the pad's separator key (its first), as the
    // dump shows it: the label over that key that is no part of the pad.
    std::string separatorNameShown() {
        ZRKeyboard* pad = page().dataEditor()->keyboard();
        const ui::View* key = pad ? pad->keyViewAtIndex(0) : nullptr;
        if (!key) return "(no separator key)";
        const ui::Rect cell = key->convertRect(key->bounds(), nullptr);
        ui::View* name = findShownView(host->window(), [&](ui::View& v) {
            return dynamic_cast<ui::Label*>(&v) && !v.isDescendantOf(pad) &&
                   cell.contains(v.convertRect(v.bounds(), nullptr).center());
        });
        return name ? name->accessibilityLabel() : "(no name on the separator key)";
    }
    // The text area shows `text` and the count label `count`.
    ::testing::AssertionResult editorShows(const std::string& text, const std::string& count) {
        const std::string shown = shownText(), counted = shownCount();
        if (shown == text && counted == count) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the editor shows " << ::testing::PrintToString(shown) << " and \""
                                             << counted << "\", not " << ::testing::PrintToString(text) << " and \""
                                             << count << "\"";
    }
};

TEST_F(StatisticsDataAppTest, TheSignKeyKeepsTheCaretAndALoneSignIsNoValue) {
    start();
    openEditor();
    // 5 (−) NEXT 7: the values -5 and 7.
    pad({5, KeyNegative, KeyStatNext, 7, KeyStatNext});
    EXPECT_TRUE(editorShows("-5\n7\n", "n: 2"));
    // 1 2 (−) 3 NEXT 4: -123 and 4.
    pad({1, 2, KeyNegative, 3, KeyStatNext, 4, KeyStatNext});
    EXPECT_TRUE(editorShows("-5\n7\n-123\n4\n", "n: 4"));
    // A lone sign is not yet a value.
    pad({KeyNegative});
    EXPECT_TRUE(editorShows("-5\n7\n-123\n4\n-", "n: 4"));
    pad({KeyDelete});
    leaveByBack();
    // Kept as typed: the file holds the four values.
    EXPECT_EQ(dataFileText(), "4\r\n-5 7 -123 4 \r\n");
}

TEST_F(StatisticsDataAppTest, TypedKeysCountAndTypedExponentsAreRead) {
    start();
    openEditor();
    // The computer's keyboard: the count follows every value typed.
    typeKeys("12 ");
    EXPECT_EQ(shownCount(), "n: 1");
    typeKeys("1e-3\n");
    EXPECT_TRUE(editorShows("12\n1e-3\n", "n: 2"));
    // The Unicode minus is the sign key; a lone "-" counts for nothing.
    typeKeys("\xE2\x88\x92" "4 -");
    EXPECT_TRUE(editorShows("12\n1e-3\n-4\n-", "n: 3"));
    host->pressKey(ui::Key::Backspace);
    host->advance(0.05);
    EXPECT_EQ(shownCount(), "n: 3");
    leaveByBack();
    EXPECT_EQ(dataFileText(), "3\r\n12 1e-3 -4 \r\n");
}

TEST_F(StatisticsDataAppTest, PasteReadsWholeWordsAndNamesWhatItLeftOut) {
    start();
    openEditor();
    // Rows and columns of a table: four values, in the order read.
    paste("1\t2\n3\t4");
    EXPECT_TRUE(editorShows("1\t2\t3\t4\t", "n: 4"));
    EXPECT_EQ(shownAlert(), nullptr);
    // A fraction and a difference are no numbers: left out, and said so;
    // the signed values keep their signs. The Unicode minus is a minus.
    paste("1/2 -3 4.5 5-3 \xE2\x88\x92" "4");
    EXPECT_TRUE(editorShows("1\t2\t3\t4\t-3\t4.5\t-4\t", "n: 7"));
    ui::AlertView* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    const std::string message = alert->message();
    EXPECT_NE(message.find("1/2"), std::string::npos) << message;
    EXPECT_NE(message.find("5-3"), std::string::npos) << message;
    EXPECT_EQ(message.find("4.5"), std::string::npos) << message;
    tapLabel("OK");
    EXPECT_EQ(shownAlert(), nullptr);
    leaveByBack();
}

// Every digit typed comes back after a restart, and so does a value past
// the largest double (which used to be saved as "inf" and read as 0).
TEST_F(StatisticsDataAppTest, ValuesComeBackAfterARestartAsTyped) {
    start();
    openEditor();
    const std::string huge = "1" + std::string(309, '0');
    typeKeys("0.12345678901234567891\n123456789012345678901\n" + huge + "\n");
    EXPECT_EQ(shownCount(), "n: 3");
    host->pressKey(ui::Key::Escape);
    host->advance(0.2);
    if (page().isDataEditorShown()) leaveByBack();
    restart();
    openEditor();
    EXPECT_TRUE(editorShows("0.12345678901234567891\n123456789012345678901\n" + huge + "\n", "n: 3"));
    EXPECT_EQ(allAlertMessages().find("statistic"), std::string::npos) << allAlertMessages();
    EXPECT_EQ(shownAlert(), nullptr);
    leaveByBack();
}

// Fault: the editor ended by a kill (or a quit) while a value was being
// typed came back with a separator after that value: the next digit began a
// new value instead of going on with it, and a start of one ("1e-", a lone
// sign) was lost. The text comes back as it was left, and the next key goes
// on with it. Each text and what a 7 typed after the start makes, by hand.
TEST_F(StatisticsDataAppTest, AValueBeingTypedComesBackUnendedAfterAKillOrAQuit) {
    struct Case {
        const char* typed;
        const char* count;
        const char* withSeven;
        const char* countWithSeven;
    };
    const Case cases[] = {
        {"-42.505\n41e9", "n: 2", "-42.505\n41e97", "n: 2"},
        {"3\n1e-", "n: 2", "3\n1e-7", "n: 2"},
        {"5\n-", "n: 1", "5\n-7", "n: 2"},
        {"12.5", "n: 1", "12.57", "n: 1"},
        {"8\n", "n: 1", "8\n7", "n: 2"},
    };
    for (const bool killed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(killed ? "kill after " : "quit after ") + c.typed);
            startOverInAnEmptyHome();
            start();
            openEditor();
            typeKeys(c.typed);
            ASSERT_TRUE(editorShows(c.typed, c.count));
            if (killed) {
                killApp();
            } else {
                quitApp();
            }
            launch();
            showModule(kModuleStatistics);
            openEditor();
            EXPECT_TRUE(editorShows(c.typed, c.count));
            typeKeys("7");
            EXPECT_TRUE(editorShows(c.withSeven, c.countWithSeven));
        }
    }
}

// Fault: a value past the double range (1e400) was taken and then every
// statistic, the count too, said "Infinite result"; the sum of 1e308 and
// 1e308 was "Infinite result"; 1e-400 became 0; and a value past the
// calculator's own range (735e6283, 7.35E6285) was taken like any other.
// Values the calculator holds are kept exactly and a key that would make a
// value beyond them is refused on the spot, with a word. By mpmath at 50
// digits: {1e400, 5} has N 2, min 5, mean 5E399 + 2.5 and deviation
// (1e400 - 5)/2 = 5E399 - 2.5 (both shown 5E399 to the display's digits);
// 1e308 + 1e308 = 2E308; min{1e-400} = 1E-400.
TEST_F(StatisticsDataAppTest, ValuesTheCalculatorHoldsAreKeptAndOthersRefusedAtTheKey) {
    start();
    openEditor();
    typeKeys("1e400\n5\n735e628");
    EXPECT_TRUE(editorShows("1e400\n5\n735e628", "n: 3"));
    typeKeys("3");
    EXPECT_TRUE(editorShows("1e400\n5\n735e628", "n: 3"));
    EXPECT_NE(dumpText().find("The calculator holds no value that large or that close to 0"), std::string::npos)
        << dumpText();
    // Backspace takes the refused key back, then the rest of the value goes.
    for (int i = 0; i < 8; ++i) host->pressKey(ui::Key::Backspace);
    host->advance(0.1);
    EXPECT_TRUE(editorShows("1e400\n5\n", "n: 2"));
    leaveByBack();
    struct Case {
        const char* key;
        const char* shown;
    };
    const Case large[] = {{"n", "= 2"}, {"min", "= 5"}, {"x\u0304", "= 5E399"}, {"\u03C3", "= 5E399"}};
    for (const Case& c : large) EXPECT_EQ(statistic(c.key), c.shown) << c.key << "\n" << dumpText();

    openEditor();
    pad({KeyClear});
    typeKeys("1e308\n1e308\n");
    leaveByBack();
    EXPECT_EQ(statistic("\u03A3x"), "= 2E308");

    openEditor();
    pad({KeyClear});
    typeKeys("1e-400\n");
    EXPECT_TRUE(editorShows("1e-400\n", "n: 1"));
    leaveByBack();
    EXPECT_EQ(statistic("min"), "= 1E-400");
    EXPECT_EQ(dataFileText(), "1\r\n1e-400 \r\n");
}

// Fault: a paste took values past the calculator's range (1e5000) that the
// keys refuse. A pasted value goes through the keys' one range rule: 2, 3
// and -1e3 are kept, 1e5000 and -7e6000 left out and named. By hand: n 3,
// the sum 2 + 3 - 1000 = -995.
TEST_F(StatisticsDataAppTest, APasteKeepsOnlyValuesTheCalculatorHolds) {
    start();
    openEditor();
    paste("2 1e5000 3 -7e6000 -1e3");
    EXPECT_TRUE(editorShows("2 3 -1000 ", "n: 3"));
    ui::AlertView* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    const std::string message = alert->message();
    EXPECT_NE(message.find("Past the range the calculator holds"), std::string::npos) << message;
    EXPECT_NE(message.find("\u201C" "1e5000\u201D"), std::string::npos) << message;
    EXPECT_NE(message.find("\u201C-7e6000\u201D"), std::string::npos) << message;
    EXPECT_EQ(message.find("Not numbers"), std::string::npos) << message;
    tapLabel("OK");
    leaveByBack();
    EXPECT_EQ(statistic("n"), "= 3");
    EXPECT_EQ(statistic("\u03A3x"), "= -995");
    EXPECT_EQ(dataFileText(), "3\r\n2 3 -1000 \r\n");
}

// A file cut short ("3\r\n2 " of {2, 4, 9}) is damage: it is kept aside as
// ".damaged", the user is told, and no zeros are read or saved over it.
TEST_F(StatisticsDataAppTest, AFileCutShortIsKeptAsideNotReadAsZeros) {
    foundation::createDirectories(home.str() + "/Documents");
    ASSERT_TRUE(foundation::writeFileAtomically(dataFile(), std::string("3\r\n2 ")));
    start();
    EXPECT_NE(allAlertMessages().find("zorvex-statistic-data.dat"), std::string::npos) << allAlertMessages();
    while (!alerts->visible().empty()) alerts->press(0);
    EXPECT_EQ(foundation::readFileText(dataFile() + ".damaged").value_or(""), "3\r\n2 ");
    openEditor();
    EXPECT_TRUE(editorShows("", "n: 0"));
    pad({5, KeyStatNext});
    leaveByBack();
    EXPECT_EQ(dataFileText(), "1\r\n5 \r\n");
    EXPECT_EQ(foundation::readFileText(dataFile() + ".damaged").value_or(""), "3\r\n2 ");
}

// Fault: the gamma density divided by the factorial of the shape less 1,
// cut to a whole number, so a shape that is not whole was wrong:
// GammaPDF(0.5;0.5;1) showed 0.857763884961 and GammaPDF(1;2.5;1) 0.3679.
// It divides by the gamma function of the shape. By mpmath at 40 digits:
// 0.5^-0.5 e^-0.5 / gamma(0.5) = 0.48394144903828669959566038587...,
// e^-1 / gamma(2.5) = 0.27673833161372980222684549962...; a whole shape as
// before: 2 e^-2 / gamma(2) = 0.27067056647322538378799898994...
TEST_F(StatisticsDataAppTest, TheGammaDensityDividesByTheGammaFunctionOfItsShape) {
    start();
    EXPECT_EQ(worked({"[dist]", "[Gamma PDF]", "0.5;0.5;1)"}), "= 0.4839414490382866996");
    EXPECT_EQ(worked({"[dist]", "[Gamma PDF]", "1;2.5;1)"}), "= 0.2767383316137298022");
    EXPECT_EQ(worked({"[dist]", "[Gamma PDF]", "2;2;1)"}), "= 0.2706705664732253838");
}

// Fault: a density outside its distribution's domain showed a value no
// density has, without a word: GammaPDF(2;3;-1) was -14.778 (a negative
// density), GammaPDF(2;3;0) "Infinite result", BinomialPDF(2.5;10;0.4)
// 0.790 (no probability of binomial(10, 0.4) passes 0.251),
// PoissonPDF(2.5;3) 0.388, GeoPDF(0;0.5) 1 and GeoPDF(0.5;0.5) 0.707. A
// scale or shape that is not above 0, a count that is not whole and a
// first success before the first trial are refused. Inside the domain, by
// hand: 3^2 e^-3 / 2 = 0.22404180765538770...(mpmath), 0.5^2 = 0.25, and
// at the edge x = 0 with shape 1 the density is 1/theta = 0.5.
TEST_F(StatisticsDataAppTest, ADensityOutsideItsDomainIsRefused) {
    start();
    struct Case {
        const char* row;
        const char* arguments;
        const char* shown;
    } cases[] = {
        {"[Gamma PDF]", "2;3;-1)", "Invalid parameter(s)"},   {"[Gamma PDF]", "2;3;0)", "Invalid parameter(s)"},
        {"[Gamma PDF]", "2;0;1)", "Invalid parameter(s)"},    {"[Gamma PDF]", "0;1;2)", "= 0.5"},
        {"[Binomial PDF]", "2.5;10;0.4)", "Invalid parameter(s)"},
        {"[Binomial PDF]", "2;10.5;0.4)", "Invalid parameter(s)"},
        {"[Poisson PDF]", "2.5;3)", "Invalid parameter(s)"},  {"[Poisson PDF]", "2;3)", "= 0.2240418076553877"},
        {"[Geometric PDF]", "0;0.5)", "Invalid parameter(s)"}, {"[Geometric PDF]", "0.5;0.5)", "Invalid parameter(s)"},
        {"[Geometric PDF]", "1;0)", "Invalid parameter(s)"},  {"[Geometric PDF]", "2;0.5)", "= 0.25"},
    };
    for (const Case& c : cases) {
        const std::string shown = worked({"[dist]", c.row, c.arguments});
        EXPECT_EQ(shown.substr(0, std::string(c.shown).size()), c.shown) << c.row << " " << c.arguments << ": " << shown;
    }
}

// Fault: the geometric mean of negative values said "Infinite result"
// (-2, -2, -2; -8, 1, 1): nothing is infinite. It is the real root of the
// product where there is one: by hand the cube root of -8 is -2 for both,
// (-2)(-8) = 16 has the square root 4, and (-2)(8) = -16 has no real square
// root.
TEST_F(StatisticsDataAppTest, TheGeometricMeanOfNegativeValuesIsTheRealRoot) {
    start();
    typeDataSet({"-2", "-2", "-2"});
    EXPECT_EQ(worked({"[gm]"}), "= -2");
    typeDataSet({"-8", "1", "1"});
    EXPECT_EQ(worked({"[gm]"}), "= -2");
    typeDataSet({"-2", "-8"});
    EXPECT_EQ(worked({"[gm]"}), "= 4");
    typeDataSet({"-2", "8"});
    EXPECT_EQ(worked({"[gm]"}), "(Square) root error");
}

// Fault: the spread of equal values was not 0 (7.2 three times: σ showed
// 5.7149369564113749111E-101), as the mean's rounding left a trace in every
// deviation. Equal values have no spread: σ, s, avd, dsq and dsq/n are 0.
TEST_F(StatisticsDataAppTest, EqualValuesHaveNoSpread) {
    start();
    const std::vector<std::vector<std::string>> sets = {
        {"7.2", "7.2", "7.2"}, {"0.1", "0.1"}, std::vector<std::string>(500, "0.001"), {"62.4802", "62.4802", "62.4802", "62.4802", "62.4802"}};
    for (const auto& values : sets) {
        SCOPED_TRACE(values.front() + " x " + std::to_string(values.size()));
        typeDataSet(values);
        for (const char* key : {"[\u03C3]", "[s]", "[avd]", "[dsq]"}) EXPECT_EQ(worked({key}), "= 0") << key;
        EXPECT_EQ(worked({"[dsq]", "/", "[n]"}), "= 0");
        EXPECT_EQ(worked({"[x\u0304]"}), "= " + values.front());
    }
}

// Fault: the geometric mean formed the whole product first: the values 1 to
// 9,999 gave an overflow error, 500 values 1e10 "Overflow error", and 500
// values 1e-11 showed 0 with no word. It comes from the mean of the
// logarithms. By mpmath at 40 digits: exp(sum ln k / 9999) =
// 3680.459284430325000883900668848...; 1e10 and 1e-11 as they are; the
// product of 2, 8 and 3 has the cube root 3.63424118566427931778...
TEST_F(StatisticsDataAppTest, TheGeometricMeanComesFromTheMeanOfTheLogarithms) {
    start();
    std::vector<std::string> values;
    for (int k = 1; k <= 9999; ++k) values.push_back(std::to_string(k));
    pasteDataSet(values, "n: 9999");
    EXPECT_EQ(worked({"[gm]"}), "= 3,680.4592844303250009");
    pasteDataSet(std::vector<std::string>(500, "1e10"), "n: 500");
    EXPECT_EQ(worked({"[gm]"}), "= 10,000,000,000");
    pasteDataSet(std::vector<std::string>(500, "1e-11"), "n: 500");
    EXPECT_EQ(worked({"[gm]"}), "= 0.00000000001");
    typeDataSet({"2", "8", "3"});
    EXPECT_EQ(worked({"[gm]"}), "= 3.6342411856642793178");
}

// Fault: sums far below their terms showed wrong digits: {1e-100, 1,
// 1e-100, -1} three thousand times summed to 6.000683804232E-97, and the
// four values alone to 2.00022793474398121888E-100. Every sum is rounded
// once from the exact one: by fractions, 6E-97 and 2E-100, the mean 5E-101
// and 5E-101; the sum of squares of the four, 2 + 2E-200, shows 2.
TEST_F(StatisticsDataAppTest, SumsFarBelowTheirTermsShowTheirOwnDigits) {
    start();
    typeDataSet({"1e-100", "1", "1e-100", "-1"});
    EXPECT_EQ(worked({"[\u03A3x]"}), "= 2E-100");
    EXPECT_EQ(worked({"[x\u0304]"}), "= 5E-101");
    EXPECT_EQ(worked({"[\u03A3x\u00B2]"}), "= 2");
    std::vector<std::string> values;
    for (int i = 0; i < 3000; ++i) values.insert(values.end(), {"1e-100", "1", "1e-100", "-1"});
    pasteDataSet(values, "n: 12000");
    EXPECT_EQ(worked({"[\u03A3x]"}), "= 6E-97");
    EXPECT_EQ(worked({"[x\u0304]"}), "= 5E-101");
}

// Fault: after the data set was emptied (DATA, 5, Tab, AC, back) the mean,
// min, σ and s said "Division error". They say that the data set is empty,
// in the user's language; n and Σx are 0 as before.
TEST_F(StatisticsDataAppTest, StatisticsOfAnEmptiedDataSetSayItIsEmpty) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        const bool german = std::string(language) == "German";
        if (german) startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(language);
        start();
        tapKeyCode(page().keyboard(), KeyStatData);
        settle();
        ASSERT_TRUE(page().isDataEditorShown());
        typeKeys("5");
        host->pressKey(ui::Key::Tab);
        host->advance(0.05);
        EXPECT_EQ(shownCount(), "n: 1");
        pad({KeyClear});
        EXPECT_EQ(shownCount(), "n: 0");
        ui::View* back = barBackControl();
        ASSERT_NE(back, nullptr);
        host->tap(back);
        settle();
        const std::string empty = german ? "Der Datensatz ist leer" : "The data set is empty";
        for (const char* key : {"[x\u0304]", "[min]", "[\u03C3]", "[s]", "[max]", "[med]", "[avd]", "[gm]"})
            EXPECT_EQ(worked({key}), empty) << key;
        EXPECT_EQ(worked({"[n]"}), "= 0");
        EXPECT_EQ(worked({"[\u03A3x]"}), "= 0");
        // One value: the sample's deviation divides by n - 1 = 0.
        typeDataSet({"5"});
        EXPECT_EQ(worked({"[s]"}), german ? "Divisionsfehler" : "Division error");
    }
}

// Fault: a first start, with no data set ever typed, answered the mean with
// "No list available" while an emptied data set answers "The data set is
// empty": the same empty page had two words. A data set never typed is an
// empty one, in both languages, and n and Σx are 0 as after an emptying.
TEST_F(StatisticsDataAppTest, AFirstStartsDataSetIsEmptyInTheSameWords) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        const bool german = std::string(language) == "German";
        if (german) startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(language);
        start();
        ASSERT_FALSE(foundation::fileExists(dataFile()));
        const std::string empty = german ? "Der Datensatz ist leer" : "The data set is empty";
        for (const char* key : {"[x\u0304]", "[min]", "[\u03C3]", "[s]", "[max]", "[med]", "[avd]", "[gm]"})
            EXPECT_EQ(worked({key}), empty) << key;
        EXPECT_EQ(worked({"[n]"}), "= 0");
        EXPECT_EQ(worked({"[\u03A3x]"}), "= 0");
    }
}

// Fault: a data file of an older version, which wrote every value that is
// not whole with eight decimals, showed its values untrimmed ("1.50000000").
// They show as that version showed them: 1.5, 4, -0.25, 0 and -0.
TEST_F(StatisticsDataAppTest, AnOlderVersionsDataFileShowsItsValuesTrimmed) {
    foundation::createDirectories(home.str() + "/Documents");
    ASSERT_TRUE(foundation::writeFileAtomically(
        dataFile(), std::string("5\r\n1.50000000 4 -0.25000000 0.00000000 -0.00000000 \r\n")));
    start();
    openEditor();
    EXPECT_TRUE(editorShows("1.5\n4\n-0.25\n0\n-0\n", "n: 5"));
    leaveByBack();
    EXPECT_EQ(statistic("\u03A3x"), "= 5.25");
}

}  // namespace

// Mended: the count label is as wide as the key under it and shrank "n: 130"
// only to that width, so its ends stood past the key's face. The count's
// drawn text lies on the face of the key under it, in both languages and on
// both heights, up to the most values the editor keeps.
TEST_F(StatisticsDataAppTest, TheCountStaysOnTheFaceOfItsKey) {
    inEnglishShortAndGermanTall([&] {
        start();
        openEditor();
        std::string values;
        for (int i = 1; i <= 130; ++i) values += std::to_string(i) + "\n";
        paste(values);
        settle();
        ASSERT_EQ(shownCount(), "n: 130");
        // The key under the count, and the count's text as drawn. The key's
        // picture draws its face from 1 point inside its cell, with rounded
        // ends: the text keeps 4 points inside the face.
        host->snapshot();
        auto* count = dynamic_cast<ui::Label*>(findShownView(host->window(), [](ui::View& view) {
            return dynamic_cast<ui::Label*>(&view) && view.accessibilityLabel().rfind("n: ", 0) == 0;
        }));
        ASSERT_NE(count, nullptr);
        const ui::Rect label = count->convertRect(count->bounds(), nullptr);
        ui::View* key = findShownView(*page().dataEditor()->keyboard(), [&](ui::View& view) {
            if (&view == page().dataEditor()->keyboard() || view.superview() != page().dataEditor()->keyboard()) return false;
            const ui::Rect r = view.convertRect(view.bounds(), nullptr);
            return r.contains(label.center());
        });
        ASSERT_NE(key, nullptr);
        const ui::Rect face = key->convertRect(key->bounds(), nullptr).insetBy(1 + 4, 0);
        const ui::Label::DisplayLayout drawn = count->displayLayout();
        ASSERT_EQ(drawn.block.lines.size(), 1u);
        EXPECT_EQ(drawn.block.lines[0], "n: 130");
        EXPECT_GE(drawn.font.size, 11);  // still read at a glance
        const ui::Rect text = count->convertRect(drawn.textRect, nullptr);
        EXPECT_GE(text.minX(), face.minX()) << "the key's face starts at " << face.minX() - 4;
        EXPECT_LE(text.maxX(), face.maxX()) << "the key's face ends at " << face.maxX() + 4;
    });
}

// Mended: the editor, opened before a switch of language on the settings
// page and opened again after it, kept the separator key's name in the
// language it was made in ("Enter" on a German screen, "Neue Zeile" on an
// English one), where a fresh start in the new language shows the new
// word. The words are the packs' own for the line separator.
TEST_F(StatisticsDataAppTest, TheSeparatorKeysNameFollowsALanguageChosenMeanwhile) {
    struct Switch {
        const char* before;  // the language row's name before the switch
        const char* after;
        const char* wordBefore;
        const char* wordAfter;
    };
    const Switch switches[] = {{"English", "Deutsch", "Enter", "Neue Zeile"}, {"Deutsch", "English", "Neue Zeile", "Enter"}};
    for (const Switch& s : switches) {
        SCOPED_TRACE(std::string(s.before) + " -> " + s.after);
        if (&s != &switches[0]) startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(std::string(s.before) == "Deutsch" ? "German" : "English");
        start();
        openEditor();
        ASSERT_EQ(separatorNameShown(), s.wordBefore);
        leaveByBack();
        openMenu();
        ASSERT_TRUE(tapLabelled(std::string(s.before) == "Deutsch" ? "Einstellungen" : "Settings"));
        host->advance(0.5);
        switchLanguageOnSettingsPage(s.before, s.after);
        if (HasFatalFailure()) return;
        ASSERT_EQ(CurrentModuleId, kModuleStatistics);
        openEditor();
        EXPECT_EQ(separatorNameShown(), s.wordAfter);
    }
}

// Alt+Left, the desktop's back key, leaves the data editor as its back
// control does, whatever ended the values typed (a blank, ";", Tab): the
// same screen after it, the same file, and the keys typed next (3;4 and
// Tab) reach the statistics page alike. After 1 and a blank the 6 starts the
// second value, tapped or typed, also when the tap comes before the typed
// keys were taken (one turn of the run loop): 1 and 6, n: 2 (by hand).
TEST_F(StatisticsDataAppTest, AltLeftLeavesAsBackDoesAndATapAfterATypedKeyLands) {
    const auto windowShown = [this] {
        host->window().renderFrame();
        return host::DescribeViewTree(host->window());
    };
    std::string byBack, byKey;
    for (const bool altLeft : {false, true}) {
        SCOPED_TRACE(altLeft ? "Alt+Left" : "the back control");
        startOverInAnEmptyHome();
        start();
        openEditor();
        typeKeys("1;2");
        host->pressKey(ui::Key::Tab);
        host->advance(0.1);
        typeKeys("5 ");
        if (altLeft) {
            host->pressKey(ui::Key::Left, ui::kModAlt);
            settle();
        } else {
            leaveByBack();
        }
        EXPECT_FALSE(page().isDataEditorShown());
        EXPECT_EQ(dataFileText(), "3\r\n1 2 5 \r\n");
        typeKeys("3;4");
        host->pressKey(ui::Key::Tab);
        settle();
        (altLeft ? byKey : byBack) = windowShown();
    }
    EXPECT_EQ(byKey, byBack);

    openEditor();
    for (const bool tapped : {false, true})
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(std::string(tapped ? "6 tapped" : "6 typed") + (atOnce ? " at once" : ""));
            pad({KeyClear});
            // At once: as the window takes the events waiting together, the
            // run loop not turning between them.
            if (atOnce) {
                host->window().sendText("1");
                host->window().sendText(" ");
            } else {
                host->typeText("1");
                host->typeText(" ");
                host->advance(0.05);
            }
            const ui::View* six = page().dataEditor()->keyboard()->keyViewHasKeyCode(6).front();
            if (tapped && atOnce) {
                // As the window takes the events waiting in one go: the tap
                // before the typed keys have arrived.
                const ui::Point p = six->convertRect(six->bounds(), nullptr).center();
                host->window().sendTouch(0, ui::TouchPhase::Began, p, host->now());
                host->window().sendTouch(0, ui::TouchPhase::Ended, p, host->now());
            } else if (tapped) {
                ASSERT_TRUE(host->tap(six));
            } else if (atOnce) {
                host->window().sendText("6");
            } else {
                host->typeText("6");
            }
            host->advance(0.1);
            EXPECT_TRUE(editorShows("1\n6", "n: 2"));
        }

    // Fault: with the separator list open (the pad's separator key, which
    // shows the separator's name, opens it) a typed 6 vanished without a
    // word, and Alt+Left did nothing while a tap on the back control closed
    // the list. The list in front takes the keys: a typed key, Backspace and
    // Return are refused with its word and change nothing beneath; Alt+Left
    // does what a tap on the back control does then (the list closes, the
    // editor stays), and again leaves the editor; Escape closes the list.
    const auto listShown = [this] {
        return page().dataEditor()->spacePopover() && page().dataEditor()->spacePopover()->isPopoverVisible();
    };
    const auto listsWord = [this] {
        return findShownView(host->window(), [](ui::View& v) {
                   return dynamic_cast<ui::Label*>(&v) &&
                          v.accessibilityLabel() ==
                              "No key is taken while this is open: tap a choice, or Escape closes it.";
               }) != nullptr;
    };
    const auto openList = [&] {
        pad({KeyClear});
        typeKeys("1 ");
        ASSERT_FALSE(listShown()) << "a typed blank ends the value; it opens no list";
        pad({KeySpace});
        settle();
        ASSERT_TRUE(listShown());
        ASSERT_FALSE(listsWord());
    };
    for (const auto& [name, key] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"6", [this] { typeKeys("6"); }},
             {"Backspace", [this] { host->pressKey(ui::Key::Backspace); }},
             {"Return", [this] { host->pressKey(ui::Key::Return); }}}) {
        SCOPED_TRACE("typed under the list: " + name);
        openList();
        if (HasFatalFailure()) return;
        key();
        settle();
        EXPECT_TRUE(listShown());
        EXPECT_TRUE(listsWord());
        EXPECT_TRUE(editorShows("1\n", "n: 1"));
        host->pressKey(ui::Key::Escape);
        settle();
        EXPECT_FALSE(listShown());
        EXPECT_TRUE(page().isDataEditorShown());
        typeKeys("6");
        settle();
        EXPECT_TRUE(editorShows("1\n6", "n: 2"));
    }
    std::string byBackTap, byAltLeft;
    for (const bool altLeft : {false, true}) {
        SCOPED_TRACE(altLeft ? "Alt+Left over the list" : "the back control tapped over the list");
        openList();
        if (HasFatalFailure()) return;
        if (altLeft) {
            host->pressKey(ui::Key::Left, ui::kModAlt);
        } else {
            ui::View* back = barBackControl();
            ASSERT_NE(back, nullptr);
            host->tap(back);
        }
        settle();
        EXPECT_FALSE(listShown());
        EXPECT_TRUE(page().isDataEditorShown());
        (altLeft ? byAltLeft : byBackTap) = windowShown();
    }
    EXPECT_EQ(byAltLeft, byBackTap);
    host->pressKey(ui::Key::Left, ui::kModAlt);
    settle();
    EXPECT_FALSE(page().isDataEditorShown());
}
