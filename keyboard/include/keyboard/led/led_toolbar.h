// The strip of small buttons under the LED display of every LED page, and
// the short lists it opens in popovers.
//
// The strip shows and changes the input mode, angle unit, notation, radix
// and word size; opens the extended memory and the history on a full
// screen; flips the expression's alignment; shows the expression as a
// typeset formula that follows the typing; shows the binary digits of the
// value; and mails the memory, the history, the RPN stack or the
// statistics. Which buttons show depends on the page and the input mode;
// those that do not fit go into a "more" popover.
//
//   auto toolbar = std::make_shared<UILEDToolbarView>(ui::Rect(5, 164, 310, 26), led);
//   led->addSubview(toolbar);
//   toolbar->updateInputMode(0);   // lays the buttons out
//
// What it asks of the application (the pager, the mail composer, the base
// conversion page) goes through LEDHostHooks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/notification_center.h"
#include "keyboard/led/history_screen.h"
#include "ui/button.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/view.h"
#include "ui/view_controller.h"

class UILEDView;
class UILEDFormulaController;
class UILEDBinaryNumberView;

// The row of the current choice of each list, shared by the lists (check
// marks) and the strip.
struct LedOptionIndexes {
    int inputModeIndex = 0;
    int baseIndex = 0;
    int bitWidthIndex = 0;
    int angleIndex = 0;
    int notationIndex = 0;
    static LedOptionIndexes& shared();
};

class UILedModeTableDelegate {
public:
    virtual ~UILedModeTableDelegate() = default;
    virtual void modeTableSelectionChanged(const std::string& row, int index) = 0;
    virtual void didDeleteCellAtIndex(int index) { (void)index; }
};

// One short list in a popover: input modes, angles, notations, radixes,
// word sizes, the mail menu, the copy and paste menu.
class UILEDModeController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    // Fills LedOptionIndexes from the settings.
    UILEDModeController();
    void setSizeView(int kind);
    int iMode() const { return iMode_; }
    ui::Size contentSize() const { return size_; }
    static constexpr double kRowHeight = 44;
    static constexpr double kRowFontSize = 16;
    void setArrContent(std::vector<std::string> rows);
    const std::vector<std::string>& arrContent() const { return rows_; }
    void setDelegate(UILedModeTableDelegate* delegate) { delegate_ = delegate; }
    // The row with the check mark, or -1 for lists without one.
    int checkedRow() const;
    void selectRow(int index);

    void loadView() override;
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void sizeMailMenu();
    void fitToRows();

    int iMode_ = 0;
    ui::Size size_{150, 130};
    std::vector<std::string> rows_;
    UILedModeTableDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::TableView> table_;
};

// A toolbar button's description.
struct ToolbarItem {
    int type = 0;            // also the button's tag
    std::string imagePath;   // "" for text buttons
    std::string imagePath2;  // the alignment button's right-alignment picture
    int width = 50;
};

// The toolbar's button types.
enum ToolbarButtonType {
    kToolbarInputMode = 0,
    kToolbarAngle = 1,
    kToolbarNotation = 2,
    kToolbarMemory = 3,
    kToolbarHistory = 4,
    kToolbarAlignment = 5,
    kToolbarFormula = 6,
    kToolbarMail = 8,
    kToolbarRadix = 9,
    kToolbarWordSize = 10,
    kToolbarBinary = 11,
};

class RemainToolbarItemDelegate {
public:
    virtual ~RemainToolbarItemDelegate() = default;
    virtual void didSelectButton(ui::Button& button) = 0;
};

// The "more" popover: the buttons that did not fit on the strip.
class RemainToolbarItemViewController : public ui::ViewController {
public:
    RemainToolbarItemViewController();
    void setArrayData(const std::vector<ToolbarItem>& items, int module);
    void setDelegate(RemainToolbarItemDelegate* delegate) { delegate_ = delegate; }
    ui::Size contentSize() const { return size_; }
    std::vector<ui::Button*> buttons() const;
    void onClickBtn(ui::Button& button);
    void clearItem();
    void loadView() override;

private:
    std::shared_ptr<ui::View> viewBkgr_;
    std::vector<ToolbarItem> arrToolbarItems_;
    RemainToolbarItemDelegate* delegate_ = nullptr;
    int module_ = 0;
    ui::Size size_{100, 40};
};

