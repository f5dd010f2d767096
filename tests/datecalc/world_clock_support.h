// The world clock tab on the headless host: the date module started, the
// world clock tab selected, and zone-shifted dates (a city's wall clock read
// as GMT), which is what the picker hands to a clock.
#pragma once

#include "date_test_support.h"
#include "datecalc/clock_view.h"
#include "datecalc/world_clock_page.h"

class WorldClockTest : public DateModuleTest {
protected:
    void SetUp() override;
    void openWorldClock(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1);
    UIWorldClockViewController& page() { return *controller->worldClockPage(); }
    Clock& clock(size_t i) { return *page().clocks().at(i); }
    // A wall-clock reading as the picker reports it for a city.
    static foundation::Date wall(int y, int m, int d, int hour = 0, int minute = 0, int second = 0);
    // The picker's date or time for clock `i`, as the module hands it on.
    void pickDate(size_t i, foundation::Date wallClock);
    void pickTime(size_t i, foundation::Date wallClock);
    static std::vector<std::string> storedKeys();
};
