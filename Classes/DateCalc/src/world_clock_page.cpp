/*
 * Shows a list of cities' clocks that share one instant, with editing, adding, picking a date or
 * time, and changing the dial's skin. The city keys in WorldClockCityKeys are the saved form of
 * the list and m_pArrClock holds the live views; both run in the same order, so adding or deleting
 * must change the two together before saving. The clocks call back here as their delegate: a tap
 * becomes a picker request to the date calculator's controller, and the chosen date returns to the
 * clock remembered in m_iSelClock. Notifications decide whether the navigation bar's right slot
 * holds "Now" or the palette button.
 */
#include "datecalc/world_clock_page.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "datecalc/city_chooser.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/date_ui.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "ui/accessibility_name.h"
#include "ui/animate_transition.h"
#include "ui/navigation_bar.h"
#include "ui/table_view_cell.h"
#include "ui/window.h"

// A plain pointer that owns nothing: loadView sets it and the destructor clears it, so it is null
// before the page's view is first loaded and after the page has gone. Users must test it before
// each use.
UIWorldClockViewController* CurrentWorldClockController = nullptr;

namespace {

using foundation::Date;
using foundation::TimeZone;

constexpr const char* kClockCell = "clock";
// Marks the clock views inside a cell's content view, so cellForRowAtIndexPath can find and take
// out a clock left from the cell's earlier use without touching the cell's other subviews.
constexpr int kClockTag = 0x0c10c;
constexpr double kBarsHeight = 93;  // the navigation and tab bars

// The additional height of a tall screen, shared by two rows: the table grows by the full 88
// points and each row by 88 / 2 = 44, so two rows take up exactly what was gained. Shorter screens
// get 0 and keep the base sizes.
double Extra() { return DateCalcScreenHeight() >= 568 ? 88 : 0; }

std::string ClockText(const char* key, const char* module) { return LanguageManager::shared().getText(key, module); }

// Each of the pair as wide as the German words need at the title's size
// ("Bearbeiten", "Hinzufügen" in bold 14 points).
constexpr double kTitleButtonWidth = 96;

std::shared_ptr<ui::Button> TitleButton(double x, const char* picture, const char* pressed) {
    auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, 0, kTitleButtonWidth, 31));
    button->setBackgroundColor(std::nullopt);
    button->setBackgroundImage(DateCalcImage(std::string("images/DateCalc/world Clock/") + picture),
                               ui::kControlStateNormal);
    button->setBackgroundImage(DateCalcImage(std::string("images/DateCalc/world Clock/") + pressed),
                               ui::kControlStateHighlighted);
    button->titleLabel()->setFont(ui::Font::boldSystem(14));
    // A longer word of another pack shrinks a little rather than lose its middle.
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->titleLabel()->setMinimumFontSize(11);
    return button;
}

}  // namespace

UIWorldClockViewController::UIWorldClockViewController() = default;

// The run loop, the table, the clocks and the skin panel hold plain pointers back to the page, and
// some of them are shared objects that could outlive it. The pending "add" is cancelled and the
// delegates are cleared here so that none of them calls a destroyed page.
UIWorldClockViewController::~UIWorldClockViewController() {
    foundation::RunLoop::main().cancelPerforms(this);
    // Cleared only while it still names this page: a page loaded later has already put itself
    // there and must stay reachable.
    if (CurrentWorldClockController == this) CurrentWorldClockController = nullptr;
    if (m_pTableClock) {
        m_pTableClock->setDataSource(nullptr);
        m_pTableClock->setDelegate(nullptr);
    }
    for (auto& clock : m_pArrClock) {
        clock->endConversions();
        clock->setDelegate(nullptr);
    }
    if (m_pPopoverSkin) m_pPopoverSkin->setDelegate(nullptr);
    if (m_pSkinCtrl) m_pSkinCtrl->setDelegate(nullptr);
}

