// The finance page and its forms on the headless host, driven by taps on
// their keys.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "finance/row_view.h"
#include "finance_ui_support.h"
#include "foundation/background_saves.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "services/mail_client.h"
#include "services/web_view.h"
#include "shell/language_manager.h"
#include "shell/mail_composer.h"
#include "shell/module_catalogue.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "shell_ui/mail_sheet_service.h"
#include "ui/drawn_text_log.h"
#include "ui/window.h"

namespace {

constexpr int kCalc = 231;

class FinancePageTest : public FinanceUiTest {
protected:
    TVMView* openTVM() {
        press(finance->keyboard(), 167);
        run(0.5);
        return finance->tvmView();
    }
    LoanCalcView* openLoan() {
        press(finance->keyboard(), 169);
        run(0.5);
        return finance->loanView();
    }
    MortCalcView* openMort() {
        press(finance->keyboard(), 168);
        run(0.5);
        return finance->mortView();
    }
    // Types a box's value on the pad: clear, then the characters.
    void typeInto(FinanceFormView* form, UITextBox* box, const std::string& text) {
        ASSERT_TRUE(host->tap(box));
        run(0.05);
        press(form->keyboard(), 17);
        for (char c : text) {
            if (c == '-') press(form->keyboard(), 23);
            else if (c == '.') press(form->keyboard(), 22);
            else press(form->keyboard(), c - '0');
        }
    }
    bool onWindow(ui::View* view) const { return view && view->superview() == &host->window(); }
};

TEST_F(FinancePageTest, KeysOpenTheFormsTheMenuOrGoToTheCalculator) {
    startFinance();
    EXPECT_EQ(finance->keyboardRecord(), 22);
    EXPECT_TRUE(onWindow(openTVM()));
    finance->tvmView()->goBackView();
    run(0.5);
    EXPECT_FALSE(onWindow(finance->tvmView()));
    EXPECT_TRUE(onWindow(openMort()));
    finance->mortView()->goBackView();
    EXPECT_TRUE(onWindow(openLoan()));
    // The same form comes back.
    LoanCalcView* first = finance->loanView();
    first->goBackView();
    EXPECT_EQ(openLoan(), first);
    first->goBackView();
    run(0.5);
    // Other keys reach the LED calculator: 2 + 3 = shows 5.
    pressAll(finance->keyboard(), {2, 24, 3, 25});
    run(0.2);
    EXPECT_FALSE(onWindow(finance->tvmView()));
    EXPECT_NE(finance->ledView()->resultOutput().find("5"), std::string::npos) << finance->ledView()->resultOutput();
}

TEST_F(FinancePageTest, TallScreensTakeTheTallKeyboard) {
    startFinance(ui::ScreenHeight::Phone568);
    EXPECT_EQ(finance->keyboardRecord(), 23);
}

TEST_F(FinancePageTest, TvmSolvesThePaymentAndThenThePeriods) {
    startFinance();
    TVMView* tvm = openTVM();
    ASSERT_NE(tvm, nullptr);
    typeInto(tvm, tvm->box(TVMView::kNPER), "60");
    typeInto(tvm, tvm->box(TVMView::kRATE), "6");
    typeInto(tvm, tvm->box(TVMView::kPV), "10000");
    typeInto(tvm, tvm->box(TVMView::kFV), "0");
    typeInto(tvm, tvm->box(TVMView::kPPY), "12");
    ASSERT_TRUE(host->tap(tvm->endButton()));
    ASSERT_TRUE(host->tap(tvm->checkButton(TVMView::kPMT)));
    press(tvm->keyboard(), kCalc);
    EXPECT_EQ(tvm->box(TVMView::kPMT)->getText(), "-193.33");
    EXPECT_TRUE(alerts->shown().empty());

    // From that payment the periods come back as 60.
    ASSERT_TRUE(host->tap(tvm->checkButton(TVMView::kNPER)));
    typeInto(tvm, tvm->box(TVMView::kNPER), "0");
    press(tvm->keyboard(), kCalc);
    EXPECT_EQ(tvm->box(TVMView::kNPER)->getText(), "60.00");

    // Payments at the beginning of each period are smaller.
    ASSERT_TRUE(host->tap(tvm->beginButton()));
    EXPECT_TRUE(tvm->paymentAtBeginning());
    tvm->pressLabel(TVMView::kPMT);
    press(tvm->keyboard(), kCalc);
    EXPECT_EQ(tvm->box(TVMView::kPMT)->getText(), "-192.37");
}

TEST_F(FinancePageTest, AnUnsolvableRateKeepsTheBoxAndSaysWhy) {
    startFinance();
    TVMView* tvm = openTVM();
    typeInto(tvm, tvm->box(TVMView::kNPER), "10");
    typeInto(tvm, tvm->box(TVMView::kRATE), "4.5");
    typeInto(tvm, tvm->box(TVMView::kPV), "100");
    typeInto(tvm, tvm->box(TVMView::kPMT), "0");
    typeInto(tvm, tvm->box(TVMView::kFV), "200");
    typeInto(tvm, tvm->box(TVMView::kPPY), "12");
    tvm->pressCheckButton(TVMView::kRATE);
    press(tvm->keyboard(), kCalc);
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].title, "Error");
    EXPECT_EQ(alerts->shown()[0].message, "Root not found");
    EXPECT_EQ(alerts->shown()[0].buttons(), std::vector<std::string>{"OK"});
    EXPECT_EQ(tvm->box(TVMView::kRATE)->getText(), "4.5");
    EXPECT_EQ(tvm->lastValue(TVMView::kRATE), 0);  // no answer was taken
}

