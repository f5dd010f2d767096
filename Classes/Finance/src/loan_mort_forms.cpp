/*
 * Runs the loan and mortgage input forms: the boxes are read, rounded and checked, the schedule is
 * tried on a throwaway calculator, and then the same numbers go to a result view that slides in
 * over the form. The steps common to both forms sit in the template ScheduleFormView, and
 * resultView_ is the state they share with calculateLoan: null means that no result is held. A
 * back notification, subscribed to in each constructor, leads to hideResult. Boxes get their
 * defaults first and the stored strings after that.
 */
#include "finance/loan_mort_forms.h"

#include <cmath>

#include "finance/box_editing.h"
#include "finance/finance_text.h"
#include "finance/input_limits.h"
#include "finance/loan_calculate.h"
#include "finance/mortgage_calculate.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "ui/animate_transition.h"

namespace {

// The result views take the whole window, as the forms do.
ui::Rect resultFrame() {
    // With no finance window to measure, the result view still gets a usable frame of 320 by 480.
    ui::View* window = FinanceWindow();
    return window ? window->bounds() : ui::Rect(0, 0, 320, 480);
}

std::string financeText(const char* key) { return LanguageManager::shared().getText(key, "Finance"); }

}  // namespace

// ---------------------------------------------------------------- shared steps

template <class Result>
void ScheduleFormView<Result>::alertInvalidInput(const char* messageKey, const char* messageModule) const {
    // Only the user's own calculate key reaches the alert: a language or
    // settings change while finance is not on screen skips silently.
    if (CurrentModuleId != kModuleFinance) return;
    // The title and the OK text are fixed texts of the module More; only the message's key and
    // module come from the caller.
    auto& texts = LanguageManager::shared();
    alertPresenter().showAlert(AlertRequest::simple(texts.getText("kInputError", "More"),
                                                    texts.getText(messageKey, messageModule),
                                                    texts.getText("kOK", "More")));
}

// Puts the held result view in front and slides it in from the right. It goes into the form's own
// superview, or into the finance window while the form has none; without a parent or a result
// nothing happens.
template <class Result>
void ScheduleFormView<Result>::showResult(const char* animationKey) {
    ui::View* parent = superview() ? superview() : FinanceWindow();
    if (!parent || !resultView_) return;
    // The loan form reuses its result view, which may already sit in this parent and then only has
    // to come to the front.
    if (resultView_->superview() != parent) parent->addSubview(resultView_);
    parent->bringSubviewToFront(resultView_.get());
    // The sheet in front takes the desktop's keys (its copy, its way back).
    resultView_->becomeFirstResponder();
    ui::Transition push;
    push.type = ui::TransitionType::Push;
    push.subtype = ui::TransitionSubtype::FromRight;
    push.duration = 0.3;
    push.curve = ui::AnimationCurve::EaseInOut;
    parent->addTransition(push, animationKey);
}

// Slides back to the form. The transition is added before closeCalResultView runs, because a
// removed view no longer leads to its parent through superview(). A result without a superview is
// dropped with no animation.
template <class Result>
void ScheduleFormView<Result>::hideResult() {
    if (!resultView_) return;
    if (ui::View* window = resultView_->superview()) {
        ui::Transition push;
        push.type = ui::TransitionType::Push;
        push.subtype = ui::TransitionSubtype::FromLeft;
        push.duration = 0.3;
        push.curve = ui::AnimationCurve::EaseInOut;
        window->addTransition(push, std::is_same_v<Result, LoanResultView> ? "hideLoanResult" : "hideMortResult");
    }
    closeCalResultView();
}

// Takes the result down at once, with no transition, and gives up the form's reference to it. With
// no result it returns early, so the mortgage form can call it before every new result.
template <class Result>
void ScheduleFormView<Result>::closeCalResultView() {
    if (!resultView_) return;
    resultView_->removeFromSuperview();
    resultView_.reset();
    // The keys come back to the form.
    if (window()) becomeFirstResponder();
}

