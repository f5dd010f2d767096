/*
 * Holds two modal date screens and the helper that presents them: the editor for a profile's name
 * and birthday, and the picker for a date to go to. The editor keeps the opening values in
 * pendingName_ and pendingDate_, so they can be set before or after its view is built. Edits of
 * the name or the wheels pass the whole form to draft_, which may hand back an earlier form when
 * the screen is opened. Done and Cancel end the draft before the screen goes. The go-to-date
 * screen keeps no draft and sends its result as a notification.
 */
#include "biorhythm/bio_add_edit_profile_view_controller.h"

#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_ui.h"
#include "shell/language_manager.h"
#include "shell_ui/unsaved_work.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "ui/accessibility_name.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/date_picker.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/window.h"

using namespace biorhythm;

namespace {

foundation::Date editNow() { return foundation::Date{foundation::currentClock().wallTime()}; }

// Only the height is flexible, so the root stays 320 wide while everything placed on it uses fixed
// coordinates.
std::shared_ptr<ui::View> screenRoot(double height) {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    root->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    root->setBackgroundColor(kScreenColor);
    return root;
}

// The picture fills the whole screen it lies under and follows its size, so a
// taller screen shows no bare band below it.
std::shared_ptr<ui::ImageView> backgroundPicture(const ui::View& screen) {
    auto picture = std::make_shared<ui::ImageView>(screen.bounds());
    picture->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    picture->setContentMode(ui::ContentMode::ScaleToFill);
    // Under the navigation bar: the ground without the page's own top bar,
    // whose rule would cross the first row ("Name").
    picture->setImage(pulvaneImage("bgrPulvaneUnderBar.png"));
    return picture;
}

// Locale and calendar are given once, here, so a picker already on screen keeps its old language
// until another is made. Without a background colour and not opaque, it lets the picture behind
// show through.
std::shared_ptr<ui::DatePicker> datePickerAt(const ui::Rect& frame) {
    auto picker = std::make_shared<ui::DatePicker>(frame);
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    picker->setCalendar(foundation::Calendar());
    picker->setLocale(DateWordsLocale());
    picker->setBackgroundColor(std::nullopt);
    picker->setOpaque(false);
    return picker;
}

// Does nothing for a controller that is not on a navigation stack.
void useBlackBar(ui::ViewController& controller) {
    if (auto* nav = controller.navigationController()) nav->navigationBar().setBarStyle(ui::BarStyle::Black);
}

// Closes the modal screen that holds `controller` (its navigation controller).
void closeModal(ui::ViewController& controller) {
    // The presented controller is the outermost parent, not the page itself, so the walk goes up
    // until there is no parent left.
    ui::ViewController* presented = &controller;
    while (presented->parentViewController()) presented = presented->parentViewController();
    presented->dismissModalViewController(true);
}

}  // namespace

// Gives the controller its Cancel and Done buttons and shows it in a navigation controller of its
// own. Each button keeps a copy of its callback and calls it unchecked, so both must be set: an
// empty std::function throws when called. With no key window or no root controller nothing is
// presented, though the buttons are already replaced and the old stack left.
void presentBioModal(const std::shared_ptr<ui::ViewController>& controller, std::function<void()> onCancel,
                     std::function<void()> onDone) {
    controller->navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        cancelTitle(), ui::BarButtonItemStyle::Bordered, [onCancel](ui::BarButtonItem&) { onCancel(); }));
    controller->navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        doneTitle(), ui::BarButtonItemStyle::Bordered, [onDone](ui::BarButtonItem&) { onDone(); }));
    // A screen still on another navigation stack leaves it first.
    controller->removeFromParentViewController();
    auto nav = std::make_shared<ui::NavigationController>(controller);
    ui::Window* window = ui::Window::keyWindow();
    if (window && window->rootViewController()) window->rootViewController()->presentModalViewController(nav, true);
}

// ---------------------------------------------------------------- editor

UIBioAdEditProfileViewController::UIBioAdEditProfileViewController() : pendingDate_(editNow()) {}

// The view tree shares ownership of the field and may keep it longer than this controller, so the
// field must not go on pointing here as its delegate.
UIBioAdEditProfileViewController::~UIBioAdEditProfileViewController() {
    if (m_pNameTextField) m_pNameTextField->setDelegate(nullptr);
}

