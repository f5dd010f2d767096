/*
 * Draws one city's clock and keeps it running: a dial with three hands, and texts for city, date
 * and time. Time is held as an instant where one is known; the zone turns it into a wall reading
 * in _DateTime, which feeds the mn fields, then the hand angles and the time text. A date or time
 * set on one clock is posted as a notification, and the others take over its instant in their own
 * zones. Code that changes the reading stops the timer first and starts it again once the reading
 * is complete.
 */
#include "datecalc/clock_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>

#include "datecalc/city_chooser.h"
#include "datecalc/date_ui.h"
#include "foundation/clock.h"
#include "foundation/image.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "graphics/text_metrics.h"
#include "ui/long_press_mark.h"
#include "ui/animate_transition.h"
#include "ui/window.h"

// Shared by all clocks: how many have answered the current conversion notice. convertTime raises
// it and sets it back to 0 when the round is complete.
int ClockConversionCount = 0;

namespace {

using foundation::Date;
using foundation::TimeZone;

const ui::Color kNameColour(0.918, 0.769, 0.204);
const ui::Color kDateColour(0.722, 0.755, 0.714);
const ui::Color kTimeColour(0.988, 0.988, 0.98);

// A dial's pictures, decoded once for all the clocks that show that design.
ui::Image DesignPicture(int design, const std::string& file) {
    static std::map<std::string, ui::Image> decoded;
    const std::string path = "images/DateCalc/world Clock/Clock " + std::to_string(design) + "/" + file;
    const foundation::ScreenMetrics screen = foundation::screenMetrics();
    // The key holds the resource folder and the screen's scale and height as well as the path, so
    // a picture decoded for one screen or folder is not reused for another. The control character
    // keeps the joined parts apart.
    const std::string key = ResourcePath + '\x1f' + std::to_string(screen.scale) + '\x1f' +
                            std::to_string(screen.heightPoints) + '\x1f' + path;
    if (auto it = decoded.find(key); it != decoded.end()) return it->second;
    ui::Image picture = DateCalcImage(path);
    // A picture that failed to load is not remembered, so the next call tries again.
    if (picture) decoded.emplace(key, picture);
    return picture;
}

bool IsTall() { return DateCalcScreenHeight() >= 568; }

// Hour angle in degrees from 3 o'clock for a value on a dial of `steps`
// marks: 0 or less is carried round to 360, the same direction.
double DialDegrees(double value, double degreesPerStep) {
    // Marks count from 12 o'clock but angles from 3 o'clock, hence the 90. Hour 0 gives -90,
    // carried to 270, straight up; hour 3 gives 0, carried to 360.
    double a = value * degreesPerStep - 90;
    if (a <= 0) a += 360;
    return std::trunc(a);
}

}  // namespace

Clock::Clock(const ui::Rect& frame, const std::string& cityKey, int design)
    : ui::View(frame), table_(CityTable::bundled()) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    _indexClockBackground = std::clamp(design, 1, kClockDesignCount);

    const int found = table_->indexOf(cityKey);
    // A key the table does not know falls back to the first city. With an empty table index 0 is
    // not valid either, so later reads go through contains or zoneAt.
    _indexSelectTimeZone = found >= 0 ? found : 0;
    // This is the table's own flag. The time shown does not depend on it, since zone() asks for
    // the live rules.
    _bIsDaylightSaving = table_->contains(_indexSelectTimeZone) && table_->at(_indexSelectTimeZone).daylight;

    _backgroundView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, frame.width(), frame.height()));
    addSubview(_backgroundView);
    _displayTimeZone = MakeLabel(195, 40, kNameWidth, 30, "", kNameColour, std::nullopt, ui::Font::boldSystem(16));
    ui::MarkOpensOnLongPress(*_displayTimeZone);  // the city list
    _displayTimeZone->setTextAlignment(ui::TextAlignment::Right);
    // An empty table names the clock by its own key.
    layoutName(table_->empty() ? CityNameOfKey(cityKey) : getCityName(_indexSelectTimeZone));
    addSubview(_displayTimeZone);

    _bUsingIs24h = IsClock24Hour();
    const Date now = DateTimerEngine::convertDate(CurrentDate(), TimeZone::gmt(), zone());
    _DateTime.setElementDateTimeZone(now, zone());
    _DateTime.setElementTimeWithTimeZone(now, _bUsingIs24h, zone());
    instant_ = CurrentDate();
    mnHour = _DateTime.getHour();
    mnMinute = _DateTime.getMin();
    mnSecond = _DateTime.getSecond();
    // Draws the hands and writes the time, so the hour, minute and second must be filled in before
    // it.
    initSkin();
    // The notice carries the posting clock as its object, and the cast relies on every poster
    // passing a Clock. The observer captures this, so it must be dropped before the clock goes.
    conversions_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kConvertTimeZoneNotification, [this](const foundation::Notification& n) {
            if (const auto* poster = static_cast<const Clock*>(n.object)) convertTime(*poster);
        });
    startClockUpdates();
}

