/*
 * Builds the LED's strip of buttons and carries out what a tap on it chooses. The view's page and
 * input mode decide which table entries initView puts on the strip and which wait in the "more"
 * popover. A button's tag is its entry's type, and onClickBtn dispatches on it. iMode_ records
 * which list or page was opened, so that a later callback knows what its row number means. Choices
 * go to the LED view or the host hooks, while LedOptionIndexes holds the checked rows that lists
 * and toolbar share.
 */
#include "keyboard/led/led_toolbar.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/binary_number_view.h"
#include "keyboard/led/led_host_hooks.h"
#include "keyboard/latex/latex_views.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/event.h"
#include "ui/accessibility_name.h"
#include "ui/image_loading.h"
#include "ui/table_view_cell.h"

// One instance serves the whole program. Each UILEDModeController refills it from the settings,
// and the toolbar compares a chosen row with it to tell a change from a repeat.
LedOptionIndexes& LedOptionIndexes::shared() {
    static LedOptionIndexes indexes;
    return indexes;
}

namespace {

// The toolbar's titles: Liberation Sans, the interface family of the LED.
constexpr const char* kToolbarFontFamily = "Liberation Sans";

ui::Font toolbarFont(double size) { return ui::Font::named(kToolbarFontFamily, size); }

// `skin` names the skin whose picture is wanted; empty: the skin in use.
ui::Image skinImage(const std::string& format, const std::string& skin = {}) {
    std::string path = format;
    // Only the first %@ is replaced; a path without one is used as it stands.
    if (const auto at = path.find("%@"); at != std::string::npos)
        path.replace(at, 2, skin.empty() ? GetSkinName(SkinDictionary) : skin);
    return ui::imageFrom(foundation::Image::resourceImageNamed(path));
}

void skinColors(const char* pair, ui::Color* text, ui::Color* shadow) {
    GetSkinColors(SkinDictionary, pair, ui::Color::rgb255(128, 128, 128), ui::Color::whiteColor(), text, shadow);
}

// The base conversion page's input mode (the page keeps its own).

bool isOneOf(int t, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), t) != set.end(); }

// A single pass over the input, so the ampersand of an entity just written is not escaped again:
// a<b gives a&lt;b.
std::string htmlEscaped(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Line breaks stand between the lines only; an empty list gives an empty text.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The words a picture button of the strip is read by (a screen reader,
// a script's tap). On the strip the memory and history buttons show
// their titles, which a reader says first; in the "more" list they are
// pictures too.
std::string pictureName(int type) {
    const auto text = [](const char* key, const char* english) {
        return LanguageManager::shared().getText(key, "UILED", english);
    };
    switch (type) {
        case kToolbarMemory: return text("kUILED_ExtendedMemory", "Extended Memory");
        case kToolbarHistory: return text("kHistory", "History");
        case kToolbarAlignment: return text("kUILEDToolbar_Alignment", "Alignment");
        case kToolbarFormula: return text("kUILEDToolbar_Formula", "Formula view");
        case kToolbarMail: return text("kUILEDToolbar_Mail", "Mail");
        case kToolbarBinary: return text("kUILEDToolbar_Binary", "Binary digits");
        // -1 is the tag initView gives the "more" button, which has no entry in the item table.
        case -1: return text("kUILEDToolbar_More", "More");
        default: return {};
    }
}

}  // namespace

// ---------------------------------------------------------------- lists

UILEDModeController::UILEDModeController() {
    LedOptionIndexes& o = LedOptionIndexes::shared();
    if (!SettingsDictionary) return;
    const auto& s = *SettingsDictionary;
    const bool basic = CurrentModuleId == kLEDBasic;
    o.inputModeIndex = static_cast<int>(s.getInt(basic ? kSetting_InputModeBasic : kSetting_InputMode, 0));
    o.baseIndex = static_cast<int>(s.getInt(kSetting_Base, 148)) - 147;
    o.bitWidthIndex = static_cast<int>(s.getInt(kSetting_BitWidth, 142)) - 140;
    o.angleIndex = static_cast<int>(s.getInt(basic ? kSetting_ModeTrigonomBasic : kSetting_ModeTrigonom, 144)) - 144;
    o.notationIndex = static_cast<int>(s.getInt(basic ? kSetting_NotationBasic : kSetting_Notation, 135)) - 135;
}

namespace {

// The smallest a short list's row shrinks to where it needs more than the
// widest list (three quarters of its size).
constexpr double kSmallestModeRowFontSize = 12;

}  // namespace

// Gives the list its starting size by kind. Once there are rows, fitToRows replaces the height and
// can only widen the list, so of these presets the width is what lasts, as a minimum.
void UILEDModeController::setSizeView(int kind) {
    iMode_ = kind;
    switch (kind) {
        case 0: size_ = {200, 130}; break;
        case 1: size_ = {150, 130}; break;
        case 2: size_ = {150, 170}; break;
        case 7: size_ = {180, 132}; break;
        case 8: case 9: size_ = {180, 90}; break;
        case 10: sizeMailMenu(); break;
        case 14: size_ = {150, 170}; break;
        case 15: size_ = {150, 130}; break;
        default: size_ = {240, 45}; break;
    }
    fitToRows();
}

// The size depends on the number of rows, so it has to be worked out again whenever the rows of a
// mail list change.
void UILEDModeController::sizeMailMenu() {
    if (rows_.size() == 2) size_ = {240, 90};
    else if (rows_.size() == 3) size_ = {CurrentModuleId == kLEDStatistics ? 300.0 : 240.0, 135};
    else size_ = {240, 45};
}

// Works before and after the view is loaded: until loadView there is no table to reload, and
// loadView later takes the size left here.
void UILEDModeController::setArrContent(std::vector<std::string> rows) {
    rows_ = std::move(rows);
    if (iMode_ == 10) sizeMailMenu();
    fitToRows();
    if (table_) table_->reloadData();
}

// None of these lists scrolls: each is as tall as its rows, so every row
// shows whole and nothing shows under the last, and as wide as its longest
// row needs on one line (its insets and indent around the words), within the
// widest a pop-over is on the narrow screen.
void UILEDModeController::fitToRows() {
    // With no rows yet the preset size stands, which is the case when setSizeView comes before
    // setArrContent.
    if (rows_.empty()) return;
    constexpr double kRowInsets = 30, kWidestList = 290;
    size_.height = kRowHeight * static_cast<double>(rows_.size());
    double widest = 0;
    for (const std::string& row : rows_)
        widest = std::max(widest, gfx::measureText(gfx::defaultTextMetrics(), row, ui::Font::system(kRowFontSize),
                                                   ui::Size(1e6, 1e6), ui::LineBreakMode::Clip)
                                      .width);
    // A longest row of 140.2 needs 141 + 30 = 171 and widens a list of 150. A row of 280 would
    // need 310 and is held to 290. The cap limits the measured width only, so a preset of 300
    // stays 300.
    size_.width = std::max(size_.width, std::min(kWidestList, std::ceil(widest) + kRowInsets));
    if (table_) table_->setFrame(ui::Rect(0, 0, size_.width, size_.height));
}

// Rows come from the shared indexes and not from the list itself, so a change made through the
// toolbar shows at the next reload. Lists without a lasting choice, such as the mail menu, give
// -1, which matches no row.
int UILEDModeController::checkedRow() const {
    const LedOptionIndexes& o = LedOptionIndexes::shared();
    switch (iMode_) {
        case 0: return o.inputModeIndex;
        case 1: return o.angleIndex;
        case 2: return o.notationIndex;
        case 14: return o.baseIndex;
        case 15: return o.bitWidthIndex;
        default: return -1;
    }
}

// The size must be settled before the view is first asked for, or be changed through fitToRows,
// which moves the table's frame along with size_.
void UILEDModeController::loadView() {
    table_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, size_.width, size_.height));
    table_->setDataSource(this);
    table_->setDelegate(this);
    table_->setRowHeight(kRowHeight);
    table_->setScrollEnabled(false);
    setView(table_);
}