// Gives a design number from 1 to kClockDesignCount. With random dials off, a stored index outside
// that range is pulled to the nearest end, so 0 gives 1. With them on, the remainder runs from 0
// to kClockDesignCount - 1 and the 1 added moves it into the range. The generator is static, so it
// is seeded once and successive clocks continue one sequence.
int UIWorldClockViewController::newClockDesign() {
    if (!RandomClockSkin) return std::clamp(ClockSkinIndex, 1, kClockDesignCount);
    static std::minstd_rand pick{std::random_device{}()};
    return static_cast<int>(pick() % kClockDesignCount) + 1;
}

// The clock's height must equal the row height loadView gives the table; both are kRowHeight plus
// half of Extra(), so a change to one needs the same change in the other. The tag is what later
// lets a reused cell drop this view.
std::shared_ptr<Clock> UIWorldClockViewController::makeClock(const std::string& cityKey) {
    const double height = Clock::kRowHeight + Extra() / 2;
    auto clock = std::make_shared<Clock>(ui::Rect(0, 0, 320, height), cityKey, newClockDesign());
    clock->setTag(kClockTag);
    clock->setDelegate(this);
    return clock;
}

// ---------------------------------------------------------------- the view

void UIWorldClockViewController::loadView() {
    const double e = Extra();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, DateCalcScreenHeight() - kBarsHeight));
    root->setBackgroundColor(ui::Color::whiteColor());
    CurrentWorldClockController = this;
    // No clock is selected yet; updateInfoDateTime ignores a picked date while this is -1.
    m_iSelClock = -1;

    auto background = std::make_shared<ui::ImageView>(root->bounds());
    background->setImage(DateCalcImage("images/DateCalc/world Clock/Bgr_clock.jpg"));
    root->addSubview(background);

    SetDateCalcMenuButton(navigationItem(), 0);
    auto title = std::make_shared<ui::View>(ui::Rect(0, 0, 2 * kTitleButtonWidth, 31));
    title->setBackgroundColor(std::nullopt);
    title->setOpaque(false);
    _btnEdit = TitleButton(0, "btn1.png", "btn1_focus.png");
    _btnEdit->addTarget(this, [this](ui::Control&, const ui::Event*) { editTable(); }, ui::kControlEventTouchUpInside);
    // Reads the opposite way to its name: true means the list is at rest and false means it is
    // being edited. editTable flips it first, so the first tap turns true into false and starts
    // editing.
    _bIsEdit = true;
    _btnAdd = TitleButton(kTitleButtonWidth, "btn2.png", "btn2_focus.png");
    _btnAdd->addTarget(this, [this](ui::Control&, const ui::Event*) { addClock(); }, ui::kControlEventTouchUpInside);
    title->addSubview(_btnEdit);
    title->addSubview(_btnAdd);
    navigationItem().setTitleView(title);

    // The skin panel's palette button holds the right slot until "Now" needs it.
    m_pBtnSkin = ui::Button::create(ui::ButtonType::Custom, ui::Rect(0, 7, 30, 30));
    m_pBtnSkin->setBackgroundImage(DateCalcImage("images/DateCalc/world Clock/btn_skin.png"), ui::kControlStateNormal);
    m_pBtnSkin->addTarget(this, [this](ui::Control&, const ui::Event*) { showSkins(); }, ui::kControlEventTouchUpInside);
    ui::SetAccessibilityName(*m_pBtnSkin, LanguageManager::shared().getText("kClockSkins", "DateCal", "Clock skins"));
    showSkinButton();
    // Runs before the clocks, the table and the hint label are created, to give the two title
    // buttons their words. The null checks in updateLanguage and sayWhyEmpty are what make this
    // early call possible.
    updateLanguage();

    // When no list can be read, the default cities are taken and written at once, so the next
    // start reads them as an ordinary saved list.
    if (!ReadWorldClockCityKeys()) {
        WorldClockCityKeys.assign(std::begin(kDefaultWorldClockCities), std::end(kDefaultWorldClockCities));
        saveSetting();
    }
    m_pArrClock.clear();
    for (const auto& key : WorldClockCityKeys) m_pArrClock.push_back(makeClock(key));

    m_pTableClock = std::make_shared<ui::TableView>(ui::Rect(0, 1, 320, 366 + e));
    m_pTableClock->setDataSource(this);
    m_pTableClock->setDelegate(this);
    m_pTableClock->setBackgroundColor(ui::Color::clear());
    m_pTableClock->setSeparatorColor(ui::Color::clear());
    m_pTableClock->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_pTableClock->setRowHeight(Clock::kRowHeight + e / 2);
    root->addSubview(m_pTableClock);
    m_pLblNoClocks = EmptyListHint(m_pTableClock->frame());
    root->addSubview(m_pLblNoClocks);
    setView(root);
    // Comes after the clocks, the table and the hint label exist, since it has the table ask for
    // its rows and then decides whether the hint shows.
    reloadClocks();

    auto& centre = foundation::NotificationCenter::defaultCenter();
    showNowObserver_ = centre.addObserver(this, kShowButtonNowNotification,
                                          [this](const foundation::Notification&) { showButtonNow(); });
    updateNowObserver_ = centre.addObserver(this, kReUpdateDateNowNotification,
                                            [this](const foundation::Notification&) { updateDateNow(); });
    // The dates' order follows the number format.
    settingsObserver_ = centre.addObserver(this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) {
        for (auto& clock : m_pArrClock)
            if (clock) clock->updateLanguage();
    });
}

