// The compact expression editor: its keys, texts in and out, the decimal
// mark per output mode, limits, the visible part, touches and the arrow
// repeat on the virtual clock, Copy and Paste, the saved record and a
// corrupt-record corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "foundation/file_system.h"
#include "golden.h"
#include "graphics/text_metrics.h"
#include "host/headless_host.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard_test_support.h"
#include "qlib/qlib.h"
#include "shell/settings_store.h"
#include "ui/menu_controller.h"
#include "ui/button.h"
#include "ui/pasteboard.h"

using namespace KeyCode;

namespace {

#define TIMES "\xC3\x97"
#define DIVIDE "\xC3\xB7"
#define MINUS "\xE2\x88\x92"
#define MARK "\xC2\xB8"
#define ROOT "\xE2\x88\x9A("

using Objects = std::vector<std::string>;

class CompactEditorTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        editor = std::make_shared<MyLedViewLite>(ui::Rect(10, 40, 300, 36));
    }
    void outputMode(int mode) { SettingsDictionary->set(kSetting_OutputMode, mode); }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) editor->InputCommand(static_cast<unsigned>(c));
    }
    std::string engine() const {
        std::string out;
        editor->OutputParsedString(out);
        return out;
    }
    std::shared_ptr<MyLedViewLite> editor;
};

// What a key does, not what it inserts: every code the editor takes (found
// by trying each code, not from a list written here) shows on the display
// as the objects it put in, with the caret after them, and Backspace takes
// them back one at a time; codes it does not take change nothing. And keys
// typed as a user types them give an engine text the engine reads to the
// value of their meaning, worked by hand or by Python's mpmath
// (mp.e, mp.log(2), mp.sinh(1), mp.atanh(0.5), mp.pi/2, mp.fib(10)).
TEST_F(CompactEditorTest, KeysShowWhatTheyInsertAndTheEngineReadsTheirMeaning) {
    outputMode(1);
    int taken = 0, refused = 0;
    for (int code = 0; code < 300; ++code) {
        editor->Clear();
        editor->InputCommand(static_cast<unsigned>(code));
        const Objects objects = editor->objects();
        std::string joined;
        for (const std::string& o : objects) joined += o;
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(editor->GetRawInputString(), joined);
        EXPECT_EQ(editor->state().iCaretIndex, static_cast<int>(objects.size()));
        objects.empty() ? ++refused : ++taken;
        for (size_t left = objects.size(); left > 0; --left) {
            editor->InputCommand(KeyDelete);
            EXPECT_EQ(editor->objects().size(), left - 1);
        }
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);

    ZorvexCore engineCore;
    struct Case {
        std::vector<int> keys;
        double value;
    };
    const Case cases[] = {
        {{7, KeyDivide, 2}, 3.5},
        {{7, KeyMultiply, 2}, 14},
        {{7, KeyMinus, 2}, 5},
        {{7, KeyPlus, 2}, 9},
        {{KeyNegative, 3, KeyCloseParen, KeyPlus, 5}, 2},
        {{2, KeyPower, 1, 0}, 1024},
        {{3, KeySquare}, 9},
        {{2, KeyCube}, 8},
        {{5, KeyFactorial}, 120},
        {{1, 7, KeyMod, 5}, 2},
        {{KeyTenPower, 3}, 1000},
        {{KeyEPower, 1}, 2.7182818284590452354},
        {{3, KeyRoot, 2, 7, KeyCloseParen}, 3},
        {{KeySquareRoot, 1, 6, KeyCloseParen}, 4},
        {{KeyCubeRoot, 6, 4, KeyCloseParen}, 4},
        {{5, 0, KeyPercent}, 0.5},
        {{KeyGcd, 1, 2, KeySemicolon, 1, 8, KeyCloseParen}, 6},
        {{KeyLcm, 4, KeySemicolon, 6, KeyCloseParen}, 12},
        {{KeyFibonacci, 1, 0, KeyCloseParen}, 55},
        {{KeyLog10, 1, 0, 0, 0, KeyCloseParen}, 3},
        {{KeyLn, 2, KeyCloseParen}, 0.69314718055994530942},
        {{KeySinh, 1, KeyCloseParen}, 1.1752011936438014569},
        {{KeyAtanh, KeyPoint, 5, KeyCloseParen}, 0.5493061443340548457},
        {{KeyReciprocal, 4}, 0.25},
        {{KeyHalfPi}, 1.5707963267948966192},
        {{KeyPi}, 3.1415926535897932385},
        {{6, KeyAnd, 3}, 2},
        {{2, KeyExp, 3}, 2000},
        {{KeyOpenParen, 1, KeyPlus, 2, KeyCloseParen, KeyMultiply, 3}, 9},
        {{1, KeyPoint, 5, KeyMultiply, 2}, 3},
    };
    for (const Case& c : cases) {
        editor->Clear();
        for (int k : c.keys) editor->InputCommand(static_cast<unsigned>(k));
        const std::string text = engine();
        SCOPED_TRACE(editor->GetRawInputString() + " read as " + text);
        engineCore.ClearError();
        REG reg = engineCore.Calculate(text.c_str(), 0, 10);
        EXPECT_EQ(engineCore.GetError(), 0);
        char digits[128];
        qtoasc(&reg.dblVal, digits, 20);
        ZorvexCore::FreeRegister(&reg);
        EXPECT_NEAR(std::strtod(digits, nullptr), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
    }
}

TEST_F(CompactEditorTest, DecimalKeyFollowsOutputModeAndSolverMode) {
    struct Case {
        int mode;
        bool solver;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{0, false, MARK}, {1, false, MARK}, {2, false, MARK},
                                           {0, true, ","}, {1, true, "."}, {2, true, ","}}) {
        outputMode(c.mode);
        editor->Clear();
        editor->setM_bIsEquationSolverMode(c.solver);
        keys({1, KeyPoint, 5});
        EXPECT_EQ(editor->GetRawInputString(), std::string("1") + c.shown + "5") << c.mode << c.solver;
        if (!c.solver) {
            EXPECT_EQ(engine(), "1.5") << c.mode;
        }
    }
}