std::shared_ptr<ui::TableViewCell> UILEDModeController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    // A reused cell still carries its former row's text and checkmark, so everything that differs
    // by row is set again below, including the None accessory.
    auto cell = table.dequeueReusableCellWithIdentifier("1");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "1");
    cell->textLabel()->setFont(ui::Font::system(kRowFontSize));
    // One line a row: a row the widest list still cannot hold (German mail
    // rows) takes a slightly smaller size rather than a second line that
    // touches the row's edges.
    cell->textLabel()->setNumberOfLines(1);
    cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell->textLabel()->setMinimumFontSize(kSmallestModeRowFontSize);
    cell->setIndentationLevel(1);
    cell->textLabel()->setText(rows_[static_cast<size_t>(path.row)]);
    cell->setAccessoryType(path.row == checkedRow() ? ui::TableViewCellAccessoryType::Checkmark
                                                    : ui::TableViewCellAccessoryType::None);
    return cell;
}

void UILEDModeController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) { selectRow(path.row); }

void UILEDModeController::selectRow(int index) {
    if (!delegate_ || index < 0 || index >= static_cast<int>(rows_.size())) return;
    // The delegate goes first because it updates the shared index that checkedRow reads; the
    // reload after it then moves the checkmark.
    delegate_->modeTableSelectionChanged(rows_[static_cast<size_t>(index)], index);
    if (table_) table_->reloadData();
}

// ---------------------------------------------------------------- "more" popover

RemainToolbarItemViewController::RemainToolbarItemViewController() {
    // The background view is made here and not in loadView, so setArrayData can fill it before the
    // popover asks for the view.
    viewBkgr_ = std::make_shared<ui::View>(ui::Rect(0, 0, 100, 40));
    viewBkgr_->setBackgroundColor(ui::Color::whiteColor());
}

void RemainToolbarItemViewController::loadView() { setView(viewBkgr_); }

void RemainToolbarItemViewController::clearItem() {
    // Walks a copy of the list, since removing a button changes the background view's own list.
    const auto views = viewBkgr_->subviews();
    for (const auto& v : views)
        if (dynamic_cast<ui::Button*>(v.get())) v->removeFromSuperview();
}

std::vector<ui::Button*> RemainToolbarItemViewController::buttons() const {
    std::vector<ui::Button*> out;
    for (const auto& v : viewBkgr_->subviews())
        if (auto* b = dynamic_cast<ui::Button*>(v.get())) out.push_back(b);
    return out;
}

// Rebuilds the popover's row of buttons from the items that did not fit on the strip. The module
// decides which types get a button and which of those show a picture. Each tag is the item's type,
// so the toolbar can treat a tap here like one on the strip.
void RemainToolbarItemViewController::setArrayData(const std::vector<ToolbarItem>& items, int module) {
    module_ = module;
    clearItem();
    arrToolbarItems_ = items;
    const bool basic = module == kLEDBasic;
    // The alignment button shows its second picture when the stored alignment is not 0; the basic
    // page stores its alignment under a separate key.
    const bool aligned = SettingsDictionary &&
                         SettingsDictionary->getInt(basic ? kSetting_LEDAlignmentBasic : kSetting_LEDAlignment, 0) != 0;
    double x = 5;
    for (const ToolbarItem& item : arrToolbarItems_) {
        const int t = item.type;
        bool make = false, picture = false;
        if (module == kLEDScientific || module == kLEDBasic) {
            make = true;
            picture = isOneOf(t, {3, 4, 5, 6, 8});
        } else if (module == kLEDBaseConversion) {
            make = picture = isOneOf(t, {3, 4, 5, 8, 11});
        } else if (module == kLEDStatistics) {
            make = picture = isOneOf(t, {2, 3, 4, 5, 6, 8});
        }
        if (make) {
            auto b = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, 5, item.width, 30));
            b->setTag(t);
            b->setShowsTouchWhenHighlighted(true);
            b->setBackgroundColor(std::nullopt);
            if (picture) {
                // The popover is white in every skin: the dark-inked pictures
                // read on it, where a dark skin's pale ones would vanish.
                b->setImage(skinImage(t == kToolbarAlignment && aligned ? item.imagePath2 : item.imagePath, "Default"),
                            ui::kControlStateNormal);
                ui::SetAccessibilityName(*b, pictureName(t));
            } else {
                b->setTitleColor(ui::Color::rgb255(128, 128, 128), ui::kControlStateNormal);
                b->setTitleShadowColor(ui::Color::whiteColor(), ui::kControlStateNormal);
                b->titleLabel()->setShadowOffset({0, 1});
                b->titleLabel()->setFont(toolbarFont(14));
            }
            // The handler is stored in the button it points to, so the raw pointer lives as long
            // as the handler. A shared pointer here would make the button own itself and never be
            // freed.
            ui::Button* raw = b.get();
            b->addTarget(this, [this, raw](ui::Control&, const ui::Event*) { onClickBtn(*raw); },
                         ui::kControlEventTouchUpInside);
            viewBkgr_->addSubview(b);
        }
        // x moves on for every item, with or without a button. Three items 50 wide go from 5 to
        // 170, which becomes the popover's width.
        x += item.width + 5;
    }
    size_ = {x, 40};
    viewBkgr_->setFrame(ui::Rect(0, 0, size_.width, size_.height));
}

void RemainToolbarItemViewController::onClickBtn(ui::Button& button) {
    if (delegate_) delegate_->didSelectButton(button);
}

// ---------------------------------------------------------------- toolbar

