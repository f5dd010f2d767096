// The three LED screens: the expression display (coloured items in lines
// with a block caret, and a result line), the standard-mode display (one
// flush-right number with the pending operator and the open brackets), and
// the RPN stack display (numbered rows, three at a time, top of the stack at
// the bottom). Each holds what the LED calculator last handed it and paints
// itself in the skin's colours with Liberation Sans.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "foundation/run_loop.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/view.h"

class UIVisualFunctionHelpView;

// The LED text family.
inline constexpr const char* kLEDFontFamily = "Liberation Sans";
ui::Font LEDFont(double size);

// A 0.4 s hold without moving more than 4 whole points posts
// "NotifyTapAndHoldLED" with the current module id.
class LEDHoldTimer {
public:
    ~LEDHoldTimer() { cancel(); }
    // A finger down at `p` (in the view's points); a right click has been
    // held long enough already, and is taken as the hold.
    void begin(const ui::Touch& touch, ui::Point p);
    void move(ui::Point p);
    void cancel();
    bool running() const { return timer_.has_value(); }

private:
    std::optional<foundation::TimerId> timer_;
    ui::Point start_;
};

void PostTapAndHoldLED();

// Colour classes of a displayed character.
enum class LEDCharClass { Function, Sign, Number, Operator, Parenthese };
LEDCharClass LEDClassOf(char32_t c, bool standardLine);

class UILEDExpressionView;

class UILEDExpressionLineView : public ui::View {
public:
    explicit UILEDExpressionLineView(UILEDExpressionView* owner);
    void updateWithData(std::vector<std::string> items, int caretInLine, bool leftAligned, ui::Font font,
                        ui::Font operatorFont);
    const std::vector<std::string>& items() const { return items_; }
    int caretInLine() const { return caretInLine_; }
    // Item rectangles of the last layout, in line coordinates.
    std::vector<ui::Rect> itemRects() const;
    std::string accessibilityValue() const override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;
    int lineIndex = 0;

private:
    UILEDExpressionView* owner_;
    std::vector<std::string> items_;
    int caretInLine_ = -1;
    bool leftAligned_ = true;
    ui::Font font_;
    ui::Font operatorFont_;
    LEDHoldTimer hold_;
};

// The lines sit in a table of rows: one line fills the upper half, two
// lines and the result a third each, and from three lines on two rows show
// at a time and the rest scroll (drag or mouse wheel) above the result,
// snapping to whole rows. Every layout scrolls the caret's line into sight.
class UILEDExpressionView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The width of the result line.
    static constexpr double kResultWidth = 294;

    explicit UILEDExpressionView(const ui::Rect& frame);
    ~UILEDExpressionView() override;
    void set_curModule(int module) { curModule_ = module; }
    // 0 gives flush-left lines, any other value flush-right ones.
    void updateAlign(int align) { usingLeftAlignment_ = align == 0; }
    void set_carretIndexDelta(int delta) { carretIndexDelta_ = delta; }
    void setIndexCaret(int index) { carretIndex_ = index; }
    int _getIndexCaret() const { return carretIndex_; }
    void updateExpression(const std::vector<std::string>& items);
    // The caret's expression index from the caret line and position (group
    // separators not counted).
    int getIndexCaret();
    // The expression index at the caret's place in the line `step` lines
    // below (above for a negative step), the place clamped to that line;
    // nullopt when there is no such line.
    std::optional<int> indexOnLineFromCaret(int step) const;
    void updateResult(const std::string& text);
    void updateSkin();

    // What is shown, for the page and for tests.
    const std::vector<std::vector<std::string>>& lines() const { return lines_; }
    int lineIndexHasCarret() const { return lineIndexHasCarret_; }
    int carretIndexInLine() const { return carretIndexInLine_; }
    const ui::Font& currentFont() const { return currFont_; }
    const std::string& resultText() const { return resultShown_; }
    bool resultIsMessage() const { return resultIsMessage_; }
    // The line at the top of the table (the one showing most there).
    int firstVisibleLine() const;
    double rowHeight() const { return rowHeight_; }
    ui::TableView* tableViewLines() const { return tableViewLines_.get(); }
    // The line view of that line while its row is on screen.
    UILEDExpressionLineView* lineViewForLine(int line) const;
    // A touch on a line moved the caret; the LED view reads it with getIndexCaret.
    std::function<void()> onCaretMoved;

    // The expression's lines, one a line, and the result line.
    std::string accessibilityLabel() const override;
    std::string accessibilityValue() const override { return resultShown_; }

    // Called by the line views.
    void lineTouched(int line, int position);
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;

    // The syntax pop-up under the caret item (a subview, hidden until a call
    // of a known function is open at the caret).
    UIVisualFunctionHelpView* functionHelpView() const { return visualHelpView_.get(); }
    // Hands the pop-up the items up to the caret item and the point under
    // that item; nothing with an empty display.
    void showVisualFunctionHelp();
    void closeVisualFunctionHelp();

    // The line table.
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    // The result cut into lines that fit `frame`, and the type size for them.
    std::vector<std::string> wrappedResult(const ui::Rect& frame, ui::Font* font) const;

    void configureCell(ui::TableViewCell& cell, int line);
    // New data for the rows on screen, without reloading the table.
    void refreshVisibleLines();
    void placeTableAndResult();
    void snapToWholeRow();
    // The pop-up follows the caret when the setting allows it.
    void followCaret();
    ui::Rect resultFrame() const;

    int curModule_ = 0;
    bool usingLeftAlignment_ = false;
    int carretIndex_ = 0;
    int carretIndexDelta_ = 0;
    int lineIndexHasCarret_ = 0;
    int carretIndexInLine_ = 0;
    std::vector<std::string> expression_;
    std::vector<std::vector<std::string>> lines_;
    std::shared_ptr<ui::TableView> tableViewLines_;
    ui::Font currFont_;
    ui::Font currOperatorFont_;
    double rowHeight_ = 0;
    // Where the table's content is heading: the caret point is measured
    // against it, so the pop-up lands where the caret ends up.
    double restingOffset_ = 0;
    std::string strCurResult_;
    std::string resultShown_;
    bool resultIsMessage_ = false;
    LEDHoldTimer resultHold_;
    std::shared_ptr<UIVisualFunctionHelpView> visualHelpView_;
};

