// The value round trip on the pages that are no calculator: the unit
// converter's input value, the tip page's bill, the date page's amounts and
// the finance forms' boxes. A value is typed key by key in each output mode,
// read back from what the page shows, worked with by the page (a converted
// row, the tip, the date, the TVM answer), copied with Ctrl+C and pasted with
// Ctrl+V where the page has a copy and paste (the converter), and read again
// after a quit and a restart where the page keeps it (the finance forms'
// boxes, the tip page's tax rate; the converter's value, the bill and the
// date amounts live only while the page does). Every read gives the table's
// value, worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "number_entry_fixture.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/date_arithmetic.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/picker_date_time.h"
#include "finance/finance_controller.h"
#include "finance/loan_mort_forms.h"
#include "finance/tvm_view.h"
#include "foundation/calendar.h"
#include "foundation/time_zone.h"
#include "host/script_runner.h"
#include "modules/module_controllers.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"
#include "ui/date_picker.h"
#include "ui/event.h"
#include "ui/label.h"
#include "ui/pasteboard.h"
#include "ui/switch.h"

using value_round_trip::inMode;
using value_round_trip::kModes;
using value_round_trip::Mode;
using value_round_trip::NumberEntryAppTest;
using value_round_trip::sameValue;
using value_round_trip::shownValue;

namespace {

// A value as the USA mode writes it, typed with the mode's decimal mark; a
// leading minus is the pad's sign key.
std::string digitsIn(const std::string& usa, const Mode& m) {
    std::string digits = usa[0] == '-' ? usa.substr(1) : usa;
    for (char& c : digits)
        if (c == '.') c = m.decimal;
    return digits;
}

// The value of the view labelled `label` in a dump ("label" = "value"), its
// escapes undone; "(none)" when no shown view has that label.
std::string valueLabelled(const std::string& dump, const std::string& label) {
    const std::string key = "\"" + label + "\" = \"";
    for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
        const size_t start = dump.rfind('\n', at) + 1;
        const std::string line = dump.substr(start, dump.find('\n', at) - start);
        if (line.find(") hidden") != std::string::npos) continue;
        std::string value = dump.substr(at + key.size(), dump.find('\n', at) - at - key.size());
        if (!value.empty() && value.back() == '"') value.pop_back();
        std::string out;
        for (size_t k = 0; k < value.size(); ++k) {
            if (value[k] == '\\' && k + 1 < value.size()) ++k;
            out += value[k];
        }
        return out;
    }
    return "(none)";
}

