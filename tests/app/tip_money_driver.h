// The tip page driven as a desktop user drives it, for its class test and
// for the long differential run (bench/app): the tax set in the tax dialog
// when it changes, the wheels turned to the percent and the people, the bill
// typed one key event a character; the four results and the tax read as the
// page shows them, and handed to tip_money_check.py, which made the cases
// and works them in Python's decimal.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checker_run.h"
#include "foundation/file_system.h"
#include "number_entry_fixture.h"
#include "source_tree.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/label.h"
#include "ui/switch.h"

class TipMoneyAppTest : public value_round_trip::NumberEntryAppTest {
protected:
    // The tax dialog opened, the rate typed (when on) and the switch set.
    void setTax(const std::string& tax) {
        ASSERT_TRUE(AppTest::tapLabelled("Tax")) << dumpText();
        ui::View* taxSwitch = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::Switch*>(&v); });
        ASSERT_NE(taxSwitch, nullptr);
        const bool wantOn = tax != "off";
        if (wantOn) {
            host->pressKey(ui::Key::Delete);  // the pad's clear, on the dialog's rate
            typeKeys(tax);
        }
        if ((taxSwitch->accessibilityValue() == "on") != wantOn) {
            ASSERT_TRUE(host->tap(taxSwitch));
        }
        ASSERT_TRUE(AppTest::tapLabelled("OK")) << dumpText();
    }
    // `count` cases made by the checker from `seed`, each shown on the page
    // and read back; the checker's report.
    std::string typedAndChecked(long seed, int count) {
        const std::string script =
            std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_TIP_CHECKER);
        std::istringstream made(CheckerOutput(script + " generate " + std::to_string(seed) + " " +
                                                 std::to_string(count)));
        std::vector<std::string> cases;
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) cases.push_back(line);
        if (cases.size() != static_cast<size_t>(count)) return "the checker made no cases: " + made.str();
        startIn(1);  // USA marks
        open(kModuleTip);
        ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
        foundation::TemporaryFolder folder("zorvex-tip-class");
        const std::string shownFile = folder.str() + "/shown.txt";
        {
            std::ofstream out(shownFile);
            std::string taxNow;
            for (const std::string& given : cases) {
                std::istringstream in(given);
                std::string bill, tax;
                int percent = 0, people = 1;
                in >> bill >> percent >> people >> tax;
                if (tax != taxNow) {
                    setTax(tax);
                    taxNow = tax;
                }
                pickTip(tip, percent, people - 1);
                host->pressKey(ui::Key::Escape);  // the pad's clear
                typeKeys(bill);
                out << given << '\t' << tip.totalLabel()->text() << '\t' << tip.tipLabel()->text() << '\t'
                    << tip.tipPerPersonLabel()->text() << '\t' << tip.totalPerPersonLabel()->text() << '\t'
                    << (tax == "off" ? std::string("-") : tip.taxAmountLabel()->text()) << '\n';
            }
        }
        return CheckerOutput(script + " check < " + shownFile);
    }
};
