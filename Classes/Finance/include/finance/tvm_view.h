// The time-value-of-money form: six boxes (NPER, RATE, PV, PMT, FV, P/Y), a
// tick marking the value to solve for, payments at the beginning or the end
// of each period, and the number pad. The calculate key solves the TVM
// equation for the ticked value on the form's own engine. The inputs live
// in zorvex-finance-tvm.dat.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/zorvex_core.h"
#include "finance/finance_form.h"
#include "ui/button.h"
#include "ui/label.h"

// One of the begin/end-of-period buttons: a picture of its word, named by
// the word (for a screen reader, a script and the dump) and telling whether
// it is the choice in force.
class PeriodChoiceButton : public ui::Button {
public:
    using ui::Button::Button;
    void setChosen(bool chosen) { chosen_ = chosen; }
    bool isChosen() const { return chosen_; }
    std::string accessibilityValue() const override { return chosen_ ? "selected" : ""; }

private:
    bool chosen_ = false;
};

class TVMView : public FinanceFormView {
public:
    static constexpr const char* kFileName = "zorvex-finance-tvm.dat";
    // The boxes, in file order; the first five can be solved for.
    enum Box { kNPER = 0, kRATE, kPV, kPMT, kFV, kPPY, kBoxCount };

    explicit TVMView(const ui::Rect& frame);

    void initViews() override;
    void updateLanguage() override;
    void saveData() override;
    void loadData() override;
    std::vector<std::string> formStrings() override;
    void calculateKey() override { calculate(); }

    // Solves for the target; an unsolvable problem leaves the target's box
    // as it was and shows the engine's message.
    void calculate();
    // 0 payments at the beginning of each period, 1 at the end.
    void switchMode(int mode);
    // Makes that value (kNPER..kFV) the one to solve for.
    void pressCheckButton(int box);
    // A tap on a row's caption: its value becomes the target (P/Y cannot).
    void pressLabel(int row);

    UITextBox* box(int which) const { return boxes_[static_cast<size_t>(which)].get(); }
    int target() const { return target_; }
    bool paymentAtBeginning() const { return m_bPaymentatBeginning; }
    ui::Button* checkButton(int which) const { return checkButtons_[static_cast<size_t>(which)].get(); }
    PeriodChoiceButton* beginButton() const { return btnBeginOfPeriod_.get(); }
    PeriodChoiceButton* endButton() const { return btnEndOfPeriod_.get(); }
    double lastValue(int which) const { return m_db[static_cast<size_t>(which)]; }

protected:
    std::vector<UITextBox*> allBoxes() const override;

private:
    void showTarget();
    void applyPeriodImages();

    std::array<std::shared_ptr<UITextBox>, kBoxCount> boxes_;
    std::array<std::shared_ptr<ui::Button>, 5> checkButtons_;
    std::array<std::shared_ptr<ui::Label>, 7> captions_;
    std::shared_ptr<PeriodChoiceButton> btnBeginOfPeriod_;
    std::shared_ptr<PeriodChoiceButton> btnEndOfPeriod_;
    std::array<double, kBoxCount> m_db{};
    int target_ = -1;
    int iCurrSelect_ = -1;
    bool m_bPaymentatBeginning = false;
    ZorvexCore calCore_;
};