template <class Result>
void ScheduleFormView<Result>::sendEmail() {
    if (resultView_) resultView_->sendEmail();
}

// Regroups the boxes, then recalculates if a result is showing. The loan form does so even when
// another page is on screen; alertInvalidInput stays silent in that case.
template <class Result>
void ScheduleFormView<Result>::updateSettingChanges() {
    if (!window()) return;
    regroupBoxes();
    if (!resultOnScreen()) return;
    // The mortgage form recomputes only while finance is the page on screen.
    if (std::is_same_v<Result, MortResultView> && CurrentModuleId != kModuleFinance) return;
    calculateLoan();
}

// The template's member bodies are in this source file, so both versions are instantiated here; a
// form with another result type needs a line of its own.
template class ScheduleFormView<LoanResultView>;
template class ScheduleFormView<MortResultView>;

// ---------------------------------------------------------------- loan

namespace {

// A caption's tag is how updateLanguage finds its label again, so it must be unique within its
// form.
struct Caption {
    int tag;
    ui::Rect frame;
    const char* key;
    int lines;
};
constexpr Caption kLoanCaptions[] = {
    {1020, {10, 55, 150, 40}, "kZR_Finance_LOAN_Amount", 1},
    {1021, {10, 110, 150, 40}, "kZR_Finance_LOAN_Rate", 1},
    {1022, {10, 155, 150, 60}, "kZR_Finance_LOAN_PeriodsYear", 0},
    {1023, {10, 220, 150, 40}, "kZR_Finance_LOAN_TotalNumber", 2},
    {1024, {10, 265, 150, 60}, "kZR_Finance_LOAN_PaymentEach", 0},
};
constexpr Caption kMortCaptions[] = {
    {1010, {10, 55, 150, 40}, "kZR_Finance_MORT_Amount", 0},
    {1011, {10, 110, 150, 40}, "kZR_Finance_MORT_InterestRate", 2},
    {1012, {10, 165, 150, 40}, "kZR_Finance_MORT_Length", 0},
};
// In the order of the boxes from top to bottom. The -1 for the payment is the one negative value
// calculateLoan accepts there.
constexpr const char* kLoanDefaults[] = {"1000", "7", "12", "12", "-1"};
constexpr const char* kMortDefaults[] = {"10000", "6", "5"};

}  // namespace

LoanCalcView::LoanCalcView(const ui::Rect& frame) : ScheduleFormView(frame) {
    // The handler captures this, so the subscription must not outlive the form.
    backObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kBackLoanCalcView, [this](const foundation::Notification&) { hideResult(); });
    initViews();
}

// Plain pointers in index order; the form keeps ownership of the boxes.
std::vector<UITextBox*> LoanCalcView::allBoxes() const {
    std::vector<UITextBox*> out;
    for (const auto& b : boxes_) out.push_back(b.get());
    return out;
}

void LoanCalcView::initViews() {
    buildChrome(financeText("kZR_Finance_Loan"));
    const double y[kBoxCount] = {55, 110, 165, 220, 275};
    for (int i = 0; i < kBoxCount; ++i) {
        auto& box = boxes_[static_cast<size_t>(i)];
        // A box that already exists is not reset to its default, only added to the view again.
        if (!box) {
            box = makeBox({170, y[i], 140, 40});
            setInternalText(*box, kLoanDefaults[i]);
            if (i == kAmount) curFocusBox_ = box.get();
        }
        addSubview(box);
    }
    if (curFocusBox_) curFocusBox_->setFocus();
    for (const Caption& c : kLoanCaptions) addCaption(c.frame, financeText(c.key), 14, c.lines, c.tag);
    // The stored strings go over the defaults, and keepAsOpened follows so that it sees the loaded
    // values.
    loadData();
    keepAsOpened();
}