Clock::~Clock() {
    stopClockUpdates();
    conversions_.reset();
}

void Clock::initSkin() {
    mCenterOfClock = ui::Point(88, IsTall() ? 137 : 93);
    // drawClock counts up from here and shows the hands on its first pass.
    isFirstLoadImg = 0;
    const Date shown = shownDate();
    _displayDate = MakeLabel(195, 70, kNameWidth, 30, "", kDateColour, std::nullopt, ui::Font::boldSystem(14));
    ui::MarkOpensOnLongPress(*_displayDate);  // the date chooser
    _displayDate->setTextAlignment(ui::TextAlignment::Right);
    _displayDate->setAdjustsFontSizeToFitWidth(true);
    writeDateText(shown, zone());
    addSubview(_displayDate);
    // The hands stay hidden until they have a picture, an angle and a place; the frame given here
    // is only a start.
    for (auto* hand : {&mpImgViewHouHand, &mpImgViewMinHand, &mpImgViewSecHand}) {
        *hand = std::make_shared<ui::ImageView>(ui::Rect(mCenterOfClock.x - kRadius, mCenterOfClock.y - kRadius, 10, 10));
        (*hand)->setHidden(true);
        addSubview(*hand);
    }
    // Needs the three hand views made above, because it sets their pictures and draws them.
    setDialDesign(_indexClockBackground);
    _displayAM = MakeLabel(195, 100, kNameWidth, 30, "", kTimeColour, std::nullopt, ui::Font::boldSystem(18));
    ui::MarkOpensOnLongPress(*_displayAM);  // the time chooser
    _displayAM->setTextAlignment(ui::TextAlignment::Right);
    _displayAM->setAdjustsFontSizeToFitWidth(true);
    addSubview(_displayAM);
    writeTimeText();
}

void Clock::setDialDesign(int design) {
    _indexClockBackground = std::clamp(design, 1, kClockDesignCount);
    const ui::Image dial = DesignPicture(_indexClockBackground, "bgr" + std::to_string(_indexClockBackground) + ".png");
    _backgroundView->setImage(dial);
    // The tall screen's picture is the whole row; the short one sits at its
    // foot, so both put the dial's centre at the same place.
    const double h = frame().height();
    // A picture at least kTallRowHeight high fills the clock. A shorter or missing one gets at
    // most kRowHeight, and the frame below puts the rest of the height above it.
    const double pictureHeight = dial && dial.size().height >= kTallRowHeight ? h : std::min(h, kRowHeight);
    _backgroundView->setFrame(ui::Rect(0, h - pictureHeight, frame().width(), pictureHeight));
    const char* files[3] = {"h.png", "m.png", "s.png"};
    ui::ImageView* hands[3] = {mpImgViewHouHand.get(), mpImgViewMinHand.get(), mpImgViewSecHand.get()};
    for (int i = 0; i < 3; ++i) {
        const ui::Image picture = DesignPicture(_indexClockBackground, files[i]);
        // Clears the turn left by the previous design before the new picture and size go in;
        // drawClock sets it again below.
        hands[i]->setTransform(ui::AffineTransform::identity());
        hands[i]->setImage(picture);
        // Without a picture the width is twice kHandExcess, which makes the offset in drawClock 0
        // and leaves the hand's middle on the dial's centre.
        const ui::Size size = picture ? picture.size() : ui::Size(kHandExcess * 2, 4);
        hands[i]->setBounds(ui::Rect(0, 0, size.width, size.height));
    }
    setOffsetRadian();
    drawClock();
}

