// The loan and mortgage forms: a few number boxes over the number pad; the
// calculate key checks and rounds the inputs and slides in the result view
// with the schedule. Inputs live in zorvex-finance-loancalc.dat and
// zorvex-finance-mortcalc.dat, in internal form.
#pragma once

#include <array>
#include <memory>

#include "finance/finance_form.h"
#include "finance/result_views.h"

// The loan and mortgage forms' shared steps; Result is the result view.
template <class Result>
class ScheduleFormView : public FinanceFormView {
public:
    using FinanceFormView::FinanceFormView;
    Result* resultView() const { return resultView_.get(); }
    // Validates, rounds and shows the result; invalid inputs raise the
    // input alert while the finance page is current, and are skipped
    // silently otherwise.
    virtual void calculateLoan() = 0;
    void calculateKey() override { calculateLoan(); }
    void updateSettingChanges() override;
    // Slides the result view out (its back notification).
    void hideResult();
    void closeCalResultView();
    // Forwards to the result view.
    void sendEmail();
    bool resultOnScreen() const { return resultView_ && resultView_->superview(); }
    // Escape takes the result away first, then the form.
    void escape() override {
        if (resultOnScreen()) resultView_->goBackView();
        else goBackView();
    }

protected:
    // Puts the result view over the form with a push from the right.
    void showResult(const char* animationKey);
    // The input alert (only while the finance page is current), with the
    // general request to check the input or a message of its own.
    void alertInvalidInput(const char* messageKey = "kPlease", const char* messageModule = "More") const;
    std::shared_ptr<Result> resultView_;
    foundation::ObserverToken backObserver_;
};

class LoanCalcView : public ScheduleFormView<LoanResultView> {
public:
    static constexpr const char* kFileName = "zorvex-finance-loancalc.dat";
    enum Box { kAmount = 0, kRate, kPerYear, kPeriods, kPayment, kBoxCount };

    explicit LoanCalcView(const ui::Rect& frame);
    void initViews() override;
    void updateLanguage() override;
    void saveData() override;
    void loadData() override;
    std::vector<std::string> formStrings() override;
    void calculateLoan() override;
    UITextBox* box(int which) const { return boxes_[static_cast<size_t>(which)].get(); }

protected:
    std::vector<UITextBox*> allBoxes() const override;

private:
    std::array<std::shared_ptr<UITextBox>, kBoxCount> boxes_;
};

class MortCalcView : public ScheduleFormView<MortResultView> {
public:
    static constexpr const char* kFileName = "zorvex-finance-mortcalc.dat";
    static constexpr int kMaxYears = 200;
    enum Box { kAmount = 0, kRate, kYears, kBoxCount };

    explicit MortCalcView(const ui::Rect& frame);
    void initViews() override;
    void updateLanguage() override;
    void saveData() override;
    void loadData() override;
    std::vector<std::string> formStrings() override;
    void calculateLoan() override;
    UITextBox* box(int which) const { return boxes_[static_cast<size_t>(which)].get(); }

protected:
    std::vector<UITextBox*> allBoxes() const override;
    int maxWholeForBox(const UITextBox* box) const override;

private:
    std::array<std::shared_ptr<UITextBox>, kBoxCount> boxes_;
};
