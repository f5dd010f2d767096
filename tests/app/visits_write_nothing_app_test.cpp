// A visit or a start that changes nothing writes nothing: no file of the
// home is written, not even with the bytes it holds (a write at each visit
// wears the disk and races a second window's changes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "datecalc/event_model.h"
#include "foundation/background_saves.h"
#include "foundation/property_list.h"
#include "foundation/user_defaults.h"
#include "home_files.h"
#include "screens/formula_controller.h"
#include "services/local_notification_center.h"
#include "shell/module_catalogue.h"

namespace {

class VisitsWriteNothingAppTest : public RealPagesAppTest {
protected:
    // The home as the disk holds it once the worker has written.
    home_files::HomeFiles filesNow() {
        foundation::finishBackgroundSaves();
        return home_files::of(home.path());
    }
};

}  // namespace

// Mended: the TVM, mortgage and loan forms opened and left by Back, Escape
// or Alt+Left without a change created Documents/zorvex-finance-tvm.dat
// (-mortcalc, -loancalc) holding the defaults. What a form shows as it
// opens counts as kept.
TEST_F(VisitsWriteNothingAppTest, AFinanceFormLeftUnchangedWritesNothing) {
    const char* const forms[] = {"TVM", "MORT", "LOAN"};
    const std::vector<std::string> ways[] = {{"press Back"}, {"key Escape"}, {"key Alt+Left"}};
    bool first = true;
    for (const char* form : forms) {
        for (const std::vector<std::string>& way : ways) {
            SCOPED_TRACE(std::string(form) + ", left by " + way.front());
            if (!first) startOverInAnEmptyHome();
            first = false;
            launchOnlyOn(kModuleFinance);
            quitApp();  // a home a start has used
            launch();
            showModule(kModuleFinance);
            const home_files::HomeFiles before = filesNow();
            runScriptLines({std::string("press ") + form}, 0.5);
            host->finishAnimations();
            runScriptLines(way, 0.5);
            host->finishAnimations();
            host->advance(0.5);
            EXPECT_EQ(home_files::changed(before, filesNow()), "");
            quitApp();
            EXPECT_EQ(home_files::changed(before, filesNow()), "") << "after the quit";
        }
    }
}

// Mended: every start on the Date & Time page wrote
// Library/AppData/LocalNotifications.plist again, the count-down events'
// alarms scheduled afresh under new random identifiers. An alarm already
// scheduled as the events want it stays as it is.
TEST_F(VisitsWriteNothingAppTest, AStartOnTheDatePageWritesNothing) {
    // Two events ahead of the virtual clock's start, one behind it.
    foundation::createDirectories(foundation::appDataPath());
    const double now = wallStart;
    ASSERT_TRUE(foundation::writePropertyList(
        EventFilePath(kCounterModeDown),
        foundation::Array{
            foundation::Dictionary{{kEventNameKey, "Launch"}, {kEventTimeKey, foundation::Date{now + 10 * 86400}},
                                   {kEventBackgroundKey, 0}},
            foundation::Dictionary{{kEventNameKey, "Landing"}, {kEventTimeKey, foundation::Date{now + 40 * 86400}},
                                   {kEventBackgroundKey, 0}},
            foundation::Dictionary{{kEventNameKey, "Lift-off"}, {kEventTimeKey, foundation::Date{now - 86400}},
                                   {kEventBackgroundKey, 0}}}));
    launchOnlyOn(kModuleDateTime);
    host->advance(1.0);
    quitApp();
    ASSERT_EQ(services::LocalNotificationCenter::shared().scheduledLocalNotifications().size(), 2u)
        << "the events' alarms are not scheduled";
    const home_files::HomeFiles before = filesNow();
    ASSERT_TRUE(before.contains("Library/AppData/LocalNotifications.plist"));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        TearDown();
        SetUp();
        launch();  // on the page the last start left
        showModule(kModuleDateTime);
        host->advance(1.0);
        EXPECT_EQ(services::LocalNotificationCenter::shared().scheduledLocalNotifications().size(), 2u);
        quitApp();
        EXPECT_EQ(home_files::changed(before, filesNow()), "");
    }
}

// Mended: a start after the formula page was left on its calculate tab
// wrote Library/Preferences/zorvex.plist: the calculate tab is never shown
// again by a start (it would show an empty page), and the start wrote the
// formulas tab it shows over the stored one. A start reads the stored tab
// and writes nothing; a tab the user then chooses is written.
TEST_F(VisitsWriteNothingAppTest, AStartAfterTheCalculateTabWritesNothing) {
    launchOnlyOn(kModuleFormula);
    openFormulaFoundBy("Ohm");
    host->finishAnimations();
    quitApp();
    const home_files::HomeFiles before = filesNow();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        TearDown();
        SetUp();
        launch();  // on the page the last start left
        showModule(kModuleFormula);
        ASSERT_EQ(pager().formulaController()->mode(), kFormulaTabFormulas);
        quitApp();
        EXPECT_EQ(home_files::changed(before, filesNow()), "");
    }
    launch();
    showModule(kModuleFormula);
    ASSERT_TRUE(tapLabelled("Fav"));
    quitApp();
    EXPECT_EQ(foundation::UserDefaults::standard().string(kFormulaLastTabKey), "favorites");
}

// Mended: the date page's timers and stopwatch, opened from its More tab
// and left (by its More, Escape or Alt+Left, or by a close of the window
// over them) without a change, wrote Library/AppData/countdown.dat and
// stopWatch.dat holding what they showed at opening, and dateCalcMore.dat
// naming the page last open, which only a switch-off within the run reads
// back; a stopped stopwatch took a new time stamp at each save. A start
// and a quit with no visit write nothing either.
TEST_F(VisitsWriteNothingAppTest, TheTimersAndTheStopwatchVisitedWithoutAChangeWriteNothing) {
    const char* const pages[] = {"Timer", "Stopwatch"};
    const std::vector<std::string> ways[] = {{"press More"}, {"key Escape"}, {"key Alt+Left"}, {}};
    // On a home a start used, and on one where the stopwatch was run and
    // stopped and a timer added (their files hold the user's values).
    for (const bool used : {false, true}) {
        for (const char* page : pages) {
            for (const std::vector<std::string>& way : ways) {
                SCOPED_TRACE(std::string(used ? "used, " : "") + page + ", left by " +
                             (way.empty() ? "the close" : way.front()));
                startOverInAnEmptyHome();
                launchOnlyOn(kModuleDateTime);
                // The More tab chosen once (its number is kept).
                runScriptLines({"press More"}, 0.5);
                if (used) {
                    runScriptLines({"press Stopwatch", "press Start", "wait 2", "press Stop", "press More",
                                    "press Timer", "press Add", "press Save", "press More"},
                                   0.5);
                    host->finishAnimations();
                }
                quitApp();
                const home_files::HomeFiles before = filesNow();
                launch();
                showModule(kModuleDateTime);
                quitApp();
                ASSERT_EQ(home_files::changed(before, filesNow()), "") << "a start and a quit";
                launch();
                showModule(kModuleDateTime);
                runScriptLines({"press More", std::string("press ") + page}, 0.5);
                host->finishAnimations();
                runScriptLines(way, 0.5);
                host->finishAnimations();
                host->advance(1.0);
                quitApp();
                EXPECT_EQ(home_files::changed(before, filesNow()), "");
            }
        }
    }
}
