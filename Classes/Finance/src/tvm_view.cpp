/*
 * Runs a form of six number boxes in which one of the first five values is solved from the others.
 * A tick or caption chooses the target, two buttons say whether payments fall at the beginning or
 * end of a period, and calculate reads the boxes, calls the engine's matching function and writes
 * the answer into the target's box. Building the form ends by loading the saved state, which
 * formStrings and loadData exchange as a list in a fixed order. A change of target or period and a
 * new answer are each followed by keepChange.
 */
#include "finance/tvm_view.h"

#include "engine/errors.h"
#include "finance/box_editing.h"
#include "finance/finance_text.h"
#include "finance/repayment.h"
#include "foundation/image.h"
#include "shell/language_manager.h"
#include "shell/shell_services.h"
#include "ui/accessibility_name.h"
#include "ui/image_loading.h"

namespace {

// One position per row, shared by its box, caption, tap area and tick, so these stay in line.
constexpr double kRowY[TVMView::kBoxCount] = {55, 95, 135, 175, 215, 255};

// The order is that of the box indexes: a row's number is also its target number, which calculate
// compares with kNPER, kRATE and the others.
const LanguageText kCaptionTexts[TVMView::kBoxCount] = {
    {"kZR_Finance_TVM_NPER", "Finance"}, {"kZR_Finance_TVM_RATE", "Finance"}, {"kZR_Finance_TVM_PV", "Finance"},
    {"kZR_Finance_TVM_PMT", "Finance"},  {"kZR_Finance_TMV_FV", "Finance"},   {"kZR_Finance_TMV_Period", "Finance"},
};
const LanguageText kPaymentCaption = {"kZR_Finance_TMV_Payment", "Finance"};
const LanguageText kTitle = {"kZR_Finance_TVM", "Finance"};

// The begin/end pictures are named by the language packs, so each language
// can show its own words.
ui::Image periodImage(const char* key) {
    const std::string name = LanguageManager::shared().getText(key, "Finance");
    return ui::imageFrom(foundation::Image::resourceImageNamed(name));
}

ui::Image tickImage(bool focused) {
    return ui::imageFrom(
        foundation::Image::resourceImageNamed(focused ? "images/Financial/tick_focus.png" : "images/Financial/tick.png"));
}

}  // namespace

TVMView::TVMView(const ui::Rect& frame) : FinanceFormView(frame) { initViews(); }

std::vector<UITextBox*> TVMView::allBoxes() const {
    std::vector<UITextBox*> out;
    for (const auto& b : boxes_) out.push_back(b.get());
    return out;
}

void TVMView::initViews() {
    buildChrome(LanguageManager::shared().getText(kTitle));
    for (int i = 0; i < kBoxCount; ++i) {
        auto& box = boxes_[static_cast<size_t>(i)];
        // Boxes and ticks are made only once. If the form is built again, the existing ones are
        // added back, so the boxes keep their texts, while captions and period buttons are made
        // anew.
        if (!box) {
            box = makeBox({170, kRowY[i], 140, 35});
            if (i == kNPER) curFocusBox_ = box.get();
        }
        addSubview(box);
    }
    if (curFocusBox_) curFocusBox_->setFocus();

    btnBeginOfPeriod_ = std::make_shared<PeriodChoiceButton>(ui::Rect(120, 297, 95, 31));
    btnBeginOfPeriod_->addTarget(this, [this](ui::Control&, const ui::Event*) { switchMode(0); keepChange(); },
                                 ui::kControlEventTouchUpInside);
    btnEndOfPeriod_ = std::make_shared<PeriodChoiceButton>(ui::Rect(215, 297, 95, 31));
    btnEndOfPeriod_->addTarget(this, [this](ui::Control&, const ui::Event*) { switchMode(1); keepChange(); },
                               ui::kControlEventTouchUpInside);
    addSubview(btnBeginOfPeriod_);
    addSubview(btnEndOfPeriod_);
    // With no mode chosen yet, switchMode(0) counts as a change and puts the pictures on the new
    // buttons; had the value been 0 already, they would stay without any. Both buttons must exist
    // by now, because applyPeriodImages uses the two of them.
    iCurrSelect_ = -1;
    switchMode(0);

    // The captions: a tap on one picks its row's value as the target.
    for (int i = 0; i < kBoxCount; ++i) {
        auto tapArea = ui::Button::create(ui::ButtonType::Custom, {30, kRowY[i], 130, 40});
        tapArea->addTarget(this, [this, i](ui::Control&, const ui::Event*) { pressLabel(i); },
                           ui::kControlEventTouchUpInside);
        addSubview(tapArea);
        captions_[static_cast<size_t>(i)] =
            addCaption({30, kRowY[i], 130, 40}, LanguageManager::shared().getText(kCaptionTexts[i]), 14, 2);
        // The caption covers the tap area of the same frame, so it must let the taps through to
        // the button.
        captions_[static_cast<size_t>(i)]->setUserInteractionEnabled(false);
    }
    captions_[6] = addCaption({5, 292, 130, 40}, LanguageManager::shared().getText(kPaymentCaption), 14, 2);
    captions_[6]->setTextColor(ui::Color(0, 0.8, 1, 1));

    for (int i = 0; i < 5; ++i) {
        auto& button = checkButtons_[static_cast<size_t>(i)];
        if (!button) {
            button = ui::Button::create(ui::ButtonType::Custom, {0, kRowY[i], 35, 35});
            button->addTarget(this, [this, i](ui::Control&, const ui::Event*) { pressCheckButton(i); },
                              ui::kControlEventTouchUpInside);
        }
        button->setBackgroundImage(tickImage(false), ui::kControlStateNormal);
        button->setBackgroundImage(tickImage(false), ui::kControlStateHighlighted);
        addSubview(button);
    }
    // -1 means no target yet. loadData leaves it so when there is no usable file or the stored
    // target is out of range, and the number of periods is then chosen.
    target_ = -1;
    loadData();
    if (target_ < 0) target_ = kNPER;
    showTarget();
    // Comes last, once the stored values are loaded and the target is settled.
    keepAsOpened();
}