// ---------------------------------------------------------------- the zone

foundation::Value Clock::getTimeZoneName() const { return table_->zoneAt(_indexSelectTimeZone).name; }

// True when the zone was found by its name, or when the index is outside the table and the
// device's zone is used. False means a fixed offset from the table. It does not say whether
// daylight time is in force.
bool Clock::getStateDaylightSaving() const { return table_->zoneAt(_indexSelectTimeZone).byName; }

foundation::TimeZone Clock::zone() const { return table_->zoneAt(_indexSelectTimeZone).zone; }

std::string Clock::getCityName(int index) const {
    // The city as the chooser shows it, in the language of the dates.
    return table_->contains(index) ? CityNameOfKey(ShownCityKey(table_->at(index), DateWordsLocale())) : std::string();
}

void Clock::layoutName(const std::string& name) {
    // Measured in the label's own font, so the result matches what will be drawn. A wide name gets
    // two lines in a frame from 25 to 70, a short one a single line from 40 to 70; both end where
    // the date label begins.
    const double width = gfx::defaultTextMetrics().measureLine(name, ui::Font::boldSystem(16)).width;
    if (width > kNameWidth) {
        _displayTimeZone->setFrame(ui::Rect(195, 25, kNameWidth, 45));
        _displayTimeZone->setNumberOfLines(2);
        _displayTimeZone->setTextAlignment(ui::TextAlignment::Center);
    } else {
        _displayTimeZone->setFrame(ui::Rect(195, 40, kNameWidth, 30));
        _displayTimeZone->setNumberOfLines(1);
        _displayTimeZone->setTextAlignment(ui::TextAlignment::Right);
    }
    _displayTimeZone->setText(name);
}

// ---------------------------------------------------------------- texts

void Clock::writeDateText(Date shifted, const TimeZone& z) {
    _displayDate->setText(GetShortWeekdayNameInZone(shifted, z) + " " +
                          DateTimerEngine::getStringDateTimeZone(CurrentOutputMode(), shifted, z));
}

void Clock::writeTimeText() {
    // The label is the last one initSkin makes, so there may be nothing to write to yet.
    if (!_displayAM) return;
    // The hands' own reading: no calendar work on every tick.
    int hour = mnHour;
    std::string suffix;
    if (!_bUsingIs24h) {
        suffix = hour >= 12 ? " PM" : " AM";
        // Midnight and noon both become 12: 0:05 reads "12:05 AM", 12:05 reads "12:05 PM" and
        // 13:05 reads "01:05 PM".
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, mnMinute);
    _displayAM->setText(text + suffix);
}

void Clock::updateLanguage() {
    // With an empty table the name came from the key and there is no translation to look up, so it
    // stays.
    if (!table_->empty()) layoutName(getCityName(_indexSelectTimeZone));
    const TimeZone z = zone();
    writeDateText(DateTimerEngine::convertDate(shownInstant(), TimeZone::gmt(), z), z);
}

// ---------------------------------------------------------------- ticking

void Clock::startClockUpdates() {
    // Stopping first means a clock never has two timers, however often this is called.
    stopClockUpdates();
    // The seconds are counted from the one that last turned.
    timer_ = StartWallSecondTimer([this] { updateTime(); }, &lastTick_);
}

