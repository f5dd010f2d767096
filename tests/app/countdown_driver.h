// The date page's count-down driven as a user drives it, for the date page's
// tests and for the count-down's long run (bench/app): one event written to
// the count-down list, the program started in the event's time zone, the
// event picked in the list at a start instant of the virtual clock, and the
// counter read after a wait. Random cases come from countdown_check.py,
// which then works each span in Python's zoneinfo.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "audio/backend.h"
#include "checker_run.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/event_list_view.h"
#include "datecalc/event_model.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/time_zone.h"
#include "services/local_notification_center.h"
#include "source_tree.h"

class CountDownAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeOrder({{7, true}});
        foundation::createDirectories(foundation::appDataPath());
    }
    void TearDown() override {
        services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
        AppTest::TearDown();
    }
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05) {
            host->advance(std::min(0.05, left));
            host->window().renderFrame();
        }
    }
    // The count-down of one event at `event`, picked in the list at
    // `start` in `zone` (the counter then ticks on whole seconds), after
    // `wait` seconds: its breakdown as the counter shows it, and its hours
    // total. A start of its own each time, so no other event's alarm comes
    // between.
    struct CountDownShown {
        std::string detail, hours;
    };
    CountDownShown countDownAfter(const std::string& zone, double start, double event, double wait) {
        TearDown();
        SetUp();
        foundation::ScopedSystemTimeZone inZone{*foundation::TimeZone::named(zone)};
        EXPECT_TRUE(foundation::writePropertyList(
            EventFilePath(kCounterModeDown),
            foundation::Array{foundation::Dictionary{
                {kEventNameKey, "Change"}, {kEventTimeKey, foundation::Date{event}}, {kEventBackgroundKey, 0}}}));
        launch();
        pager().displayModule(7);
        settle();
        run(0.6);
        UICounterViewCtrl& counters = *pager().dateCalculatorController()->counterPage();
        counters.onFlipView();
        run(1.2);
        if (!counters.listView()) return {"(no list)", ""};
        host->clock()->setWallTime(start);
        tapTableRow(counters.listView()->tableView(), 0);
        CounterEngineView& down = *counters.counter(kCounterModeDown);
        run(start + wait + 0.5 - host->clock()->wallTime());
        CountDownShown shown{down.detailLabel().text(), down.hourLabel().text()};
        quitApp();
        return shown;
    }
    // `count` count-downs made by the checker from `seed`, each read on the
    // page; the checker's report (its branch counts and "checked N
    // disagreed D").
    std::string readAndChecked(long seed, int count) {
        const std::string script = std::string("/usr/bin/python3 ") +
                                   testing_support::SourcePath(ZORVEX_COUNTDOWN_CHECKER);
        std::istringstream made(
            CheckerOutput(script + " generate " + std::to_string(seed) + " " + std::to_string(count)));
        std::vector<std::string> cases;
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) cases.push_back(line);
        if (cases.size() != static_cast<size_t>(count)) return "the checker made no cases: " + made.str();
        foundation::TemporaryFolder folder("zorvex-countdown-class");
        const std::string shownFile = folder.str() + "/shown.txt";
        {
            std::ofstream out(shownFile);
            for (const std::string& given : cases) {
                std::istringstream in(given);
                std::string zoneName;
                double start = 0, event = 0, wait = 0;
                in >> zoneName >> start >> event >> wait;
                out << given << '\t' << countDownAfter(zoneName, start, event, wait).detail << '\n';
            }
        }
        return CheckerOutput(script + " check < " + shownFile);
    }
    foundation::ScopedSystemTimeZone zone{foundation::TimeZone::gmt()};
    std::shared_ptr<audio::NullBackend> sound = std::make_shared<audio::NullBackend>();
    audio::ScopedBackend useSound{sound};
};
