// UILEDView: creation, the page variants' settings keys, key dispatch, the
// input-mode switch with its saving and restoring, and the copy and paste
// menu. The three input handlers, the result texts and the memory and
// history store have files of their own.
#include "keyboard/led/led_view.h"

#include <algorithm>
#include <cctype>

#include "foundation/folders.h"
#include "foundation/image.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_toolbar.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "ui/image_loading.h"
#include "ui/pasteboard.h"
#include "ui/screen.h"
#include "exact_value_text.h"
#include "standard_chain.h"
#include "standard_key_snapshot.h"

bool ExpressionTouchedFlag = false;

bool UILEDView::IsTallScreen() { return foundation::screenMetrics().heightPoints >= 568; }

UILEDView::UILEDView(const ui::Rect& frame, int module) : ui::View(frame), curModule_(module) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    calcCore_ = std::make_unique<ZorvexCore>();
    calcCore_->ClearError();
    // initData
    updateBitWidthGlobal();
    curInputMode_ = inputModeKey().empty() ? 0 : settingInt(inputModeKey(), curModule_ == kLEDBasic ? 1 : 0, 0, 2);
    if (curModule_ == kLEDBaseConversion && curInputMode_ == 2) curInputMode_ = 0;
    curOutputMode_ = settingInt(kSetting_OutputMode, 1, 0, 2);
    nPreNotation_ = GetNotation();
    nPrevCommand_ = -1;
    // The clipboard belongs to the desktop: creating a view leaves it alone.
    updateModeTrigonomGlobal();
    // initNotifications
    auto& centre = foundation::NotificationCenter::defaultCenter();
    settingsObserver_ = centre.addObserver(this, kNotifyUpdateLEDSettingChanged,
                                           [this](const foundation::Notification&) { updateLEDSettingChanges(); });
    holdObserver_ = centre.addObserver(this, kNotifyTapAndHoldLED, [this](const foundation::Notification& n) {
        justTapAndHoldLED(static_cast<int>(n.userInfo.getInt("ModuleId", -1)));
    });
    // initSizes
    const bool tall = IsTallScreen();
    rcDisplay_ = ui::Rect(0, 0, 320, tall ? 159 : 103);
    // initViews
    backgroundView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, tall ? 190 : 134));
    backgroundView_->setBackgroundColor(ui::Color::clear());
    backgroundView_->setOpaque(false);
    addSubview(backgroundView_);
    updateSkin();
    uiLEDToolbarView_ = std::make_shared<UILEDToolbarView>(ui::Rect(5, tall ? 164 : 108, 310, 26), this);
    addSubview(uiLEDToolbarView_);
    changeToInputMode(curInputMode_);
}

UILEDView::~UILEDView() {
    settingsObserver_.reset();
    holdObserver_.reset();
    ZorvexCore::FreeRegister(&m_regLastResultStringMode);
}

// ---------------------------------------------------------------- settings

int UILEDView::settingInt(const std::string& key, int fallback, int lo, int hi) const {
    if (!SettingsDictionary || key.empty() || !SettingsDictionary->contains(key)) return fallback;
    const auto v = SettingsDictionary->getInt(key, fallback);
    return v < lo || v > hi ? fallback : static_cast<int>(v);
}

void UILEDView::setSetting(const std::string& key, foundation::Value value) {
    if (SettingsDictionary && !key.empty()) SettingsDictionary->set(key, std::move(value));
}

// Through the settings' one path for a change: the worker writes it, and
// only when something changed.
void UILEDView::writeSettings() { SaveSettingsSoon(); }

std::string UILEDView::suffixedKey(const char* base) const {
    std::string key(base);
    switch (curModule_) {
        case kLEDBasic: return key + "Basic";
        case kLEDBaseConversion: return key + "BaseConversion";
        case kLEDStatistics: return key + "Statistics";
        case kLEDFinance: return key + "Finance";
        default: return key;
    }
}

std::string UILEDView::inputModeKey() const {
    switch (curModule_) {
        case kLEDScientific: return kSetting_InputMode;
        case kLEDBasic: return kSetting_InputModeBasic;
        case kLEDBaseConversion: return "Setting_InputModeBaseConversion";
        default: return {};
    }
}