TEST_F(FinancePageTest, PadKeysEditTheFocusedBox) {
    startFinance();
    TVMView* tvm = openTVM();
    UITextBox* pv = tvm->box(TVMView::kPV);
    ASSERT_TRUE(host->tap(pv));
    EXPECT_EQ(tvm->focusedBox(), pv);
    EXPECT_FALSE(tvm->box(TVMView::kNPER)->isFocused());
    struct Step {
        int key;
        const char* shown;
    };
    for (const Step& s : {Step{17, "0"}, Step{23, "-0"}, Step{23, "0"}, Step{1, "1"}, Step{2, "12"}, Step{3, "123"},
                          Step{4, "1,234"}, Step{22, "1,234."}, Step{5, "1,234.5"}, Step{23, "-1,234.5"},
                          Step{54, "-1,234."}, Step{54, "-1,234"}, Step{17, "0"}}) {
        // The pad has no delete key: Backspace on the desktop sends it.
        if (s.key == 54) tvm->didPressKey(tvm->keyboard(), 54);
        else press(tvm->keyboard(), s.key);
        EXPECT_EQ(pv->getText(), s.shown) << "after key " << s.key;
    }
}

TEST_F(FinancePageTest, TvmInputsSurviveAnOutputModeChangeBetweenRuns) {
    startFinance();
    SettingsDictionary->set(kSetting_OutputMode, 0);
    TVMView* tvm = openTVM();
    typeInto(tvm, tvm->box(TVMView::kPV), "1234.5");
    EXPECT_EQ(tvm->box(TVMView::kPV)->getText(), "1.234,5");
    tvm->pressCheckButton(TVMView::kFV);
    tvm->switchMode(1);
    tvm->goBackView();
    // The form hands its values to the disk worker when they change: the
    // file as the worker left it.
    foundation::finishBackgroundSaves();
    const auto stored = foundation::readArray(std::filesystem::path(documents()) / TVMView::kFileName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->at(TVMView::kPV).asString(), "1234.5");

    // A new run in output mode 1.
    finance.reset();
    host->window().setRootViewController(nullptr);
    SettingsDictionary->set(kSetting_OutputMode, 1);
    finance = std::make_shared<ZRFinanceController>();
    host->window().setRootViewController(finance);
    run(0.2);
    tvm = openTVM();
    EXPECT_EQ(tvm->box(TVMView::kPV)->getText(), "1,234.5");
    EXPECT_EQ(tvm->target(), TVMView::kFV);
    EXPECT_FALSE(tvm->paymentAtBeginning());
    EXPECT_EQ(tvm->focusedBox(), tvm->box(TVMView::kPV));
}

