// The finance page's answers as a user meets them: the TVM form filled in on
// its own pad, the target's tick and the timing tapped, CALC pressed; and the
// finance functions typed into the page's calculator one key event a
// character. Expected values come from Python's mpmath (the call is given
// beside each case) and, for the random class, from tvm_problems_check.py,
// which works each problem in mpmath and by numpy-financial's definitions.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app_test_support.h"
#include "checker_run.h"
#include "finance/finance_controller.h"
#include "finance/tvm_view.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"
#include "source_tree.h"
#include "ui/bar_button_item.h"
#include "ui/event.h"
#include "ui/navigation_bar.h"

namespace {

constexpr int kOpenTvmKey = 167;
constexpr int kClearBoxKey = 17;
constexpr int kPointKey = 22;
constexpr int kSignKey = 23;
constexpr int kCalcKey = 231;

class FinanceValuesAppTest : public RealPagesAppTest {
protected:
    void SetUp() override {
        RealPagesAppTest::SetUp();
        writeAllModulesOn();
        launch();
        SettingsDictionary->set(kSetting_OutputMode, 1);  // USA: a decimal point, commas between groups
        pager().displayModule(kModuleFinance);
        settle();
        finance_ = pager().financeController();
        ASSERT_NE(finance_, nullptr);
    }
    TVMView& openTvm() {
        tapKeyCode(finance_->keyboard(), kOpenTvmKey);
        host->advance(0.5);
        TVMView* tvm = finance_->tvmView();
        EXPECT_TRUE(tvm && tvm->window());
        return *tvm;
    }
    // The box tapped, cleared on the pad and the decimal typed on it (its
    // sign key first for a negative amount).
    void fill(TVMView& tvm, int box, const std::string& text) {
        ASSERT_TRUE(host->tap(tvm.box(box)));
        tapKeyCode(tvm.keyboard(), kClearBoxKey);
        for (char c : text) {
            if (c == '-') tapKeyCode(tvm.keyboard(), kSignKey);
            else if (c == '.') tapKeyCode(tvm.keyboard(), kPointKey);
            else tapKeyCode(tvm.keyboard(), c - '0');
        }
    }
    // Fills the boxes (nullptr: left as they are), taps the timing and the
    // target's tick, presses CALC; the target's box as shown. `between`, when
    // given, runs after the taps and before CALC.
    std::string solve(TVMView& tvm, int target, bool atBeginning, const std::array<const char*, 6>& boxes,
                      const std::function<void()>& between = {}) {
        for (int box = 0; box < TVMView::kBoxCount; ++box)
            if (boxes[static_cast<size_t>(box)] != nullptr) fill(tvm, box, boxes[static_cast<size_t>(box)]);
        EXPECT_TRUE(host->tap(atBeginning ? tvm.beginButton() : tvm.endButton()));
        EXPECT_TRUE(host->tap(tvm.checkButton(target)));
        if (between) between();
        tapKeyCode(tvm.keyboard(), kCalcKey);
        host->advance(0.1);
        return tvm.box(target)->getText();
    }
    // The TVM form left by its back control, the language switched on the
    // settings page to German and back to English, the form opened again.
    void languageRoundTrip(TVMView& tvm) {
        ASSERT_TRUE(host->tap(tvm.navigationBar()->topItem()->leftBarButtonItem()->customView().get()));
        host->finishAnimations();
        settle();
        for (const auto& [settings, from, to] : {std::tuple{"Settings", "English", "Deutsch"},
                                                 std::tuple{"Einstellungen", "Deutsch", "English"}}) {
            openMenu();
            ASSERT_TRUE(tapLabelled(settings));
            host->advance(0.5);
            switchLanguageOnSettingsPage(from, to);
            if (HasFatalFailure()) return;
        }
        pager().displayModule(kModuleFinance);
        settle();
        EXPECT_EQ(&openTvm(), &tvm);
    }
    // The problems from the checker, each solved on the form (`between`
    // before its CALC), and the checker's report on what the form showed.
    std::string solveAndCheck(const std::string& seed, int count, const std::function<void(TVMView&)>& between = {}) {
        const std::string script =
            std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_TVM_CHECKER);
        std::istringstream made(CheckerOutput(script + " generate " + seed + " " + std::to_string(count)));
        std::vector<std::string> problems;
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) problems.push_back(line);
        EXPECT_EQ(problems.size(), static_cast<size_t>(count)) << made.str();
        TVMView& tvm = openTvm();
        const size_t alertsBefore = alerts->shown().size();
        foundation::TemporaryFolder folder("zorvex-tvm");
        const std::string shownFile = folder.str() + "/shown.txt";
        {
            std::ofstream out(shownFile);
            const char* names[] = {"NPER", "RATE", "PV", "PMT", "FV"};
            for (const std::string& problem : problems) {
                std::istringstream in(problem);
                std::string target, timing;
                std::array<std::string, 6> values;
                in >> target >> timing >> values[0] >> values[1] >> values[2] >> values[3] >> values[4] >> values[5];
                int targetBox = 0;
                for (int k = 0; k < 5; ++k)
                    if (target == names[k]) targetBox = k;
                std::array<const char*, 6> boxes{};
                for (int k = 0; k < 6; ++k)
                    boxes[static_cast<size_t>(k)] = k == targetBox ? nullptr : values[static_cast<size_t>(k)].c_str();
                const auto before = between ? std::function<void()>([&] { between(tvm); }) : std::function<void()>();
                out << problem << '\t' << solve(tvm, targetBox, timing == "begin", boxes, before) << '\n';
            }
        }
        EXPECT_EQ(alerts->shown().size(), alertsBefore) << alerts->shown().back().message;
        return CheckerOutput(script + " check < " + shownFile);
    }
    // Typed into the page's calculator, then Return; the result line.
    std::string typed(const std::string& text) {
        host->pressKey(ui::Key::Escape);
        for (char c : text) host->typeText(std::string(1, c));
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
        return finance_->ledView()->expressionView()->resultText();
    }

    ZRFinanceController* finance_ = nullptr;
};

}  // namespace

