/*
 * Runs the form in which an event is added or edited: a table of four rows for sound, date, time
 * and name, with one wheel shared by date and time. It is opened through refreshLayout() for a
 * blank form or setEvent() for an existing event, and both lead to opened(), which gives the
 * starting state to draft_. Later changes reach draft_ as snapshots made by form(). The chosen
 * date and time live in m_pDateTimerEngine, while an empty label means that part is not chosen
 * yet. Done checks the fields and hands a dictionary to the delegate; Done and Cancel both close
 * the draft before they dismiss the form.
 */
#include "datecalc/event_editor.h"

#include "datecalc/date_ui.h"
#include "datecalc/event_model.h"
#include "datecalc/local_notification_scheduler.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell_ui/unsaved_work.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"
#include "ui/table_view_cell.h"

namespace {

using foundation::Date;

// Starts at x = 94, to the right of the caption, and shrinks its font so that a long weekday and
// date still fit on one line.
std::shared_ptr<ui::Label> ValueLabel(double width) {
    auto label = MakeLabel(94, 0, width, 44, "", ui::Color::rgb255(56, 84, 135), std::nullopt, ui::Font::system(16));
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

}  // namespace

UIAddEditCounterViewController::UIAddEditCounterViewController() = default;

// The table, wheel, text field and sound list are held by shared pointers and may outlive the
// form, yet they point back at it. Those pointers are cleared here so that a late callback cannot
// reach a destroyed object. The navigation controller is left alone if another delegate has since
// taken the form's place.
UIAddEditCounterViewController::~UIAddEditCounterViewController() {
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
    if (m_pPickerTimerView) m_pPickerTimerView->setDelegate(nullptr);
    if (m_pTextFieldEvent) m_pTextFieldEvent->setDelegate(nullptr);
    if (m_pSelectSoundViewCtrl) m_pSelectSoundViewCtrl->delegate = nullptr;
    if (navigationController() && navigationController()->delegate() == this) navigationController()->setDelegate(nullptr);
}

// Builds the view tree once, with the wheel present but hidden. The wheel is added after the table
// so that it lies above the rows.
void UIAddEditCounterViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, DateCalcScreenHeight()));
    root->setBackgroundColor(ui::Color::whiteColor());
    LanguageManager& texts = LanguageManager::shared();
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        texts.getText("kDone", "More", "Done"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onClickDone(); }));
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        texts.getText("kCancel", "More", "Cancel"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onCancel(); }));

    m_pTableView = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
    m_pTableView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    m_pTableView->setRowHeight(44);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    root->addSubview(m_pTableView);

    m_pPickerTimerView = std::make_shared<UIPickerDateTime>(ui::Rect(0, 200, 320, UIPickerDateTime::kPanelHeight));
    m_pPickerTimerView->setBackgroundColor(std::nullopt);
    m_pPickerTimerView->setDelegate(this);
    m_pPickerTimerView->setHidden(true);
    m_pPickerTimerView->setDate(CurrentDate(), 1);
    root->addSubview(m_pPickerTimerView);
    setView(root);
    // Has to come before the observer below, which listens to m_pTextFieldEvent alone and so needs
    // the field to exist.
    ensureRows();
    typingObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UITextFieldTextDidChangeNotification, [this](const foundation::Notification&) { draft_.changed(form()); },
        m_pTextFieldEvent.get());
}

// Makes the four value views together, so testing one of them is enough. Both loadView() and
// cellForRowAtIndexPath() call this, and a second run must not replace views that already hold the
// user's entries.
void UIAddEditCounterViewController::ensureRows() {
    if (m_pLblSoundName) return;
    m_pLblSoundName = ValueLabel(170);
    m_pLblDate = ValueLabel(200);
    m_pLblTime = ValueLabel(200);
    // The field's text sits on the row's middle line, as the labels' does.
    m_pTextFieldEvent = std::make_shared<ui::TextField>(ui::Rect(94, 11, 186, 22));
    m_pTextFieldEvent->setFont(ui::Font::system(16.2));
    m_pTextFieldEvent->setTextColor(ui::Color::black());
    m_pTextFieldEvent->setTextAlignment(ui::TextAlignment::Right);
    m_pTextFieldEvent->setBackgroundColor(std::nullopt);
    m_pTextFieldEvent->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_pTextFieldEvent->setDelegate(this);
}