// Half a unit of the last digit a fixed text shows: a value rounded to
// its shown digits is within that of the exact one.
double halfLastDigit(const std::string& shownText, const Mode& m) {
    const size_t mark = shownText.find(m.decimal);
    const int decimals = mark == std::string::npos ? 0 : static_cast<int>(shownText.size() - mark - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

}  // namespace

// Angle, milliradian to microradian (1 mrad = 1000 µrad, by definition):
// the value typed into the milliradian row shows there, the microradian row
// shows a thousand times it (to the digits it shows), the row's Ctrl+C pasted
// on the basic page is the value, and the basic page's Ctrl+C pasted back
// into the row converts the same.
TEST_F(NumberEntryAppTest, EveryValueRoundTripsThroughTheUnitConverter) {
    struct Value {
        const char* usa;
        double expected;
    };
    const Value values[] = {
        {"12345678", 12345678.0},
        {"0.1234567890123", 0.1234567890123},  // was cut to 0.1235 once it reached 12 characters
        {"1234567.89012345", 1234567.89012345},
        {"-42.5", -42.5},
        {"1.234", 1.234},
        {"1234.5", 1234.5},
    };
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        TearDown();
        SetUp();
        startIn(m.mode);
        open(kModuleUnitConverter);
        // The category opens on its favourite units; with none yet, on the
        // list to star them from.
        ASSERT_TRUE(AppTest::tapLabelled("Angle")) << dumpText();
        settle();
        if (viewLabelled("Done")) {
            ASSERT_TRUE(AppTest::tapLabelled("mrad Milliradian")) << dumpText();
            ASSERT_TRUE(AppTest::tapLabelled("\u00B5rad Microradian")) << dumpText();
            ASSERT_TRUE(AppTest::tapLabelled("Done")) << dumpText();
            settle();
        }
        const auto row = [&](const char* label) { return valueLabelled(dump(), label); };
        const auto checkRows = [&](const std::string& what, const Value& v) {
            const std::string milli = row("mrad Milliradian");
            EXPECT_TRUE(sameValue(shownValue(milli, m), v.expected)) << what << ": mrad shows " << milli;
            const std::string micro = row("\u00B5rad Microradian");
            EXPECT_LE(std::fabs(shownValue(micro, m) - 1000 * v.expected), halfLastDigit(micro, m) * (1 + 1e-9))
                << what << ": \u00B5rad shows " << micro;
        };
        for (const Value& v : values) {
            SCOPED_TRACE(v.usa);
            // A tap on the row makes it the input; the next key starts a new number.
            ASSERT_TRUE(AppTest::tapLabelled("mrad Milliradian")) << dump();
            typeKeys(digitsIn(v.usa, m));
            if (v.usa[0] == '-') {
                ASSERT_TRUE(AppTest::tapLabelled("(\u2212)"));
            }
            checkRows("typed", v);
            ctrl(ui::Key::Copy);
            open(kModuleBasic);
            host->pressKey(ui::Key::Escape);
            ctrl(ui::Key::Paste);
            EXPECT_TRUE(sameValue(shownValue(standardNumber(), m), v.expected))
                << "pasted on the basic page: " << standardNumber();
            // Back the other way, over another value typed first.
            ctrl(ui::Key::Copy);
            open(kModuleUnitConverter);
            ASSERT_TRUE(AppTest::tapLabelled("mrad Milliradian")) << dump();
            typeKeys("9");
            ctrl(ui::Key::Paste);
            checkRows("pasted from the basic page", v);
        }
    }
}

// The bill typed on the tip page shows as typed, and 10 % of it (the wheel's
// first place) is the tip, to the cent: 12,345,678.12 gives 1,234,567.81;
// 0.5 gives 0.05; 1,234.5 gives 123.45; 99.99 gives 10.00 (9.999 rounded).
// The tax rate typed in the tax dialog shows in the tax caption, gives the
// tax of a bill of 1,234.5 to the cent (7.25 %: 89.50125, 12.5 %: 154.3125,
// 999.99 %: 12,344.87655) and is the rate the page shows after a restart.
TEST_F(NumberEntryAppTest, EveryBillRoundTripsThroughTheTipPage) {
    struct Value {
        const char* usa;
        double bill, tip;
    };
    const Value values[] = {
        {"12345678.12", 12345678.12, 1234567.81}, {"0.5", 0.5, 0.05}, {"1234.5", 1234.5, 123.45}, {"99.99", 99.99, 10},
    };
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        TearDown();
        SetUp();
        startIn(m.mode);
        open(kModuleTip);
        ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
        for (const Value& v : values) {
            SCOPED_TRACE(v.usa);
            host->pressKey(ui::Key::Escape);  // the pad's clear
            typeKeys(digitsIn(v.usa, m));
            EXPECT_TRUE(sameValue(shownValue(tip.billLabel()->text(), m), v.bill)) << tip.billLabel()->text();
            EXPECT_TRUE(sameValue(shownValue(tip.tipLabel()->text(), m), v.tip)) << tip.tipLabel()->text();
        }
        const struct {
            const char* usa;
            double tax;
        } rates[] = {{"7.25", 89.5}, {"12.5", 154.31}, {"999.99", 12344.88}};
        const auto caption = [&](const char* usa) { return "Tax (" + inMode(usa, m) + "%)"; };
        for (const auto& r : rates) {
            SCOPED_TRACE(r.usa);
            host->pressKey(ui::Key::Escape);
            typeKeys(digitsIn("1234.5", m));
            ASSERT_TRUE(AppTest::tapLabelled("Tax")) << dumpText();
            host->pressKey(ui::Key::Delete);  // the pad's clear, on the dialog's rate
            typeKeys(digitsIn(r.usa, m));
            // Tax switched on, once.
            ui::View* taxSwitch = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::Switch*>(&v); });
            ASSERT_NE(taxSwitch, nullptr);
            if (taxSwitch->accessibilityValue() == "off") {
                ASSERT_TRUE(host->tap(taxSwitch));
            }
            ASSERT_TRUE(AppTest::tapLabelled("OK")) << dumpText();
            EXPECT_EQ(tip.taxCaption()->text(), caption(r.usa));
            EXPECT_TRUE(sameValue(shownValue(tip.taxAmountLabel()->text(), m), r.tax)) << tip.taxAmountLabel()->text();
        }
        restart();
        open(kModuleTip);
        EXPECT_EQ(pager().tipCalcController()->tipView()->taxCaption()->text(), caption(rates[2].usa));
    }
}

