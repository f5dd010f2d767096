// A typed line means one thing on every page that works one out: typed as
// the window delivers keys (one text event a character), a sign the desktop
// keyboard has no key for tapped on the pad, and read from what the page
// shows (the dump). Expected values are worked by hand in each case's
// comment, or come from Python's mpmath (the call is given).
#include "typed_keys_support.h"

#include "calculators/statistics_page.h"
#include "graph/draw_graph_view.h"
#include "graph/graph_controller.h"
#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "pad_lines.h"
#include "ui/label.h"
#include "ui/pasteboard.h"

namespace {

class TypedLineReadingAppTest : public TypedKeysFixture {
protected:
    void padKey(ZRKeyboard* pad, int code) { TapPadKey(*host, *pad, code); }
    // `text` typed on the calculator page `module` in expression input
    // after its clear (Escape), worked with Return: the result line shown.
    std::string typedOn(int module, const std::string& text) {
        open(module);
        pickInputMode("STR - String");
        host->pressKey(ui::Key::Escape);
        ZRScientificController* page =
            module == kModuleBasic ? pager().basicController() : pager().scientificController();
        TypeLineOnPad(*host, *page->keyboard(), text + "\n");
        host->advance(0.1);
        return result();
    }
    struct Line {
        const char* typed;
        const char* shown;
    };
    // Each line typed on the scientific page, and on the basic page as
    // well where `basicToo`.
    void expectLines(const std::vector<Line>& lines, bool basicToo = true) {
        for (int module : {kModuleScientific, kModuleBasic}) {
            if (module == kModuleBasic && !basicToo) continue;
            for (const Line& line : lines)
                EXPECT_EQ(typedOn(module, line.typed), line.shown)
                    << line.typed << (module == kModuleBasic ? " (basic)" : " (scientific)");
        }
    }
};

}  // namespace

// Issue: the basic page in expression input read 200 + 5% as 200.05 and
// refused 2 sin(90), which the scientific page reads as 210 and 2. Both
// pages read a line alike (by hand: 200 x 1.05; 2 x sin 90 in DEG).
TEST_F(TypedLineReadingAppTest, TheBasicPageReadsALineAsTheScientificPageDoes) {
    startIn(1);
    expectLines({{"200 + 5%", "210"}, {"2 sin(90)", "2"}, {"2 sin 90", "2"}, {"100 - 20%", "80"}});
}

// Fault: the percent-of-a-sum rule overrode precedence: 100 - 20% * 100
// gave 8000 and 100 + 20% * 100 12000. b% is a share of the sum's first
// operand only where it is the whole second operand; elsewhere the product
// (and the power, the factorial) binds first. By hand: 100 - 20, 100 + 20,
// 100 + 0.2^2 = 100.04, 1 - 0.2 x 100 = -19, and 200 x 1.05 - 1 = 209;
// mpmath: 100 + gamma(1.2) = 100.91816874239976061 (0.2! = gamma(1.2)).
TEST_F(TypedLineReadingAppTest, APercentOfASumKeepsThePrecedenceOfOperators) {
    startIn(1);
    expectLines({
        {"100 - 20% * 100", "80"},
        {"100 + 20% * 100", "120"},
        {"100+20%^2", "100.04"},
        {"1-20%*100", "-19"},
        {"200+5%-1", "209"},
        {"100+20%!", "100.91816874239976061"},
        {"100+20%", "120"},
    });
}

// Fault: a minus at the start of a line before mod, the percent change or
// shr was applied to the result: -7 mod 3 gave -1, -21 mod (-9) 6, -20∆%10
// 0.5 and -8 shr 1 -4. The sign belongs to its operand, as after an
// operator; only a power takes it after (-3^2 is -9). By hand: floored
// remainders -7 = -3 x 3 + 2 and -21 = 2 x (-9) - 3; (10 - (-20)) / (-20) =
// -1.5; -8 in 32-bit words is FFFFFFF8, and FFFFFFF8 shr 1 = 7FFFFFFC =
// 2147483644.
TEST_F(TypedLineReadingAppTest, ALeadingMinusIsTheSignOfItsOperand) {
    startIn(1);
    expectLines({
        {"-7 mod 3", "2"},
        {"(-7) mod 3", "2"},
        {"1*-7 mod 3", "2"},
        {"(-7 mod 3)", "2"},
        {"-21 mod (-9)", "-3"},
        {"-3^2", "-9"},
        {"-3!", "-6"},
    });
    expectLines({{"-20\xE2\x88\x86%10", "-1.5"}, {"10\xE2\x88\x86%-5", "-1.5"}, {"-8 shr 1", "2,147,483,644"}},
                false);
}