UILEDToolbarView::UILEDToolbarView(const ui::Rect& frame, UILEDView* ledView) : ui::View(frame), m_pLedView(ledView) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    makeItems();
    const int page = m_pLedView->_curModule();
    if (page == kLEDBaseConversion) m_pArrMode = {"String", "Standard"};
    else if (page == kLEDStatistics) m_pArrMode = {"String"};
    else m_pArrMode = {"STR - String", "STD - Standard", "RPN"};
    // The order follows the notation codes 135 to 138, so code minus 135 is the index. The FIX
    // entry carries the number of decimals, FIX:4 by default, and updateLEDSettingChanges keeps it
    // current.
    m_pArrTypeOfOutput = {"NORM", "SCI", "FIX:" + std::to_string(settingInt(kSetting_DecimalDigitsInFix, 4)), "FRAC"};
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateLEDSettingChanges(); });
}

UILEDToolbarView::~UILEDToolbarView() {
    // The observer's handler captures this, so it goes before the rest of the toolbar is torn
    // down.
    settingsObserver_.reset();
    releasePopover();
}

void UILEDToolbarView::makeItems() {
    // The order is the order of placing from left to right. The alignment entry must stay at index
    // 7, where onClickBtn picks it by number. Entries without a path are text buttons, and the
    // second path is for the one picture with two states. The last number is the width.
    arrItemToolbar = {
        {kToolbarInputMode, "", "", 53},
        {kToolbarRadix, "", "", 50},
        {kToolbarWordSize, "", "", 50},
        {kToolbarAngle, "", "", 50},
        {kToolbarNotation, "", "", 50},
        {kToolbarMemory, "skins/%@/store_btn.png", "", 50},
        {kToolbarHistory, "skins/%@/his_btn.png", "", 50},
        {kToolbarAlignment, "skins/%@/left_align_btn.png", "skins/%@/right_align_btn.png", 50},
        {kToolbarFormula, "skins/%@/latex_btn.png", "", 50},
        {kToolbarMail, "skins/%@/mail_btn.png", "", 50},
        {kToolbarBinary, "skins/%@/101.png", "", 50},
    };
}

// Without a settings dictionary the fallback stands in for every setting, so the strip can still
// be built.
int UILEDToolbarView::settingInt(const std::string& key, int fallback) const {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(key, fallback)) : fallback;
}

std::string UILEDToolbarView::alignmentKey() const {
    return m_pLedView->_curModule() == kLEDBasic ? kSetting_LEDAlignmentBasic : kSetting_LEDAlignment;
}
std::string UILEDToolbarView::notationKey() const {
    return m_pLedView->_curModule() == kLEDBasic ? kSetting_NotationBasic : kSetting_Notation;
}
std::string UILEDToolbarView::angleKey() const {
    return m_pLedView->_curModule() == kLEDBasic ? kSetting_ModeTrigonomBasic : kSetting_ModeTrigonom;
}

// The argument is not used: the rebuild asks the view for its mode, so the view must have changed
// its mode before this is called.
void UILEDToolbarView::updateInputMode(int) {
    clearAllItems();
    initView();
}

void UILEDToolbarView::updateToolbarView(int) {
    clearAllItems();
    initView();
}

// btnMore and m_pCurrentBtn are plain pointers to buttons that may be freed here, so they are
// cleared together with them. The M mark sits inside the memory button and goes as well.
void UILEDToolbarView::clearAllItems() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    m_pBtnMR.reset();
    btnMore = nullptr;
    m_pCurrentBtn = nullptr;
}

// Finds buttons on the strip only. An item left out or moved into the "more" popover gives null,
// which callers have to check.
ui::Button* UILEDToolbarView::getButtonWithTag(int tag) const {
    for (const auto& b : buttons_)
        if (b->tag() == tag && b.get() != btnMore) return b.get();
    return nullptr;
}

std::vector<int> UILEDToolbarView::buttonTags() const {
    std::vector<const ui::Button*> placed;
    for (const auto& b : buttons_)
        if (b.get() != btnMore) placed.push_back(b.get());
    // The order wanted is the one seen on screen, so the buttons are sorted by their left edge;
    // equal edges keep the order of creation.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const ui::Button* a, const ui::Button* b) { return a->frame().x() < b->frame().x(); });
    std::vector<int> tags;
    for (const auto* b : placed) tags.push_back(b->tag());
    return tags;
}

std::string UILEDToolbarView::titleForType(int type) const {
    const int mode = m_pLedView->_curInputMode();
    switch (type) {
        case kToolbarInputMode:
            // Any mode other than 0 or 1 takes the third name, or the last one where the page
            // lists fewer: RPN with three names, Standard with two.
            return mode == 0 ? "STR" : mode == 1 ? "STD" : m_pArrMode[std::min<size_t>(2, m_pArrMode.size() - 1)];
        case kToolbarAngle: {
            // Code 145 gives index 1. A stored code outside the range shows the first title and
            // does not index past the list.
            const int i = settingInt(angleKey(), 144) - 144;
            return i >= 0 && i < 3 ? m_pArrUnit[static_cast<size_t>(i)] : m_pArrUnit[0];
        }
        case kToolbarNotation: {
            const int i = settingInt(notationKey(), 135) - 135;
            return i >= 0 && i < 4 ? m_pArrTypeOfOutput[static_cast<size_t>(i)] : m_pArrTypeOfOutput[0];
        }
        case kToolbarMemory: return "xMEM";
        case kToolbarHistory: return LanguageManager::shared().getText("kUILEDToolbar_HistoryShort", "UILED", "HIS");
        case kToolbarRadix: {
            // Unlike angle and notation, radix and word size come from the view and not from the
            // settings; a code outside the table leaves the title empty.
            const int base = m_pLedView->GetBase();
            return base >= 147 && base <= 150 ? arrBase[static_cast<size_t>(base - 147)] : std::string();
        }
        case kToolbarWordSize: {
            const int width = m_pLedView->GetBitWidth();
            // There is no 64-bit entry: a word size of 64 bits has no title.
            return width >= 140 && width <= 142 ? arrWordByte[static_cast<size_t>(width - 140)] : std::string();
        }
        default: return {};
    }
}

// Kept apart from the font and the title so that updateSkin can recolour a button without touching
// what it says.
void UILEDToolbarView::colorTextButton(ui::Button& button) {
    const int page = m_pLedView->_curModule();
    const char* pair = page == kLEDScientific || page == kLEDBasic ? "InputMode" : "Typeoutput mode";
    ui::Color text, shadow;
    skinColors(pair, &text, &shadow);
    button.setTitleColor(text, ui::kControlStateNormal);
    button.setTitleShadowColor(shadow, ui::kControlStateNormal);
}

void UILEDToolbarView::styleTextButton(ui::Button& button, int type) {
    const int page = m_pLedView->_curModule();
    const double size = page == kLEDScientific || page == kLEDBasic ? 13 : page == kLEDBaseConversion ? 12 : 14;
    colorTextButton(button);
    button.titleLabel()->setShadowOffset({0, 1});
    button.titleLabel()->setFont(toolbarFont(size));
    button.setTitle(titleForType(type), ui::kControlStateNormal);
}

