/*
 * Runs a module of five tabs, each a navigation stack around one page, over a common background.
 * Messages for the module are passed on to its pages, many of them only to the page of the
 * selected tab. The date and time picker is made afresh for each use and sits in the window, and
 * sendInfoDate carries a date to the tab in front. The settings live in the global
 * DateCalcSettingsDictionary, which the constructor makes ready and the destructor drops, so they
 * have to be saved before the controller goes.
 */
#include "datecalc/date_calculator_controller.h"

#include <cstdio>
#include <filesystem>

#include "datecalc/add_subtract_page.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/date_ui.h"
#include "datecalc/difference_page.h"
#include "datecalc/event_model.h"
#include "datecalc/more_page.h"
#include "datecalc/picker_date_time.h"
#include "datecalc/world_clock_page.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/number_text.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/navigation_controller.h"
#include "ui/pasteboard.h"
#include "ui/tab_bar.h"
#include "ui/typing_note.h"
#include "ui/window.h"

// Does not own the controller. It is set in loadView, not in the constructor, so it can be null
// while a controller already exists.
ZRDateCalculatorController* CurrentDateCalculatorController = nullptr;

namespace {

std::filesystem::path SettingsFilePath() { return std::filesystem::path(foundation::appDataPath()) / kDateCalcSettingFile; }

// Serves twice: as the settings of a first start, and as the pattern from which initElement
// derives the shape expected of the stored file. Adding or retyping a key here therefore changes
// that shape as well.
foundation::Dictionary DefaultDateCalcSettings() {
    return foundation::Dictionary{{"CurViewActive", "0"},
                                  {"ImgBgrCountDown", "1"},
                                  {"ImgBgrCountUp", "2"},
                                  {kCurIndexCountdownKey, "0"},
                                  {kCurIndexCountupKey, "0"}};
}

struct TabInfo {
    LanguageText title;
    const char* picture;
};
// The position is the tab's index. It has to match the kTab constants and the pages and navs
// arrays in loadView and updateLanguage. Only the text keys are kept, so the words are looked up
// in the current language at each use.
const TabInfo kTabs[5] = {
    {{"kDifference", "DateCal"}, "images/DateCalc/tab_Difference.png"},
    {{"kAdd_Subtrack", "DateCal"}, "images/DateCalc/tab_AddSubtrack.png"},
    {{"kCountup_down", "DateCal"}, "images/DateCalc/tab_CountDown.png"},
    {{"kWorldClock", "DateCal"}, "images/DateCalc/tab_worldtime_btn.png"},
    {{"kStopWatchTimer", "DateCal"}, "images/DateCalc/tab_more.png"},
};

}  // namespace

ZRDateCalculatorController::ZRDateCalculatorController() : ZRModuleController(kModuleDateTime) {
    // Settings and event files are made ready here, before loadView builds the pages.
    ZRDateCalculatorController::initElement();
}

ZRDateCalculatorController::~ZRDateCalculatorController() {
    // The tab bar controller holds this object as its delegate and may be shared beyond it, so the
    // link is cut before the object goes.
    if (m_pTabBarCtrl) m_pTabBarCtrl->setDelegate(nullptr);
    // The picker hangs in the window and not in this controller's view, so it would stay on screen
    // if it were not taken out here.
    if (m_pPickerDateTimerView) m_pPickerDateTimerView->removeFromSuperview();
    // Another controller may have put itself here in its own loadView; its entry must not be
    // wiped.
    if (CurrentDateCalculatorController == this) CurrentDateCalculatorController = nullptr;
    DateCalcSettingsDictionary.reset();
}

// ---------------------------------------------------------------- files

void ZRDateCalculatorController::initElement() {
    // Settings already in memory are kept, so a second call does not overwrite changes with the
    // state on disk.
    if (!DateCalcSettingsDictionary) {
        static const auto kShape = foundation::PlistShape::like(foundation::Value(DefaultDateCalcSettings()));
        auto stored = foundation::readUserDictionary(SettingsFilePath(), kShape);
        // When no dictionary can be read in the expected shape, the defaults are taken as a whole;
        // the two are not mixed key by key.
        DateCalcSettingsDictionary = stored ? *stored : DefaultDateCalcSettings();
    }
    // Done at each call, even when the settings were already in memory.
    seedEventFiles();
}

void ZRDateCalculatorController::seedEventFiles() {
    for (int mode : {kCounterModeDown, kCounterModeUp}) SeedEventFile(mode);
}

