/*
 * Edits one countdown timer: its sound, its length and its label. The length is held in three
 * members that follow the wheels, the name and sound in the controls themselves, and form()
 * gathers all five into a dictionary. refreshView() opens the page for a new timer and
 * updateWithInfo() for a stored one; both end in opened(), which may put a kept draft in place of
 * those values. Typing, turning a wheel and picking a sound each report the form to draft_.
 * Leaving by Save or Cancel closes the draft before the delegate is called.
 */
#include "datecalc/timer_editor.h"

#include <algorithm>

#include "datecalc/countdown_timers.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/date_ui.h"
#include "datecalc/local_notification_scheduler.h"
#include "foundation/folders.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell_ui/unsaved_work.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"
#include "ui/table_view_cell.h"

namespace {

constexpr double kRowHeight = 50;
// Hours, minutes and seconds, in the order of the picker's components. Rows count from 0, so the
// highest values are 23, 59 and 59.
constexpr int kWheelRows[3] = {24, 60, 60};

std::shared_ptr<ui::Label> TimerValueLabel(double width) {
    auto label = MakeLabel(94, 0, width, kRowHeight, "", ui::Color::rgb255(56, 84, 135), std::nullopt, ui::Font::system(16));
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

}  // namespace

UIAddEditCountClockViewController::UIAddEditCountClockViewController() = default;

UIAddEditCountClockViewController::~UIAddEditCountClockViewController() {
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
    if (m_pPickerView) {
        m_pPickerView->setDataSource(nullptr);
        m_pPickerView->setDelegate(nullptr);
    }
    if (m_pTextFieldNameEvent) m_pTextFieldNameEvent->setDelegate(nullptr);
    // The sound list is a shared object that the navigation controller may still hold, so its
    // pointer back to this page is cleared.
    if (m_pSelSoundViewCtrl) m_pSelSoundViewCtrl->delegate = nullptr;
    // Cleared only if it is still this page: another page may have become the delegate since the
    // sound list was opened.
    if (navigationController() && navigationController()->delegate() == this) navigationController()->setDelegate(nullptr);
}

void UIAddEditCountClockViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, DateCalcScreenHeight()));
    root->setBackgroundColor(ui::Color::white(0.8));
    root->setOpaque(true);
    setTitleText();
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        LanguageManager::shared().getText("kSave", "More", "Save"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onSave(); }));
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        LanguageManager::shared().getText("kCancel", "More", "Cancel"), ui::BarButtonItemStyle::Bordered,
        [this](ui::BarButtonItem&) { onCancel(); }));

    m_pTableView = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
    m_pTableView->setAutoresizingMask(ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleWidth);
    m_pTableView->setScrollEnabled(false);
    m_pTableView->setRowHeight(kRowHeight);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    root->addSubview(m_pTableView);

    // Under the three rows, the wheels keep their full height on both screens.
    m_pPickerView = std::make_shared<ui::PickerView>(ui::Rect(0, 190, 320, 216));
    m_pPickerView->setShowsSelectionIndicator(true);
    m_pPickerView->setDataSource(this);
    m_pPickerView->setDelegate(this);
    root->addSubview(m_pPickerView);
    for (int c = 0; c < 3; ++c) m_pPickerView->selectRow(0, c, false);
    // Has to come before the observer below, which is tied to the text field built here.
    makeRowControls();
    setView(root);
    typingObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UITextFieldTextDidChangeNotification, [this](const foundation::Notification&) { draft_.changed(form()); },
        m_pTextFieldNameEvent.get());
}

void UIAddEditCountClockViewController::makeRowControls() {
    // The sound label stands for all three controls, as they are made together. Both loadView()
    // and the table's rows call this, whichever comes first; making them twice would leave the
    // rows with one set and the page's members with another.
    if (m_pLblSoundName) return;
    // Narrower than the other values: the disclosure mark sits at its right.
    m_pLblSoundName = TimerValueLabel(170);
    m_pLblTime = TimerValueLabel(210);
    // Moved from x 94 to 70, the same span as the name field, so both end at 280. The sound label
    // ends at 94 + 170 = 264.
    m_pLblTime->setFrame(ui::Rect(70, 0, 210, kRowHeight));
    m_pTextFieldNameEvent = std::make_shared<ui::TextField>(ui::Rect(70, 14, 210, 22));
    m_pTextFieldNameEvent->setFont(ui::Font::system(16.2));
    m_pTextFieldNameEvent->setTextColor(ui::Color::black());
    m_pTextFieldNameEvent->setTextAlignment(ui::TextAlignment::Right);
    m_pTextFieldNameEvent->setBackgroundColor(std::nullopt);
    m_pTextFieldNameEvent->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_pTextFieldNameEvent->setDelegate(this);
}

