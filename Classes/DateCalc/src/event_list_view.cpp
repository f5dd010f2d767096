/*
 * Shows the events of one counting mode as a list whose rows are recalculated with each second of
 * the system clock, and lets the user pick, add, edit and delete them. A tap either posts the
 * selection or opens the form, depending on edit mode and on whether the event has a date.
 * m_iStateEvent and m_iSelRow, set before the form opens, tell onClickDone() whether to replace a
 * row or add one. Changes are made directly in events() and currentIndex(), then shown, saved and
 * announced by notification.
 */
#include "datecalc/event_list_view.h"

#include <cmath>

#include "datecalc/counter_page.h"
#include "datecalc/date_ui.h"
#include "datecalc/event_model.h"
#include "foundation/notification_center.h"
#include "graphics/context.h"
#include "shell/language_manager.h"
#include "ui/accessibility_name.h"
#include "ui/navigation_controller.h"
#include "ui/table_view_cell.h"
#include "ui/window.h"

namespace {

using foundation::Date;

const ui::Color kGreen = ui::Color::rgb255(75, 205, 5);
const ui::Color kTeal = ui::Color::rgb255(32, 178, 170);
const ui::Color kGrey = ui::Color::white(0.8);

// Observers receive a dictionary even when there is nothing to tell, so an absent payload becomes
// an empty one.
void Post(const char* name, std::optional<foundation::Dictionary> info = std::nullopt) {
    foundation::NotificationCenter::defaultCenter().post(name, nullptr, info.value_or(foundation::Dictionary()));
}

// Carries the mode beside the index, because an index alone does not say which of the two counting
// lists it belongs to.
foundation::Dictionary Payload(int index, int mode) {
    return foundation::Dictionary{{kIdxEventKey, index}, {kModeEventKey, mode}};
}

}  // namespace

// ---------------------------------------------------------------- one row

UIItemEventView::UIItemEventView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    const double w = std::floor(frame.width());
    m_pLblName = MakeLabel(2, 2, w, 26, "", kGreen, std::nullopt, ui::Font::boldSystem(19));
    m_pLblName->setAdjustsFontSizeToFitWidth(true);
    m_plbLDate = MakeLabel(2, 20, w, 50, "", kGrey, std::nullopt, ui::Font::system(17));
    m_plbLDate->setNumberOfLines(2);
    m_pLblDetail = MakeLabel(2, 66, w, 20, "", kGrey, std::nullopt, ui::Font::system(17));
    m_pLblDetail->setAdjustsFontSizeToFitWidth(true);
    for (const auto& l : {m_pLblName, m_plbLDate, m_pLblDetail}) addSubview(l);
}

// Repeats the constructor's frames for the current width, which changes when the list enters or
// leaves edit mode. Positions altered in one place must be altered in the other.
void UIItemEventView::layoutSubviews() {
    const double w = std::floor(bounds().width());
    m_pLblName->setFrame(ui::Rect(2, 2, w, 26));
    m_plbLDate->setFrame(ui::Rect(2, 20, w, 50));
    m_pLblDetail->setFrame(ui::Rect(2, 66, w, 20));
}

void UIItemEventView::setNameEvent(const std::string& name) { m_pLblName->setText(name); }

// Depends on m_iModeCount, so the mode has to be set on the row before its date is judged.
bool UIItemEventView::checkDateExpired(Date date) const { return IsEventDateOutsideMode(date, m_iModeCount); }

// Besides the text this sets m_bError, which didSelectRowAtIndexPath() reads to open the form for
// an event without a date instead of selecting it.
void UIItemEventView::setDateEvent(std::optional<Date> date) {
    if (!date) {
        m_plbLDate->setText(LanguageManager::shared().getText("kUIDateTimeCount_evennot", "DateCal",
                                                              "This event is not completed! Event date not specified"));
        m_bError = true;
        return;
    }
    m_bError = false;
    m_plbLDate->setText(FormatTime(*date, Use24HourClock) + " - " + GetFullWeekdayName(*date) + ", " +
                        FormatDate(CurrentOutputMode(), *date));
}