void Clock::stopClockUpdates() {
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
    // Zero marks the timer as stopped, which makes repeated stops harmless.
    timer_ = 0;
}

void Clock::updateTime() {
    // The run loop skips fires it fell behind on, so the clock counts the
    // seconds that passed rather than the fires.
    const double now = foundation::currentClock().now();
    // The small addition keeps a difference of 0.9999999 from counting as no second at all.
    const int seconds = static_cast<int>(std::floor(now - lastTick_ + 1e-6));
    if (seconds <= 0) return;
    // Moves on by whole seconds, not to now, so the fraction is kept: from 100.0 to 102.3 counts 2
    // and leaves lastTick_ at 102.0, with 0.3 towards the next second.
    lastTick_ += seconds;
    advanceSeconds(seconds);
}

void Clock::advanceSeconds(int seconds) {
    setDateTime(seconds);
    handsFromEngine();
}

Date Clock::shownInstant() const {
    // After a date or time was set by hand there is only a wall reading, and the instant is worked
    // out from it and the zone.
    return instant_ ? *instant_ : DateTimerEngine::instantOfShifted(shownDate(), zone());
}

void Clock::setDateTime(int seconds) {
    // Time moves on as an instant; the wall clock is that instant read in
    // the zone, so a tick across a change of the clocks shows the new time.
    const TimeZone z = zone();
    // Must be read before instant_ is set below. When the instant was not known, the reading was
    // set by hand and has to be rebuilt in full, even on the same day.
    const bool knewInstant = instant_.has_value();
    const Date instant{shownInstant().secondsSince1970 + seconds};
    instant_ = instant;
    const Date moved = DateTimerEngine::convertDate(instant, TimeZone::gmt(), z);
    const auto wallSecond = static_cast<std::int64_t>(std::floor(moved.secondsSince1970));
    // Rounds down for times before 1970 too: second -1 belongs to day -1, where plain division
    // would give day 0.
    const std::int64_t day = wallSecond >= 0 ? wallSecond / 86400 : (wallSecond - 86399) / 86400;
    if (knewInstant && day == shownDay_) {
        // The same day: the time of day is plain arithmetic on the reading.
        const auto ofDay = static_cast<int>(wallSecond - day * 86400);
        // For example, second 45296 of the day gives 12:34:56. The date text is left alone because
        // the day has not changed.
        _DateTime.m_iHour = ofDay / 3600;
        _DateTime.m_iMin = ofDay / 60 % 60;
        _DateTime.m_iSec = ofDay % 60;
        return;
    }
    // A new day rereads the device's clock style with the date text.
    _bUsingIs24h = IsClock24Hour();
    _DateTime.setElementDateTimeZone(moved, z);
    _DateTime.setElementTimeWithTimeZone(moved, _bUsingIs24h, z);
    shownDay_ = day;
    writeDateText(moved, z);
}

// ---------------------------------------------------------------- settings

void Clock::handsFromEngine() {
    // The order matters: the angles are worked out from these fields, and drawClock uses the
    // angles.
    mnHour = _DateTime.getHour();
    mnMinute = _DateTime.getMin();
    mnSecond = _DateTime.getSecond();
    setOffsetRadian();
    drawClock();
    writeTimeText();
}

void Clock::showShifted(Date shifted, const TimeZone& z) {
    // A wall reading alone may not name one instant, as when clocks go back and an hour comes
    // twice. Callers that know the instant must set instant_ after this call, not before.
    instant_.reset();
    _DateTime.setElementDateTimeZone(shifted, z);
    _DateTime.setElementTimeWithTimeZone(shifted, _bUsingIs24h, z);
    writeDateText(shifted, z);
    handsFromEngine();
}

void Clock::convertFromDateSystem() {
    stopClockUpdates();
    _bUsingIs24h = IsClock24Hour();
    const TimeZone z = zone();
    // One reading of the time serves both the display and instant_, so the two cannot differ by a
    // tick.
    const Date now = CurrentDate();
    showShifted(DateTimerEngine::convertDate(now, TimeZone::gmt(), z), z);
    instant_ = now;
    startClockUpdates();
}