// Empties the form for a new event. With openedName_ empty too, the first typed letter already
// counts as unsaved work.
void UIAddEditCounterViewController::refreshLayout() {
    // Asking for the view forces loadView(), which creates the labels, field and wheel used below.
    view();
    for (const auto& l : {m_pLblDate, m_pLblTime, m_pLblSoundName}) l->setText("");
    m_pTextFieldEvent->setText("");
    openedName_.clear();
    openedEvent_.reset();
    m_pDateTimerEngine.reset();
    m_pPickerTimerView->setDate(CurrentDate(), 1);
    m_pPickerTimerView->setDate(CurrentDate(), 0);
    // Comes last, because opened() takes the cleared form as its starting state and may then fill
    // the rows from a kept draft.
    opened(std::nullopt);
}

// Fills the form from an existing event. The engine is set at once, but the row texts are set on
// later turns of the run loop, and opened() is queued behind them. An event without a date leaves
// both labels empty, so Done will ask for one.
void UIAddEditCounterViewController::setEvent(const foundation::Dictionary& e) {
    view();
    m_pDateTimerEngine.reset();
    // A deep copy, so that onClickDone() can compare the fields with the event as it was, whatever
    // happens to the caller's dictionary meanwhile.
    openedEvent_ = e.deepCopy();
    const std::string name = ShownEventName(e.getString(kEventNameKey)), sound = e.getString(kEventSoundKey);
    // Until the row shows the name, nothing here is the user's typing.
    m_pTextFieldEvent->setText("");
    // The field and openedName_ are emptied together, which keeps hasUnsavedWork() false until the
    // posted turn sets both to the event's name.
    openedName_.clear();
    // The posted turns capture a bare this, and the form may be gone before they run. Each of them
    // tests this weak pointer first.
    std::weak_ptr<ui::ViewController> alive = weak_from_this();
    // On the next turn, once the table has made its rows.
    foundation::RunLoop::main().post([this, alive, name, sound] {
        if (alive.expired()) return;
        m_pTextFieldEvent->setText(name);
        // Holds the name as shown, not as stored, because hasUnsavedWork() compares it with the
        // text in the field.
        openedName_ = name;
        m_pLblSoundName->setText(sound);
    });
    const auto* t = e.get(kEventTimeKey).asDate();
    if (t) {
        const Date time = *t;
        m_pDateTimerEngine.setElementDate(time);
        m_pDateTimerEngine.setElementTime(time, Use24HourClock);
        // Snapshot of the engine for fieldsAsOpened(). It is taken before any draft is restored,
        // so a draft with another date or time still counts as a change to the event.
        openedFields_ = m_pDateTimerEngine;
        foundation::RunLoop::main().post([this, alive, time] {
            if (alive.expired()) return;
            m_pLblDate->setText(GetFullWeekdayName(time) + ", " + FormatDate(CurrentOutputMode(), time));
            m_pLblTime->setText(FormatTime(time, Use24HourClock));
        });
    } else {
        m_pLblDate->setText("");
        m_pLblTime->setText("");
        m_pPickerTimerView->setDate(CurrentDate(), 1);
        m_pPickerTimerView->setDate(CurrentDate(), 0);
    }
    // After the turns above, which fill the rows.
    foundation::RunLoop::main().post([this, alive, opening = e.deepCopy()] {
        // Run any earlier, form() would read empty labels and the draft would start from a blank
        // form instead of from this event.
        if (!alive.expired()) opened(opening);
    });
}

// ---------------------------------------------------------------- the draft

namespace {

// Keys of the snapshot that form() writes and showForm() reads. They belong to the draft and are
// separate from the keys of an event.
constexpr const char* kFormName = "name";
constexpr const char* kFormSound = "sound";
// The date and the time as the engine holds them, each once chosen.
constexpr const char* kFormDate = "date";
constexpr const char* kFormTime = "time";

}  // namespace

