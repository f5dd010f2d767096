// The tip page's tax setting: the tax option and its rate. The page shows
// the panel over its upper part and keeps it; while it is shown the page's
// pad types the rate. OK stores both in the settings and tells the page.
#pragma once

#include <memory>

#include "ui/label.h"
#include "ui/switch.h"
#include "ui/view_controller.h"

class UITaxViewControllerDelegate {
public:
    virtual ~UITaxViewControllerDelegate() = default;
    virtual void pressDoneTaxView() = 0;
};

class UITaxViewController : public ui::ViewController {
public:
    UITaxViewController();

    void loadView() override;
    // Brings the panel up to date with the settings before it shows again.
    void setModeCurrentTax();
    void onSwitchOnOffTax();
    // OK: stores the rate and the option, then tells the delegate.
    void onClose();
    void updateLanguage();
    // The text with the output mode's separators.
    static std::string fixTextDisplay(const std::string& text);

    void setDelegate(UITaxViewControllerDelegate* delegate) { delegate_ = delegate; }
    ui::Label* rateLabel() const { return m_pLblTaxValue.get(); }
    ui::Label* hintLabel() const { return m_pLblHelpTax.get(); }
    ui::Switch* taxSwitch() const { return m_pSwitchTax.get(); }
    ui::View* okButton() const { return okButton_.get(); }

private:
    std::shared_ptr<ui::Label> m_pLblTaxText;
    std::shared_ptr<ui::Label> m_pLblTaxValue;
    std::shared_ptr<ui::Label> m_pLblOnOffTax;
    std::shared_ptr<ui::Label> m_pLblTitle;
    std::shared_ptr<ui::Label> m_pLblHelpTax;
    std::shared_ptr<ui::Switch> m_pSwitchTax;
    std::shared_ptr<ui::View> okButton_;
    UITaxViewControllerDelegate* delegate_ = nullptr;  // not owned
};

// The stored tax rate as the panel and the page show it: shortest text.
std::string TaxRateText(double rate);
