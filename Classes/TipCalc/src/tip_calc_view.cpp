/*
 * Lays out and runs the tip page: a bill typed on a twelve-key pad or a keyboard, wheels for the
 * tip percent and the people, and four results. Touched, typed and pasted keys all end in
 * pressButton, which edits either the bill or, while the tax dialog is up, its rate. A changed
 * bill, a picked wheel row or a closed dialog leads to calcTip, which reads the bill member, the
 * wheels and the stored tax settings afresh. Bill and wheel rows are stored as they change and
 * restored in initViews. Labels hold text with the number format's separators, so it is stripped
 * before being read as a number.
 */
#include "tipcalc/tip_calc_view.h"

#include <algorithm>

#include <cstdlib>

#include "foundation/image.h"
#include "foundation/utf8.h"
#include "graphics/text_metrics.h"
#include "keyboard/led/clipboard_text.h"
#include "modules/module_controller.h"
#include "shell/typed_key_words.h"
#include "shell/app_notifications.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/image_loading.h"
#include "ui/pasteboard.h"

namespace {

// The bill as typed, plain ("123.4"), kept in the settings.
constexpr const char* kSettingTipBill = "kSetting_TipCalcBill";
// calcTip starts at this size and steps down towards the floor until all four results fit.
constexpr double kResultFontSize = 25;
// Small enough that the widest total the pad can make (13 typed characters
// and 50 % on top, with tax) shows whole in its 130 points.
constexpr double kResultFontFloor = 9;
// The bill and the tax amount end short of the tax button (x 264).
constexpr double kAmountWidth = 140;
// The results keep clear of their boxes' edges (130 points wide).
constexpr double kResultWidth = 118;
// The captions beside the bill and the tax amount end short of the amounts.
constexpr double kCaptionWidth = 110;
// 124 + 140 puts the right edge of the amounts at 264, where the tax button begins. The captions
// start at 6 and end at 116, which leaves 8 points before the amounts.
constexpr double kAmountX = 124;
constexpr ui::Color kHeadingColor = ui::Color::rgb255(108, 94, 72);
constexpr ui::Color kCaptionColor = ui::Color::rgb255(50, 37, 22);
// updateLanguage finds the two headings again by these tags, so they must stay different from each
// other and from the tags of other views on the page.
constexpr int kTipHeadingTag = 28052009;
constexpr int kTotalHeadingTag = 29052009;
constexpr double kRowScale = 0.7576923;

std::string tipText(const char* key, const char* fallback) {
    return LanguageManager::shared().getText(key, "TipCalculator", fallback);
}

int outputMode() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
}

// Read from the settings at each call, so nothing has to be told when the dialog stores a new
// option or rate; the next layout or calculation picks it up.
bool taxOption() { return SettingsDictionary && SettingsDictionary->getBool(kSetting_ModeTax, false); }
double taxRate() { return SettingsDictionary ? SettingsDictionary->getReal(kValueTaxDefault, 10.0) : 10.0; }

ui::Image bundleImage(const char* path) { return ui::imageFrom(foundation::Image::resourceImageNamed(path)); }

// The minimum of 14 points is only a start: the results, and later the two captions, get a lower
// one after they are made.
std::shared_ptr<ui::Label> createLabel(const std::string& text, const ui::Rect& frame, ui::TextAlignment alignment,
                                       const gfx::Font& font, ui::Color color, ui::View& parent) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setMinimumFontSize(14);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setTextColor(color);
    label->setFont(font);
    label->setText(text);
    label->setTextAlignment(alignment);
    parent.addSubview(label);
    return label;
}

// A wheel row: centred bold text, squeezed vertically as the wheels are
// stretched by the page.
std::shared_ptr<ui::Label> wheelLabel(const std::string& text, ui::Size size) {
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, size.width, size.height));
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(gfx::Font::boldSystem(25));
    label->setText(text);
    label->setTransform(gfx::AffineTransform::scaling(1, kRowScale));
    return label;
}

}  // namespace

// The views are built before the observers are added, because both handlers use what initViews
// makes: one rewrites the labels, the other goes through all twelve keys.
ZRTipCalcView::ZRTipCalcView(const ui::Rect& frame) : ui::ImageView(frame) {
    setUserInteractionEnabled(true);
    initViews();
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateSettingChanges(); });
    // The point key shows the format's mark as the format is chosen.
    formatObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNumberFormatDidChangeNotification, [this](const foundation::Notification&) { showKeyFaces(); });
}

std::string ZRTipCalcView::fixTextDisplay(const std::string& text) {
    return stringByAddingSeperator(text, outputMode(), SettingCode::kBaseDecimal);
}

void ZRTipCalcView::showTaxButtonWord() {
    // The button's picture holds its word: the language pack names it.
    const std::string taxPicture = tipText("kImg_Tip_Tax", "images/TipCalc/Tax_btn.png");
    m_pBtnShowTaxView->setImage(bundleImage(taxPicture.c_str()), ui::kControlStateNormal);
    ui::SetAccessibilityName(*m_pBtnShowTaxView, tipText("kTax", "Tax"));
}