// Writes the third line: empty, outside the mode, or the span between now and the date. Teal marks
// a running counter, grey the other two cases. The colour is set on each call because a reused row
// may still carry that of another event.
void UIItemEventView::setInfoDetailEvent(std::optional<Date> date) {
    LanguageManager& texts = LanguageManager::shared();
    ui::Color colour = kGrey;
    if (!date) {
        m_pLblDetail->setText(texts.getText("kEmptyEvent", "DateCal", "Empty"));
    } else if (checkDateExpired(*date)) {
        m_pLblDetail->setText(m_iModeCount == kCounterModeDown
                                  ? texts.getText("kUIDateTimeCount_Thiseventispassed", "DateCal", "This event is passed!")
                                  : texts.getText("kUIDateTimeCount_evendisable", "DateCal",
                                                  "This event is in future, counting up is disable"));
    } else {
        colour = kTeal;
        m_pLblDetail->setText(FormatCounterDetail(ComputeSpan(CurrentDate(), *date, m_iModeCount), GetGroupSeparator(),
                                                  CounterWordsInLanguage()));
    }
    m_plbLDate->setTextColor(colour);
    m_pLblDetail->setTextColor(colour);
}

// ---------------------------------------------------------------- the list

UIListEventView::UIListEventView(const ui::Rect& frame, int mode) : ui::View(frame), m_iModeCount(mode) {
    // Its ground, a one-point rim round the drawn panel: the counter it is
    // turned over from never shows through.
    setBackgroundColor(ui::Color::white(0.1));
    m_pTableView = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, std::floor(frame.width()), std::floor(frame.height())), ui::TableViewStyle::Plain);
    m_pTableView->setBackgroundColor(std::nullopt);
    m_pTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Without this a tap in edit mode would not reach didSelectRowAtIndexPath(), which opens the
    // form from there.
    m_pTableView->setAllowsSelectionDuringEditing(true);
    // 90 points for the row's text view plus the two one-point lines that cellForRowAtIndexPath()
    // draws at 90 and 91.
    m_pTableView->setRowHeight(92);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    addSubview(m_pTableView);
    // Over the list's top, clear of the add button at its foot.
    m_pLblNoEvents = EmptyListHint(m_pTableView->frame());
    addSubview(m_pLblNoEvents);

    const ui::Image add = DateCalcImage("images/DateCalc/Countdown/add_btn.png");
    // If the picture cannot be loaded the button is 60 points wide with a plain "+": in a frame
    // 320 wide it then starts at x = 260.
    const double w = add ? add.size().width : 60;
    m_pAddBtn = ui::Button::create(ui::ButtonType::Custom, ui::Rect(frame.width() - w, frame.height() - 40, w, 40));
    if (add) m_pAddBtn->setImage(add, ui::kControlStateNormal);
    else m_pAddBtn->setTitle(std::string("+"), ui::kControlStateNormal);
    updateLanguage();
    m_pAddBtn->addTarget(this, [this](ui::Control&, const ui::Event*) { onAddNewEvent(); }, ui::kControlEventTouchUpInside);
    addSubview(m_pAddBtn);
    // Hidden until viewWillAppear() brings it out. The call also gives the table its full height.
    showAddButton(false);
}

// The list ends above the add button while it shows: a row never rests
// under the button, however many rows fill the list (four at 480 points).
void UIListEventView::showAddButton(bool shown) {
    m_pAddBtn->setHidden(!shown);
    // With bounds 400 points high and the 40-point button shown, the table gets 360; hidden, it
    // gets all 400.
    const double h = std::floor(bounds().height()) - (shown ? m_pAddBtn->frame().height() : 0);
    m_pTableView->setFrame(ui::Rect(0, 0, m_pTableView->frame().width(), h));
    if (shown) bringSubviewToFront(m_pAddBtn.get());
}

// The timer's callback captures this, so it is cancelled first. The form may still be on screen
// inside its navigation controller and outlive the list; with its delegate cleared, Done and
// Cancel there just close it.
UIListEventView::~UIListEventView() {
    stopTimer();
    m_pTableView->setDataSource(nullptr);
    m_pTableView->setDelegate(nullptr);
    if (m_pAddEditCounterViewCtrl) m_pAddEditCounterViewCtrl->delegate = nullptr;
}