TEST_F(FinancePageTest, ADamagedTvmFileKeepsTheDefaults) {
    foundation::Array junk{"abc", "1e999", "nan", "12", "", "-", "9", "7", "1"};
    std::filesystem::create_directories(documents());
    ASSERT_TRUE(foundation::writePropertyList(std::filesystem::path(documents()) / TVMView::kFileName, junk));
    startFinance();
    TVMView* tvm = openTVM();
    EXPECT_EQ(tvm->box(TVMView::kNPER)->getText(), "0");
    EXPECT_EQ(tvm->box(TVMView::kRATE)->getText(), "0");
    EXPECT_EQ(tvm->box(TVMView::kPMT)->getText(), "12");
    EXPECT_EQ(tvm->target(), TVMView::kNPER);  // "7" names no target
}

TEST_F(FinancePageTest, LoanAndMortgageInputsAreCheckedBeforeCalculating) {
    startFinance();
    struct Case {
        int box;
        const char* value;
        bool valid;
    };
    LoanCalcView* loan = openLoan();
    for (const Case& c : {Case{LoanCalcView::kPayment, "-1", true}, Case{LoanCalcView::kPayment, "-1.5", false},
                          Case{LoanCalcView::kPayment, "-2", false}, Case{LoanCalcView::kPayment, "0", true},
                          Case{LoanCalcView::kAmount, "0", false}, Case{LoanCalcView::kRate, "0", true},
                          Case{LoanCalcView::kPerYear, "0", false}, Case{LoanCalcView::kPeriods, "0", false},
                          Case{LoanCalcView::kPeriods, "36500", true}, Case{LoanCalcView::kPeriods, "36501", false},
                          Case{LoanCalcView::kPeriods, "1000000000", false}}) {
        SCOPED_TRACE(std::string("loan box ") + std::to_string(c.box) + " = " + c.value);
        alerts->clear();
        loan->closeCalResultView();
        const std::string before = loan->box(c.box)->getText();
        loan->setInternalText(*loan->box(c.box), c.value);
        loan->calculateLoan();
        run(0.4);
        EXPECT_EQ(alerts->shown().size(), c.valid ? 0u : 1u);
        EXPECT_EQ(loan->resultOnScreen(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(alerts->shown()[0].title, "Input error");
            EXPECT_EQ(alerts->shown()[0].buttons(), std::vector<std::string>{"OK"});
        }
        loan->setInternalText(*loan->box(c.box), stringByRemovingSeperator(before, 1));
    }
    loan->closeCalResultView();
    loan->goBackView();
    MortCalcView* mort = openMort();
    for (const Case& c : {Case{MortCalcView::kRate, "0", true}, Case{MortCalcView::kAmount, "0", false},
                          Case{MortCalcView::kYears, "0", false}, Case{MortCalcView::kRate, "-1", false}}) {
        SCOPED_TRACE(std::string("mortgage box ") + std::to_string(c.box) + " = " + c.value);
        alerts->clear();
        mort->closeCalResultView();
        const std::string before = mort->box(c.box)->getText();
        mort->setInternalText(*mort->box(c.box), c.value);
        mort->calculateLoan();
        EXPECT_EQ(alerts->shown().size(), c.valid ? 0u : 1u);
        EXPECT_EQ(mort->resultOnScreen(), c.valid);
        mort->setInternalText(*mort->box(c.box), stringByRemovingSeperator(before, 1));
    }
    // Away from the finance page, invalid inputs are skipped silently.
    mort->closeCalResultView();
    alerts->clear();
    CurrentModuleId = kModuleTip;
    mort->setInternalText(*mort->box(MortCalcView::kAmount), "0");
    mort->calculateLoan();
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_FALSE(mort->resultOnScreen());
}

// Inputs typed on the pad that pass as positive but round to nothing, or
// give no finite schedule, are refused with the alert: never a table of inf
// and nan.
TEST_F(FinancePageTest, InputsAreCheckedAsTheyAreRoundedAndAsTheScheduleUsesThem) {
    startFinance();
    struct Case {
        int box;
        const char* typed;
    };
    LoanCalcView* loan = openLoan();
    for (const Case& c : {Case{LoanCalcView::kPerYear, "0.001"}, Case{LoanCalcView::kPeriods, "0.001"},
                          Case{LoanCalcView::kPeriods, "0.5"}, Case{LoanCalcView::kAmount, "0.004"},
                          Case{LoanCalcView::kRate, "-0.5"}, Case{LoanCalcView::kPayment, "-0.5"},
                          Case{LoanCalcView::kRate, "99999999999999999999"},
                          Case{LoanCalcView::kAmount, "99999999999999999999"}}) {
        SCOPED_TRACE(std::string("loan box ") + std::to_string(c.box) + " = " + c.typed);
        alerts->clear();
        loan->closeCalResultView();
        const std::string before = loan->box(c.box)->getText();
        typeInto(loan, loan->box(c.box), c.typed);
        press(loan->keyboard(), kCalc);
        run(0.4);
        ASSERT_EQ(alerts->shown().size(), 1u);
        EXPECT_EQ(alerts->shown()[0].title, "Input error");
        EXPECT_FALSE(loan->resultOnScreen());
        loan->setInternalText(*loan->box(c.box), stringByRemovingSeperator(before, 1));
    }
    loan->goBackView();
    run(0.5);
    MortCalcView* mort = openMort();
    for (const Case& c : {Case{MortCalcView::kYears, "0.001"}, Case{MortCalcView::kYears, "0.05"},
                          Case{MortCalcView::kAmount, "0.001"}, Case{MortCalcView::kRate, "99999999999999999999"}}) {
        SCOPED_TRACE(std::string("mortgage box ") + std::to_string(c.box) + " = " + c.typed);
        alerts->clear();
        mort->closeCalResultView();
        const std::string before = mort->box(c.box)->getText();
        typeInto(mort, mort->box(c.box), c.typed);
        press(mort->keyboard(), kCalc);
        run(0.4);
        ASSERT_EQ(alerts->shown().size(), 1u);
        EXPECT_EQ(alerts->shown()[0].title, "Input error");
        EXPECT_FALSE(mort->resultOnScreen());
        mort->setInternalText(*mort->box(c.box), stringByRemovingSeperator(before, 1));
    }
}

TEST_F(FinancePageTest, TheMortgageLengthTakesAtMostTwoHundredYears) {
    startFinance();
    MortCalcView* mort = openMort();
    ASSERT_TRUE(host->tap(mort->box(MortCalcView::kYears)));
    pressAll(mort->keyboard(), {17, 2, 0, 0, 1});
    EXPECT_EQ(mort->box(MortCalcView::kYears)->getText(), "200");
    pressAll(mort->keyboard(), {22, 5});
    EXPECT_EQ(mort->box(MortCalcView::kYears)->getText(), "200.5");
}

TEST_F(FinancePageTest, TheLoanDefaultsShowTwelveRowsAndGoBackByNotification) {
    startFinance();
    LoanCalcView* loan = openLoan();
    press(loan->keyboard(), kCalc);
    run(0.5);
    LoanResultView* result = loan->resultView();
    ASSERT_TRUE(result && onWindow(result));
    ASSERT_EQ(result->rows().size(), 12u);
    EXPECT_EQ(result->rows().front().table[1], "0.083");
    EXPECT_EQ(result->rows().back().table[1], "1.000");
    EXPECT_EQ(result->summaryLines()[0], "Interest rate per period (%): 0.5833");
    EXPECT_EQ(result->summaryLines()[1], "Payment per period: 86.53");
    EXPECT_EQ(result->tableView()->numberOfRowsInSection(0), 12);
    // The back button posts the notification; the form takes the view away.
    foundation::NotificationCenter::defaultCenter().post(kBackLoanCalcView, nullptr);
    run(0.5);
    EXPECT_EQ(loan->resultView(), nullptr);
    EXPECT_TRUE(onWindow(loan));
}

TEST_F(FinancePageTest, AKeptResultViewShowsOneSetOfContentPerCalculation) {
    startFinance();
    LoanCalcView* loan = openLoan();
    press(loan->keyboard(), kCalc);
    run(0.5);
    LoanResultView* result = loan->resultView();
    ASSERT_NE(result, nullptr);
    const size_t parts = result->subviews().size();
    const int builds = result->contentBuilds();
    // Layout again without new inputs: nothing is rebuilt.
    result->setNeedsLayout();
    result->layoutIfNeeded();
    EXPECT_EQ(result->contentBuilds(), builds);
    // New inputs on the kept view: one new set replaces the old.
    loan->setInternalText(*loan->box(LoanCalcView::kPeriods), "24");
    loan->calculateLoan();
    run(0.5);
    EXPECT_EQ(loan->resultView(), result);
    EXPECT_EQ(result->contentBuilds(), builds + 1);
    EXPECT_EQ(result->subviews().size(), parts);
    EXPECT_EQ(result->rows().size(), 24u);
}

TEST_F(FinancePageTest, MortgageResultsHaveATotalRowAfterEachYear) {
    startFinance();
    MortCalcView* mort = openMort();
    press(mort->keyboard(), kCalc);
    run(0.5);
    MortResultView* result = mort->resultView();
    ASSERT_TRUE(result && onWindow(result));
    ASSERT_EQ(result->rows().size(), 65u);
    for (size_t row : {13u, 26u, 39u, 52u, 65u}) EXPECT_TRUE(result->rows()[row - 1].total) << row;
    // The table paints total rows yellow.
    result->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(12, 0), ui::TableViewScrollPosition::Top, false);
    run(0.1);
    auto* cell = result->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(12, 0));
    ASSERT_NE(cell, nullptr);
    RowView* row = nullptr;
    for (const auto& sub : cell->contentView()->subviews())
        if ((row = dynamic_cast<RowView*>(sub.get()))) break;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->texts()[1], "Total");
    EXPECT_EQ(row->backgroundFill(), ui::Color(1, 1, 0, 1));
    foundation::NotificationCenter::defaultCenter().post(kBackMortCalView, nullptr);
    run(0.5);
    EXPECT_EQ(mort->resultView(), nullptr);
}