// Fault: a number ending in its point was refused at the end of a line and
// before ")", ";" or "!" (sin(30.), 5.) and taken before an operator
// (5.+1 = 6). One rule: 5. is 5 wherever it stands; a point needs a digit
// beside it. By hand: sin 30 = 0.5, 5! = 120, gcd(5, 15) = 5.
TEST_F(TypedLineReadingAppTest, ANumberMayEndInItsPointWhereverItStands) {
    startIn(1);
    expectLines({
        {"sin(30.)", "0.5"},
        {"5.", "5"},
        {"5.+1", "6"},
        {"5.!", "120"},
        {"gcd(5.;15)", "5"},
        {"1+.", "Syntax error"},
        {"1.2.", "Syntax error"},
    });
}

// Fault: NAND, NOR, RTL and RTR in capitals were refused while AND, OR and
// MOD were taken, and on the statistics page holding eight values NAND(3)
// showed 8. A word is one in either case, and an operator written as a
// function is refused. By hand in 32-bit words: NOT(12 AND 10) = 2^32 - 1 -
// 8 = 4294967287, NOT(12 OR 10) = 4294967281, 1 rotated left 2,
// right 2^31.
TEST_F(TypedLineReadingAppTest, OperatorWordsInCapitalsAreTheirOperators) {
    startIn(1);
    expectLines({
        {"12 NAND 10", "4,294,967,287"},
        {"12 NOR 10", "4,294,967,281"},
        {"1 RTL 1", "2"},
        {"1 RTR 1", "2,147,483,648"},
        {"12 nand 10", "4,294,967,287"},
        {"RTL(3)", "Syntax error"},
    },
                false);
    open(kModuleStatistics);
    ZRStatisticsController& statistics = *pager().statisticsController();
    padKey(statistics.keyboard(), KeyCode::KeyStatData);
    settle();
    padKey(statistics.dataEditor()->keyboard(), KeyCode::KeyClear);
    typeKeys("1 2 3 4 5 6 7 8");
    host->pressKey(ui::Key::Escape);
    settle();
    ASSERT_FALSE(statistics.isDataEditorShown());
    for (const char* text : {"NAND(3)", "NOR(3)"}) {
        host->pressKey(ui::Key::Escape);
        typeKeys(std::string(text) + "\n");
        EXPECT_EQ(result(), "Syntax error") << text;
    }
    host->pressKey(ui::Key::Escape);
    typeKeys("N(X)\n");
    EXPECT_EQ(result(), "8");
}

// Fault: 2 iexp 3 showed 2000i (i times 2 exp 3). iexp, the standard keys'
// name of the EXP key, is x 10^y as exp is: 2000, and 0.002 for 2 iexp -3.
TEST_F(TypedLineReadingAppTest, IexpIsTheExponentKeysOperator) {
    startIn(1);
    expectLines({{"2 iexp 3", "2,000"}, {"2iexp-3", "0.002"}, {"2 exp 3", "2,000"}});
}

// Fault: a typed π was refused ("“π” is no key of this page") on the
// scientific page, which has a π key. It is that key, in expression and
// standard input. mpmath: 2*pi = 6.28318530717958647692...
TEST_F(TypedLineReadingAppTest, ATypedPiIsThePiKey) {
    startIn(1);
    EXPECT_EQ(typedOn(kModuleScientific, "2\xCF\x80"), "6.2831853071795864769");
    EXPECT_FALSE(refusalShown()) << typingLine();
    EXPECT_EQ(expression(), "2pi");
    pickInputMode("STD - Standard");
    host->pressKey(ui::Key::Escape);
    typeKeys("2*\xCF\x80\n");
    EXPECT_FALSE(refusalShown()) << typingLine();
    EXPECT_EQ(standardNumber(), "6.2831853071795864769");
}

// Fault: the graph's pad keys leave their bracket open (sin, x gives
// "sin(x") and DRAW said "Syntax error", where the scientific page closes
// open brackets at "=". The graph reads its lines as every page does.
TEST_F(TypedLineReadingAppTest, TheGraphClosesTheBracketsItsKeysLeaveOpen) {
    startIn(1);
    open(kModuleGraph);
    ZRGraphController& graph = *pager().graphController();
    const std::vector<std::vector<int>> inputs = {
        {KeyCode::KeySin, KeyCode::KeyVariableX},
        {KeyCode::KeyRoot, KeyCode::KeyVariableX},
        {KeyCode::KeyOpenParen, KeyCode::KeyVariableX, KeyCode::KeyPlus, 1},
    };
    for (size_t k = 0; k < inputs.size(); ++k) {
        MyLedViewLite& input = *graph.input(static_cast<int>(k));
        host->tap(input.convertRect(input.bounds(), nullptr).center());
        host->advance(0.3);
        padKey(graph.keyboard(), KeyCode::KeyClear);
        for (int code : inputs[k]) padKey(graph.keyboard(), code);
    }
    EXPECT_EQ(graph.input(0)->accessibilityValue(), "sin(x");
    ASSERT_TRUE(tapLabelled("DRAW"));
    ASSERT_NE(graph.plotView(), nullptr);
    const std::string plot = host::DescribeViewTree(*graph.plotView());
    EXPECT_EQ(plot.find("cannot be read"), std::string::npos) << plot;
}