void UIListEventView::draw(gfx::Context& ctx, const ui::Rect&) {
    ctx.setFillColor(ui::Color::white(47.0 / 255));
    ctx.fillRect(bounds().insetBy(1, 1));
}

void UIListEventView::startTimer() {
    // Makes a repeated start harmless: otherwise the earlier timer's handle would be lost and it
    // could no longer be cancelled.
    stopTimer();
    // The counters count down with the system clock's seconds.
    m_pTimer = StartWallSecondTimer([this] { onRepeatTimer(); });
}

// Zero stands for no timer, so stopping twice does nothing the second time.
void UIListEventView::stopTimer() {
    if (m_pTimer) foundation::RunLoop::main().cancelTimer(m_pTimer);
    m_pTimer = 0;
}

void UIListEventView::onRepeatTimer() { reloadRows(); }

// Redraws from events(), both on the timer and after a change. Each visible row is filled again,
// which is how the remaining time moves on.
void UIListEventView::reloadRows() {
    m_pTableView->reloadData();
    // While edited the list hides its add button, which would cover a
    // row's delete control: with no row left it is the way on.
    if (m_bModeEdit) showAddButton(events().empty());
    sayWhyEmpty();
}

void UIListEventView::sayWhyEmpty() {
    ShowEmptyListHint(*m_pLblNoEvents,
                      LanguageManager::shared().getText("kNoEventsHint", "DateCal", "No events yet: tap + to add one."),
                      events().size() == 0);
}

// In edit mode the timer and add button stay off, and onEdit() brings them back when editing ends.
void UIListEventView::viewWillAppear() {
    reloadRows();
    if (!m_bModeEdit) {
        startTimer();
        showAddButton(true);
    }
}

// Leaves m_bModeEdit as it is, so a list hidden while being edited is still in edit mode when it
// returns.
void UIListEventView::viewWillDisAppear() {
    stopTimer();
    showAddButton(false);
}

void UIListEventView::onEdit() {
    if (!m_bModeEdit) {
        // Editing runs without the timer, whose reload each second would rebuild the rows under
        // the user's hand.
        stopTimer();
        // Set before setEditing(), because editingStyleForRowAtIndexPath() answers from this flag
        // when the table asks for its delete controls.
        m_bModeEdit = true;
        m_pTableView->setEditing(true, true);
        showAddButton(false);
    } else {
        m_bModeEdit = false;
        m_pTableView->setEditing(false, true);
        startTimer();
        showAddButton(true);
        // Forgets the row tapped while editing, so it cannot be taken for the target of a later
        // edit.
        m_iSelRow = -1;
    }
    // Runs after the add button was hidden above, since an empty list in edit mode has to show it
    // again.
    reloadRows();
}

int UIListEventView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(events().size()); }

// Builds a cell once with its lines and text view, then reuses it and changes just the contents.
// The text view is found again by its tag.
std::shared_ptr<ui::TableViewCell> UIListEventView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    const double w = bounds().width();
    UIItemEventView* item = nullptr;
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(std::nullopt);
        auto lower = std::make_shared<ui::View>(ui::Rect(1, 91, w - 2, 1));
        lower->setBackgroundColor(ui::Color::white(66.0 / 255));
        auto upper = std::make_shared<ui::View>(ui::Rect(1, 90, w - 2, 1));
        upper->setBackgroundColor(ui::Color::white(22.0 / 255));
        cell->contentView()->addSubview(lower);
        cell->contentView()->addSubview(upper);
        // The row's text follows the content view, which narrows while the
        // list is edited to make room for the delete controls.
        const double contentWidth = cell->contentView()->bounds().width();
        auto view = std::make_shared<UIItemEventView>(ui::Rect(5, 0, contentWidth - 18, 90));
        view->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
        view->setTag(kEventViewTag);
        cell->contentView()->addSubview(view);
        item = view.get();
    } else {
        item = dynamic_cast<UIItemEventView*>(cell->contentView()->viewWithTag(kEventViewTag));
    }
    // A negative row turns into a very large unsigned number, so the single comparison below
    // rejects it as well as a row past the end.
    const auto row = static_cast<std::size_t>(path.row);
    if (!item || row >= events().size()) return cell;
    const foundation::Value& event = events().at(row);
    // Goes before the date calls, because setInfoDetailEvent() judges and counts by this mode.
    item->m_iModeCount = m_iModeCount;
    if (const auto* dict = event.asDictionary(); dict && dict->contains(kEventNameKey))
        item->setNameEvent(ShownEventName(dict->getString(kEventNameKey)));
    // An event without a usable time gives no value here, and both setters have their own text for
    // that case.
    const auto time = EventTime(event);
    item->setDateEvent(time);
    item->setInfoDetailEvent(time);
    return cell;
}