// Built from the stored rate, not from the dialog's label, so a rate still being typed does not
// show here. A rate of 8.25 reads "Tax (8.25%)", or "Tax (8,25%)" in a comma format.
std::string ZRTipCalcView::taxCaptionText() const {
    return tipText("kTax", "Tax") + " (" + fixTextDisplay(TaxRateText(taxRate())) + "%)";
}

// Views are added from back to front, so the order of the blocks decides what covers what. The
// stored state is put in after the wheels and labels exist, and updateLayout comes last because it
// sets the final frames.
void ZRTipCalcView::initViews() {
    const ui::Rect b = bounds();
    const ui::Image background = bundleImage("images/TipCalc/tip_bgr.png");
    auto backgroundView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, background.size().height));
    backgroundView->setImage(background);
    addSubview(backgroundView);

    resultView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 120));
    resultView_->setBackgroundColor(std::nullopt);
    resultView_->setOpaque(false);
    addSubview(resultView_);

    const std::string zero = outputMode() == 1 ? "0.00" : "0,00";
    const gfx::Font result = gfx::Font::system(kResultFontSize);
    m_pTipValue = createLabel(zero, {50, 104, 130, 63}, ui::TextAlignment::Center, result, ui::Color::black(), *resultView_);
    m_pTipPerPeopleValue = createLabel(zero, {50, 43, 130, 60}, ui::TextAlignment::Center, result, ui::Color::black(), *this);
    m_pTotalValue = createLabel(zero, {188, 104, 130, 63}, ui::TextAlignment::Center, result, ui::Color::black(), *this);
    m_pTotalPerPeopleValue = createLabel(zero, {188, 43, 130, 60}, ui::TextAlignment::Center, result, ui::Color::black(), *this);
    // The frames of the bill and the tax amount are provisional, as updateLayout replaces them.
    // The "0" is the text the pad starts from when no bill is restored.
    m_pBillAmountValue = createLabel("0", {128, 168, 194, 64}, ui::TextAlignment::Left, result, ui::Color::black(), *this);
    m_pLblTaxValue = createLabel("0", {128, 168, 194, 64}, ui::TextAlignment::Left, result, ui::Color::black(), *this);
    for (ui::Label* label : {m_pTipValue.get(), m_pTipPerPeopleValue.get(), m_pTotalValue.get(),
                             m_pTotalPerPeopleValue.get()})
        label->setMinimumFontSize(kResultFontFloor);

    m_pBtnShowTaxView = ui::Button::create(ui::ButtonType::Custom, {264, 170, 50, 60});
    showTaxButtonWord();
    m_pBtnShowTaxView->addTarget(this, [this](ui::Control&, const ui::Event*) { onShowTaxView(); },
                                 ui::kControlEventTouchUpInside);
    addSubview(m_pBtnShowTaxView);

    m_pBottomView = std::make_shared<ui::View>(ui::Rect(0, b.height() - 226, 320, 226));
    m_pBottomView->setBackgroundColor(ui::Color::gray());
    // The wheels are stretched to 226 x 1.1 = 248.6 points, taller than this panel; clipping keeps
    // them from running over the page above.
    m_pBottomView->setClipsToBounds(true);
    addSubview(m_pBottomView);

    const ui::Image menu = bundleImage("images/DateCalc/btn_Menu.png");
    auto menuButton = ui::Button::create(ui::ButtonType::Custom, {5, 6, menu.size().width, menu.size().height});
    menuButton->setImage(menu, ui::kControlStateNormal);
    menuButton->addAction(kPressMenuAction, ui::kControlEventTouchUpInside);
    // The menu's picture, named as the calculators' menu key reads.
    ui::SetAccessibilityName(*menuButton, "\u2630");
    addSubview(menuButton);
    menuButton_ = menuButton;

    // Room for the German "Trinkgeld" at the size of its neighbour "Gesamt".
    tipHeading_ = std::make_shared<ui::Label>(ui::Rect(95, 6, 100, 34));
    totalHeading_ = std::make_shared<ui::Label>(ui::Rect(200, 6, 100, 34));
    for (auto* heading : {tipHeading_.get(), totalHeading_.get()}) {
        heading->setTextColor(kHeadingColor);
        heading->setBackgroundColor(std::nullopt);
        heading->setOpaque(false);
        heading->setAdjustsFontSizeToFitWidth(true);
        heading->setMinimumFontSize(10);
    }
    tipHeading_->setText(tipText("kTip", "Tip"));
    tipHeading_->setTag(kTipHeadingTag);
    totalHeading_->setText(tipText("kGrandtotal", "Grand Total"));
    totalHeading_->setTag(kTotalHeadingTag);
    addSubview(tipHeading_);
    addSubview(totalHeading_);

    const gfx::Font caption = gfx::Font::system(15.6);
    m_pLblTextBillAmount = createLabel("", {11, 168, 120, 64}, ui::TextAlignment::Left, caption, kCaptionColor, *this);
    m_pLblTextTax = createLabel(taxCaptionText(), {32, 190, 80, 88}, ui::TextAlignment::Left, caption,
                                ui::Color::black(), *this);

    // The lower panel: a wheel-less picker as the backdrop, the two wheels
    // moved to the right, the mask over them and the pad.
    backdropPicker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, 226));
    backdropPicker_->setShowsSelectionIndicator(false);
    backdropPicker_->setUserInteractionEnabled(false);
    backdropPicker_->setTransform(gfx::AffineTransform::scaling(1, 1.1).concat(gfx::AffineTransform::translation(0, 4)));
    m_pBottomView->addSubview(backdropPicker_);

    m_pPickerView = std::make_shared<ZRMyPickerView>(ui::Rect(0, 0, 320, 226));
    m_pPickerView->setShowsSelectionIndicator(true);
    m_pPickerView->setDataSource(this);
    m_pPickerView->setDelegate(this);
    m_pPickerView->setTransform(gfx::AffineTransform::scaling(1, 1.1).concat(gfx::AffineTransform::translation(95, 4)));
    m_pBottomView->addSubview(m_pPickerView);

    const ui::Image mask = bundleImage("images/TipCalc/mask.png");
    auto maskView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, mask.size().height));
    maskView->setImage(mask);
    // The mask covers the wheels, so it must not take touches or they could not be turned. The pad
    // is added after it and lies on top.
    maskView->setUserInteractionEnabled(false);
    m_pBottomView->addSubview(maskView);
    initButtons();

    const auto* settings = SettingsDictionary ? &*SettingsDictionary : nullptr;
    // Rows from a damaged settings file are kept on the wheels.
    const int percent = tipcalc::ClampPercentRow(settings ? settings->getInt("kSetting_TipCalcPercent", 10) : 10);
    // Row 0 of this wheel stands for one person, so the default of 0 means the bill is not shared.
    const int people = tipcalc::ClampPeopleRow(settings ? settings->getInt("kSetting_TipCalcPeople", 0) : 0);
    // Both rows are set before the bill, because setBillAmount calculates at once from whatever
    // the wheels show.
    m_pPickerView->selectRow(percent, 0, false);
    m_pPickerView->selectRow(people, 1, false);
    // The bill as it was typed, kept from the last run.
    if (settings) {
        // The bill is replayed as key presses in the current format. If the replay gives nothing,
        // the "0" and the zero results made above stay as they are.
        if (const auto bill = tipcalc::ReplayTipText(settings->getString(kSettingTipBill), outputMode())) {
            m_pBillAmountValue->setText(fixTextDisplay(*bill));
            setBillAmount(std::atof(bill->c_str()));
        }
    }

    // A tall page leaves a gap between the amounts and the lower panel: at 548 points the panel
    // starts at 548 - 226 = 322, while the amounts end at 232. The picture goes just above the
    // background, so it stays behind everything else already added.
    if (b.height() >= 548) {
        const ui::Image middle = bundleImage("images/TipCalc/tip_mid_bgr.jpg");
        auto middleView = std::make_shared<ui::ImageView>(ui::Rect(0, 236, middle.size().width, middle.size().height));
        middleView->setImage(middle);
        insertSubviewAbove(middleView, backgroundView.get());
    }
    updateLayout();
}

