// The countdown timer list and the stopwatch counters without views: damaged
// files, catch-up after time away, counting down by whole seconds, moves,
// the alarms handed over, and the stopwatch's carries and laps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "datecalc/countdown_timers.h"
#include "datecalc/stopwatch_model.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"

using foundation::Array;
using foundation::Date;
using foundation::Dictionary;

namespace {

// Checks the rules of the countdown timer list and the stopwatch model by calling them directly,
// with the current moment passed in as a fixed date. The list tests write a property list into a
// temporary home, load it, change it and compare times, running flags and order; one saves it
// again and reads the file back. The stopwatch tests feed hundredths of a second into the counters
// and compare the text they give. Saved stamps are offsets from kNow, the moment of loading in the
// list tests.
constexpr double kNow = 1715335200.0;

// Builds a stored timer without an id, so load has to give it one. Without savedAt the stamp key
// is left out, and load then takes no time off: the unstamped timer below stays at 80.
Dictionary Timer(const std::string& name, int h, int m, int s, bool running, int remaining,
                 std::optional<double> savedAt = std::nullopt) {
    Dictionary t{{kTimerNameKey, name},       {kTimerHourKey, h},          {kTimerMinuteKey, m},
                 {kTimerSecondKey, s},        {kTimerSoundKey, "alarm-01.aiff"}, {kTimerRunningKey, running},
                 {kTimerRemainingKey, remaining}};
    if (savedAt) t.set(kTimerSavedAtKey, Date{*savedAt});
    return t;
}

class TimerListTest : public ::testing::Test {
protected:
    void write(const Array& timers, Dictionary extra = Dictionary()) {
        extra.set(kTimerListKey, timers);
        ASSERT_TRUE(foundation::createDirectories(CountdownFilePath().parent_path()));
        ASSERT_TRUE(foundation::writePropertyList(CountdownFilePath(), extra));
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.at(static_cast<int>(i))->getString(kTimerNameKey));
        return out;
    }
    int remaining(int row) { return static_cast<int>(list.at(row)->getInt(kTimerRemainingKey)); }
    bool running(int row) { return list.at(row)->getBool(kTimerRunningKey); }

    // Members are built in this order and destroyed in reverse: the folder has to exist before its
    // path becomes the home, and the home has to stay in place as long as the list lives.
    foundation::TemporaryFolder home{"zorvex-timers"};
    foundation::ScopedHomeRoot useHome{home.path()};
    CountdownTimerList list;
};

TEST_F(TimerListTest, DamagedValuesAreBroughtIntoRangeAndEveryTimerGetsAnId) {
    // Hours end at 23, minutes and seconds at 59, and negatives become 0. The time left is then
    // held to the corrected duration: 999999 becomes 23 * 3600 + 59 = 82859.
    write(Array{Timer("hours", 99, -5, 75, false, 999999), Timer("negative", 0, 1, 0, false, -20),
                Timer("fine", 1, 2, 3, false, 100)});
    list.load(Date{kNow});
    ASSERT_EQ(list.size(), 3u);
    const struct {
        int row, hour, minute, second, remaining;
    } cases[] = {{0, 23, 0, 59, 23 * 3600 + 59}, {1, 0, 1, 0, 0}, {2, 1, 2, 3, 100}};
    for (const auto& c : cases) {
        const Dictionary& t = *list.at(c.row);
        EXPECT_EQ(t.getInt(kTimerHourKey), c.hour) << c.row;
        EXPECT_EQ(t.getInt(kTimerMinuteKey), c.minute) << c.row;
        EXPECT_EQ(t.getInt(kTimerSecondKey), c.second) << c.row;
        EXPECT_EQ(t.getInt(kTimerRemainingKey), c.remaining) << c.row;
        EXPECT_FALSE(t.getString(kTimerIdKey).empty()) << c.row;
    }
    EXPECT_NE(list.at(0)->getString(kTimerIdKey), list.at(1)->getString(kTimerIdKey));
}

// Mended: an element that is no timer was passed over and the list written
// without it. A list the page cannot use whole is kept aside as it was, and
// the page starts with no timers.
TEST_F(TimerListTest, AListWithAnElementThatIsNoTimerIsKeptAsideWhole) {
    write(Array{Timer("fine", 1, 2, 3, false, 100), "not a timer"});
    // Read before load, since load sets the damaged file aside; the comparison needs the bytes as
    // they were written.
    const auto bytes = foundation::readFileBytes(CountdownFilePath());
    list.load(Date{kNow});
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(foundation::readFileBytes(CountdownFilePath().string() + ".damaged"), bytes);
}

