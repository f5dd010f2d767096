/*
 * Adds typed amounts, from years down to seconds, to a picked date and time, or subtracts them,
 * and shows the result as text. Digits arrive from the on-screen pad through didPressKey and
 * picked values through updateInfoDateTime; both change a label or the date engine and then have
 * calculatorTime work the answer out afresh. The amounts have no store on this page besides their
 * labels' texts. m_iCurModeInput says which amount takes the next digit, m_iCurSelModeDateTime
 * which box the next picked value belongs to. loadView must have run before a touch or a picked
 * value arrives, as it makes the labels they use.
 */
#include "datecalc/add_subtract_page.h"

#include <algorithm>
#include <cmath>

#include "datecalc/date_calculator_controller.h"
#include "datecalc/date_ui.h"
#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "shell/typed_key_words.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"
#include "ui/bar_button_item.h"
#include "ui/event.h"
#include "ui/navigation_bar.h"

namespace {

constexpr int kKeyboardRecord = 32;

// Index i means the same unit here, in kAmountY, in amounts_, in the caption tag 803 + i and in
// the input mode kInputYears + i, so a change of order has to be made in all of them together.
const LanguageText kUnitCaptions[kAmountFieldCount] = {
    {"kYears", "DateCal"}, {"kMonths", "DateCal"}, {"kWeeks", "DateCal"}, {"kDays", "DateCal"},
    {"kHours", "DateCal"}, {"kMins", "DateCal"},   {"kSecs", "DateCal"},
};
// The rows lie 27 points apart and the labels are 21 high, so 6 points stay free between rows and
// a touch falls into one amount at most.
const double kAmountY[kAmountFieldCount] = {76, 103, 130, 157, 184, 211, 238};
// The top of the amounts' frame, under the date and time boxes, and of the answer's panel.
constexpr double kAmountsTop = 69, kAnswerPanelY = 305;

struct Caption {
    int tag;
    LanguageText text;
};
// loadView picks these by position and updateLanguage by tag, so both have to stay in step with
// loadView. Tags 803 to 809 are taken by the unit captions.
const Caption kCaptions[] = {
    {800, {"kDate", "DateCal"}}, {801, {"kTime", "DateCal"}}, {802, {"kOptional", "DateCal"}}, {810, {"kAnswer", "DateCal"}},
};

}  // namespace

// The observer is in place before the view exists, which is why updateSettingChanges checks for a
// loaded view itself.
AddSubTrackViewCtrl::AddSubTrackViewCtrl() {
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateSettingChanges(); });
}

// The pad normally hangs in the module's view, not in this page's, so it would stay on screen with
// a delegate that no longer exists unless it is detached here.
AddSubTrackViewCtrl::~AddSubTrackViewCtrl() {
    if (m_pKeyboard) {
        m_pKeyboard->setDelegate(nullptr);
        m_pKeyboard->removeFromSuperview();
    }
}