std::string UILEDView::savedExpressionKey() const { return suffixedKey("Setting_LEDCurrentExpression"); }

std::string UILEDView::standardInputKey() const {
    if (curModule_ == kLEDStatistics || curModule_ == kLEDFinance) return {};
    return suffixedKey("Setting_LEDStandardInputNumbers");
}

std::string UILEDView::standardChainKey() const { return suffixedKey("Setting_LEDStandardChain"); }

std::string UILEDView::notationKey() const { return curModule_ == kLEDBasic ? kSetting_NotationBasic : kSetting_Notation; }
std::string UILEDView::angleKey() const {
    return curModule_ == kLEDBasic ? kSetting_ModeTrigonomBasic : kSetting_ModeTrigonom;
}

// The basic page keeps its standard and RPN register under one key only, so
// a cleared value cannot come back from a second copy.
std::string UILEDView::memoryReadKey(int mode) const {
    if (mode == 0) return memoryKeyForCommands().empty() ? suffixedKey("Setting_LEDM") : memoryKeyForCommands();
    switch (curModule_) {
        case kLEDBasic: return "Setting_LEDMRPNStandardBasic";
        case kLEDBaseConversion: return "Setting_LEDMStandardBaseConversion";
        case kLEDScientific: return "Setting_LEDMRPNStandard";
        default: return {};
    }
}

std::string UILEDView::memorySaveKey(int mode) const {
    if (mode == 0) return suffixedKey("Setting_LEDM");
    return memoryReadKey(mode);
}

std::string UILEDView::memoryKeyForCommands() const {
    if (curInputMode_ == 0) return curModule_ == kLEDFinance ? std::string() : suffixedKey("Setting_LEDM");
    return memoryReadKey(curInputMode_);
}

namespace {

std::string fileSuffix(int module) {
    switch (module) {
        case kLEDBasic: return "_Basic";
        case kLEDBaseConversion: return "_BaseConv";
        case kLEDStatistics: return "_Statistics";
        case kLEDFinance: return "_Finance";
        default: return "";
    }
}

}  // namespace

std::string UILEDView::historyFileName() const { return "history_string" + fileSuffix(curModule_) + ".plist"; }
std::string UILEDView::memoryFileName() const { return "memory_string" + fileSuffix(curModule_) + ".plist"; }
std::string UILEDView::standardMemoryFileName(int mode) const {
    (void)mode;
    switch (curModule_) {
        case kLEDBasic: return "memory_standardRPN_Basic.plist";
        case kLEDBaseConversion: return "memory_standard_BaseConv.plist";
        default: return "memory_standardRPN.plist";
    }
}

// ---------------------------------------------------------------- page messages

void UILEDView::updateViewWillAppear() {
    if (uiLEDToolbarView_) uiLEDToolbarView_->forceChangeNotationTo(GetNotation());
}

void UILEDView::saveData() {
    // The page stays as it is (a quit, the background): kept as after a
    // key, so the next start goes on where it stood, a number still being
    // typed included.
    if (putInputModeData(false)) writeSettings();
    saveHistory();
    saveMemory();
}

void UILEDView::updateSkin() {
    const std::string folder = SkinDictionary ? SkinDictionary->getString(SKIN_PATH_KEY) : std::string();
    ui::Image image = ui::imageFrom(foundation::Image::imageWithPath(folder + "/led_bgr.png"));
    if (image) image = image.stretchable(20, 40);
    backgroundView_->setImage(image);
    if (uiLEDExpressionView_) uiLEDExpressionView_->updateSkin();
    if (uiLEDStandardView_) uiLEDStandardView_->updateSkin();
    if (uiLEDRPNView_) uiLEDRPNView_->updateSkin();
    if (uiLEDToolbarView_) uiLEDToolbarView_->updateSkin();
}

void UILEDView::showVisualFunctionHelp() {
    if (curInputMode_ != 0 || !uiLEDExpressionView_) return;
    if (SettingsDictionary && SettingsDictionary->getBool(kSetting_EnableVisualFunctionHelp, true))
        uiLEDExpressionView_->showVisualFunctionHelp();
}