void UIAddEditCountClockViewController::setTitleText() {
    setTitle(LanguageManager::shared().getText("kEditEvent", "DateCal", m_bIsEdit ? "Edit Timer" : "Add Timer"));
}

void UIAddEditCountClockViewController::refreshView() {
    // Asks for the view first, so that the controls used below exist even if the page has not been
    // shown yet.
    view();
    setTitleText();
    m_pTextFieldNameEvent->setText("");
    openedName_.clear();
    m_pLblSoundName->setText("");
    m_pLblTime->setText("");
    for (int c = 0; c < 3; ++c) m_pPickerView->selectRow(0, c, true);
    m_iHour = m_iMinute = m_iSeconds = 0;
    m_iIdxSel = -1;
    // Last, because it hands form() to the draft: called earlier, it would pass on the values of
    // the timer edited before.
    opened(std::nullopt);
}

void UIAddEditCountClockViewController::updateWithInfo(const foundation::Dictionary& timer, int index) {
    view();
    // The title goes by m_bIsEdit, which this method does not set; the caller has to set it
    // beforehand, and onSave() depends on it too.
    setTitleText();
    m_pTextFieldNameEvent->setText(timer.getString(kTimerNameKey));
    // Taken back from the field rather than from the dictionary, so that hasUnsavedWork() compares
    // two texts that came from the same place.
    openedName_ = m_pTextFieldNameEvent->text();
    m_pLblSoundName->setText(timer.getString(kTimerSoundKey));
    m_iHour = static_cast<int>(timer.getInt(kTimerHourKey));
    m_iMinute = static_cast<int>(timer.getInt(kTimerMinuteKey));
    m_iSeconds = static_cast<int>(timer.getInt(kTimerSecondKey));
    // Kept for onSave(), which gives it back to the delegate to say which timer was edited.
    m_iIdxSel = index;
    const int rows[3] = {m_iHour, m_iMinute, m_iSeconds};
    for (int c = 0; c < 3; ++c) m_pPickerView->selectRow(rows[c], c, true);
    updateLayoutLabelTime();
    opened(timer);
}

// ---------------------------------------------------------------- the draft

foundation::Dictionary UIAddEditCountClockViewController::form() const {
    // Needs the controls to exist: the name and the sound have no other store than the text field
    // and the label.
    return {{kTimerNameKey, m_pTextFieldNameEvent->text()},
            {kTimerHourKey, m_iHour},
            {kTimerMinuteKey, m_iMinute},
            {kTimerSecondKey, m_iSeconds},
            {kTimerSoundKey, m_pLblSoundName->text()}};
}

void UIAddEditCountClockViewController::showForm(const foundation::Dictionary& kept) {
    // openedName_ is left alone, so a restored name that differs from the opened one still counts
    // as unsaved and Cancel asks about it.
    m_pTextFieldNameEvent->setText(kept.getString(kTimerNameKey));
    m_pLblSoundName->setText(kept.getString(kTimerSoundKey));
    // Within the wheels' rows, whatever the file holds.
    const int rows[3] = {static_cast<int>(kept.getInt(kTimerHourKey)), static_cast<int>(kept.getInt(kTimerMinuteKey)),
                         static_cast<int>(kept.getInt(kTimerSecondKey))};
    // A stored 75 minutes becomes row 59 and a negative value row 0. The members are then read
    // back from the wheels, so that the time shown and saved is the one the wheels stand at.
    for (int c = 0; c < 3; ++c) m_pPickerView->selectRow(std::clamp(rows[c], 0, kWheelRows[c] - 1), c, false);
    m_iHour = m_pPickerView->selectedRowInComponent(0);
    m_iMinute = m_pPickerView->selectedRowInComponent(1);
    m_iSeconds = m_pPickerView->selectedRowInComponent(2);
    updateLayoutLabelTime();
}