// The sheet holds four key pictures: the left column for the ten digits and the point, the right
// one for clear, with the normal look above the pressed one. Without the sheet, the fallback of
// 124 x 108 gives keys of 62 x 54 without a background, still laid out and working.
void ZRTipCalcView::initButtons() {
    const auto sheet = foundation::Image::resourceImageNamed("images/TipCalc/tip_btn.png");
    const auto glyphs = foundation::Image::resourceImageNamed("images/TipCalc/tip_keyboard_text.png");
    const ui::Size sheetSize = sheet ? ui::imageFrom(*sheet).size() : ui::Size{124, 108};
    // The casts cut each cell to whole points, so an odd sheet size gives no fractional crop or
    // key position.
    const double w = static_cast<int>(sheetSize.width / 2), h = static_cast<int>(sheetSize.height / 2);
    for (int column = 0; column < 2; ++column) {
        keyNormal_[static_cast<size_t>(column)] =
            sheet ? ui::imageFrom(sheet->croppedImage({w * column, 0, w, h})) : ui::Image();
        keyPressed_[static_cast<size_t>(column)] =
            sheet ? ui::imageFrom(sheet->croppedImage({w * column, h, w, h})) : ui::Image();
    }
    for (int i = 0; i < 12; ++i) {
        const int column = i == 11 ? 1 : 0;
        // Three keys to a row, with a margin of 2 at the left and 5 at the top. With 62 x 54
        // cells, i = 4 (the digit 5) lands at x 62 + 2 = 64, y 54 + 5 = 59, and the fourth row
        // ends at 221 of the panel's 226 points.
        auto key = ui::Button::create(ui::ButtonType::Custom, {w * (i % 3) + 2, h * (i / 3) + 5, w, h});
        key->setBackgroundImage(keyNormal_[static_cast<size_t>(column)], ui::kControlStateNormal);
        key->setBackgroundImage(keyNormal_[static_cast<size_t>(column)], ui::kControlStateHighlighted);
        key->setAdjustsImageWhenHighlighted(false);
        // Touching down only clicks and changes the look; the key is entered when the finger lifts
        // inside it. The click sits here and not in pressButton, so typed and pasted characters
        // make no key sound.
        key->addTarget(this, [this, i](ui::Control&, const ui::Event*) {
            if (typingNote_) typingNote_->end();  // a finger on the pad goes on from what it sees
            if (KeySoundOn) PlayKeyClickSound();
            setKeyPressed(i, true);
        }, ui::kControlEventTouchDown);
        key->addTarget(this, [this, i](ui::Control&, const ui::Event*) { pressButton(i); },
                       ui::kControlEventTouchUpInside);
        // A finger that slides off, or a cancelled touch, gets the normal look back without
        // entering anything.
        key->addTarget(this, [this, i](ui::Control&, const ui::Event*) { setKeyPressed(i, false); },
                       ui::kControlEventTouchDragOutside | ui::kControlEventTouchDragExit | ui::kControlEventTouchCancel);
        m_pBottomView->addSubview(key);
        keys_[static_cast<size_t>(i)] = key;
    }
    // Needs keys_ filled, as it goes through all twelve without a check.
    showKeyFaces();
}