TEST_F(CompactEditorTest, EngineTextOfTypedKeys) {
    outputMode(0);
    struct Case {
        std::vector<int> keys;
        const char* engine;
    };
    const std::vector<Case> cases = {
        {{3, KeyRoot, 8, KeyCloseParen}, "RT(3;8)"},
        // Brackets left open close at the end, as on every page that reads a line.
        {{2, KeyOpenParen}, "2*()"},
        {{KeySin, KeyVariableX}, "sin(x)"},
        {{KeyRoot, 9, KeyCloseParen}, "RT(2;9)"},
        {{KeyAnswer, KeyMultiply, 2}, "[VRE]*2"},
        {{KeyPoint, 5}, "0.5"},
        {{1, 2, 3, 4, KeyPoint, 5, KeyPlus, KeySin, 3, KeyCloseParen}, "1234.5+sin(3)"},
        {{2, KeyVariableX, KeySquare}, "2*x^2"},
        {{5, KeyFactorial, KeyImaginary}, "5!*i"},
        {{5, KeyPercent, KeyCloseParen}, "5%)"},
        {{KeyIntegral, KeyVariableX, KeySemicolon, KeyVariableX, KeySemicolon, 0, KeySemicolon, 1, KeyCloseParen},
         "fnInt(x;x;0;1)"},
    };
    for (const Case& c : cases) {
        editor->Clear();
        for (int k : c.keys) editor->InputCommand(static_cast<unsigned>(k));
        EXPECT_EQ(engine(), c.engine);
    }
    editor->Clear();
    std::string untouched = "kept";
    editor->OutputParsedString(untouched);
    EXPECT_EQ(untouched, "kept");
}

TEST_F(CompactEditorTest, InsertedTextsKeepTheirDecimalPoints) {
    struct Case {
        int mode;
        const char* text;
        const char* shown;
        const char* engine;
    };
    const std::vector<Case> cases = {
        {0, "1234.5", "1234" MARK "5", "1234.5"},
        {2, "1234.5", "1234" MARK "5", "1234.5"},
        {1, "1234.5", "1234" MARK "5", "1234.5"},
        // names, powers and the answer token: the point is never dropped
        {0, "sin(1.5)", "sin(1" MARK "5)", "sin(1.5)"},
        {2, "2^0.5", "2^0" MARK "5", "2^0.5"},
        {0, "[VRE]*2.5", "[ans]" TIMES "2" MARK "5", "[VRE]*2.5"},
        {1, "sin(1.5)", "sin(1" MARK "5)", "sin(1.5)"},
        {0, "1-2/3*4", "1" MINUS "2" DIVIDE "3" TIMES "4", "1-2/3*4"},
        {0, "6.02E-23", "6" MARK "02E" MINUS "23", "6.02E-23"},
    };
    for (const Case& c : cases) {
        outputMode(c.mode);
        editor->InsertString(c.text, true);
        EXPECT_EQ(editor->GetRawInputString(), c.shown) << c.mode << " " << c.text;
        EXPECT_EQ(engine(), c.engine) << c.mode << " " << c.text;
        EXPECT_EQ(editor->objectCount(), static_cast<int>(editor->objects().size()));
    }
    outputMode(0);
    editor->InsertString("1234.5", true);
    EXPECT_EQ(editor->objects(), (Objects{"1", "2", "3", "4", MARK, "5"}));
}

