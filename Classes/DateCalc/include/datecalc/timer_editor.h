// The form on which a countdown timer is created or changed: its alarm
// sound, its duration on three wheels (hours, minutes, seconds) and its
// label. Save hands the timer back to the delegate, which closes the form.
// What the user changes is kept as a draft until the form closes: a form
// opened on the same timer (or a new one) after a kill shows it again.
#pragma once

#include <memory>
#include <string>

#include "datecalc/select_sound.h"
#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "shell/editor_draft.h"
#include "ui/label.h"
#include "ui/navigation_controller.h"
#include "ui/picker_view.h"
#include "ui/table_view.h"
#include "ui/text_field.h"
#include "ui/view_controller.h"

class AddEditCountClockDelegate {
public:
    virtual ~AddEditCountClockDelegate() = default;
    // `info` holds "Name", "kHour", "kMinute", "kSecond" and "SoundName".
    virtual void addEventWithInfo(const foundation::Dictionary& info) = 0;
    virtual void editEventAtIndex(int index, const foundation::Dictionary& info) = 0;
    virtual void onClickCancel() = 0;
};

class UIAddEditCountClockViewController : public ui::ViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public ui::PickerViewDataSource,
                                          public ui::PickerViewDelegate,
                                          public ui::TextFieldDelegate,
                                          public ui::NavigationControllerDelegate,
                                          public selectSoundViewDelegate {
public:
    UIAddEditCountClockViewController();
    ~UIAddEditCountClockViewController() override;

    void loadView() override;
    // Empties the form for a new timer.
    void refreshView();
    // Fills the form with the timer at `index`.
    void updateWithInfo(const foundation::Dictionary& timer, int index);
    void onSave();
    // Leaves the form; a name typed since it opened is asked about first.
    void onCancel();
    // A name typed since the form opened: its close would lose it.
    bool hasUnsavedWork() const override;
    // "Discard" at the window's close: the draft goes with the form.
    void discardUnsavedWork() override;
    void viewDidAppear(bool animated) override;
    void onClickSelectSound();
    void updateLayoutLabelTime();
    void updateLanguage();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View> reusingView) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void didShowViewController(ui::NavigationController& nav, ui::ViewController& controller, bool animated) override;
    void didSelectSoundwithName(const std::string& name) override;

    AddEditCountClockDelegate* delegate = nullptr;
    bool m_bIsEdit = false;

    ui::PickerView* pickerView() const { return m_pPickerView.get(); }
    ui::TableView* tableView() const { return m_pTableView.get(); }
    ui::Label* soundLabel() const { return m_pLblSoundName.get(); }
    ui::Label* timeLabel() const { return m_pLblTime.get(); }
    ui::TextField* nameField() const { return m_pTextFieldNameEvent.get(); }
    UISelectSoundViewController* soundChooser() const { return m_pSelSoundViewCtrl.get(); }

private:
    void makeRowControls();
    void setTitleText();
    // The form as shown: the timer's keys (name, duration, sound).
    foundation::Dictionary form() const;
    void showForm(const foundation::Dictionary& form);
    // The form just filled for `timer` (none: a new one): a draft kept for it comes back.
    void opened(std::optional<foundation::Dictionary> timer);
    void closed();

    std::shared_ptr<ui::TableView> m_pTableView;
    std::shared_ptr<ui::PickerView> m_pPickerView;
    std::shared_ptr<ui::TextField> m_pTextFieldNameEvent;
    std::string openedName_;  // the name the form opened with
    std::shared_ptr<ui::Label> m_pLblSoundName, m_pLblTime;
    std::shared_ptr<UISelectSoundViewController> m_pSelSoundViewCtrl;
    int m_iHour = 0, m_iMinute = 0, m_iSeconds = 0;
    int m_iIdxSel = -1;
    FormDraft draft_{"timerDraft"};
    foundation::ObserverToken typingObserver_;
};
