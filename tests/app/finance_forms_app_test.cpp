// The finance page's forms (time value of money, loan, mortgage) and their
// result sheets as a desktop user meets them: keys typed one event a
// character, the pads and boxes tapped where they show, the answers copied
// with the desktop's copy key and read from the clipboard. Expectations are
// worked out by hand beside each case.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "typed_keys_support.h"

#include "finance/finance_controller.h"
#include "finance/loan_mort_forms.h"
#include "finance/result_views.h"
#include "finance/tvm_view.h"
#include "graphics/drawn_text.h"
#include "keyboard/key_codes.h"
#include "services/mail_compose_view_controller.h"
#include "services/web_view.h"
#include "shell/mail_composer.h"
#include "shell_ui/mail_sheet_service.h"
#include "tipcalc/tip_calc_controller.h"
#include "ui/drawn_text_log.h"
#include "ui/navigation_bar.h"
#include "ui/pasteboard.h"
#include "ui/typing_note.h"
#include "note_checks.h"
#include "host/script_runner.h"

namespace {

constexpr int kOpenTvmKey = 167;
constexpr int kOpenMortgageKey = 168;
constexpr int kOpenLoanKey = 169;

struct FormCase {
    int openKey;
    const char* name;
};
const FormCase kForms[] = {{kOpenTvmKey, "TVM"}, {kOpenMortgageKey, "mortgage"}, {kOpenLoanKey, "loan"}};

class FinanceFormsAppTest : public TypedKeysFixture {
protected:
    void TearDown() override {
        setMailSheetService(nullptr);
        TypedKeysFixture::TearDown();
    }
    ZRFinanceController& finance() { return *pager().financeController(); }
    // The form the finance page's key opens, as a finger opens it; null
    // (and a failure) when none opens.
    FinanceFormView* openForm(int key) {
        open(kModuleFinance);
        tapKeyCode(finance().keyboard(), key, 0.5);
        FinanceFormView* form = key == kOpenTvmKey        ? static_cast<FinanceFormView*>(finance().tvmView())
                                : key == kOpenMortgageKey ? static_cast<FinanceFormView*>(finance().mortView())
                                                          : static_cast<FinanceFormView*>(finance().loanView());
        if (form && form->window()) return form;
        ADD_FAILURE() << "no form opened";
        return nullptr;
    }
    // Whatever a case left over the finance page goes (Escape, as often as
    // it takes).
    void backToThePage() {
        for (int i = 0; i < 3; ++i) {
            while (alerts->press(0)) settle();
            key(ui::Key::Escape);
            host->finishAnimations();
            settle();
        }
    }
    // The box a test types into on each form: the present value, the
    // mortgage's and the loan's amount.
    UITextBox* firstAmountBox(int key) {
        return key == kOpenTvmKey        ? finance().tvmView()->box(TVMView::kPV)
               : key == kOpenMortgageKey ? finance().mortView()->box(MortCalcView::kAmount)
                                         : finance().loanView()->box(LoanCalcView::kAmount);
    }
    // A box tapped, cleared with the pad's AC and `text` typed into it.
    void fill(FinanceFormView& form, UITextBox* box, const std::string& text) {
        ASSERT_TRUE(host->tap(box));
        tapKeyCode(form.keyboard(), KeyCode::KeyClear);
        typeKeys(text);
    }
    std::string clipboard() { return ui::Pasteboard::general().string().value_or("(nothing)"); }
    void key(ui::Key k, unsigned modifiers = 0) {
        host->pressKey(k, modifiers);
        host->advance(0.1);
    }
    ui::TypingNote* note() {
        return static_cast<ui::TypingNote*>(findShownView(
            host->window(), [](ui::View& v) { return dynamic_cast<ui::TypingNote*>(&v) != nullptr; }));
    }
    static ui::Rect inWindow(const ui::View& v) { return v.convertRect(v.bounds(), nullptr); }
    static bool overlap(const ui::Rect& a, const ui::Rect& b) {
        return a.minX() < b.maxX() - 0.5 && b.minX() < a.maxX() - 0.5 && a.minY() < b.maxY() - 0.5 &&
               b.minY() < a.maxY() - 0.5;
    }
};

}  // namespace