bool ZRDateCalculatorController::writeSettings() {
    // Also the case after the destructor has dropped the settings: nothing is written, and the
    // result is false.
    if (!DateCalcSettingsDictionary) return false;
    return foundation::keepUserPropertyList(SettingsFilePath(), *DateCalcSettingsDictionary);
}

// Changes one setting and writes the whole file at once. Before the settings exist the value is
// dropped without a word, so callers cannot count on it being kept.
void KeepDateCalcSetting(std::string_view key, foundation::Value value) {
    if (!DateCalcSettingsDictionary) return;
    // An unchanged value costs no disk write. The key's presence is tested too, so that a missing
    // key is stored even if its lookup would compare equal to the new value.
    if (DateCalcSettingsDictionary->contains(key) && DateCalcSettingsDictionary->get(key) == value) return;
    DateCalcSettingsDictionary->set(key, std::move(value));
    ZRDateCalculatorController::writeSettings();
}

void ZRDateCalculatorController::readClockSkin() {
    // "YES" for a random skin, else "NO" and the skin's number.
    using Shape = foundation::PlistShape;
    auto skin = foundation::readUserArray(std::filesystem::path(foundation::appDataPath()) / kClockSkinFile,
                                          Shape::arrayOf(Shape::flag()));
    // Without a usable file the skin globals keep the values they have.
    if (!skin || skin->empty()) return;
    if (skin->at(0).toString() == "YES") {
        RandomClockSkin = true;
    } else {
        RandomClockSkin = false;
        // The present index is passed as the fallback, so an entry that is no number leaves the
        // skin unchanged.
        ClockSkinIndex = static_cast<int>(skin->at(1).toInt(ClockSkinIndex));
    }
}

// ---------------------------------------------------------------- the view

void ZRDateCalculatorController::loadView() {
    arrTimeZone.clear();
    CurrentDateCalculatorController = this;
    // The skin and the 24-hour setting are read before any page is created below, so the pages
    // find them already in place.
    readClockSkin();
    Use24HourClock = IsClock24Hour();

    const double h = DateCalcScreenHeight() - kStatusStripHeight;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(ui::Color::whiteColor());
    // If the picture cannot be loaded no image view is made, and the white root colour is the
    // background.
    if (ui::Image background = DateCalcImage("images/DateCalc/bgr_dateCalc.jpg")) {
        m_pBackground = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, h));
        m_pBackground->setImage(background);
        root->addSubview(m_pBackground);
    }

    // Pages that exist already are kept, so a second loadView shows the same page objects; the
    // navigation stacks around them are made new each time.
    if (!m_pDifferenceViewCtrl) m_pDifferenceViewCtrl = std::make_shared<UIDateTimeDifferenceViewController>();
    if (!m_pAddSubtrackViewCtrl) m_pAddSubtrackViewCtrl = std::make_shared<AddSubTrackViewCtrl>();
    if (!m_pCounterDownViewCtrl) m_pCounterDownViewCtrl = std::make_shared<UICounterViewCtrl>();
    if (!m_pWorldClockViewCtrl) m_pWorldClockViewCtrl = std::make_shared<UIWorldClockViewController>();
    if (!m_pMoreDateCalcViewCtrl) m_pMoreDateCalcViewCtrl = std::make_shared<UIDateCalMoreViewController>();

    LanguageManager& texts = LanguageManager::shared();
    m_pDifferenceViewCtrl->setTitle(texts.getText("kDifference", "DateCal"));
    m_pAddSubtrackViewCtrl->setTitle(texts.getText("kAdd_Subtrack", "DateCal"));
    m_pCounterDownViewCtrl->setTitle(texts.getText("kEventsCountdown", "DateCal"));
    m_pWorldClockViewCtrl->setTitle(texts.getText("kWorldClock", "DateCal"));
    m_pMoreDateCalcViewCtrl->setTitle(texts.getText("kStopWatchTimer", "DateCal"));

    const std::shared_ptr<ui::ViewController> pages[5] = {m_pDifferenceViewCtrl, m_pAddSubtrackViewCtrl,
                                                          m_pCounterDownViewCtrl, m_pWorldClockViewCtrl,
                                                          m_pMoreDateCalcViewCtrl};
    // Holds the addresses of the member pointers, so the loop can fill the members themselves.
    // Index i means the same tab here, in pages and in kTabs.
    std::shared_ptr<ui::NavigationController>* navs[5] = {&m_pNavDifference, &m_pNavAddSubtrack, &m_pNavCounter,
                                                          &m_pNavWorldClock, &m_pNavMore};
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    for (int i = 0; i < 5; ++i) {
        auto nav = std::make_shared<ui::NavigationController>(pages[i]);
        nav->navigationBar().setBarStyle(ui::BarStyle::Black);
        // The module's background shows through the pages.
        nav->view()->setBackgroundColor(std::nullopt);
        nav->view()->setOpaque(false);
        // The More tab keeps its own name ("More") until the language is applied.
        const std::string title = i == kTabMore ? texts.getText("kMore", "DateCal", "More") : texts.getText(kTabs[i].title);
        nav->setTabBarItem(std::make_shared<ui::TabBarItem>(title, DateCalcImage(kTabs[i].picture), 2));
        *navs[i] = nav;
        tabs.push_back(nav);
    }

    if (!m_pTabBarCtrl) m_pTabBarCtrl = std::make_shared<ui::TabBarController>();
    m_pTabBarCtrl->setDelegate(this);
    m_pTabBarCtrl->setViewControllers(tabs);
    addChildViewController(m_pTabBarCtrl);
    m_pTabBarCtrl->view()->setFrame(ui::Rect(0, 0, 320, h));
    m_pTabBarCtrl->view()->setBackgroundColor(std::nullopt);
    m_pTabBarCtrl->view()->setOpaque(false);
    root->addSubview(m_pTabBarCtrl->view());
    // The module opens on the counters whatever tab was stored under "CurViewActive".
    m_pTabBarCtrl->setSelectedIndex(kTabCounters);
    setView(root);
}