// A script reads the editor as the screen shows it: the display's decimal
// mark is drawn as a comma, the minus as U+2212.
TEST_F(CompactEditorTest, ItsValueReadsAsTheScreenShowsIt) {
    const std::pair<int, const char*> cases[] = {
        {0, "6,67430E\u221211"},
        {2, "6,67430E\u221211"},
        {1, "6.67430E\u221211"},
    };
    for (const auto& [mode, shown] : cases) {
        outputMode(mode);
        editor->InsertString("6.67430E-11", true);
        EXPECT_EQ(editor->accessibilityValue(), shown) << mode;
    }
}

// A text typed in one output mode is the same number in every other: the
// editor keeps one decimal mark and draws it as the mode in use writes it.
TEST_F(CompactEditorTest, ATypedTextKeepsItsValueWhenTheOutputModeChanges) {
    struct Case {
        int typedIn;
        int readIn;
        const char* shown;
    };
    const Case cases[] = {{1, 0, "1,5\u00D7x"}, {1, 2, "1,5\u00D7x"}, {0, 1, "1.5\u00D7x"},
                          {2, 1, "1.5\u00D7x"}, {0, 2, "1,5\u00D7x"}, {1, 1, "1.5\u00D7x"}};
    for (const Case& c : cases) {
        outputMode(c.typedIn);
        editor->Clear();
        keys({1, KeyPoint, 5, KeyMultiply, KeyVariableX});
        outputMode(c.readIn);
        EXPECT_EQ(engine(), "1.5*x") << c.typedIn << " to " << c.readIn;
        EXPECT_EQ(editor->accessibilityValue(), c.shown) << c.typedIn << " to " << c.readIn;
        // the drawn mark takes its own width: the text is as wide as when typed there
        auto fresh = std::make_shared<MyLedViewLite>(ui::Rect(10, 40, 300, 36));
        fresh->InputCommand(1), fresh->InputCommand(KeyPoint), fresh->InputCommand(5);
        editor->updateVisiblePart();
        EXPECT_EQ(editor->state().arrObjWidthInPixel[1], fresh->state().arrObjWidthInPixel[1]);
    }
}

// A record kept in the USA mode by an older version holds a point: it is
// the decimal point in every mode.
TEST_F(CompactEditorTest, ARecordWithAPointReadsAsADecimalPointInEveryMode) {
    _RAW_EXPRESSION_INPUT record;
    record.text = u"2.5\u00D7x";
    record.lengths = {1, 1, 1, 1, 1};
    for (int mode : {0, 1, 2}) {
        outputMode(mode);
        editor->SetRawInputString(record);
        EXPECT_EQ(engine(), "2.5*x") << mode;
    }
}

TEST_F(CompactEditorTest, SolverTextsKeepSlashAndHyphen) {
    editor->setM_bIsEquationSolverMode(true);
    for (int mode : {0, 1, 2}) {
        outputMode(mode);
        editor->InsertString("1/2*x-3.5", true, "/-");
        EXPECT_EQ(editor->GetRawInputString(), "1/2" TIMES "x-3.5") << mode;
    }
    outputMode(0);
    editor->InsertString("3.5", true);
    EXPECT_EQ(editor->GetRawInputString(), "3,5");
}

TEST_F(CompactEditorTest, ClearFirstWithAnEmptyTextChangesNothing) {
    keys({1, 2});
    editor->InsertString("", true);
    EXPECT_EQ(editor->GetRawInputString(), "12");
    editor->setString("");
    EXPECT_EQ(editor->GetRawInputString(), "12");
    editor->setString("-3");
    EXPECT_EQ(editor->objects(), (Objects{"1", "2", MINUS, "3"}));
}

TEST_F(CompactEditorTest, DeleteAtTheEndAndInside) {
    keys({1, KeySin, 2, 3});
    editor->InputCommand(KeyDelete);  // caret at the end: the last object goes
    EXPECT_EQ(editor->objects(), (Objects{"1", "sin(", "2"}));
    EXPECT_EQ(editor->state().iCaretIndex, 3);
    keys({KeyCaretLeft, KeyCaretLeft});
    editor->InputCommand(KeyDelete);  // caret before "sin(": it goes, the caret stays
    EXPECT_EQ(editor->objects(), (Objects{"1", "2"}));
    EXPECT_EQ(editor->state().iCaretIndex, 1);
    EXPECT_EQ(editor->state().arrObjLoc, (std::vector<int>{0, 1}));
    editor->Clear();
    editor->InputCommand(KeyDelete);
    EXPECT_EQ(editor->objectCount(), 0);
}

