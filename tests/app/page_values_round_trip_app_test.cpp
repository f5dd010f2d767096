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
#include <string>
#include <iterator>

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
#include "ui/date_picker.h"
#include "ui/event.h"
#include "ui/label.h"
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
