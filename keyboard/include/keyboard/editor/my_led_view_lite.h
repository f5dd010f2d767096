// MyLedViewLite: the compact one-line expression editor of the graph page,
// the equation solver and the formula calculator. The expression is a
// sequence of objects (a digit, "sin(", " mod ", "[ans]" ...): the caret
// steps over objects and a delete removes one. It shows the objects as
// coloured text between two scroll arrows, and hands the expression out as
// its display text or as engine text.
//
//   auto editor = std::make_shared<MyLedViewLite>(ui::Rect(10, 40, 300, 36));
//   editor->setDelegate(this);
//   editor->InputCommand(KeyCode::KeySin);
//   std::string engine;
//   editor->OutputParsedString(engine);   // "sin()", read as every page reads a line
//
// Texts are UTF-8 at the interface; inside, the display text is UTF-16, and
// the limits (512 units, 512 objects) and the saved record count UTF-16
// units. Object widths are measured once, when an object goes in; scrolling,
// caret keys and hit tests work from the stored widths. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "keyboard/editor/expression_record.h"
#include "ui/event.h"
#include "ui/menu_controller.h"
#include "ui/view.h"

// The editor's text family (regular weight).
inline constexpr const char* kEditorFontFamily = "DejaVu Sans";

class MyLedViewLite;

// Every message is optional: the defaults are the answers of an owner that
// does not care.
class MyLedViewLiteDelegate {
public:
    virtual ~MyLedViewLiteDelegate() = default;
    virtual void myLedViewLiteDidReceiveTouch(MyLedViewLite* editor) { (void)editor; }
    // False refuses the focus.
    virtual bool myLedViewLiteShouldReceiveFocus(MyLedViewLite* editor) {
        (void)editor;
        return true;
    }
    // The owner selects the editor (setSelectedState) and deselects its others.
    virtual void selectedMyLedViewLite(MyLedViewLite* editor) { (void)editor; }
    // False: the owner takes the pasted text and the editor inserts nothing.
    virtual bool myLedViewLiteShouldAutoHandlePasteAction(MyLedViewLite* editor) {
        (void)editor;
        return true;
    }
    virtual void myLedViewLiteDidReceivePasteActionWithText(MyLedViewLite* editor, const std::string& text) {
        (void)editor, (void)text;
    }
    // Around a paste the editor inserts itself (its menu's Paste or a key):
    // the owner starts a new calculation before it and keeps the new text
    // after it, as it does for a typed key.
    virtual void myLedViewLiteWillPaste(MyLedViewLite* editor) { (void)editor; }
    virtual void myLedViewLiteDidPaste(MyLedViewLite* editor) { (void)editor; }
    // A key or paste refused whole: the text would pass the editor's 512
    // characters. The owner says so where the user looks.
    virtual void myLedViewLiteRefusedLongText(MyLedViewLite* editor) { (void)editor; }
    // Where the keys go on the owner's page (its pad): the editor takes them
    // only for its copy and paste menu, and hands them back at the next key.
    virtual ui::Responder* myLedViewLiteKeysReturnTo(MyLedViewLite* editor) { return (void)editor, nullptr; }
};

struct _FULL_EXPRESSION_INPUT {
    int iCaretIndex = 0;
    int iBeginIndexVisPart = 0;
    int iEndIndexVisPart = -1;
    std::u16string strMutRawInput;
    std::vector<int> arrObjLoc;
    std::vector<int> arrObjLen;
    std::vector<double> arrObjWidthInPixel;
};

class MyLedViewLite : public ui::View, public ui::EditActionTarget {
public:
    // The layout (arrows, text region, font) comes from this frame once.
    explicit MyLedViewLite(const ui::Rect& frame);
    ~MyLedViewLite() override;

    // ---- editing ----
    void InputCommand(unsigned keyCode);
    // Whether InputCommand puts something in for this code (a digit, a
    // sign, a function), as a typed key asks.
    static bool TakesKeyCode(int keyCode);
    // The words for a key or paste refused for the 512-character limit.
    static std::string LongTextRefusal();
    // Inserts `text` as one object before object k; false (nothing changes)
    // for k beyond the object count, an empty text, a text over 255 units or
    // one that would pass the 512-unit or 512-object limit. No redraw.
    bool InsertObject(int k, std::string_view text);
    // Converts `text` (signs, "[VRE]", the decimal mark) and inserts it at the
    // caret, one object per character. A text that would pass a limit is
    // refused whole. `exclude` keeps those of "*", "/", "-" as they are.
    void InsertString(std::string_view text, bool clearFirst, std::optional<std::string_view> exclude = std::nullopt);
    // Each character as an object at the caret ("-" shown as U+2212).
    void setString(std::string_view text);
    void DeleteObject(int index);
    void Clear();
    void CaretToStart();
    // The display text (UTF-8).
    std::string GetRawInputString() const;
    // The characters the editor draws between its arrows, as drawn (UTF-8).
    std::string shownText();
    // The whole text as it is drawn (the display's decimal mark as a comma).
    std::string accessibilityValue() const override;
    // A finger works the line: a tap chooses it for typing and places the
    // caret, a hold opens its menu. Words laid over the screen for a while
    // keep clear of it as of a button.
    bool actsAsControl() const override { return true; }
    // Engine text of a display text; `out` is left alone for an empty text.
    void ParseRawString(std::string_view display, std::string& out) const;
    // Engine text of the editor with "." as the decimal point.
    void OutputParsedString(std::string& out) const;