// Found by the class test of the pages that read a line: a call of a
// function of several arguments with no value on the graph (a density
// outside its domain, one given too few arguments) was named "Syntax error".
// The plot names the engine's own word, and a call with its value plots.
TEST_F(TypedLineReadingAppTest, TheGraphNamesWhyACallHasNoValue) {
    startIn(1);
    open(kModuleGraph);
    ZRGraphController& graph = *pager().graphController();
    const char* lines[] = {"PoissonPDF(2;-1)", "gcd(12)", "fib(10)+x"};
    for (int k = 0; k < 3; ++k) {
        MyLedViewLite& input = *graph.input(k);
        host->tap(input.convertRect(input.bounds(), nullptr).center());
        host->advance(0.3);
        padKey(graph.keyboard(), KeyCode::KeyClear);
        typeKeys(lines[k]);
    }
    padKey(graph.keyboard(), KeyCode::KeyDrawGraph);
    settle();
    ASSERT_NE(graph.plotView(), nullptr);
    ASSERT_NE(graph.plotView()->messageLabel(), nullptr);
    EXPECT_EQ(graph.plotView()->messageLabel()->text(),
              "Function 1 cannot be read: Invalid parameter(s)\nFunction 2 cannot be read: Syntax error");
}

// Fault: after "=" an operator went on with the line, not the result: 2+3 =
// showed 5, then x 4 = gave 14 (the line 2+3x4). An operator, a power or a
// postfix after a result goes on from the value shown, as Ans (by hand: 5 x
// 4 = 20, 5^2 = 25, 5! = 120, 5 + 1 = 6); ")" belongs to the line and goes
// on with it ((2+3 = ) x 4 = is (2+3) x 4 = 20), and after a message in
// place of a value the line stays to be put right (1/0 = + 1 = still
// divides by zero).
TEST_F(TypedLineReadingAppTest, AnOperatorAfterEqualsGoesOnFromTheResult) {
    startIn(1);
    for (int module : {kModuleScientific, kModuleBasic}) {
        SCOPED_TRACE(module == kModuleBasic ? "basic" : "scientific");
        struct Case {
            const char* first;
            const char* then;
            const char* shown;
        };
        const Case cases[] = {
            {"2+3", "*4", "20"},  {"2+3", "^2", "25"}, {"2+3", "!", "120"},    {"2+3", "+1", "6"},
            {"(2+3", ")*4", "20"}, {"1/0", "+1", "Division error"}, {"2+3", "%", "0.05"},
        };
        for (const Case& c : cases) {
            ASSERT_NE(typedOn(module, c.first), "");
            typeKeys(std::string(c.then) + "\n");
            EXPECT_EQ(result(), c.shown) << c.first << " = " << c.then << " = : " << expression();
        }
    }
}

// Fault: the equation solver's roots, copied (one a line) and pasted on the
// scientific page, gave the line 0.5⏎1 and "Syntax error". A line takes the
// first line of a paste, and says so over the pad. 2x^2 - 3x + 1 = (2x - 1)
// (x - 1): the roots 0.5 and 1.
TEST_F(TypedLineReadingAppTest, PastedRootsGiveTheirFirstLineWithAWord) {
    inEnglishShortAndGermanTall([this] {
        const bool german = screen == ui::ScreenHeight::Phone568;
        startIn(1);
        open(kModuleEquationSolver);
        host->pressKey(ui::Key::Escape);
        typeKeys("2 -3 1\n");
        host->pressKey(ui::Key::Copy, ui::kModControl);
        host->advance(0.1);
        ASSERT_EQ(ui::Pasteboard::general().string().value_or(""), "0.5\n1");
        open(kModuleScientific);
        host->pressKey(ui::Key::Escape);
        host->pressKey(ui::Key::Paste, ui::kModControl);
        host->advance(0.1);
        EXPECT_EQ(expression(), "0.5");
        EXPECT_EQ(typingLine(), german ? "Der eingef\u00FCgte Text hat 2 Zeilen: Die erste wurde eingef\u00FCgt"
                                       : "The paste holds 2 lines: its first was pasted");
        writeSnapshotFile(german ? "paste-first-line-de-568.png" : "paste-first-line-en-480.png");
        typeKeys("*2\n");
        EXPECT_EQ(result(), "1");
    });
}