// Fills the controls from the pending values, so a setData() or refresh() made before the view
// existed still shows.
void UIBioAdEditProfileViewController::loadView() {
    auto root = screenRoot(screenHeight() - 20);
    root->addSubview(backgroundPicture(*root));
    auto nameLabel = makeLabel({10, 30, 100, 25}, ui::Font::boldSystem(18), kGreyText);
    nameLabel->setText(LanguageManager::shared().getText("kName", "Biorhythm", "Name"));
    nameLabel->setUserInteractionEnabled(false);
    root->addSubview(nameLabel);
    m_pNameTextField = std::make_shared<ui::TextField>(ui::Rect(95, 25, 200, 31));
    m_pNameTextField->setFont(ui::Font::system(20));
    m_pNameTextField->setTextColor(ui::Color::black());
    m_pNameTextField->setTextAlignment(ui::TextAlignment::Center);
    m_pNameTextField->setBackgroundColor(kGreyText);
    m_pNameTextField->setBorderStyle(ui::TextBorderStyle::None);
    m_pNameTextField->setAutocorrectionType(ui::TextAutocorrectionType::No);
    m_pNameTextField->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    m_pNameTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    m_pNameTextField->setDelegate(this);
    m_pNameTextField->setText(pendingName_);
    // Read by the name of the label beside it.
    ui::SetAccessibilityName(*m_pNameTextField, nameLabel->text());
    root->addSubview(m_pNameTextField);
    // The last argument limits the observer to this field; typing in another text field does not
    // reach the draft.
    typingObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UITextFieldTextDidChangeNotification, [this](const foundation::Notification&) { draft_.changed(form()); },
        m_pNameTextField.get());
    auto birthdayLabel = makeLabel({50, 75, 220, 25}, ui::Font::boldSystem(18), kGreyText, ui::TextAlignment::Center);
    birthdayLabel->setText(LanguageManager::shared().getText("kBirthday", "Biorhythm", "Birthday"));
    birthdayLabel->setUserInteractionEnabled(false);
    root->addSubview(birthdayLabel);
    // Must come before createDatePicker(), which adds the picker to view().
    setView(root);
    createDatePicker();
}

void UIBioAdEditProfileViewController::createDatePicker() {
    // Any birthday is accepted: no earliest or latest date.
    m_pDatePickerView = datePickerAt({0, 127, 320, 215});
    m_pDatePickerView->setDate(pendingDate_);
    // A turn of the wheels reports the name as well as the date, since the draft takes the form as
    // a whole.
    m_pDatePickerView->addTarget(this, [this](ui::Control&, const ui::Event*) { draft_.changed(form()); },
                                 ui::kControlEventValueChanged);
    view()->addSubview(m_pDatePickerView);
}

void UIBioAdEditProfileViewController::viewWillAppear(bool) { useBlackBar(*this); }

void UIBioAdEditProfileViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    draft_.inFront();
}

// Asking for view() first builds the screen if needed, so the field exists on return. form() and
// opened() rely on this.
ui::TextField* UIBioAdEditProfileViewController::nameField() {
    (void)view();
    return m_pNameTextField.get();
}

ui::DatePicker* UIBioAdEditProfileViewController::datePicker() {
    (void)view();
    return m_pDatePickerView.get();
}

// Empties the form for a new profile, with today as the birthday. The pending values are set
// before opened(), because its call to form() may build the view, and loadView() reads them.
void UIBioAdEditProfileViewController::refresh() {
    pendingName_.clear();
    pendingDate_ = editNow();
    if (m_pNameTextField) m_pNameTextField->setText("");
    if (m_pDatePickerView) m_pDatePickerView->setDate(pendingDate_);
    opened(std::nullopt);
}

// Loads an existing profile into the form. The draft gets a deep copy, so later changes to the
// caller's dictionary do not reach it.
void UIBioAdEditProfileViewController::setData(const foundation::Dictionary& profile) {
    pendingName_ = profile.getString(kProfileName);
    // A profile whose birthday is missing or not a date leaves pendingDate_ as it was.
    if (const foundation::Date* d = profile.get(kProfileBirthday).asDate()) pendingDate_ = *d;
    if (m_pNameTextField) m_pNameTextField->setText(pendingName_);
    if (m_pDatePickerView) m_pDatePickerView->setDate(pendingDate_);
    opened(profile.deepCopy());
}

// ---------------------------------------------------------------- the draft

foundation::Dictionary UIBioAdEditProfileViewController::form() {
    return makeProfile(nameField()->text(), datePicker()->date());
}

// Starts the draft with the form as it now stands and, when editing, the stored profile. If the
// draft returns a kept form, that replaces what is shown, but pendingName_ stays unchanged. So
// with "Ann" pending and "Anna" restored, hasUnsavedWork() is true at once and Cancel asks first.
void UIBioAdEditProfileViewController::opened(std::optional<foundation::Dictionary> profile) {
    const std::optional<foundation::Dictionary> kept = draft_.open(form(), std::move(profile));
    if (!kept) return;
    nameField()->setText(kept->getString(kProfileName));
    if (const foundation::Date* birthday = kept->get(kProfileBirthday).asDate()) datePicker()->setDate(*birthday);
    draft_.sayRestored(isAppeared());
}

void UIBioAdEditProfileViewController::closed() { draft_.close(); }

void UIBioAdEditProfileViewController::discardUnsavedWork() { closed(); }