TEST_F(FinancePageTest, AnOutputModeChangeRegroupsTheBoxesAndTheResultOnScreen) {
    startFinance();
    LoanCalcView* loan = openLoan();
    loan->setInternalText(*loan->box(LoanCalcView::kAmount), "2500");
    EXPECT_EQ(loan->box(LoanCalcView::kAmount)->getText(), "2,500");
    press(loan->keyboard(), kCalc);
    run(0.5);
    changeOutputMode(0);
    EXPECT_EQ(loan->box(LoanCalcView::kAmount)->getText(), "2.500");
    LoanResultView* result = loan->resultView();
    ASSERT_NE(result, nullptr);
    result->layoutIfNeeded();
    // The table shows the new separators; the rows keep internal texts.
    EXPECT_EQ(result->rows()[0].table[2], "2500.00");
    EXPECT_EQ(result->summaryLines()[1].substr(result->summaryLines()[1].size() - 6), "216,32");
    auto* cell = result->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_NE(cell, nullptr);
    RowView* row = nullptr;
    for (const auto& sub : cell->contentView()->subviews())
        if ((row = dynamic_cast<RowView*>(sub.get()))) break;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->texts()[1], "0,083");
    EXPECT_EQ(row->texts()[2], "2.500,00");
    // The saved inputs stay plain.
    loan->closeCalResultView();
    loan->goBackView();
    // The form hands its values to the disk worker when they change: the
    // file as the worker left it.
    foundation::finishBackgroundSaves();
    const auto stored = foundation::readArray(std::filesystem::path(documents()) / LoanCalcView::kFileName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->at(0).asString(), "2500");
    // Reopened after another change: regrouped.
    SettingsDictionary->set(kSetting_OutputMode, 2);
    EXPECT_EQ(openLoan(), loan);
    EXPECT_EQ(loan->box(LoanCalcView::kAmount)->getText(), "2 500");
}

