/*
 * Shows the time between two dates, each with an optional time, in the units that are ticked. A
 * touch on a value records which of the four fields is being edited and asks the module controller
 * for a picker; updateInfoDateTime then writes a date into the recorded field's engine and
 * recalculates. A touch on a tick box flips its flag and recalculates at once. The result is
 * always made afresh from the two engines, the flags and the output mode, so a change of language
 * or settings can rewrite the texts without losing what was picked.
 */
#include "datecalc/difference_page.h"

#include "datecalc/date_calculator_controller.h"
#include "datecalc/date_ui.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "ui/accessibility_name.h"
#include "shell/settings_store.h"
#include "ui/bar_button_item.h"
#include "ui/event.h"
#include "ui/navigation_bar.h"
#include "ui/screen.h"

namespace {

// One fixed caption. updateLangugage finds its label again by the tag, so a tag must be unique in
// the page and stay clear of the strip's 720 to 726.
struct DifferenceCaption {
    int tag;
    LanguageText text;
    ui::Rect frame;
    double tallY;  // the y on a 568-point screen; < 0: the same
    int lines;
    double size;
    bool italic;
};
const DifferenceCaption kDifferenceCaptions[] = {
    {700, {"kDate1", "DateCal"}, {5, 7, 60, 30}, -1, 1, 14, false},
    {701, {"kTime", "DateCal"}, {5, 37, 60, 40}, -1, 0, 14, false},
    {702, {"kOptional", "DateCal"}, {5, 70, 60, 16}, -1, 1, 11, true},
    {704, {"kDate2", "DateCal"}, {5, 97, 60, 30}, -1, 1, 14, false},
    {703, {"kTime", "DateCal"}, {5, 128, 60, 40}, -1, 0, 14, false},
    {705, {"kDIFFERENCE", "DateCal"}, {8, 170, 200, 30}, -1, 1, 14, false},
    {706, {"kIncluAndDate", "DateCal"}, {5, 331, 320, 30}, 421, 1, 13, false},
};

// The names over the unit strip's seven boxes, laid over its picture in the
// current language (tags 720 on).
constexpr int kStripCaptionTag = 720;
const LanguageText kStripCaptions[7] = {
    {"kYears", "DateCal"}, {"kMonths", "DateCal"}, {"kWeeks", "DateCal"}, {"kDays", "DateCal"},
    {"kHours", "DateCal"}, {"kMins", "DateCal"},   {"kSecs", "DateCal"},
};

}  // namespace

UIDateTimeDifferenceViewController::UIDateTimeDifferenceViewController() {
    // Has to come before loadView, which reads m_arrRect to place the strip captions and ticks,
    // and m_arrCheckItem to show or hide them.
    initRectItem();
    // The callback captures `this`, so the registration must not outlive the page. It may fire
    // before the view is loaded; the methods it reaches allow for that.
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateSettingChanges(); });
}

UIDateTimeDifferenceViewController::~UIDateTimeDifferenceViewController() = default;

void UIDateTimeDifferenceViewController::initRectItem() {
    const bool tall = ui::IsTallPhoneScreen() || DateCalcScreenHeight() >= 568;
    // The unit boxes start 30 points below the top of the strip picture, which loadView puts at
    // 354 or 264 (384 - 354 = 30, 294 - 264 = 30). Move one and the other must follow.
    const double y = tall ? 384 : 294, y2 = tall ? 417 : 327;
    const double xs[7] = {2, 47, 93, 139, 185, 231, 277};
    for (int i = 0; i < 7; ++i) {
        m_arrRect[static_cast<std::size_t>(i)] = ui::Rect(xs[i], y, 44, 30);
        // Flags 0 to 6 follow the strip captions, years first and seconds last. They all start
        // ticked, while the end date starts left out.
        m_arrCheckItem[static_cast<std::size_t>(i)] = true;
    }
    m_arrRect[kIncludeEndDateBox] = ui::Rect(284, y2, 34, 40);
    m_arrCheckItem[kIncludeEndDateBox] = false;
}

