/*
 * Shows the list that leads to the timer page and the stopwatch page, and switches the ticking of
 * those pages on and off. m_iCurMode tells which page is open; a page is created when first opened
 * and then kept, so later openings find the same object. Opening one page saves and stops the
 * other, and the navigation controller's report that the list shows again resets the mode.
 * turnOffTimer and updateViewWhenAppear form a pair: the first can write the mode to the settings
 * file, the second reads it back to resume the right page.
 */
#include "datecalc/more_page.h"

#include <filesystem>

#include "datecalc/clock_timer_ui.h"
#include "datecalc/date_ui.h"
#include "datecalc/stopwatch_page.h"
#include "datecalc/timer_page.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/language_manager.h"
#include "ui/application.h"
#include "ui/bar_button_item.h"
#include "ui/table_view_cell.h"

namespace {

constexpr const char* kModeKey = "kModeTime";
constexpr const char* kRowId = "StopWatch";
// Row 0 is the timer and row 1 the stopwatch; the icons, kRowTitles and didSelectRowAtIndexPath
// all rely on this order.
const char* const kRowIcons[2] = {"menu_clockTimer.png", "menu_stopwatch.png"};

std::filesystem::path MoreSettingPath() { return std::filesystem::path(foundation::appDataPath()) / kMoreSettingFile; }

// The rows' names, in the order of the rows.
const LanguageText kRowTitles[2] = {{"kTimer", "DateCal"}, {"kStopwatch", "DateCal"}};

// The row must be 0 or 1, as it is not checked against the table.
std::string RowTitle(int row) { return LanguageManager::shared().getText(kRowTitles[row]); }

}  // namespace

// These English names stand until updateLanguage runs; their number is also the number of rows.
UIDateCalMoreViewController::UIDateCalMoreViewController() : m_pArrCountTimer{"Timer", "Stopwatch"} {}

// The names are replaced first, because the page titles and the table rows are taken from them.
// The pages and the table are each tested, since this also runs from loadView, before the table is
// made.
void UIDateCalMoreViewController::updateLanguage() {
    m_pArrCountTimer = {RowTitle(0), RowTitle(1)};
    setTitle(LanguageManager::shared().getText("kMore", "DateCal"));
    if (m_pTimerViewCtrl) {
        m_pTimerViewCtrl->setTitle(m_pArrCountTimer[0]);
        m_pTimerViewCtrl->updateLanguage();
    }
    if (m_pStopwatchViewCtrl) {
        m_pStopwatchViewCtrl->setTitle(m_pArrCountTimer[1]);
        m_pStopwatchViewCtrl->updateLanguage();
    }
    if (m_pTableView) m_pTableView->reloadData();
}

// The table and the navigation controller know this object by plain pointer and can outlive it, so
// they must let go here. The navigation controller is released only if this object is still its
// delegate, so as not to unhook another one.
UIDateCalMoreViewController::~UIDateCalMoreViewController() {
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
    if (navigationController() && navigationController()->delegate() == this) navigationController()->setDelegate(nullptr);
}

void UIDateCalMoreViewController::loadView() {
    const double h = DateCalcScreenHeight() - 110;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(std::nullopt);
    root->setOpaque(false);
    // Stands only for a moment: updateLanguage on the next line sets the translated title.
    setTitle("More");
    updateLanguage();
    SetDateCalcMenuButton(navigationItem(), -5);

    m_pTableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, h), ui::TableViewStyle::Plain);
    m_pTableView->setBackgroundColor(std::nullopt);
    m_pTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_pTableView->setRowHeight(54);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    root->addSubview(m_pTableView);
    setView(root);
    // There may be no navigation controller yet; push sets the delegate again before a page opens.
    if (ui::NavigationController* nav = navigationController()) nav->setDelegate(this);
    // The file may name a page of an earlier run; none is open in this one.
    loadSetting();
    m_iCurMode = MoreModeNone;
}

// ---------------------------------------------------------------- file

void UIDateCalMoreViewController::loadSetting() {
    using Shape = foundation::PlistShape;
    // If nothing can be read, the dictionary is emptied but m_iCurMode keeps its value, so a
    // caller cannot take the mode as freshly loaded.
    auto stored = foundation::readUserDictionary(MoreSettingPath(), Shape::dictionary({{kModeKey, Shape::number()}}));
    if (!stored) {
        dictSetting = foundation::Dictionary();
        return;
    }
    dictSetting = *stored;
    m_iCurMode = static_cast<int>(dictSetting.getInt(kModeKey));
}

void UIDateCalMoreViewController::saveSetting() {
    // The mode is set into the dictionary last read, not into a new one.
    dictSetting.set(kModeKey, m_iCurMode);
    foundation::createDirectories(MoreSettingPath().parent_path());
    foundation::writeUserPropertyList(MoreSettingPath(), dictSetting);
}

// ---------------------------------------------------------------- switching pages on and off

void UIDateCalMoreViewController::activeTimer() {
    // With the list on show there is no page to resume.
    if (m_iCurMode != MoreModeNone) updateViewWhenAppear();
}

void UIDateCalMoreViewController::updateViewWhenAppear() {
    // loadSetting may overwrite the mode, so the present value is kept for the way back out.
    const int before = m_iCurMode;
    loadSetting();
    // The stored mode alone is not enough, as the page it names must also exist in this run.
    const bool timers = m_iCurMode == MoreModeTimer && m_pTimerViewCtrl;
    const bool stopwatch = m_iCurMode == MoreModeStopwatch && m_pStopwatchViewCtrl;
    if (!timers && !stopwatch) {
        // Any other value, or a page this run never opened (after a
        // restart): the list stays on show and the mode stays as it was.
        m_iCurMode = before;
        return;
    }
    // A page that never stopped ticking has nothing to catch up on: it is
    // only redrawn, never read back over its live values.
    if (stopwatch) {
        if (!m_pStopwatchViewCtrl->isTicking()) m_pStopwatchViewCtrl->loadSetting();
        m_pStopwatchViewCtrl->activeTimer();
        return;
    }
    // The stored values are read before the ticking starts, so that the page goes on from them.
    if (!m_pTimerViewCtrl->isTicking()) m_pTimerViewCtrl->loadSetting();
    m_pTimerViewCtrl->startTimer();
    m_pTimerViewCtrl->createTheadTimer();
    m_pTimerViewCtrl->clearNotification();
}