TEST_F(CompactEditorTest, InsertObjectOutsideTheTextDoesNothing) {
    keys({1});
    EXPECT_FALSE(editor->InsertObject(5, "2"));
    EXPECT_FALSE(editor->InsertObject(-1, "2"));
    EXPECT_FALSE(editor->InsertObject(0, ""));
    EXPECT_TRUE(editor->InsertObject(0, "2"));
    EXPECT_EQ(editor->GetRawInputString(), "21");
}

TEST_F(CompactEditorTest, InsertsPastTheLimitsAreRefusedWhole) {
    // 512 objects
    for (int i = 0; i < 512; ++i) editor->InputCommand(static_cast<unsigned>(i % 10));
    EXPECT_EQ(editor->objectCount(), 512);
    const std::string full = editor->GetRawInputString();
    editor->InputCommand(5);
    editor->InputCommand(KeySquare);
    editor->InsertString("7", false);
    editor->setString("8");
    EXPECT_EQ(editor->GetRawInputString(), full);
    EXPECT_EQ(editor->objectCount(), 512);

    // 512 UTF-16 units with fewer objects
    editor->Clear();
    for (int i = 0; i < 85; ++i) editor->InputCommand(KeyAsinh);  // 6 units each: 510
    EXPECT_EQ(editor->state().strMutRawInput.size(), 510u);
    editor->InputCommand(KeyLn);  // 3 more units: refused
    editor->InputCommand(KeySquare);  // "^", "2": exactly 512
    EXPECT_EQ(editor->state().strMutRawInput.size(), 512u);
    editor->InputCommand(1);
    EXPECT_EQ(editor->state().strMutRawInput.size(), 512u);

    // a pasted text that does not fit goes in not at all
    editor->Clear();
    keys({1, 2, 3});
    editor->InsertString(std::string(510, '9'), false);
    EXPECT_EQ(editor->GetRawInputString(), "123");
    editor->InsertString(std::string(509, '9'), false);
    EXPECT_EQ(editor->objectCount(), 512);
}

TEST_F(CompactEditorTest, CaretKeysAndTheVisiblePart) {
    for (int i = 0; i < 60; ++i) editor->InputCommand(static_cast<unsigned>(i % 10));
    editor->updateVisiblePart();
    const auto& s = editor->state();
    EXPECT_EQ(s.iEndIndexVisPart, 59);
    EXPECT_GT(s.iBeginIndexVisPart, 0);
    EXPECT_EQ(s.iCaretIndex, 60);
    const int first = s.iBeginIndexVisPart;

    editor->InputCommand(KeyCaretLeft10);
    editor->updateVisiblePart();
    EXPECT_EQ(s.iCaretIndex, 50);
    editor->InputCommand(KeyCaretLeft10);
    editor->InputCommand(KeyCaretLeft10);
    editor->InputCommand(KeyCaretLeft10);
    editor->InputCommand(KeyCaretLeft10);
    editor->updateVisiblePart();
    EXPECT_EQ(s.iCaretIndex, 10);
    EXPECT_LE(s.iBeginIndexVisPart, 10);
    EXPECT_LT(s.iBeginIndexVisPart, first);
    editor->InputCommand(KeyCaretLeft10);
    editor->InputCommand(KeyCaretLeft10);  // at 0 only a redraw
    editor->updateVisiblePart();
    EXPECT_EQ(s.iCaretIndex, 0);
    EXPECT_EQ(s.iBeginIndexVisPart, 0);
    EXPECT_LT(s.iEndIndexVisPart, 59);
    editor->InputCommand(KeyCaretLeft);
    EXPECT_EQ(s.iCaretIndex, 0);

    // right, one by one, past the visible end: the part follows
    const int end = s.iEndIndexVisPart;
    for (int i = 0; i < end + 3; ++i) {
        editor->InputCommand(KeyCaretRight);
        editor->updateVisiblePart();
    }
    EXPECT_EQ(s.iCaretIndex, end + 3);
    EXPECT_GE(s.iEndIndexVisPart + 1, s.iCaretIndex);
    EXPECT_GT(s.iBeginIndexVisPart, 0);
    // ten at a time to the end, which comes into view
    for (int i = 0; i < 6; ++i) {
        editor->InputCommand(KeyCaretRight10);
        editor->updateVisiblePart();
    }
    EXPECT_EQ(s.iCaretIndex, 60);
    EXPECT_EQ(s.iEndIndexVisPart, 59);
}