// Makes one button and wires its tap. Past the strip's end the button shows its picture whatever
// its type, gets no title and does not light up when touched. Memory and history are text on the
// strip, although their entries have pictures for the "more" popover.
void UILEDToolbarView::placeButton(const ToolbarItem& item, double x, double width, bool afterStripEnd) {
    const double H = std::floor(bounds().height());
    auto b = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, 0, width, H));
    b->setTag(item.type);
    b->setBackgroundColor(std::nullopt);
    b->setShowsTouchWhenHighlighted(!afterStripEnd);
    const int t = item.type;
    if (isOneOf(t, {kToolbarAlignment, kToolbarFormula, kToolbarMail, kToolbarBinary}) || afterStripEnd) {
        const bool right = t == kToolbarAlignment && settingInt(alignmentKey(), 0) != 0;
        b->setImage(skinImage(right ? item.imagePath2 : item.imagePath), ui::kControlStateNormal);
        b->setContentEdgeInsets({0, 10, afterStripEnd ? 2.0 : 3.0, 10});
        ui::SetAccessibilityName(*b, pictureName(t));
    }
    if (isOneOf(t, {kToolbarInputMode, kToolbarAngle, kToolbarNotation, kToolbarMemory, kToolbarHistory, kToolbarRadix,
                    kToolbarWordSize}) &&
        !afterStripEnd)
        styleTextButton(*b, t);
    if (t == kToolbarFormula) {
        // Up the responder chain: the toolbar, or whoever answers it first.
        b->addAction("onShowFormular", ui::kControlEventTouchUpInside);
    } else {
        // The plain pointer avoids a button that owns itself through its own handler, as in the
        // "more" popover.
        ui::Button* raw = b.get();
        b->addTarget(this, [this, raw](ui::Control&, const ui::Event*) { onClickBtn(*raw); },
                     ui::kControlEventTouchUpInside);
    }
    addSubview(b);
    buttons_.push_back(b);
}

// Lays out the strip anew for the present page and mode. Items go left to right while x is short
// of kStripEnd; after that the page's rules place a last few, collect others for the "more"
// popover, or drop them. The M mark and the "more" button come last, because they depend on what
// was placed.
void UILEDToolbarView::initView() {
    clearAllItems();
    arrRemainItemToolbar.clear();
    const int page = m_pLedView->_curModule();
    // The LED view has read the input mode with its page's default; the
    // strip must show the row of the mode the page is really in.
    const int mode = m_pLedView->_curInputMode();
    double x = 2;
    for (const ToolbarItem& item : arrItemToolbar) {
        const int t = item.type;
        const double w = item.width;
        // The test looks at where a button starts, so the last one may reach past the end. An item
        // skipped by continue leaves x alone and therefore leaves no gap.
        if (x < kStripEnd) {
            if (page == kLEDScientific || page == kLEDBasic) {
                if (isOneOf(t, {9, 10, 11})) continue;
                if (mode == 2 && isOneOf(t, {5, 6})) continue;
                if (mode == 1 && isOneOf(t, {4, 5, 6})) continue;
                if (t == kToolbarInputMode) {
                    // The first button is drawn at -3 and x is set outright: with a width of 53 it
                    // becomes 52. A following button 50 wide moves x on to 104.
                    placeButton(item, -3, w, false);
                    x = w - 1;
                } else {
                    placeButton(item, x, w, false);
                    x += w + 2;
                }
            } else if (page == kLEDBaseConversion) {
                if (!isOneOf(t, {3, 4, 5, 8, 9, 10, 11})) continue;
                if (t == kToolbarBinary) {
                    // The binary digits belong to mode 1 and the alignment to mode 0, so the two
                    // do not appear together.
                    if (mode != 1) continue;
                    placeButton(item, x, w, false);
                } else if (t == kToolbarAlignment) {
                    if (mode != 0) continue;
                    placeButton(item, x, w, false);
                } else {
                    // Drawn 4 further left and 1 wider than the step: from x = 2 a button 50 wide
                    // covers -2 to 49, x becomes 54, and the next covers 50 to 101.
                    placeButton(item, x - 4, w + 1, false);
                }
                x += w + 2;
            } else if (page == kLEDStatistics || page == kLEDFinance) {
                if (!isOneOf(t, {2, 3, 4, 5, 6, 8})) continue;
                if (page == kLEDFinance && t == kToolbarNotation) {
                    placeButton(item, -3, w, false);
                    x = w - 1;
                } else {
                    placeButton(item, x, w, false);
                    x += w + 2;
                }
            }
            continue;
        }
        // The strip is full: a few still go on it, others into "more".
        if (page == kLEDScientific || page == kLEDBasic) {
            if (mode == 2) {
                // In mode 2 the mail button stays on the strip after its end, while the remaining
                // items that apply go to the popover.
                if (t == kToolbarMail) {
                    placeButton(item, x, w, true);
                    x += w + 2;
                } else if (!isOneOf(t, {5, 6, 9, 10, 11})) {
                    arrRemainItemToolbar.push_back(item);
                }
            } else if (mode == 1) {
                if (!isOneOf(t, {4, 5, 6, 9, 10, 11})) arrRemainItemToolbar.push_back(item);
            } else if (t != kToolbarBinary) {
                arrRemainItemToolbar.push_back(item);
            }
        } else if (page == kLEDBaseConversion) {
            // One button per mode fits here, mail for 0 and binary digits for 1. This page puts
            // nothing into the "more" popover.
            if ((mode == 0 && t == kToolbarMail) || (mode == 1 && t == kToolbarBinary)) {
                placeButton(item, x, w, true);
                x += w + 2;
            }
        } else if (page == kLEDStatistics) {
            if (t == kToolbarMail) {
                placeButton(item, x, w, true);
                x += w + 2;
            } else if (t >= 2 && t <= 6) {
                arrRemainItemToolbar.push_back(item);
            }
        }
    }
    const double H = std::floor(bounds().height());
    // The M mark exists only while the memory button is on the strip. It is a child of that
    // button, so it moves and disappears with it.
    if (ui::Button* memory = getButtonWithTag(kToolbarMemory)) {
        // On a memory button 50 wide the mark starts at 42 and is 20 wide, so it reaches past the
        // button's right edge.
        m_pBtnMR = ui::Button::create(ui::ButtonType::Custom, ui::Rect(memory->frame().width() - 8, 0, 20, H));
        // Lets a tap on the mark reach the memory button under it.
        m_pBtnMR->setUserInteractionEnabled(false);
        m_pBtnMR->setTitle("M", ui::kControlStateNormal);
        ui::Color text, shadow;
        skinColors("Memory", &text, &shadow);
        m_pBtnMR->setTitleColor(text, ui::kControlStateNormal);
        m_pBtnMR->setTitleShadowColor(shadow, ui::kControlStateNormal);
        m_pBtnMR->titleLabel()->setShadowOffset({0, 1});
        m_pBtnMR->titleLabel()->setFont(toolbarFont(13));
        m_pBtnMR->setBackgroundColor(std::nullopt);
        // A rebuilt strip asks the view whether memory holds something to show, since the former
        // mark's state went with it.
        m_pBtnMR->setHidden(!m_pLedView->memoryShowsValue());
        memory->addSubview(m_pBtnMR);
    }
    if (!arrRemainItemToolbar.empty() && !btnMore) {
        auto more = ui::Button::create(ui::ButtonType::Custom, ui::Rect(kMoreButtonX, 0, 45, H));
        more->setContentEdgeInsets({0, 10, 3, 10});
        more->setImage(skinImage("skins/%@/more.png"), ui::kControlStateNormal);
        more->setShowsTouchWhenHighlighted(true);
        more->setBackgroundColor(std::nullopt);
        more->setTag(-1);
        ui::SetAccessibilityName(*more, pictureName(-1));
        more->addTarget(this, [this](ui::Control&, const ui::Event*) { onClickMore(); }, ui::kControlEventTouchUpInside);
        addSubview(more);
        // It joins the other buttons so that clearAllItems removes it; lookups by tag leave it out
        // through btnMore.
        buttons_.push_back(more);
        btnMore = more.get();
    }
}

