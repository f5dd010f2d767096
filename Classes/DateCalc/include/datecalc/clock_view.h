// One city's clock on the world clock page: an analog dial with hour,
// minute and second hands, the city's name, its date and its time of day.
//
// The clock keeps the wall-clock reading of its city in its own engine and
// moves it on with the seconds that pass. Setting one clock to a picked date
// or time posts "Convert TimeZone"; every clock then shows that instant in
// its own zone, and the last to convert posts "Show button now" so the page
// can offer to go back to the present.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "datecalc/city_table.h"
#include "datecalc/date_timer_engine.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "ui/image_view.h"
#include "ui/label.h"

class Clock;
class UIViewCtrlTableTimeZone;

inline constexpr const char* kConvertTimeZoneNotification = "Convert TimeZone";
inline constexpr const char* kShowButtonNowNotification = "Show button now";
// How many clocks have converted since the last "Show button now".
extern int ClockConversionCount;
// The number of dial designs; they are numbered from 1.
inline constexpr int kClockDesignCount = 6;

// What a clock asks of the page that holds it.
class UIClockDelegate {
public:
    virtual ~UIClockDelegate() = default;
    virtual void showPickerDate(Clock& clock) = 0;
    virtual void showPickerTimer(Clock& clock) = 0;
    virtual void hidePicker() = 0;
    // The clock's position in the page's list; -1 when it is not there.
    virtual int positionOfClock(const Clock& clock) const = 0;
};

// What the city chooser tells the clock whose city it changes.
class UICtrlTableTimeZoneDelegate {
public:
    virtual ~UICtrlTableTimeZoneDelegate() = default;
    // `index` is the picked city's position in the city table.
    virtual void selectedIndexTimeZone(int index) { (void)index; }
};

// Hand angles in radians, clockwise from 3 o'clock (screen y points down).
struct HandAngles {
    double hour = 0, minute = 0, second = 0;
};

class Clock : public ui::View, public UICtrlTableTimeZoneDelegate {
public:
    // The dial's centre on the two row heights, and its hour ring.
    static constexpr double kRowHeight = 183;
    static constexpr double kTallRowHeight = 227;
    static constexpr double kRadius = 55;
    static constexpr double kHandExcess = 21.5;
    // The name label's width; longer names take two lines.
    static constexpr double kNameWidth = 115;

    // A clock for that city key, showing the present and ticking. A key the
    // table lacks gives the table's first city.
    Clock(const ui::Rect& frame, const std::string& cityKey, int design);
    ~Clock() override;

    void setDelegate(UIClockDelegate* delegate) { delegate_ = delegate; }
    UIClockDelegate* delegate() const { return delegate_; }

    // ---- the city and its zone ----
    int _indexSelectTimeZone = 0;
    // The zone id, or the offset in seconds for a city without daylight
    // saving; getStateDaylightSaving tells which.
    foundation::Value getTimeZoneName() const;
    bool getStateDaylightSaving() const;
    foundation::TimeZone zone() const;
    // The text after the last "-" of that city, with its leading space.
    std::string getCityName(int index) const;
    // The clock's instant read in its own zone (a zone-shifted date).
    foundation::Date shownDate() const { return _DateTime.getDateForTimeZone(zone()); }
    // The point in time the clock shows. Kept while the clock ticks: a wall
    // time read twice when the clocks go back names two instants.
    foundation::Date shownInstant() const;

    // ---- ticking ----
    void startClockUpdates();
    // The city's name and the weekday said again in the language in force.
    void updateLanguage();
    void stopClockUpdates();
    bool isTicking() const { return timer_ != 0; }
    // The timer's fire: moves on by the whole seconds since the last tick.
    void updateTime();
    // Moves the instant on by `seconds` and shows its time in the clock's zone.
    void setDateTime(int seconds);

    // ---- settings ----
    void convertFromDateSystem();
    void updateInfoDateTime(foundation::Date shifted);
    void updateInfoTimer(foundation::Date shifted);
    void convertTime(const Clock& poster);
    // Shows the instant `other` shows, read in this clock's zone, and ticks on.
    void takeInstantOf(const Clock& other);
    void selectedIndexTimeZone(int index) override;
    void onClickTimeZone();
    // The clock leaves the page: it stops ticking and converting.
    void endConversions();

    // ---- the dial ----
    static HandAngles radianFromTimeWithHour(double hour, double minute, double second);
    void setOffsetRadian();
    void drawClock();
    int dialDesign() const { return _indexClockBackground; }
    // Shows the dial and hands of design 1-6.
    void setDialDesign(int design);
    static double radianValueFromDegreeValue(double degrees);
    static double degreeValueFromRadianValue(double radians);

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    // The picker and chooser requests of a touch at `p` (own coordinates).
    void touchAt(ui::Point p);

    int mnHour = 0, mnMinute = 0, mnSecond = 0;
    // The time the hands show, "h:mm:ss" on the 24-hour clock.
    std::string accessibilityValue() const override;
    HandAngles angles() const { return {mfRadiansOfHour, mfRadiansOfMinute, mfRadiansOfSecond}; }
    ui::Point centre() const { return mCenterOfClock; }
    DateTimerEngine _DateTime;
    std::shared_ptr<ui::Label> _displayTimeZone, _displayDate, _displayAM;
    std::shared_ptr<ui::ImageView> _backgroundView, mpImgViewHouHand, mpImgViewMinHand, mpImgViewSecHand;
    // The city chooser while it is open from this clock.
    UIViewCtrlTableTimeZone* chooser() const { return m_pChooser.get(); }

private:
    void initSkin();
    void layoutName(const std::string& name);
    void writeDateText(foundation::Date shifted, const foundation::TimeZone& zone);
    void writeTimeText();
    // The engine's date and time from a zone-shifted date, and everything shown.
    void showShifted(foundation::Date shifted, const foundation::TimeZone& zone);
    void handsFromEngine();
    void advanceSeconds(int seconds);

    UIClockDelegate* delegate_ = nullptr;
    std::shared_ptr<const CityTable> table_;
    ui::Point mCenterOfClock;
    double mfRadiansOfHour = 0, mfRadiansOfMinute = 0, mfRadiansOfSecond = 0;
    int isFirstLoadImg = 0;
    bool _bUsingIs24h = false;
    bool _bIsDaylightSaving = false;
    int _indexClockBackground = 1;
    foundation::TimerId timer_ = 0;
    double lastTick_ = 0;
    // The instant shown, while it is known exactly (see shownInstant).
    std::optional<foundation::Date> instant_;
    // The day (days since 1970 of the zone-shifted reading) the date text shows.
    std::int64_t shownDay_ = INT64_MIN;
    foundation::ObserverToken conversions_;
    std::shared_ptr<UIViewCtrlTableTimeZone> m_pChooser;
};