// Fault: the forms refused a typed "-" ("“-” is no key of this page") and
// held every key after it, yet Return still ran CALC on what stood there
// (an "Invalid parameters" alert over zeros). A typed "-" is the pad's (−):
// "-5" shows -5. After a refused key ("x") Return, Tab and a paste wait as
// the typed keys do: nothing is worked out, the focus stays, no alert. Once
// Backspace takes the key back, Return is CALC again (over -57, which no
// form takes: the alert).
TEST_F(FinanceFormsAppTest, ATypedMinusIsTheSignAndNothingRunsPastARefusedKey) {
    startIn(1);
    for (const FormCase& f : kForms) {
        SCOPED_TRACE(f.name);
        FinanceFormView* opened = openForm(f.openKey);
        ASSERT_NE(opened, nullptr);
        FinanceFormView& form = *opened;
        UITextBox* box = firstAmountBox(f.openKey);
        fill(form, box, "-5");
        EXPECT_FALSE(refusalShown()) << typingLine();
        EXPECT_EQ(box->getText(), "-5");
        typeKeys("7x");
        ASSERT_TRUE(refusalShown()) << typingLine();
        const size_t alertsBefore = alerts->shown().size();
        typeKeys("\n");
        key(ui::Key::Tab);
        ui::Pasteboard::general().setString("12");
        key(ui::Key::Paste, ui::kModControl);
        EXPECT_TRUE(refusalShown()) << typingLine();
        EXPECT_EQ(alerts->shown().size(), alertsBefore) << "worked out past the refused key";
        EXPECT_EQ(form.focusedBox(), box);
        EXPECT_EQ(box->getText(), "-57");
        key(ui::Key::Backspace);
        EXPECT_FALSE(refusalShown()) << typingLine();
        typeKeys("\n");
        EXPECT_EQ(alerts->shown().size(), alertsBefore + 1) << "Return is CALC once the refused key is taken back";
        backToThePage();
    }
}

// Fault: Alt+Left, the desktop's back key, did nothing on the forms and on
// the loan's and mortgage's result sheets, where the back control leaves.
// It leaves each as its back control does: a result sheet to its form, a
// form to the finance page.
TEST_F(FinanceFormsAppTest, AltLeftLeavesTheFormsAndTheirResultSheets) {
    startIn(1);
    for (const FormCase& f : kForms) {
        SCOPED_TRACE(f.name);
        FinanceFormView* opened = openForm(f.openKey);
        ASSERT_NE(opened, nullptr);
        FinanceFormView& form = *opened;
        if (f.openKey != kOpenTvmKey) {
            tapKeyCode(form.keyboard(), KeyCode::KeyFormCalculate, 0.5);
            host->finishAnimations();
            ui::View* sheet = f.openKey == kOpenLoanKey ? static_cast<ui::View*>(finance().loanView()->resultView())
                                                         : static_cast<ui::View*>(finance().mortView()->resultView());
            ASSERT_TRUE(sheet && sheet->window()) << "no result sheet";
            key(ui::Key::Left, ui::kModAlt);
            host->finishAnimations();
            settle();
            const bool sheetGone = f.openKey == kOpenLoanKey ? !finance().loanView()->resultOnScreen()
                                                              : !finance().mortView()->resultOnScreen();
            EXPECT_TRUE(sheetGone) << "the result sheet stayed";
            EXPECT_TRUE(form.window()) << "the form went with its result sheet";
        }
        key(ui::Key::Left, ui::kModAlt);
        host->finishAnimations();
        settle();
        EXPECT_FALSE(form.window()) << "the form stayed";
        backToThePage();
    }
}

