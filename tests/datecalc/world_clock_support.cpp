/*
 * Sets clocks without turning the picker's wheels: the picker is first shown for one clock,
 * because updateInfoDateTime() names no clock itself, and then the page is handed the date.
 */
#include "world_clock_support.h"

#include "foundation/property_list.h"

void WorldClockTest::SetUp() {
    DateModuleTest::SetUp();
    ClockConversionCount = 0;
    RandomClockSkin = true;
    ClockSkinIndex = 5;
}

void WorldClockTest::openWorldClock(ui::ScreenHeight height, double scale) {
    start(height, scale);
    selectTab(ZRDateCalculatorController::kTabWorldClock);
    ASSERT_TRUE(page().isViewLoaded());
}

foundation::Date WorldClockTest::wall(int y, int m, int d, int hour, int minute, int second) {
    foundation::DateComponents c;
    c.year = y, c.month = m, c.day = d, c.hour = hour, c.minute = minute, c.second = second;
    // Reading the fields as GMT leaves them unshifted: wall(2024, 5, 10, 8) is 08:00 GMT, whatever
    // the city.
    return *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c);
}

void WorldClockTest::pickDate(size_t i, foundation::Date wallClock) {
    page().showPickerDate(clock(i));
    page().updateInfoDateTime(wallClock);
}

void WorldClockTest::pickTime(size_t i, foundation::Date wallClock) {
    page().showPickerTimer(clock(i));
    page().updateInfoDateTime(wallClock);
}

std::vector<std::string> WorldClockTest::storedKeys() {
    std::vector<std::string> keys;
    // A list that can't be read gives no keys, just as an empty one does.
    if (auto stored = foundation::readArray(WorldClockFilePath()))
        for (const auto& k : *stored) keys.push_back(k.toString());
    return keys;
}