// The amounts typed on the date page's add and subtract tab show grouped in
// the output mode, and the answer is the start day plus that many days or
// weeks: from Sunday, 1 March 2020 (Python's datetime.date(2020, 3, 1) +
// timedelta(days=n)) 7 days is Sunday, 8 March 2020; 1,234 days Tuesday,
// 18 July 2023; 1,234,567 days Friday, 18 April 5400; 12,345 weeks (86,415
// days) Sunday, 5 October 2256. Output mode 0 writes the day first, the
// others the month.
TEST_F(NumberEntryAppTest, EveryAmountRoundTripsThroughTheDatePage) {
    struct Value {
        int field;
        const char* typed;
        const char* shown;  // as the USA mode groups it
        const char* weekday;
        const char* day;
        const char* month;
        const char* year;
    };
    const Value values[] = {
        {kAmountDays, "7", "7", "Sunday", "08", "03", "2020"},
        {kAmountDays, "1234", "1,234", "Tuesday", "18", "07", "2023"},
        {kAmountDays, "1234567", "1,234,567", "Friday", "18", "04", "5400"},
        {kAmountWeeks, "12345", "12,345", "Sunday", "05", "10", "2256"},
    };
    foundation::ScopedSystemTimeZone zone{*foundation::TimeZone::named("Europe/Berlin")};
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        TearDown();
        SetUp();
        startIn(m.mode);
        open(kModuleDateTime);
        ASSERT_TRUE(AppTest::tapLabelled("Add/Sub")) << dumpText();
        settle();
        ZRDateCalculatorController& date = *pager().dateCalculatorController();
        AddSubTrackViewCtrl& page = *date.addSubtractPage();
        // The start day: the date chooser's wheels come to rest on it, and
        // Return closes it.
        ASSERT_TRUE(host->tap(page.m_pLblDate.get()));
        host->advance(0.5);
        ASSERT_NE(date.pickerView(), nullptr);
        foundation::DateComponents start;
        start.year = 2020, start.month = 3, start.day = 1;
        date.pickerView()->datePicker().setDate(*foundation::Calendar().dateFromComponents(start));
        date.pickerView()->datePicker().sendActionsForControlEvents(ui::kControlEventValueChanged);
        host->pressKey(ui::Key::Return);
        host->advance(0.5);
        for (const Value& v : values) {
            SCOPED_TRACE(v.typed);
            ASSERT_TRUE(host->tap(&page.amountLabel(v.field)));
            host->advance(0.6);
            host->pressKey(ui::Key::Escape);  // the pad's clear: every amount empty
            typeKeys(v.typed);
            EXPECT_EQ(page.amountLabel(v.field).text(), inMode(v.shown, m));
            const std::string day = m.mode == 0 ? std::string(v.day) + "/" + v.month : std::string(v.month) + "/" + v.day;
            const std::string answer = std::string(v.weekday) + ", " + day + "/" + v.year + ", ";
            EXPECT_EQ(page.resultLabel()->text().substr(0, answer.size()), answer);
        }
        host->pressKey(ui::Key::Escape);
        host->pressKey(ui::Key::Return);  // done: the pad goes down
        settle();
    }
}