TEST_F(FinancePageTest, ALanguageChangeOpensNoResultAndNoAlert) {
    startFinance();
    LoanCalcView* loan = openLoan();
    loan->setInternalText(*loan->box(LoanCalcView::kAmount), "0");  // invalid
    finance->showMortCalc();  // over the loan form
    MortCalcView* mort = finance->mortView();
    ASSERT_NE(mort, nullptr);
    LanguageManager::shared().loadLanguage(BundleLanguageFolder() + "/German.plist");
    finance->updateLanguage();
    run(0.5);
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_FALSE(loan->resultOnScreen());
    EXPECT_FALSE(mort->resultOnScreen());
    EXPECT_EQ(mort->navigationBar()->topItem()->title(), "Hypothek");
}

TEST_F(FinancePageTest, ASkinChangeRebuildsTheOpenForms) {
    startFinance();
    TVMView* tvm = openTVM();
    UITextBox* pv = tvm->box(TVMView::kPV);
    ui::NavigationBar* oldBar = tvm->navigationBar();
    finance->updateSkin();
    EXPECT_NE(tvm->navigationBar(), oldBar);
    EXPECT_EQ(tvm->box(TVMView::kPV), pv);  // the boxes are kept
    EXPECT_EQ(pv->superview(), tvm);
}