void UIWorldClockViewController::viewDidAppear(bool animated) {
    if (isViewLoaded()) view()->setFrame(ui::Rect(0, 0, 320, DateCalcScreenHeight() - kBarsHeight));
    ui::ViewController::viewDidAppear(animated);
}

// Can be called before loadView, when there are no buttons to name; it then does nothing, and
// loadView calls it again once they exist. An open skins panel is left alone, because dropping it
// would take it away under the user's finger.
void UIWorldClockViewController::updateLanguage() {
    if (!_btnEdit) return;
    if (m_pBtnSkin) ui::SetAccessibilityName(*m_pBtnSkin, LanguageManager::shared().getText("kClockSkins", "DateCal", "Clock skins"));
    // The clocks' weekdays and city names in the new words.
    for (auto& clock : m_pArrClock)
        if (clock) clock->updateLanguage();
    // The skins panel kept from an earlier opening is made again at its next
    // one, in the new words (the skin chosen is a setting, kept).
    if (m_pPopoverSkin && !m_pPopoverSkin->isPopoverVisible()) {
        m_pPopoverSkin->setDelegate(nullptr);
        if (m_pSkinCtrl) m_pSkinCtrl->setDelegate(nullptr);
        m_pPopoverSkin.reset();
        m_pSkinCtrl.reset();
    }
    // The word follows the list's present state, so a change of language in the middle of editing
    // keeps "Done" on the button rather than going back to "Edit".
    _btnEdit->setTitle(isEditingList() ? ClockText("kDone", "More") : ClockText("kEdit", "DateCal"), ui::kControlStateNormal);
    _btnAdd->setTitle(ClockText("kAddClock", "DateCal"), ui::kControlStateNormal);
    _btnAdd->setTitle(ClockText("kAddClock", "DateCal"), ui::kControlStateHighlighted);
    sayWhyEmpty();
}

// ---------------------------------------------------------------- editing and adding

void UIWorldClockViewController::editTable() {
    _bIsEdit = !_bIsEdit;
    if (!_bIsEdit) {
        _btnEdit->setTitle(ClockText("kDone", "More"), ui::kControlStateNormal);
        m_pTableClock->setEditing(true, true);
    } else {
        _btnEdit->setTitle(ClockText("kEdit", "DateCal"), ui::kControlStateNormal);
        m_pTableClock->setEditing(false, true);
    }
    // Must follow setEditing, because the clocks' size is chosen from the table's own editing
    // state and not from _bIsEdit.
    fitClocksToEditing();
}

