// The world clock tab: a list of city clocks. Add opens the city chooser,
// Edit lets the user delete clocks, a touch on a clock's name changes its
// city, and a picked date or time on any clock shows that instant on all of
// them, with a "Now" button to go back to the present. A palette button
// opens the dial skins in a popover.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datecalc/clock_skins.h"
#include "datecalc/clock_view.h"
#include "foundation/notification_center.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class UIViewCtrlTableTimeZone;

inline constexpr const char* kReUpdateDateNowNotification = "reUpdateDateNow";

class UIWorldClockViewController : public ui::ViewController,
                                   public UIClockDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewEditingDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::PopoverControllerDelegate,
                                   public UISkinClockCtrlDelegate {
public:
    UIWorldClockViewController();
    ~UIWorldClockViewController() override;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void updateLanguage();
    void updateSkin() override;

    void editTable();
    void addClock();
    void add();
    void backFromAddClock(const std::string& cityKey);
    void saveSetting();
    void showButtonNow();
    void updateDateNow();
    void turnOffTimer();
    void updateInfoDateTime(foundation::Date date);
    void showSkins();

    // ---- the clocks' requests ----
    void showPickerDate(Clock& clock) override;
    void showPickerTimer(Clock& clock) override;
    void hidePicker() override;
    int positionOfClock(const Clock& clock) const override;

    // ---- the list ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool shouldIndentWhileEditingRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    const std::vector<std::shared_ptr<Clock>>& clocks() const { return m_pArrClock; }
    ui::TableView* tableView() const { return m_pTableClock.get(); }
    ui::Button* editButton() const { return _btnEdit.get(); }
    ui::Button* addButton() const { return _btnAdd.get(); }
    ui::Button* skinButton() const { return m_pBtnSkin.get(); }
    ui::PopoverController* skinPopover() const { return m_pPopoverSkin.get(); }
    SkinClockCtrlView* skinPanel() const { return m_pSkinCtrl.get(); }
    // The "Now" button while it is shown.
    ui::BarButtonItem* nowButton() const { return m_pBtnNow.get(); }
    UIViewCtrlTableTimeZone* chooser() const { return m_pChooser.get(); }
    bool isEditingList() const { return !_bIsEdit; }

private:
    std::shared_ptr<Clock> makeClock(const std::string& cityKey);
    void snapToWholeClock();
    // While the table is edited each clock shrinks towards its right edge,
    // clearing the row's left edge for the delete control.
    void fitClocksToEditing();
    void showSkinButton();
    // The clocks asked for again, and the words an empty list shows instead.
    void reloadClocks();
    void sayWhyEmpty();
    ui::Rect pickerRect(Clock& clock, bool date);
    void askPicker(Clock& clock, bool date);
    static int newClockDesign();

    std::vector<std::shared_ptr<Clock>> m_pArrClock;
    std::shared_ptr<ui::TableView> m_pTableClock;
    std::shared_ptr<ui::Label> m_pLblNoClocks;
    int m_iSelClock = -1;
    int m_iModeDateAndTimer = 0;
    std::shared_ptr<ui::Button> _btnEdit, _btnAdd, m_pBtnSkin;
    bool _bIsEdit = true;
    std::shared_ptr<ui::BarButtonItem> m_pBtnNow;
    std::shared_ptr<UIViewCtrlTableTimeZone> m_pChooser;
    std::shared_ptr<SkinClockCtrlView> m_pSkinCtrl;
    std::shared_ptr<ui::PopoverController> m_pPopoverSkin;
    foundation::ObserverToken showNowObserver_, updateNowObserver_, settingsObserver_;
};

// The world clock page once it has built its view; null before.
extern UIWorldClockViewController* CurrentWorldClockController;