void TVMView::showTarget() {
    for (int i = 0; i < 5; ++i) {
        const ui::Image image = tickImage(i == target_);
        // Both states get the same picture, so a tick does not change back to an outdated one
        // while it is pressed.
        checkButtons_[static_cast<size_t>(i)]->setBackgroundImage(image, ui::kControlStateNormal);
        checkButtons_[static_cast<size_t>(i)]->setBackgroundImage(image, ui::kControlStateHighlighted);
    }
}

void TVMView::pressCheckButton(int which) {
    // The sixth box is an input only and can never be the target, so a tap on its caption has no
    // effect.
    if (which < 0 || which >= 5) return;
    target_ = which;
    showTarget();
    keepChange();
}

void TVMView::pressLabel(int row) {
    if (row >= 0 && row < 5) pressCheckButton(row);
}

void TVMView::applyPeriodImages() {
    // Every value but 0 is drawn as the end of the period, so callers should come here only with
    // mode 0 or 1.
    const bool begin = iCurrSelect_ == 0;
    const ui::Image beginImage =
        periodImage(begin ? "kImg_Finance_beginOfPeriod_Foscus" : "kImg_Finance_beginOfPeriod");
    const ui::Image endImage = periodImage(begin ? "kImg_Finance_endOfPeriod" : "kImg_Finance_endOfPeriod_Foscus");
    btnBeginOfPeriod_->setImage(beginImage, ui::kControlStateNormal);
    btnEndOfPeriod_->setImage(endImage, ui::kControlStateNormal);
    // The pictures show words: the buttons are named by them, in the
    // language in force, and say which is chosen.
    auto& texts = LanguageManager::shared();
    ui::SetAccessibilityName(*btnBeginOfPeriod_, texts.getText("kZR_Finance_TVM_Begin", "Finance", "Begin"));
    ui::SetAccessibilityName(*btnEndOfPeriod_, texts.getText("kZR_Finance_TVM_End", "Finance", "End"));
    btnBeginOfPeriod_->setChosen(begin);
    btnEndOfPeriod_->setChosen(!begin);
}

void TVMView::switchMode(int mode) {
    // Pictures and the payment flag change only when a different valid mode comes in. Any other
    // number is just stored, leaving the flag and the pictures as they were.
    if ((mode == 0 || mode == 1) && mode != iCurrSelect_) {
        iCurrSelect_ = mode;
        m_bPaymentatBeginning = mode == 0;
        if (btnBeginOfPeriod_) applyPeriodImages();
        return;
    }
    iCurrSelect_ = mode;
}

void TVMView::updateLanguage() {
    setTitle(LanguageManager::shared().getText(kTitle));
    for (int i = 0; i < kBoxCount; ++i)
        if (captions_[static_cast<size_t>(i)])
            captions_[static_cast<size_t>(i)]->setText(LanguageManager::shared().getText(kCaptionTexts[i]));
    if (captions_[6]) captions_[6]->setText(LanguageManager::shared().getText(kPaymentCaption));
    // Image names come from the language packs, so the pictures are fetched again too, but only
    // when a real choice is set.
    if (btnBeginOfPeriod_ && (iCurrSelect_ == 0 || iCurrSelect_ == 1)) applyPeriodImages();
}

