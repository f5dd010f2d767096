// The list of one mode's events that the events tab flips to: each row
// shows the event's name, date and time and a live breakdown, or why it
// cannot be counted. From here the user picks the counter's event, adds,
// edits (through the event editor) and deletes events. The list edits the
// counters' own arrays and tells the events tab of changes to the shown
// event through named notifications.
#pragma once

#include <memory>

#include "datecalc/event_editor.h"
#include "datecalc/event_model.h"
#include "foundation/run_loop.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/table_view.h"

inline constexpr int kEventViewTag = 20581;

class UIItemEventView : public ui::View {
public:
    explicit UIItemEventView(const ui::Rect& frame);
    void setNameEvent(const std::string& name);
    void setDateEvent(std::optional<foundation::Date> date);
    void setInfoDetailEvent(std::optional<foundation::Date> date);
    bool checkDateExpired(foundation::Date date) const;
    void layoutSubviews() override;

    int m_iModeCount = kCounterModeDown;
    bool m_bError = false;
    ui::Label& nameLabel() { return *m_pLblName; }
    ui::Label& dateLabel() { return *m_plbLDate; }
    ui::Label& detailLabel() { return *m_pLblDetail; }

private:
    std::shared_ptr<ui::Label> m_pLblName, m_plbLDate, m_pLblDetail;
};

class UIListEventView : public ui::View,
                        public ui::TableViewDataSource,
                        public ui::TableViewEditingDataSource,
                        public ui::TableViewDelegate,
                        public AddEditCounterDelegate {
public:
    UIListEventView(const ui::Rect& frame, int mode);
    ~UIListEventView() override;

    void setArrContentCountDown(foundation::Array events) { m_pArrEventCountDown = std::move(events); }
    void setArrContentCountUp(foundation::Array events) { m_pArrEventCountUp = std::move(events); }
    void viewWillAppear();
    void viewWillDisAppear();
    void onEdit();
    void onAddNewEvent();
    // The names its controls are read by, in the language chosen now.
    void updateLanguage();
    void onRepeatTimer();
    // The rows asked for again (of the mode in force), and the words an
    // empty list shows instead.
    void reloadRows();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 92.0; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    void onClickDone(const foundation::Dictionary& event) override;
    void closeView() override {}

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

    ui::TableView& tableView() { return *m_pTableView; }
    ui::Button& addButton() { return *m_pAddBtn; }
    UIAddEditCounterViewController* editor() const { return m_pAddEditCounterViewCtrl.get(); }
    bool isRefreshing() const { return m_pTimer != 0; }
    foundation::Array& events() { return m_iModeCount == kCounterModeUp ? m_pArrEventCountUp : m_pArrEventCountDown; }
    int& currentIndex() { return m_iModeCount == kCounterModeUp ? m_iCurIdxCountUp : m_iCurIdxCountDown; }

    int m_iModeCount;
    int m_iCurIdxCountUp = -1, m_iCurIdxCountDown = -1;
    bool m_bModeEdit = false;

private:
    void openEditor(bool editing);
    void showAddButton(bool shown);
    void startTimer();
    void stopTimer();
    void sayWhyEmpty();

    std::shared_ptr<ui::TableView> m_pTableView;
    std::shared_ptr<ui::Label> m_pLblNoEvents;
    int m_iSelRow = -1;
    foundation::Array m_pArrEventCountUp, m_pArrEventCountDown;
    foundation::TimerId m_pTimer = 0;
    int m_iStateEvent = 0;
    std::shared_ptr<UIAddEditCounterViewController> m_pAddEditCounterViewCtrl;
    std::shared_ptr<ui::Button> m_pAddBtn;
};
