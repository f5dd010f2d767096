// UILEDView: the calculator proper of every page with an LED display. It
// owns one engine, keeps the input in expression, standard or RPN mode,
// feeds its display views, and keeps the memory register, the memory lists
// and the history of its page.
//
//   auto led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kModuleScientific);
//   page->addSubview(led);
//   led->InputCommand(KeyCode::KeySin);   // a key from the page's keyboard
//
// Key codes are those of keyboard/key_codes.h. Everything runs on the main
// thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "keyboard/led/led_toolbar.h"
#include "shell/app_notifications.h"
#include "ui/event.h"
#include "ui/image_view.h"
#include "ui/view.h"

class UILEDExpressionView;
class UILEDStandardView;
class UILEDRPNView;

// The page variants an LED view serves (ModuleId values).
inline constexpr int kLEDScientific = 0;
inline constexpr int kLEDBaseConversion = 1;
inline constexpr int kLEDStatistics = 3;
inline constexpr int kLEDFinance = 4;
inline constexpr int kLEDBasic = 9;

// Posted by the display lines after a 0.4 s hold; object-less, the module id
// in "ModuleId".
inline constexpr const char* kNotifyTapAndHoldLED = "NotifyTapAndHoldLED";

// Set by every touch on an expression line; read and cleared by the next key.
extern bool ExpressionTouchedFlag;

// Whether standard input has words for the engine behind this key code
// (an operator, a function applied to the value shown).
bool StandardKeyRunsWords(int code);

// Whether, in RPN input, a number typed after the key `previousCode`
// replaces the stack's top rather than going above it.
bool RpnNewEntryReplacesTop(int previousCode);

// Whether, in RPN input, the key works on the two top entries (an operator
// of two operands, SWAP): on a stack of one it is refused.
bool RpnKeyTakesTwoEntries(int code);

// Whether the key leaves what the next key does as it was: it changes only
// the memory or a setting (MC, the radix, the word size), not the number,
// the line or the stack the next key works on.
bool KeyLeavesNextKeyAsItWas(int code);

// The LED view's longest expression or engine text, in UTF-8 bytes.
inline constexpr size_t kMaxExpressionBytes = 4096;

class UILEDView : public ui::View, public UILedModeTableDelegate {
public:
    UILEDView(const ui::Rect& frame, int module);
    ~UILEDView() override;

    int _curModule() const { return curModule_; }
    int _curInputMode() const { return curInputMode_; }

    // ---- messages from the page ----
    void InputCommand(int keyCode);
    void insertNumbers(const std::string& number);
    // Letters typed on the desktop keyboard, in order with the typed keys:
    // in an expression they spell names (sqrt, pi), kept whole also when
    // typed one key at a time after a result; in standard and RPN input an
    // "e" or "E" after a mantissa is the exponent key. False when refused
    // (other letters in standard and RPN input): the keyboard says why,
    // with typedLettersRefusal.
    bool typeLetters(const std::string& letters);
    static std::string typedLettersRefusal();
    // Whether a typed key's code does what it means in the input mode in
    // force: in an expression every typed sign does (the engine reads it);
    // standard and RPN input take the signs their keys run.
    bool takesTypedCode(int code) const;
    // A typed blank: in an expression it parts words as the engine reads
    // them (7 mod 3); standard and RPN input have no blank (false).
    bool typeBlank();
    // A value from the constants list: as insertNumbers, except that in an
    // expression a long number goes in as one item (LongNumberItem).
    void insertConstant(const std::string& number);
    void updateViewWillAppear();
    void saveData();
    void updateSkin();
    void updateLEDSettingChanges();
    void updateExpressionAlignment();
    // The syntax help under the caret, while "Setting_EnableVisualFunctionHelp" is on.
    void showVisualFunctionHelp();
    void closeVisualFunctionHelp();
    // The base conversion page's binary strip: the current value in binary
    // with the word size, through the toolbar (nothing when it cannot be
    // converted).
    void updateBinaryCurrentDisplay();
    std::optional<std::string> binaryDigitsOfCurrentValue();
    void changeToInputMode(int mode);
    const QNumber* GetLastResult() const;
    // The copy and paste menu (the hold on a display line asks for it).
    void justTapAndHoldLED(int moduleId);
    void modeTableSelectionChanged(int index);
    // Ctrl+C copies the result (the value in the other modes), Ctrl+V
    // pastes, as the menu's rows do. False for other keys.
    bool clipboardKey(const ui::KeyPress& key);
    // The result (the value in the other modes) as the display shows it;
    // empty where it shows none (a message instead).
    std::string shownResult() const;
    // Copies the shown result; where none shows, the expression.
    void copyResult();
    void copyExpression();
    // The desktop keyboard's editing keys. In an expression Backspace
    // deletes the item left of the caret, Delete the item under it, Home
    // and End go to the start and the end, Up and Down one line (to the
    // start or the end from the first or last line). In the other modes
    // Backspace is the pad's delete key and the rest have no caret to move.
    void editingKey(ui::Key key);
    void modeTableSelectionChanged(const std::string& row, int index) override {
        (void)row;
        modeTableSelectionChanged(index);
    }
    // Releases what the current mode does not use; the lists are written first.
    void didReceiveMemoryWarning();