void UIWorldClockViewController::fitClocksToEditing() {
    // The dial fills the row's left part, where the delete control goes, and
    // the texts reach its right edge, so the row cannot simply be indented:
    // the whole clock is drawn 10% smaller against the right edge instead
    // (32 points, the control's width, freed on the left).
    const bool editing = m_pTableClock && m_pTableClock->isEditing();
    // With the control's 32 points the scale is 288 / 320 = 0.9. Scaling about the centre leaves
    // 16 points free on both sides, and the shift by half the control's width, 16, moves the clock
    // to the right edge: it then covers 32 to 320. The shift is applied after the scaling, so it
    // is not itself made smaller.
    const double scale = (320.0 - ui::TableViewCell::kEditingIndent) / 320.0;
    const ui::AffineTransform fitted =
        ui::AffineTransform::scaling(scale, scale).concat(ui::AffineTransform::translation(ui::TableViewCell::kEditingIndent / 2, 0));
    for (const auto& clock : m_pArrClock)
        if (clock) clock->setTransform(editing ? fitted : ui::AffineTransform::identity());
}

void UIWorldClockViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                    const ui::IndexPath& path) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    const int i = path.row;
    if (i < 0 || i >= static_cast<int>(m_pArrClock.size())) return;
    m_pArrClock[static_cast<size_t>(i)]->endConversions();
    m_pArrClock[static_cast<size_t>(i)]->setDelegate(nullptr);
    m_pArrClock.erase(m_pArrClock.begin() + i);
    // The same index removes the city's key, which keeps the saved list in step with the clocks;
    // the check covers a key list shorter than the clock list.
    if (i < static_cast<int>(WorldClockCityKeys.size())) WorldClockCityKeys.erase(WorldClockCityKeys.begin() + i);
    if (m_iSelClock >= static_cast<int>(m_pArrClock.size())) m_iSelClock = -1;
    saveSetting();
    // The clock has to be out of m_pArrClock before this point, because numberOfRowsInSection
    // counts that array and the table's row count must agree with the deletion. The reload
    // afterwards also brings up the empty-list hint when the last clock has gone.
    table.beginUpdates();
    table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Right);
    table.endUpdates();
    reloadClocks();
}

void UIWorldClockViewController::addClock() {
    // The short wait is registered under this page, which is how the destructor's cancelPerforms
    // can drop it if the page goes within the 0.1 seconds.
    foundation::RunLoop::main().performAfterDelay(0.1, [this] { add(); }, this, "add");
}

void UIWorldClockViewController::add() {
    ui::Window* window = view() && view()->window() ? view()->window() : ui::Window::keyWindow();
    // A chooser still held in m_pChooser means one is open, so a second tap on Add, whose delayed
    // call arrives later, does not stack another on top.
    if (!window || m_pChooser) return;
    ui::AnimateTransition(*window, ui::TransitionType::Push, ui::TransitionSubtype::FromLeft);
    m_pChooser = std::make_shared<UIViewCtrlTableTimeZone>();
    m_pChooser->setMode(UIViewCtrlTableTimeZone::kModeAdd);
    // The chooser lives until its next turn of the run loop after it closes.
    m_pChooser->setOnClose([this] { foundation::RunLoop::main().post([keep = std::move(m_pChooser)] {}); });
    window->addSubview(m_pChooser->view());
}

// Appends to the keys and the clocks together, so the new city is the last row in both. In an
// empty list there is no instant to take over, and the clock keeps the one it was made with.
void UIWorldClockViewController::backFromAddClock(const std::string& cityKey) {
    auto clock = makeClock(cityKey);
    // The new clock joins the others at the instant they show.
    if (!m_pArrClock.empty()) clock->takeInstantOf(*m_pArrClock.front());
    WorldClockCityKeys.push_back(cityKey);
    m_pArrClock.push_back(clock);
    saveSetting();
    reloadClocks();
}