// The finance forms' boxes: the value typed into TVM's present value shows
// as typed; with one period at 0 % and no payment the future value is minus
// it, to the cent (FV = -(PV + PMT N) at a rate of 0); the loan's and the
// mortgage's amounts show as typed; each form keeps its boxes when left and
// when the application quits and starts again (the last value of each).
TEST_F(NumberEntryAppTest, EveryValueRoundTripsThroughTheFinanceForms) {
    struct Value {
        const char* usa;
        double expected;
        double futureValue;  // -expected, to the cent
    };
    const Value values[] = {
        {"12345678", 12345678.0, -12345678.0},
        {"1234567.89012345", 1234567.89012345, -1234567.89},  // fifteen digits, the most a box takes
        {"0.1234567890123", 0.1234567890123, -0.12},
        {"-42.5", -42.5, 42.5},
        {"1.234", 1.234, -1.23},
    };
    struct Form {
        const char* key;  // the finance pad's key that opens it
        int box;
    };
    const Form forms[] = {{"TVM", TVMView::kPV}, {"LOAN", LoanCalcView::kAmount}, {"MORT", MortCalcView::kAmount}};
    const auto finance = [&]() -> ZRFinanceController& { return *pager().financeController(); };
    const auto boxOf = [&](const Form& f, int which) -> UITextBox* {
        if (std::string(f.key) == "TVM") return finance().tvmView()->box(which);
        if (std::string(f.key) == "LOAN") return finance().loanView()->box(which);
        return finance().mortView()->box(which);
    };
    const auto openForm = [&](const Form& f) {
        open(kModuleFinance);
        ASSERT_TRUE(AppTest::tapLabelled(f.key)) << dumpText();
        host->advance(0.5);
    };
    // The box tapped (its value shows highlighted) and the value typed over
    // it; a negative value's sign is the pad's sign key, pressed first.
    const auto fill = [&](UITextBox* box, const std::string& usa, const Mode& m) {
        ASSERT_TRUE(host->tap(box));
        if (usa[0] == '-') {
            ASSERT_TRUE(AppTest::tapLabelled("(\u2212)"));
        }
        typeKeys(digitsIn(usa, m));
    };
    const auto leaveForm = [&] {
        host->pressKey(ui::Key::Escape);
        settle();
    };
    const auto check = [&](const std::string& what, const std::string& shownText, double expected, const Mode& m) {
        EXPECT_TRUE(sameValue(shownValue(shownText, m), expected)) << what << ", shows " << shownText;
    };
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        TearDown();
        SetUp();
        startIn(m.mode);
        // Each form takes the values in its own order, so the restart finds
        // a different one in each.
        const size_t count = std::size(values);
        for (size_t i = 0; i < count; ++i) {
            for (size_t k = 0; k < std::size(forms); ++k) {
                const Form& f = forms[k];
                const Value& v = values[(i + k) % count];
                SCOPED_TRACE(std::string(f.key) + " " + v.usa);
                openForm(f);
                UITextBox* box = boxOf(f, f.box);
                fill(box, v.usa, m);
                check("typed", box->getText(), v.expected, m);
                if (std::string(f.key) == "TVM") {
                    fill(boxOf(f, TVMView::kNPER), "1", m);
                    fill(boxOf(f, TVMView::kRATE), "0", m);
                    fill(boxOf(f, TVMView::kPMT), "0", m);
                    fill(boxOf(f, TVMView::kPPY), "1", m);
                    ASSERT_TRUE(AppTest::tapLabelled("Future value (FV)")) << dumpText();
                    typeKeys("\n");  // CALC
                    check("worked out from it", boxOf(f, TVMView::kFV)->getText(), v.futureValue, m);
                }
                leaveForm();
                openForm(f);
                check("left and opened again", boxOf(f, f.box)->getText(), v.expected, m);
                leaveForm();
            }
        }
        restart();
        for (size_t k = 0; k < std::size(forms); ++k) {
            const Value& v = values[(count - 1 + k) % count];
            SCOPED_TRACE(std::string(forms[k].key) + " " + v.usa + " after a restart");
            openForm(forms[k]);
            check("restarted", boxOf(forms[k], forms[k].box)->getText(), v.expected, m);
            leaveForm();
        }
    }
}