class UILEDStandardView : public ui::View {
public:
    // The width of the number's line.
    static constexpr double kNumberWidth = 304;

    explicit UILEDStandardView(const ui::Rect& frame);
    void set_curModule(int module) { curModule_ = module; }
    void updateExpression(const std::vector<std::string>& items);
    // A message in the number's place ("Invalid parameter(s)"): words, drawn
    // in the skin's colour for messages, none of its letters coloured as a
    // number's brackets or signs.
    void updateMessage(const std::string& message);
    void updateOperator(const std::string& text);
    void updateNumParenthesesLeft(int count);
    void updateSkin() { setNeedsDisplay(); }

    std::string numberText() const;
    bool showsMessage() const { return isMessage_; }
    const std::string& operatorText() const { return operator_; }
    const std::string& parenthesesText() const { return parentheses_; }
    const ui::Font& currentFont() const { return currFontStandard_; }
    // The bracket count and the pending operator under the number; the number.
    std::string accessibilityLabel() const override;
    std::string accessibilityValue() const override { return numberText(); }

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void wrapLongNumber(const std::vector<double>& sizes);

    int curModule_ = 0;
    std::vector<std::string> expression_;
    bool isMessage_ = false;
    // Items a line holds when the number wraps; 0 while it stands on one line.
    int perLine_ = 0;
    std::string operator_;
    std::string parentheses_;
    ui::Font currFontStandard_;
    LEDHoldTimer hold_;
};

// A label of an RPN row that asks for the copy and paste menu when held.
// A row reads as one: its value label says the row's level and value
// ("1: 0"), its level label nothing. Read apart, a level "1" or a value "0"
// would be taken for the pad's digit keys by whoever finds a control by
// what it says (a screen reader, a scripted tap).
class LabelRPNMode : public ui::Label {
public:
    LabelRPNMode();
    void setSpoken(std::string spoken) { spoken_ = std::move(spoken); }
    std::string accessibilityLabel() const override { return spoken_; }
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    LEDHoldTimer hold_;
    std::string spoken_;
};

// The stack as numbered rows of a table, three in sight at the bottom of the
// display; deeper entries scroll into sight.
class UILEDRPNView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The width of a row's value.
    static constexpr double kValueWidth = 264;

    explicit UILEDRPNView(const ui::Rect& frame);
    ~UILEDRPNView() override;
    void setCalcCore(ZorvexCore* core) { calcCore_ = core; }
    void set_curModule(int module) { curModule_ = module; }
    void updateRPNStack(bool isAddedInputTopToStack);
    void updateRPNInput(const std::string& input, bool isAddedInputTopToStack);
    int getCountStack() const { return static_cast<int>(stackRPN_.size()); }
    std::string getTopStack() const;
    std::vector<std::string> getTwoTopstack() const;
    void updateSkin();

    // Rows first to last (the last is the bottom one, numbered 1).
    const std::vector<std::string>& rows() const { return stackRPN_; }
    // The rows a rebuild brings into sight, top to bottom: the last three.
    std::vector<std::string> visibleRows() const;
    // Every row that holds a number as "number: value", top to bottom as
    // the rows stand.
    std::string accessibilityValue() const override;
    ui::TableView* tableViewRpnMode() const { return tableViewRpnMode_.get(); }

    // The row table.
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    ZorvexCore* calcCore_ = nullptr;
    int curModule_ = 0;
    std::vector<std::string> stackRPN_;
    std::string sCurInputTopStack_;
    bool bIsAddedInputTopToStack_ = false;
    // Whether the last row is the input line: an empty line (after a
    // constant went onto the stack) has no row of its own.
    bool inputRowShown_ = false;
    std::shared_ptr<ui::TableView> tableViewRpnMode_;
};
