// The full screen on which the user works the LED calculator's history or
// extended memory: each row shows when the entry was made, its expression
// and result, and a tick box. A row opens a sheet to use, copy or delete
// the entry; the bottom bar edits, deletes the ticked rows, clears the
// history or stores the current value. In its two selection modes the same
// screen ticks entries to mail.
//
// The screen never changes the lists itself: every wish goes to its
// delegate (the LED toolbar), which changes the LED view's lists and hands
// the screen fresh rows with setArrContent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/value.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/header_bar.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/view_controller.h"

class UIHistoryTableViewCell;

class UIHistoryTableViewCellDelegate {
public:
    virtual ~UIHistoryTableViewCellDelegate() = default;
    virtual void historyTableViewCellDidPressCheckButton(UIHistoryTableViewCell& cell) { (void)cell; }
};

// One row: time stamp, expression, result and tick box.
class UIHistoryTableViewCell : public ui::TableViewCell {
public:
    explicit UIHistoryTableViewCell(const std::string& reuseIdentifier);

    // 0 history look (expression and result), 1 memory look (expression
    // only, larger, over both lines).
    int mode() const { return mode_; }
    void setMode(int mode);
    void setCheck(bool checked);
    bool isChecked() const { return checked_; }
    void pressCheck();
    void setDelegate(UIHistoryTableViewCellDelegate* delegate) { delegate_ = delegate; }

    ui::Label* timestampLabel() const { return timestampLabel_.get(); }
    ui::Label* expressionLabel() const { return expressionLabel_.get(); }
    ui::Label* resultLabel() const { return resultLabel_.get(); }
    ui::Button* checkButton() const { return btnCheck_.get(); }

    void layoutSubviews() override;

private:
    static std::shared_ptr<ui::Label> newLabel(ui::Color primary, ui::Color selected, double fontSize, bool bold);

    std::shared_ptr<ui::Button> btnCheck_;
    std::shared_ptr<ui::Label> timestampLabel_, expressionLabel_, resultLabel_;
    std::shared_ptr<ui::View> m_pLblLine1, m_pLblLine2;
    UIHistoryTableViewCellDelegate* delegate_ = nullptr;
    int mode_ = 0;
    bool checked_ = false;
};

class UIxMemAndHistoryDelegate {
public:
    virtual ~UIxMemAndHistoryDelegate() = default;
    virtual void didClickSendMail(const std::vector<std::string>& texts) = 0;
    virtual void didPushStringToLedView(const std::string& text) = 0;
    virtual void modeTableSelectionChanged(const std::string& text, int index) = 0;
    virtual void didChangeCellPossitionFromIndex(int from, int to) = 0;
    virtual void didDeleteCellsAtIndexes(const std::vector<int>& indexes) = 0;
    virtual void didDeleteCellAtIndex(int index) = 0;
    virtual void didSelectButtonIndex(int index) = 0;
};

class UIHistoryCalcViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewEditingDataSource,
                                    public ui::TableViewMovingDataSource,
                                    public ui::TableViewDelegate,
                                    public UIHistoryTableViewCellDelegate,
                                    public ui::ActionSheetDelegate,
                                    public ui::AlertViewDelegate {
public:
    // The screen's uses.
    static constexpr int kHistory = 3;
    static constexpr int kMemory = 4;
    static constexpr int kSelectMemory = 11;
    static constexpr int kSelectHistory = 12;
    // The bottom bar's button tags.
    static constexpr int kLeftButton = 1981;
    static constexpr int kMiddleButton = 1982;
    static constexpr int kRightButton = 1983;

    UIHistoryCalcViewController();

    void setSizeView(int mode);
    int mode() const { return m_iMode; }
    void setTitleView(const std::string& title);
    void setArrContent(foundation::Array rows);
    const foundation::Array& arrContent() const { return m_pArrContent; }
    void setDelegate(UIxMemAndHistoryDelegate* delegate) { delegate_ = delegate; }
    void onClose();

    // ---- what the user does, for the host's events and for tests ----
    void touchRow(int row);
    void onClickItem(int tag);
    void actionSheetChoice(int index);  // index among the sheet's own buttons
    bool isEditing() const { return m_bModeEdit; }
    const std::vector<bool>& ticks() const { return m_pArrSelStatus; }
    ui::ActionSheet* openSheet() const { return sheet_.get(); }
    ui::AlertView* openAlert() const { return alert_.get(); }
    ui::Button* bottomButton(int tag) const;
    ui::TableView* tableView() const { return m_pTableView.get(); }
    ui::QMHeaderBar* headerBar() const { return m_pHeaderBar.get(); }
    // The words an empty sending list shows in its place (hidden otherwise).
    ui::Label* emptyListHint() const { return emptyListHint_.get(); }

    void loadView() override;
    bool keyDown(const ui::KeyPress& key) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_pArrContent.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return m_iMode == kMemory; }
    void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
    void moveRowAtIndexPath(ui::TableView&, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void historyTableViewCellDidPressCheckButton(UIHistoryTableViewCell& cell) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // The record's texts as the rows show and hand them on.
    std::string plainExpression(int row) const;
    std::string plainResult(int row) const;
    // Copies the row's expression, or its result, as the row shows it.
    void copyShown(int row, bool result) const;

private:
    void openActionSheet();
    void pressEdit();
    void pressDelete();
    void storeMemory();
    void clearHistory();
    void sendMemoryHistory();
    void layoutBottomBar();
    void showEmptyListHint();
    const foundation::Dictionary* record(int row) const;

    std::shared_ptr<ui::QMHeaderBar> m_pHeaderBar;
    std::shared_ptr<ui::ImageView> m_pBottomView;
    std::shared_ptr<ui::TableView> m_pTableView;
    std::shared_ptr<ui::Label> emptyListHint_;
    foundation::Array m_pArrContent;
    std::vector<bool> m_pArrSelStatus;
    int m_iMode = 0;
    int m_nsSelIdx = 0;
    std::vector<std::shared_ptr<ui::View>> m_pArrBtnView;
    UIxMemAndHistoryDelegate* delegate_ = nullptr;
    bool m_bModeEdit = false;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::AlertView> alert_;
};
