// What the user typed, chose or opened survives a change of language: on
// every page something is typed or chosen, the language is switched by taps
// (Settings, Language, Deutsch) and switched back, and every page shows what
// it showed before (the screen's own dump before the switch is the
// expectation), then gives the result a hand computation gives.
#include "language_round_trip.h"

using language_round_trip::LanguageRoundTripAppTest;

// Mended: the language change made every module's controller again, so the
// Basic page's 12+3 was lost and "=" gave 3.
TEST_F(LanguageRoundTripAppTest, BasicKeepsTwelvePlusThreeThroughASwitchToGerman) {
    writeAllModulesOn();
    chooseLanguageBeforeLaunch("English");
    launch();
    showModule(kModuleBasic);
    runScriptLines({"type 12+3"});
    switchLanguageByTaps("Settings", "English", "Deutsch");
    if (HasFatalFailure()) return;
    showModule(kModuleBasic);
    runScriptLines({"key Return"});
    const std::string dump = dumpText();
    // 12 + 3 = 15.
    EXPECT_NE(dump.find("\"15"), std::string::npos) << dump;
}

// Every page's typed and chosen state, open screen and position are as
// before after English, Deutsch, English; "=" then gives the hand-worked
// results.
TEST_F(LanguageRoundTripAppTest, EveryPageShowsTheSameAfterASwitchToGermanAndBack) {
    writeAllModulesOn();
    chooseLanguageBeforeLaunch("English");
    launch();
    walkJourneys();
    if (HasFatalFailure()) return;
    const std::map<int, std::string> before = dumpOfEveryPage();
    switchLanguageByTaps("Settings", "English", "Deutsch");
    if (HasFatalFailure()) return;
    switchLanguageByTaps("Einstellungen", "Deutsch", "English");
    if (HasFatalFailure()) return;
    expectSamePages(before, "after Deutsch and back");
    expectResults();
}