// forResume tells that the same page is to be switched on again later, for which the mode must be
// on file. Returning to the list passes false.
void UIDateCalMoreViewController::turnOffTimer(bool forResume) {
    if (m_iCurMode == MoreModeNone) return;
    // The mode is read back only by a switch-on later in this run: at the
    // run's end no start reads it (the list shows after a restart), and on
    // the way back to the list nothing resumes; then it is not written.
    if (forResume && !ui::Application::shared().isTerminated()) saveSetting();
    // The stopwatch is stopped and saved whenever its page exists, even while the timer page is
    // the open one.
    if (m_pStopwatchViewCtrl) {
        m_pStopwatchViewCtrl->disableTimer();
        m_pStopwatchViewCtrl->saveSetting();
    }
    if (m_pTimerViewCtrl) {
        m_pTimerViewCtrl->stopTimer();
        // The timers are saved only while theirs is the open page; openStopwatch has already saved
        // them before stopping them.
        if (m_iCurMode == MoreModeTimer) m_pTimerViewCtrl->saveSetting();
    }
}

// ---------------------------------------------------------------- opening a page

void UIDateCalMoreViewController::push(std::shared_ptr<ui::ViewController> page) {
    // Outside a navigation controller nothing is shown, though the caller still keeps the page.
    if (ui::NavigationController* nav = navigationController()) {
        // Told when the list shows again, to switch the page off.
        nav->setDelegate(this);
        nav->pushViewController(std::move(page), true);
    }
}

// Leaves the stopwatch in order first, then shows the timer page. The table is used without a
// test, which holds because this runs from a tap on one of its rows.
void UIDateCalMoreViewController::openTimers() {
    if (m_pStopwatchViewCtrl) {
        m_pStopwatchViewCtrl->saveSetting();
        m_pStopwatchViewCtrl->disableTimer();
    }
    m_iCurMode = MoreModeTimer;
    // Created on the first opening only, so the timers' page object lives on when the user goes
    // back to the list.
    if (!m_pTimerViewCtrl) m_pTimerViewCtrl = std::make_shared<UITimerViewController>();
    // Set at each opening, so a new page also gets the title in the current language.
    m_pTimerViewCtrl->setTitle(m_pArrCountTimer[0]);
    push(m_pTimerViewCtrl);
    m_pTimerViewCtrl->loadSetting();
    m_pTimerViewCtrl->createTheadTimer();
    m_pTimerViewCtrl->clearNotification();
    m_pTableView->reloadData();
}

// The counterpart of openTimers: the timers are saved before they are stopped, and the stopwatch
// reads its stored state before it starts ticking.
void UIDateCalMoreViewController::openStopwatch() {
    m_iCurMode = MoreModeStopwatch;
    if (m_pTimerViewCtrl) {
        m_pTimerViewCtrl->saveSetting();
        m_pTimerViewCtrl->stopTimer();
    }
    if (!m_pStopwatchViewCtrl) m_pStopwatchViewCtrl = std::make_shared<UIStopWatchViewController>();
    m_pStopwatchViewCtrl->setTitle(m_pArrCountTimer[1]);
    push(m_pStopwatchViewCtrl);
    m_pStopwatchViewCtrl->loadSetting();
    m_pStopwatchViewCtrl->updateTimeDisplay();
    m_pStopwatchViewCtrl->activeTimer();
    m_pTableView->reloadData();
}

// Called for pages as well as for the list; only the list's own appearance means that a page was
// left.
void UIDateCalMoreViewController::didShowViewController(ui::NavigationController&, ui::ViewController& controller, bool) {
    if (&controller != this) return;
    // Must come before the mode is reset, since turnOffTimer returns at once when the mode is
    // MoreModeNone and the pages would go on ticking.
    turnOffTimer(false);
    m_iCurMode = MoreModeNone;
}

// ---------------------------------------------------------------- the list

int UIDateCalMoreViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(m_pArrCountTimer.size()); }

std::shared_ptr<ui::TableViewCell> UIDateCalMoreViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kRowId);
    if (!cell) {
        // The styling is done once per cell; text and icon are set each time below, because a
        // reused cell still carries those of its former row.
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kRowId);
        PrepareDarkRow(*cell, 52, table.bounds().width());
        cell->textLabel()->setTextColor(ui::Color::whiteColor());
        cell->textLabel()->setFont(ui::Font::system(17.4));
        cell->textLabel()->setBackgroundColor(std::nullopt);
    }
    const auto row = static_cast<std::size_t>(path.row);
    if (row < m_pArrCountTimer.size()) {
        cell->textLabel()->setText(m_pArrCountTimer[row]);
        // There are just two icons, so a further row would get an empty image and not read past
        // the array.
        cell->imageView()->setImage(row < 2 ? ClockTimerImage(kRowIcons[row]) : ui::Image());
    }
    return cell;
}

void UIDateCalMoreViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Clears the highlight at once, so the row is not still marked when the user comes back.
    table.deselectRowAtIndexPath(path, false);
    if (path.row == 0) openTimers();
    else if (path.row == 1) openStopwatch();
}
