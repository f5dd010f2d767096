// The two small modal screens of the biorhythm module: the profile editor
// (a name and a birthday, handed to its delegate as a new profile or as the
// chosen one's replacement) and the go-to-date screen (posts the picked date).
// What the user changes in the editor is kept as a draft until it closes: an
// editor opened on the same profile (or a new one) after a kill shows it again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "shell/editor_draft.h"
#include "ui/event.h"
#include "ui/text_field.h"
#include "ui/view_controller.h"

namespace ui {
class DatePicker;
class Button;
}  // namespace ui

class AddEditProfileDelegate {
public:
    virtual ~AddEditProfileDelegate() = default;
    virtual void addProfile(const foundation::Dictionary& profile) = 0;
    virtual void editProfile(const foundation::Dictionary& profile) = 0;
};

class UIBioAdEditProfileViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    UIBioAdEditProfileViewController();
    // The name field may outlive the editor (the window tears its views down
    // after the controllers): it is told to forget its delegate.
    ~UIBioAdEditProfileViewController() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    // Empty name, the current instant.
    void refresh();
    // The profile's name and birthday.
    void setData(const foundation::Dictionary& profile);
    void onClickDone();
    // Leaves the editor; a name typed since it opened is asked about first.
    void onCancel();
    // A name typed since the editor opened: its close would lose it.
    bool hasUnsavedWork() const override;
    // "Discard" at the window's close: the draft goes with the form.
    void discardUnsavedWork() override;
    void viewDidAppear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    // Escape cancels, as the Cancel button does.
    bool keyDown(const ui::KeyPress& key) override;

    bool m_bModeEdit() const { return modeEdit_; }
    void setM_bModeEdit(bool edit) { modeEdit_ = edit; }
    AddEditProfileDelegate* delegate() const { return delegate_; }
    void setDelegate(AddEditProfileDelegate* delegate) { delegate_ = delegate; }
    ui::TextField* nameField();
    ui::DatePicker* datePicker();

private:
    void createDatePicker();
    // The form as shown: the profile it would make.
    foundation::Dictionary form();
    // The form just filled for `profile` (none: a new one): a draft kept for it comes back.
    void opened(std::optional<foundation::Dictionary> profile);
    void closed();

    FormDraft draft_{"profileDraft"};
    foundation::ObserverToken typingObserver_;
    std::shared_ptr<ui::TextField> m_pNameTextField;
    std::shared_ptr<ui::DatePicker> m_pDatePickerView;
    bool modeEdit_ = false;
    AddEditProfileDelegate* delegate_ = nullptr;
    // What refresh or setData asked for before the view existed.
    std::string pendingName_;
    foundation::Date pendingDate_;
};

class UIBioGotoDateViewController : public ui::ViewController {
public:
    UIBioGotoDateViewController() = default;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void pressTodayButton();
    void onClickDone();
    void onCancel();
    bool keyDown(const ui::KeyPress& key) override;
    ui::DatePicker* datePicker();
    ui::Button* todayButton() const { return todayButton_.get(); }
    // The Today button and the wheels (their month names and order) in the
    // language in force; the date the wheels show stays.
    void updateLanguage();

private:
    void createDatePicker();

    std::shared_ptr<ui::DatePicker> m_pDatePickerView;
    std::shared_ptr<ui::Button> todayButton_;
};

// Wraps `controller` in a navigation controller with Cancel and Done bar
// buttons and presents it from the key window's root controller.
void presentBioModal(const std::shared_ptr<ui::ViewController>& controller, std::function<void()> onCancel,
                     std::function<void()> onDone);