// Counts every text measured while it is installed.
class CountingMetrics final : public gfx::TextMetrics {
public:
    gfx::Size measureLine(std::string_view utf8, const gfx::Font& font) const override {
        ++count;
        return gfx::PangoTextMetrics::shared().measureLine(utf8, font);
    }
    gfx::FontMetrics fontMetrics(const gfx::Font& font) const override {
        return gfx::PangoTextMetrics::shared().fontMetrics(font);
    }
    mutable int count = 0;
};

TEST_F(CompactEditorTest, ScansAndCaretKeysMeasureNoText) {
    CountingMetrics metrics;
    gfx::ScopedTextMetrics scope(metrics);
    for (int i = 0; i < 400; ++i) editor->InputCommand(static_cast<unsigned>(i % 10));
    EXPECT_EQ(metrics.count, 400);  // each object once, when it went in
    metrics.count = 0;
    editor->updateVisiblePart();
    for (int k : {KeyCaretLeft10, KeyCaretLeft, KeyCaretRight, KeyCaretRight10}) {
        editor->InputCommand(static_cast<unsigned>(k));
        editor->updateVisiblePart();
    }
    EXPECT_EQ(metrics.count, 0);
}

// ---- on screen ----

class EditorRecorder : public MyLedViewLiteDelegate {
public:
    void myLedViewLiteDidReceiveTouch(MyLedViewLite*) override { ++touches; }
    bool myLedViewLiteShouldReceiveFocus(MyLedViewLite*) override {
        ++asked;
        return grantFocus;
    }
    void selectedMyLedViewLite(MyLedViewLite* editor) override {
        ++selected;
        editor->setSelectedState(true);
    }
    bool myLedViewLiteShouldAutoHandlePasteAction(MyLedViewLite*) override { return autoPaste; }
    void myLedViewLiteDidReceivePasteActionWithText(MyLedViewLite*, const std::string& text) override {
        pasted.push_back(text);
    }
    bool grantFocus = true;
    bool autoPaste = true;
    int touches = 0, asked = 0, selected = 0;
    std::vector<std::string> pasted;
};

class CompactEditorScreenTest : public CompactEditorTest {
protected:
    void SetUp() override {
        CompactEditorTest::SetUp();
        host::HeadlessOptions options;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        panel = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 120));
        panel->setBackgroundColor(ui::Color::white(1));
        panel->addSubview(editor);
        host->window().addSubview(panel);
        editor->setDelegate(&recorder);
        ui::Pasteboard::general().setString("");
    }
    void TearDown() override {
        ui::MenuController::sharedMenuController().setMenuVisible(false, false);
        editor.reset();
        panel.reset();
        host.reset();
        CompactEditorTest::TearDown();
    }
    // Window point of an editor point.
    ui::Point at(ui::Point p) const { return editor->convertPoint(p, nullptr); }
    ui::Point centre(const ui::Rect& r) const { return at({r.midX(), r.midY()}); }
    // The headless host draws when a picture is taken; the editor settles its
    // visible part in drawing, as it does on every frame on screen.
    void frame() {
        host->advance(0.01);
        host->snapshot();
    }
    void longRow() {
        outputMode(1);
        for (int i = 0; i < 60; ++i) editor->InputCommand(static_cast<unsigned>(i % 10));
        frame();
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::View> panel;
    EditorRecorder recorder;
};

TEST_F(CompactEditorScreenTest, ArrowsStepOnATapRepeatWhileHeldAndStopOnCancel) {
    longRow();
    editor->InputCommand(KeyCaretLeft10);
    frame();
    const int start = editor->state().iCaretIndex;
    ASSERT_GT(editor->state().iBeginIndexVisPart, 0);

    // a tap on the left arrow: one step, when the finger lifts
    host->touchDown(centre(editor->leftArrowRegion()));
    EXPECT_EQ(editor->state().iCaretIndex, start);
    host->touchUp(centre(editor->leftArrowRegion()));
    EXPECT_EQ(editor->state().iCaretIndex, start - 1);
    EXPECT_FALSE(editor->holdTimerRunning());

    // held for 0.4 s: a repeat every 0.15 s, and one more at release
    host->touchDown(centre(editor->leftArrowRegion()));
    host->advance(0.4);
    EXPECT_EQ(editor->state().iCaretIndex, start - 3);
    host->touchUp(centre(editor->leftArrowRegion()));
    EXPECT_EQ(editor->state().iCaretIndex, start - 4);

    // cancelled: the repeat stops, the touch is up, no extra step
    host->touchDown(centre(editor->leftArrowRegion()));
    host->advance(0.2);
    int held = editor->state().iCaretIndex;
    EXPECT_EQ(held, start - 5);
    host->touchCancel();
    EXPECT_FALSE(editor->holdTimerRunning());
    EXPECT_FALSE(editor->touchIsDown());
    host->advance(1);
    EXPECT_EQ(editor->state().iCaretIndex, held);

    // held past the long-press time: the recognizer cancels the touch, and
    // with it the repeat
    host->touchDown(centre(editor->leftArrowRegion()));
    host->advance(0.7);
    held = editor->state().iCaretIndex;
    EXPECT_EQ(held, start - 8);  // ticks at 0.15, 0.30, 0.45
    EXPECT_FALSE(editor->holdTimerRunning());
    EXPECT_FALSE(ui::MenuController::sharedMenuController().isMenuVisible());  // no menu over an arrow
    host->advance(1);
    host->touchUp(centre(editor->leftArrowRegion()));
    EXPECT_EQ(editor->state().iCaretIndex, held);
}