// Subviews added later are drawn over earlier ones, so the boxes go in before their labels and the
// selection image before the amounts.
void AddSubTrackViewCtrl::loadView() {
    const double h = DateCalcScreenHeight();
    const bool tall = h >= 568;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(std::nullopt);
    root->setOpaque(false);
    LanguageManager& texts = LanguageManager::shared();

    SetDateCalcMenuButton(navigationItem(), -5);
    pSegmentedControl = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{texts.getText("kAdd", "DateCal"), texts.getText("kSubtrack", "DateCal")});
    pSegmentedControl->setStyle(ui::SegmentedControlStyle::Bar);
    fitSegmentedControl();
    pSegmentedControl->setSelectedSegmentIndex(0);
    pSegmentedControl->addTarget(this, [this](ui::Control&, const ui::Event*) { onSegmentAction(); },
                                 ui::kControlEventValueChanged);
    navigationItem().setTitleView(pSegmentedControl);

    // Captions are kept only as tagged subviews; updateLanguage and layOutForPad find them again
    // by tag.
    auto caption = [&](int tag, const LanguageText& text, ui::Rect frame, ui::Font font, int lines) {
        auto label = MakeLabel(frame.x(), frame.y(), frame.width(), frame.height(), texts.getText(text),
                               ui::Color::whiteColor(), std::nullopt, font);
        label->setTag(tag);
        label->setNumberOfLines(lines);
        // A one-line caption longer in another language ("Wochen") shrinks to fit.
        if (lines == 1) {
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumFontSize(10);
        }
        root->addSubview(label);
    };
    caption(800, kCaptions[0].text, {7, 2, 60, 30}, ui::Font::system(15), 1);
    caption(801, kCaptions[1].text, {7, 22, 77, 47}, ui::Font::system(14), 2);
    caption(802, kCaptions[2].text, {7, 51, 60, 16}, ui::Font::italicSystem(11), 1);

    const ui::Image box = ValueBoxImage();
    // Without the image 34 stands in for its height: the first box then covers 2 to 36 and the
    // second starts at 39.
    const double boxH = box ? box.size().height : 34;
    auto box1 = std::make_shared<ui::ImageView>(ui::Rect(73, 2, 238, boxH));
    auto box2 = std::make_shared<ui::ImageView>(ui::Rect(73, boxH + 5, 238, boxH));
    box1->setImage(box);
    box2->setImage(box);
    root->addSubview(box1);
    root->addSubview(box2);
    // Each label lies 2 points inside its box on all sides: 75 is 73 + 2, and boxH + 7 is the
    // second box's top, boxH + 5, plus 2.
    m_pLblDate = MakeLabel(75, 4, 238 - 4, boxH - 4, "", ui::Color::whiteColor(), std::nullopt, ui::Font::system(14));
    m_pLblTime = MakeLabel(75, boxH + 7, 238 - 4, boxH - 4, "", ui::Color::whiteColor(), std::nullopt, ui::Font::system(15));
    for (const auto& l : {m_pLblDate, m_pLblTime}) {
        l->setTextAlignment(ui::TextAlignment::Right);
        l->setAdjustsFontSizeToFitWidth(true);
        root->addSubview(l);
    }

    const ui::Image frame = DateCalcImage("images/DateCalc/AddSubtrack/add_subtract_box.png");
    m_pAmountsFrame = std::make_shared<ui::ImageView>(frame);
    m_pAmountsFrame->setFrame(
        ui::Rect(0, kAmountsTop, frame ? frame.size().width : 320, frame ? frame.size().height : 196));
    root->addSubview(m_pAmountsFrame);

    // Starts without a size; updateStateModeInput, called at the end of loadView, puts it around
    // the selected amount.
    m_pImgSelArea = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 0, 0));
    m_pImgSelArea->setImage(SelectAreaImage());
    root->addSubview(m_pImgSelArea);

    for (int i = 0; i < kAmountFieldCount; ++i) {
        caption(803 + i, kUnitCaptions[i], {17, kAmountY[i] + 1, 55, 21}, ui::Font::system(14), 1);
        auto amount = MakeLabel(77, kAmountY[i], 230, 21, "", ui::Color::whiteColor(), std::nullopt, ui::Font::system(16.2));
        amount->setTextAlignment(ui::TextAlignment::Right);
        root->addSubview(amount);
        amounts_[static_cast<std::size_t>(i)] = amount;
    }

    caption(810, kCaptions[3].text, {125, 270, 80, 30}, ui::Font::system(14), 1);
    const ui::Image answer = DateCalcImage("images/DateCalc/Difference/Difference_answer.png");
    // On a short screen with no image the panel is 60 high, which leaves the result label 60 - 4 =
    // 56, the same height it is capped at on a tall screen.
    const double answerH = tall ? 146 : (answer ? answer.size().height : 60);
    m_pAnswerPanel = std::make_shared<ui::ImageView>(ui::Rect(0, kAnswerPanelY, 320, answerH));
    m_pAnswerPanel->setImage(answer);
    root->addSubview(m_pAnswerPanel);
    // Three lines at the panel's top: on a tall screen they stay above the keyboard.
    m_pLblResult = MakeLabel(14, kAnswerPanelY + 3, 320 - 24, std::min(answerH - 4, 56.0), "", ui::Color::whiteColor(),
                             std::nullopt, ui::Font::system(14));
    m_pLblResult->setNumberOfLines(3);
    root->addSubview(m_pLblResult);
    // Moved up while the pad is up on a short screen: nothing is drawn
    // over the bar above the page.
    root->setClipsToBounds(true);

    isKeyboardHidden_ = true;
    // The view has to be set before updateStateModeInput, which reorders the subviews of view().
    setView(root);
    updateStateModeInput();
}