ui::TableViewCellEditingStyle UIListEventView::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return m_bModeEdit ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::None;
}

// In edit mode a tap opens the form for that row. Otherwise an event without a date opens it too,
// since there is nothing to count, and a dated event is announced as selected.
void UIListEventView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (m_bModeEdit) {
        m_iSelRow = path.row;
        m_iStateEvent = 1;
        openEditor(true);
        return;
    }
    ui::TableViewCell* cell = table.cellForRowAtIndexPath(path);
    auto* item = cell ? dynamic_cast<UIItemEventView*>(cell->contentView()->viewWithTag(kEventViewTag)) : nullptr;
    if (!item) return;
    // The flag was set when the row was last filled, so the event need not be examined again here.
    if (item->m_bError) {
        m_iSelRow = path.row;
        m_iStateEvent = 1;
        openEditor(true);
        return;
    }
    m_iSelRow = -1;
    Post(kNotifySelectedEvent, Payload(path.row, m_iModeCount));
}

void UIListEventView::updateLanguage() {
    // A hidden hint can wait: reloadRows() fetches its text afresh whenever it runs.
    if (m_pLblNoEvents && !m_pLblNoEvents->isHidden()) sayWhyEmpty();
    // A picture with its sign drawn in: named for a screen reader, in the
    // words of adding an item ("kAdd" of these pages is the sum's "Add").
    if (m_pAddBtn) ui::SetAccessibilityName(*m_pAddBtn, LanguageManager::shared().getText("kAddItem", "DateCal", "Add"));
}

void UIListEventView::onAddNewEvent() {
    // State 0 makes onClickDone() insert without removing anything, even if m_iSelRow still names
    // a row tapped earlier in edit mode.
    m_iStateEvent = 0;
    openEditor(false);
}

// Opens a new form for the row in m_iSelRow, or a blank one when adding or when that row holds no
// event. Callers set m_iStateEvent first, as onClickDone() reads it when the form comes back.
void UIListEventView::openEditor(bool editing) {
    // A form replaced while still open is let go by code, not ended by the
    // program: what it kept is no draft to offer the next form.
    if (m_pAddEditCounterViewCtrl) m_pAddEditCounterViewCtrl->discardUnsavedWork();
    m_pAddEditCounterViewCtrl = std::make_shared<UIAddEditCounterViewController>();
    m_pAddEditCounterViewCtrl->delegate = this;
    LanguageManager& texts = LanguageManager::shared();
    m_pAddEditCounterViewCtrl->setTitle(editing ? texts.getText("kTextEditEvent", "DateCal", "Edit Event")
                                                : texts.getText("kTextAddEvent", "DateCal", "Add Event"));
    // Given before the form is filled or used, as its date limits and the check at Done depend on
    // the counting direction.
    m_pAddEditCounterViewCtrl->m_iMode = m_iModeCount;
    std::optional<foundation::Dictionary> event;
    if (editing && m_iSelRow >= 0 && static_cast<std::size_t>(m_iSelRow) < events().size()) {
        if (auto* dict = events().find(static_cast<std::size_t>(m_iSelRow))->asDictionary()) {
            // Added to the list's own entry and not just to the copy. An event returned unchanged
            // by the form then still equals that entry in onClickDone().
            if (!dict->contains(kEventSoundKey)) dict->set(kEventSoundKey, kDefaultAlarmSound);
            event = *dict;
        }
    }
    auto nav = std::make_shared<ui::NavigationController>(m_pAddEditCounterViewCtrl);
    nav->navigationBar().setBarStyle(ui::BarStyle::Black);
    ui::Window* window = ui::Window::keyWindow();
    // With no window to present in, the view is loaded all the same, so the form can be filled
    // below.
    if (window && window->rootViewController()) window->rootViewController()->presentModalViewController(nav, true);
    else m_pAddEditCounterViewCtrl->view();
    // Filled after it is presented, because setEvent() puts off its row texts to later turns, when
    // the table has made its rows.
    if (event) m_pAddEditCounterViewCtrl->setEvent(*event);
    else m_pAddEditCounterViewCtrl->refreshLayout();
}