void UIDateTimeDifferenceViewController::loadView() {
    const double h = DateCalcScreenHeight();
    const bool tall = h >= 568;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(std::nullopt);
    root->setOpaque(false);
    SetDateCalcMenuButton(navigationItem(), 0);
    // The title in the module's bold white, tagged for the language change.
    auto titleLabel = MakeLabel(0, 0, 200, 44, title(), ui::Color::whiteColor(), std::nullopt, ui::Font::boldSystem(17));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setTag(890);
    navigationItem().setTitleView(titleLabel);

    LanguageManager& texts = LanguageManager::shared();
    for (const DifferenceCaption& c : kDifferenceCaptions) {
        ui::Rect frame = c.frame;
        // Of the captions only the include-end-date line has a tallY: it goes from 331 to 421,
        // level with its tick box.
        if (tall && c.tallY >= 0) frame = ui::Rect(frame.x(), c.tallY, frame.width(), frame.height());
        auto label = MakeLabel(frame.x(), frame.y(), frame.width(), frame.height(), texts.getText(c.text),
                               ui::Color::whiteColor(), std::nullopt,
                               c.italic ? ui::Font::italicSystem(c.size) : ui::Font::system(c.size));
        label->setNumberOfLines(c.lines);
        // A one-line caption longer in another language ("Datum 1") shrinks to fit.
        if (c.lines == 1) {
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumFontSize(10);
        }
        label->setTag(c.tag);
        root->addSubview(label);
    }

    const ui::Image box = ValueBoxImage();
    const double boxH = box ? box.size().height : 34;
    const ui::Point boxes[4] = {{70, 5}, {70, 45}, {70, 95}, {70, 135}};
    // Date 1, time 1, date 2, time 2, from top to bottom. The edit modes are numbered differently:
    // 0 and 1 are the dates, 2 and 3 the times.
    std::shared_ptr<ui::Label>* values[4] = {&m_pLblDate1, &m_pLblTime1, &m_pLblDate2, &m_pLblTime2};
    for (int i = 0; i < 4; ++i) {
        auto boxView = std::make_shared<ui::ImageView>(ui::Rect(boxes[i].x, boxes[i].y, 242, boxH));
        boxView->setImage(box);
        root->addSubview(boxView);
        auto value = MakeLabel(boxes[i].x + 2, boxes[i].y + 3, 242 - 4, boxH - 4, "", ui::Color::whiteColor(),
                               std::nullopt, ui::Font::system(16.4));
        value->setTextAlignment(ui::TextAlignment::Right);
        value->setAdjustsFontSizeToFitWidth(true);
        root->addSubview(value);
        // Empty until a date is picked: named by its caption, for a screen
        // reader and a script's tap that opens the picker.
        static const char* const kCaptionKeys[4] = {"kDate1", "kTime", "kDate2", "kTime"};
        ui::SetAccessibilityName(*value, LanguageManager::shared().getText(kCaptionKeys[i], "DateCal"));
        *values[i] = value;
    }

    const ui::Image line = DateCalcImage("images/DateCalc/Difference/line.png");
    auto lineView = std::make_shared<ui::ImageView>(ui::Rect(0, 86, 320, line ? line.size().height : 2));
    lineView->setImage(line);
    root->addSubview(lineView);

    const ui::Image answer = DateCalcImage("images/DateCalc/Difference/Difference_answer.png");
    // On a tall screen the answer ends at 200 + 148 = 348, just above the strip at 354. On a short
    // one the picture's own height counts, with 64 points free before the strip at 264.
    const double answerH = tall ? 148 : (answer ? answer.size().height : 60);
    auto answerView = std::make_shared<ui::ImageView>(ui::Rect(0, 200, 320, answerH));
    answerView->setImage(answer);
    root->addSubview(answerView);
    m_pLblResult = MakeLabel(14, 203, 320 - 24, answerH - 4, "", ui::Color::whiteColor(), std::nullopt,
                             ui::Font::system(14));
    m_pLblResult->setNumberOfLines(tall ? 4 : 2);
    root->addSubview(m_pLblResult);
    // Shares the row of the DIFFERENCE caption and stays hidden until calculatorTimeBetween has a
    // reason to show it.
    m_pLblCalendarDays = MakeLabel(112, 170, 320 - 112 - 8, 30, "", ui::Color(1, 0.8, 0.3),
                                   std::nullopt, ui::Font::system(12));
    m_pLblCalendarDays->setTextAlignment(ui::TextAlignment::Right);
    m_pLblCalendarDays->setNumberOfLines(2);
    m_pLblCalendarDays->setHidden(true);
    root->addSubview(m_pLblCalendarDays);

    const ui::Image tickBox = DateCalcImage("images/DateCalc/Difference/tick_box.png");
    auto tickBoxView =
        std::make_shared<ui::ImageView>(ui::Rect(290, tall ? 421 : 331, 27, tickBox ? tickBox.size().height : 27));
    tickBoxView->setImage(tickBox);
    root->addSubview(tickBoxView);

    const ui::Image strip = DateCalcImage("images/DateCalc/Difference/Difference.png");
    auto stripView =
        std::make_shared<ui::ImageView>(ui::Rect(0, tall ? 354 : 264, 320, strip ? strip.size().height : 64));
    stripView->setImage(strip);
    root->addSubview(stripView);
    for (int i = 0; i < 7; ++i) {
        const ui::Rect box = m_arrRect[static_cast<std::size_t>(i)];
        // Takes x and width from the box's touch area, so each name stays centred over its box if
        // the boxes move.
        auto caption = MakeLabel(box.x(), stripView->frame().y() + 7, box.width(), 16, texts.getText(kStripCaptions[i]),
                                 ui::Color::rgb255(214, 224, 240), std::nullopt, ui::Font::system(11));
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setAdjustsFontSizeToFitWidth(true);
        caption->setMinimumFontSize(8);
        caption->setTag(kStripCaptionTag + i);
        root->addSubview(caption);
    }

    const ui::Image tick = DateCalcImage("images/DateCalc/Difference/tick.png");
    for (int i = 0; i < kDifferenceBoxCount; ++i) {
        const ui::Rect r = m_arrRect[static_cast<std::size_t>(i)];
        // The tick is smaller than the area that takes the touch: a unit box of 44 by 30 holds a
        // tick of 30 by 27.
        const ui::Rect frame =
            i < 7 ? ui::Rect(r.x() + 7, r.y() + 2, 30, 27) : ui::Rect(r.x() + 6, r.y() + 5, 27, 24);
        auto view = std::make_shared<ui::ImageView>(frame);
        view->setImage(tick);
        // Read from the flags, which belong to the page and not to the view, so a view built later
        // shows the choices already made.
        view->setHidden(!m_arrCheckItem[static_cast<std::size_t>(i)]);
        root->addSubview(view);
        m_pArrTickView[static_cast<std::size_t>(i)] = view;
    }

    // An empty frame shows nothing; startEditing gives it the frame of the chosen field.
    m_pImgSelArea = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 0, 0));
    m_pImgSelArea->setImage(SelectAreaImage());
    root->addSubview(m_pImgSelArea);
    setView(root);
}