// Shifts the origin of the page's bounds instead of moving each subview, so the frames of the
// amounts stay as they are and touchAt can go on comparing points with them. Positions are worked
// out from constants and the fixed amounts' frame, not from the last position, so repeated calls
// do not add up.
void AddSubTrackViewCtrl::layOutForPad(bool padUp) {
    // On the short screen the pad covers the answer. While it is up the
    // page moves up by the date and time boxes, and the answer (or what it
    // misses) comes to stand right under the amounts, above the pad; the
    // boxes come back when the pad goes (its OK, Return).
    const bool lift = padUp && DateCalcScreenHeight() < 568;
    const ui::Rect page = view()->bounds();
    view()->setBounds(ui::Rect(0, lift ? kAmountsTop : 0, page.width(), page.height()));
    const double panelY = lift ? m_pAmountsFrame->frame().maxY() + 1 : kAnswerPanelY;
    m_pAnswerPanel->setFrame(ui::Rect(0, panelY, 320, m_pAnswerPanel->frame().height()));
    const ui::Rect result = m_pLblResult->frame();
    m_pLblResult->setFrame(ui::Rect(result.x(), panelY + 3, result.width(), result.height()));
    // The caption's place, from y 270 on, is covered by the lifted panel.
    if (auto* caption = view()->viewWithTag(810)) caption->setHidden(lift);
}

// ---------------------------------------------------------------- keys

void AddSubTrackViewCtrl::didPressKey(ZRKeyboard*, int code) {
    if (code >= 0 && code <= 9) {
        addText(std::to_string(code));
        return;
    }
    switch (code) {
        // Empties the amounts and the answer but keeps the picked date and time.
        case 17:
            for (auto& a : amounts_)
                if (a) a->setText("");
            if (m_pLblResult) m_pLblResult->setText("");
            break;
        // Empties the whole selected amount, not just its last digit; see addText.
        case 54: addText("Del"); break;
        case 55:
            // The input modes run without gaps from kInputYears to kInputSeconds, and stepping
            // past either end comes round to the other.
            m_iCurModeInput = m_iCurModeInput == kInputYears ? kInputSeconds : m_iCurModeInput - 1;
            updateStateModeInput();
            break;
        case 56:
            m_iCurModeInput = m_iCurModeInput == kInputSeconds ? kInputYears : m_iCurModeInput + 1;
            updateStateModeInput();
            break;
        case 218: showHiddenKeyboard(true); break;
        default: break;
    }
}

// Gives the pad only while this page is in a window and its tab is the selected one; otherwise
// null, and the callers leave the pad alone. It has a side effect: a hidden pad is raised, and
// made if this is the first time.
ZRKeyboard* AddSubTrackViewCtrl::padForTyping() {
    ZRDateCalculatorController* module = CurrentDateCalculatorController;
    if (!isViewLoaded() || !view()->window() || !module || module->selectedTab() != ZRDateCalculatorController::kTabAddSubtract)
        return nullptr;
    if (isKeyboardHidden_) showHiddenKeyboard(false);
    return m_pKeyboard.get();
}

void AddSubTrackViewCtrl::insertText(std::string_view text) {
    if (ZRKeyboard* pad = padForTyping()) pad->insertText(text);
}

// Returns true once the pad has taken the key; whatever is left goes to the base class. The arrow
// and Return mappings apply only without modifier keys.
bool AddSubTrackViewCtrl::keyDown(const ui::KeyPress& key) {
    // The pad's up and down arrows move between the amounts; Return (done)
    // and Escape (clear) act on a pad that is up, else they go on up.
    int code = -1;
    if (key.modifiers == 0) {
        switch (key.key) {
            case ui::Key::Up: code = KeyCode::KeyCaretLeft; break;
            case ui::Key::Down: code = KeyCode::KeyCaretRight; break;
            case ui::Key::Return: code = isKeyboardHidden_ ? -1 : KeyCode::KeyHidePad; break;
            default: break;
        }
    }
    // Escape is the pad's own: it also takes back a refused key.
    if (key.key == ui::Key::Escape && key.modifiers == 0 && !isKeyboardHidden_)
        if (ZRKeyboard* pad = padForTyping(); pad && pad->pressDesktopKey(key)) return true;
    // padForTyping raises a hidden pad, so it is asked only for keys that mean typing. Any other
    // key has to pass through without opening the pad.
    const bool typing = code >= 0 || key.key == ui::Key::Backspace || key.key == ui::Key::Left || key.key == ui::Key::Right;
    ZRKeyboard* pad = typing ? padForTyping() : nullptr;
    if (pad && code >= 0) {
        pad->pressCode(code);
        return true;
    }
    if (pad && pad->pressDesktopKey(key)) return true;
    return ui::ViewController::keyDown(key);
}