// Fault: on the loan's results Ctrl+C copied nothing and said nothing; on
// the TVM form Ctrl+C after CALC copied the box with the caret, not the
// answer. The results copy as shown: the summary, then the table's header
// and rows, columns parted by tabs, and (mended later: the loan's copy kept
// the group marks the TVM answer's copy leaves out) without group marks. A loan of 1,000 at 12 % a year, 12
// payments a year, 2 periods, its payment computed (by hand: i = 0.01,
// payment 1000 x 0.01 x 1.01² / (1.01² - 1) = 507.5124...; first interest
// 10.00, principal 497.51, balance 502.487...; second interest 5.02, the
// last payment 502.49 + 5.02; total paid 1,015.02, interest 15.02). The TVM
// form at 0 %: 12 periods repay 1,200 with payments of -100.00 each, and
// that answer is what Ctrl+C copies while the caret stands in the PV box.
TEST_F(FinanceFormsAppTest, TheLoanResultsAndTheTvmAnswerCopyAsShown) {
    startIn(1);
    FinanceFormView* openedLoan = openForm(kOpenLoanKey);
    ASSERT_NE(openedLoan, nullptr);
    FinanceFormView& loanForm = *openedLoan;
    LoanCalcView& loan = *finance().loanView();
    const char* inputs[LoanCalcView::kBoxCount] = {"1000", "12", "12", "2", "-1"};
    for (int b = 0; b < LoanCalcView::kBoxCount; ++b) fill(loanForm, loan.box(b), inputs[b]);
    tapKeyCode(loanForm.keyboard(), KeyCode::KeyFormCalculate, 0.5);
    host->finishAnimations();
    ASSERT_TRUE(loan.resultOnScreen());
    ui::Pasteboard::general().setString("(before)");
    key(ui::Key::Copy, ui::kModControl);
    // Without group marks, as every copy is written.
    EXPECT_EQ(clipboard(),
              "Interest rate per period (%): 1.0000\n"
              "Payment per period: 507.51\n"
              "Total payments: 1015.02\n"
              "Total interest: 15.02\n"
              "\n"
              "Period\tYears\tBalance\tInterest\tPrincipal\n"
              "1\t0.083\t1000.00\t10.00\t497.51\n"
              "2\t0.167\t502.49\t5.02\t502.49\n");
    backToThePage();

    FinanceFormView* openedTvm = openForm(kOpenTvmKey);
    ASSERT_NE(openedTvm, nullptr);
    FinanceFormView& tvmForm = *openedTvm;
    TVMView& tvm = *finance().tvmView();
    const char* boxes[TVMView::kBoxCount] = {"12", "0", "1200", "0", "0", "12"};
    for (int b = 0; b < TVMView::kBoxCount; ++b) fill(tvmForm, tvm.box(b), boxes[b]);
    ASSERT_TRUE(host->tap(tvm.checkButton(TVMView::kPMT)));
    ASSERT_TRUE(host->tap(tvm.box(TVMView::kPV)));  // the caret in another box than the answer's
    tapKeyCode(tvmForm.keyboard(), KeyCode::KeyFormCalculate, 0.3);
    ASSERT_EQ(tvm.box(TVMView::kPMT)->getText(), "-100.00");
    key(ui::Key::Copy, ui::kModControl);
    EXPECT_EQ(clipboard(), "-100.00");
    // A key on the boxes after it: the box with the caret is what copies.
    typeKeys("5");
    key(ui::Key::Copy, ui::kModControl);
    EXPECT_EQ(clipboard(), "5");
    key(ui::Key::Escape);
    settle();
}

