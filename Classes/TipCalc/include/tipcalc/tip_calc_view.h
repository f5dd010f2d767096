// The tip page (module 8): the bill typed on a twelve-key pad, the tip
// percentage and the number of people on two wheels, and the tip, the grand
// total and both per person; with the tax option the bill is the amount
// before tax and the tax is added. The tax button opens the tax dialog,
// which takes over the pad for its rate while it is shown.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "foundation/notification_center.h"
#include "tipcalc/tax_view_controller.h"
#include "tipcalc/tip_model.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/picker_view.h"
#include "ui/typing_note.h"

class ZRMyPickerView : public ui::PickerView {
public:
    using ui::PickerView::PickerView;
};

class ZRTipCalcView : public ui::ImageView,
                      public ui::PickerViewDataSource,
                      public ui::PickerViewDelegate,
                      public UITaxViewControllerDelegate {
public:
    explicit ZRTipCalcView(const ui::Rect& frame);

    // One pad key (index 0..11, left to right and top to bottom).
    void pressButton(int index);
    void setBillAmount(double bill);
    // Recalculates and shows the results.
    void calcTip();
    void onShowTaxView();
    void pressDoneTaxView() override;
    // Rewrites the shown numbers for a new output mode, without recalculating.
    void updateSettingChanges();
    void updateLanguage();
    // The text with the output mode's separators.
    static std::string fixTextDisplay(const std::string& text);

    // ---- desktop keys: the pad's keys typed (digits, the decimal mark,
    // Escape or Delete for clear) ----
    bool canBecomeFirstResponder() const override { return true; }
    // Backspace: the last character typed goes.
    void backspace();
    // Ctrl+V: the clipboard's number into the amount the keys type into, or
    // refused with a word, the amount as it was.
    void paste();
    void insertText(std::string_view text) override;
    bool keyDown(const ui::KeyPress& key) override;

    // A typed key the pad has no key for is refused with a word, and the
    // keys after it are held until Backspace, Escape or a tap on the pad.
    bool isHoldingTypedKeys() const { return typingNote_ && typingNote_->isHolding(); }

    // ---- what is on screen ----
    ui::Label* billLabel() const { return m_pBillAmountValue.get(); }
    ui::Label* tipLabel() const { return m_pTipValue.get(); }
    ui::Label* totalLabel() const { return m_pTotalValue.get(); }
    ui::Label* tipPerPersonLabel() const { return m_pTipPerPeopleValue.get(); }
    ui::Label* totalPerPersonLabel() const { return m_pTotalPerPeopleValue.get(); }
    ui::Label* taxAmountLabel() const { return m_pLblTaxValue.get(); }
    ui::Label* taxCaption() const { return m_pLblTextTax.get(); }
    ui::Label* billCaption() const { return m_pLblTextBillAmount.get(); }
    ui::Button* padKey(int index) const { return keys_[static_cast<size_t>(index)].get(); }
    ui::Button* taxButton() const { return m_pBtnShowTaxView.get(); }
    ui::Button* menuButton() const { return menuButton_.get(); }
    UITaxViewController* taxDialog() const { return m_pTaxViewCtrl.get(); }
    ZRMyPickerView* picker() const { return m_pPickerView.get(); }
    double billAmount() const { return m_fBillAmountMoney; }

    // ---- wheels ----
    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View> reusingView) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    void initViews();
    void initButtons();
    // The pad keys' pictures and names, the point key's in the number format.
    void showKeyFaces();
    void updateLayout();
    bool taxDialogShown() const;
    std::string taxCaptionText() const;
    // The tax button's picture and name in the language in force.
    void showTaxButtonWord();
    void setKeyPressed(int index, bool pressed);
    // The bill's plain text put into the settings and the file written.
    void keepBill(const std::string& plain);

    std::shared_ptr<ui::View> resultView_;
    std::shared_ptr<ui::Label> m_pBillAmountValue;
    std::shared_ptr<ui::Label> m_pTipValue;
    std::shared_ptr<ui::Label> m_pTotalValue;
    std::shared_ptr<ui::Label> m_pTipPerPeopleValue;
    std::shared_ptr<ui::Label> m_pTotalPerPeopleValue;
    std::shared_ptr<ui::Label> m_pLblTextBillAmount;
    std::shared_ptr<ui::Label> m_pLblTextTax;
    std::shared_ptr<ui::Label> m_pLblTaxValue;
    std::shared_ptr<ui::Label> tipHeading_;
    std::shared_ptr<ui::Label> totalHeading_;
    std::shared_ptr<ui::View> m_pBottomView;
    std::shared_ptr<ui::PickerView> backdropPicker_;
    std::shared_ptr<ZRMyPickerView> m_pPickerView;
    std::shared_ptr<ui::Button> m_pBtnShowTaxView;
    std::shared_ptr<ui::Button> menuButton_;
    std::shared_ptr<UITaxViewController> m_pTaxViewCtrl;
    std::array<std::shared_ptr<ui::Button>, 12> keys_;
    // Says why a typed key was refused (or changed nothing), over the pad.
    std::shared_ptr<ui::TypingNote> typingNote_;
    // One typed character (a code point, as UTF-8).
    void typeCharacter(char32_t c, const std::string& shown);
    ui::TypingNote& typingNote();
    std::array<ui::Image, 2> keyNormal_;
    std::array<ui::Image, 2> keyPressed_;
    double m_fBillAmountMoney = 0;
    foundation::ObserverToken settingsObserver_;
    foundation::ObserverToken formatObserver_;
};