    // ---- number settings ----
    int GetNotation() const;
    int GetBase() const;
    int GetNumBaseDigit() const;
    int GetBitWidth() const;
    int getModeTrigonom() const;
    int getFixDigits() const;
    void updateModeTrigonomGlobal();
    void updateBitWidthGlobal();
    std::optional<std::string> updateNotation();
    std::string getResultStringFromREG(const REG& reg, bool* hasExponent, bool normalOnly);

    // ---- expression mode ----
    const std::vector<std::string>& curExpression() const { return curExpression_; }
    std::string getCurExpressionString() const;
    std::string convertExpressionToCalculatedByCore(const std::string& text) const;
    std::string calculateExpression(const std::string& text);
    void insertExpressionItemString(const std::string& item);
    void insertExpressionItemString(const std::string& item, int index);
    void insertExpressionItems(const std::vector<std::string>& items);
    // Whether the expression can take these items at `index` and stay within
    // what the engine reads; when not, says so on the result line.
    bool expressionTakes(const std::vector<std::string>& items, int index);
    void deleteExpressionItem();
    void deleteExpressionItemAtIndex(int index);
    int getIndexCaret() const { return caretIndex_; }
    void setIndexCaret(int index);
    const std::string& resultOutput() const { return sResultOutput_; }

    // ---- standard mode ----
    std::string addNumbersToStack(const std::string& number, int radix);
    const std::string& standardInputNumbers() const { return sStandardInputNumbers_; }
    const std::string& standardCurOperator() const { return sStandardCurOperator_; }
    int numLeftParentheses() const { return nNumLeftParentheses_; }

    // ---- RPN mode ----
    ComplexQ addCurInputStringToRPNStack();
    const std::string& rpnInputString() const { return sRPNInputString_; }
    bool isAddedInputTopToStack() const { return bIsAddedInputTopToStack_; }

    // ---- memory and history ----
    std::string getLastResultForStoreM();
    void DoM(const std::string& op, const std::string& value);
    bool memoryShowsValue() const;
    const foundation::Dictionary& memoryRegister() const { return dictM_; }
    void storeMemory();
    void insertMemoryWithIndex(int index);
    foundation::Array getMemory();
    void deleteMemoryItemAtIndex(int index);
    void deleteMemoryItemsAtIndexes(const std::vector<int>& indexes);
    void changePossitionMemoryItemFromIndex(int from, int to);
    std::optional<foundation::Array> getHistory();
    void setCurExpressionWithHistoryIndex(int index);
    void deleteHistoryItemAtIndex(int index);
    void deleteHistoryItemsAtIndexes(const std::vector<int>& indexes);
    void clearHistory();
    bool saveHistory();
    bool saveMemory();
    std::vector<std::string> getRPNStackForSendMail();
    std::vector<std::string> getRPNStackValuesForStore();
    std::string getBasicStatistics();

    // ---- parts, for the page and for tests ----
    ZorvexCore* calcCore() const { return calcCore_.get(); }
    UILEDExpressionView* expressionView() const { return uiLEDExpressionView_.get(); }
    UILEDStandardView* standardView() const { return uiLEDStandardView_.get(); }
    UILEDRPNView* rpnView() const { return uiLEDRPNView_.get(); }
    UILEDToolbarView* toolbarView() const { return uiLEDToolbarView_.get(); }
    // The strip's words in the language just loaded; what is typed, the
    // stack and the memory stay.
    void updateLanguage();
    ui::PopoverController* menuPopover() const { return pPopOverController_.get(); }
    const std::vector<std::string>& menuItems() const { return arrMode_; }
    static bool IsTallScreen();