// Fault: the mortgage form opened for the first time showed its amount as
// "10000", and after a kill the next start showed "10000" again, where a
// quit (which keeps the form) made it "10,000" from then on. Each form, left
// open, shows the same texts when first opened, after a kill and after a
// quit: its defaults in the output mode's marks (written here by hand: the
// forms' starting values 0; 1,000, 7, 12, 12, -1; 10,000, 6, 5).
TEST_F(NumberEntryAppTest, TheFinanceFormsShowTheSameAfterAKillAsAfterAQuit) {
    struct Form {
        const char* key;  // the finance pad's key that opens it
        int mode;         // the output mode it is tried in
        std::vector<const char*> usa;  // its boxes as the USA mode writes them
    };
    const Form forms[] = {{"MORT", 1, {"10,000", "6", "5"}},
                          {"MORT", 0, {"10,000", "6", "5"}},
                          {"LOAN", 2, {"1,000", "7", "12", "12", "-1"}},
                          {"TVM", 1, {"0", "0", "0", "0", "0", "0"}}};
    const auto shownBoxes = [&](const std::string& key) {
        std::vector<std::string> texts;
        ZRFinanceController& finance = *pager().financeController();
        const int count = key == "TVM" ? int{TVMView::kBoxCount}
                          : key == "LOAN" ? int{LoanCalcView::kBoxCount} : int{MortCalcView::kBoxCount};
        for (int b = 0; b < count; ++b) {
            UITextBox* box = key == "TVM" ? finance.tvmView()->box(b) : key == "LOAN" ? finance.loanView()->box(b)
                                                                                      : finance.mortView()->box(b);
            texts.push_back(box->getText());
        }
        return texts;
    };
    for (const Form& f : forms) {
        const Mode& m = kModes[f.mode];
        SCOPED_TRACE(std::string(f.key) + " in " + m.name);
        std::vector<std::string> expected;
        for (const char* usa : f.usa) expected.push_back(inMode(usa, m));
        startOverInAnEmptyHome();
        startIn(m.mode);
        // The form is opened and left on screen: the end finds it open.
        for (const char* how : {"first opened", "after a kill", "after a quit"}) {
            SCOPED_TRACE(how);
            if (std::string(how) == "after a kill") restart(true);
            if (std::string(how) == "after a quit") restart(false);
            open(kModuleFinance);
            ASSERT_TRUE(AppTest::tapLabelled(f.key)) << dumpText();
            host->advance(0.5);
            EXPECT_EQ(shownBoxes(f.key), expected);
        }
    }
}