// Puts the faces on keys that already exist, so it can run again whenever the number format
// changes. The strip has 13 equal cells, 40 points each at the fallback width of 520.
void ZRTipCalcView::showKeyFaces() {
    const auto glyphs = foundation::Image::resourceImageNamed("images/TipCalc/tip_keyboard_text.png");
    const ui::Size glyphSheet = glyphs ? ui::imageFrom(*glyphs).size() : ui::Size{520, 40};
    const double gw = static_cast<int>(glyphSheet.width / 13);
    // The point key shows the mark it types: the number format's decimal
    // mark (a comma in Europa and France).
    char decimal = '.', group = ',';
    // The marks are compared only if the call succeeds; otherwise the key shows a point.
    const bool comma = OutputModeSeparators(outputMode(), &decimal, &group) && decimal == ',';
    // Listed in the pad's order, as kTipPadCodes and kFaces are; all three must be changed
    // together. A digit's cell has the digit's own number, cell 10 is the point, 11 the C and 12
    // the comma.
    const int kGlyphCell[12] = {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, comma ? 12 : 10, 11};
    // Each key is named by the face its picture shows, for a screen
    // reader, a script and the dump.
    const char* const kFaces[12] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", comma ? "," : ".", "C"};
    for (int i = 0; i < 12; ++i) {
        ui::Button& key = *keys_[static_cast<size_t>(i)];
        if (glyphs)
            key.setImage(ui::imageFrom(glyphs->croppedImage({gw * kGlyphCell[i], 0, gw, glyphSheet.height})),
                         ui::kControlStateNormal);
        ui::SetAccessibilityName(key, kFaces[i]);
    }
}

// The same picture is set for the normal and the highlighted state, because a key under a finger
// is highlighted and would otherwise keep its old look until released. The index is not checked
// here: callers pass 0 to 11, and pressButton tests its own first.
void ZRTipCalcView::setKeyPressed(int index, bool pressed) {
    const size_t column = index == 11 ? 1 : 0;
    const ui::Image& image = pressed ? keyPressed_[column] : keyNormal_[column];
    keys_[static_cast<size_t>(index)]->setBackgroundImage(image, ui::kControlStateNormal);
    keys_[static_cast<size_t>(index)]->setBackgroundImage(image, ui::kControlStateHighlighted);
}

// With the tax option on, the 64-point band from y 168 is split in two: the bill from 168 to 200
// and the tax from 200 to 232. With it off, the bill takes the whole band in a larger caption. The
// tax caption's words are not set here, so a caller that changed the rate must renew them.
void ZRTipCalcView::updateLayout() {
    const bool on = taxOption();
    m_pLblTextBillAmount->setFrame(on ? ui::Rect(6, 168, kCaptionWidth, 32) : ui::Rect(6, 168, kCaptionWidth, 64));
    m_pLblTextBillAmount->setFont(gfx::Font::system(on ? 15.6 : 25));
    m_pLblTextBillAmount->setText(on ? tipText("kTipBill2", "Amount pre-tax") : tipText("kTipBill1", "Amount"));
    m_pLblTextTax->setFrame({6, 200, kCaptionWidth, 32});
    m_pLblTextTax->setHidden(!on);
    // "Amount pre-tax" and "Tax (999.99%)" shrink rather than run into
    // their amounts.
    for (ui::Label* caption : {m_pLblTextBillAmount.get(), m_pLblTextTax.get()}) caption->setMinimumFontSize(9);
    m_pBillAmountValue->setFrame(on ? ui::Rect(kAmountX, 168, kAmountWidth, 32) : ui::Rect(kAmountX, 168, kAmountWidth, 64));
    m_pLblTaxValue->setFrame({kAmountX, 200, kAmountWidth, 32});
    m_pLblTaxValue->setHidden(!on);
}

// The controller is kept after its first use and its view merely hidden, so having one does not
// mean the dialog is up. The tests run in this order so that a later one is not reached without
// what it needs.
bool ZRTipCalcView::taxDialogShown() const {
    return m_pTaxViewCtrl && m_pTaxViewCtrl->isViewLoaded() && !m_pTaxViewCtrl->view()->isHidden();
}