// Takes the form's current state for the draft. The engine returns a date even when the user chose
// none, so the label decides whether the date or time goes in: with a date chosen and the time row
// still empty, the result holds name, sound and date but no time.
foundation::Dictionary UIAddEditCounterViewController::form() const {
    foundation::Dictionary shown{{kFormName, m_pTextFieldEvent->text()}, {kFormSound, m_pLblSoundName->text()}};
    if (!m_pLblDate->text().empty()) shown.set(kFormDate, m_pDateTimerEngine.getDate(0));
    if (!m_pLblTime->text().empty()) shown.set(kFormTime, m_pDateTimerEngine.getDate(1));
    return shown;
}

// Puts a kept snapshot back into the rows. Name and sound go first because updateInfoDate()
// reports the whole form to draft_, and that report should already contain them. A date or time
// absent from the snapshot leaves its row as it is.
void UIAddEditCounterViewController::showForm(const foundation::Dictionary& kept) {
    m_pTextFieldEvent->setText(kept.getString(kFormName));
    m_pLblSoundName->setText(kept.getString(kFormSound));
    if (const Date* date = kept.get(kFormDate).asDate()) updateInfoDate(*date, 0);
    if (const Date* time = kept.get(kFormTime).asDate()) updateInfoDate(*time, 1);
}

// Common end of both ways to open the form. The rows must already show the starting state, since
// form() is read here. If draft_ returns a kept form, it replaces that state, and draft_ is told
// whether the form is on screen yet.
void UIAddEditCounterViewController::opened(std::optional<foundation::Dictionary> event) {
    if (const std::optional<foundation::Dictionary> kept = draft_.open(form(), std::move(event))) {
        showForm(*kept);
        draft_.sayRestored(isAppeared());
    }
}

void UIAddEditCounterViewController::closed() { draft_.close(); }

void UIAddEditCounterViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    draft_.inFront();
}

void UIAddEditCounterViewController::discardUnsavedWork() { closed(); }

// ---------------------------------------------------------------- rows

int UIAddEditCounterViewController::numberOfRowsInSection(ui::TableView&, int) { return 4; }

// Makes a new cell on each call and moves the row's one value view into it. Row order is sound,
// date, time, name, and didSelectRowAtIndexPath() relies on the same numbers.
std::shared_ptr<ui::TableViewCell> UIAddEditCounterViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                         const ui::IndexPath& path) {
    ensureRows();
    // Indexed by row together with kDefaults, so the two tables and the switch below must keep the
    // same order.
    static const LanguageText kCaptions[4] = {
        {"kTextSound", "DateCal"}, {"kTextDate", "DateCal"}, {"kTextTime", "DateCal"}, {"kTextEvent", "DateCal"}};
    static const char* kDefaults[4] = {"Sound", "Date", "Time", "Event"};
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Row");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const int row = path.row;
    if (row < 0 || row > 3) return cell;
    cell->textLabel()->setText(LanguageManager::shared().getText(kCaptions[row].key, kCaptions[row].module, kDefaults[row]));
    cell->textLabel()->setFont(ui::Font::boldSystem(16));
    std::shared_ptr<ui::View> value;
    switch (row) {
        case 0:
            value = m_pLblSoundName;
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            break;
        case 1: value = m_pLblDate; break;
        case 2: value = m_pLblTime; break;
        default: value = m_pTextFieldEvent; break;
    }
    // The value view may still sit in a cell from an earlier load. It is taken out there before it
    // joins the new one.
    value->removeFromSuperview();
    cell->contentView()->addSubview(value);
    return cell;
}

void UIAddEditCounterViewController::hideKeyboard() {
    if (m_pTextFieldEvent) m_pTextFieldEvent->resignFirstResponder();
}