// Takes over the date only: the time of day in _DateTime stays, and the hands with it. The notice
// goes out last, when the new reading is complete, because the other clocks read it through
// shownInstant. This clock's own observer then starts its timer again.
void Clock::updateInfoDateTime(Date shifted) {
    _bUsingIs24h = IsClock24Hour();
    const TimeZone z = zone();
    _DateTime.setElementDateTimeZone(shifted, z);
    instant_.reset();
    writeDateText(shifted, z);
    stopClockUpdates();
    foundation::NotificationCenter::defaultCenter().post(kConvertTimeZoneNotification, this);
}

// The counterpart for the time of day: the hands and the time text change, the date text stays. As
// with the date, the clock is stopped here and started again by its own notice.
void Clock::updateInfoTimer(Date shifted) {
    _bUsingIs24h = IsClock24Hour();
    _DateTime.setElementTimeWithTimeZone(shifted, _bUsingIs24h, zone());
    instant_.reset();
    stopClockUpdates();
    handsFromEngine();
    foundation::NotificationCenter::defaultCenter().post(kConvertTimeZoneNotification, this);
}

void Clock::convertTime(const Clock& poster) {
    ++ClockConversionCount;
    stopClockUpdates();
    // The poster already shows the new reading and only needs its timer back; the others move to
    // its instant.
    if (&poster != this) takeInstantOf(poster);
    else startClockUpdates();
    // The last clock to convert lets the page check the "Now" button once.
    if (ClockConversionCount >= static_cast<int>(WorldClockCityKeys.size())) {
        ClockConversionCount = 0;
        foundation::NotificationCenter::defaultCenter().post(kShowButtonNowNotification, nullptr);
    }
}

// Shows the same moment in this clock's zone: 09:00 on a clock at GMT becomes 18:00 at nine hours
// ahead. It posts nothing, so one clock following another does not start a new round.
void Clock::takeInstantOf(const Clock& other) {
    stopClockUpdates();
    _bUsingIs24h = IsClock24Hour();
    const TimeZone to = zone();
    const Date instant = other.shownInstant();
    showShifted(DateTimerEngine::convertDate(instant, TimeZone::gmt(), to), to);
    instant_ = instant;
    startClockUpdates();
}

void Clock::selectedIndexTimeZone(int index) {
    // Only a city of the table can replace the clock's city.
    if (!table_->contains(index)) return;
    stopClockUpdates();
    layoutName(getCityName(index));
    // Has to come before the index changes: without a known instant, shownInstant works it out
    // from zone(), which would then be the new city's. Read here, the moment stays and only its
    // wall reading changes.
    const Date instant = shownInstant();
    _indexSelectTimeZone = index;
    _bIsDaylightSaving = table_->at(index).daylight;
    const TimeZone after = zone();
    _bUsingIs24h = IsClock24Hour();
    showShifted(DateTimerEngine::convertDate(instant, TimeZone::gmt(), after), after);
    instant_ = instant;
    startClockUpdates();
}

void Clock::onClickTimeZone() {
    ui::Window* window = this->window() ? this->window() : ui::Window::keyWindow();
    // A chooser that is still held means the list is already open, so a second tap opens no other.
    if (!window || m_pChooser) return;
    ui::AnimateTransition(*window, ui::TransitionType::Push, ui::TransitionSubtype::FromLeft);
    m_pChooser = std::make_shared<UIViewCtrlTableTimeZone>();
    // shared_from_this needs the clock to be owned by a shared_ptr.
    m_pChooser->set_delegate(std::static_pointer_cast<Clock>(shared_from_this()));
    m_pChooser->setIndexChange(delegate_ ? delegate_->positionOfClock(*this) : -1);
    m_pChooser->setMode(UIViewCtrlTableTimeZone::kModeChange);
    // The chooser lives until its next turn of the run loop after it closes.
    m_pChooser->setOnClose([this] {
        // The move empties m_pChooser as soon as the list closes, so the next tap can open a new
        // one.
        foundation::RunLoop::main().post([keep = std::move(m_pChooser)] {});
    });
    window->addSubview(m_pChooser->view());
}