// False also when the strip has no memory button and so no mark.
bool UILEDToolbarView::memoryShown() const { return m_pBtnMR && !m_pBtnMR->isHidden(); }

// Titles in screen order. Picture buttons have none and are left out, as is the "more" button.
std::vector<std::string> UILEDToolbarView::titles() const {
    std::vector<std::string> out;
    for (int tag : buttonTags())
        if (ui::Button* b = getButtonWithTag(tag); b && !b->titleForState(ui::kControlStateNormal).empty())
            out.push_back(b->titleForState(ui::kControlStateNormal));
    return out;
}

void UILEDToolbarView::showMR(bool show) {
    if (m_pBtnMR) m_pBtnMR->setHidden(!show);
}

// Follows a notation changed elsewhere: it updates the shared row and the title but sends no
// command to the view, so the change does not go round in a circle. Code 137 gives row 2, the FIX
// title. The present code and those outside 135 to 138 are ignored.
void UILEDToolbarView::forceChangeNotationTo(int notation) {
    LedOptionIndexes& o = LedOptionIndexes::shared();
    if (notation == 135 + o.notationIndex || notation < 135 || notation > 138) return;
    o.notationIndex = notation - 135;
    // The shared row changes even when the button is not on the strip; the title then comes from
    // the settings when the strip is next built.
    if (ui::Button* b = getButtonWithTag(kToolbarNotation))
        b->setTitle(m_pArrTypeOfOutput[static_cast<size_t>(o.notationIndex)], ui::kControlStateNormal);
}

// The same for the angle, with codes 144 to 146: 146 gives row 2.
void UILEDToolbarView::forceChangeModeTrigonomTo(int angle) {
    LedOptionIndexes& o = LedOptionIndexes::shared();
    if (angle == 144 + o.angleIndex || angle < 144 || angle > 146) return;
    o.angleIndex = angle - 144;
    if (ui::Button* b = getButtonWithTag(kToolbarAngle))
        b->setTitle(m_pArrUnit[static_cast<size_t>(o.angleIndex)], ui::kControlStateNormal);
}

void UILEDToolbarView::updateLEDSettingChanges() {
    m_pArrTypeOfOutput[2] = "FIX:" + std::to_string(settingInt(kSetting_DecimalDigitsInFix, 4));
    // The button is retitled only while FIX, code 137, is the stored notation; otherwise the new
    // text waits in the list until it is chosen.
    if (settingInt(notationKey(), 135) == 137)
        if (ui::Button* b = getButtonWithTag(kToolbarNotation)) b->setTitle(m_pArrTypeOfOutput[2], ui::kControlStateNormal);
}

void UILEDToolbarView::updateBinaryNumber(const std::string& digits, int bitWidth) {
    // Digits that arrive before the binary view was first opened are dropped. The view is kept
    // after its popover closes, so it goes on receiving them.
    if (_ledBinaryNumberView) _ledBinaryNumberView->updateBinaryNumber(digits, bitWidth);
}

// Changes pictures and colours in place. Unlike a call to initView this keeps the buttons, their
// positions and the pointers to them.
void UILEDToolbarView::updateSkin() {
    if (btnMore) btnMore->setImage(skinImage("skins/%@/more.png"), ui::kControlStateNormal);
    for (const ToolbarItem& item : arrItemToolbar) {
        ui::Button* b = getButtonWithTag(item.type);
        if (!b) continue;
        if (isOneOf(item.type, {kToolbarFormula, kToolbarMail, kToolbarBinary}))
            b->setImage(skinImage(item.imagePath), ui::kControlStateNormal);
        if (item.type == kToolbarAlignment)
            b->setImage(skinImage(settingInt(alignmentKey(), 0) != 0 ? item.imagePath2 : item.imagePath),
                        ui::kControlStateNormal);
    }
    // Every word on the strip takes the new skin's colours, as a new strip
    // would: the base conversion page's radix, word size, memory and
    // history kept the old skin's dark grey on Black's dark display.
    for (const auto& b : buttons_)
        if (b.get() != btnMore && !b->currentTitle().empty()) colorTextButton(*b);
    // The mark is a child of the memory button and not in buttons_, so the loop above misses it.
    if (m_pBtnMR) {
        ui::Color text, shadow;
        skinColors("Memory", &text, &shadow);
        m_pBtnMR->setTitleColor(text, ui::kControlStateNormal);
        m_pBtnMR->setTitleShadowColor(shadow, ui::kControlStateNormal);
    }
    setNeedsDisplay();
}

// ---------------------------------------------------------------- popovers

void UILEDToolbarView::releasePopover() {
    if (m_pPopOverController) {
        // The delegate is taken off first, so that closing the popover cannot call back into the
        // toolbar, which may be in its destructor.
        m_pPopOverController->setDelegate(nullptr);
        m_pPopOverController->dismissPopoverAnimated(false);
    }
    m_pPopOverController.reset();
    formulaOpen_ = false;
}

void UILEDToolbarView::presentPopover(std::shared_ptr<ui::ViewController> content, ui::Size size, ui::View* from,
                                      double dx) {
    // The old popover goes first, whatever it showed; there is one controller for lists, formula
    // and binary digits alike.
    releasePopover();
    m_pPopOverController = std::make_shared<ui::PopoverController>(std::move(content));
    m_pPopOverController->setDelegate(this);
    m_pPopOverController->setPopoverContentSize(size);
    ui::View* host = superview();
    // Without a window or a button to point at nothing is shown, although the new controller is
    // already in place.
    if (!host || !host->window() || !from) return;
    // A frame's origin is in the coordinates of the button's parent, so the conversion starts from
    // the parent and not from the button.
    const ui::Point origin = from->superview() ? from->superview()->convertPoint(from->frame().origin, host)
                                               : ui::Point{0, 0};
    // An empty rectangle serves as the point for the arrow: for a button whose origin lands at 52,
    // 100 and a dx of 30 it is 82, 125.
    m_pPopOverController->presentPopoverFromRect(ui::Rect(origin.x + dx, origin.y + 25, 0, 0), host,
                                                 ui::kPopoverArrowDirectionUp, true);
}