// Fault: the TVM form, asked for the number of periods of a loan whose
// payment never covers its interest, said only "Invalid parameters". It
// gives the reason the loan form gives. 1,000 at 12 % a year, 12 payments a
// year: 10.00 of interest a period; a payment of 5 never repays it, nor one
// of exactly 10 paid at the end of each period; 10 paid at the start of
// each period is worth 10.10 at its end, more than the interest: repaid.
TEST_F(FinanceFormsAppTest, ATvmPaymentShortOfTheInterestSaysWhy) {
    startIn(1);
    FinanceFormView* opened = openForm(kOpenTvmKey);
    ASSERT_NE(opened, nullptr);
    FinanceFormView& form = *opened;
    TVMView& tvm = *finance().tvmView();
    const std::string neverRepaid = "The payment does not cover the interest: the loan is never repaid.";
    struct Case {
        const char* payment;
        bool atBeginning;
        bool never;
    } cases[] = {{"-5", false, true}, {"-10", false, true}, {"-5", true, true}, {"-10", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.payment) + (c.atBeginning ? " begin" : " end"));
        const char* boxes[TVMView::kBoxCount] = {"0", "12", "1000", c.payment, "0", "12"};
        for (int b = 0; b < TVMView::kBoxCount; ++b) fill(form, tvm.box(b), boxes[b]);
        ASSERT_TRUE(host->tap(c.atBeginning ? tvm.beginButton() : tvm.endButton()));
        ASSERT_TRUE(host->tap(tvm.checkButton(TVMView::kNPER)));
        const size_t before = alerts->shown().size();
        tapKeyCode(form.keyboard(), KeyCode::KeyFormCalculate, 0.3);
        if (c.never) {
            ASSERT_EQ(alerts->shown().size(), before + 1);
            EXPECT_EQ(alerts->shown().back().message, neverRepaid);
            alerts->press(0);
        } else {
            // 1000 x 1.01^n = 10.10 x (1.01^n - 1) / 0.01: 1.01^n = 101,
            // n = ln 101 / ln 1.01 = 463.8..., whole periods 464.
            EXPECT_EQ(alerts->shown().size(), before);
            EXPECT_EQ(tvm.box(TVMView::kNPER)->getText(), "464.00");
        }
        settle();
    }
    key(ui::Key::Escape);
}

// Fault: a full TVM box said "“8” changes nothing here" of the digit that
// did not fit. A box holds fifteen digits; the line says the box is full.
TEST_F(FinanceFormsAppTest, AFullBoxSaysItIsFull) {
    startIn(1);
    FinanceFormView* opened = openForm(kOpenTvmKey);
    ASSERT_NE(opened, nullptr);
    FinanceFormView& form = *opened;
    TVMView& tvm = *finance().tvmView();
    fill(form, tvm.box(TVMView::kPMT), "123456789012345678");
    EXPECT_EQ(tvm.box(TVMView::kPMT)->getText(), "123,456,789,012,345");
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), "This box is full: no more digits fit in it");
    EXPECT_FALSE(refusalShown());
    key(ui::Key::Escape);
}

// Mended: the mortgage's term stops at 200 years, and a digit past it was
// said to change nothing ("“1” changes nothing here" after 200). The line
// names the limit, in both languages; the box keeps 200.
TEST_F(FinanceFormsAppTest, ATermPastTheMortgagesLimitNamesTheLimit) {
    struct Case {
        const char* language;
        const char* said;
    } cases[] = {{"English", "This box takes at most 200"}, {"German", "Dieses Feld nimmt höchstens 200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(c.language);
        startIn(1);
        FinanceFormView* opened = openForm(kOpenMortgageKey);
        ASSERT_NE(opened, nullptr);
        UITextBox* years = finance().mortView()->box(MortCalcView::kYears);
        fill(*opened, years, "2001");
        EXPECT_EQ(years->getText(), "200");
        ASSERT_NE(note(), nullptr);
        EXPECT_EQ(note()->text(), c.said);
        key(ui::Key::Escape);
    }
}

// Fault: the line over a finance form's pad that refuses a typed key lay
// over the top bar (the title and the back control), and on the tip's tax
// dialog across the panel, over the rate being typed. On each form, in
// both screen heights, it lies clear of the top bar's way back, of the box
// typed into and of every key (where no band of the form is free, it takes
// the title's place, and the title shows again when it goes); on the tax
// dialog clear of the rate, its switch and OK.
TEST_F(FinanceFormsAppTest, TheRefusalLineLeavesTheWayBackAndTheTypedFieldInSight) {
    for (const ui::ScreenHeight height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568}) {
        SCOPED_TRACE(height == ui::ScreenHeight::Phone480 ? "480" : "568");
        startOverInAnEmptyHome();
        screen = height;
        startIn(1);
        for (const FormCase& f : kForms) {
            SCOPED_TRACE(f.name);
            FinanceFormView* opened = openForm(f.openKey);
        ASSERT_NE(opened, nullptr);
        FinanceFormView& form = *opened;
            typeKeys("x");
            ui::TypingNote* line = note();
            ASSERT_TRUE(line && line->isHolding()) << typingLine();
            const ui::Rect at = inWindow(*line);
            ui::View* back = form.navigationBar()->topItem()->leftBarButtonItem()->customView().get();
            EXPECT_FALSE(overlap(at, inWindow(*back))) << "over the way back";
            for (const auto& part : form.navigationBar()->subviews())
                if (dynamic_cast<ui::Label*>(part.get()) && !part->isHidden()) {
                    EXPECT_FALSE(overlap(at, inWindow(*part))) << "over the title";
                }
            EXPECT_FALSE(overlap(at, inWindow(*form.focusedBox()))) << "over the box typed into";
            for (const auto& keyView : form.keyboard()->subviews())
                if (dynamic_cast<ZRKeyboardNormalKey*>(keyView.get())) {
                    EXPECT_FALSE(overlap(at, inWindow(*keyView))) << "over a key";
                }
            key(ui::Key::Backspace);
            for (const auto& part : form.navigationBar()->subviews())
                if (dynamic_cast<ui::Label*>(part.get())) {
                    EXPECT_FALSE(part->isHidden()) << "the title stays hidden";
                }
            backToThePage();
        }
        open(kModuleTip);
        ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
        ASSERT_TRUE(host->tap(tip.taxButton()));
        host->finishAnimations();
        settle();
        typeKeys("x");
        ui::TypingNote* line = note();
        ASSERT_TRUE(line && line->isHolding()) << typingLine();
        const ui::Rect at = inWindow(*line);
        UITaxViewController& dialog = *tip.taxDialog();
        EXPECT_FALSE(overlap(at, inWindow(*dialog.rateLabel()))) << "over the rate";
        EXPECT_FALSE(overlap(at, inWindow(*dialog.taxSwitch()))) << "over the switch";
        EXPECT_FALSE(overlap(at, inWindow(*dialog.okButton()))) << "over OK";
        key(ui::Key::Backspace);
        key(ui::Key::Escape);
        settle();
    }
}