// The one entry for a pad key, whether touched, typed or pasted. It returns nothing, so a caller
// that must know whether the key was taken compares the label's text before and after.
void ZRTipCalcView::pressButton(int index) {
    if (index < 0 || index >= 12) return;
    setKeyPressed(index, false);
    const int key = tipcalc::kTipPadCodes[index];
    const bool dialog = taxDialogShown();
    ui::Label* target = dialog ? m_pTaxViewCtrl->rateLabel() : m_pBillAmountValue.get();
    const int mode = outputMode();
    if (dialog && std::atof(stringByRemovingSeperator(target->text(), mode).c_str()) > 1000) return;
    // The shown text goes in with its separators and comes back plain, ready for atof and for new
    // separators: with comma grouping, "1,234" and the key 5 give "12345", shown as "12,345".
    const auto edited = tipcalc::EditTipText(target->text(), key, mode);
    if (!edited) return;
    const double value = std::atof(edited->c_str());
    // A bill key stores the text and recalculates at once. A rate key changes the dialog's label
    // alone; the page keeps its old rate until OK.
    if (!dialog) {
        target->setText(fixTextDisplay(*edited));
        keepBill(*edited);
        setBillAmount(value);
    } else if (value < 1000) {
        // A rate of 1000 or more is not taken.
        target->setText(fixTextDisplay(*edited));
    }
}

namespace {

// The pad key (index into kTipPadCodes) a typed character stands for, or -1.
int padIndexOfTypedCharacter(char c, int mode) {
    // Turns a character into a key code and the code into a position on the pad: '7' has code 7 at
    // index 0, '0' is at index 9 and '.' has code 22 at index 10. A code left at -1 skips the
    // loop.
    int code = -1;
    char decimal = '.';
    char group = ',';
    // The point is taken in every format, the comma only where it is the decimal mark. Elsewhere
    // it would group digits, and "1,234" must not become 1.234.
    if (c >= '0' && c <= '9') code = c - '0';
    else if (c == '.' || (c == ',' && OutputModeSeparators(mode, &decimal, &group) && decimal == ',')) code = tipcalc::kTipKeyPoint;
    for (int i = 0; code >= 0 && i < 12; ++i)
        if (tipcalc::kTipPadCodes[i] == code) return i;
    return -1;
}

}  // namespace

// Made on first use and placed anew at each call, since the label to keep clear of changes with
// the dialog. Code that only wants to end a note tests typingNote_ instead, so as not to make one.
ui::TypingNote& ZRTipCalcView::typingNote() {
    if (!typingNote_) typingNote_ = std::make_shared<ui::TypingNote>();
    // Clear of the amount the keys type into: the bill, or the tax rate
    // while the tax dialog is up.
    ui::View* typedInto = taxDialogShown() ? static_cast<ui::View*>(m_pTaxViewCtrl->rateLabel()) : m_pBillAmountValue.get();
    if (m_pBottomView) typingNote_->placeAbove(*m_pBottomView, typedInto);
    return *typingNote_;
}

// Goes through the text by code point, not by byte. The decoder moves "at" past each character,
// and the bytes it covered are passed along so that a refusal can quote the character as it was
// typed.
void ZRTipCalcView::insertText(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t c = foundation::decodeUtf8At(text, at);
        typeCharacter(c, std::string(text.substr(start, at - start)));
    }
}

// Ends in one of three ways: the key is entered, it is refused with a sound and the following keys
// are held, or it is a pad key that changed nothing and gets a mere note.
void ZRTipCalcView::typeCharacter(char32_t c, const std::string& shown) {
    LanguageManager& lm = LanguageManager::shared();
    const auto refuse = [&](std::string reason) {
        PlayErrorSound();
        typingNote().refuse(reason, TypedKeyGoOnWords());
    };
    typingNote().endNote();
    // While a refused key is pending, further characters repeat its reason and are not entered.
    // Typing "12x5" therefore stops at 12 and does not turn quietly into 125.
    if (isHoldingTypedKeys()) return refuse(typingNote().reason());
    // The range test must come before the cast: U+0131 cut down to one byte would be 0x31, the
    // digit 1.
    const int index = c < 0x80 ? padIndexOfTypedCharacter(static_cast<char>(c), outputMode()) : -1;
    if (index < 0) {
        // Reached only where the comma is not the decimal mark, as otherwise it has a pad index.
        // It gets a reason of its own because it looks like a number key to whoever types it.
        if (c == U',')
            return refuse(lm.getText("kTyped_GroupComma", "Keyboard",
                                     "In this number format the comma groups digits: type the point as the decimal mark"));
        std::string reason = lm.getText("kTyped_NoKey", "Keyboard", "\u201C%@\u201D is no key of this page");
        if (const size_t at = reason.find("%@"); at != std::string::npos) reason.replace(at, 2, shown);
        return refuse(reason);
    }
    // Both amounts are joined, since the key may go to either one. The bar keeps them apart, so
    // the same characters divided differently do not compare equal.
    const auto shownNow = [&] {
        return m_pBillAmountValue->text() + "|" + (m_pTaxViewCtrl && m_pTaxViewCtrl->rateLabel() ? m_pTaxViewCtrl->rateLabel()->text() : "");
    };
    const std::string before = shownNow();
    pressButton(index);
    if (shownNow() == before) {
        // A digit the box has no room for (its length, its two decimals, a
        // rate's limit) is said as that: the box is full.
        if (c >= U'0' && c <= U'9')
            return typingNote().note(FullBoxWords());
        // Digits have returned above, so only the decimal mark gets this far, for example a second
        // one typed into "12.5".
        std::string note = lm.getText("kTyped_ChangesNothing", "Keyboard", "\u201C%@\u201D changes nothing here");
        if (const size_t at = note.find("%@"); at != std::string::npos) note.replace(at, 2, shown);
        typingNote().note(note);
    }
}