void UIWorldClockViewController::reloadClocks() {
    if (!m_pTableClock) return;
    m_pTableClock->reloadData();
    sayWhyEmpty();
}

void UIWorldClockViewController::sayWhyEmpty() {
    if (m_pLblNoClocks)
        ShowEmptyListHint(*m_pLblNoClocks,
                          LanguageManager::shared().getText("kNoClocksHint", "DateCal",
                                                            "No clocks yet: tap Add to add a city."),
                          m_pArrClock.empty());
}

void UIWorldClockViewController::saveSetting() { WriteWorldClockCityKeys(); }

// ---------------------------------------------------------------- "Now"

void UIWorldClockViewController::showButtonNow() {
    if (m_pArrClock.empty()) return;
    const Date now = DateTimerEngine::convertDate(CurrentDate(), TimeZone::gmt(), TimeZone::system());
    const Clock& first = *m_pArrClock.front();
    const Date shown = DateTimerEngine::convertDate(first.shownDate(), first.zone(), TimeZone::system());
    const double x = now.secondsSince1970 - shown.secondsSince1970;
    if (std::isnan(x) || x < -1 || x > 1) {
        m_pBtnNow = std::make_shared<ui::BarButtonItem>(ClockText("kNow", "DateCal"), ui::BarButtonItemStyle::Bordered,
                                                        [this](ui::BarButtonItem&) { updateDateNow(); });
        navigationItem().setRightBarButtonItem(m_pBtnNow);
    } else {
        showSkinButton();
    }
}

void UIWorldClockViewController::updateDateNow() {
    for (auto& clock : m_pArrClock) clock->convertFromDateSystem();
    showSkinButton();
}

void UIWorldClockViewController::showSkinButton() {
    // "Now" may be the item whose action is running: it goes on the next turn.
    if (m_pBtnNow) foundation::RunLoop::main().post([keep = std::move(m_pBtnNow)] {});
    m_pBtnNow.reset();
    navigationItem().setRightBarButtonItem(m_pBtnSkin ? std::make_shared<ui::BarButtonItem>(m_pBtnSkin) : nullptr);
}

void UIWorldClockViewController::turnOffTimer() {
    for (auto& clock : m_pArrClock) clock->stopClockUpdates();
}

// ---------------------------------------------------------------- the picker

int UIWorldClockViewController::positionOfClock(const Clock& clock) const {
    for (size_t i = 0; i < m_pArrClock.size(); ++i)
        if (m_pArrClock[i].get() == &clock) return static_cast<int>(i);
    return -1;
}

// The label's frame is converted from the clock's coordinates to those of the view that holds the
// page, so scrolling and the smaller size used in editing are taken into account. The offsets then
// set a 160 by 160 square that starts 120 points left of the label.
ui::Rect UIWorldClockViewController::pickerRect(Clock& clock, bool date) {
    const ui::Label& label = date ? *clock._displayDate : *clock._displayAM;
    const ui::View* target = view() ? view()->superview() : nullptr;
    const ui::Rect r = clock.convertRect(label.frame(), target);
    return ui::Rect(r.x() - 120, r.y() + (date ? -16 : 6), 160, 160);
}

// Remembers which clock asked and for what, 1 for the date and 2 for the time, because
// updateInfoDateTime later receives only a date. The zone is handed over before the picker opens,
// so it is in place when the clock's date is shown.
void UIWorldClockViewController::askPicker(Clock& clock, bool date) {
    m_iModeDateAndTimer = date ? 1 : 2;
    if (const int at = positionOfClock(clock); at >= 0) m_iSelClock = at;
    if (!CurrentDateCalculatorController) return;
    CurrentDateCalculatorController->setTimeZoneName(clock.getTimeZoneName(), clock.getStateDaylightSaving());
    if (date) CurrentDateCalculatorController->showPickerDate(pickerRect(clock, true), clock.shownDate());
    else CurrentDateCalculatorController->showPickerTimer(pickerRect(clock, false), clock.shownDate());
}