// Fault: the loan's mail table ran its columns together: a row's balance
// and interest ("1,000.00" and "5.83") stood 4 points apart, a word's
// space, with nothing between them, and read as one number. In the mail
// sheet's picture, two neighbouring cells' texts of a row are parted by a
// rule (a line of the table's blue as high as the text) or by ground at
// least four fifths of the text's height wide, twice a word's space.
TEST_F(FinanceFormsAppTest, TheLoanMailTableKeepsItsColumnsApart) {
    startIn(1);
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    setSheetPresenter(nullptr);
    FinanceFormView* opened = openForm(kOpenLoanKey);
    ASSERT_NE(opened, nullptr);
    tapKeyCode(opened->keyboard(), KeyCode::KeyFormCalculate, 0.5);
    host->finishAnimations();
    ASSERT_TRUE(tapLabelled("Mail"));
    host->finishAnimations();
    host->advance(1);
    auto* web = static_cast<services::WebView*>(findShownView(
        host->window(), [](ui::View& v) { return dynamic_cast<services::WebView*>(&v) != nullptr; }));
    ASSERT_NE(web, nullptr) << dumpText();
    ui::DrawnTextLog log;
    const gfx::Image picture = host->snapshot();
    std::vector<gfx::DrawnText> texts = log.textsOf(*web);
    for (gfx::DrawnText& t : texts) t.ink = web->convertRect(t.ink, nullptr);
    const double s = picture.scale();
    const auto rgb = [&](double x, int y) {
        const uint32_t p = picture.pixel(static_cast<int>(x * s), y);
        return std::array<int, 3>{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>(p & 0xFF)};
    };
    // Text's ink: dark and not blue. A rule: blue all the way down.
    const auto inked = [&](double x, double top, double bottom) {
        for (int y = static_cast<int>(top * s); y <= static_cast<int>(bottom * s); ++y) {
            const auto [r, g, b] = rgb(x, y);
            if (r + g + b < 3 * 90 && b - r < 0x40) return true;
        }
        return false;
    };
    const auto ruled = [&](double x, double top, double bottom) {
        for (int y = static_cast<int>(top * s); y <= static_cast<int>(bottom * s); ++y) {
            const auto [r, g, b] = rgb(x, y);
            if (!(b - r >= 0x40 && r + g < 2 * 0xA0)) return false;
        }
        return true;
    };
    const auto firstCell = std::find_if(texts.begin(), texts.end(), [](const gfx::DrawnText& t) {
        return t.asked == "1" && !t.ink.isNull();
    });
    ASSERT_NE(firstCell, texts.end()) << "no table row drawn";
    int rowsChecked = 0;
    for (double y = firstCell->ink.midY(); rowsChecked < 3 && y < 1e9; ++rowsChecked) {
        std::vector<gfx::DrawnText> row;
        for (const gfx::DrawnText& t : texts)
            if (!t.ink.isNull() && t.ink.minY() <= y && y <= t.ink.maxY()) row.push_back(t);
        ASSERT_EQ(row.size(), 5u) << "a row of the loan table draws five cells";
        std::sort(row.begin(), row.end(), [](auto& a, auto& b) { return a.ink.minX() < b.ink.minX(); });
        for (size_t i = 1; i < row.size(); ++i) {
            const gfx::DrawnText& a = row[i - 1];
            const gfx::DrawnText& b = row[i];
            const double top = std::max(a.ink.minY(), b.ink.minY()), bottom = std::min(a.ink.maxY(), b.ink.maxY());
            const double step = 1 / s;
            double widest = 0, run = 0;
            bool rule = false;
            for (double x = a.ink.midX(); x < b.ink.midX(); x += step) {
                rule = rule || ruled(x, top, bottom);
                run = inked(x, top, bottom) ? 0 : run + step;
                widest = std::max(widest, run);
            }
            EXPECT_TRUE(rule || widest >= 0.8 * b.ink.height())
                << "\"" << a.asked << "\" and \"" << b.asked << "\" run together: " << widest << " points of ground";
        }
        double next = 1e9;
        for (const gfx::DrawnText& t : texts)
            if (!t.ink.isNull() && t.ink.minY() > y + 1) next = std::min(next, t.ink.midY());
        y = next;
    }
    EXPECT_EQ(rowsChecked, 3);
}

