/*
 * Shows a stopwatch with its list of laps and keeps it in a file between visits. A 0.01 s timer
 * calls countTime(), which turns the clock time since m_dLastTick into whole hundredths for the
 * model, and the labels and rows are drawn from the model. Two flags stand apart: m_bIsStart says
 * whether this page is ticking, m_model.running whether the stopwatch runs, even while the page is
 * switched off. loadSetting() has to come before activeTimer(), which goes by the restored running
 * flag, and before saveSetting(), which writes nothing until then.
 */
#include "datecalc/stopwatch_page.h"

#include <cmath>

#include "datecalc/clock_timer_ui.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/date_ui.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/language_manager.h"

namespace {

constexpr const char* kLapRowId = "Stopwatch";
constexpr double kLapListTop = 132;
const ui::Color kDigits = ui::Color::rgb255(116, 236, 253);
const ui::Color kCaption = ui::Color::rgb255(0, 205, 250);
const ui::Color kPale = ui::Color::rgb255(209, 210, 212);
// A lap row's three columns (x and width; the row's text is 40 points
// high): the lap's number, its own time and the total, with a gap of at
// least 12 points between two, wider than a blank at the row's sizes.
struct Column {
    double x, width;
    ui::Rect frame() const { return ui::Rect(x, 10, width, 40); }
};
// 20 + 100 ends at 120, 12 before 132; 132 + 72 ends at 204, 12 before 216; the last column ends
// at 304 of the page's 320 points.
constexpr Column kLapColumn{20, 100}, kOwnColumn{132, 72}, kTotalColumn{216, 88};

std::string Text(const char* key, const char* fallback) { return LanguageManager::shared().getText(key, "DateCal", fallback); }

double Monotonic() { return foundation::currentClock().now(); }

}  // namespace

// ---------------------------------------------------------------- a lap row

UIStopwatchTableViewCell::UIStopwatchTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    m_pLblLap = MakeLabel(kLapColumn.x, 10, kLapColumn.width, 40, Text("kLap", "Lap") + " #", kPale, std::nullopt,
                          SansFont(16));
    m_pLblDifferent = MakeLabel(kOwnColumn.x, 10, kOwnColumn.width, 40, "00:00.00", kPale, std::nullopt, SansFont(16));
    m_pLblTime = MakeLabel(kTotalColumn.x, 10, kTotalColumn.width, 40, "00:00.00", kPale, std::nullopt, SansFont(18));
    // The times stand right-aligned in columns of their own, so a longer
    // word for "Lap" ("Runde #10") never runs into the lap's time; a text
    // wider than its column shrinks rather than reach the next.
    for (const auto& l : {m_pLblDifferent, m_pLblTime}) l->setTextAlignment(ui::TextAlignment::Right);
    for (const auto& l : {m_pLblLap, m_pLblDifferent, m_pLblTime}) {
        l->setAdjustsFontSizeToFitWidth(true);
        contentView()->addSubview(l);
    }
}

void UIStopwatchTableViewCell::layoutSubviews() {
    // The base class lays out first and the columns are set after it, so they have the last word
    // in each layout pass.
    ui::TableViewCell::layoutSubviews();
    m_pLblLap->setFrame(kLapColumn.frame());
    m_pLblDifferent->setFrame(kOwnColumn.frame());
    m_pLblTime->setFrame(kTotalColumn.frame());
}

void UIStopwatchTableViewCell::setInfo(const foundation::Dictionary& lap) {
    // Laps are stored counting from 0 and shown counting from 1: index 0 reads "#1".
    m_pLblLap->setText(Text("kLap", "Lap") + " #" + std::to_string(lap.getInt(kLapIndexKey) + 1));
    if (lap.contains(kLapOwnKey)) m_pLblDifferent->setText(lap.getString(kLapOwnKey));
    if (lap.contains(kLapTotalKey)) m_pLblTime->setText(lap.getString(kLapTotalKey));
}

// ---------------------------------------------------------------- the page

UIStopWatchViewController::UIStopWatchViewController() = default;

UIStopWatchViewController::~UIStopWatchViewController() {
    // Ends the repeating timer while the labels and the model that its last count touches still
    // exist.
    stopTimer();
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
}