void LoanCalcView::updateLanguage() {
    setTitle(financeText("kZR_Finance_Loan"));
    // Labels are changed in place, so the boxes and their contents are left alone; a tag with no
    // label is passed over.
    for (const Caption& c : kLoanCaptions)
        if (auto* label = dynamic_cast<ui::Label*>(viewWithTag(c.tag))) label->setText(financeText(c.key));
    // New texts for a schedule on screen; never a new result or an alert.
    if (resultOnScreen()) resultView_->markStale();
}

void LoanCalcView::saveData() { writeStrings(kFileName, formStrings()); }

// The index order is also the order in which loadData reads the strings back, so reordering the
// boxes would mix up files already saved.
std::vector<std::string> LoanCalcView::formStrings() {
    std::vector<std::string> strings;
    for (const auto& box : boxes_) strings.push_back(internalText(*box));
    return strings;
}

// A missing file or one with too few entries changes nothing. Otherwise each entry is judged
// alone: one that is not a string, or fails IsBoxText, leaves its box as it was.
void LoanCalcView::loadData() {
    const auto strings = readStrings(kFileName);
    if (!strings || strings->size() < kBoxCount) return;
    for (size_t i = 0; i < kBoxCount; ++i)
        if (const std::string* s = strings->at(i).asString(); s && finance::IsBoxText(*s)) setInternalText(*boxes_[i], *s);
}

// Refused input ends in an alert and leaves a result view from an earlier calculation untouched.
void LoanCalcView::calculateLoan() {
    double v[kBoxCount];
    for (int i = 0; i < kBoxCount; ++i) v[i] = boxValue(*boxes_[static_cast<size_t>(i)]);
    // The checks look at the values the schedule will use: 0.001 periods a
    // year rounds to 0 and would divide by it.
    v[kAmount] = finance::RoundToDigits(v[kAmount], 2);
    v[kRate] = finance::RoundToDigits(v[kRate], 4);
    for (int i : {kPerYear, kPeriods, kPayment}) v[i] = finance::RoundToDigits(v[i], 2);
    // The accepted ranges are written out and negated as a whole, so a NaN, which fails every
    // comparison, counts as invalid. A payment of 0 or -1 passes, -2 does not.
    bool invalid = !(v[kRate] >= 0 && v[kRate] <= finance::kMaxAnnualRate && v[kAmount] > 0 &&
                     v[kAmount] <= finance::kMaxAmount && v[kPerYear] > 0 && v[kPeriods] >= 1 &&
                     v[kPeriods] <= CLoanCalculate::kMaxPeriods && v[kPayment] <= finance::kMaxAmount &&
                     (v[kPayment] >= 0 || v[kPayment] == -1));
    if (!invalid) {
        // Inputs that pass but give no finite schedule (a rate so high the
        // payment overflows, amounts beyond what is counted in cents).
        CLoanCalculate probe;
        probe.Calculate(v[kAmount], v[kRate], v[kPerYear], v[kPeriods], v[kPayment]);
        invalid = !probe.IsSound();
        // This case has its own message. For 1000 at 12 percent and 12 periods a year the first
        // interest is 10.00, so a payment of 10 is refused here and 10.01 goes through.
        if (!invalid && probe.NeverRepaid()) {
            alertInvalidInput("kZR_Finance_LOAN_NeverRepaid", "Finance");
            return;
        }
    }
    if (invalid) {
        alertInvalidInput();
        return;
    }
    if (!resultView_) resultView_ = std::make_shared<LoanResultView>(resultFrame());
    resultView_->setLoanAmount(v[kAmount], v[kRate], v[kPerYear], v[kPeriods], v[kPayment]);
    showResult("showLoanResult");
}

// ---------------------------------------------------------------- mortgage

MortCalcView::MortCalcView(const ui::Rect& frame) : ScheduleFormView(frame) {
    backObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kBackMortCalView, [this](const foundation::Notification&) { hideResult(); });
    initViews();
}

std::vector<UITextBox*> MortCalcView::allBoxes() const {
    std::vector<UITextBox*> out;
    for (const auto& b : boxes_) out.push_back(b.get());
    return out;
}