void UIAddEditCountClockViewController::opened(std::optional<foundation::Dictionary> timer) {
    // The draft gets a copy of its own, apart from the dictionary the caller passed in. A new
    // timer comes as nullopt.
    if (timer) timer = timer->deepCopy();
    // form() must already show the timer as opened. If the draft has something kept, that replaces
    // the whole form.
    if (const std::optional<foundation::Dictionary> kept = draft_.open(form(), std::move(timer))) {
        showForm(*kept);
        draft_.sayRestored(isAppeared());
    }
}

void UIAddEditCountClockViewController::closed() { draft_.close(); }

void UIAddEditCountClockViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    draft_.inFront();
}

void UIAddEditCountClockViewController::discardUnsavedWork() { closed(); }

void UIAddEditCountClockViewController::updateLayoutLabelTime() { m_pLblTime->setText(FormatHMS(m_iHour, m_iMinute, m_iSeconds)); }

void UIAddEditCountClockViewController::updateLanguage() {
    setTitleText();
    if (m_pTableView) m_pTableView->reloadData();
    if (m_pSelSoundViewCtrl) m_pSelSoundViewCtrl->updateLanguage();
}

// ---------------------------------------------------------------- save and cancel

void UIAddEditCountClockViewController::onSave() {
    // Checked before anything is filled in or closed, so a refused save leaves the form and its
    // draft as they were.
    if (m_iHour == 0 && m_iMinute == 0 && m_iSeconds == 0) {
        alertPresenter().showAlert(AlertRequest::simple(
            LanguageManager::shared().getText("kWarning", "More", "Warning"),
            LanguageManager::shared().getText("kTimerNeedsDuration", "DateCal", "You must enter duration for the timer"),
            LanguageManager::shared().getText("kOK", "More", "OK")));
        return;
    }
    // The blank fields are filled in on the page itself, and the dictionary below is read from
    // there: an empty name is saved as one space, an empty sound as the default one.
    if (m_pTextFieldNameEvent->text().empty()) m_pTextFieldNameEvent->setText(" ");
    if (m_pLblSoundName->text().empty()) m_pLblSoundName->setText(kDefaultAlarmSound);
    const foundation::Dictionary info{{kTimerNameKey, m_pTextFieldNameEvent->text()},
                                      {kTimerHourKey, m_iHour},
                                      {kTimerMinuteKey, m_iMinute},
                                      {kTimerSecondKey, m_iSeconds},
                                      {kTimerSoundKey, m_pLblSoundName->text()}};
    // With nobody to take the timer, the draft stays open, so the entry is not dropped.
    if (!delegate) return;
    // Closed before the delegate acts; info holds the values by then and no longer depends on the
    // draft.
    closed();
    if (m_bIsEdit) delegate->editEventAtIndex(m_iIdxSel, info);
    else delegate->addEventWithInfo(info);
}

bool UIAddEditCountClockViewController::hasUnsavedWork() const {
    // Only the name counts here: after turning the wheels or picking another sound alone, Cancel
    // leaves without asking. Before the field is built there is nothing to lose.
    return m_pTextFieldNameEvent && m_pTextFieldNameEvent->text() != openedName_;
}

void UIAddEditCountClockViewController::onCancel() {
    // Cancel, Back and Escape ask before a typed name goes.
    auto leave = [this] {
        closed();
        if (delegate) delegate->onClickCancel();
    };
    if (!hasUnsavedWork()) {
        leave();
        return;
    }
    // leave holds a bare this and may run later, once the question is answered, so a weak pointer
    // to the page goes with it.
    AskBeforeTypedWorkGoes(weak_from_this(), leave);
}

// ---------------------------------------------------------------- rows

int UIAddEditCountClockViewController::numberOfRowsInSection(ui::TableView&, int) { return 3; }