void UIStopWatchViewController::loadView() {
    const double h = DateCalcScreenHeight() - 110;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(ui::Color::rgb255(39, 39, 41));
    auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, 416));
    background->setImage(ClockTimerImage("Timer_bgr.png"));
    root->addSubview(background);

    m_pLblTimerCount = MakeLabel(0, 16, 320, 50, "00:00.00", kDigits, std::nullopt, ui::Font::system(50));
    m_pLblTimerCount->setTextAlignment(ui::TextAlignment::Center);
    m_pLblDifferentTime = MakeLabel(0, 91, 320, 40, "00:00.00", kDigits, std::nullopt, SansFont(18));
    m_pLblDifferentTime->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(m_pLblTimerCount);
    root->addSubview(m_pLblDifferentTime);

    auto makeButton = [&](double x, const char* picture, void (UIStopWatchViewController::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, 75, 90, 45));
        button->setImage(ClockTimerImage(picture), ui::kControlStateNormal);
        button->setBackgroundColor(std::nullopt);
        // The action is captured by value: it is a parameter of makeButton and would be gone by
        // the time the button is tapped.
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        root->addSubview(button);
    };
    makeButton(13, "left_btn.png", &UIStopWatchViewController::onClickStarStop);
    makeButton(220, "right_btn.png", &UIStopWatchViewController::onClickResetLap);
    // The captions sit over their buttons and let the touches through.
    m_pLblStartStop = MakeLabel(8, 75, 100, 45, "", kCaption, std::nullopt, ui::Font::system(20));
    m_pLblResetLap = MakeLabel(220, 75, 90, 45, "", kCaption, std::nullopt, ui::Font::system(20));
    for (const auto& caption : {m_pLblStartStop, m_pLblResetLap}) {
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setAdjustsFontSizeToFitWidth(true);
        caption->setUserInteractionEnabled(false);
        root->addSubview(caption);
    }
    setCaptions();

    m_pTableView = std::make_shared<ui::TableView>(ui::Rect(0, kLapListTop, 320, h - kLapListTop), ui::TableViewStyle::Plain);
    m_pTableView->setBackgroundColor(std::nullopt);
    m_pTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_pTableView->setRowHeight(60);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    root->addSubview(m_pTableView);
    m_pLblNoLaps = EmptyListHint(m_pTableView->frame());
    root->addSubview(m_pLblNoLaps);
    setView(root);
    // The earlier call found no hint label yet and set the two captions alone; this one also shows
    // or hides the hint.
    setCaptions();
    updateTimeDisplay();
}

void UIStopWatchViewController::setCaptions() {
    if (!m_pLblStartStop) return;
    // The captions follow m_bIsStart, not m_model.running: a stopwatch restored as running reads
    // "Start" until activeTimer() sets it ticking. The right button's caption has to agree with
    // onClickResetLap(), which chooses between lap and reset by the same flag.
    m_pLblStartStop->setText(m_bIsStart ? Text("kStop", "Stop") : Text("kStart", "Start"));
    m_pLblResetLap->setText(m_bIsStart ? Text("kLap", "Lap") : Text("kReset", "Reset"));
    if (m_pLblNoLaps)
        ShowEmptyListHint(*m_pLblNoLaps, Text("kNoLapsHint", "No laps yet: tap Start, then Lap, and each lap is listed here."),
                          m_model.laps.size() == 0);
}

void UIStopWatchViewController::reloadLaps() {
    if (m_pTableView) m_pTableView->reloadData();
    // The hint for an empty list depends on the number of laps, so it is brought up to date with
    // the rows.
    setCaptions();
}

void UIStopWatchViewController::updateTimeDisplay() {
    // The model can be loaded before the view is, and loadView() fills the labels itself at its
    // end.
    if (!m_pLblTimerCount) return;
    m_pLblTimerCount->setText(m_model.total.text());
    m_pLblDifferentTime->setText(m_model.runningLapText());
}

// ---------------------------------------------------------------- file

foundation::Date UIStopWatchViewController::valuesAt() const {
    // With no timer running the times stand still, and the moment they stopped is the one kept.
    // While it runs, they are right for the last counted hundredth, a little before now: if 0.007
    // s have passed since m_dLastTick, the answer is the current date less 0.007 s.
    if (!m_pTimer) return m_dValuesAt;
    return foundation::Date{CurrentDate().secondsSince1970 - (Monotonic() - m_dLastTick)};
}

void UIStopWatchViewController::loadSetting() {
    const foundation::Date now = CurrentDate();
    foundation::UserFileStatus status = foundation::UserFileStatus::Missing;
    auto read = foundation::readUserPropertyList(StopwatchFilePath(), StopwatchModel::fileShape(), &status);
    std::optional<foundation::Dictionary> stored;
    if (read) stored = *read->asDictionary();
    m_dictAsOpened.reset();
    if (!stored) {
        stored = foundation::Dictionary();
        // A fresh model is written out in the file's form, so that restore() below takes the same
        // path with or without a file. If a file is there but cannot be used, m_dictAsOpened stays
        // empty and the next save is not skipped.
        StopwatchModel().store(*stored, now);
        // Nothing kept yet: what the page shows as it opens counts as kept.
        if (status == foundation::UserFileStatus::Missing) m_dictAsOpened = stored->deepCopy();
    }
    m_pdictSetting = *stored;
    m_model.restore(*stored, now);
    m_dValuesAt = now;
    // restore() has already added the time up to now for a running stopwatch; counting starts
    // afresh here, so that time is not added twice.
    m_dLastTick = Monotonic();
    reloadLaps();
    updateTimeDisplay();
}