TEST_F(CompactEditorScreenTest, RightArrowMovesRightWhenMoreFollows) {
    longRow();
    editor->CaretToStart();
    editor->setNeedsDisplay();
    frame();
    ASSERT_LT(editor->state().iEndIndexVisPart, editor->objectCount() - 1);
    host->tap(centre(editor->rightArrowRegion()));
    EXPECT_EQ(editor->state().iCaretIndex, 1);
}

TEST_F(CompactEditorScreenTest, TapsPlaceTheCaretAndAskForFocus) {
    outputMode(1);
    keys({1, 2, KeyPlus, 3});
    host->advance(0.01);
    const auto& s = editor->state();
    const double x0 = editor->textRegion().origin.x;
    const double y = editor->textRegion().midY();
    // on the second object
    host->tap(at({x0 + s.arrObjWidthInPixel[0] + 1, y}));
    EXPECT_EQ(s.iCaretIndex, 1);
    EXPECT_EQ(recorder.touches, 1);
    EXPECT_EQ(recorder.asked, 1);
    EXPECT_EQ(recorder.selected, 1);
    EXPECT_TRUE(editor->getSelectedState());
    // right of the last object: the end; a selected editor is not asked again
    host->tap(at({editor->textRegion().maxX() - 4, y}));
    EXPECT_EQ(s.iCaretIndex, 4);
    EXPECT_EQ(recorder.asked, 1);
    EXPECT_EQ(recorder.touches, 2);

    // refused focus: no selection
    editor->setSelectedState(false);
    recorder.grantFocus = false;
    host->tap(at({x0 + 1, y}));
    EXPECT_EQ(recorder.selected, 1);
    EXPECT_FALSE(editor->getSelectedState());
}

TEST_F(CompactEditorScreenTest, CopyAndPaste) {
    outputMode(0);
    keys({1, KeyPoint, 5, KeyMultiply, KeyAnswer});
    editor->copySelection();
    // With the decimal mark the field shows (a comma in mode 0), as every
    // copy of the program is written.
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "1,5*[VRE]");

    editor->Clear();
    ui::Pasteboard::general().setString("[VRE]-2.5");
    editor->pasteToSelection();
    EXPECT_EQ(editor->GetRawInputString(), "[ans]" MINUS "2" MARK "5");

    // the owner takes the paste over
    recorder.autoPaste = false;
    editor->pasteToSelection();
    EXPECT_EQ(editor->GetRawInputString(), "[ans]" MINUS "2" MARK "5");
    EXPECT_EQ(recorder.pasted, (std::vector<std::string>{"[VRE]-2.5"}));

    // nothing to copy, nothing to paste
    editor->Clear();
    ui::Pasteboard::general().setString("");
    editor->copySelection();
    editor->pasteToSelection();
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "");
    EXPECT_EQ(editor->objectCount(), 0);
}

TEST_F(CompactEditorScreenTest, LongPressOffersCopyAndPaste) {
    auto& menu = ui::MenuController::sharedMenuController();
    const ui::Point inText = centre(editor->textRegion());
    // empty editor, empty pasteboard: no menu
    host->longPress(inText);
    EXPECT_FALSE(menu.isMenuVisible());

    keys({4, 2});
    host->advance(0.01);
    host->longPress(inText);
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(menu.visibleItems().size(), 1u);
    EXPECT_EQ(menu.visibleItems()[0].action, MyLedViewLite::kCopyAction);
    EXPECT_FALSE(editor->touchIsDown());  // the recognizer cancelled the touch
    menu.setMenuVisible(false, false);

    ui::Pasteboard::general().setString("7");
    host->longPress(inText);
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.visibleItems().size(), 2u);
    EXPECT_EQ(menu.visibleItems()[1].action, MyLedViewLite::kPasteAction);
    EXPECT_FALSE(editor->canPerformAction(ui::kActionCopy, nullptr));
    // choosing Paste inserts at the caret
    ASSERT_NE(menu.buttonForAction(MyLedViewLite::kPasteAction), nullptr);
    host->tap(static_cast<const ui::View*>(menu.buttonForAction(MyLedViewLite::kPasteAction)));
    EXPECT_EQ(editor->GetRawInputString(), "427");
}