// Clears the amount, presses the pasted characters one by one and then checks that the number came
// out whole. If it did not, the old amount is put back, so a paste is taken entirely or not at
// all.
void ZRTipCalcView::paste() {
    const int mode = outputMode();
    const std::string pasted = ui::Pasteboard::general().string().value_or(std::string());
    // Read as every page reads a paste: the number format's marks, and a
    // point or comma that cannot part digits in threes as the decimal mark.
    const std::string read = PastedCalculatorText(pasted, mode);
    // A leading minus is set aside so that "-5" is refused as a signed number and not as something
    // that is no number. What remains needs a digit and at most one point: "12.5" passes, while
    // "1.2.3", "1e5" and an empty clipboard do not.
    const std::string unsignedPart = read.rfind('-', 0) == 0 ? read.substr(1) : read;
    const bool number = unsignedPart.find_first_of("0123456789") != std::string::npos &&
                        unsignedPart.find_first_not_of("0123456789.") == std::string::npos &&
                        std::count(unsignedPart.begin(), unsignedPart.end(), '.') <= 1;
    // Uses note and not refuse: no key is pending after a failed paste, so typing can go on at
    // once.
    const auto refuse = [&](bool isNumber) {
        PlayErrorSound();
        typingNote().note(PasteRefusalWords(pasted, isNumber));
    };
    if (!number) return refuse(false);
    // An amount has no sign.
    if (unsignedPart != read) return refuse(true);
    // Entered as its keys would type it into the amount the keys type
    // into; what the amount cannot hold (a third decimal, too many digits)
    // leaves it as it was.
    const bool dialog = taxDialogShown();
    ui::Label* target = dialog ? m_pTaxViewCtrl->rateLabel() : m_pBillAmountValue.get();
    const std::string before = target->text();
    for (int i = 0; i < 12; ++i)
        if (tipcalc::kTipPadCodes[i] == tipcalc::kTipKeyClear) pressButton(i);
    for (char c : read) pressButton(padIndexOfTypedCharacter(c, mode));
    // Compared as numbers, since the label has separators and the pasted text has none. With
    // "12.345" the pad ignores the third decimal, 12.34 differs from 12.345 and the paste is
    // undone.
    if (std::strtod(stringByRemovingSeperator(target->text(), mode).c_str(), nullptr) == std::strtod(read.c_str(), nullptr))
        return;
    target->setText(before);
    // Each pressed key has already stored and calculated a partial bill, so restoring the label
    // alone would leave the settings and the results wrong. A rate needs no more than its label,
    // because only OK stores it.
    if (!dialog) {
        const std::string plain = stringByRemovingSeperator(before, mode);
        keepBill(plain);
        setBillAmount(std::atof(plain.c_str()));
    }
    refuse(true);
}

// The order of the tests matters: a paste first, then the keys that deal with a refused key, then
// backspace, then Escape for the dialog, and last the plain clear. What none of them takes goes on
// to the base class.
bool ZRTipCalcView::keyDown(const ui::KeyPress& key) {
    if (typingNote_) typingNote_->endNote();
    // A paste waits behind a refused key, as the typed keys do.
    if (key.key == ui::Key::Paste) {
        if (isHoldingTypedKeys()) {
            PlayErrorSound();
            typingNote().refuse(typingNote().reason(), LanguageManager::shared().getText(
                                                           "kTyped_GoOn", "Keyboard", "Backspace takes it back, Escape clears"));
        } else {
            paste();
        }
        return true;
    }
    // Backspace takes back a refused key (it was never entered); Escape
    // clears as well. Delete, the pad's clear too, waits behind the
    // refused key as the typed keys do.
    if (isHoldingTypedKeys() && key.modifiers == 0 && (key.key == ui::Key::Backspace || key.key == ui::Key::Escape)) {
        typingNote_->end();
        // Backspace is used up by taking the refused key back. Escape goes on below, where it
        // closes the dialog if that is up and otherwise clears the bill.
        if (key.key == ui::Key::Backspace) return true;
    }
    if (isHoldingTypedKeys() && key.key == ui::Key::Delete) {
        PlayErrorSound();
        typingNote().refuse(typingNote().reason(), TypedKeyGoOnWords());
        return true;
    }
    // Backspace takes back the last character typed, of the bill or of the
    // tax dialog's rate, as the pad has no key of its own for it.
    if (key.key == ui::Key::Backspace && key.modifiers == 0) {
        backspace();
        return true;
    }
    // Escape leaves the tax dialog as a cancel: the rate typed in it is not
    // taken (its OK takes it), and the page is back as it was.
    if (key.key == ui::Key::Escape && key.modifiers == 0 && taxDialogShown()) {
        // This only hides the dialog and redraws the page from the settings; storing is done in
        // the dialog's own onClose. The next opening shows the stored rate again.
        pressDoneTaxView();
        return true;
    }
    const bool clear = (key.key == ui::Key::Escape || key.key == ui::Key::Delete) && key.modifiers == 0;
    if (!clear) return ui::ImageView::keyDown(key);
    for (int i = 0; i < 12; ++i)
        if (tipcalc::kTipPadCodes[i] == tipcalc::kTipKeyClear) pressButton(i);
    return true;
}