// The unit converter's temperature scales meet at their fixed points exactly:
// 32 °F and 491.67 °R are 0 °C, not a rounding residue such as
// 1.421085471520e-14; -40 °F is -40 °C; water boils at 212 °F, 671.67 °R,
// 373.15 K (written as the rows write values, "373.150"). The relations
// are NIST SP 811's (t/°C = (t/°F - 32)/1.8, T/°R = t/°F + 459.67,
// T/K = t/°C + 273.15), worked by hand.
TEST_F(NumberEntryAppTest, TemperatureFixedPointsConvertExactly) {
    const Mode& m = kModes[1];
    starEveryUnitBeforeLaunch("Temperature");
    startIn(m.mode);
    open(kModuleUnitConverter);
    openConverterCategory("Temperature");
    struct Case {
        const char* from;
        const char* typed;
        const char* to;
        const char* shown;
    } cases[] = {
        {"\u00B0F", "32", "\u00B0C", "0"},        {"\u00B0R", "491.67", "\u00B0C", "0"},
        {"K", "273.15", "\u00B0C", "0"},           {"\u00B0C", "0", "\u00B0F", "32.0"},
        {"\u00B0F", "40", "\u00B0C", "4.4444"},   {"\u00B0F", "212", "\u00B0R", "671.670"},
        {"\u00B0F", "212", "K", "373.150"},        {"\u00B0F", "212", "\u00B0C", "100.0"},
        {"\u00B0R", "0", "\u00B0F", "-459.670"},
    };
    // A row's value as the page shows it.
    const auto rowValue = [&](const std::string& symbol) {
        for (const auto& unit : pager().unitConverterController()->converterView()->tableDataArray())
            if (unit->symbol == symbol) return unit->resultvalue;
        return std::string("(no row)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.from + " in " + c.to);
        ASSERT_TRUE(tapConverterRow(c.from)) << dump();
        typeKeys(c.typed);
        EXPECT_EQ(rowValue(c.to), c.shown);
    }
    // -40: the sign key after the digits.
    ASSERT_TRUE(tapConverterRow("\u00B0F")) << dump();
    typeKeys("40");
    ASSERT_TRUE(AppTest::tapLabelled("(\u2212)"));
    EXPECT_EQ(rowValue("\u00B0C"), "-40.0");
}

// Whole numbers of up to twenty digits typed into the converter stay as
// typed, in the row and in its copy, as decimals already did: the row
// showed 12345678901234 as 1.234567890123e+13. The other row is a thousand
// times the value (1 mrad = 1000 µrad by definition), worked by hand.
TEST_F(NumberEntryAppTest, LongWholeNumbersStayAsTypedInTheConverter) {
    const Mode& m = kModes[1];
    startIn(m.mode);
    open(kModuleUnitConverter);
    ASSERT_TRUE(AppTest::tapLabelled("Angle")) << dumpText();
    settle();
    if (viewLabelled("Done")) {
        ASSERT_TRUE(AppTest::tapLabelled("mrad Milliradian")) << dumpText();
        ASSERT_TRUE(AppTest::tapLabelled("\u00B5rad Microradian")) << dumpText();
        ASSERT_TRUE(AppTest::tapLabelled("Done")) << dumpText();
        settle();
    }
    struct Case {
        const char* typed;
        const char* shown;
        const char* micro;
    } cases[] = {
        {"12345678901234", "12,345,678,901,234", "1.234567890123e+16"},
        {"99999999999999999999", "99,999,999,999,999,999,999", "1.000000000000e+23"},
        {"1000000000000", "1,000,000,000,000", "1.000000000000e+15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(AppTest::tapLabelled("mrad Milliradian")) << dump();
        typeKeys(c.typed);
        EXPECT_EQ(valueLabelled(dump(), "mrad Milliradian"), c.shown);
        EXPECT_EQ(valueLabelled(dump(), "\u00B5rad Microradian"), c.micro);
        ctrl(ui::Key::Copy);
        EXPECT_EQ(digitsOf(ui::Pasteboard::general().string().value_or("")), c.typed);
    }
}

// Money on the tip page is worked in decimal and rounded half up to the
// cent, as the finance page does: a bill of 418,543.65 at 10 % with 1.02 %
// tax gives the tip 41,854.365, shown 41,854.37 (not 41,854.36 from its
// binary value), the tax 4,269.14523 → 4,269.15 and the total
// 464,667.16023 → 464,667.16; 517,079.43 shared by 6 at 0 % is 86,179.905
// each → 86,179.91. Worked with Python's decimal (ROUND_HALF_UP).
TEST_F(NumberEntryAppTest, TipMoneyRoundsItsExactHalfCentsUp) {
    const Mode& m = kModes[1];
    startIn(m.mode);
    open(kModuleTip);
    ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
    // Tax at 1.02 %, switched on in the tax dialog.
    ASSERT_TRUE(AppTest::tapLabelled("Tax")) << dumpText();
    host->pressKey(ui::Key::Delete);
    typeKeys("1.02");
    ui::View* taxSwitch = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::Switch*>(&v); });
    ASSERT_NE(taxSwitch, nullptr);
    if (taxSwitch->accessibilityValue() == "off") {
        ASSERT_TRUE(host->tap(taxSwitch));
    }
    ASSERT_TRUE(AppTest::tapLabelled("OK")) << dumpText();
    pickTip(tip, 10, 0);
    host->pressKey(ui::Key::Escape);
    typeKeys("418543.65");
    EXPECT_EQ(tip.tipLabel()->text(), "41,854.37");
    EXPECT_EQ(tip.taxAmountLabel()->text(), "4,269.15");
    EXPECT_EQ(tip.totalLabel()->text(), "464,667.16");
    // Without tax, shared by six.
    ASSERT_TRUE(AppTest::tapLabelled("Tax")) << dumpText();
    taxSwitch = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::Switch*>(&v); });
    ASSERT_NE(taxSwitch, nullptr);
    ASSERT_TRUE(host->tap(taxSwitch));
    ASSERT_TRUE(AppTest::tapLabelled("OK")) << dumpText();
    pickTip(tip, 0, 5);
    host->pressKey(ui::Key::Escape);
    typeKeys("517079.43");
    EXPECT_EQ(tip.totalPerPersonLabel()->text(), "86,179.91");
}