// The rate of an ordinary loan is found, not a rate near 0 the search settled
// on, and a rate that exists is not "Root not found". The balance
// pv (1+i)^n + pmt ((1+i)^n - 1)/i + fv = 0 solved by mpmath.findroot at 50
// digits from the typed decimals, times P/Y and 100, rounded to 3 decimals.
TEST_F(FinanceValuesAppTest, TheTvmRateOfOrdinaryLoansIsFound) {
    TVMView& tvm = openTvm();
    struct Case {
        std::array<const char*, 6> boxes;  // N, I/Y, PV, PMT, FV, P/Y
        const char* shown;
    } cases[] = {
        // 1.2000186745185009451... (was "0.000", with no word)
        {{"124", nullptr, "304007", "-2608.04", "0", "12"}, "1.200"},
        // 11.227349669514748811... (was "Root not found": (1.1)^340 overflowed a double)
        {{"340", nullptr, "99248", "-11142.92", "-2888.78", "1"}, "11.227"},
        // Weekly for 30 years at 4.5 %, the payment rounded to cents:
        // 4.50001410335... (weekly terms went wrong most often)
        {{"1560", nullptr, "250000", "-292.12", "0", "52"}, "4.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boxes[0]) + " " + c.boxes[2] + " " + c.boxes[3]);
        const size_t alertsBefore = alerts->shown().size();
        EXPECT_EQ(solve(tvm, TVMView::kRATE, false, c.boxes), c.shown);
        EXPECT_EQ(alerts->shown().size(), alertsBefore) << alerts->shown().back().message;
    }
}

// The rate, the number of periods and the internal rate of return typed as
// expressions show every digit right (twenty significant ones). mpmath at 40
// digits from the typed decimals: the rates by findroot of the balance, nper
// as log((pmt - fv i)/(pmt + pv i)) / log(1 + i), IRR by the roots of
// -3000 + a v + b v^2 with v = 1/(1 + r).
TEST_F(FinanceValuesAppTest, RateNperAndIrrShowEveryDigitRight) {
    const std::pair<const char*, const char*> cases[] = {
        // 1.20001867451850094514552... (was 1.13E-12)
        {"rate(124;-2608.04;304007;0;12;0)", "= 1.2000186745185009451"},
        // 11.22734966951474881100564... (was "Root not found")
        {"rate(340;-11142.92;99248;-2888.78;1;0)", "= 11.227349669514748811"},
        // 123.99987435722519701691... (doubles: ...23882356)
        {"nper(1.2;-2608.04;304007;0;12;0)", "= 123.99987435722519702"},
        // 50.00000106250002936632... (doubles: 49.999996847538668021)
        {"nper(0.000001;-100;5000;0;12;0)", "= 50.000001062500029366"},
        // 3000 / 0.00000282 = 1/(1 + r): r = -0.99999999906 exactly (was "Root not found")
        {"IRR(-3000;0.00000282)", "= -0.99999999906"},
        // -0.99997056075727888022848... (doubles: ...885904); nineteen digits here
        {"IRR(-3000;0.000000239;0.0000026)", "= -0.9999705607572788802"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(typed(text), shown) << text;
}

// pv, pmt and fv typed as expressions at 0 %, where the flows simply add up
// (by hand): fv = -(pv + pmt n), pv = -(fv + pmt n), pmt = -(pv + fv) / n,
// whichever the timing.
TEST_F(FinanceValuesAppTest, PvPmtAndFvAtNoInterestAddTheFlows) {
    const std::pair<const char*, const char*> cases[] = {
        {"fv(0;12;-100;1000;12;0)", "= 200"},     // -(1000 - 1200)
        {"fv(0;12;-100;1000;12;1)", "= 200"},
        {"pv(0;12;-100;500;12;0)", "= 700"},      // -(500 - 1200)
        {"pv(0;24;50;-300;12;1)", "= -900"},      // -(-300 + 1200)
        {"pmt(0;12;1200;-600;12;0)", "= -50"},    // -(1200 - 600) / 12
        {"pmt(0;10;-250;-750;1;1)", "= 100"},     // -(-250 - 750) / 10
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(typed(text), shown) << text;
}

// Fault: pv, pmt and fv typed as expressions were worked in doubles and
// shown to twenty digits, the last four or five of them noise, and a value
// where large flows nearly cancel lost most of its digits. mpmath at 50
// digits from the typed decimals: -(209216.87 - 148607) / 252 =
// -240.515357142857142857...; with i = 5.444 / 1200, -(-160297.84 (1+i)^24
// + 7064.41 ((1+i)^24 - 1) / i) = -0.0855776624403194424938...; with
// i = 0.12741, -58963.97 (1+i) (1 - (1+i)^-22) / i = -484457.03350947830134...;
// flows that cancel exactly show 0, not the last digits of the sum.
TEST_F(FinanceValuesAppTest, PvPmtAndFvShowEveryDigitRight) {
    const std::pair<const char*, const char*> cases[] = {
        {"pmt(0;252;209216.87;-148607;12;1)", "= -240.51535714285714286"},   // was ...285711265
        {"fv(5.444;24;7064.41;-160297.84;12;0)", "= -0.0855776624403194425"},  // was -0.0855776612588670105
        {"pv(12.741;22;58963.97;0;1;1)", "= -484,457.03350947830134"},  // was ...4783804
        // One period, paid at its start: -(1+i)(pv + pmt) = 0 exactly (was 3.7453410837537586617E-95)
        {"fv(5.827;1;360886.26;-360886.26;1;1)", "= 0"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(typed(text), shown) << text;
}

// A class of problems rather than a few: random loans and mortgages (1 to 40
// years, weekly to yearly, 0.5 to 25 % a year, some with a balloon, payments
// at the beginning or the end) from tvm_problems_check.py with a fixed seed,
// each solved for one of the five quantities on the form, and what the form
// shows handed back to the script, which checks it against mpmath at 50
// digits and numpy-financial's formulas.
TEST_F(FinanceValuesAppTest, RandomLoansAreRightForEveryQuantity) {
    const std::string report = solveAndCheck("20261213", 30);
    EXPECT_NE(report.find("checked 30 disagreed 0"), std::string::npos) << report;
    // Every target, and loans at 0 % (with a balloon), were reached.
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

// The same class of problems with the language switched (to German and
// back, on the settings page) after the form was filled and its timing and
// target tapped, before CALC: a switch keeps what the form shows and what
// it works with, payments at the beginning as at the end. Ten problems,
// each quantity solved with either timing.
TEST_F(FinanceValuesAppTest, RandomLoansAreRightAcrossALanguageSwitch) {
    const std::string report = solveAndCheck("20261215", 10, [this](TVMView& tvm) { languageRoundTrip(tvm); });
    EXPECT_NE(report.find("checked 10 disagreed 0"), std::string::npos) << report;
}