    // The settings keys and list files of this page.
    std::string inputModeKey() const;
    std::string historyFileName() const;
    std::string memoryFileName() const;
    std::string standardMemoryFileName(int mode) const;

private:
    friend class UILEDToolbarView;
    // Dispatch per mode.
    void inputCommandInputModeString(int code);
    void inputCommandInputModeStandard(int code);
    void inputCommandInputModeRPN(int code);
    void Clear();
    void notationCheck();
    void changeBase(int code);
    void changeWordSize(int code);
    // The expression line's numbers rewritten from one radix (and word) into
    // another, the rest of the line as typed.
    void rewriteLineNumbers(int fromRadix, int toRadix);
    void memoryCommand(int code);
    void evaluateExpression();
    void addHistoryEntry(const std::string& result);
    void scheduleHistoryWrite();

    // Standard mode steps.
    void sendStandard(const char* word, bool digitBase = false);
    std::optional<std::string> readBackText(int code, const ComplexQ& x, bool rpn);
    bool checkedRpnWords(int code);
    void standardOneOperand(int code, const char* word);
    bool standardKeyEndsCalculation(int code);
    void standardTail();
    void updateDisplayStandardModeInputNumbers();
    void updateDisplayStandardModeOperator();
    // RPN mode steps.
    void sendRpn(const char* word, bool digitBase = false);
    void updateDisplayRPNStack();
    void updateDisplayRPNInputNumbers();
    void addRpnHistory(const std::string& text, const std::string& result);
    // Expression mode displays.
    void updateDisplayStringModeResult();
    void updateDisplayStringModeExpression();
    // A result text that the displays shorten to fit their line (see
    // LEDFitResultText).
    bool fitsResultToLine(const std::string& text) const;
    // Shared number steps.
    void seedLastResult(const ComplexQ& value);
    void startNumberAfterResult();
    // The caret to an expression index, as the arrow keys move it.
    void moveCaretTo(int index);
    // The value of an expression handed to standard or RPN input (a paste,
    // a formula's constant), worked out on an engine of its own; nullopt
    // when it has none.
    std::optional<std::string> valueOfExpression(const std::string& text);
    // Says that `text` has no value to enter.
    void tellNoValue(const std::string& text);
    // Backspace in standard mode.
    void standardBackspace();
    // Standard mode's typed exponent ("6.02e23"): the mantissa is on the
    // engine; the exponent's digits are kept here until a key that is no
    // part of it enters the whole number.
    bool standardExponentKey(int code);
    // False when the number was past the engine's largest value: the
    // calculation has ended on the overflow's message.
    bool finishStandardExponent();
    // A calculation that failed is over: its message stays on show.
    void endFailedStandardCalculation();
    void showStandardExponent();
    std::string randomNumberText();
    // A value as the memory keys and the kept number write it.
    std::string storeTextOf(const QNumber& value);
    std::string formatValue(const QNumber& value, int notation, int fixDigits, bool* hadExponent);

    // Saving and restoring.
    void saveCurrentInputModeData();
    void loadExpressionLists();
    void loadStandardMemoryList();
    void showMemoryIndicator();
    std::string memoryKeyForCommands() const;
    std::string memoryReadKey(int mode) const;
    std::string memorySaveKey(int mode) const;
    std::string savedExpressionKey() const;
    std::string standardInputKey() const;
    // The pending chain of standard input kept with the number shown.
    std::string standardChainKey() const;
    std::string suffixedKey(const char* base) const;
    std::string notationKey() const;
    std::string angleKey() const;
    int settingInt(const std::string& key, int fallback, int lo, int hi) const;
    void setSetting(const std::string& key, foundation::Value value);
    void writeSettings();
    // The input mode's state (expression, standard number, RPN stack and
    // line, memory register) put into the settings dictionary. Leaving the
    // mode pushes RPN's typed line first; otherwise nothing on the page
    // changes and the typed line is stored as the stack's top. False when
    // the mode has no display yet.
    bool putInputModeData(bool leaving);
    // After a change on the display: the state is put and the settings file
    // handed to the worker within the key's own turn (once, at the end of the
    // key, for the changes a key makes on its way), so an end without a quit,
    // even right after the key, loses nothing the key did.
    void scheduleInputKeep();
    void keepInputNow();
    // Held while a key (or a mode switch) works: the keep waits for its end.
    class KeyTurn {
    public:
        explicit KeyTurn(UILEDView& view) : view_(view) { ++view_.keyDepth_; }
        ~KeyTurn();
        KeyTurn(const KeyTurn&) = delete;
        KeyTurn& operator=(const KeyTurn&) = delete;