void UILEDView::closeVisualFunctionHelp() {
    if (uiLEDExpressionView_) uiLEDExpressionView_->closeVisualFunctionHelp();
}

std::optional<std::string> UILEDView::binaryDigitsOfCurrentValue() {
    std::string digits = getLastResultForStoreM();
    if (GetNumBaseDigit() != 2) {
        char* converted = calcCore_->ConvertRadixInText(digits.c_str(), GetNumBaseDigit(), 2);
        digits = converted ? converted : "";
        std::free(converted);
    }
    if (digits.empty()) return std::nullopt;
    return digits;
}

void UILEDView::updateBinaryCurrentDisplay() {
    if (!uiLEDToolbarView_) return;
    if (const auto digits = binaryDigitsOfCurrentValue())
        uiLEDToolbarView_->updateBinaryNumber(*digits, calcCore_->m_nWordSize);
}

void UILEDView::updateLEDSettingChanges() {
    if (SettingsDictionary && SettingsDictionary->getBool(kSetting_EnableVisualFunctionHelp, true)) showVisualFunctionHelp();
    else closeVisualFunctionHelp();
    const int mode = settingInt(kSetting_OutputMode, 1, 0, 2);
    if (mode != curOutputMode_) {
        curOutputMode_ = mode;
        if (curInputMode_ == 0) updateDisplayStringModeExpression();
    }
    updateNotation();
}

void UILEDView::updateExpressionAlignment() {
    if (curInputMode_ != 0 || !uiLEDExpressionView_) return;
    uiLEDExpressionView_->updateAlign(settingInt(curModule_ == kLEDBasic ? kSetting_LEDAlignmentBasic : kSetting_LEDAlignment, 0, 0, 1));
    updateDisplayStringModeExpression();
}

const QNumber* UILEDView::GetLastResult() const {
    return curInputMode_ == 0 ? &m_dLastResult : &calcCore_->m_lastResult.r;
}

// ---------------------------------------------------------------- dispatch

bool KeyLeavesNextKeyAsItWas(int code) {
    return code == KeyCode::KeyMemoryClear || (code >= KeyCode::KeyRadixHex && code <= KeyCode::KeyRadixBin) ||
           (code >= KeyCode::KeyWordSize8 && code <= KeyCode::KeyWordSize64);
}

void UILEDView::InputCommand(int code) {
    if (curModule_ == kLEDBaseConversion && code == KeyCode::KeyInputMode) {
        if (curInputMode_ == 0) changeToInputMode(1);
        else if (curInputMode_ == 1) changeToInputMode(0);
        return;
    }
    if (code == KeyCode::KeyConstants) return;
    const KeyTurn turn(*this);
    keyRefused_ = false;
    static const char* const kConstants[] = {"8.99e9", "299792458", "8.854187817e-12", "9.80665",
                                             kTextEulerNumber, "6.626e-34", "6.02e23", "9.65e4"};
    if (code == KeyCode::KeyMemoryStore || code == KeyCode::KeyMemoryRecall || code == KeyCode::KeyMemoryClear ||
        code == KeyCode::KeyMemoryPlus || code == KeyCode::KeyMemoryMinus) {
        memoryCommand(code);
    } else if (code >= KeyCode::KeyNotationNormal && code <= KeyCode::KeyNotationFraction) {
        setSetting(notationKey(), code);
        updateNotation();
    } else if (code >= KeyCode::KeyAngleDegrees && code <= KeyCode::KeyAngleGrads) {
        setSetting(angleKey(), code);
        updateModeTrigonomGlobal();
    } else if (code >= KeyCode::KeyRadixHex && code <= KeyCode::KeyRadixBin) {
        if (code != GetBase()) changeBase(code);
    } else if (code >= KeyCode::KeyWordSize8 && code <= KeyCode::KeyWordSize64) {
        if (code != GetBitWidth()) changeWordSize(code);
    } else if (code == KeyCode::KeyConstE && curInputMode_ == 0) {
        // The expression shows the engine's own e rather than a hundred digits.
        inputCommandInputModeString(KeyCode::KeyConstE);
    } else if (code >= KeyCode::KeyConstCoulomb && code <= KeyCode::KeyConstFaraday) {
        insertNumbers(kConstants[code - KeyCode::KeyConstCoulomb]);
    } else if (curInputMode_ == 0) {
        inputCommandInputModeString(code);
    } else if (curInputMode_ == 1) {
        inputCommandInputModeStandard(code);
    } else {
        inputCommandInputModeRPN(code);
    }
    if (curModule_ == kLEDBaseConversion && curInputMode_ == 1) updateBinaryCurrentDisplay();
    // A refused key leaves what the next key does as it was: after ENTER,
    // a digit still replaces the copy ENTER made.
    if (!keyRefused_ && !KeyLeavesNextKeyAsItWas(code)) nPrevCommand_ = code;
    // What the key made is on disk at once: a process that ends without
    // quitting loses at most the key being pressed.
    scheduleInputKeep();
}