    void setM_bIsEquationSolverMode(bool on) { m_bIsEquationSolverMode = on; }
    bool isEquationSolverMode() const { return m_bIsEquationSolverMode; }
    void setSelectedState(bool selected);
    bool getSelectedState() const { return blSelected; }
    void setSimpleColor(std::optional<ui::Color> color);
    const std::optional<ui::Color>& simpleColor() const { return simpleColor_; }
    void setDelegate(MyLedViewLiteDelegate* delegate) { delegate_ = delegate; }
    MyLedViewLiteDelegate* delegate() const { return delegate_; }

    // ---- saving ----
    // The record is a user file (foundation/user_file.h): a short or
    // inconsistent one is kept as ".damaged" and the user told, one that
    // cannot be read is never written over.
    // Writes the record atomically; false when it could not be written or was
    // refused (the old file then stays whole).
    bool SaveData(const std::string& path) const;
    // Reads a record and rebuilds the editor; false, with the editor as it
    // was, for a missing, damaged or unreadable file.
    bool LoadData(const std::string& path);
    void SetRawInputString(const _RAW_EXPRESSION_INPUT& record);
    _RAW_EXPRESSION_INPUT rawRecord() const;

    // ---- state, for owners and tests ----
    const _FULL_EXPRESSION_INPUT& state() const { return _curActiveFullExpInput; }
    int objectCount() const { return static_cast<int>(_curActiveFullExpInput.arrObjLen.size()); }
    int m_iUpdate() const { return m_iUpdate_; }
    // The objects as UTF-8 texts.
    std::vector<std::string> objects() const;
    ui::Rect leftArrowRegion() const { return regions_[0]; }
    ui::Rect textRegion() const { return regions_[1]; }
    ui::Rect rightArrowRegion() const { return regions_[2]; }
    const ui::Font& expressionFont() const { return _fontInputExpStr; }
    bool holdTimerRunning() const { return _touchHoldTimer.has_value(); }
    bool touchIsDown() const { return m_bLButtonDown; }
    // Recomputes the visible part as the next drawing would.
    void updateVisiblePart();
    // The object whose caret the drawing shows (see draw).
    int shownCaret() const;

    // ---- drawing and touches ----
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void DrawLEDContent(gfx::Context& ctx);
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;
    void onHoldTouchTimer();

    // ---- the Copy and Paste menu ----
    void doLongTouch(ui::Point point);
    void copySelection();
    // Pastes what people copy: the blanks around the text go, and a paste
    // the editor takes itself loses the output mode's digit grouping.
    void pasteToSelection();
    // Ctrl+C copies and Ctrl+V pastes, as the menu's rows do; false for
    // other keys.
    bool clipboardKey(const ui::KeyPress& key);
    bool canBecomeFirstResponder() const override { return true; }
    // The editor holds the keys only while its copy and paste menu is up
    // (the menu's rows go to the first responder). Whatever is typed after
    // the menu closed, however it closed, goes back to where the keys were.
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool keyDown(const ui::KeyPress& key) override;
    bool canPerformAction(std::string_view action, const void* sender) const override;
    bool handleAction(std::string_view action, ui::Control* sender) override;

    static constexpr double kArrowRepeatSeconds = 0.15;
    static constexpr const char* kCopyAction = "copySelection";
    static constexpr const char* kPasteAction = "pasteToSelection";

private:
    // The owner's pad becomes the first responder again (the menu goes);
    // false when there is none to take the keys.
    bool handBackKeys();
    int outputMode() const;
    double measure(std::u16string_view text) const;
    // The character as drawn: the stored decimal mark U+00B8 shows as the
    // output mode's mark, the comma of modes 0 and 2 and the point of mode 1.
    char16_t shownCharacter(char16_t c) const;
    // After a change of the output mode, the objects holding the decimal
    // mark take the width of the mark now drawn.
    void followOutputMode();
    // Outside the solver the decimal mark is stored as U+00B8 in every
    // output mode, so a text reads the same after the mode changes; a point
    // here is a decimal point (a record kept by an older version in mode 1).
    void storeDecimalMarks(std::u16string& text) const;
    double characterWidth(char16_t c) const;
    void UpdateStartIndex();
    void UpdateStopIndex();
    void resetVisiblePart();
    void insertObjectsAtCaret(const std::vector<std::u16string>& texts);
    void caretKey(int code);
    void stopHoldTimer();

    _FULL_EXPRESSION_INPUT _curActiveFullExpInput;
    int m_iUpdate_ = 0;
    int m_iBase = 148;
    bool blSelected = false;
    bool m_bIsEquationSolverMode = false;

    ui::Rect regions_[3];
    ui::Font _fontInputExpStr;
    gfx::Image _leftArrowImage;
    gfx::Image _rightArrowImage;
    std::optional<ui::Color> simpleColor_;
    MyLedViewLiteDelegate* delegate_ = nullptr;
    mutable std::vector<std::pair<char16_t, double>> characterWidths_;
    int widthsMode_ = outputMode();
    // A change of the number format draws the decimal mark anew.
    foundation::ObserverToken settingsObserver_;

    ui::Point _curPointTouch;
    ui::Point _FirstTouchBeginPoint;
    bool m_bLButtonDown = false;
    std::optional<foundation::TimerId> _touchHoldTimer;
    int m_nCurCommandInput = -1;
};
