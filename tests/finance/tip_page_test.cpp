// The tip page and its tax dialog.
#include "finance_ui_support.h"
#include "shell/settings_store.h"
#include "tipcalc/tip_model.h"

namespace {

// The arguments are bill, tip percent, people, tax switch and tax rate: 100 at 15 percent gives
// 115, and a third of that is 38.33. The first call passes a rate of 10 with the switch off, so a
// total of 115 also shows that the rate is then ignored.
TEST(TipModel, TheExamplesCompute) {
    const tipcalc::TipResult plain = tipcalc::CalcTip(100, 15, 3, false, 10);
    EXPECT_DOUBLE_EQ(plain.total, 115);
    EXPECT_DOUBLE_EQ(plain.tip, 15);
    EXPECT_DOUBLE_EQ(plain.tipPerPerson, 5);
    EXPECT_NEAR(plain.totalPerPerson, 38.333333, 1e-6);
    // Now the total is 100 + 15 + 10 = 125. A tip taken on the taxed 110 would come out as 16.5
    // instead of 15.
    const tipcalc::TipResult taxed = tipcalc::CalcTip(100, 15, 3, true, 10);
    EXPECT_DOUBLE_EQ(taxed.total, 125);
    EXPECT_DOUBLE_EQ(taxed.tip, 15);  // on the amount before tax
    EXPECT_DOUBLE_EQ(taxed.tax, 10);
    EXPECT_NEAR(taxed.totalPerPerson, 41.666667, 1e-6);
    // Many digits: the shares divide the doubles, not a rounded copy.
    EXPECT_DOUBLE_EQ(tipcalc::CalcTip(9999999999.99, 10, 3, false, 0).totalPerPerson, 9999999999.99 * 1.1 / 3);
}

TEST(TipModel, PadKeyRules) {
    // The shown text carries the mode's separators, while the expected text is plain digits with a
    // point, so 1 234,5 in mode 2 comes back as 1234.5.
    struct Case {
        const char* shown;
        // Mode 1 groups with commas and has a decimal point; modes 0 and 2 have a decimal comma
        // and group with points and spaces.
        int mode;
        // Keys 0 to 9 are digits, 22 adds the point and 17 puts the text back to 0.
        int key;
        const char* expected;  // nullptr: ignored
    };
    const Case cases[] = {
        {"0", 1, 0, "0"},          {"0", 1, 5, "5"},
        {"0", 1, 22, "0."},        {"0.", 1, 5, "0.5"},
        {"1.25", 1, 3, nullptr},   {"1.25", 1, 17, "0"},
        {"1.2", 1, 22, "1.2"},     {"12", 1, 22, "12."},
        {"999,999,999", 1, 9, "9999999999"}, {"9,999,999,999", 1, 9, nullptr},
        {"9,999,999,999", 1, 17, "0"},       {"1.234,5", 0, 6, "1234.56"},
        {"1 234,5", 2, 22, "1234.5"},        {"12", 1, 54, nullptr},
    };
    for (const Case& c : cases) {
        const auto edited = tipcalc::EditTipText(c.shown, c.key, c.mode);
        // A refused key and a key without effect differ: a second point on 1.2 still returns 1.2,
        // while a third decimal on 1.25 returns no value at all.
        if (c.expected) {
            ASSERT_TRUE(edited.has_value()) << c.shown << " + " << c.key;
            EXPECT_EQ(*edited, c.expected) << c.shown << " + " << c.key;
        } else {
            EXPECT_FALSE(edited.has_value()) << c.shown << " + " << c.key;
        }
    }
}

// Percent rows run from 0 to 50 and people rows from 0 to 29. The 1LL << 40 case needs a wide
// parameter: cut to 32 bits first, it would become 0 and land on the wrong end.
TEST(TipModel, DamagedWheelRowsAreClamped) {
    EXPECT_EQ(tipcalc::ClampPercentRow(-4), 0);
    EXPECT_EQ(tipcalc::ClampPercentRow(51), 50);
    EXPECT_EQ(tipcalc::ClampPercentRow(15), 15);
    EXPECT_EQ(tipcalc::ClampPeopleRow(1LL << 40), 29);
    EXPECT_EQ(tipcalc::ClampPeopleRow(-1), 0);
}

// A bill kept in the settings is taken only as the pad could have typed it:
// at most two decimals, one point, 13 characters shown with the output
// mode's separators, digits and the point only (worked by hand).
TEST(TipModel, AKeptBillIsTakenOnlyAsThePadCouldTypeIt) {
    struct Case {
        const char* kept;
        int mode;
        // Also plain text: 1234567890 comes back without separators, though its length is judged
        // as 1,234,567,890, which is exactly 13 characters. One more digit makes 14 and is
        // refused.
        const char* shown;  // nullptr: not taken
    };
    const Case cases[] = {
        {"123.45", 1, "123.45"},         {"123.", 1, "123."},     {"0.5", 0, "0.5"},    {"0", 1, "0"},
        {"1234567890", 1, "1234567890"}, {"1.234", 1, nullptr},   {"1.2.3", 1, nullptr}, {"12a", 1, nullptr},
        {"007", 1, nullptr},             {"", 1, nullptr},        {"1,234", 1, nullptr}, {"-5", 1, nullptr},
        {"12345678901", 1, nullptr},
    };
    for (const Case& c : cases) {
        const auto shown = tipcalc::ReplayTipText(c.kept, c.mode);
        if (c.shown) {
            ASSERT_TRUE(shown.has_value()) << c.kept;
            EXPECT_EQ(*shown, c.shown) << c.kept;
        } else {
            // The value is streamed only when the expectation fails, which is when there is one,
            // so an empty optional is not dereferenced.
            EXPECT_FALSE(shown.has_value()) << c.kept << " gave " << *shown;
        }
    }
}

class TipPageTest : public FinanceUiTest {
protected:
    ZRTipCalcView& page() { return *tip->tipView(); }
    // Pad indexes by key: 7 8 9 / 4 5 6 / 1 2 3 / 0 . C
    void type(const std::string& keys) {
        // Only 1 to 9 are looked up here, giving 0 for 7 and 8 for 3. The space shifts the
        // characters after it by one, so 0, the point and C get their indexes by hand below.
        static const std::string layout = "789456123 0.C";
        for (char c : keys) {
            int index = -1;
            if (c >= '1' && c <= '9') index = static_cast<int>(layout.find(c));
            else if (c == '0') index = 9;
            else if (c == '.') index = 10;
            else if (c == 'C') index = 11;
            // A character without a key leaves -1 and stops here. The assertion leaves this helper
            // only; the calling test runs on.
            ASSERT_GE(index, 0);
            ASSERT_TRUE(host->tap(page().padKey(index))) << c;
            run(0.15);
        }
    }
    // Component 0 holds the percent, where the row is the percentage itself. Component 1 holds the
    // people, where the row is one less than their number, so row 2 means three. After each move
    // the page's handler is called directly.
    void pickWheels(int percentRow, int peopleRow) {
        page().picker()->selectRow(percentRow, 0, false);
        page().didSelectRow(*page().picker(), percentRow, 0);
        page().picker()->selectRow(peopleRow, 1, false);
        page().didSelectRow(*page().picker(), peopleRow, 1);
    }
};

TEST_F(TipPageTest, ABillSplitsWithAndWithoutTax) {
    startTip();
    EXPECT_EQ(page().totalLabel()->text(), "0.00");
    pickWheels(15, 2);
    type("100");
    EXPECT_EQ(page().billLabel()->text(), "100");
    EXPECT_EQ(page().totalLabel()->text(), "115.00");
    EXPECT_EQ(page().tipLabel()->text(), "15.00");
    EXPECT_EQ(page().tipPerPersonLabel()->text(), "5.00");
    EXPECT_EQ(page().totalPerPersonLabel()->text(), "38.33");
    // The settings keep wheel rows, not amounts: three people are stored as 2.
    EXPECT_EQ(SettingsDictionary->getInt("kSetting_TipCalcPercent"), 15);
    EXPECT_EQ(SettingsDictionary->getInt("kSetting_TipCalcPeople"), 2);
    EXPECT_TRUE(page().taxAmountLabel()->isHidden());

    // The tax option on at 10 %.
    ASSERT_TRUE(host->tap(page().taxButton()));
    run(0.1);
    UITaxViewController* dialog = page().taxDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rateLabel()->text(), "10");
    EXPECT_TRUE(dialog->hintLabel()->isHidden());
    dialog->taxSwitch()->setOn(true);
    // The switch is set in code, so its handler is called by hand to bring the dialog up to date.
    dialog->onSwitchOnOffTax();
    EXPECT_FALSE(dialog->hintLabel()->isHidden());
    ASSERT_TRUE(host->tap(dialog->okButton()));
    run(0.1);
    EXPECT_TRUE(dialog->view()->isHidden());
    EXPECT_TRUE(SettingsDictionary->getBool(kSetting_ModeTax));
    // The page recalculates when the dialog is confirmed, without another key on the pad.
    EXPECT_EQ(page().totalLabel()->text(), "125.00");
    EXPECT_EQ(page().tipLabel()->text(), "15.00");
    EXPECT_EQ(page().taxAmountLabel()->text(), "10.00");
    EXPECT_EQ(page().totalPerPersonLabel()->text(), "41.67");
    EXPECT_FALSE(page().taxAmountLabel()->isHidden());
    EXPECT_EQ(page().billCaption()->text(), "Amount pre-tax");
    EXPECT_EQ(page().taxCaption()->text(), "Tax (10%)");
}