// The length counts group separators as well as digits. The test is "greater than", so with a
// limit of 10, say, a text of 10 characters still takes a digit and one of 11 refuses it.
bool AddSubTrackViewCtrl::amountFull() const {
    const int field = m_iCurModeInput - kInputYears;
    const ui::Label* label = amounts_[static_cast<std::size_t>(field)].get();
    return label && static_cast<int>(label->text().size()) > AmountTextLimit(field);
}

const ui::View* AddSubTrackViewCtrl::fieldTypedInto(ZRKeyboard*) {
    const int field = m_iCurModeInput - kInputYears;
    return field >= 0 && field < kAmountFieldCount ? amounts_[static_cast<std::size_t>(field)].get() : nullptr;
}

// Gives a reason only for a digit refused by a full amount, using the same test as addText so that
// the words match the refusal; an empty string means there is nothing to explain.
std::string AddSubTrackViewCtrl::whyTypedCodeChangedNothing(ZRKeyboard*, int code) {
    return code >= 0 && code <= 9 && amountFull() ? FullBoxWords() : std::string();
}

// Applies one key to the selected amount and recalculates. A digit refused by a full amount
// returns early, leaving the amount and the answer as they were.
void AddSubTrackViewCtrl::addText(const std::string& key) {
    const int field = m_iCurModeInput - kInputYears;
    ui::Label* label = amounts_[static_cast<std::size_t>(field)].get();
    if (!label) return;
    const std::string text = label->text();
    if (key == "Del") {
        label->setText("");
    } else if (text.empty()) {
        label->setText(key);
    } else {
        if (amountFull()) return;
        // A further digit shifts the groups, so the whole text is grouped again: with a comma as
        // separator, "1,234" and the key 5 go in as "1,2345".
        label->setText(InsertGroupSeparators(text + key, GetGroupSeparator()));
    }
    calculatorTime();
}

// Reads the amounts from the labels on each call, so callers only need to update a label, the
// engine or m_iCurMode first. resultOutOfRange_ is set on both paths, because answer() relies on
// it.
void AddSubTrackViewCtrl::calculatorTime() {
    if (!m_pLblResult) return;
    std::array<std::string, kAmountFieldCount> texts;
    for (int i = 0; i < kAmountFieldCount; ++i) texts[static_cast<std::size_t>(i)] = amounts_[static_cast<std::size_t>(i)]->text();
    if (!m_pDateTimerEngine.checkDateIsValid()) {
        // Amounts typed with no date to add them to: the answer line says
        // what is missing instead of staying blank.
        const bool typed = std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
        m_pLblResult->setText(typed ? LanguageManager::shared().getText("kPickDateFirst", "DateCal",
                                                                        "Pick a date first: tap the Date box")
                                    : std::string());
        m_pLblResult->setTextColor(ui::Color::whiteColor());
        resultOutOfRange_ = true;  // no answer to copy
        return;
    }
    resultOutOfRange_ = false;
    // getDate(2) gives the starting point of the calculation, while the pickers are opened with
    // getDate(0) for the date and getDate(1) for the time.
    const auto r = CalculateAddSubtract(m_pDateTimerEngine.getDate(2), texts, m_iCurMode == kModeSubtract,
                                        CurrentOutputMode(), Use24HourClock);
    m_pLblResult->setText(r.text);
    // An out-of-range result is still shown, in red, but answer() withholds it.
    m_pLblResult->setTextColor(r.outOfRange ? ui::Color::red() : ui::Color::whiteColor());
    resultOutOfRange_ = r.outOfRange;
}

// Empty before the view is built, without a valid date and for a result out of range, so a message
// in the answer line is never handed out as an answer.
std::string AddSubTrackViewCtrl::answer() const {
    return m_pLblResult && !resultOutOfRange_ ? m_pLblResult->text() : std::string();
}

void AddSubTrackViewCtrl::onSegmentAction() {
    // Only segment 1 subtracts; any other index, including no selection, adds.
    m_iCurMode = pSegmentedControl->selectedSegmentIndex() == 1 ? kModeSubtract : kModeAdd;
    calculatorTime();
}

// Marks the amount m_iCurModeInput points to. It dereferences that label, so the labels must exist
// and the mode must lie between kInputYears and kInputSeconds.
void AddSubTrackViewCtrl::updateStateModeInput() {
    for (auto& a : amounts_)
        if (a) a->setTextColor(ui::Color::whiteColor());
    ui::Label& current = *amounts_[static_cast<std::size_t>(m_iCurModeInput - kInputYears)];
    m_pImgSelArea->setFrame(Grown(current.frame(), 4));
    // Keeps the digits above the selection image.
    view()->bringSubviewToFront(&current);
}