// The forms an outside mutation run found no test typed, each typed on the
// expression line (by hand: gcd(12, 18, 4) = 2, lcm(2, 3, 5) = 30, 2 sin
// 0.5 degrees and 2 ln 0.5 from mpmath: sin(radians(0.5)) =
// 0.0087265354983739349649..., 2*log(0.5) = -1.3862943611198906188...;
// 2 x -(lg 100) = -4; 1E+2% = 1; 200 (1 + 250) = 50200; 200 (1 + 6/100) =
// 212; mpmath: npdf(-1, 0, 1) = 0.24197072451914334980...; a density of a
// negative variance has no value).
TEST_F(TypedLineReadingAppTest, FormsNoTestTypedBefore) {
    startIn(1);
    expectLines({
        {"gcd(12;18;4)", "2"},
        {"lcm(2;3;5)", "30"},
        {"sin .5", "0.008726535498373935"},
        {"2 ln .5", "-1.3862943611198906188"},
        {"2*-lg 100", "-4"},
        {"1E+2%", "1"},
        {"200+2.5E+4%", "50,200"},
        {"200+3!%", "212"},
        {"GausPDF(-1;0;1)", "0.2419707245191433498"},
        {"RayPDF(1;-1)", "Invalid parameter(s)"},
    },
                false);
}

// What a key does after "=" in standard and RPN input, as the rules write it
// (docs/calculation-rules.md, After "="), worked by hand: 2 + 3 = x 4 = is
// 20, x² of the result 25, "=" again repeats + 3 (8), (−) gives -5 and a
// digit starts anew (7); in RPN 2 ENTER 3 + 4 x leaves 20.
TEST_F(TypedLineReadingAppTest, AfterEqualsStandardAndRpnInputGoOnFromTheResult) {
    startIn(1);
    open(kModuleScientific);
    pickInputMode("STD - Standard");
    struct Case {
        const char* then;  // typed after 2+3=, or a pad key's code
        int code;
        const char* shown;
    };
    const Case cases[] = {{"*4\n", -1, "20"}, {"", KeyCode::KeySquare, "25"}, {"=", -1, "8"},
                          {"", KeyCode::KeyNegative, "-5"}, {"7\n", -1, "7"}};
    for (const Case& c : cases) {
        host->pressKey(ui::Key::Escape);
        typeKeys("2+3=");
        ASSERT_EQ(standardNumber(), "5");
        typeKeys(c.then);
        if (c.code >= 0) padKey(pager().scientificController()->keyboard(), c.code);
        EXPECT_EQ(standardNumber(), c.shown) << c.then << c.code;
    }
    pickInputMode("RPN");
    host->pressKey(ui::Key::Escape);
    typeKeys("2\n3+4*");
    const std::string stack = shown("UILEDRPNView");
    EXPECT_EQ(stack.substr(stack.rfind('\n') + 1), "1: 20") << stack;
}

// Fault: Ans typed a key at a time gave "Syntax error" on the scientific and
// basic pages in expression input, where 6 x 7 = Ans + 1 = is 43 with the
// pad's Ans key. Spelt out, in either case, it is that key: each line typed
// after 6 x 7 = shows what the same line with the pad's Ans key shows, and
// the value worked by hand (42 + 1, 2 x 42, 42 / 6, 42^2, sin 42 degrees
// from mpmath: sin(radians(42)) = 0.669130606358858213826..., which the line
// writes in its twenty places as 0.6691306063588582138).
TEST_F(TypedLineReadingAppTest, TypedAnsIsThePadsAnsKey) {
    startIn(1);
    struct Case {
        const char* typed;
        const char* tapped;  // the same line with the pad's Ans key
        const char* shown;
    };
    const Case cases[] = {
        {"Ans+1", "[ans]+1", "43"},  {"ans+1", "[ans]+1", "43"},      {"2Ans", "2[ans]", "84"},
        {"ANS/6", "[ans]/6", "7"},   {"Ans^2", "[ans]^2", "1,764"},
        {"sin Ans", "sin [ans]", "0.6691306063588582138"},
    };
    for (int module : {kModuleScientific, kModuleBasic}) {
        SCOPED_TRACE(module == kModuleBasic ? "basic" : "scientific");
        ZRScientificController* page =
            module == kModuleBasic ? pager().basicController() : pager().scientificController();
        for (const Case& c : cases) {
            ASSERT_EQ(typedOn(module, "6*7"), "42");
            typeKeys(std::string(c.typed) + "\n");
            EXPECT_FALSE(refusalShown()) << typingLine();
            EXPECT_EQ(result(), c.shown) << c.typed << " : " << expression();
            ASSERT_EQ(typedOn(module, "6*7"), "42");
            TypeLineOnPad(*host, *page->keyboard(), std::string(c.tapped) + "\n");
            EXPECT_EQ(result(), c.shown) << c.tapped << " : " << expression();
        }
    }
}