void UILEDView::scheduleInputKeep() {
    // Not while the view is being made: nothing owns it yet, and what it
    // loads is what the file holds.
    if (weak_from_this().expired()) return;
    inputKeepPending_ = true;
    if (keyDepth_ == 0) keepInputNow();
}

void UILEDView::keepInputNow() {
    inputKeepPending_ = false;
    // The dictionary as the key left it, handed to the disk worker now: a
    // process ended right after the key (a kill, a power cut) keeps it.
    if (putInputModeData(false)) SaveSettingsSoon();
}

UILEDView::KeyTurn::~KeyTurn() {
    if (--view_.keyDepth_ == 0 && view_.inputKeepPending_) view_.keepInputNow();
}

namespace {

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool isWordItem(const std::string& item) {
    return !item.empty() && std::all_of(item.begin(), item.end(), isWordCharacter);
}

}  // namespace

void UILEDView::rewriteLineNumbers(int fromRadix, int toRadix) {
    // Each number where it stands, the rest as typed: × and − stay, never the
    // engine's * and -. A number is a word of letters and digits that are all
    // digits of the radix, as the engine reads one; a word glued to a name
    // is the name's.
    std::vector<std::string> items;
    for (size_t i = 0; i < curExpression_.size();) {
        if (!isWordItem(curExpression_[i])) {
            items.push_back(curExpression_[i++]);
            continue;
        }
        size_t j = i;
        std::string word;
        while (j < curExpression_.size() && isWordItem(curExpression_[j])) word += curExpression_[j++];
        const bool glued = (i > 0 && isWordCharacter(curExpression_[i - 1].back())) ||
                           (j < curExpression_.size() && isWordCharacter(curExpression_[j].front()));
        std::string rewritten = word;
        calcCore_->ClearError();
        if (char* converted = glued ? nullptr : calcCore_->ConvertRadixInText(word.c_str(), fromRadix, toRadix)) {
            rewritten = converted;
            std::free(converted);
        }
        if (rewritten == word) items.insert(items.end(), curExpression_.begin() + i, curExpression_.begin() + j);
        else for (const std::string& c : SplitCharacters(rewritten)) items.push_back(c);
        i = j;
    }
    calcCore_->ClearError();
    curExpression_ = items;
    setIndexCaret(static_cast<int>(curExpression_.size()));
    updateDisplayStringModeExpression();
}

void UILEDView::changeBase(int code) {
    if (curInputMode_ == 0) {
        // A value on the result line is the same value in the new radix: it
        // stays in view; a message stays as it was.
        const std::string shown = sResultOutput_.rfind("0x", 0) == 0 ? sResultOutput_.substr(2) : sResultOutput_;
        const bool resultIsValue = IsSingleNumberText(shown, GetNumBaseDigit());
        const int oldRadix = GetNumBaseDigit();
        setSetting(kSetting_Base, code);
        rewriteLineNumbers(oldRadix, GetNumBaseDigit());
        if (resultIsValue) updateNotation();
    } else if (curInputMode_ == 1) {
        setSetting(kSetting_Base, code);
        updateNotation();
    }
}