void UIDateTimeDifferenceViewController::startEditing(int mode, ui::Label& label) {
    // updateInfoDateTime writes to whichever field this names, so it must be set before the picker
    // can deliver a date.
    m_iCurSelModeDateTime = mode;
    m_pImgSelArea->setFrame(Grown(label.frame(), 4));
    m_pImgSelArea->setHidden(false);
    // The order matters: the selection picture comes forward first, then the label, or the picture
    // would cover the value's text.
    view()->bringSubviewToFront(m_pImgSelArea.get());
    view()->bringSubviewToFront(&label);
    // The flag is global, not the page's own, so it is cleared at every edit whatever it held
    // before.
    PickerServesWorldClock = false;
}

void UIDateTimeDifferenceViewController::touchesEnded(const ui::TouchList& touches, const ui::Event&) {
    if (touches.empty() || !isViewLoaded()) return;
    // Only the first touch counts. It is taken in the root view's coordinates, the same ones the
    // label frames and m_arrRect use.
    touchAt(touches.front()->locationInView(view().get()));
}

// Fields are tested before boxes and the first hit wins. A field opens its picker and returns; a
// tick box or empty ground falls through to the end, which hides the picker. Without a module the
// field is still marked and its mode recorded, but no picker opens.
void UIDateTimeDifferenceViewController::touchAt(ui::Point p) {
    ZRDateCalculatorController* module = CurrentDateCalculatorController;
    struct Field {
        ui::Label* label;
        int mode;
        DateTimerEngine* engine;
        bool time;
    } fields[] = {{m_pLblDate1.get(), 0, &m_pDateTimeEngineFrom, false},
                  {m_pLblDate2.get(), 1, &m_pDateTimeEngineTo, false},
                  {m_pLblTime1.get(), 2, &m_pDateTimeEngineFrom, true},
                  {m_pLblTime2.get(), 3, &m_pDateTimeEngineTo, true}};
    for (const Field& f : fields) {
        if (!f.label || !f.label->frame().contains(p)) continue;
        startEditing(f.mode, *f.label);
        if (module) {
            // getDate falls back to the current moment when the engine holds no date or time, so
            // the picker gets a usable start. `empty` tells the module that this start is not a
            // value the user picked.
            const bool empty = f.label->text().empty();
            if (f.time) module->showPickerTimer(f.label->frame(), f.engine->getDate(1), empty);
            else module->showPickerDate(f.label->frame(), f.engine->getDate(0), empty);
        }
        return;
    }
    for (int i = 0; i < kDifferenceBoxCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!m_arrRect[at].contains(p)) continue;
        // The flag is what the calculation reads; the tick view merely mirrors it and may not
        // exist yet.
        m_arrCheckItem[at] = !m_arrCheckItem[at];
        if (m_pArrTickView[at]) m_pArrTickView[at]->setHidden(!m_arrCheckItem[at]);
        calculatorTimeBetween();
        break;
    }
    if (module) module->hideDateTimerView();
}

