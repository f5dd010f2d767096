/*
 * Runs the small tax panel that lies over the tip page: a rate, a switch for the tax option and an
 * OK button. The panel has no number keys of its own; the page's pad edits the text of the rate
 * label, and that text is the only copy of a rate still being typed. Stored settings fill the
 * panel when it is loaded or shown again. They are written only in onClose, which then tells the
 * delegate to read them back.
 */
#include "tipcalc/tax_view_controller.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/image.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/button.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"

namespace {

constexpr ui::Color kInk(0.078, 0.078, 0.078, 1);

std::string taxText(const char* key, const char* fallback) {
    return LanguageManager::shared().getText(key, "TipCalculator", fallback);
}

int taxOutputMode() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
}

// Without a settings dictionary the rate is 10 and the option off. The tip page falls back to the
// same pair; if the two differed, the panel would show one rate and the page would reckon with
// another.
double storedRate() { return SettingsDictionary ? SettingsDictionary->getReal(kValueTaxDefault, 10.0) : 10.0; }
bool storedOption() { return SettingsDictionary && SettingsDictionary->getBool(kSetting_ModeTax, false); }

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setTextColor(kInk);
    label->setFont(gfx::Font::system(size));
    return label;
}

}  // namespace

std::string TaxRateText(double rate) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", rate);
    return buffer;
}

UITaxViewController::UITaxViewController() = default;

std::string UITaxViewController::fixTextDisplay(const std::string& text) {
    return stringByAddingSeperator(text, taxOutputMode(), SettingCode::kBaseDecimal);
}

void UITaxViewController::loadView() {
    auto panel = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 234));
    panel->setBackgroundColor(std::nullopt);
    panel->setOpaque(false);
    const double w = 320, h = 234;
    auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, w, h));
    background->setImage(ui::imageFrom(foundation::Image::resourceImageNamed("images/TipCalc/Tax_setting_bgr.png")));
    panel->addSubview(background);

    m_pLblTitle = makeLabel({0, 10, w, 24}, 17.2);
    m_pLblTitle->setTextAlignment(ui::TextAlignment::Center);
    panel->addSubview(m_pLblTitle);
    m_pLblTaxText = makeLabel({10, 40, 100, 100}, 20.6);
    panel->addSubview(m_pLblTaxText);
    m_pLblTaxValue = makeLabel({110, 40, 178, 100}, 20.6);
    m_pLblTaxValue->setTextAlignment(ui::TextAlignment::Right);
    m_pLblTaxValue->setText(fixTextDisplay(TaxRateText(storedRate())));
    panel->addSubview(m_pLblTaxValue);
    auto percent = makeLabel({290, 40, 16, 100}, 15);
    percent->setTextAlignment(ui::TextAlignment::Right);
    percent->setText("%");
    panel->addSubview(percent);
    m_pLblOnOffTax = makeLabel({10, 134, 200, 50}, 20.6);
    panel->addSubview(m_pLblOnOffTax);
    m_pLblHelpTax = makeLabel({10, 164, w, 30}, 15.2);
    m_pLblHelpTax->setFont(gfx::Font::italicSystem(15.2));
    m_pLblHelpTax->setTextColor(ui::Color(0.502, 0.502, 0.502, 1));
    m_pLblHelpTax->setHidden(!storedOption());
    panel->addSubview(m_pLblHelpTax);

    m_pSwitchTax = std::make_shared<ui::Switch>(ui::Rect(228, 146, 120, 60));
    m_pSwitchTax->sizeToFit();
    m_pSwitchTax->setWords(SwitchOnWord(), SwitchOffWord());
    // Set before the handler below is attached, so this first value cannot reach it. The hint
    // label has already taken its matching state from the same setting.
    m_pSwitchTax->setOn(storedOption());
    m_pSwitchTax->addTarget(this, [this](ui::Control&, const ui::Event*) { onSwitchOnOffTax(); },
                            ui::kControlEventValueChanged);
    panel->addSubview(m_pSwitchTax);

    auto ok = ui::Button::create(ui::ButtonType::Custom, {w - 60, h - 50, 50, 50});
    ok->setImage(ui::imageFrom(foundation::Image::resourceImageNamed("images/TipCalc/OK_btn.png")),
                 ui::kControlStateNormal);
    ok->addTarget(this, [this](ui::Control&, const ui::Event*) { onClose(); }, ui::kControlEventTouchUpInside);
    // Named as its picture reads, so a screen reader or a script finds it.
    ui::SetAccessibilityName(*ok, "OK");
    panel->addSubview(ok);
    okButton_ = ok;

    setView(panel);
    updateLanguage();
}

void UITaxViewController::updateLanguage() {
    // loadView makes the title label first, so a null one means the panel is not built yet.
    // Nothing is lost by returning, as loadView ends by calling this method.
    if (!m_pLblTitle) return;
    m_pLblTitle->setText(taxText("kTaxSettingTitle", "Tax Setting"));
    m_pLblTaxText->setText(taxText("kTaxSettingRate", "Rate"));
    m_pLblOnOffTax->setText(taxText("kTaxSettingOnOff", "Enable"));
    m_pLblHelpTax->setText("(" + taxText("kTaxSettingHelp", "Please enter amount before tax") + ")");
}

// Puts the panel back to the stored settings, dropping a rate or switch position that was left
// without OK. view() comes first because the labels used below exist only once loadView has run.
void UITaxViewController::setModeCurrentTax() {
    view();
    const std::string rate = TaxRateText(storedRate());
    if (!rate.empty()) m_pLblTaxValue->setText(fixTextDisplay(rate));
    m_pSwitchTax->setOn(storedOption());
    m_pLblHelpTax->setHidden(!storedOption());
}

// Only the hint follows the switch at once; the option itself is stored by onClose.
void UITaxViewController::onSwitchOnOffTax() { m_pLblHelpTax->setHidden(!m_pSwitchTax->isOn()); }

void UITaxViewController::onClose() {
    // What OK takes is on disk at once, as every setting the user changes.
    const std::string shown = m_pLblTaxValue->text();
    // The separators go first because atof reads a plain point: "8,25" in a comma format becomes
    // "8.25". An empty label leaves the stored rate alone. Both settings must be kept before the
    // delegate is called, since it recomputes the page from them.
    if (!shown.empty()) KeepSetting(kValueTaxDefault, std::atof(stringByRemovingSeperator(shown, taxOutputMode()).c_str()));
    KeepSetting(kSetting_ModeTax, m_pSwitchTax->isOn());
    if (delegate_) delegate_->pressDoneTaxView();
}
