// The form on which the user creates or changes an event: alarm sound,
// date, time and name, with the module's date-or-time picker and the alarm
// sound chooser. Done checks the entries and hands a new event dictionary
// to the delegate (the event list). What the user changes is kept as a
// draft until the form closes: a form opened on the same event (or a new
// one of the same list) after a kill shows it again.
#pragma once

#include <memory>
#include <optional>

#include "datecalc/date_timer_engine.h"
#include "datecalc/picker_date_time.h"
#include "datecalc/select_sound.h"
#include "foundation/notification_center.h"
#include "shell/editor_draft.h"
#include "ui/label.h"
#include "ui/navigation_controller.h"
#include "ui/table_view.h"
#include "ui/text_field.h"
#include "ui/view_controller.h"

class AddEditCounterDelegate {
public:
    virtual ~AddEditCounterDelegate() = default;
    virtual void onClickDone(const foundation::Dictionary& event) = 0;
    virtual void closeView() = 0;
};

class UIAddEditCounterViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::TextFieldDelegate,
                                       public ui::NavigationControllerDelegate,
                                       public UIPickerDateTimeDelegate,
                                       public selectSoundViewDelegate {
public:
    UIAddEditCounterViewController();
    ~UIAddEditCounterViewController() override;

    void loadView() override;
    void refreshLayout();
    void setEvent(const foundation::Dictionary& event);

    void onClickDone();
    void onCancel();
    // The name was typed since the form opened: the window's close asks
    // before it goes.
    bool hasUnsavedWork() const override;
    // "Discard" at the window's close: the draft goes with the form.
    void discardUnsavedWork() override;
    void viewDidAppear(bool animated) override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void didShowViewController(ui::NavigationController& nav, ui::ViewController& controller, bool animated) override;
    void updateInfoDate(foundation::Date date, int mode) override;
    void didSelectSoundwithName(const std::string& name) override;

    void showPickerDateTime(foundation::Date date, int mode);

    AddEditCounterDelegate* delegate = nullptr;
    int m_iMode = kCounterModeDown;

    ui::Label* dateLabel() const { return m_pLblDate.get(); }
    ui::Label* timeLabel() const { return m_pLblTime.get(); }
    ui::Label* soundLabel() const { return m_pLblSoundName.get(); }
    ui::TextField* nameField() const { return m_pTextFieldEvent.get(); }
    UIPickerDateTime* picker() const { return m_pPickerTimerView.get(); }
    UISelectSoundViewController* soundChooser() const { return m_pSelectSoundViewCtrl.get(); }
    ui::TableView* tableView() const { return m_pTableView.get(); }
    const DateTimerEngine& engine() const { return m_pDateTimerEngine; }

private:
    void ensureRows();
    void dismiss();
    void hideKeyboard();
    // The form as shown: name, sound, and the date and time once chosen.
    foundation::Dictionary form() const;
    void showForm(const foundation::Dictionary& form);
    // Once the rows show what the form opened with: a draft kept for that
    // event (none: a new one of this list) comes back.
    void opened(std::optional<foundation::Dictionary> event);
    void closed();
    FormDraft draft_{"eventDraft"};
    foundation::ObserverToken typingObserver_;
    std::shared_ptr<ui::Label> m_pLblDate, m_pLblTime, m_pLblSoundName;
    std::shared_ptr<ui::TextField> m_pTextFieldEvent;
    std::string openedName_;  // the name the form opened with
    // The event the form opened with, and the date and time fields it
    // showed then: Done with those fields unchanged keeps the event's own
    // instant (a wall time the clocks show twice names two instants).
    std::optional<foundation::Dictionary> openedEvent_;
    DateTimerEngine openedFields_;
    bool fieldsAsOpened() const;
    std::shared_ptr<ui::TableView> m_pTableView;
    std::shared_ptr<UIPickerDateTime> m_pPickerTimerView;
    DateTimerEngine m_pDateTimerEngine;
    std::shared_ptr<UISelectSoundViewController> m_pSelectSoundViewCtrl;
};