// Gives -1 before the tabs exist, which fits no tab, so the switches on it fall through to their
// default.
int ZRDateCalculatorController::selectedTab() const { return m_pTabBarCtrl ? m_pTabBarCtrl->selectedIndex() : -1; }

void ZRDateCalculatorController::showAddSubtractTab() {
    if (!m_pTabBarCtrl || selectedTab() == kTabAddSubtract) return;
    // More than one controller in the stack means that a screen lies over the tab's first page; it
    // is not left behind, and the tab stays. The caller is not told, so it has to look at
    // selectedTab() again.
    if (auto* stack = dynamic_cast<ui::NavigationController*>(m_pTabBarCtrl->selectedViewController());
        stack && stack->viewControllers().size() > 1)
        return;
    m_pTabBarCtrl->setSelectedIndex(kTabAddSubtract);
    // Told as a tap on the tab is: the tab is kept and the page types.
    if (ui::ViewController* shown = m_pTabBarCtrl->selectedViewController())
        didSelectViewController(*m_pTabBarCtrl, *shown);
}

// ---------------------------------------------------------------- the pager's messages

void ZRDateCalculatorController::activeCounter() {
    // Wakes only the page on screen. The difference and add and subtract tabs have nothing to
    // start here.
    switch (selectedTab()) {
        case kTabCounters:
            if (m_pCounterDownViewCtrl) m_pCounterDownViewCtrl->activeCounter();
            break;
        case kTabWorldClock:
            if (m_pWorldClockViewCtrl) m_pWorldClockViewCtrl->updateDateNow();
            break;
        case kTabMore:
            if (m_pMoreDateCalcViewCtrl) m_pMoreDateCalcViewCtrl->updateViewWhenAppear();
            break;
        default:
            break;
    }
}

void ZRDateCalculatorController::turnoffTimer() {
    // Unlike activeCounter, this goes to all three pages with timers, whichever tab is in front,
    // so none keeps running out of sight.
    if (m_pCounterDownViewCtrl) m_pCounterDownViewCtrl->turnoffTimer();
    if (m_pWorldClockViewCtrl) m_pWorldClockViewCtrl->turnOffTimer();
    if (m_pMoreDateCalcViewCtrl) m_pMoreDateCalcViewCtrl->turnOffTimer();
}

void ZRDateCalculatorController::saveSettingDateCalc() {
    // The counters save first, so that anything they change in the settings on the way is still
    // part of the write that follows.
    if (m_pCounterDownViewCtrl) m_pCounterDownViewCtrl->saveData();
    writeSettings();
}

void ZRDateCalculatorController::handleReceivedNotification(const foundation::Dictionary& userInfo) {
    if (m_pCounterDownViewCtrl) m_pCounterDownViewCtrl->handleReceivedNotification(userInfo);
}

void ZRDateCalculatorController::updateSkin() {
    if (m_pAddSubtrackViewCtrl) m_pAddSubtrackViewCtrl->updateSkin();
}