TEST_F(TipPageTest, TheDialogTakesTheRateInTheOutputModesForm) {
    SettingsDictionary->set(kSetting_OutputMode, 0);
    RecordedOutputMode = 0;
    startTip();
    EXPECT_EQ(page().totalLabel()->text(), "0,00");
    page().onShowTaxView();
    UITaxViewController* dialog = page().taxDialog();
    // C clears the rate first, otherwise the digits would be added to the stored one. The pad's
    // point key shows as a comma in this mode.
    type("C8.5");
    EXPECT_EQ(dialog->rateLabel()->text(), "8,5");
    EXPECT_EQ(page().billLabel()->text(), "0");  // the pad typed the rate, not the bill
    // Closing stores the rate even though the tax switch stays off, so the two settings change
    // independently.
    dialog->onClose();
    EXPECT_DOUBLE_EQ(SettingsDictionary->getReal(kValueTaxDefault), 8.5);
    EXPECT_FALSE(SettingsDictionary->getBool(kSetting_ModeTax));
    EXPECT_TRUE(dialog->hintLabel()->isHidden());
    EXPECT_TRUE(page().taxAmountLabel()->isHidden());
    // Reopened: the stored rate in the mode's form.
    page().onShowTaxView();
    EXPECT_EQ(dialog->rateLabel()->text(), "8,5");
    // A rate of 1000 or more is not taken.
    type("C999");
    EXPECT_EQ(dialog->rateLabel()->text(), "999");
    type("9");
    EXPECT_EQ(dialog->rateLabel()->text(), "999");
}