// Only the years box has a limit of its own. calculateLoan accepts up to kMaxYears + 1, which
// leaves room for a fraction after the largest whole number.
int MortCalcView::maxWholeForBox(const UITextBox* box) const { return box == boxes_[kYears].get() ? kMaxYears : 0; }

void MortCalcView::initViews() {
    buildChrome(financeText("kZR_Finance_Mort"));
    const double y[kBoxCount] = {55, 110, 165};
    for (int i = 0; i < kBoxCount; ++i) {
        auto& box = boxes_[static_cast<size_t>(i)];
        if (!box) {
            box = makeBox({170, y[i], 140, 40});
            // Shown in the output mode's form, as a value read from the
            // file is: a form that was never kept looks as a kept one does.
            setInternalText(*box, kMortDefaults[i]);
            if (i == kAmount) curFocusBox_ = box.get();
        }
        addSubview(box);
    }
    if (curFocusBox_) curFocusBox_->setFocus();
    for (const Caption& c : kMortCaptions) addCaption(c.frame, financeText(c.key), 17, c.lines, c.tag);
    // Runs after the defaults are set, so a box whose stored string is refused still shows its
    // default.
    loadData();
    keepAsOpened();
}

void MortCalcView::updateLanguage() {
    setTitle(financeText("kZR_Finance_Mort"));
    for (const Caption& c : kMortCaptions)
        if (auto* label = dynamic_cast<ui::Label*>(viewWithTag(c.tag))) label->setText(financeText(c.key));
    if (resultOnScreen()) resultView_->markStale();
}

void MortCalcView::saveData() { writeStrings(kFileName, formStrings()); }

std::vector<std::string> MortCalcView::formStrings() {
    std::vector<std::string> strings;
    for (const auto& box : boxes_) strings.push_back(internalText(*box));
    return strings;
}

void MortCalcView::loadData() {
    const auto strings = readStrings(kFileName);
    if (!strings || strings->size() < kBoxCount) return;
    for (size_t i = 0; i < kBoxCount; ++i)
        if (const std::string* s = strings->at(i).asString(); s && finance::IsBoxText(*s)) setInternalText(*boxes_[i], *s);
}

// Follows the loan form's path, but with the same alert for every refusal. The length is also
// checked in months: 0.08 years is 0.96 months and is refused, 0.09 years is 1.08 and passes.
void MortCalcView::calculateLoan() {
    double v[kBoxCount];
    for (int i = 0; i < kBoxCount; ++i) v[i] = boxValue(*boxes_[static_cast<size_t>(i)]);
    v[kAmount] = finance::RoundToDigits(v[kAmount], 2);
    v[kRate] = finance::RoundToDigits(v[kRate], 4);
    v[kYears] = finance::RoundToDigits(v[kYears], 2);
    // Checked as the schedule will use them: at least one whole month, and
    // a payment and totals that are finite numbers.
    bool invalid = !(v[kAmount] > 0 && v[kAmount] <= finance::kMaxAmount && v[kRate] >= 0 &&
                     v[kRate] <= finance::kMaxAnnualRate && v[kYears] > 0 && v[kYears] <= kMaxYears + 1 &&
                     finance::RoundToDigits(v[kYears] * 12, 2) >= 1);
    if (!invalid) {
        CMortgageCalculate probe;
        probe.Calculate(v[kAmount], v[kRate], v[kYears]);
        invalid = !probe.IsSound();
    }
    if (invalid) {
        alertInvalidInput();
        return;
    }
    // Each mortgage result gets a new view. The old one goes only now, after the checks, so
    // refused input leaves it in place; the form takes the keys back here before showResult passes
    // them to the new view.
    closeCalResultView();
    resultView_ = std::make_shared<MortResultView>(resultFrame());
    resultView_->setMortAmount(v[kAmount], v[kRate], v[kYears]);
    showResult("showMortResult");
}