// Takes the clock out of later conversion rounds as well as stopping it; what it shows stays as it
// was.
void Clock::endConversions() {
    stopClockUpdates();
    conversions_.reset();
}

// ---------------------------------------------------------------- the dial

HandAngles Clock::radianFromTimeWithHour(double hour, double minute, double second) {
    // Afternoon hours share the dial's twelve marks. At 15:30:00 the hour hand gets 360 + 15 = 375
    // degrees, just past 3 o'clock, and the minute hand 90, straight down. The part between marks
    // is added after DialDegrees, which would cut off its fraction.
    const double h = hour >= 12 ? hour - 12 : hour;
    return {radianValueFromDegreeValue(DialDegrees(h, 30) + minute * 0.5),
            radianValueFromDegreeValue(DialDegrees(minute, 6) + second / 10),
            radianValueFromDegreeValue(DialDegrees(second, 6))};
}

void Clock::setOffsetRadian() {
    const HandAngles a = radianFromTimeWithHour(mnHour, mnMinute, mnSecond);
    mfRadiansOfHour = a.hour;
    mfRadiansOfMinute = a.minute;
    mfRadiansOfSecond = a.second;
}

void Clock::drawClock() {
    const struct {
        ui::ImageView* view;
        double angle;
    } hands[3] = {{mpImgViewHouHand.get(), mfRadiansOfHour},
                  {mpImgViewMinHand.get(), mfRadiansOfMinute},
                  {mpImgViewSecHand.get(), mfRadiansOfSecond}};
    for (const auto& h : hands) {
        // Leaves before the count below, so the hands are not shown until all three views exist.
        if (!h.view) return;
        // The picture points at 3 o'clock with its pivot kHandExcess from the
        // left end: turning it about its middle, the middle sits that far
        // along the hand from the dial's centre.
        const double along = h.view->bounds().width() / 2 - kHandExcess;
        h.view->setTransform(ui::AffineTransform::rotation(h.angle));
        // y grows downwards, so a growing angle moves the hand clockwise.
        h.view->setCenter(ui::Point(mCenterOfClock.x + along * std::cos(h.angle),
                                    mCenterOfClock.y + along * std::sin(h.angle)));
    }
    // Only the first complete drawing shows the hands, which by then are in place.
    if (++isFirstLoadImg == 1)
        for (const auto& h : hands) h.view->setHidden(false);
}

double Clock::radianValueFromDegreeValue(double degrees) { return degrees * std::numbers::pi / 180; }

double Clock::degreeValueFromRadianValue(double radians) { return radians * 180 / std::numbers::pi; }

// ---------------------------------------------------------------- touches

void Clock::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    if (touches.empty()) return;
    touchAt(touches.front()->locationInView(this));
}

void Clock::touchAt(ui::Point p) {
    // Without a delegate all taps are ignored, even one on the city name.
    if (!delegate_) return;
    if (_displayDate->frame().contains(p)) {
        delegate_->showPickerDate(*this);
    } else if (_displayAM->frame().contains(p)) {
        delegate_->hidePicker();
        delegate_->showPickerTimer(*this);
    } else if (_displayTimeZone->frame().contains(p)) {
        // An open picker is put away before the city list slides over the page.
        delegate_->hidePicker();
        onClickTimeZone();
    } else {
        delegate_->hidePicker();
    }
}

std::string Clock::accessibilityValue() const {
    char text[16];
    // Always the 24-hour reading with seconds, whatever style the label uses: five past three in
    // the afternoon is "15:05:00".
    std::snprintf(text, sizeof text, "%d:%02d:%02d", mnHour, mnMinute, mnSecond);
    return text;
}
