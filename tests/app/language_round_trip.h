// The language round trip's journeys and checks, shared by the switch made
// by taps and the newer pack set that arrives from a server: on every page
// something is typed or chosen; the screen's own dump before the change is
// the expectation, and "=" then gives the result a hand computation gives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "library/module_state.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"

namespace language_round_trip {

// One page's journey: script lines as the window gives them ("type 12+3",
// "key Return"; "label NAME" taps what the dump names NAME), what finishes
// the work (its "="), and a text the page shows then, worked out by hand.
struct Journey {
    int module;
    std::vector<std::string> steps;
    std::vector<std::string> finish;
    std::string result;
};

// 12 + 3 = 15; x^2 - 3x + 2 = (x - 1)(x - 2) has the roots 1 and 2; the
// tip on 123.45 at the first start's 10 % is 12.345, shown 12.35, which
// makes the total 123.45 + 12.35 = 135.80.
inline const std::vector<Journey>& journeys() {
    static const std::vector<Journey> table = {
        {kModuleScientific, {"type 12+3"}, {"key Return"}, "= 15"},
        {kModuleBasic, {"type 12+3"}, {"key Return"}, "15"},
        {kModuleBaseConversion, {"type 12+3"}, {"key Return"}, "= 15"},
        {kModuleStatistics, {"type 12+3"}, {"key Return"}, "= 15"},
        {kModuleFinance, {"type 12+3"}, {"key Return"}, "= 15"},
        {kModuleEquationSolver, {"type 1 -3 2"}, {"key Return"}, "2"},
        {kModuleGraph, {"type sin(x)"}, {}, "sin(x)"},
        {kModuleTip, {"type 123.45"}, {}, "135.80"},
        {kModuleFormula, {}, {}, ""},
        {kModuleDateTime, {"label Add/Sub", "type 5"}, {}, ""},
        {kModulePeriodicTable, {"label Number"}, {}, ""},
        {kModuleBiorhythm, {"label Profile"}, {}, ""},
        {kModuleUnitConverter, {"label Angle", "label mrad Milliradian", "label Done", "type 7"}, {}, ""},
    };
    return table;
}

// What a dump says is shown: a hidden view's line and the lines of what
// it holds (indented deeper) are left out.
inline std::string shownPart(const std::string& dump) {
    std::istringstream in(dump);
    std::string out;
    size_t hiddenDepth = std::string::npos;
    for (std::string line; std::getline(in, line);) {
        const size_t depth = line.find_first_not_of(' ');
        if (hiddenDepth != std::string::npos && depth > hiddenDepth) continue;
        hiddenDepth = std::string::npos;
        if (const size_t frameEnd = line.find(')'); frameEnd != std::string::npos &&
                                                    line.compare(frameEnd, 8, ") hidden") == 0) {
            hiddenDepth = depth;
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// The date page's clocks and counters run on while the test goes on: its
// figures are masked.
inline std::string withoutClocks(int module, const std::string& dump) {
    if (module != kModuleDateTime) return dump;
    static const std::regex figures(R"(\d+)");
    return std::regex_replace(dump, figures, "#");
}

// The lines that differ, for the failure message.
inline std::string differences(const std::string& before, const std::string& after) {
    std::vector<std::string> a, b;
    std::istringstream ia(before), ib(after);
    for (std::string line; std::getline(ia, line);) a.push_back(line);
    for (std::string line; std::getline(ib, line);) b.push_back(line);
    std::string out;
    const size_t n = std::max(a.size(), b.size());
    int shown = 0;
    for (size_t i = 0; i < n && shown < 12; ++i) {
        const std::string& x = i < a.size() ? a[i] : std::string("(none)");
        const std::string& y = i < b.size() ? b[i] : std::string("(none)");
        if (x == y) continue;
        out += "\n  before: " + x + "\n  after:  " + y;
        ++shown;
    }
    return out;
}

class LanguageRoundTripAppTest : public RealPagesAppTest {
protected:
    void TearDown() override {
        RealPagesAppTest::TearDown();
        resetFormulaModuleState();
    }

    void runSteps(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step.starts_with("label ")) {
                ASSERT_TRUE(tapLabelled(step.substr(6))) << step << "\n" << dumpText();
                settle();
            } else {
                runScriptLines({step});
            }
        }
        settle();
    }

    // Each page's journey walked, the formula page with Ohm's law open and
    // 12 typed into its first parameter.
    void walkJourneys() {
        for (const Journey& journey : journeys()) {
            if (journey.module == kModuleFormula) {
                openFormulaFoundBy("Ohm");
                runScriptLines({"type 12"});
                settle();
                continue;
            }
            showModule(journey.module);
            runSteps(journey.steps);
            if (HasFatalFailure()) return;
        }
    }

    std::map<int, std::string> dumpOfEveryPage() {
        std::map<int, std::string> dumps;
        for (const Journey& journey : journeys()) {
            showModule(journey.module);
            host->finishAnimations();
            // Laid out and drawn as frames do; what a drawing sets going
            // (the biorhythm chart's figures) has run.
            host->snapshot();
            host->advance(0.6);
            host->snapshot();
            dumps[journey.module] = withoutClocks(journey.module, shownPart(dumpText()));
        }
        return dumps;
    }

    void expectSamePages(const std::map<int, std::string>& before, const std::string& when) {
        const std::map<int, std::string> after = dumpOfEveryPage();
        for (const auto& [module, dump] : before)
            EXPECT_TRUE(dump == after.at(module)) << ModuleName(module) << " " << when << ":" << differences(dump, after.at(module));
    }

    void expectResults() {
        for (const Journey& journey : journeys()) {
            if (journey.result.empty()) continue;
            showModule(journey.module);
            runSteps(journey.finish);
            const std::string dump = dumpText();
            EXPECT_NE(dump.find("\"" + journey.result + "\""), std::string::npos)
                << ModuleName(journey.module) << ": no " << journey.result << "\n" << dump;
        }
    }

    void switchLanguageByTaps(const std::string& settings, const std::string& current, const std::string& wanted) {
        openMenu();
        ASSERT_TRUE(tapLabelled(settings)) << dumpText();
        host->advance(0.5);
        switchLanguageOnSettingsPage(current, wanted);
    }
};

}  // namespace language_round_trip