void ZRDateCalculatorController::updateLanguage() {
    // loadView creates the pages, so once the view is loaded they can be used below without a test
    // of their own.
    if (!isViewLoaded()) return;
    LanguageManager& texts = LanguageManager::shared();
    m_pDifferenceViewCtrl->setTitle(texts.getText("kDifference", "DateCal"));
    m_pAddSubtrackViewCtrl->setTitle(texts.getText("kAdd_Subtrack", "DateCal"));
    m_pCounterDownViewCtrl->setTitle(texts.getText("kEventsCountdown", "DateCal"));
    m_pWorldClockViewCtrl->setTitle(texts.getText("kWorldClock", "DateCal"));
    m_pMoreDateCalcViewCtrl->setTitle(texts.getText("kStopWatchTimer", "DateCal"));
    const std::shared_ptr<ui::NavigationController>* navs[5] = {&m_pNavDifference, &m_pNavAddSubtrack, &m_pNavCounter,
                                                                &m_pNavWorldClock, &m_pNavMore};
    for (int i = 0; i < 5; ++i)
        if (*navs[i])
            (*navs[i])->tabBarItem().setTitle(i == kTabMore ? texts.getText("kMore", "DateCal", "More")
                                                            : texts.getText(kTabs[i].title));
    // Called after all the titles are set, so the bar is refreshed once with the complete set.
    if (m_pTabBarCtrl) m_pTabBarCtrl->tabItemsDidChange();
    m_pWorldClockViewCtrl->updateLanguage();
    m_pAddSubtrackViewCtrl->updateLanguage();
    m_pCounterDownViewCtrl->updateLanguage();
    m_pMoreDateCalcViewCtrl->updateLanguage();
    m_pDifferenceViewCtrl->updateLangugage();
}

ui::Responder* ZRDateCalculatorController::typingResponder() {
    // On the add and subtract tab the page itself takes the typing. On the others this controller
    // does, and its insertText brings the keys to the same page. Before the pages are built the
    // result is null.
    if (selectedTab() == kTabAddSubtract || !m_pAddSubtrackViewCtrl) return m_pAddSubtrackViewCtrl.get();
    return this;
}

void ZRDateCalculatorController::insertText(std::string_view text) {
    if (!m_pAddSubtrackViewCtrl || text.empty()) return;
    // Every typed key goes to the add and subtract pad, which takes it or
    // refuses it with its word; none is dropped on the way.
    showAddSubtractTab();
    // Asked again because showAddSubtractTab may have kept the old tab; only then does the text go
    // to the note below.
    if (selectedTab() == kTabAddSubtract) {
        endTypingNote();
        m_pAddSubtrackViewCtrl->insertText(text);
        return;
    }
    // A screen over a tab's list keeps the page: that is said, over the tabs.
    if (!m_pTabBarCtrl) return;
    // Made at first need and kept; its place is set anew each time, right above the tab bar.
    if (!typingNote_) typingNote_ = std::make_shared<ui::TypingNote>();
    typingNote_->placeAbove(m_pTabBarCtrl->tabBar());
    typingNote_->note(LanguageManager::shared().getText(
        "kDateTypingCovered", "DateCal", "Typing goes to the Add/Sub tab: close this screen first"));
}

void ZRDateCalculatorController::endTypingNote() {
    if (typingNote_) typingNote_->end();
}

void ZRDateCalculatorController::didSelectViewController(ui::TabBarController& tabs, ui::ViewController&) {
    // Also runs when the selected tab is tapped again. For typing, the controller takes over only
    // if nothing has the focus or the add and subtract page still holds it; a text box in use on
    // another page keeps its focus.
    const int i = tabs.selectedIndex();
    endTypingNote();
    // The add and subtract tab types from the moment it shows.
    if (i == kTabAddSubtract && m_pAddSubtrackViewCtrl && m_pAddSubtrackViewCtrl->isViewLoaded() &&
        m_pAddSubtrackViewCtrl->view()->window())
        m_pAddSubtrackViewCtrl->becomeFirstResponder();
    else if (ui::Window* window = isViewLoaded() ? view()->window() : nullptr)
        if (ui::Responder* first = window->firstResponder(); !first || first == m_pAddSubtrackViewCtrl.get())
            becomeFirstResponder();  // the other tabs type through the page
    // Written at every tab change (a first start's defaults reach the disk here).
    if (DateCalcSettingsDictionary) DateCalcSettingsDictionary->set("CurViewActive", std::to_string(i));
    writeSettings();
    // m_iCurMode still names the tab that was left. Going from the counters to More starts its
    // timer, going from More to the counters stops it, and a change between two other tabs touches
    // neither.
    if (i != m_iCurMode) {
        if (i == kTabMore) m_pMoreDateCalcViewCtrl->activeTimer();
        else if (m_iCurMode == kTabMore) m_pMoreDateCalcViewCtrl->turnOffTimer();
        m_iCurMode = i;
    } else if (i == kTabMore) {
        m_pMoreDateCalcViewCtrl->turnOffTimer(false);  // the tab chosen again shows its list
    }
}