// Reported: the first tap right after a form opened did not focus the box
// tapped, and the digits typed went into another box (with half a second's
// wait it worked): on the loan form, 4 typed into the periods box and a tap
// on 7 left 4. Here each form is tapped into the moment it opens (its
// sliding in not over), with no wait between the keys: the box tapped
// takes 4 and then 7, the other boxes keep their values.
TEST_F(FinanceFormsAppTest, TheFirstTapAfterAFormOpensFocusesTheBoxTapped) {
    startIn(1);
    for (const FormCase& f : kForms) {
        SCOPED_TRACE(f.name);
        open(kModuleFinance);
        tapKeyCode(finance().keyboard(), f.openKey, 0);
        FinanceFormView* form = f.openKey == kOpenTvmKey        ? static_cast<FinanceFormView*>(finance().tvmView())
                                : f.openKey == kOpenMortgageKey ? static_cast<FinanceFormView*>(finance().mortView())
                                                                : static_cast<FinanceFormView*>(finance().loanView());
        ASSERT_TRUE(form && form->window());
        UITextBox* tapped = f.openKey == kOpenTvmKey        ? finance().tvmView()->box(TVMView::kPMT)
                            : f.openKey == kOpenMortgageKey ? finance().mortView()->box(MortCalcView::kYears)
                                                            : finance().loanView()->box(LoanCalcView::kPeriods);
        UITextBox* first = f.openKey == kOpenTvmKey ? finance().tvmView()->box(TVMView::kNPER) : firstAmountBox(f.openKey);
        const std::string firstBefore = first->getText();
        ASSERT_TRUE(host->tap(tapped));
        typeKeys("4");
        tapKeyCode(form->keyboard(), 7, 0);
        host->advance(0.3);
        EXPECT_EQ(tapped->getText(), "47");
        EXPECT_EQ(first->getText(), firstBefore);
        backToThePage();
    }
}