// Works on the plain text, so a group separator is never what gets removed: "1,234" becomes "1234"
// and then "123". Removing the last digit leaves "0", not an empty amount, so the pad has a text
// to go on from.
void ZRTipCalcView::backspace() {
    const bool dialog = taxDialogShown();
    ui::Label* target = dialog ? m_pTaxViewCtrl->rateLabel() : m_pBillAmountValue.get();
    std::string plain = stringByRemovingSeperator(target->text(), outputMode());
    if (!plain.empty()) plain.pop_back();
    if (plain.empty() || plain == "-") plain = "0";
    target->setText(fixTextDisplay(plain));
    if (dialog) return;
    keepBill(plain);
    setBillAmount(std::atof(plain.c_str()));
}

// Keeps the text and not the number, so that a bill left as "12." or "12.50" comes back exactly as
// typed. It must be plain, without group separators, because initViews replays it key by key.
void ZRTipCalcView::keepBill(const std::string& plain) {
    // Written as it is typed: an end without a quit keeps the bill.
    if (!SettingsDictionary) return;
    SettingsDictionary->set(kSettingTipBill, plain);
    SaveSettingsSoon();
}

// The member is kept because the wheels and the tax dialog recalculate later without a new bill.
void ZRTipCalcView::setBillAmount(double bill) {
    m_fBillAmountMoney = bill;
    calcTip();
}

// The percent row is the percentage itself, while the people row is one less than the count, which
// keeps the count at 1 or more as CalcTip requires. A bill of 50 with row 10 and people row 1,
// without tax, gives a tip of 5.00 and a total of 55.00, or 2.50 and 27.50 for each of two.
void ZRTipCalcView::calcTip() {
    const int percent = m_pPickerView->selectedRowInComponent(0);
    const int people = m_pPickerView->selectedRowInComponent(1) + 1;
    const tipcalc::TipResult r = tipcalc::CalcTip(m_fBillAmountMoney, percent, people, taxOption(), taxRate());
    // The texts stand in the same order as the labels below; the last loop pairs them by index.
    const std::string texts[] = {fixTextDisplay(tipcalc::CentsText(r.totalCents)),
                                 fixTextDisplay(tipcalc::CentsText(r.tipCents)),
                                 fixTextDisplay(tipcalc::CentsText(r.tipPerPersonCents)),
                                 fixTextDisplay(tipcalc::CentsText(r.totalPerPersonCents))};
    ui::Label* const labels[] = {m_pTotalValue.get(), m_pTipValue.get(), m_pTipPerPeopleValue.get(),
                                 m_pTotalPerPeopleValue.get()};
    // One size for the four, small enough for the widest of them.
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    auto widest = [&](double size) {
        double w = 0;
        for (const std::string& t : texts) w = std::max(w, metrics.measureLine(t, gfx::Font::system(size)).width);
        return w;
    };
    // Steps down by half a point from 25 until the widest text fits 118 points, or stops at 9
    // after at most 32 steps. Halves are exact in a double, so the loop meets the floor exactly.
    double size = kResultFontSize;
    while (size > kResultFontFloor && widest(size) > kResultWidth) size -= 0.5;
    for (int i = 0; i < 4; ++i) {
        labels[i]->setFont(gfx::Font::system(size));
        labels[i]->setText(texts[i]);
    }
    // With the option off the tax label is hidden and keeps its old text. Turning the option on
    // goes through pressDoneTaxView, which calculates again and fills it.
    if (taxOption()) m_pLblTaxValue->setText(fixTextDisplay(tipcalc::CentsText(r.taxCents)));
}

// The first opening builds the dialog, which reads the settings while loading. Later openings
// reuse it, so setModeCurrentTax must run before it is shown, or a rate abandoned with Escape
// would still stand there.
void ZRTipCalcView::onShowTaxView() {
    if (!m_pTaxViewCtrl) {
        m_pTaxViewCtrl = std::make_shared<UITaxViewController>();
        m_pTaxViewCtrl->setDelegate(this);
        addSubview(m_pTaxViewCtrl->view());
    } else {
        m_pTaxViewCtrl->setModeCurrentTax();
        m_pTaxViewCtrl->view()->setHidden(false);
    }
    bringSubviewToFront(m_pTaxViewCtrl->view().get());
}