// A loan whose payment never repays it is refused with why: 1,000 at 12 %
// a year, 12 payments a year, is 10.00 interest in the first month (by
// hand), so a payment of 5 (or of 10) leaves the balance growing (or
// standing) for ever; it showed an empty table and "Total payments: 0.00".
// A payment of 10.01 repays it.
TEST_F(NumberEntryAppTest, ALoanWhosePaymentNeverRepaysItIsRefusedWithWhy) {
    const Mode& m = kModes[1];
    startIn(m.mode);
    open(kModuleFinance);
    ASSERT_TRUE(AppTest::tapLabelled("LOAN")) << dumpText();
    host->advance(0.5);
    LoanCalcView& loan = *pager().financeController()->loanView();
    const auto fill = [&](int which, const char* text) {
        ASSERT_TRUE(host->tap(loan.box(which)));
        typeKeys(text);
    };
    const std::string why = "The payment does not cover the interest: the loan is never repaid.";
    for (const char* payment : {"5", "10"}) {
        SCOPED_TRACE(payment);
        fill(LoanCalcView::kAmount, "1000");
        fill(LoanCalcView::kRate, "12");
        fill(LoanCalcView::kPerYear, "12");
        fill(LoanCalcView::kPeriods, "360");
        fill(LoanCalcView::kPayment, payment);
        const size_t before = alerts->shown().size();
        typeKeys("\n");  // CALC
        ASSERT_EQ(alerts->shown().size(), before + 1) << dumpText();
        EXPECT_EQ(alerts->shown().back().message, why);
        EXPECT_FALSE(loan.resultOnScreen());
        ASSERT_TRUE(alerts->press(0));  // OK
        settle();
    }
    fill(LoanCalcView::kPayment, "10.01");
    const size_t before = alerts->shown().size();
    typeKeys("\n");
    EXPECT_EQ(alerts->shown().size(), before);
    EXPECT_TRUE(loan.resultOnScreen());
}

// The finance forms copy and paste: Ctrl+C copies the focused box's value
// (it copied nothing), Ctrl+V puts a copied value into the focused box, and
// a paste no box can hold is refused with the input alert (it was dropped
// without a word). By hand: 1,234.5 copied from the amount shows as
// 1,234.5 in the payment box and on the basic page.
TEST_F(NumberEntryAppTest, TheFinanceFormsCopyAndPasteTheirBoxes) {
    const Mode& m = kModes[1];
    startIn(m.mode);
    open(kModuleFinance);
    ASSERT_TRUE(AppTest::tapLabelled("LOAN")) << dumpText();
    host->advance(0.5);
    LoanCalcView& loan = *pager().financeController()->loanView();
    ASSERT_TRUE(host->tap(loan.box(LoanCalcView::kAmount)));
    typeKeys("1234.5");
    ctrl(ui::Key::Copy);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or("(nothing)"), "1234.5");
    ASSERT_TRUE(host->tap(loan.box(LoanCalcView::kPayment)));
    ctrl(ui::Key::Paste);
    EXPECT_EQ(loan.box(LoanCalcView::kPayment)->getText(), "1,234.5");
    // Pasted on the basic page, it is the same value.
    host->pressKey(ui::Key::Escape);
    settle();
    open(kModuleBasic);
    host->pressKey(ui::Key::Escape);
    ctrl(ui::Key::Paste);
    EXPECT_TRUE(sameValue(shownValue(standardNumber(), m), 1234.5)) << standardNumber();
    // A word is no number: refused with the alert, the box as it was.
    open(kModuleFinance);
    ASSERT_TRUE(AppTest::tapLabelled("LOAN")) << dumpText();
    host->advance(0.5);
    ASSERT_TRUE(host->tap(pager().financeController()->loanView()->box(LoanCalcView::kPayment)));
    ui::Pasteboard::general().setString("twelve");
    const size_t before = alerts->shown().size();
    ctrl(ui::Key::Paste);
    ASSERT_EQ(alerts->shown().size(), before + 1);
    EXPECT_EQ(alerts->shown().back().message, "Please check the values you entered.");
    EXPECT_EQ(pager().financeController()->loanView()->box(LoanCalcView::kPayment)->getText(), "1,234.5");
}