// ---------------------------------------------------------------- the picked date

void AddSubTrackViewCtrl::updateInfoDateTime(foundation::Date d) {
    // The box last chosen in selectDateOrTime decides whether the value is taken as a time or as a
    // date.
    if (m_iCurSelModeDateTime == 1) {
        m_pDateTimerEngine.setElementTime(d, Use24HourClock);
        m_pLblTime->setText(DateTimerEngine::getStringTimer(Use24HourClock, d));
    } else {
        m_pDateTimerEngine.setElementDate(d);
        // sayDate reads the date back from the engine, so the engine has to be set first.
        sayDate();
        // Until a time is picked the box shows midnight, "12:00:00 AM" on the 12-hour clock. Only
        // the label changes here; the engine is not given a time.
        if (!m_pDateTimerEngine.hasTime()) m_pLblTime->setText(Use24HourClock ? "00:00:00" : "12:00:00 AM");
    }
    calculatorTime();
}

// Records which box is being filled and marks it. touchAt calls this before it opens a picker, so
// the mode is right by the time a value comes back.
void AddSubTrackViewCtrl::selectDateOrTime(int mode, ui::Label& label) {
    if (!m_pImgSelInputDateTime) {
        m_pImgSelInputDateTime = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 0, 0));
        m_pImgSelInputDateTime->setImage(SelectAreaImage());
        view()->addSubview(m_pImgSelInputDateTime);
    }
    m_iCurSelModeDateTime = mode;
    m_pImgSelInputDateTime->setFrame(Grown(label.frame(), 4));
    m_pImgSelInputDateTime->setHidden(false);
    // The image comes forward first and the label after it; the other way round the image would
    // cover the text.
    view()->bringSubviewToFront(m_pImgSelInputDateTime.get());
    view()->bringSubviewToFront(&label);
    PickerServesWorldClock = false;
}

void AddSubTrackViewCtrl::touchesEnded(const ui::TouchList& touches, const ui::Event&) {
    if (touches.empty() || !isViewLoaded()) return;
    // Only the first touch counts. Its point is taken in the page's own coordinates, which match
    // the subviews' frames even while the page is lifted.
    touchAt(touches.front()->locationInView(view().get()));
}

// A touch on the date or time box opens its picker and lowers the pad. A touch anywhere else
// closes the picker, and if it falls on an amount it also selects that amount and raises the pad.
void AddSubTrackViewCtrl::touchAt(ui::Point p) {
    ZRDateCalculatorController* module = CurrentDateCalculatorController;
    if (m_pLblDate->frame().contains(p) || m_pLblTime->frame().contains(p)) {
        const bool time = m_pLblTime->frame().contains(p);
        selectDateOrTime(time ? 1 : 0, time ? *m_pLblTime : *m_pLblDate);
        if (module) {
            ui::Label& box = time ? *m_pLblTime : *m_pLblDate;
            // The last argument tells the module whether the box is still empty.
            if (time) module->showPickerTimer(box.frame(), m_pDateTimerEngine.getDate(1), box.text().empty());
            else module->showPickerDate(box.frame(), m_pDateTimerEngine.getDate(0), box.text().empty());
        }
        showHiddenKeyboard(true);
        return;
    }
    for (int i = 0; i < kAmountFieldCount; ++i) {
        if (!amounts_[static_cast<std::size_t>(i)]->frame().contains(p)) continue;
        m_iCurModeInput = kInputYears + i;
        updateStateModeInput();
        if (isKeyboardHidden_) showHiddenKeyboard(false);
        break;
    }
    if (module) module->hideDateTimerView();
}