// ---- the saved record ----

TEST_F(CompactEditorTest, RecordRoundTrip) {
    outputMode(1);
    editor->InsertString("2*", false);
    editor->InputCommand(KeySin);
    keys({3, KeyCloseParen});
    ASSERT_EQ(editor->GetRawInputString(), "2" TIMES "sin(3)");
    const std::string path = home.path() / "graph_led1.dat";
    ASSERT_TRUE(editor->SaveData(path));
    const auto bytes = foundation::readFileBytes(path).value();
    ASSERT_EQ(bytes.size(), kExpressionRecordSize);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)), (std::vector<uint8_t>{5, 0, 0, 0, 8, 0, 0, 0}));
    EXPECT_EQ(bytes[8], '2');
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(bytes[10], 0xD7);  // U+00D7, low byte first
    EXPECT_EQ(bytes[11], 0x00);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 1032, bytes.begin() + 1037)),
              (std::vector<uint8_t>{1, 1, 4, 1, 1}));
    for (size_t i = 1544; i < kExpressionRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << i;

    auto other = std::make_shared<MyLedViewLite>(ui::Rect(0, 0, 300, 36));
    ASSERT_TRUE(other->LoadData(path));
    EXPECT_EQ(other->objects(), (Objects{"2", TIMES, "sin(", "3", ")"}));
    EXPECT_EQ(other->state().iCaretIndex, 5);
    EXPECT_EQ(other->state().arrObjWidthInPixel, editor->state().arrObjWidthInPixel);
    std::string engineText;
    other->OutputParsedString(engineText);
    EXPECT_EQ(engineText, "2*sin(3)");

    // an empty record empties the editor
    auto empty = std::make_shared<MyLedViewLite>(ui::Rect(0, 0, 300, 36));
    ASSERT_TRUE(empty->SaveData(path));
    ASSERT_TRUE(other->LoadData(path));
    EXPECT_EQ(other->objectCount(), 0);
    EXPECT_EQ(other->GetRawInputString(), "");
}

TEST_F(CompactEditorTest, AFailedSaveKeepsTheOldRecord) {
    keys({4, 2});
    const std::string path = home.path() / "graph_led2.dat";
    ASSERT_TRUE(editor->SaveData(path));
    keys({7});
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    EXPECT_FALSE(editor->SaveData(path));
    foundation::setAtomicRenameForTesting({});
    auto other = std::make_shared<MyLedViewLite>(ui::Rect(0, 0, 300, 36));
    ASSERT_TRUE(other->LoadData(path));
    EXPECT_EQ(other->GetRawInputString(), "42");
}

std::string recordBytes(int32_t n, int32_t length, const std::u16string& text, const std::vector<uint8_t>& lengths) {
    std::string b(kExpressionRecordSize, '\0');
    for (int i = 0; i < 4; ++i) {
        b[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(n) >> (8 * i));
        b[static_cast<size_t>(4 + i)] = static_cast<char>(static_cast<uint32_t>(length) >> (8 * i));
    }
    for (size_t i = 0; i < text.size() && i < 512; ++i) {
        b[8 + 2 * i] = static_cast<char>(text[i] & 0xFF);
        b[9 + 2 * i] = static_cast<char>(text[i] >> 8);
    }
    for (size_t i = 0; i < lengths.size() && i < 512; ++i) b[1032 + i] = static_cast<char>(lengths[i]);
    return b;
}