namespace {

services::WebView* findWebView(ui::View* view) {
    if (auto* web = dynamic_cast<services::WebView*>(view)) return web;
    for (const auto& child : view->subviews())
        if (auto* web = findWebView(child.get())) return web;
    return nullptr;
}

}  // namespace

// The mail preview shows the schedule within the sheet's width: a loan of
// 250,000 over 360 months, whose amounts are the widest a form makes.
TEST_F(FinancePageTest, TheMailPreviewFitsTheTableToTheSheet) {
    startFinance();
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    LoanCalcView* loan = openLoan();
    for (const auto& [box, value] : {std::pair{LoanCalcView::kAmount, "250000"}, std::pair{LoanCalcView::kRate, "6.5"},
                                     std::pair{LoanCalcView::kPeriods, "360"}})
        loan->setInternalText(*loan->box(box), value);
    press(loan->keyboard(), kCalc);
    run(0.5);
    ASSERT_NE(loan->resultView(), nullptr);
    loan->sendEmail();
    run(0.6);
    auto* service = dynamic_cast<MailComposeSheetService*>(mailSheetService());
    ASSERT_TRUE(service && service->sheet());
    services::WebView* web = findWebView(service->sheet()->view().get());
    ASSERT_NE(web, nullptr);
    for (int i = 0; i < 50 && web->isLoading(); ++i) run(0.1);
    web->layoutIfNeeded();
    EXPECT_GT(web->contentSize().height, 0);
    EXPECT_LE(web->contentSize().width, web->bounds().width() + 0.5);
    const std::string body = service->sheet()->message().body;
    EXPECT_EQ(body.rfind("<html>", 0), 0u);
    EXPECT_NE(body.find("<body><p class=\"summary\">"), std::string::npos);
    snapshot("finance_mail_preview");
    setMailSheetService(nullptr);
}

TEST_F(FinancePageTest, MailWritesTheScheduleAsHtml) {
    startFinance();
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    auto client = std::make_shared<services::RecordingMailClient>();
    client->setAvailable(false);  // no mail program: the message goes to the outbox
    services::setMailClient(client);
    MortCalcView* mort = openMort();
    press(mort->keyboard(), kCalc);
    run(0.5);
    ASSERT_NE(mort->resultView(), nullptr);
    mort->sendEmail();
    run(0.6);
    auto* service = dynamic_cast<MailComposeSheetService*>(mailSheetService());
    ASSERT_TRUE(service && service->sheet());
    ASSERT_TRUE(service->sheet()->send());
    run(0.6);
    std::filesystem::path eml;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(documents()) / "Outbox"))
        if (entry.path().extension() == ".eml") eml = entry.path();
    ASSERT_FALSE(eml.empty());
    std::stringstream text;
    text << std::ifstream(eml).rdbuf();
    // The body is quoted-printable: its soft line breaks go, as a mail
    // reader takes them away.
    std::string mail = text.str();
    for (std::size_t at = mail.find("=\r\n"); at != std::string::npos; at = mail.find("=\r\n", at)) mail.erase(at, 3);
    EXPECT_NE(mail.find("text/html"), std::string::npos);
    EXPECT_NE(mail.find("ScheduleTable"), std::string::npos);
    EXPECT_NE(mail.find("#99CCFF"), std::string::npos);
    EXPECT_NE(mail.find("</table></body></html>"), std::string::npos);
    services::setMailClient(nullptr);
    setMailSheetService(nullptr);
}