// Fault: the loan's mail wrote "Loan amount: 5000.00" and its periods as
// "12.00" whatever the number format, where the screens show 5.000,00 in
// Europa. The mail writes every number as the screens show it, in the
// format in force: amounts with their group marks and two decimals, counts
// whole. 5,000 at 7 % a year, 12 payments a year, 12 periods: the payment
// is 5000 i / (1 - (1 + i)^-12) with i = 0.07 / 12, 432.634... (by hand),
// shown 432,63; the result screen's summary lines stand in the mail as the
// screen shows them.
TEST_F(FinanceFormsAppTest, TheLoanMailWritesItsNumbersAsTheScreensShowThem) {
    startIn(0);
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    setSheetPresenter(nullptr);
    FinanceFormView* opened = openForm(kOpenLoanKey);
    ASSERT_NE(opened, nullptr);
    LoanCalcView& loan = *finance().loanView();
    const char* inputs[LoanCalcView::kBoxCount] = {"5000", "7", "12", "12", "-1"};
    for (int b = 0; b < LoanCalcView::kBoxCount; ++b) fill(*opened, loan.box(b), inputs[b]);
    tapKeyCode(opened->keyboard(), KeyCode::KeyFormCalculate, 0.5);
    host->finishAnimations();
    ASSERT_TRUE(loan.resultOnScreen());
    // The summary's lines as the result screen shows them.
    std::vector<std::string> summary;
    host->snapshot();  // laid out as the frame the user sees
    const std::string screen = dumpText();
    for (const char* start : {"Interest rate per period (%):", "Payment per period:", "Total payments:", "Total interest:"}) {
        const size_t at = screen.find(std::string("\"") + start);
        ASSERT_NE(at, std::string::npos) << start << "\n" << screen;
        summary.push_back(screen.substr(at + 1, screen.find('"', at + 1) - at - 1));
    }
    EXPECT_EQ(summary[1], "Payment per period: 432,63");
    ASSERT_TRUE(tapLabelled("Mail"));
    host->finishAnimations();
    host->advance(1);
    auto* web = static_cast<services::WebView*>(findShownView(
        host->window(), [](ui::View& v) { return dynamic_cast<services::WebView*>(&v) != nullptr; }));
    ASSERT_NE(web, nullptr) << dumpText();
    ui::DrawnTextLog log;
    host->snapshot();
    // The mail sheet draws it word by word.
    std::string mail;
    for (const gfx::DrawnText& t : log.textsOf(*web)) mail += t.asked + " ";
    for (const std::string& line : {std::string("Loan amount: 5.000,00 "), std::string("Annual interest rate(%): 7,00 "),
                                    std::string("Payment periods per year: 12 "),
                                    std::string("Total number of periods: 12 ")})
        EXPECT_NE(mail.find(line), std::string::npos) << line << "\n" << mail;
    for (const std::string& line : summary) EXPECT_NE(mail.find(line), std::string::npos) << line << "\n" << mail;
}

// A tap on the pad right after a typed key lands after it, on every form,
// in each number format and screen height, also when the window takes the
// tap before the typed key has arrived (it handles the events waiting in one
// go): the box tapped, 4 typed, 7 tapped is 47 (by hand).
TEST_F(FinanceFormsAppTest, ATapRightAfterATypedKeyLandsAfterIt) {
    for (const int mode : {0, 1})
        for (const auto height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568}) {
            startOverInAnEmptyHome();
            screen = height;
            startIn(mode);
            for (const bool atOnce : {false, true})
                for (const FormCase& f : kForms) {
                    SCOPED_TRACE(std::string(f.name) + " mode " + std::to_string(mode) + (atOnce ? " at once" : ""));
                    FinanceFormView* opened = openForm(f.openKey);
                    ASSERT_NE(opened, nullptr);
                    UITextBox* box = firstAmountBox(f.openKey);
                    ASSERT_TRUE(host->tap(box));
                    host->advance(0.05);
                    if (atOnce) host->window().sendText("4");
                    else host->typeText("4");
                    if (atOnce) {
                        tapBeforeTheLoopTurns(*opened->keyboard()->keyViewHasKeyCode(7).front());
                    } else {
                        host->advance(0.05);
                        tapKeyCode(opened->keyboard(), 7, 0);
                    }
                    host->advance(0.3);
                    EXPECT_EQ(box->getText(), "47");
                    backToThePage();
                }
        }
}