// Every temperature scale the page lists, at each of the four points every
// scale agrees on (absolute zero, water freezing and boiling at normal
// pressure, and -40, where Celsius and Fahrenheit meet), typed into its row
// on the page: every other row shows the point in its own scale, to the
// digits it shows. The scales' relations to the Celsius scale: the SI
// Brochure (K), NIST SP 811 (°F, °R) and the scales' own definitions by
// water's points (°De, °N, °Ré, °Rø), written out by hand; a listed scale
// with no relation here fails, and so does a scale with no case.
TEST_F(NumberEntryAppTest, EveryTemperatureScaleAgreesAtTheFixedPoints) {
    struct Scale {
        const char* symbol;
        const char* name;
        // t in the scale = (celsius * a / b) + c / d
        long long a, b, c, d;
    };
    const Scale scales[] = {
        {"\u00B0C", "Celsius", 1, 1, 0, 1},         {"K", "Kelvin", 1, 1, 27315, 100},
        {"\u00B0F", "Fahrenheit", 9, 5, 32, 1},     {"\u00B0R", "Rankine", 9, 5, 49167, 100},
        {"\u00B0De", "Delisle", -3, 2, 150, 1},     {"\u00B0N", "Newton", 33, 100, 0, 1},
        {"\u00B0R\u00E9", "R\u00E9aumur", 4, 5, 0, 1}, {"\u00B0R\u00F8", "R\u00F8mer", 21, 40, 15, 2},
    };
    const double celsiusPoints[] = {-273.15, 0, 100, -40};
    const Mode& m = kModes[1];
    starEveryUnitBeforeLaunch("Temperature");
    startIn(m.mode);
    open(kModuleUnitConverter);
    openConverterCategory("Temperature");
    UnitConverterView* view = pager().unitConverterController()->converterView();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> listed;
    for (const auto& unit : view->tableDataArray()) listed.push_back(unit->symbol);
    const auto scaleOf = [&](const std::string& symbol) -> const Scale* {
        for (const Scale& s : scales)
            if (symbol == s.symbol) return &s;
        return nullptr;
    };
    // A point in a scale, exactly, as a decimal text (every one terminates).
    const auto inScale = [](const Scale& s, double celsius) {
        const long long hundredths = std::llround(celsius * 100);  // the points are whole hundredths
        // value = hundredths/100 * a/b + c/d, over 100 * b * d
        const long long numerator = hundredths * s.a * s.d + s.c * 100 * s.b;
        const long long denominator = 100 * s.b * s.d;
        char text[64];
        std::snprintf(text, sizeof text, "%.10f", static_cast<double>(numerator) / static_cast<double>(denominator));
        std::string t = text;
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    };
    std::map<std::string, int> checked;
    for (const std::string& from : listed) {
        const Scale* source = scaleOf(from);
        ASSERT_NE(source, nullptr) << "no relation written for " << from;
        for (double point : celsiusPoints) {
            const std::string typed = inScale(*source, point);
            SCOPED_TRACE(typed + " " + from);
            ASSERT_TRUE(tapConverterRow(from)) << dump();
            typeKeys(typed[0] == '-' ? typed.substr(1) : typed);
            if (typed[0] == '-') {
                ASSERT_TRUE(AppTest::tapLabelled("(\u2212)"));
            }
            for (const auto& unit : view->tableDataArray()) {
                if (unit->symbol == from) continue;
                const Scale* target = scaleOf(unit->symbol);
                ASSERT_NE(target, nullptr) << unit->symbol;
                const double expected = std::strtod(inScale(*target, point).c_str(), nullptr);
                const std::string shownText = unit->resultvalue;
                // Within half the last digit shown (an exact half either way).
                EXPECT_LE(std::fabs(shownValue(shownText, m) - expected),
                          std::max(halfLastDigit(shownText, m), std::fabs(expected) * 1e-15) * (1 + 1e-9))
                    << unit->symbol << " shows " << shownText << ", right " << expected;
                if (expected == 0) {
                    EXPECT_EQ(shownText, "0") << unit->symbol;
                }
                ++checked[from];
            }
        }
    }
    for (const Scale& s : scales) EXPECT_GT(checked[s.symbol], 0) << "no case for " << s.symbol;
    std::cout << "temperature rows checked:";
    for (const auto& [symbol, count] : checked) std::cout << ' ' << symbol << ' ' << count;
    std::cout << '\n';
}