// The argument is true to hide and false to show. The pad is made on the first show, so hiding
// before that does nothing.
void AddSubTrackViewCtrl::showHiddenKeyboard(bool hide) {
    const double h = DateCalcScreenHeight();
    if (!m_pKeyboard) {
        if (hide) return;
        m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, h, 320, 137));
        m_pKeyboard->setClipsToBounds(true);
        m_pKeyboard->setDelegate(this);
        m_pKeyboard->setBackgroundColor(ui::Color::black());
        refreshKeyboard();
        // The frames below are in the coordinates of the module's view; the page's own view is
        // used only when the module's is not loaded.
        ui::View* host = CurrentDateCalculatorController && CurrentDateCalculatorController->isViewLoaded()
                             ? CurrentDateCalculatorController->view().get()
                             : view().get();
        host->addSubview(m_pKeyboard);
    }
    isKeyboardHidden_ = hide;
    // The module's view lies under the status strip: its y 0 is the screen's 20.
    const double bottom = h - kStatusStripHeight;
    ui::View::animate(0.5, [&] {
        // Hidden means placed just below the visible area. On a 568-point screen with a strip of
        // 20, bottom is 548: the shown pad covers 403 to 548 and the hidden one starts at 548. The
        // page is laid out in the same animation, so it moves along with the pad.
        m_pKeyboard->setFrame(hide ? ui::Rect(0, bottom, 320, 145) : ui::Rect(0, bottom - 145, 320, 145));
        if (isViewLoaded()) layOutForPad(!hide);
    });
}

void AddSubTrackViewCtrl::refreshKeyboard() {
    if (!m_pKeyboard) return;
    m_pKeyboard->setKeys(&KeyboardTable[kKeyboardRecord]);
    // Cached key images are dropped before the layout, so that the keys are drawn anew after a
    // change of skin.
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void AddSubTrackViewCtrl::fitSegmentedControl() {
    // 170 points hold both words in English; longer ones ("Subtrahieren")
    // widen the control, each segment keeping half of it.
    double longest = 0;
    for (int i = 0; i < pSegmentedControl->numberOfSegments(); ++i)
        longest = std::max(longest, gfx::defaultTextMetrics()
                                        .measureLine(pSegmentedControl->titleForSegment(i), ui::Font::boldSystem(12))
                                        .width);
    // A longest word of 60 points gives 80 x 2 = 160, raised to 170; one of 82.3 gives 103 x 2 =
    // 206. The upper limit is 220, and the control stays centred on x 170.
    const double width =
        std::clamp(std::ceil(longest + 20) * pSegmentedControl->numberOfSegments(), 170.0, 220.0);
    pSegmentedControl->setFrame(ui::Rect(std::round(170 - width / 2), 9, width, 30));
}

void AddSubTrackViewCtrl::updateSkin() { refreshKeyboard(); }

void AddSubTrackViewCtrl::updateLanguage() {
    if (!isViewLoaded()) return;
    LanguageManager& texts = LanguageManager::shared();
    pSegmentedControl->setTitle(texts.getText("kAdd", "DateCal"), 0);
    pSegmentedControl->setTitle(texts.getText("kSubtrack", "DateCal"), 1);
    // The width depends on the titles, so it is fitted only after both are set.
    fitSegmentedControl();
    for (const Caption& c : kCaptions)
        if (auto* label = dynamic_cast<ui::Label*>(view()->viewWithTag(c.tag))) label->setText(texts.getText(c.text));
    for (int i = 0; i < kAmountFieldCount; ++i)
        if (auto* label = dynamic_cast<ui::Label*>(view()->viewWithTag(803 + i)))
            label->setText(texts.getText(kUnitCaptions[i]));
    // The picked date's weekday and the answer in the new words.
    sayDate();
    calculatorTime();
}

// Leaves the box alone while the engine has no valid date, so it can be called at any time.
void AddSubTrackViewCtrl::sayDate() {
    if (!m_pLblDate || !m_pDateTimerEngine.checkDateIsValid()) return;
    const foundation::Date d = m_pDateTimerEngine.getDate(0);
    m_pLblDate->setText(GetFullWeekdayName(d) + " " + DateTimerEngine::getStringDate(CurrentOutputMode(), d));
}

// Rewrites the amounts for a new number format. It relies on RecordedOutputMode still holding the
// old mode when the notification arrives: an equal mode counts as no change.
void AddSubTrackViewCtrl::updateSettingChanges() {
    if (!isViewLoaded()) return;
    const int mode = CurrentOutputMode();
    if (mode == RecordedOutputMode) return;
    for (auto& a : amounts_) {
        if (!a || a->text().empty()) continue;
        // The separators are taken out by the old mode's rules before the new mode's are put in;
        // empty amounts are skipped above and stay empty.
        a->setText(stringByAddingSeperator(stringByRemovingSeperator(a->text(), RecordedOutputMode), mode,
                                           SettingCode::kBaseDecimal));
    }
    // The picked date and the answer in the new format's order, as a start
    // in it shows them: an answer left in the old order beside a date box
    // in the new one reads as another day ("05/07/2014" is 7 May in the
    // USA format, 5 July in Europa's).
    sayDate();
    calculatorTime();
}