// Sound pushes the list of sounds, while date and time open the wheel in place. The keyboard is
// put away first in these three cases, as it would compete with the wheel for the lower part of
// the screen. The name row just hides the wheel.
void UIAddEditCounterViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    switch (path.row) {
        case 0: {
            hideKeyboard();
            m_pPickerTimerView->setHidden(true);
            // The sound list is made on first use and kept, so its delegate is set once and
            // cleared in the destructor.
            if (!m_pSelectSoundViewCtrl) {
                m_pSelectSoundViewCtrl = std::make_shared<UISelectSoundViewController>();
                m_pSelectSoundViewCtrl->delegate = this;
            }
            m_pSelectSoundViewCtrl->loadSoundNamesFromPath(
                (ResourcePath.empty() ? foundation::resourcePath() : ResourcePath) + "/" + kAlarmSoundFolder);
            if (ui::NavigationController* nav = navigationController()) {
                // Needed for didShowViewController(), which learns from it that the user has come
                // back from the sound list.
                nav->setDelegate(this);
                nav->pushViewController(m_pSelectSoundViewCtrl, true);
            }
            m_pSelectSoundViewCtrl->updateIndexSoundWithName(m_pLblSoundName->text());
            break;
        }
        case 1:
            hideKeyboard();
            m_pPickerTimerView->setHidden(false);
        {
            // The wheel opens on a date; an empty box takes it, as shown:
            // Done then needs no turn of the wheel to a date it already shows.
            const Date shown = m_pDateTimerEngine.getDate(0);
            showPickerDateTime(shown, 0);
            if (m_pLblDate->text().empty()) updateInfoDate(shown, 0);
        }
            break;
        case 2:
            hideKeyboard();
            m_pPickerTimerView->setHidden(false);
        {
            const Date shown = m_pDateTimerEngine.getDate(1);
            showPickerDateTime(shown, 1);
            // As for the date: opening the wheel on an empty time row already chooses the time
            // shown, while a time chosen earlier stays untouched.
            if (m_pLblTime->text().empty()) updateInfoDate(shown, 1);
        }
            break;
        default:
            m_pPickerTimerView->setHidden(true);
            break;
    }
}

// Mode 0 shows the date wheel, mode 1 the time wheel. The limit follows the counting direction, 1
// for counting down and 2 otherwise, and is set for the date alone; onClickDone() checks date and
// time combined.
void UIAddEditCounterViewController::showPickerDateTime(Date d, int mode) {
    if (mode == 0) m_pPickerTimerView->setLimitDateTime(m_iMode == kCounterModeDown ? 1 : 2);
    m_pPickerTimerView->setFrame(ui::Rect(0, 180, 320, UIPickerDateTime::kPanelHeight));
    m_pPickerTimerView->setMode(mode, ui::Rect(0, 0, 320, UIPickerDateTime::kPanelHeight));
    m_pPickerTimerView->setDate(d, mode);
    view()->bringSubviewToFront(m_pPickerTimerView.get());
}

bool UIAddEditCounterViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Ends a sound still playing once the form is on top again. The call made when the sound list
// itself appears fails the first test and leaves the player alone.
void UIAddEditCounterViewController::didShowViewController(ui::NavigationController&, ui::ViewController& controller,
                                                           bool) {
    if (&controller == this && m_pSelectSoundViewCtrl) m_pSelectSoundViewCtrl->stopAudioPlayer();
}

// Changes label and engine together, since the label tells whether a part is chosen and the engine
// holds its value. Mode 0 is the date, any other the time. The draft is told last, so its snapshot
// sees both updates.
void UIAddEditCounterViewController::updateInfoDate(Date d, int mode) {
    if (mode == 0) {
        m_pLblDate->setText(GetFullWeekdayName(d) + ", " + FormatDate(CurrentOutputMode(), d));
        m_pDateTimerEngine.setElementDate(d);
    } else {
        m_pLblTime->setText(FormatTime(d, Use24HourClock));
        m_pDateTimerEngine.setElementTime(d, Use24HourClock);
    }
    draft_.changed(form());
}

void UIAddEditCounterViewController::didSelectSoundwithName(const std::string& name) {
    m_pLblSoundName->setText(name);
    draft_.changed(form());
}

// ---------------------------------------------------------------- done and cancel