// Stores only the half of `d` that the mode asks for, so the date and time of one side can be
// picked in either order. In mode 2 with the 12-hour clock, 14:05:00 is split as 02/05/00/PM,
// becomes hour 14 in the first engine, and leaves its date alone.
void UIDateTimeDifferenceViewController::updateInfoDateTime(foundation::Date d) {
    switch (m_iCurSelModeDateTime) {
        case 0:
        case 1: {
            DateTimerEngine& e = m_iCurSelModeDateTime == 0 ? m_pDateTimeEngineFrom : m_pDateTimeEngineTo;
            e.setElementDate(d);
            ui::Label* label = m_iCurSelModeDateTime == 0 ? m_pLblDate1.get() : m_pLblDate2.get();
            // Output mode 0 puts the day first and the others the month: 5 March 2024 reads
            // "Tuesday 05/03/2024" or, in English, "Tuesday 03/05/2024".
            if (label) label->setText(GetFullWeekdayName(d) + " " + DateTimerEngine::getStringDate(CurrentOutputMode(), d));
            break;
        }
        default: {
            DateTimerEngine& e = m_iCurSelModeDateTime == 2 ? m_pDateTimeEngineFrom : m_pDateTimeEngineTo;
            e.setElementTime(d, Use24HourClock);
            ui::Label* label = m_iCurSelModeDateTime == 2 ? m_pLblTime1.get() : m_pLblTime2.get();
            if (label) label->setText(DateTimerEngine::getStringTimer(Use24HourClock, d));
            break;
        }
    }
    calculatorTimeBetween();
}

// Works from the engines and flags alone, so it can follow any change, even before the labels
// exist. When DifferenceText gives nothing, the earlier result stays in place but the calendar-day
// note is hidden.
void UIDateTimeDifferenceViewController::calculatorTimeBetween() {
    const auto text =
        DifferenceText(m_pDateTimeEngineFrom, m_pDateTimeEngineTo, m_arrCheckItem, CurrentOutputMode(), unitWords());
    if (text && m_pLblResult) m_pLblResult->setText(*text);
    if (m_pLblCalendarDays) {
        // Flags 2 and 3 are weeks and days. The note speaks of calendar days, so it is left out
        // when neither is ticked.
        const bool countsDays = m_arrCheckItem[2] || m_arrCheckItem[3];
        const bool note = text && countsDays && DayChangeBetween(m_pDateTimeEngineFrom, m_pDateTimeEngineTo);
        m_pLblCalendarDays->setText(note ? LanguageManager::shared().getText(
                                               "kDiffCalendarDays", "DateCal", "In calendar days: a day was skipped here")
                                         : std::string());
        m_pLblCalendarDays->setHidden(!note);
    }
}