TEST_F(CompactEditorTest, CorruptRecordsAreRefusedAndTheEditorStaysAsItWas) {
    const std::string good = recordBytes(2, 5, u"sin(3", {4, 1});
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> corpus = {
        {"empty file", ""},
        {"short file", good.substr(0, 1000)},
        {"one byte short", good.substr(0, kExpressionRecordSize - 1)},
        {"n above 512", recordBytes(513, 5, u"sin(3", {4, 1})},
        {"n negative", recordBytes(-1, 5, u"sin(3", {4, 1})},
        {"L above 512", recordBytes(2, 513, u"sin(3", {4, 1})},
        {"L negative", recordBytes(2, -5, u"sin(3", {4, 1})},
        {"huge n", recordBytes(0x7FFFFFFF, 5, u"sin(3", {4, 1})},
        {"lengths add up to less", recordBytes(2, 5, u"sin(3", {3, 1})},
        {"lengths add up to more", recordBytes(2, 5, u"sin(3", {4, 9})},
        {"lengths past the text", recordBytes(512, 512, u"x", std::vector<uint8_t>(512, 255))},
        {"an object of length 0", recordBytes(3, 5, u"sin(3", {4, 0, 1})},
        {"no objects but text", recordBytes(0, 5, u"sin(3", {})},
    };
    keys({9, KeyPlus, 1});
    const std::string before = editor->GetRawInputString();
    const std::string path = home.path() / "corrupt.dat";
    for (const Case& c : corpus) {
        ASSERT_TRUE(foundation::writeFileAtomically(path, c.bytes));
        EXPECT_FALSE(editor->LoadData(path)) << c.name;
        EXPECT_FALSE(DecodeExpressionRecord(c.bytes).has_value()) << c.name;
        EXPECT_EQ(editor->GetRawInputString(), before) << c.name;
        EXPECT_EQ(editor->objectCount(), 3) << c.name;
    }
    EXPECT_FALSE(editor->LoadData(home.path() / "missing.dat"));
    EXPECT_EQ(editor->GetRawInputString(), before);
    // the good one, with trailing bytes, loads
    ASSERT_TRUE(foundation::writeFileAtomically(path, good + "extra"));
    EXPECT_TRUE(editor->LoadData(path));
    EXPECT_EQ(editor->objects(), (Objects{"sin(", "3"}));
}

TEST_F(CompactEditorTest, MutatedRecordsNeverBreakTheEditor) {
    // Random bytes over a valid record: every decode either refuses or gives
    // a record that rebuilds an editor whose parts agree.
    std::mt19937 random(20);
    const std::string good = recordBytes(5, 8, u"2\u00D7sin(3)", {1, 1, 4, 1, 1});
    for (int round = 0; round < 3000; ++round) {
        std::string b = good;
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int f = 0; f < flips; ++f) {
            const size_t at = random() % 2 ? random() % 12 : 1032 + random() % 8;
            b[at] = static_cast<char>(random());
        }
        if (random() % 10 == 0) b.resize(random() % b.size());
        const auto record = DecodeExpressionRecord(b);
        if (!record) continue;
        editor->SetRawInputString(*record);
        const auto& s = editor->state();
        long sum = 0;
        for (size_t i = 0; i < s.arrObjLen.size(); ++i) {
            ASSERT_EQ(s.arrObjLoc[i], sum);
            sum += s.arrObjLen[i];
        }
        ASSERT_EQ(sum, static_cast<long>(s.strMutRawInput.size()));
        editor->updateVisiblePart();
        std::string out;
        editor->OutputParsedString(out);
    }
}

// ---- pictures ----

TEST_F(CompactEditorScreenTest, Pictures) {
    // selected, with the caret inside a root index expression
    outputMode(0);
    editor->setSelectedState(true);
    keys({2, KeyMultiply, KeySin, 3, KeyPoint, 5, KeyCloseParen, KeyPlus, 3, KeyRoot, 8, KeyCloseParen, KeyMinus,
          KeyAnswer});
    keys({KeyCaretLeft, KeyCaretLeft, KeyCaretLeft});
    host->advance(0.01);
    testing_support::expectMatchesGolden(host->snapshot(*panel), "compact_editor_selected");

    // scrolled: arrows on both sides
    editor->Clear();
    for (int i = 0; i < 40; ++i) editor->InputCommand(static_cast<unsigned>(i % 2 ? KeyPlus : (i / 2) % 10));
    frame();
    keys({KeyCaretLeft10, KeyCaretLeft10, KeyCaretLeft10, KeyCaretRight});
    frame();
    ASSERT_GT(editor->state().iBeginIndexVisPart, 0);
    ASSERT_LT(editor->state().iEndIndexVisPart, editor->objectCount() - 1);
    testing_support::expectMatchesGolden(host->snapshot(*panel), "compact_editor_scrolled");

    // a read-only row of the formula calculator: one colour, no arrows, no caret
    editor->setSelectedState(false);
    editor->setSimpleColor(ui::Color(128 / 255.0, 0, 0, 1));
    host->advance(0.01);
    testing_support::expectMatchesGolden(host->snapshot(*panel), "compact_editor_simple_colour");
}

}  // namespace