// Closes with animation and keeps the controller, whereas releasePopover also lets go of it.
// Clearing formulaOpen_ stops later expression changes from refreshing a formula that is on its
// way out.
void UILEDToolbarView::dismissPopover() {
    if (m_pPopOverController) m_pPopOverController->dismissPopoverAnimated(true);
    formulaOpen_ = false;
}

// Shows the choices of one setting under its button. A new controller is made each time, and its
// constructor rereads the settings, so the checkmark starts from what is stored.
void UILEDToolbarView::openList(int kind) {
    m_pLedModeCtrl = std::make_shared<UILEDModeController>();
    m_pLedModeCtrl->setDelegate(this);
    // modeTableSelectionChanged reads this to know which setting a row belongs to, so it must
    // match the list on show.
    iMode_ = kind;
    m_pLedModeCtrl->setSizeView(kind);
    switch (kind) {
        case 0: {
            // The expression input's row in the language of the moment; the
            // mode names themselves (STR, STD, RPN) stay.
            std::vector<std::string> rows = m_pArrMode;
            const LanguageManager& words = LanguageManager::shared();
            for (std::string& row : rows) {
                if (row == "STR - String") row = words.getText("kUILEDToolbar_ModeString", "UILED", row);
                else if (row == "String") row = words.getText("kUILEDToolbar_String", "UILED", row);
            }
            m_pLedModeCtrl->setArrContent(rows);
            break;
        }
        case 1: m_pLedModeCtrl->setArrContent(m_pArrUnit); break;
        case 2: m_pLedModeCtrl->setArrContent(m_pArrTypeOfOutput); break;
        case 14: m_pLedModeCtrl->setArrContent(arrBase); break;
        default: m_pLedModeCtrl->setArrContent(arrWordByte); break;
    }
    // Links each list to its button on the strip. When the last button tapped is a different one,
    // the list looks up its own, to point at and to retitle after a choice.
    static const std::pair<int, int> kTagOfList[] = {{0, kToolbarInputMode}, {1, kToolbarAngle}, {2, kToolbarNotation},
                                                     {14, kToolbarRadix}, {15, kToolbarWordSize}};
    ui::Button* from = m_pCurrentBtn;
    for (const auto& [k, tag] : kTagOfList)
        if (k == kind && (!from || from->tag() != tag)) from = getButtonWithTag(tag);
    m_pCurrentBtn = from;
    presentPopover(m_pLedModeCtrl, m_pLedModeCtrl->contentSize(), from, kind == 0 ? 40 : 30);
}

void UILEDToolbarView::onClickBtn(ui::Button& button) {
    // Remembered before the dispatch, because the popovers opened below point at this button and a
    // choice later changes its title.
    m_pCurrentBtn = &button;
    switch (button.tag()) {
        case kToolbarInputMode: openList(0); break;
        case kToolbarAngle: openList(1); break;
        case kToolbarNotation: openList(2); break;
        case kToolbarRadix: openList(14); break;
        case kToolbarWordSize: openList(15); break;
        case kToolbarMemory: showHistoryPage(UIHistoryCalcViewController::kMemory); break;
        case kToolbarHistory: showHistoryPage(UIHistoryCalcViewController::kHistory); break;
        case kToolbarAlignment: {
            const int old = settingInt(alignmentKey(), 0);
            // 1 - old switches between 0 and 1. From 0 the new value is 1 and the button takes the
            // second picture, the same pairing placeButton uses.
            if (SettingsDictionary) SettingsDictionary->set(alignmentKey(), 1 - old);
            const ToolbarItem& item = arrItemToolbar[7];
            button.setImage(skinImage(old != 1 ? item.imagePath2 : item.imagePath), ui::kControlStateNormal);
            // Comes after the setting is stored, so that an update which reads the setting finds
            // the new alignment.
            m_pLedView->updateExpressionAlignment();
            break;
        }
        case kToolbarMail: openMailMenu(); break;
        case kToolbarBinary:
            if (m_pLedView->_curModule() == kLEDBaseConversion) showBinaryDigits();
            break;
        default: break;
    }
}

// Shows memory or history, either to work with or to pick entries for mail. The controller is made
// once and reused, so mode and rows are set on each visit.
void UILEDToolbarView::showHistoryPage(int mode) {
    // The page modes share iMode_ with the list kinds 0, 1, 2, 10, 14 and 15, so their values must
    // not collide with those.
    iMode_ = mode;
    if (!m_pHistoryViewCtrl) {
        m_pHistoryViewCtrl = std::make_shared<UIHistoryCalcViewController>();
        m_pHistoryViewCtrl->setDelegate(this);
    }
    LEDHostHooks::present(m_pHistoryViewCtrl, true);
    m_pHistoryViewCtrl->setSizeView(mode);
    const bool memory = mode == UIHistoryCalcViewController::kMemory || mode == UIHistoryCalcViewController::kSelectMemory;
    // Missing history becomes an empty array, which clears any rows left from the last visit.
    m_pHistoryViewCtrl->setArrContent(memory ? m_pLedView->getMemory()
                                             : m_pLedView->getHistory().value_or(foundation::Array()));
}

void UILEDToolbarView::onClickMore() {
    remainItemViewCtrl = std::make_shared<RemainToolbarItemViewController>();
    remainItemViewCtrl->setDelegate(this);
    // The items are those the last initView could not place, so the popover matches the strip as
    // it stands.
    remainItemViewCtrl->setArrayData(arrRemainItemToolbar, m_pLedView->_curModule());
    presentPopover(remainItemViewCtrl, remainItemViewCtrl->contentSize(), btnMore, 30);
}

void UILEDToolbarView::didSelectButton(ui::Button& button) {
    // The popover closes first, but remainItemViewCtrl still holds the view with the tapped
    // button, so the reference can be used below.
    dismissPopover();
    // Formula is singled out because onClickBtn has no case for it; on the strip it travels as a
    // named action instead.
    if (button.tag() == kToolbarFormula) onShowFormular();
    else onClickBtn(button);
}

// Answers the action the formula button sends up the responder chain. Returning true marks it as
// handled; other actions go on to the base class.
bool UILEDToolbarView::handleAction(std::string_view action, ui::Control* sender) {
    if (action == "onShowFormular") {
        onShowFormular();
        return true;
    }
    return ui::View::handleAction(action, sender);
}

// ---------------------------------------------------------------- choices