void TVMView::calculate() {
    std::array<double, kBoxCount> v{};
    for (int i = 0; i < kBoxCount; ++i) v[static_cast<size_t>(i)] = boxValue(*boxes_[static_cast<size_t>(i)]);
    // The rate is calculated with four decimals and the other inputs with two, so 7.12346 counts
    // as 7.1235. Only these copies are rounded; the boxes keep what was typed.
    v[kRATE] = ZorvexCore::RoundTo(v[kRATE], 4);
    for (int i : {kNPER, kPV, kPMT, kFV, kPPY}) v[static_cast<size_t>(i)] = ZorvexCore::RoundTo(v[static_cast<size_t>(i)], 2);
    // The inputs become the last values; the target's only with an answer.
    for (int i = 0; i < kBoxCount; ++i)
        if (i != target_) m_db[static_cast<size_t>(i)] = v[static_cast<size_t>(i)];
    const char b = m_bPaymentatBeginning ? 1 : 0;
    // The engine's error is read after the call, so one left from an earlier calculation must be
    // cleared first.
    calCore_.ClearError();
    double result = 0;
    int digits = 2;
    // Each call leaves out the value being solved for, and the order of the amounts differs
    // between them: the future value takes the payment before the present value, the payment takes
    // the present before the future value. Check the order when changing a call.
    switch (target_) {
        case kNPER:
            result = calCore_.TvmPeriods(v[kRATE], v[kPMT], v[kPV], v[kFV], v[kPPY], b);
            // Periods are rounded to a whole number but written with two decimals like the
            // amounts: 35.6 becomes 36 and shows as "36.00".
            digits = 0;
            break;
        case kPV: result = calCore_.TvmPresentValue(v[kRATE], v[kNPER], v[kPMT], v[kFV], v[kPPY], b); break;
        case kPMT: result = calCore_.TvmPayment(v[kRATE], v[kNPER], v[kPV], v[kFV], v[kPPY], b); break;
        case kFV: result = calCore_.TvmFutureValue(v[kRATE], v[kNPER], v[kPMT], v[kPV], v[kPPY], b); break;
        case kRATE:
            result = calCore_.TvmRate(v[kNPER], v[kPMT], v[kPV], v[kFV], v[kPPY], b);
            digits = 3;
            break;
        default: return;
    }
    // On an error the method returns before the box, m_db's target entry or the saved state is
    // touched; the other inputs have already been taken over.
    const int error = calCore_.GetError();
    if (error != 0) {
        // The box keeps its value: 0 is no answer to an unsolvable problem.
        // A payment that never covers the interest says so, as the loan
        // form does, rather than only that the parameters are invalid.
        auto& texts = LanguageManager::shared();
        const std::string message = target_ == kNPER && finance::PaymentNeverCoversInterest(v[kRATE], v[kPV], v[kPMT], v[kPPY], b != 0)
                                        ? texts.getText("kZR_Finance_LOAN_NeverRepaid", "Finance")
                                        : EngineErrorInLanguage(ErrorText(error));
        alertPresenter().showAlert(AlertRequest::simple(texts.getText("kError", "More"), message, texts.getText("kOK", "More")));
        return;
    }
    result = ZorvexCore::RoundTo(result, digits);
    // The rounded result is kept, so the stored value and the one in the box agree.
    m_db[static_cast<size_t>(target_)] = result;
    UITextBox* answer = boxes_[static_cast<size_t>(target_)].get();
    setInternalText(*answer, finance::FixedText(result, target_ == kRATE ? 3 : 2));
    showAnswerIn(answer);
    keepChange();
}

void TVMView::saveData() { writeStrings(kFileName, formStrings()); }

// Gives nine strings: six box texts, the focused box, the target and the payment flag. Focus and
// target are counted from 1, so focus on the third box with the fifth value as target gives "3"
// and "5". loadData reads by position, so both must change together.
std::vector<std::string> TVMView::formStrings() {
    std::vector<std::string> strings;
    for (const auto& box : boxes_) strings.push_back(internalText(*box));
    // The first box is named when none of them has the focus.
    int focused = 1;
    for (int i = 0; i < kBoxCount; ++i)
        if (boxes_[static_cast<size_t>(i)].get() == curFocusBox_) focused = i + 1;
    strings.push_back(std::to_string(focused));
    strings.push_back(std::to_string(target_ + 1));
    strings.push_back(m_bPaymentatBeginning ? "1" : "0");
    return strings;
}

void TVMView::loadData() {
    const auto strings = readStrings(kFileName);
    // All nine entries are needed; a shorter list is ignored as a whole and the form stays as it
    // was built.
    if (!strings || strings->size() <= 8) return;
    auto text = [&](size_t i) {
        const std::string* s = strings->at(i).asString();
        return s ? *s : std::string();
    };
    for (size_t i = 0; i < kBoxCount; ++i) {
        const std::string t = text(i);
        // Stored in internal form; a text that is no number keeps the box.
        if (finance::IsBoxText(t)) setInternalText(*boxes_[i], t);
    }
    const std::string focused = text(6);
    // Only a single digit from 1 to 6 is accepted, which keeps the index within the boxes; any
    // other text leaves the focus where it is.
    if (focused.size() == 1 && focused[0] >= '1' && focused[0] <= '6') boxes_[static_cast<size_t>(focused[0] - '1')]->setFocus();
    const std::string target = text(7);
    // "5" gives index 4, and "0", "6" or an empty text gives -1. The ticks are not redrawn here:
    // initViews does that after the call.
    target_ = target.size() == 1 && target[0] >= '1' && target[0] <= '5' ? target[0] - '1' : -1;
    // The stored flag "1" means the beginning, which is mode 0; every other text, even an empty
    // one, chooses the end.
    switchMode(text(8) == "1" ? 0 : 1);
}