// Takes the form's result into the list. An edit is a removal followed by an insertion by date, so
// the row can land elsewhere, and the index of the event shown on the counter page is then found
// anew.
void UIListEventView::onClickDone(const foundation::Dictionary& d) {
    foundation::Array& list = events();
    int& current = currentIndex();
    // The shown event is followed by identity: an add or an edit moves rows.
    std::optional<foundation::Dictionary> shown;
    // Copied before the list changes: afterwards the index may point to another event, or the
    // entry may be gone.
    if (current >= 0 && static_cast<std::size_t>(current) < list.size())
        if (const auto* dict = list.at(static_cast<std::size_t>(current)).asDictionary()) shown = *dict;
    bool editedShown = false;

    // True for an edit and false for an addition, which leaves the existing rows alone.
    const bool removeSelected = m_iStateEvent == 1 && (m_bModeEdit || m_iSelRow >= 0);
    // An edit that changed nothing leaves the event where it stands: taken
    // out and put back by date, it would move past events it was not sorted
    // among (a passed count-down event after those still to come).
    if (removeSelected && m_iSelRow >= 0 && static_cast<std::size_t>(m_iSelRow) < list.size())
        if (const auto* old = list.at(static_cast<std::size_t>(m_iSelRow)).asDictionary(); old && *old == d) {
            // The list is as it was, so nothing is inserted, saved or announced.
            if (!m_bModeEdit) m_iSelRow = -1;
            reloadRows();
            return;
        }
    if (removeSelected && m_iSelRow >= 0 && static_cast<std::size_t>(m_iSelRow) < list.size()) {
        // Compared before the removal, while both indices still refer to the same list.
        editedShown = m_iSelRow == current;
        list.removeAt(static_cast<std::size_t>(m_iSelRow));
    }
    // Edit mode keeps the selected row until the next tap or the end of editing.
    if (!m_bModeEdit) m_iSelRow = -1;
    InsertEventByDate(list, d);

    if (shown) {
        // Looks for the new version if the shown event was the one edited, else for the old copy.
        // Example: event B is shown at index 1 and a new event goes in before it; B is found at 2,
        // so current becomes 2 and the move is posted.
        const int found = FindEventByIdentity(list, editedShown ? d : *shown);
        // An edited event is announced even when its index stays the same, because its contents
        // have changed.
        if (found != current || editedShown) {
            current = found;
            Post(kNotifyMoveCurEvent, Payload(found, m_iModeCount));
        }
    }
    reloadRows();
    // Written at once: an end without a quit keeps the new event.
    SaveEventList(m_iModeCount, list);
    // Posted for the count-down list alone, after the list has been saved.
    if (m_iModeCount == kCounterModeDown) Post(kNotifyCreateNotification);
}

void UIListEventView::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    // A reference, so the assignment below moves the shared index itself and not a local copy.
    int& current = currentIndex();
    const int r = path.row;
    // Worked out from the old positions, before the row is removed and those behind it move up.
    const int after = CurrentIndexAfterDelete(current, r);
    if (after != current) {
        current = after;
        Post(kNotifyDeleteEvent, Payload(after, m_iModeCount));
    }
    // The row number comes from the table, so it is checked against the list before anything is
    // removed.
    if (r >= 0 && static_cast<std::size_t>(r) < events().size()) events().removeAt(static_cast<std::size_t>(r));
    reloadRows();
    // Saved at once, as in onClickDone(), so a deleted event does not return after an abrupt end.
    SaveEventList(m_iModeCount, events());
    if (m_iModeCount == kCounterModeDown) Post(kNotifyCreateNotification);
}