    private:
        UILEDView& view_;
    };
    // What the next key of standard and RPN input does depends on more than
    // the number shown and the stack (the key before it, a number still being
    // typed, its exponent, what "=" repeats): kept whole, so a restart is not
    // seen. Put with the mode's data, read back after the plain restore.
    std::string standardKeysKey() const;
    std::string rpnKeysKey() const;
    foundation::Dictionary standardKeys(const std::string& number) const;
    bool restoreStandardKeys(const foundation::Dictionary& kept, const std::string& number);
    foundation::Dictionary rpnKeys(const foundation::Array& texts, bool leaving) const;
    bool restoreRpnKeys(const foundation::Dictionary& kept, const foundation::Array& texts);
    // The expression line's: whether it shows a result (the next digit then
    // starts a new line), the result line and the values behind it (Ans).
    std::string stringKeysKey() const;
    foundation::Dictionary stringKeys(const foundation::Array& items) const;
    bool restoreStringKeys(const foundation::Dictionary& kept, const foundation::Array& items);
    // The number standard input keeps: the one shown, whole (a number whose
    // exponent is being typed with its exponent).
    std::string standardNumberForStore();

    int curModule_;
    int curInputMode_ = 0;
    int curOutputMode_ = 1;
    std::unique_ptr<ZorvexCore> calcCore_;

    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<UILEDExpressionView> uiLEDExpressionView_;
    std::shared_ptr<UILEDStandardView> uiLEDStandardView_;
    std::shared_ptr<UILEDRPNView> uiLEDRPNView_;
    std::shared_ptr<UILEDToolbarView> uiLEDToolbarView_;

    std::vector<std::string> curExpression_;
    bool hasExpression_ = false;
    int caretIndex_ = 0;
    std::optional<foundation::Array> historyInputModeString_;
    std::optional<foundation::Array> memoryInputModeString_;
    std::optional<foundation::Array> memoryStandardRPN_;
    std::string sResultOutput_;
    foundation::Dictionary dictM_;
    std::string sStandardInputNumbers_;
    std::string sStandardCurOperator_;
    std::string sStandardResult_;
    bool standardExponent_ = false;
    // The standard display's number was entered whole (restored, recalled,
    // pasted) rather than typed: it is shown shortened as a result is.
    bool standardEnteredWhole_ = false;
    std::string standardMantissa_;
    std::string standardExponentDigits_;
    std::string sRPNInputString_;
    QNumber m_dLastResult{};
    REG m_regLastResultStringMode{};
    ui::Rect rcDisplay_;
    int nPreNotation_ = 135;
    int nPrevCommand_ = -1;
    // The key being handled was refused: it does not count as the previous one.
    bool keyRefused_ = false;
    int nNumLeftParentheses_ = 0;
    bool bIsAddedInputTopToStack_ = true;
    // The RPN input line holds what the user typed (not the "0" a clear puts
    // there): only such a line is pushed when the mode is left.
    bool rpnInputTyped_ = false;
    foundation::Array arrWriteFileRpn_;
    std::vector<std::string> arrRpnTmp_;
    ComplexQ displayed_{};
    bool historyWritePending_ = false;
    bool inputKeepPending_ = false;
    int keyDepth_ = 0;

    std::shared_ptr<UILEDModeController> tabAndHoldView_;
    std::shared_ptr<ui::PopoverController> pPopOverController_;
    int iMode_ = 0;
    std::vector<std::string> arrMode_;

    foundation::ObserverToken settingsObserver_;
    foundation::ObserverToken holdObserver_;
};