// Saves and leaves. The profile is built before the draft is closed, the delegate hears of it
// next, and the dismissal comes last, so no member is used after it.
void UIBioAdEditProfileViewController::onClickDone() {
    ui::TextField* field = nameField();
    field->resignFirstResponder();
    // An empty name is refused; the screen stays open.
    if (field->text().empty()) return;
    const foundation::Dictionary profile = makeProfile(field->text(), datePicker()->date());
    closed();
    if (delegate_) {
        // The delegate gets only the new profile, not the one it replaces; which entry to change
        // is for the delegate to know.
        if (modeEdit_) {
            delegate_->editProfile(profile);
        } else {
            delegate_->addProfile(profile);
        }
    }
    closeModal(*this);
}

// Compares the name with the one the form was opened with, not with the last keystroke: "Ann"
// changed to "Anna" and back counts as no work. The birthday is not compared, and before the view
// is built the answer is false.
bool UIBioAdEditProfileViewController::hasUnsavedWork() const {
    return m_pNameTextField && m_pNameTextField->text() != pendingName_;
}

void UIBioAdEditProfileViewController::onCancel() {
    // Cancel, Back and Escape ask before a typed name goes.
    if (!hasUnsavedWork()) {
        closed();
        closeModal(*this);
        return;
    }
    // The answer may come later, and the callback holds a bare this; the weak pointer lets the
    // asker tell whether the controller still exists. It is empty unless a shared_ptr owns the
    // controller.
    AskBeforeTypedWorkGoes(weak_from_this(), [this] {
        closed();
        closeModal(*this);
    });
}

// Escape takes the same way as the Cancel button, question included; returning true marks the key
// as handled. Other keys go to the base class.
bool UIBioAdEditProfileViewController::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape) return ui::ViewController::keyDown(key);
    onCancel();
    return true;
}

// Return only ends the typing. The profile is saved by Done alone.
bool UIBioAdEditProfileViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---------------------------------------------------------------- go to date

void UIBioGotoDateViewController::loadView() {
    auto root = screenRoot(screenHeight());
    auto background = backgroundPicture(*root);
    root->addSubview(background);
    // The background is the only subview at this point, so nothing is covered. Moved below the
    // button or the picker, this call would hide them.
    root->bringSubviewToFront(background.get());
    todayButton_ = ui::Button::create(ui::ButtonType::Custom, {265, 113, 53, 32});
    todayButton_->setBackgroundImage(pulvaneImage("btnGotodate.png"), ui::kControlStateNormal);
    todayButton_->setTitle(LanguageManager::shared().getText("kToday", "Biorhythm", "Today"), ui::kControlStateNormal);
    todayButton_->setTitleColor(kGreyText, ui::kControlStateNormal);
    todayButton_->titleLabel()->setFont(ui::Font::system(14));
    todayButton_->setShowsTouchWhenHighlighted(true);
    todayButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressTodayButton(); },
                            ui::kControlEventTouchUpInside);
    root->addSubview(todayButton_);
    setView(root);
    createDatePicker();
}

// Adds a picker set to today without removing an earlier one; updateLanguage() takes the old one
// out first.
void UIBioGotoDateViewController::createDatePicker() {
    m_pDatePickerView = datePickerAt({0, 147, 320, 215});
    m_pDatePickerView->setDate(editNow());
    view()->addSubview(m_pDatePickerView);
}

void UIBioGotoDateViewController::viewWillAppear(bool) { useBlackBar(*this); }

void UIBioGotoDateViewController::updateLanguage() {
    // Before the view is built there is nothing to change: loadView() asks for the words itself.
    if (!isViewLoaded() || !m_pDatePickerView) return;
    todayButton_->setTitle(LanguageManager::shared().getText("kToday", "Biorhythm", "Today"), ui::kControlStateNormal);
    // The wheels take their words and order when made.
    const foundation::Date shown = m_pDatePickerView->date();
    m_pDatePickerView->removeFromSuperview();
    createDatePicker();
    // createDatePicker() starts at today, so the date read from the old picker is put back.
    m_pDatePickerView->setDate(shown);
}

ui::DatePicker* UIBioGotoDateViewController::datePicker() {
    (void)view();
    return m_pDatePickerView.get();
}

// Only turns the wheels to today, with animation; nothing is sent until Done is pressed.
void UIBioGotoDateViewController::pressTodayButton() { datePicker()->setDate(editNow(), true); }

// Sends the chosen date in the notification's user info and then closes. onCancel() posts nothing,
// so it leaves the viewed date alone.
void UIBioGotoDateViewController::onClickDone() {
    foundation::NotificationCenter::defaultCenter().post(kCloseGotoDateNotification, this,
                                                         dateInfo(datePicker()->date()));
    closeModal(*this);
}

void UIBioGotoDateViewController::onCancel() { closeModal(*this); }

// Escape closes like Cancel, without a question, as this screen has no typed work to lose.
bool UIBioGotoDateViewController::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape) return ui::ViewController::keyDown(key);
    onCancel();
    return true;
}