bool ZRDateCalculatorController::keyDown(const ui::KeyPress& key) {
    // Ctrl+C copies the answer of the tab on screen as it shows it.
    if (key.key == ui::Key::Copy) {
        std::string answer;
        if (selectedTab() == kTabDifference && m_pDifferenceViewCtrl && m_pDifferenceViewCtrl->m_pLblResult)
            answer = m_pDifferenceViewCtrl->m_pLblResult->text();
        else if (selectedTab() == kTabAddSubtract && m_pAddSubtrackViewCtrl)
            answer = m_pAddSubtrackViewCtrl->answer();
        // With nothing to copy the key is not consumed here; it goes on to the base class at the
        // end.
        if (!answer.empty()) {
            // By the rule of every copy: the numbers without group marks.
            ui::Pasteboard::general().setString(CopiedText(answer, OutputModeInForce()));
            return true;
        }
    }
    // The pager hands Escape to the page; the tab's own stack is the first
    // to answer it, so the screen on top goes back to the tab's list.
    if (key.key == ui::Key::Escape && key.modifiers == 0 && m_pTabBarCtrl)
        if (auto* stack = dynamic_cast<ui::NavigationController*>(m_pTabBarCtrl->selectedViewController());
            stack && stack->viewControllers().size() > 1) {
            // The note asked the user to close the covering screen, which is about to happen, so
            // it is taken down first.
            endTypingNote();
            return stack->keyDown(key);
        }
    // Escape also arrives here when the tab's stack holds just its first page, so the base class
    // decides what leaving means then.
    return ZRModuleController::keyDown(key);
}

// ---------------------------------------------------------------- the picker

std::shared_ptr<UIPickerDateTime> ZRDateCalculatorController::makePicker() {
    // The previous picker is taken out first, so two never lie over each other in the window and
    // no limits or zone carry over from the last use.
    if (m_pPickerDateTimerView) m_pPickerDateTimerView->removeFromSuperview();
    ui::Window* window = ui::Window::keyWindow();
    const ui::Rect bounds = window ? window->bounds() : ui::Rect(0, 0, 320, DateCalcScreenHeight());
    m_pPickerDateTimerView = std::make_shared<UIPickerDateTime>(bounds);
    // Without a key window the picker is returned with no superview; the callers therefore test
    // superview() before bringing it to the front.
    if (window) window->addSubview(m_pPickerDateTimerView);
    return m_pPickerDateTimerView;
}

std::optional<foundation::TimeZone> ZRDateCalculatorController::worldClockZone() const {
    // No zone has been set yet, or loadView has cleared it; the picker is then given a plain date.
    if (arrTimeZone.empty()) return std::nullopt;
    const foundation::Value& item = arrTimeZone.at(0);
    // The stored value is either a zone name or an offset, and this flag tells which. A named zone
    // brings its daylight saving rules along, while a fixed offset stays the same all year.
    if (_bUsingDaylight) return foundation::TimeZone::named(item.toString());
    return foundation::TimeZone::fixedOffset(static_cast<int>(item.toInt()));
}