void UIStopWatchViewController::saveSetting() {
    if (!m_pdictSetting) return;
    // A page switched off keeps the moment its times stopped moving, so a
    // later save does not lose the time in between.
    m_model.store(*m_pdictSetting, valuesAt());
    // A visit that changes nothing writes nothing.
    if (m_dictAsOpened && *m_dictAsOpened == *m_pdictSetting) return;
    foundation::createDirectories(StopwatchFilePath().parent_path());
    // Once a write succeeds, the values the page opened with no longer stand for what is kept. The
    // comparison is dropped, or going back to those values would be taken for no change and the
    // file would keep the newer ones.
    if (foundation::writeUserPropertyList(StopwatchFilePath(), *m_pdictSetting)) m_dictAsOpened.reset();
}

// ---------------------------------------------------------------- ticking

void UIStopWatchViewController::activeTimer() {
    // Picks up a stopwatch that was left running. onClickStarStop() serves as the start here
    // because m_bIsStart is still false, and it saves as well. The time spent away is not added
    // here: restore() does that from the saved date.
    if (m_model.running && !m_bIsStart) {
        m_model.resumeLapTime();
        onClickStarStop();
    } else {
        updateTimeDisplay();
    }
}

void UIStopWatchViewController::disableTimer() {
    // Stops the ticking but leaves m_model.running as it is, unlike a tap on Stop. A save after
    // this still stores a running stopwatch, dated by the m_dValuesAt that stopTimer() sets, and
    // activeTimer() can take it up again.
    if (!m_bIsStart) return;
    m_bIsStart = false;
    setCaptions();
    stopTimer();
}

void UIStopWatchViewController::onClickStarStop() {
    m_bIsStart = !m_bIsStart;
    setCaptions();
    // Set before the save, as store() treats a running stopwatch differently from a stopped one.
    m_model.running = m_bIsStart;
    if (m_bIsStart) startTimer();
    else stopTimer();
    saveSetting();  // at once: an end without a quit keeps the stopwatch
}

void UIStopWatchViewController::startTimer() {
    if (m_pTimer) return;
    m_dLastTick = Monotonic();
    // The callback holds a bare this, so it checks the weak pointer first; a strong one would keep
    // the page alive for as long as its timer repeats.
    std::weak_ptr<ui::ViewController> alive = weak_from_this();
    m_pTimer = foundation::RunLoop::main().addRepeatingTimer(0.01, [this, alive] {
        if (!alive.expired()) countTime();
    });
}

void UIStopWatchViewController::stopTimer() {
    if (!m_pTimer) return;
    // The order matters. countTime() brings in the hundredths since the last fire, and valuesAt()
    // then dates them, which it does only while m_pTimer is set; with the timer cleared first it
    // would hand back the old moment.
    countTime();
    m_dValuesAt = valuesAt();
    foundation::RunLoop::main().cancelTimer(m_pTimer);
    m_pTimer = 0;
}

void UIStopWatchViewController::countTime() {
    // A hair of slack, so that a fire a rounding error early still counts.
    const auto hundredths = static_cast<std::int64_t>(std::floor((Monotonic() - m_dLastTick) * 100 + 1e-4));
    if (hundredths <= 0) return;
    // Moves on by what was counted, not to the present, so the rest is not lost: after 0.027 s, 2
    // hundredths are counted, the tick moves 0.02 s and 0.007 s wait for the next fire. Late fires
    // therefore do not slow the stopwatch.
    m_dLastTick += static_cast<double>(hundredths) / 100;
    m_model.advance(hundredths);
    updateTimeDisplay();
}

// ---------------------------------------------------------------- laps

void UIStopWatchViewController::onClickResetLap() {
    if (!m_bIsStart) {
        resetInfo();
        saveSetting();
        return;
    }
    // The lap takes the times of the press, not of the last fire.
    countTime();
    m_model.takeLap();
    reloadLaps();
    saveSetting();
}

void UIStopWatchViewController::resetInfo() {
    m_model.reset();
    updateTimeDisplay();
    reloadLaps();
}

int UIStopWatchViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(m_model.laps.size()); }

std::shared_ptr<ui::TableViewCell> UIStopWatchViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<UIStopwatchTableViewCell>(table.dequeueReusableCellWithIdentifier(kLapRowId));
    if (!cell) {
        cell = std::make_shared<UIStopwatchTableViewCell>(kLapRowId);
        // Done once for a new row; a reused one has been through it already.
        PrepareDarkRow(*cell, 58, view()->bounds().width());
    }
    // A negative row would become a huge std::size_t, so it is raised to 0 before the cast.
    if (const auto* lap = m_model.laps.at(static_cast<std::size_t>(std::max(0, path.row))).asDictionary()) cell->setInfo(*lap);
    return cell;
}