void UILEDToolbarView::modeTableSelectionChanged(const std::string&, int a) {
    LedOptionIndexes& o = LedOptionIndexes::shared();
    // Set only by the choices that rename their button. The input mode leaves it null, as its
    // change concerns the whole page and not one title.
    const std::string* title = nullptr;
    switch (iMode_) {
        case 10:
            if (a == 0 || a == 1) {
                dismissPopover();
                // The row picked in the mail menu becomes the page mode, which
                // createPopUpSelectToSend reads back from iMode_. The order of the menu rows is
                // therefore fixed: memory, history, then stack or statistics.
                iMode_ = a == 0 ? UIHistoryCalcViewController::kSelectMemory : UIHistoryCalcViewController::kSelectHistory;
                createPopUpSelectToSend();
            } else if (a == 2) {
                if (CurrentModuleId == kLEDStatistics) sendEmailStatisticData();
                else sendEmailStack();
            }
            break;
        case 0:
            if (a != o.inputModeIndex) {
                o.inputModeIndex = a;
                m_pLedView->changeToInputMode(a);
                LEDHostHooks::refreshPagesNow();
            }
            break;
        case 1:
            if (a != o.angleIndex && a >= 0 && a < 3) {
                o.angleIndex = a;
                title = &m_pArrUnit[static_cast<size_t>(a)];
                // The row is added to the first key code, so the angle keys must be numbered in
                // the order of the list; the notation keys below work alike.
                m_pLedView->InputCommand(KeyCode::KeyAngleDegrees + a);
            }
            break;
        case 2:
            if (a != o.notationIndex && a >= 0 && a < 4) {
                o.notationIndex = a;
                title = &m_pArrTypeOfOutput[static_cast<size_t>(a)];
                m_pLedView->InputCommand(KeyCode::KeyNotationNormal + a);
            }
            break;
        case 14:
            if (a != o.baseIndex && a >= 0 && a < 4) {
                o.baseIndex = a;
                title = &arrBase[static_cast<size_t>(a)];
                // Turns the row back into its code: row 1 is base 148. Word sizes start at 140 in
                // the same way.
                LEDHostHooks::baseConversion(147 + a);
            }
            break;
        case 15:
            if (a != o.bitWidthIndex && a >= 0 && a < 3) {
                o.bitWidthIndex = a;
                title = &arrWordByte[static_cast<size_t>(a)];
                LEDHostHooks::baseConversion(140 + a);
            }
            break;
        case UIHistoryCalcViewController::kHistory: m_pLedView->setCurExpressionWithHistoryIndex(a); break;
        case UIHistoryCalcViewController::kMemory: m_pLedView->insertMemoryWithIndex(a); break;
        default: break;
    }
    // A strip rebuilt by the calls above has cleared m_pCurrentBtn, hence the second test.
    if (title && m_pCurrentBtn) m_pCurrentBtn->setTitle(*title, ui::kControlStateNormal);
    dismissPopover();
}

void UILEDToolbarView::didPushStringToLedView(const std::string& text) {
    m_pLedView->insertNumbers(text);
    dismissPopover();
}

void UILEDToolbarView::didClickSendMail(const std::vector<std::string>& texts) {
    // The history page is taken down without animation before the mail is handed to the host.
    if (m_pHistoryViewCtrl) m_pHistoryViewCtrl->dismissModalViewController(false);
    LEDHostHooks::plainMail(joinedLines(texts));
}

// Only button 0 acts. On the history page it empties the history, on the memory page it stores to
// memory. In the select modes used for mail it does nothing, since iMode_ then matches neither
// branch.
void UILEDToolbarView::didSelectButtonIndex(int index) {
    if (index != 0 || !m_pHistoryViewCtrl) return;
    if (iMode_ == UIHistoryCalcViewController::kHistory) {
        m_pLedView->clearHistory();
        // The rows are read again from the view after each change, here and in the methods below,
        // so the page shows what is really kept.
        m_pHistoryViewCtrl->setArrContent(m_pLedView->getHistory().value_or(foundation::Array()));
    } else if (iMode_ == UIHistoryCalcViewController::kMemory) {
        m_pLedView->storeMemory();
        m_pHistoryViewCtrl->setArrContent(m_pLedView->getMemory());
    }
}

void UILEDToolbarView::didDeleteCellAtIndex(int index) {
    // Rows are numbered as the page shows them, so the page has to exist; iMode_ tells which of
    // the two stores they belong to.
    if (!m_pHistoryViewCtrl) return;
    if (iMode_ == UIHistoryCalcViewController::kHistory) {
        m_pLedView->deleteHistoryItemAtIndex(index);
        m_pHistoryViewCtrl->setArrContent(m_pLedView->getHistory().value_or(foundation::Array()));
    } else if (iMode_ == UIHistoryCalcViewController::kMemory) {
        m_pLedView->deleteMemoryItemAtIndex(index);
        m_pHistoryViewCtrl->setArrContent(m_pLedView->getMemory());
    }
}

void UILEDToolbarView::didDeleteCellsAtIndexes(const std::vector<int>& indexes) {
    if (!m_pHistoryViewCtrl) return;
    if (iMode_ == UIHistoryCalcViewController::kHistory) {
        // The indexes go over as one set. Deleting them singly from the front would shift the
        // rest: after row 1 is gone, the former row 3 is row 2.
        m_pLedView->deleteHistoryItemsAtIndexes(indexes);
        m_pHistoryViewCtrl->setArrContent(m_pLedView->getHistory().value_or(foundation::Array()));
    } else if (iMode_ == UIHistoryCalcViewController::kMemory) {
        m_pLedView->deleteMemoryItemsAtIndexes(indexes);
        m_pHistoryViewCtrl->setArrContent(m_pLedView->getMemory());
    }
}

void UILEDToolbarView::didChangeCellPossitionFromIndex(int from, int to) {
    // Only memory can be reordered; a move on a history page is ignored.
    if (iMode_ != UIHistoryCalcViewController::kMemory || !m_pHistoryViewCtrl) return;
    m_pLedView->changePossitionMemoryItemFromIndex(from, to);
    m_pHistoryViewCtrl->setArrContent(m_pLedView->getMemory());
}

// ---------------------------------------------------------------- mail

void UILEDToolbarView::openMailMenu() {
    auto& lm = LanguageManager::shared();
    const int page = m_pLedView->_curModule();
    // The statistics page counts as mode 0, so its rows depend on the module alone.
    const int mode = page == kLEDStatistics ? 0 : m_pLedView->_curInputMode();
    bool byMode = false;
    std::vector<std::string> rows;
    if (page != kLEDStatistics && mode == 1) {
        rows = {lm.getText("kUILEDToolbar_FromExtended", "UILED")};
        byMode = true;
    } else if (page != kLEDStatistics && mode == 2) {
        rows = {lm.getText("kUILEDToolbar_FromExtended", "UILED"), lm.getText("kUILEDToolbar_FromHistory", "UILED"),
                lm.getText("kUILEDToolbar_FromStack", "UILED")};
        byMode = true;
    } else if (isOneOf(CurrentModuleId, {0, 1, 4, 9})) {
        rows = {lm.getText("kUILEDToolbar_FromExtended", "UILED"), lm.getText("kUILEDToolbar_FromHistory", "UILED")};
    } else if (CurrentModuleId == kLEDStatistics) {
        rows = {lm.getText("kUILEDToolbar_FromExtended", "UILED"), lm.getText("kUILEDToolbar_FromHistory", "UILED"),
                lm.getText("kUILEDToolbar_FromStatistics", "UILED")};
    }
    m_pArrSendEmail = rows;
    m_pLedModeCtrl = std::make_shared<UILEDModeController>();
    m_pLedModeCtrl->setDelegate(this);
    iMode_ = 10;
    // Rows come before the size here, the reverse of openList, because the mail menu's size
    // depends on how many rows it has.
    m_pLedModeCtrl->setArrContent(rows);
    m_pLedModeCtrl->setSizeView(10);
    ui::View* from = byMode || isOneOf(CurrentModuleId, {1, 3, 4}) ? static_cast<ui::View*>(m_pCurrentBtn) : btnMore;
    // A mail button in the "more" popover is gone with it; the strip's own
    // button stands in.
    if (from && from->superview() != this) from = btnMore ? btnMore : getButtonWithTag(kToolbarMail);
    presentPopover(m_pLedModeCtrl, m_pLedModeCtrl->contentSize(), from, 40);
}