void UIAddEditCounterViewController::onClickDone() {
    LanguageManager& texts = LanguageManager::shared();
    // Shows the reason and leaves the form open with its fields and draft intact; the callers
    // return right after it.
    auto refuse = [&](const std::string& message) {
        alertPresenter().showAlert(
            AlertRequest::simple(texts.getText("kError", "More", "Error"), message, texts.getText("kOK", "More", "OK")));
    };
    if (m_pTextFieldEvent->text().empty()) {
        refuse(texts.getText("Please enter event title", "DateCal", "Please input name for event"));
        return;
    }
    // Name and date are required. An empty time row is accepted, and the instant is then built
    // with the time the engine holds.
    if (m_pLblDate->text().empty()) {
        refuse(texts.getText("kTextAskInputDateField", "DateCal", "Please specify Date for event"));
        return;
    }
    // The fields as the form opened them stand for the event's own instant:
    // built again from the wall clock, a time the clocks show twice (the
    // hour repeated when they go back) would become the later of the two.
    const auto* openedTime = openedEvent_ ? openedEvent_->get(kEventTimeKey).asDate() : nullptr;
    // The test of openedTime must come first: openedFields_ is filled in just for an event that
    // came with a date, so without one fieldsAsOpened() has nothing valid to compare with.
    const Date d = openedTime && fieldsAsOpened() ? *openedTime : m_pDateTimerEngine.getDate(2);
    if (IsEventDateOutsideMode(d, m_iMode)) {
        refuse(m_iMode == kCounterModeDown ? "This event is passed!" : "This event is in future, counting up is disable");
        return;
    }
    if (delegate) {
        // Built from the form's fields alone, so other keys of an edited event are not carried
        // over. An empty sound is left out rather than stored as an empty string.
        foundation::Dictionary event{{kEventNameKey, m_pTextFieldEvent->text()}, {kEventBackgroundKey, 0}, {kEventTimeKey, d}};
        if (!m_pLblSoundName->text().empty()) event.set(kEventSoundKey, m_pLblSoundName->text());
        // Nothing changed: the event goes back as it came, every key kept.
        const bool unchanged = openedEvent_ && openedTime && fieldsAsOpened() &&
                               m_pTextFieldEvent->text() == ShownEventName(openedEvent_->getString(kEventNameKey)) &&
                               m_pLblSoundName->text() == openedEvent_->getString(kEventSoundKey);
        // Returning the opened event itself lets the list recognise it as equal to its own entry
        // and leave it in place.
        delegate->onClickDone(unchanged ? *openedEvent_ : event);
    }
    // The draft ends after the delegate has received the event, so the work is not let go before
    // it is handed over.
    closed();
    dismiss();
}

// Compares the six clock fields rather than a record of touches, so turning the wheel away and
// back again counts as unchanged.
bool UIAddEditCounterViewController::fieldsAsOpened() const {
    const DateTimerEngine& a = m_pDateTimerEngine;
    const DateTimerEngine& b = openedFields_;
    return a.m_iYear == b.m_iYear && a.m_iMonth == b.m_iMonth && a.m_iDay == b.m_iDay && a.m_iHour == b.m_iHour &&
           a.m_iMin == b.m_iMin && a.m_iSec == b.m_iSec;
}

// Looks at the name alone: a changed sound, date or time does not make Cancel ask. Before the view
// is loaded there is no field and nothing to lose.
bool UIAddEditCounterViewController::hasUnsavedWork() const {
    return m_pTextFieldEvent && m_pTextFieldEvent->text() != openedName_;
}

void UIAddEditCounterViewController::onCancel() {
    // Cancel, Back and Escape ask before a typed name goes, as the window's
    // close does.
    auto leave = [this] {
        closed();
        if (delegate) delegate->closeView();
        dismiss();
    };
    if (!hasUnsavedWork()) {
        leave();
        return;
    }
    // The answer may come after the form has gone, and leave captures a bare this, so a weak
    // reference to the form goes along with it.
    AskBeforeTypedWorkGoes(weak_from_this(), leave);
}

void UIAddEditCounterViewController::dismiss() {
    // The form is presented inside its navigation controller.
    if (ui::NavigationController* nav = navigationController()) nav->dismissModalViewController(true);
    else dismissModalViewController(true);
}