TEST_F(FinancePageTest, NumberColumnsShrinkButNotBelowNinePoints) {
    startFinance();
    RowView narrow({0, 0, 320, 25}, {"1", "Jan", "123456789.34", "1.00", "2.00"}, {30, 40, 80, 83, 87},
                   ui::Color(0, 0, 0, 1), ui::Color(1, 1, 1, 1));
    EXPECT_LT(narrow.numberFontSize(), 13);
    EXPECT_GT(narrow.numberFontSize(), 8.99);
    // An amount the forms accept that nine points cannot hold goes smaller
    // still to stay whole.
    RowView trillion({0, 0, 320, 25}, {"1", "Jan", "123456789012.34", "1.00", "2.00"}, {30, 40, 80, 83, 87},
                     ui::Color(0, 0, 0, 1), ui::Color(1, 1, 1, 1));
    EXPECT_LT(trillion.numberFontSize(), 9);
    EXPECT_GE(trillion.numberFontSize(), 6.6 - 1e-9);
    RowView huge({0, 0, 320, 25}, {"1", "Jan", "1", "1", "123456789012345678901234567890.00"}, {30, 40, 80, 83, 87},
                 ui::Color(0, 0, 0, 1), ui::Color(1, 1, 1, 1));
    EXPECT_NEAR(huge.numberFontSize(), 9, 0.21);
    RowView small({0, 0, 320, 25}, {"1", "Jan", "1.00", "1.00", "2.00"}, {30, 40, 80, 83, 87}, ui::Color(0, 0, 0, 1),
                  ui::Color(1, 1, 1, 1));
    EXPECT_EQ(small.numberFontSize(), 13);
}

// The German total row's "Summe" in the mortgage schedule's 40-point second column
// (13 points would need more) shrinks to fit instead of showing
// "Su…".
TEST_F(FinancePageTest, AWordInTheFirstColumnsShrinksToFitWhole) {
    startFinance();
    ui::DrawnTextLog drawn;
    auto row = std::make_shared<RowView>(ui::Rect(0, 100, 320, 25),
                                         RowView::Texts{"1", "Summe", "1.768,03", "551,90", "8.231,97"},
                                         RowView::Widths{40, 40, 80, 80, 80}, ui::Color(0, 0, 0, 1),
                                         ui::Color(1, 1, 1, 1));
    host->window().addSubview(row);
    host->window().renderFrame();
    int seen = 0;
    for (const gfx::DrawnText& t : drawn.textsOf(*row)) {
        if (t.asked != "Summe") continue;
        ++seen;
        std::string shown;
        for (const std::string& line : t.lines) shown += line;
        EXPECT_EQ(shown, "Summe");
        EXPECT_LE(t.ink.width(), 40);
    }
    EXPECT_EQ(seen, 1);
    row->removeFromSuperview();
}

}  // namespace

namespace {

TEST_F(FinancePageTest, DesktopKeysTypeIntoTheFormAndEscapeGoesBack) {
    startFinance();
    LoanCalcView* loan = openLoan();
    ASSERT_NE(loan, nullptr);
    // The focused box's value is typed over, as a desktop field's is.
    host->typeText("25");
    run(0.1);
    EXPECT_EQ(loan->box(LoanCalcView::kAmount)->getText(), "25");
    host->pressKey(ui::Key::Backspace);
    run(0.1);
    EXPECT_EQ(loan->box(LoanCalcView::kAmount)->getText(), "2");
    press(loan->keyboard(), 231);
    run(0.5);
    ASSERT_TRUE(loan->resultOnScreen());
    // Escape takes the result away, then the form.
    host->pressKey(ui::Key::Escape);
    run(0.5);
    EXPECT_FALSE(loan->resultOnScreen());
    EXPECT_EQ(loan->superview(), &host->window());
    host->pressKey(ui::Key::Escape);
    run(0.5);
    EXPECT_EQ(loan->superview(), nullptr);
    // The page's keyboard types again.
    host->typeText("7");
    run(0.2);
    EXPECT_NE(finance->ledView()->getCurExpressionString().find('7'), std::string::npos);
}

}  // namespace