DifferenceUnitWords UIDateTimeDifferenceViewController::unitWords() {
    // Both tables keep the order of the tick flags, years to seconds; a unit moved in one has to
    // move in the other and in the flags.
    static const LanguageText kSingular[7] = {
        {"kDiffYear", "DateCal"}, {"kDiffMonth", "DateCal"},  {"kDiffWeek", "DateCal"},  {"kDiffDay", "DateCal"},
        {"kDiffHour", "DateCal"}, {"kDiffMinute", "DateCal"}, {"kDiffSecond", "DateCal"}};
    static const LanguageText kPlural[7] = {
        {"kDiffYears", "DateCal"}, {"kDiffMonths", "DateCal"},  {"kDiffWeeks", "DateCal"},  {"kDiffDays", "DateCal"},
        {"kDiffHours", "DateCal"}, {"kDiffMinutes", "DateCal"}, {"kDiffSeconds", "DateCal"}};
    // A pack that lacks a word keeps the English one.
    DifferenceUnitWords words;
    const LanguageManager& texts = LanguageManager::shared();
    for (std::size_t i = 0; i < 7; ++i) {
        if (std::string w = texts.getText(kSingular[i]); !w.empty()) words.singular[i] = std::move(w);
        if (std::string w = texts.getText(kPlural[i]); !w.empty()) words.plural[i] = std::move(w);
    }
    words.zeroTakesPlural = ZeroTakesPluralInLanguage();
    return words;
}

// Rewrites the labels in place, found by their tags, so ticks and picked values survive. A missing
// tag or a view that is no label makes the cast null and is passed over. The result is
// recalculated because its unit words change with the language too.
void UIDateTimeDifferenceViewController::updateLangugage() {
    if (!isViewLoaded()) return;
    LanguageManager& texts = LanguageManager::shared();
    for (const DifferenceCaption& c : kDifferenceCaptions)
        if (auto* label = dynamic_cast<ui::Label*>(view()->viewWithTag(c.tag))) label->setText(texts.getText(c.text));
    for (int i = 0; i < 7; ++i)
        if (auto* label = dynamic_cast<ui::Label*>(view()->viewWithTag(kStripCaptionTag + i)))
            label->setText(texts.getText(kStripCaptions[i]));
    if (auto* titleLabel = dynamic_cast<ui::Label*>(navigationItem().titleView().get())) titleLabel->setText(title());
    sayValues();
    calculatorTimeBetween();
    if (m_pLblCalendarDays && !m_pLblCalendarDays->isHidden())
        m_pLblCalendarDays->setText(
            texts.getText("kDiffCalendarDays", "DateCal", "In calendar days: a day was skipped here"));
}

void UIDateTimeDifferenceViewController::updateSettingChanges() {
    // Skips the work when the output mode is unchanged. RecordedOutputMode must therefore still
    // hold the former mode when the notification arrives; updated earlier, it would make a real
    // change look like none.
    if (CurrentOutputMode() == RecordedOutputMode) return;
    sayValues();
    calculatorTimeBetween();
}

// Renews the spoken names of all four values but the text of the dates only. Times are digits with
// a fixed AM or PM, so they hold no word to translate.
void UIDateTimeDifferenceViewController::sayValues() {
    if (!isViewLoaded()) return;
    static const char* const kCaptionKeys[4] = {"kDate1", "kTime", "kDate2", "kTime"};
    ui::Label* values[4] = {m_pLblDate1.get(), m_pLblTime1.get(), m_pLblDate2.get(), m_pLblTime2.get()};
    const DateTimerEngine* engines[4] = {&m_pDateTimeEngineFrom, &m_pDateTimeEngineFrom, &m_pDateTimeEngineTo,
                                         &m_pDateTimeEngineTo};
    for (int i = 0; i < 4; ++i) {
        if (!values[i]) continue;
        ui::SetAccessibilityName(*values[i], LanguageManager::shared().getText(kCaptionKeys[i], "DateCal"));
        // A picked date's weekday and order in the words and format in force.
        if (i % 2 == 0 && !values[i]->text().empty() && engines[i]->checkDateIsValid()) {
            const foundation::Date d = engines[i]->getDate(0);
            values[i]->setText(GetFullWeekdayName(d) + " " + DateTimerEngine::getStringDate(CurrentOutputMode(), d));
        }
    }
}