// Serves both ways out of the dialog. After OK the new settings are already stored, so the layout,
// the caption and the amounts all follow them; after Escape they are unchanged and the page comes
// out as before.
void ZRTipCalcView::pressDoneTaxView() {
    if (m_pTaxViewCtrl) m_pTaxViewCtrl->view()->setHidden(true);
    updateLayout();
    m_pLblTextTax->setText(taxCaptionText());  // in the user's language
    calcTip();
}

// Rewrites the shown amounts for a new number format without calculating. RecordedOutputMode must
// still hold the old mode here, as the texts were made with it and can only be stripped by it:
// "1,234.50" becomes "1234.50" and then "1.234,50".
void ZRTipCalcView::updateSettingChanges() {
    const int mode = outputMode();
    if (mode == RecordedOutputMode) return;
    const auto rewrite = [&](ui::Label* label) {
        if (!label || label->text().empty()) return;
        label->setText(stringByAddingSeperator(stringByRemovingSeperator(label->text(), RecordedOutputMode), mode,
                                               SettingCode::kBaseDecimal));
    };
    for (ui::Label* label : {m_pTotalValue.get(), m_pTotalPerPeopleValue.get(), m_pTipValue.get(),
                             m_pBillAmountValue.get(), m_pTipPerPeopleValue.get(), m_pLblTextTax.get(),
                             m_pLblTaxValue.get()})
        rewrite(label);
    // A hidden dialog can be left alone, because setModeCurrentTax writes its rate anew in the
    // current format when it is next opened.
    if (taxDialogShown()) rewrite(m_pTaxViewCtrl->rateLabel());
}

// Renews the words only; the amounts depend on the number format, not on the language. A heading
// is skipped if its tag finds no label.
void ZRTipCalcView::updateLanguage() {
    m_pLblTextBillAmount->setText(taxOption() ? tipText("kTipBill2", "Amount pre-tax") : tipText("kTipBill1", "Amount"));
    m_pLblTextTax->setText(taxCaptionText());
    if (auto* heading = dynamic_cast<ui::Label*>(viewWithTag(kTipHeadingTag))) heading->setText(tipText("kTip", "Tip"));
    if (auto* heading = dynamic_cast<ui::Label*>(viewWithTag(kTotalHeadingTag)))
        heading->setText(tipText("kGrandtotal", "Grand Total"));
    showTaxButtonWord();  // its picture's word, as a start in the new language shows it
    // A dialog not opened yet needs no call, as it takes its words from the current language when
    // it loads.
    if (m_pTaxViewCtrl) m_pTaxViewCtrl->updateLanguage();
}

// ---------------------------------------------------------------- wheels

int ZRTipCalcView::numberOfComponentsInPickerView(ui::PickerView& picker) {
    // A picker other than the page's own gets no wheels, which suits the backdrop.
    return &picker == m_pPickerView.get() ? 2 : 0;
}

int ZRTipCalcView::numberOfRowsInComponent(ui::PickerView& picker, int component) {
    if (&picker != m_pPickerView.get()) return 0;
    // 51 rows are 0 to 50 percent and 30 rows are 1 to 30 people. ClampPercentRow and
    // ClampPeopleRow use the same limits, so a change here needs one there, or a restored row
    // could miss the wheel.
    return component == 0 ? 51 : 30;
}

std::optional<double> ZRTipCalcView::widthForComponent(ui::PickerView&, int component) {
    return component == 0 ? 62.0 : 52.0;
}

// Makes or reuses the view of one wheel row. The people wheel mixes a picture in row 0 with
// numbers below it, so an offered view may be of the wrong kind; the casts then give null and a
// fresh view is made.
std::shared_ptr<ui::View> ZRTipCalcView::viewForRow(ui::PickerView& picker, int row, int component,
                                                    std::shared_ptr<ui::View> reusingView) {
    const ui::Size size = picker.rowSizeForComponent(component);
    if (component == 1 && row == 0) {
        // The picture is the same each time, so a reused one goes back untouched.
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(reusingView)) return image;
        auto person = std::make_shared<ui::ImageView>(ui::Rect(0, 0, size.width, size.height));
        person->setImage(bundleImage("images/TipCalc/tip_person.png"));
        person->setContentMode(ui::ContentMode::Center);
        person->setBackgroundColor(std::nullopt);
        person->setTransform(gfx::AffineTransform::scaling(1, kRowScale));
        return person;
    }
    // Row 10 reads "10%" on the first wheel; row 3 of the second reads "4", as its rows count from
    // one person.
    const std::string text = component == 0 ? std::to_string(row) + "%" : std::to_string(row + 1);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(reusingView)) {
        // Font, alignment and squeeze are still on the label from wheelLabel, so only the text
        // changes.
        label->setText(text);
        return label;
    }
    return wheelLabel(text, size);
}

// Stores the bare row, not the number of people, because initViews puts it straight back on the
// wheel. calcTip asks the picker for both rows itself and runs even when there are no settings to
// write to.
void ZRTipCalcView::didSelectRow(ui::PickerView&, int row, int component) {
    if (SettingsDictionary) {
        SettingsDictionary->set(component == 0 ? "kSetting_TipCalcPercent" : "kSetting_TipCalcPeople", row);
        SaveSettingsSoon();  // the wheel's row is kept from the moment it is picked
    }
    calcTip();
}