void UILEDView::changeWordSize(int code) {
    setSetting(kSetting_BitWidth, code);
    updateBitWidthGlobal();
    if (curInputMode_ == 0) {
        // Same radix on both sides: every number is masked to the new size.
        rewriteLineNumbers(GetNumBaseDigit(), GetNumBaseDigit());
    } else if (curInputMode_ == 1) {
        updateNotation();
    }
}

void UILEDView::notationCheck() {
    if (nPreNotation_ == GetNotation()) return;
    setSetting(notationKey(), nPreNotation_);
    if (uiLEDToolbarView_) uiLEDToolbarView_->forceChangeNotationTo(nPreNotation_);
}

void UILEDView::Clear() {
    if (curInputMode_ == 0) {
        qzero(&m_dLastResult);
        ZorvexCore::FreeRegister(&m_regLastResultStringMode);
        curExpression_.clear();
        sResultOutput_.clear();
        setIndexCaret(0);
        updateDisplayStringModeExpression();
        updateDisplayStringModeResult();
    } else if (curInputMode_ == 1) {
        sStandardCurOperator_.clear();
        sStandardInputNumbers_.clear();
        updateDisplayStandardModeInputNumbers();
        updateDisplayStandardModeOperator();
    }
    notationCheck();
}

// ---------------------------------------------------------------- mode switch