// Mended: on the 480-point screen the TVM form's refusal line lay over the
// Begin/End row, and a tap on the line switched End to Begin (the next CALC
// changed without the user seeing why); the loan's line hid the caption
// "Payment each period (-1 to compute)". On every form, in both heights and
// in English and German, the line lies over no control and no caption (the
// tour's own check of what lies under it), and taps on it (its middle and
// its four corners) change nothing on the screen: the payment timing stays
// End.
TEST_F(FinanceFormsAppTest, TheRefusalLineCoversNoControlOrCaptionAndTakesTheTapsOnIt) {
    const auto shownWithoutTheLine = [this] {
        host->window().renderFrame();
        return WithoutTypingNote(host::DescribeViewTree(host->window()));
    };
    for (const char* language : {"English", "German"})
        for (const ui::ScreenHeight height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568}) {
            SCOPED_TRACE(std::string(language) + (height == ui::ScreenHeight::Phone480 ? " 480" : " 568"));
            startOverInAnEmptyHome();
            screen = height;
            chooseLanguageBeforeLaunch(language);
            startIn(1);
            for (const FormCase& f : kForms) {
                SCOPED_TRACE(f.name);
                FinanceFormView* opened = openForm(f.openKey);
                ASSERT_NE(opened, nullptr);
                if (f.openKey == kOpenTvmKey) {
                    ASSERT_TRUE(tapLabelled(language == std::string("German") ? "Ende" : "End"));
                }
                typeKeys("x");
                ui::TypingNote* line = note();
                ASSERT_TRUE(line && line->isHolding()) << typingLine();
                for (const tour::Finding& covered : tour::NotesOverControls(host->window()))
                    ADD_FAILURE() << "the line lies over " << covered.view << ": " << covered.detail;
                const std::string before = shownWithoutTheLine();
                const ui::Rect at = inWindow(*line);
                for (const ui::Point p : {at.center(), ui::Point(at.minX() + 1, at.minY() + 1),
                                          ui::Point(at.maxX() - 1, at.minY() + 1), ui::Point(at.minX() + 1, at.maxY() - 1),
                                          ui::Point(at.maxX() - 1, at.maxY() - 1)}) {
                    host->tap(p);
                    host->advance(0.1);
                }
                EXPECT_EQ(shownWithoutTheLine(), before) << "a tap on the line reached what lies under it";
                if (f.openKey == kOpenTvmKey) {
                    EXPECT_FALSE(finance().tvmView()->paymentAtBeginning()) << "End became Begin";
                }
                if (height == ui::ScreenHeight::Phone480 && language == std::string("German"))
                    writeSnapshotFile(std::string("refusal-line-") + f.name + "-German-480.png");
                key(ui::Key::Backspace);
                backToThePage();
            }
        }
}

// The schedules count in cents and round halves away from zero, as
// docs/calculation-rules.md states. 1,234.50 at 6.25 % a year, 12 monthly
// payments, worked in exact fractions (Python's fractions.Fraction): the
// payment 1234.50·i·g/(g − 1) with i = 0.0625/12 and g = (1 + i)^12 is
// 106.3899...: 106.39. Row 7 starts at 626.88, whose interest
// 626.88 · 0.0625 / 12 is 3.265 exactly: 3.27 (a half, away from zero; to
// the even cent it would be 3.26). The principal is 106.39 − 3.27.
TEST_F(FinanceFormsAppTest, ScheduleRowsRoundHalfCentsAwayFromZero) {
    startIn(1);
    FinanceFormView* opened = openForm(kOpenLoanKey);
    ASSERT_NE(opened, nullptr);
    LoanCalcView& loan = *finance().loanView();
    const char* inputs[LoanCalcView::kBoxCount] = {"1234.50", "6.25", "12", "12", "-1"};
    for (int b = 0; b < LoanCalcView::kBoxCount; ++b) fill(*opened, loan.box(b), inputs[b]);
    tapKeyCode(opened->keyboard(), KeyCode::KeyFormCalculate, 0.5);
    host->finishAnimations();
    ASSERT_TRUE(loan.resultOnScreen());
    key(ui::Key::Copy, ui::kModControl);
    const std::string copied = clipboard();
    EXPECT_NE(copied.find("Payment per period: 106.39\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("\n7\t0.583\t626.88\t3.27\t103.12\n"), std::string::npos) << copied;
    backToThePage();
}