std::shared_ptr<ui::TableViewCell> UIAddEditCountClockViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
    makeRowControls();
    // Each row has an identifier of its own, because each holds a control that exists once. A row
    // found for reuse is therefore the same row with its control already inside, and is returned
    // as it is.
    const std::string id = "CountDownTime" + std::to_string(path.row);
    if (auto built = table.dequeueReusableCellWithIdentifier(id)) return built;
    static const struct {
        const char* key;
        const char* fallback;
    } kCaptions[3] = {{"kTextSound", "Sound"}, {"kTextTime", "Time"}, {"kLabel", "Label"}};
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Leaves before the row is used as an index into the two arrays of three.
    if (path.row < 0 || path.row > 2) return cell;
    const auto& caption = kCaptions[path.row];
    cell->textLabel()->setText(LanguageManager::shared().getText(caption.key, "DateCal", caption.fallback));
    cell->textLabel()->setFont(ui::Font::boldSystem(16));
    const std::shared_ptr<ui::View> controls[3] = {m_pLblSoundName, m_pLblTime, m_pTextFieldNameEvent};
    if (path.row == 0) cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // A view has one parent at a time: if the row is built anew, its control is first taken out of
    // the cell that held it.
    controls[path.row]->removeFromSuperview();
    cell->contentView()->addSubview(controls[path.row]);
    return cell;
}

void UIAddEditCountClockViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    // A tap on the sound or time row ends typing and puts the keyboard away; the label row leaves
    // the field as it is.
    if (path.row == 0 || path.row == 1) m_pTextFieldNameEvent->resignFirstResponder();
    if (path.row == 0) onClickSelectSound();
}

void UIAddEditCountClockViewController::onClickSelectSound() {
    // The list page is made once and kept; its folder is read again at each opening, so files
    // added or removed since then show up.
    if (!m_pSelSoundViewCtrl) {
        m_pSelSoundViewCtrl = std::make_shared<UISelectSoundViewController>();
        m_pSelSoundViewCtrl->delegate = this;
    }
    m_pSelSoundViewCtrl->loadSoundNamesFromPath((ResourcePath.empty() ? foundation::resourcePath() : ResourcePath) + "/" +
                                                kAlarmSoundFolder);
    if (ui::NavigationController* nav = navigationController()) {
        // Being the delegate is what brings didShowViewController() here when the user comes back
        // from the list.
        nav->setDelegate(this);
        nav->pushViewController(m_pSelSoundViewCtrl, true);
    }
    // Has to follow the loading above, since the index is searched in those names. The label holds
    // the full file name, which is what the list compares; an empty one marks no row.
    m_pSelSoundViewCtrl->updateIndexSoundWithName(m_pLblSoundName->text());
}

void UIAddEditCountClockViewController::didShowViewController(ui::NavigationController&, ui::ViewController& controller,
                                                              bool) {
    // This page showing again means the sound list has been left, so a preview still playing is
    // stopped.
    if (&controller == this && m_pSelSoundViewCtrl) m_pSelSoundViewCtrl->stopAudioPlayer();
}

void UIAddEditCountClockViewController::didSelectSoundwithName(const std::string& name) {
    m_pLblSoundName->setText(name);
    // Setting a label's text sends no typing notification, so the draft has to be told here.
    draft_.changed(form());
}

bool UIAddEditCountClockViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---------------------------------------------------------------- wheels

int UIAddEditCountClockViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 3; }

int UIAddEditCountClockViewController::numberOfRowsInComponent(ui::PickerView&, int component) {
    return component >= 0 && component < 3 ? kWheelRows[component] : 2;
}

// Three wheels of 96 points take 288 of the picker's 320.
std::optional<double> UIAddEditCountClockViewController::widthForComponent(ui::PickerView&, int) { return 96; }

std::optional<double> UIAddEditCountClockViewController::rowHeightForComponent(ui::PickerView&, int) { return 40; }

std::shared_ptr<ui::View> UIAddEditCountClockViewController::viewForRow(ui::PickerView&, int row, int,
                                                                        std::shared_ptr<ui::View> reusingView) {
    auto label = std::dynamic_pointer_cast<ui::Label>(reusingView);
    if (!label) label = WheelRowLabel(72, 40, 24);
    // A row's number is also its value, which is why the selected rows can be used directly as
    // hours, minutes and seconds.
    label->setText(std::to_string(row));
    return label;
}

void UIAddEditCountClockViewController::didSelectRow(ui::PickerView& picker, int, int) {
    // All three wheels are read, whichever one moved: rows 1, 30 and 0 give 1 hour 30 minutes. A
    // negative answer counts as 0, so the time cannot go below zero.
    m_iHour = std::max(0, picker.selectedRowInComponent(0));
    m_iMinute = std::max(0, picker.selectedRowInComponent(1));
    m_iSeconds = std::max(0, picker.selectedRowInComponent(2));
    updateLayoutLabelTime();
    draft_.changed(form());
}