void UILEDView::changeToInputMode(int mode) {
    if (mode < 0 || mode > 2) return;
    // What the mode loads is kept once it is all loaded, not the cleared
    // display on the way.
    const KeyTurn turn(*this);
    const bool leavingStandard = curInputMode_ == 1 && uiLEDStandardView_ != nullptr;
    // A number whose exponent is being typed is whole before the mode
    // changes: it is the number the change keeps (3e2 is 300, not the 3 with
    // an exponent still waiting for its keys).
    if (leavingStandard && standardExponent_) finishStandardExponent();
    saveCurrentInputModeData();
    // A change of mode keeps the number shown and drops what was pending.
    if (leavingStandard && SettingsDictionary && !standardInputKey().empty()) {
        SettingsDictionary->remove(standardChainKey());
        SettingsDictionary->remove(standardKeysKey());
    }
    curInputMode_ = mode;
    if (uiLEDToolbarView_) uiLEDToolbarView_->updateInputMode(mode);
    if (!inputModeKey().empty()) {
        setSetting(inputModeKey(), mode);
        writeSettings();  // the mode chosen is kept from the moment it is chosen
    }
    nPrevCommand_ = -1;
    auto readMemory = [this](const std::string& key) {
        dictM_ = foundation::Dictionary();
        if (!SettingsDictionary || key.empty()) return;
        auto stored = SettingsDictionary->getDictionary(key);
        // The basic page's older files keep the register under a second key.
        if (!stored && curModule_ == kLEDBasic && curInputMode_ != 0)
            stored = SettingsDictionary->getDictionary("Setting_LEDMStandardBaseConversionBasic");
        if (stored) dictM_ = stored->deepCopy();
    };
    auto showOnly = [this](ui::View* shown) {
        for (ui::View* v : {static_cast<ui::View*>(uiLEDExpressionView_.get()),
                            static_cast<ui::View*>(uiLEDStandardView_.get()), static_cast<ui::View*>(uiLEDRPNView_.get())})
            if (v) v->setHidden(v != shown);
    };
    if (mode == 2) {
        readMemory(memoryReadKey(2));
        loadStandardMemoryList();
        if (!uiLEDRPNView_) {
            uiLEDRPNView_ = std::make_shared<UILEDRPNView>(rcDisplay_);
            uiLEDRPNView_->set_curModule(curModule_);
            uiLEDRPNView_->setCalcCore(calcCore_.get());
            addSubview(uiLEDRPNView_);
        }
        inputCommandInputModeRPN(KeyCode::KeyClear);
        bool any = false, lineAboveStack = false;
        if (SettingsDictionary) {
            if (auto stack = SettingsDictionary->getArray(suffixedKey("Setting_LEDRPNStack"))) {
                for (const auto& v : *stack) {
                    any = true;
                    const std::string text = v.asString() ? *v.asString() : std::string();
                    ComplexQ value{};
                    double tiny = 1e-64;
                    ZorvexCore::DoubleToQ(&tiny, &value.r);
                    value.i = value.r;
                    calcCore_->ClearError();
                    if (!text.empty()) {
                        calcCore_->RunRpnCommand(text.c_str(), GetBase());
                        value = calcCore_->RunRpnCommand("(", 148);
                    }
                    seedLastResult(value);
                }
            }
            const std::string line = SettingsDictionary->getString(suffixedKey("Setting_LEDRPNInputNumbers"));
            if (!line.empty()) sRPNInputString_ = line;
            // A file without the mark (an older one) holds the line as the
            // stack's top.
            lineAboveStack = !line.empty() && SettingsDictionary->getBool(suffixedKey("Setting_LEDRPNInputAboveStack"));
        }
        calcCore_->ClearError();
        if (any) bIsAddedInputTopToStack_ = true;
        if (lineAboveStack) {
            // Typed above a full stack: a line still being typed, as it was.
            bIsAddedInputTopToStack_ = false;
            rpnInputTyped_ = true;
            updateDisplayRPNInputNumbers();
        }
        if (SettingsDictionary) {
            const std::optional<foundation::Array> texts = SettingsDictionary->getArray(suffixedKey("Setting_LEDRPNStack"));
            if (auto kept = SettingsDictionary->getDictionary(rpnKeysKey()); kept && restoreRpnKeys(*kept, texts.value_or(foundation::Array())))
                updateDisplayRPNInputNumbers();
        }
        showOnly(uiLEDRPNView_.get());
        updateDisplayRPNStack();
        notationCheck();
    } else if (mode == 1) {
        readMemory(memoryReadKey(1));
        if (!uiLEDStandardView_) {
            uiLEDStandardView_ = std::make_shared<UILEDStandardView>(rcDisplay_);
            uiLEDStandardView_->set_curModule(curModule_);
            addSubview(uiLEDStandardView_);
        }
        inputCommandInputModeStandard(KeyCode::KeyClear);
        loadStandardMemoryList();
        if (SettingsDictionary && !standardInputKey().empty()) {
            const foundation::Value& saved = SettingsDictionary->get(standardInputKey());
            if (curModule_ == kLEDBaseConversion) {
                if (auto d = saved.asDictionary())
                    addNumbersToStack(d->getString("DictM_Numbers"), static_cast<int>(d->getInt("DictM_Base", 0)));
            } else if (saved.asString() && !saved.asString()->empty()) {
                insertNumbers(*saved.asString());
            }
            // The sum being made when the page last ended (a quit, a crash).
            if (auto chain = SettingsDictionary->getDictionary(standardChainKey());
                chain && RestoreStandardChain(*calcCore_, *chain)) {
                sStandardCurOperator_ = chain->getString("Operator");
                nNumLeftParentheses_ = static_cast<int>(std::clamp<std::int64_t>(chain->getInt("Brackets"), 0, kStackCapacity));
            }
            // And the keys' state with it, when it belongs to the number kept.
            if (auto kept = SettingsDictionary->getDictionary(standardKeysKey()); kept && saved.asString())
                restoreStandardKeys(*kept, *saved.asString());
        }
        showOnly(uiLEDStandardView_.get());
        if (standardExponent_) showStandardExponent();
        else updateDisplayStandardModeInputNumbers();
        updateDisplayStandardModeOperator();
        if (uiLEDStandardView_) uiLEDStandardView_->updateNumParenthesesLeft(nNumLeftParentheses_);
    } else {
        readMemory(memoryReadKey(0));
        if (!uiLEDExpressionView_) {
            uiLEDExpressionView_ = std::make_shared<UILEDExpressionView>(rcDisplay_);
            uiLEDExpressionView_->set_curModule(curModule_);
            uiLEDExpressionView_->onCaretMoved = [this] { caretIndex_ = uiLEDExpressionView_->getIndexCaret(); };
            addSubview(uiLEDExpressionView_);
        }
        if (!hasExpression_) {
            hasExpression_ = true;
            curExpression_.clear();
            if (SettingsDictionary)
                if (auto saved = SettingsDictionary->getArray(savedExpressionKey()))
                    for (const auto& v : *saved)
                        if (v.asString()) curExpression_.push_back(*v.asString());
        }
        // Whether the line shows a result, and the result: a start, or a
        // mode left and entered again, goes on as the line was left.
        if (SettingsDictionary)
            if (auto kept = SettingsDictionary->getDictionary(stringKeysKey())) {
                foundation::Array items;
                for (const auto& item : curExpression_) items.append(item);
                restoreStringKeys(*kept, items);
            }
        setIndexCaret(static_cast<int>(curExpression_.size()));
        loadExpressionLists();
        showOnly(uiLEDExpressionView_.get());
        uiLEDExpressionView_->updateAlign(
            settingInt(curModule_ == kLEDBasic ? kSetting_LEDAlignmentBasic : kSetting_LEDAlignment, 0, 0, 1));
        updateDisplayStringModeExpression();
        updateDisplayStringModeResult();
        notationCheck();
    }
    showMemoryIndicator();
    // The toolbar stays above the displays.
    if (uiLEDToolbarView_) bringSubviewToFront(uiLEDToolbarView_.get());
}