// Relies on the caller having put one of the two select modes into iMode_.
void UILEDToolbarView::createPopUpSelectToSend() { showHistoryPage(iMode_); }

void UILEDToolbarView::sendEmailStack() { LEDHostHooks::plainMail(joinedLines(m_pLedView->getRPNStackForSendMail())); }

// Mails the stored data set with its statistics as HTML. The file holds the number of values on
// its first line and the values, separated by spaces, on its second. A missing file, a count that
// is not positive or a missing second line ends the method without a mail.
void UILEDToolbarView::sendEmailStatisticData() {
    const auto file = foundation::readFileText(foundation::applicationDocumentsPath() + "/zorvex-statistic-data.dat");
    if (!file) return;
    std::istringstream in(*file);
    std::string first, second;
    std::getline(in, first);
    // A first line that is no number gives 0 and is turned away by the next test.
    const int n = std::atoi(first.c_str());
    if (n <= 0 || !std::getline(in, second)) return;
    std::vector<std::string> pieces;
    std::istringstream words(second);
    for (std::string piece; std::getline(words, piece, ' ');)
        if (!piece.empty()) pieces.push_back(piece);
    // getline leaves the carriage return of a Windows line end on the last value.
    if (!pieces.empty() && !pieces.back().empty() && pieces.back().back() == '\r') pieces.back().pop_back();
    std::string html = "<b>Data Set:</b><br>";
    // The smaller of the stated count and the values found: a count of 2 with the values 1 2 3
    // gives "1; 2".
    const size_t count = std::min(pieces.size(), static_cast<size_t>(n));
    for (size_t i = 0; i < count; ++i) html += htmlEscaped(pieces[i]) + (i + 1 < static_cast<size_t>(n) ? "; " : "");
    html += "<br><br><b>Basic Statistics:</b><br><br>";
    html += m_pLedView->getBasicStatistics();
    LEDHostHooks::htmlMail(html);
}

// ---------------------------------------------------------------- formula and binary digits

void UILEDToolbarView::onShowFormular() {
    // The statistics and finance pages have the formula button on the strip;
    // the scientific and basic pages have it in the "more" popover.
    ui::View* from = CurrentModuleId == kLEDStatistics || CurrentModuleId == kLEDFinance
                         ? static_cast<ui::View*>(getButtonWithTag(kToolbarFormula))
                         : static_cast<ui::View*>(btnMore);
    // A page whose strip lacks the button has nothing to point at, so no formula opens.
    if (!from) return;
    // Must come before the new controller is stored, or the old popover would lose its owner while
    // still showing.
    releasePopover();
    m_pLedFormularCtrl = std::make_shared<UILEDFormulaController>();
    m_pLedFormularCtrl->setCalcCore(m_pLedView->calcCore());
    // The picture is drawn before the popover is shown, so it opens with the present expression.
    m_pLedFormularCtrl->createGifFromString(formulaText(), 1);
    m_pPopOverController = std::make_shared<ui::PopoverController>(m_pLedFormularCtrl);
    m_pPopOverController->setDelegate(this);
    m_pPopOverController->setPopoverContentSize(UILEDFormulaController::kContentSize);
    // The status strip stays in sight above it: on the short screen the
    // picture takes the display's height less the strip's.
    // The keyboard stays free while the formula shows: the picture follows
    // the typing.
    std::vector<std::shared_ptr<ui::View>> passthrough;
    // The keyboard is looked for among the display's siblings, as both lie on the same page view.
    if (ui::View* page = m_pLedView->superview())
        for (const auto& v : page->subviews())
            if (dynamic_cast<ZRKeyboard*>(v.get())) passthrough.push_back(v);
    m_pPopOverController->setPassthroughViews(passthrough);
    ui::View* host = m_pLedView;
    // Leaves before formulaOpen_ is set, so a formula that never came on screen is not refreshed
    // or closed later.
    if (!host->window()) return;
    const ui::Point origin = from->superview()->convertPoint(from->frame().origin, host);
    // Over the display, the arrow pointing down at the button.
    m_pPopOverController->presentPopoverFromRect(ui::Rect(origin.x + from->frame().width() / 2, origin.y + 2, 0, 0),
                                                 host, ui::kPopoverArrowDirectionDown, true);
    formulaOpen_ = true;
}

// Both opening and refreshing go through this conversion, so the picture follows one form of the
// expression.
std::string UILEDToolbarView::formulaText() const {
    return m_pLedView->convertExpressionToCalculatedByCore(m_pLedView->getCurExpressionString());
}

// The flag tells the formula from other popovers in the shared controller. The visibility test
// covers a popover that closed without passing through dismissPopover.
bool UILEDToolbarView::isFormulaShown() const {
    return formulaOpen_ && m_pPopOverController && m_pPopOverController->isPopoverVisible() && m_pLedFormularCtrl;
}

// Redraws inside the open popover and does not reopen it; with no formula on show the conversion
// is skipped.
void UILEDToolbarView::expressionDidChange() {
    if (!isFormulaShown()) return;
    m_pLedFormularCtrl->refreshFormula(formulaText());
}

void UILEDToolbarView::closeFormula() {
    // Lists and other popovers stay open, since the test is true for the formula alone.
    if (!isFormulaShown()) return;
    dismissPopover();
}

void UILEDToolbarView::showBinaryDigits() {
    // The view has to exist before the display is asked to update, because updateBinaryNumber
    // drops digits while there is none.
    _ledBinaryNumberView = std::make_shared<UILEDBinaryNumberView>();
    m_pLedView->updateBinaryCurrentDisplay();
    // A popover takes a view controller, so a plain one is wrapped around the view.
    auto holder = std::make_shared<ui::ViewController>();
    holder->setView(_ledBinaryNumberView);
    presentPopover(holder, UILEDBinaryNumberView::kSize, m_pCurrentBtn, 30);
}