void UIWorldClockViewController::showPickerDate(Clock& clock) { askPicker(clock, true); }

void UIWorldClockViewController::showPickerTimer(Clock& clock) { askPicker(clock, false); }

void UIWorldClockViewController::hidePicker() {
    if (CurrentDateCalculatorController) CurrentDateCalculatorController->hideDateTimerView();
}

void UIWorldClockViewController::updateInfoDateTime(Date date) {
    if (m_iSelClock < 0 || m_iSelClock >= static_cast<int>(m_pArrClock.size())) return;
    Clock& clock = *m_pArrClock[static_cast<size_t>(m_iSelClock)];
    if (m_iModeDateAndTimer == 1) clock.updateInfoDateTime(date);
    else clock.updateInfoTimer(date);
}

// ---------------------------------------------------------------- skins

void UIWorldClockViewController::showSkins() {
    // The panel and its popover are made on the first opening and kept for later ones, until
    // updateLanguage discards them.
    if (!m_pSkinCtrl) {
        m_pSkinCtrl = std::make_shared<SkinClockCtrlView>();
        m_pSkinCtrl->setDelegate(this);
        m_pPopoverSkin = std::make_shared<ui::PopoverController>(m_pSkinCtrl);
        m_pPopoverSkin->setDelegate(this);
        m_pPopoverSkin->setPopoverContentSize(ui::Size(SkinClockCtrlView::kWidth, SkinClockCtrlView::kHeight));
    }
    m_pSkinCtrl->setSizeView();
    // While "Now" holds the right slot the palette button is in no window, and the popover would
    // have nothing to point at.
    if (m_pBtnSkin->window())
        m_pPopoverSkin->presentPopoverFromRect(m_pBtnSkin->bounds(), m_pBtnSkin.get(), ui::kPopoverArrowDirectionUp,
                                               true);
}

void UIWorldClockViewController::updateSkin() {
    // With random dials on, only clocks made from now on pick theirs.
    if (RandomClockSkin) return;
    for (auto& clock : m_pArrClock) clock->setDialDesign(ClockSkinIndex);
}

// ---------------------------------------------------------------- the list

int UIWorldClockViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_pArrClock.size());
}

std::shared_ptr<ui::TableViewCell> UIWorldClockViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kClockCell);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kClockCell);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(std::nullopt);
        cell->setOpaque(false);
    }
    ui::View* content = cell->contentView();
    // The clocks to remove are gathered first, since removing one changes the very list of
    // subviews being walked.
    std::vector<ui::View*> old;
    for (const auto& sub : content->subviews())
        if (sub->tag() == kClockTag) old.push_back(sub.get());
    for (ui::View* v : old) v->removeFromSuperview();
    if (path.row >= 0 && path.row < static_cast<int>(m_pArrClock.size()))
        content->addSubview(m_pArrClock[static_cast<size_t>(path.row)]);
    // Clocks made while the list is being edited, such as a newly added city, start at full size;
    // fitting again here gives them the editing size as their row appears.
    fitClocksToEditing();
    return cell;
}

void UIWorldClockViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
}

// The dial leaves room for the delete control at the row's left edge, and the
// texts on the right would be cut off by an indented row.
bool UIWorldClockViewController::shouldIndentWhileEditingRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return false;
}

// A drag that ends without momentum gets no deceleration call, so the snap happens here; with
// momentum it waits for scrollViewDidEndDecelerating.
void UIWorldClockViewController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) snapToWholeClock();
}

void UIWorldClockViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { snapToWholeClock(); }

void UIWorldClockViewController::snapToWholeClock() {
    const auto visible = m_pTableClock->indexPathsForVisibleRows();
    if (visible.empty()) return;
    // Takes the smaller of the two ends, so the result is the upper row whether the table lists
    // its visible rows from the top or from the bottom.
    const ui::IndexPath top = std::min(visible.front(), visible.back());
    m_pTableClock->scrollToRowAtIndexPath(top, ui::TableViewScrollPosition::Top, true);
}
