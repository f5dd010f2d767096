#include "keyboard/led/led_toolbar.h"

#include "keyboard/led/binary_number_view.h"

#include <algorithm>

#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_host_hooks.h"
#include "keyboard/led/led_view.h"
#include "shell/settings_store.h"
#include "ui/event.h"
#include "ui/table_view_cell.h"

LedOptionIndexes& LedOptionIndexes::shared() {
    static LedOptionIndexes indexes;
    return indexes;
}

LEDHostHooks& LEDHostHooks::shared() {
    static LEDHostHooks hooks;
    return hooks;
}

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

void UILEDModeController::setSizeView(int kind) {
    iMode_ = kind;
    switch (kind) {
        case 0: size_ = {200, 130}; break;
        case 1: size_ = {150, 130}; break;
        case 2: size_ = {150, 170}; break;
        case 7: size_ = {180, 132}; break;
        case 8: case 9: size_ = {180, 90}; break;
        case 14: size_ = {150, 170}; break;
        case 15: size_ = {150, 130}; break;
        default: size_ = {240, 45}; break;
    }
}

void UILEDModeController::setArrContent(std::vector<std::string> rows) {
    rows_ = std::move(rows);
    if (table_) table_->reloadData();
}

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

void UILEDModeController::loadView() {
    table_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, size_.width, size_.height));
    table_->setDataSource(this);
    table_->setDelegate(this);
    table_->setRowHeight(44);
    table_->setScrollEnabled(false);
    setView(table_);
}

std::shared_ptr<ui::TableViewCell> UILEDModeController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("1");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "1");
    cell->textLabel()->setFont(ui::Font::system(16));
    cell->textLabel()->setText(rows_[static_cast<size_t>(path.row)]);
    cell->setAccessoryType(path.row == checkedRow() ? ui::TableViewCellAccessoryType::Checkmark
                                                    : ui::TableViewCellAccessoryType::None);
    return cell;
}

void UILEDModeController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) { selectRow(path.row); }

void UILEDModeController::selectRow(int index) {
    if (!delegate_ || index < 0 || index >= static_cast<int>(rows_.size())) return;
    delegate_->modeTableSelectionChanged(rows_[static_cast<size_t>(index)], index);
    if (table_) table_->reloadData();
}

// ---------------------------------------------------------------- strip

namespace {

const char* const kModeTitles[3] = {"STR", "STD", "RPN"};
const char* const kAngleTitles[3] = {"DEG", "RAD", "GRA"};

std::string notationTitle(int notation) {
    switch (notation) {
        case 136: return "SCI";
        case 137: return "FIX:" + std::to_string(SettingsDictionary ? SettingsDictionary->getInt(kSetting_DecimalDigitsInFix, 4) : 4);
        case 138: return "FRAC";
        default: return "NORM";
    }
}

}  // namespace

UILEDToolbarView::UILEDToolbarView(const ui::Rect& frame, UILEDView* ledView) : ui::View(frame), ledView_(ledView) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    angle_ = ledView->getModeTrigonom();
    notation_ = ledView->GetNotation();
}

void UILEDToolbarView::updateInputMode(int mode) {
    inputMode_ = mode;
    setNeedsDisplay();
}

void UILEDToolbarView::showMR(bool show) {
    showM_ = show;
    setNeedsDisplay();
}

void UILEDToolbarView::forceChangeNotationTo(int notation) {
    notation_ = notation;
    setNeedsDisplay();
}

void UILEDToolbarView::forceChangeModeTrigonomTo(int angle) {
    angle_ = angle;
    setNeedsDisplay();
}

std::vector<std::string> UILEDToolbarView::titles() const {
    return {kModeTitles[std::clamp(inputMode_, 0, 2)], kAngleTitles[std::clamp(angle_ - 144, 0, 2)],
            notationTitle(notation_)};
}

ui::Rect UILEDToolbarView::titleFrame(int kind) const { return ui::Rect(kind * 55.0, 0, 53, bounds().height()); }