void UILEDView::updateLanguage() {
    if (uiLEDToolbarView_) uiLEDToolbarView_->updateToolbarView(curInputMode_);
    showMemoryIndicator();
}

void UILEDView::showMemoryIndicator() {
    if (uiLEDToolbarView_) uiLEDToolbarView_->showMR(memoryShowsValue());
}

bool UILEDView::memoryShowsValue() const {
    // The register's text as M+ and M- write it ("0.0" after 2.5 M+ 2.5 M-):
    // it shows a value when a digit other than 0 stands before its exponent.
    const std::string m = dictM_.getString("DictM_Numbers");
    const bool hex = dictM_.getInt("DictM_Base", 0) == 16 || (dictM_.getInt("DictM_Base", 0) == 0 && GetNumBaseDigit() == 16);
    for (size_t k = 0; k < m.size(); ++k) {
        const char c = m[k];
        if (m.compare(k, 3, "exp") == 0 || (!hex && (c == 'e' || c == 'E'))) break;
        if (std::isxdigit(static_cast<unsigned char>(c)) && c != '0') return true;
    }
    return false;
}

void UILEDView::saveCurrentInputModeData() {
    // Written atomically: a failed write keeps the old settings file whole.
    if (putInputModeData(true)) writeSettings();
}

bool UILEDView::putInputModeData(bool leaving) {
    if (!SettingsDictionary) return false;
    if (curInputMode_ == 2 && uiLEDRPNView_) {
        const bool typedLine = rpnInputTyped_ && !bIsAddedInputTopToStack_ && !sRPNInputString_.empty();
        // A full stack has no room for the line being typed: pushed, it
        // would be refused and lost. It is kept as a line above the stack,
        // and comes back as one.
        const bool lineAboveStack = typedLine && calcCore_->m_nStackCount >= kStackCapacity;
        if (leaving && rpnInputTyped_ && !lineAboveStack) addCurInputStringToRPNStack();
        foundation::Array stack;
        for (const auto& text : getRPNStackValuesForStore()) stack.append(text);
        // Kept while the page stays in the mode: the line being typed is
        // stored as the stack's top, as leaving would push it, and typing
        // goes on.
        if (!leaving && typedLine && !lineAboveStack) stack.append(sRPNInputString_);
        setSetting(rpnKeysKey(), rpnKeys(stack, leaving));
        setSetting(suffixedKey("Setting_LEDRPNStack"), stack);
        setSetting(suffixedKey("Setting_LEDRPNInputNumbers"), sRPNInputString_);
        setSetting(suffixedKey("Setting_LEDRPNInputAboveStack"), lineAboveStack);
        setSetting(memorySaveKey(2), dictM_.deepCopy());
    } else if (curInputMode_ == 1 && uiLEDStandardView_) {
        const std::string number = standardNumberForStore();
        if (!number.empty() && !standardInputKey().empty()) {
            if (curModule_ == kLEDBaseConversion)
                setSetting(standardInputKey(), foundation::Dictionary{{"DictM_Numbers", number}, {"DictM_Base", GetNumBaseDigit()}});
            else
                setSetting(standardInputKey(), number);
        }
        if (!standardInputKey().empty() && SettingsDictionary) {
            if (std::optional<foundation::Dictionary> chain = StandardChainOf(*calcCore_)) {
                chain->set("Operator", sStandardCurOperator_);
                chain->set("Brackets", nNumLeftParentheses_);
                setSetting(standardChainKey(), *chain);
            } else {
                SettingsDictionary->remove(standardChainKey());
            }
            // Leaving the mode drops what was pending and what the next
            // key would have done; staying keeps both.
            if (leaving || number.empty() || curModule_ == kLEDBaseConversion) SettingsDictionary->remove(standardKeysKey());
            else setSetting(standardKeysKey(), standardKeys(number));
        }
        setSetting(memorySaveKey(1), dictM_.deepCopy());
    } else if (curInputMode_ == 0 && uiLEDExpressionView_) {
        foundation::Array items;
        for (const auto& item : curExpression_) items.append(item);
        setSetting(savedExpressionKey(), items);
        setSetting(stringKeysKey(), stringKeys(items));
        if (!memorySaveKey(0).empty()) setSetting(memorySaveKey(0), dictM_.deepCopy());
    } else {
        return false;
    }
    return true;
}

