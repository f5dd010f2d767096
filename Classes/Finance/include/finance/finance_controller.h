// The finance page (module 4): the LED calculator in finance mode over the
// finance keyboard. Three keys open full-screen forms on the window: time
// value of money (167), mortgage (168) and loan (169); the menu key (170)
// opens the module menu; every other key goes to the LED calculator.
#pragma once

#include <memory>

#include "finance/loan_mort_forms.h"
#include "finance/tvm_view.h"
#include "keyboard/led/led_typed_keys.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controller.h"

class ZRFinanceController : public ZRModuleController, public ZRKeyboardDelegate {
public:
    ZRFinanceController();

    void loadView() override;
    // The finance keyboard for the screen: entry 23 on a tall screen, else 22.
    void refreshKeyboard();

    // ---- messages from the pager ----
    void saveData() override;
    void updateSkin() override;
    void updateLanguage() override;
    void updateViewAppear() override;
    ui::Responder* typingResponder() override { return m_pKeyboard.get(); }
    // Ctrl+C and Ctrl+V copy the result and paste, from the pad's chain.
    bool keyDown(const ui::KeyPress& key) override;

    // ---- keyboard ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    void didSelectConstantValue(ZRKeyboard* keyboard, const std::string& value) override;
    // Typed letters spell function names, as on the scientific page.
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override {
        return TypeLettersOnLED(m_pLEDView.get(), keyboard, letters);
    }
    bool takesTypedCode(ZRKeyboard*, int code) override { return m_pLEDView && m_pLEDView->takesTypedCode(code); }
    bool didTypeBlank(ZRKeyboard*) override { return m_pLEDView && m_pLEDView->typeBlank(); }

    // ---- the forms, made on first use and kept ----
    void showTVMCalc();
    void showMortCalc();
    void showLoanCalc();
    TVMView* tvmView() const { return tvmView_.get(); }
    LoanCalcView* loanView() const { return loanView_.get(); }
    MortCalcView* mortView() const { return mortView_.get(); }

    UILEDView* ledView() const { return m_pLEDView.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    int keyboardRecord() const { return record_; }

private:
    // Puts a form on the window, moving in from the top.
    void showForm(FinanceFormView& form);

    std::shared_ptr<TVMView> tvmView_;
    std::shared_ptr<LoanCalcView> loanView_;
    std::shared_ptr<MortCalcView> mortView_;
    std::shared_ptr<UILEDView> m_pLEDView;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    int record_ = -1;
};