class UILEDToolbarView : public ui::View,
                         public UILedModeTableDelegate,
                         public UIxMemAndHistoryDelegate,
                         public RemainToolbarItemDelegate,
                         public ui::PopoverControllerDelegate {
public:
    // The "more" button's place, and where the strip stops placing buttons.
    static constexpr double kMoreButtonX = 262;
    static constexpr double kStripEnd = 260;

    UILEDToolbarView(const ui::Rect& frame, UILEDView* ledView);
    ~UILEDToolbarView() override;

    // ---- from the LED view ----
    void updateInputMode(int mode);
    void updateToolbarView(int kind);
    void initView();
    void clearAllItems();
    ui::Button* getButtonWithTag(int tag) const;
    void showMR(bool show);
    void forceChangeNotationTo(int notation);
    void forceChangeModeTrigonomTo(int angle);
    void updateLEDSettingChanges();
    // The base conversion page's binary digits, for the strip when one is shown.
    void updateBinaryNumber(const std::string& digits, int bitWidth);
    void setBinaryStrip(std::shared_ptr<UILEDBinaryNumberView> strip) { _ledBinaryNumberView = std::move(strip); }
    UILEDBinaryNumberView* binaryStrip() const { return _ledBinaryNumberView.get(); }
    void updateSkin();
    // The LED view redrew its expression: an open formula popover follows.
    void expressionDidChange();
    // "=" closes the formula popover, so the result shows.
    void closeFormula();
    bool isFormulaShown() const;
    // The expression's engine text, as the formula popover typesets it.
    std::string formulaText() const;

    // ---- button actions ----
    void onClickBtn(ui::Button& button);
    void onClickMore();
    void onShowFormular();
    bool handleAction(std::string_view action, ui::Control* sender) override;

    // ---- delegate answers ----
    void modeTableSelectionChanged(const std::string& row, int index) override;
    void didPushStringToLedView(const std::string& text) override;
    void didClickSendMail(const std::vector<std::string>& texts) override;
    void didSelectButtonIndex(int index) override;
    void didDeleteCellAtIndex(int index) override;
    void didDeleteCellsAtIndexes(const std::vector<int>& indexes) override;
    void didChangeCellPossitionFromIndex(int from, int to) override;
    void dismissPopover();
    void didSelectButton(ui::Button& button) override;
    bool popoverControllerShouldDismissPopover(ui::PopoverController&) override { return true; }

    // ---- mail ----
    void sendEmailStack();
    void sendEmailStatisticData();
    void createPopUpSelectToSend();

    // ---- state, for the page and for tests ----
    int iMode() const { return iMode_; }
    ui::PopoverController* popover() const { return m_pPopOverController.get(); }
    UILEDModeController* openListController() const { return m_pLedModeCtrl.get(); }
    RemainToolbarItemViewController* remainController() const { return remainItemViewCtrl.get(); }
    UIHistoryCalcViewController* historyController() const { return m_pHistoryViewCtrl.get(); }
    UILEDFormulaController* formulaController() const { return m_pLedFormularCtrl.get(); }
    const std::vector<ToolbarItem>& remainItems() const { return arrRemainItemToolbar; }
    ui::Button* moreButton() const { return btnMore; }
    bool memoryShown() const;
    // The tags of the strip's buttons, left to right.
    std::vector<int> buttonTags() const;
    // The titles of the three text buttons the page shows (tests).
    std::vector<std::string> titles() const;
    // Opens an option list as its button would: 0 input modes, 1 angles,
    // 2 notations, 14 radixes, 15 word sizes.
    void openList(int kind);

private:
    void makeItems();
    void placeButton(const ToolbarItem& item, double x, double width, bool afterStripEnd);
    void styleTextButton(ui::Button& button, int type);
    // The title colours of the skin for a word on the strip.
    void colorTextButton(ui::Button& button);
    std::string titleForType(int type) const;
    std::string alignmentKey() const;
    std::string notationKey() const;
    std::string angleKey() const;
    int settingInt(const std::string& key, int fallback) const;
    void presentPopover(std::shared_ptr<ui::ViewController> content, ui::Size size, ui::View* from, double dx);
    void openMailMenu();
    void showHistoryPage(int mode);
    void releasePopover();
    void showBinaryDigits();

    UILEDView* m_pLedView;
    std::vector<ToolbarItem> arrItemToolbar;
    std::vector<ToolbarItem> arrRemainItemToolbar;
    std::shared_ptr<RemainToolbarItemViewController> remainItemViewCtrl;
    std::shared_ptr<ui::Button> m_pBtnMR;
    ui::Button* m_pCurrentBtn = nullptr;
    ui::Button* btnMore = nullptr;
    std::vector<std::string> m_pArrMode;
    std::vector<std::string> m_pArrUnit{"DEG", "RAD", "GRA"};
    std::vector<std::string> m_pArrTypeOfOutput;
    std::vector<std::string> m_pArrSendEmail;
    std::vector<std::string> arrBase{"HEX", "DEC", "OCT", "BIN"};
    std::vector<std::string> arrWordByte{"BYTE", "WORD", "DWORD"};
    std::shared_ptr<UILEDFormulaController> m_pLedFormularCtrl;
    std::shared_ptr<UILEDBinaryNumberView> _ledBinaryNumberView;
    int iMode_ = 0;
    std::shared_ptr<UILEDModeController> m_pLedModeCtrl;
    std::shared_ptr<ui::PopoverController> m_pPopOverController;
    std::shared_ptr<UIHistoryCalcViewController> m_pHistoryViewCtrl;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    bool formulaOpen_ = false;
    foundation::ObserverToken settingsObserver_;
};