TEST_F(TimerListTest, AMissingOrDamagedFileGivesAnEmptyList) {
    list.load(Date{kNow});
    EXPECT_EQ(list.size(), 0u);
    ASSERT_TRUE(foundation::createDirectories(CountdownFilePath().parent_path()));
    ASSERT_TRUE(foundation::writeFileAtomically(CountdownFilePath(), std::string_view("<plist><dict><key>arr")));
    list.load(Date{kNow});
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(TimerListTest, CatchUpDropsFractionsAndLeavesARunOutTimerRunningAtZero) {
    // 2.7 s away leave 97.3 of 100 s, kept as 97. 60 s less 90 would be -30 and is held at 0. The
    // stamp of a paused timer takes nothing off.
    write(Array{Timer("fraction", 0, 5, 0, true, 100, kNow - 2.7), Timer("ran out", 0, 2, 0, true, 60, kNow - 90),
                Timer("paused", 0, 5, 0, false, 100, kNow - 50), Timer("unstamped", 0, 5, 0, true, 80)});
    list.load(Date{kNow});
    EXPECT_EQ(remaining(0), 97);
    EXPECT_EQ(remaining(1), 0);
    EXPECT_TRUE(running(1));
    EXPECT_EQ(remaining(2), 100);
    EXPECT_EQ(remaining(3), 80);
    // The timer at zero is among the three: load empties it but does not stop it.
    EXPECT_EQ(list.runningCount(), 3);
}

TEST_F(TimerListTest, CountingDownStopsATimerAtZeroAndCountsItThatPass) {
    list.load(Date{kNow});
    // Neither timer brings a time left, so it has to come from the duration: 5 s and 60 s.
    list.add(Dictionary{{kTimerNameKey, "five"}, {kTimerSecondKey, 5}});
    list.add(Dictionary{{kTimerNameKey, "long"}, {kTimerMinuteKey, 1}});
    list.setRunning(0, true);
    list.setRunning(1, true);
    for (int tick = 1; tick <= 4; ++tick) EXPECT_TRUE(list.countDown(1).empty()) << tick;
    // Both timers run when this pass begins, so both count, though the first one stops in it.
    int counted = 0;
    EXPECT_EQ(list.countDown(1, &counted), std::vector<int>{0});
    EXPECT_EQ(counted, 2);
    EXPECT_FALSE(running(0));
    EXPECT_EQ(remaining(1), 55);
    // Seconds the loop fell behind on count all at once, never below zero.
    EXPECT_EQ(list.countDown(70), std::vector<int>{1});
    EXPECT_EQ(remaining(1), 0);
}

TEST_F(TimerListTest, StartingRestartsARunOutTimerAndContinuesAPausedOne) {
    write(Array{Timer("ran out", 0, 1, 30, false, 0), Timer("paused", 0, 1, 30, false, 40)});
    list.load(Date{kNow});
    // Starting looks at the time left: 0 is refilled to 1:30 = 90 s, while 40 s are kept. reset
    // and edit below refill a timer that still has time and leave its running flag alone.
    list.setRunning(0, true);
    list.setRunning(1, true);
    EXPECT_EQ(remaining(0), 90);
    EXPECT_EQ(remaining(1), 40);
    list.reset(1);
    EXPECT_EQ(remaining(1), 90);
    EXPECT_TRUE(running(1));
    list.edit(1, Dictionary{{kTimerNameKey, "edited"}, {kTimerHourKey, 1}, {kTimerMinuteKey, 0}, {kTimerSecondKey, 0},
                            {kTimerSoundKey, ""}});
    EXPECT_EQ(remaining(1), 3600);
    EXPECT_TRUE(running(1));
}

TEST_F(TimerListTest, MovingARowTakesItOutAndPutsItBack) {
    // The target is the row after the timer has been taken out: moving A from 0 to 2 leaves B, C,
    // and A goes in behind them. Row 7 does not exist, so that move changes nothing.
    write(Array{Timer("A", 0, 1, 0, false, 60), Timer("B", 0, 1, 0, false, 60), Timer("C", 0, 1, 0, false, 60)});
    const struct {
        int from, to;
        std::vector<std::string> after;
    } cases[] = {{0, 2, {"B", "C", "A"}}, {2, 0, {"C", "A", "B"}}, {1, 1, {"A", "B", "C"}}, {0, 7, {"A", "B", "C"}}};
    for (const auto& c : cases) {
        // Loading again brings back A, B, C for the next case, as move changes the list in memory
        // and not the file.
        list.load(Date{kNow});
        list.move(c.from, c.to);
        EXPECT_EQ(names(), c.after) << c.from << " to " << c.to;
    }
}

TEST_F(TimerListTest, RunningTimersHandOverOneAlarmEachAndOtherKeysSurvive) {
    // Alarms go to timers that run and have time left, here A and C. B is stopped, and the last
    // one is at 0. Each alarm is due at the stamp plus the time left, for C 5 + 30 = 35 s after
    // kNow.
    write(Array{Timer("A", 0, 2, 0, true, 100), Timer("B", 0, 2, 0, false, 100), Timer("C", 0, 2, 0, true, 30),
                Timer("rung", 0, 2, 0, true, 0)},
          Dictionary{{"owner", "kept"}});
    list.load(Date{kNow});
    const auto alarms = list.stampRunning(Date{kNow + 5});
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(alarms[0].userInfo.getInt(kTimerIndexKey, -1), 0);
    EXPECT_EQ(alarms[1].userInfo.getInt(kTimerIndexKey, -1), 2);
    EXPECT_EQ(alarms[1].userInfo.getString(kTimerIdKey), list.at(2)->getString(kTimerIdKey));
    EXPECT_EQ(alarms[1].fireDate, (Date{kNow + 35}));
    EXPECT_EQ(alarms[0].name, "A");
    EXPECT_EQ(alarms[0].sound, "alarm-01.aiff");
    EXPECT_FALSE(list.at(1)->contains(kTimerSavedAtKey));
    ASSERT_TRUE(list.save());
    auto stored = foundation::readDictionary(CountdownFilePath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getString("owner"), "kept");
    EXPECT_EQ(*stored->getArray(kTimerListKey)->at(2).asDictionary()->get(kTimerSavedAtKey).asDate(), (Date{kNow + 5}));
}

TEST_F(TimerListTest, AnAlarmFindsItsTimerByIdElseByARunningRow) {
    write(Array{Timer("A", 0, 2, 0, true, 100), Timer("B", 0, 2, 0, true, 100), Timer("C", 0, 2, 0, false, 100)});
    list.load(Date{kNow});
    const std::string idOfA = list.at(0)->getString(kTimerIdKey);
    const std::string idOfC = list.at(2)->getString(kTimerIdKey);
    list.move(0, 2);  // B, C, A
    const struct {
        const char* why;
        int row;
        std::string id;
        int found;
    } cases[] = {
        {"unknown id", 0, "no such timer", -1},
        {"row outside the list", 9, "", -1},
        {"a stopped timer's row", 1, "", -1},
        {"a timer stopped since the save, by id", 1, idOfC, -1},
        {"moved timer by id", 0, idOfA, 2},
        {"running row without id", 0, "", 0},
    };
    // The cases share one list, so the failing ones come first and must change nothing. A matching
    // id decides over the row: A is found in row 2 though row 0 is given. An unknown id does not
    // fall back to the row, even though B runs in row 0.
    for (const auto& c : cases) EXPECT_EQ(list.finishByAlarm(c.row, c.id), c.found) << c.why;
    EXPECT_EQ(remaining(2), 0);
    EXPECT_FALSE(running(2));
    EXPECT_EQ(remaining(1), 100);
}

// ---------------------------------------------------------------- the stopwatch

TEST(StopwatchTimeTest, ReadsAndCarries) {
    // Counts are in hundredths. 5995 + 10 = 6005 carries through the seconds into the minutes as
    // 01:00.05. Minutes go on past 59 without turning into hours, and 50 - 80 stops at zero.
    const struct {
        std::int64_t start, added;
        const char* text;
    } cases[] = {
        {0, 0, "00:00.00"},    {0, 100, "00:01.00"},        {0, 6000, "01:00.00"},
        {0, 6530, "01:05.30"}, {5995, 10, "01:00.05"},      {0, 600000, "100:00.00"},
        {50, -80, "00:00.00"},
    };
    for (const auto& c : cases) {
        StopwatchTime t;
        t.add(c.start);
        t.add(c.added);
        EXPECT_EQ(t.text(), c.text) << c.start << " + " << c.added;
    }
}

TEST(StopwatchModelTest, LapsStartTheLapTimeAndGoOnTop) {
    StopwatchModel watch;
    watch.advance(2010);
    // The lap counter stays idle until the first lap is taken. From then on both run: 2010 + 2510
    // = 4520 for the lap, 6530 for the total.
    EXPECT_EQ(watch.lap.text(), "00:00.00");
    watch.takeLap();
    watch.advance(2010);
    watch.advance(2510);
    EXPECT_EQ(watch.total.text(), "01:05.30");
    EXPECT_EQ(watch.lap.text(), "00:45.20");
    watch.takeLap();
    ASSERT_EQ(watch.laps.size(), 2u);
    const Dictionary& newest = *watch.laps.at(0).asDictionary();
    EXPECT_EQ(newest.getInt(kLapIndexKey), 1);
    EXPECT_EQ(newest.getString(kLapTotalKey), "01:05.30");
    EXPECT_EQ(newest.getString(kLapOwnKey), "00:45.20");
    const Dictionary& first = *watch.laps.at(1).asDictionary();
    EXPECT_EQ(first.getString(kLapTotalKey), "00:20.10");
    EXPECT_EQ(first.getString(kLapOwnKey), "00:20.10");
    EXPECT_EQ(watch.lap.text(), "00:00.00");
    watch.reset();
    EXPECT_TRUE(watch.laps.empty());
    EXPECT_EQ(watch.total.text(), "00:00.00");
}

TEST(StopwatchModelTest, ARunningStopwatchCatchesUpOnBothTimes) {
    // The file keeps whole seconds: a stamp between two seconds must still
    // give back exactly the time away.
    const struct {
        bool running;
        double savedAt, away;
        const char* total;
        const char* lap;
    } cases[] = {
        {true, 0, 30, "01:29.95", "00:40.00"},
        {false, 0, 30, "00:59.95", "00:10.00"},
        {true, 0, 0.1, "01:00.05", "00:10.10"},
        {true, 0.37, 30, "01:29.95", "00:40.00"},
    };
    for (const auto& c : cases) {
        StopwatchModel saved;
        saved.running = c.running;
        // 59.95 s of total and 10 s of lap. 30 s away while running add 3000 hundredths to each,
        // giving 8995 = 01:29.95 and 4000 = 00:40.00.
        saved.total.add(5995);
        saved.lap.add(1000);
        Dictionary file;
        saved.store(file, Date{kNow + c.savedAt});
        // The state goes through XML text and back, since that is where the fraction of the stamp
        // is lost.
        const auto bytes = foundation::serializePropertyList(file, foundation::PlistFormat::Xml);
        ASSERT_TRUE(bytes);
        auto reread = foundation::parsePropertyList(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(reread && reread->asDictionary());
        StopwatchModel read;
        read.restore(*reread->asDictionary(), Date{kNow + c.savedAt + c.away});
        EXPECT_EQ(read.total.text(), c.total) << c.savedAt << " + " << c.away;
        EXPECT_EQ(read.lap.text(), c.lap) << c.savedAt << " + " << c.away;
        EXPECT_EQ(read.running, c.running);
    }
}

TEST(StopwatchModelTest, AResumedStopwatchWithoutLapsTimesItsFirstLapFromZero) {
    // 32.65 s run, the lap time idle until the stopwatch shows again.
    StopwatchModel first;
    first.running = true;
    first.total.add(3265);
    first.resumeLapTime();
    first.takeLap();
    EXPECT_EQ(first.laps.at(0).asDictionary()->getString(kLapOwnKey), "00:32.65");
    // With a lap taken the running lap keeps its own time.
    StopwatchModel later;
    later.running = true;
    later.total.add(5000);
    later.takeLap();
    // The lap just taken set the lap time back to 0, so it holds 7.00 here while the total is
    // 57.00; resuming must not copy the total over it.
    later.advance(700);
    later.resumeLapTime();
    later.takeLap();
    EXPECT_EQ(later.laps.at(0).asDictionary()->getString(kLapOwnKey), "00:07.00");
}

TEST(StopwatchModelTest, DamagedCountersAreCarriedIntoRange) {
    StopwatchModel read;
    // Each counter carries into the next: 250 hundredths are 2.50 s, and with 75 s and one minute
    // that makes 137.50 s, or 02:17.50. A negative counter becomes 0, and a number where the laps
    // belong gives no laps.
    read.restore(Dictionary{{"Minute", 1}, {"Seconds", 75}, {"Milisecond", 250}, {"DIFSeconds", -4}, {"arrayTimer", 3}},
                 Date{kNow});
    EXPECT_EQ(read.total.text(), "02:17.50");
    EXPECT_EQ(read.lap.text(), "00:00.00");
    EXPECT_TRUE(read.laps.empty());
}

// A running stopwatch whose saved stamp is no number (NaN or infinite, as a
// damaged stopWatch.dat may hold) gains nothing: its times stay as stored.
TEST(StopwatchModelTest, AStampThatIsNoNumberAddsNothing) {
    // Turning such a value into an integer is undefined in C++, and NaN compares false both with
    // less and with greater, so an ordinary range check on the time away may not catch it.
    for (const double stamp : {std::nan(""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(stamp);
        StopwatchModel read;
        read.restore(Dictionary{{"Minute", 1}, {"Seconds", 2}, {"Milisecond", 3}, {"timerRunning", true},
                                {"DateTimeSave", Date{stamp}}},
                     Date{kNow});
        EXPECT_EQ(read.total.text(), "01:02.03");
    }
}

}  // namespace