void ZRDateCalculatorController::showPickerDate(const ui::Rect& field, foundation::Date date, bool boxEmpty) {
    auto picker = makePicker();
    // A world clock zone counts only while the flag is up, so setTimeZoneName has to be called
    // before the picker is shown.
    const auto zone = PickerServesWorldClock ? worldClockZone() : std::optional<foundation::TimeZone>();
    if (zone) picker->setDateWithTimeZone(date, *zone);
    else picker->setDate(date, 0);
    double y = field.y();
    switch (selectedTab()) {
        case kTabDifference:
        case kTabAddSubtract:
            // These tabs do not work with a chosen zone, so the flag is lowered, which also
            // selects the lower panel position further down.
            PickerServesWorldClock = false;
            picker->setLimitDateTime(0);
            y = field.y() + 24;
            break;
        case kTabCounters:
            PickerServesWorldClock = false;
            // The limit depends on the counter in use: 2 for counting up and 1 for the countdown,
            // where the tabs above pass 0.
            picker->setLimitDateTime(m_pCounterDownViewCtrl && m_pCounterDownViewCtrl->m_iModeCount == kCounterModeUp ? 2 : 1);
            y = field.y() + 24;
            break;
        default:
            break;
    }
    // For a field at y = 100 on the difference tab, y becomes 124 and the panel starts at 174.
    // When serving the world clock, y stays 100 and the panel starts at 82.
    picker->setMode(0, ui::Rect(0, PickerServesWorldClock ? y - 18 : y + 50, 320, UIPickerDateTime::kPanelHeight));
    if (picker->superview()) picker->superview()->bringSubviewToFront(picker.get());
    // An empty box has no value of its own yet, so the picker is told to report what it shows
    // without waiting for the user to turn it.
    if (boxEmpty) picker->reportShown();
}

// The counterpart of showPickerDate for the time of day: mode 1 instead of 0, no date limits, and
// a position that depends on the zone and not on the tab.
void ZRDateCalculatorController::showPickerTimer(const ui::Rect& field, foundation::Date date, bool boxEmpty) {
    auto picker = makePicker();
    double y;
    const auto zone = PickerServesWorldClock ? worldClockZone() : std::optional<foundation::TimeZone>();
    if (zone) {
        picker->setTimer(date, *zone);
        // For a field at y = 100 the panel starts at 36 here, and at 124 in the branch without a
        // zone.
        y = field.y() - 64;
    } else {
        picker->setHidden(false);
        picker->setDate(date, 1);
        y = field.y() + 24;
    }
    picker->setMode(1, ui::Rect(0, y, 320, UIPickerDateTime::kPanelHeight));
    if (picker->superview()) picker->superview()->bringSubviewToFront(picker.get());
    if (boxEmpty) picker->reportShown();
}

void ZRDateCalculatorController::setTimeZoneName(const foundation::Value& zone, bool byName) {
    // The array holds one zone at most, the one worldClockZone reads at position 0, so the old
    // entry goes before the new one is added.
    arrTimeZone.clear();
    arrTimeZone.append(zone);
    _bUsingDaylight = byName;
    PickerServesWorldClock = true;
}

void ZRDateCalculatorController::hideDateTimerView() {
    // Only hidden: the picker stays in the window until makePicker replaces it or the destructor
    // removes it.
    if (m_pPickerDateTimerView) m_pPickerDateTimerView->setHidden(true);
}

void ZRDateCalculatorController::disableFocusView() {
    // Clears the mark on the input field of the selected tab only. The world clock and More tabs
    // have none to clear here.
    switch (selectedTab()) {
        case kTabCounters:
            if (m_pCounterDownViewCtrl) m_pCounterDownViewCtrl->disableView();
            break;
        case kTabAddSubtract:
            if (m_pAddSubtrackViewCtrl && m_pAddSubtrackViewCtrl->m_pImgSelInputDateTime)
                m_pAddSubtrackViewCtrl->m_pImgSelInputDateTime->setHidden(true);
            break;
        case kTabDifference:
            if (m_pDifferenceViewCtrl && m_pDifferenceViewCtrl->m_pImgSelArea)
                m_pDifferenceViewCtrl->m_pImgSelArea->setHidden(true);
            break;
        default:
            break;
    }
}

void ZRDateCalculatorController::sendInfoDate(foundation::Date date) {
    // The receiver is the tab in front at this moment, not the one from which the picker was
    // opened.
    switch (selectedTab()) {
        case kTabDifference:
            if (m_pDifferenceViewCtrl) m_pDifferenceViewCtrl->updateInfoDateTime(date);
            break;
        case kTabAddSubtract:
            if (m_pAddSubtrackViewCtrl) m_pAddSubtrackViewCtrl->updateInfoDateTime(date);
            break;
        case kTabCounters:
            if (m_pCounterDownViewCtrl) m_pCounterDownViewCtrl->updateInfoDateTime(date);
            break;
        case kTabWorldClock:
            // A date that comes while the world clock's view is not loaded or is hidden is
            // dropped, since no clock is on show to take it.
            if (m_pWorldClockViewCtrl && m_pWorldClockViewCtrl->isViewLoaded() &&
                !m_pWorldClockViewCtrl->view()->isHidden())
                m_pWorldClockViewCtrl->updateInfoDateTime(date);
            break;
        default:
            break;
    }
}