void UILEDToolbarView::openList(int kind) {
    list_ = std::make_shared<UILEDModeController>();
    list_->setSizeView(kind);
    if (kind == 0) {
        if (ledView_->_curModule() == kLEDBaseConversion) list_->setArrContent({"String", "Standard"});
        else list_->setArrContent({"STR - String", "STD - Standard", "RPN"});
    } else if (kind == 1) {
        list_->setArrContent({"DEG", "RAD", "GRA"});
    } else {
        list_->setArrContent({"NORM", "SCI", notationTitle(137), "FRAC"});
    }
    list_->setDelegate(this);
    openKind_ = kind;
    popover_ = std::make_shared<ui::PopoverController>(list_);
    popover_->setPopoverContentSize(list_->contentSize());
    popover_->setDelegate(this);
    if (window()) popover_->presentPopoverFromRect(titleFrame(kind), this, ui::kPopoverArrowDirectionAny, true);
}

void UILEDToolbarView::modeTableSelectionChanged(const std::string&, int index) {
    LedOptionIndexes& o = LedOptionIndexes::shared();
    if (popover_) popover_->dismissPopoverAnimated(true);
    if (openKind_ == 0 && index != o.inputModeIndex) {
        o.inputModeIndex = index;
        ledView_->changeToInputMode(index);
        // The pager re-skins the pages, which picks the keyboard of the mode.
        if (LEDHostHooks::shared().refreshPages) LEDHostHooks::shared().refreshPages();
    } else if (openKind_ == 1 && index != o.angleIndex) {
        o.angleIndex = index;
        ledView_->InputCommand(KeyCode::KeyAngleDegrees + index);
        forceChangeModeTrigonomTo(KeyCode::KeyAngleDegrees + index);
    } else if (openKind_ == 2 && index != o.notationIndex) {
        o.notationIndex = index;
        ledView_->InputCommand(KeyCode::KeyNotationNormal + index);
        forceChangeNotationTo(KeyCode::KeyNotationNormal + index);
    }
}

void UILEDToolbarView::draw(gfx::Context& ctx, const ui::Rect&) {
    ui::Color text, shadow;
    GetSkinColors(SkinDictionary, "InputMode", ui::Color::rgb255(128, 128, 128), ui::Color::whiteColor(), &text, &shadow);
    const ui::Font font = LEDFont(13).withSize(13);
    const auto t = titles();
    for (int k = 0; k < 3; ++k) {
        const ui::Rect r = titleFrame(k);
        const ui::Size s = gfx::defaultTextMetrics().measureLine(t[static_cast<size_t>(k)], font);
        const ui::Point p{r.x() + (r.width() - s.width) / 2, r.y() + (r.height() - s.height) / 2};
        ctx.setFillColor(shadow);
        ctx.drawText(t[static_cast<size_t>(k)], {p.x, p.y + 1}, font);
        ctx.setFillColor(text);
        ctx.drawText(t[static_cast<size_t>(k)], p, font);
    }
    if (showM_) {
        ui::Color mText, mShadow;
        GetSkinColors(SkinDictionary, "Memory", ui::Color::rgb255(128, 128, 128), ui::Color::whiteColor(), &mText, &mShadow);
        const ui::Size s = gfx::defaultTextMetrics().measureLine("M", font);
        const ui::Point p{bounds().width() - 20 + (20 - s.width) / 2, (bounds().height() - s.height) / 2};
        ctx.setFillColor(mShadow);
        ctx.drawText("M", {p.x, p.y + 1}, font);
        ctx.setFillColor(mText);
        ctx.drawText("M", p, font);
    }
}

void UILEDToolbarView::touchesEnded(const ui::TouchList& touches, const ui::Event&) {
    if (touches.empty()) return;
    const ui::Point p = touches.front()->locationInView(this);
    const int modes = ledView_->_curModule() == kLEDStatistics || ledView_->_curModule() == kLEDFinance ? 0 : 1;
    for (int k = 0; k < 3; ++k)
        if (titleFrame(k).contains(p) && (k > 0 || modes)) openList(k);
}

void UILEDToolbarView::updateBinaryNumber(const std::string& digits, int bitWidth) {
    if (binaryStrip_) binaryStrip_->updateBinaryNumber(digits, bitWidth);
}