// The widest amounts the pad makes show whole: every result and the bill,
// which ends short of the tax button (nothing cut, no "…").
TEST_F(TipPageTest, WideAmountsShrinkAndShowWhole) {
    startTip();
    pickWheels(50, 0);
    type("9");
    // The size for a short amount, as the reference for the shrinking below.
    EXPECT_EQ(page().totalLabel()->font().size, 25);
    // Nine more digits make the bill 9,999,999,999, the longest the pad accepts.
    type("999999999");
    const double size = page().totalLabel()->font().size;
    EXPECT_LT(size, 25);
    // The result labels share one size, so the widest amount sets it for the tip as well.
    EXPECT_EQ(page().tipLabel()->font().size, size);
    // A cut text would differ from the label's own text or wrap to a second line. Half a unit of
    // width is allowed for rounding.
    auto shownWhole = [](ui::Label* label) {
        const auto layout = label->displayLayout();
        return layout.block.lines.size() == 1 && layout.block.lines[0] == label->text() &&
               layout.block.lineWidths[0] <= label->bounds().width() + 0.5;
    };
    for (bool tax : {false, true}) {
        SCOPED_TRACE(tax);
        SettingsDictionary->set(kSetting_ModeTax, tax);
        // The setting was written behind the page's back; this call makes the page take it up
        // before the bill is typed again.
        page().pressDoneTaxView();
        type("C99999999999");  // the pad takes thirteen characters: the eleventh digit is refused
        EXPECT_EQ(page().billLabel()->text(), "9,999,999,999");
        EXPECT_LE(page().billLabel()->frame().maxX(), page().taxButton()->frame().minX());
        for (ui::Label* label : {page().billLabel(), page().totalLabel(), page().tipLabel(),
                                 page().tipPerPersonLabel(), page().totalPerPersonLabel()})
            EXPECT_TRUE(shownWhole(label)) << label->text();
        // With tax off this label is hidden, so its fit matters only in the second round.
        if (tax) {
            EXPECT_TRUE(shownWhole(page().taxAmountLabel())) << page().taxAmountLabel()->text();
            EXPECT_LE(page().taxAmountLabel()->frame().maxX(), page().taxButton()->frame().minX());
        }
    }
    // 9,999,999,999 at 50 % with 10 % tax: 1.6 times the bill.
    EXPECT_EQ(page().totalLabel()->text(), "15,999,999,998.40");
    snapshot("tip_wide_amounts");
}

TEST_F(TipPageTest, AnOutputModeChangeRewritesTheTextsWithoutRecalculating) {
    startTip();
    pickWheels(10, 0);
    type("1234.5");
    EXPECT_EQ(page().billLabel()->text(), "1,234.5");
    EXPECT_EQ(page().totalLabel()->text(), "1,357.95");
    // Only the separators may change: 1,357.95 becomes 1.357,95 with the same digits, and the
    // half-typed bill keeps its single decimal.
    changeOutputMode(0);
    EXPECT_EQ(page().billLabel()->text(), "1.234,5");
    EXPECT_EQ(page().totalLabel()->text(), "1.357,95");
    EXPECT_EQ(page().tipLabel()->text(), "123,45");
}

// Stored rows are limited to the wheel's ends: 400 becomes the last percent row, 50, and -3 the
// first people row, 0.
TEST_F(TipPageTest, DamagedWheelSettingsStayOnTheWheels) {
    SettingsDictionary->set("kSetting_TipCalcPercent", 400);
    SettingsDictionary->set("kSetting_TipCalcPeople", -3);
    startTip();
    EXPECT_EQ(page().picker()->selectedRowInComponent(0), 50);
    EXPECT_EQ(page().picker()->selectedRowInComponent(1), 0);
}

// An absent percent is not read as row 0, which would mean no tip; it starts at row 10.
TEST_F(TipPageTest, MissingWheelSettingsStartAtTenPercentForOne) {
    startTip();
    EXPECT_EQ(page().picker()->selectedRowInComponent(0), 10);
    EXPECT_EQ(page().picker()->selectedRowInComponent(1), 0);
}

}  // namespace