void UILEDView::didReceiveMemoryWarning() {
    // The lists are written before they go, so nothing stored since the
    // last save is lost when they are read back.
    saveHistory();
    saveMemory();
    auto drop = [](auto& view) {
        if (view) view->removeFromSuperview();
        view.reset();
    };
    if (curInputMode_ != 0) {
        drop(uiLEDExpressionView_);
        curExpression_.clear();
        hasExpression_ = false;
        sResultOutput_.clear();
        memoryInputModeString_.reset();
        historyInputModeString_.reset();
    }
    if (curInputMode_ != 1) {
        drop(uiLEDStandardView_);
        sStandardResult_.clear();
        sStandardCurOperator_.clear();
        sStandardInputNumbers_.clear();
    }
    if (curInputMode_ != 2) drop(uiLEDRPNView_);
    if (curInputMode_ == 0) memoryStandardRPN_.reset();
    if (curInputMode_ != 2) sRPNInputString_.clear();
}

// ---------------------------------------------------------------- copy and paste menu

void UILEDView::justTapAndHoldLED(int moduleId) {
    // Only the view of the page that was held answers.
    if (moduleId != curModule_) return;
    tabAndHoldView_ = std::make_shared<UILEDModeController>();
    LanguageManager& lm = LanguageManager::shared();
    // The English texts stand in while no language pack is loaded.
    if (curInputMode_ == 0) {
        iMode_ = 7;
        arrMode_ = {lm.getText("kUILEDView_Copyexpression", "UILED", "Copy expression"),
                    lm.getText("kUILEDView_Copyresult", "UILED", "Copy result"),
                    lm.getText("kUILEDView_Pasteexpression", "UILED", "Paste expression")};
    } else if (curInputMode_ == 1) {
        iMode_ = 8;
        arrMode_ = {lm.getText("kCopy", "More", "Copy"), lm.getText("kPaste", "More", "Paste")};
    } else {
        iMode_ = 9;
        arrMode_ = {lm.getText("kUILEDView_Copystacktop", "UILED", "Copy stack top"),
                    lm.getText("kUILEDView_Pastestacktop", "UILED", "Paste to stack")};
    }
    tabAndHoldView_->setDelegate(this);
    tabAndHoldView_->setArrContent(arrMode_);
    tabAndHoldView_->setSizeView(iMode_);
    pPopOverController_ = std::make_shared<ui::PopoverController>(tabAndHoldView_);
    pPopOverController_->setPopoverContentSize(tabAndHoldView_->contentSize());
    if (superview() && window()) {
        const ui::Rect anchor(bounds().width() / 2 - 10, bounds().height() / 2 - 10, 0, 0);
        pPopOverController_->presentPopoverFromRect(convertRect(anchor, superview()), superview(),
                                                    ui::kPopoverArrowDirectionUp, true);
    }
}
