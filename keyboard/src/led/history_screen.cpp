/*
 * Shows the list of past calculations or of stored numbers, in two modes for browsing and two for
 * choosing rows to send. setSizeView() picks the mode and its titles and should come before
 * setArrContent(), which sets the first ticks by the mode. Rows are dictionaries, and
 * m_pArrSelStatus holds one tick for each of them at the same index. Deleting, moving, storing,
 * clearing and sending are only reported to the delegate; the list here changes when
 * setArrContent() is called again. Taps reach the delegate through an action sheet, the bottom bar
 * or table editing.
 */
#include "keyboard/led/history_screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/date_formatter.h"
#include "foundation/image.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "keyboard/led/clipboard_text.h"
#include "keyboard/led/led_host_hooks.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"
#include "ui/long_press_mark.h"
#include "ui/accessibility_name.h"
#include "ui/event.h"
#include "ui/image_loading.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

ui::Image resourceImage(const char* path) { return ui::imageFrom(foundation::Image::resourceImageNamed(path)); }

std::string text(const char* key, const char* module, const char* fallback) {
    return LanguageManager::shared().getText(key, module, fallback);
}

const ui::Color kScreenGrey = ui::Color::rgb255(222, 222, 222);

// "1+2 =" becomes "1+2". Only a space followed by the sign at the very end is cut, so any other
// "=" stays.
std::string withoutTrailingEquals(std::string s) {
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, " =") == 0) s.erase(s.size() - 2);
    return s;
}

// A row's result fitted to `length` digits. The fitting reads the engine's
// plain numbers, so a result the list keeps grouped in its output mode is
// read back plain, fitted and grouped again: stripped as it was shown, the
// zeros after a group point (Europa's 10.000) went as if after a decimal one.
std::string fittedResult(const foundation::Dictionary& record, int length) {
    const std::string result = record.getString("DictHistoryItem_Result");
    // A record without an output mode has no known grouping to take out, so its result is fitted
    // as it stands.
    if (!record.contains("DictHistoryItem_OutputMode")) return stringByStandardizingZorvexResultToFitLength(result, length);
    const int mode = static_cast<int>(record.getInt("DictHistoryItem_OutputMode", 1));
    const int base = static_cast<int>(record.getInt("DictHistoryItem_BaseDigit", 148));
    // The separators are taken out and put back by the record's own mode, not the one now set in
    // the calculator, so old rows keep the look they were stored with.
    const std::string fitted = stringByStandardizingZorvexResultToFitLength(stringByRemovingSeperator(result, mode), length);
    return expressionStringByAddingSeperator(fitted, mode, base);
}

// The digits a row shows of a result: the display's length.
int shownResultLength() {
    // 20 digits serve both when the settings are not there yet and when the key is missing.
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_MaxLengthOfScientificResult, 20)) : 20;
}

}  // namespace

// ---------------------------------------------------------------- row

UIHistoryTableViewCell::UIHistoryTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    timestampLabel_ = newLabel(ui::Color::rgb255(100, 98, 99), ui::Color::whiteColor(), 10, false);
    expressionLabel_ = newLabel(ui::Color::rgb255(35, 99, 223), ui::Color::whiteColor(), 14, false);
    // No limit on lines: a long expression wraps, and heightForRowAtIndexPath() gives the row the
    // height for it.
    expressionLabel_->setNumberOfLines(0);
    expressionLabel_->setTextAlignment(ui::TextAlignment::Right);
    expressionLabel_->setBackgroundColor(std::nullopt);
    resultLabel_ = newLabel(ui::Color::rgb255(40, 40, 40), ui::Color::whiteColor(), 18, false);
    resultLabel_->setTextAlignment(ui::TextAlignment::Right);
    resultLabel_->setBackgroundColor(std::nullopt);
    m_pLblLine1 = std::make_shared<ui::View>();
    m_pLblLine1->setBackgroundColor(ui::Color::rgb255(238, 236, 232));
    m_pLblLine2 = std::make_shared<ui::View>();
    m_pLblLine2->setBackgroundColor(ui::Color::rgb255(188, 186, 183));
    btnCheck_ = ui::Button::create(ui::ButtonType::Custom);
    // The button only reports the press. The screen owns the ticks and calls setCheck() with the
    // new state.
    btnCheck_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressCheck(); },
                         ui::kControlEventTouchUpInside);
    // The button is added last and so lies over the labels; its wide strip would otherwise be
    // partly covered by the expression.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             m_pLblLine1, m_pLblLine2, timestampLabel_, expressionLabel_, resultLabel_, btnCheck_})
        contentView()->addSubview(v);
    // Needs btnCheck_ to exist, as it sets the button's picture.
    setCheck(false);
}

// The look the three labels share: one line, no background. The expression label lifts the line
// limit afterwards.
std::shared_ptr<ui::Label> UIHistoryTableViewCell::newLabel(ui::Color primary, ui::Color selected, double fontSize,
                                                            bool bold) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(bold ? ui::Font::boldSystem(fontSize) : ui::Font::system(fontSize));
    label->setBackgroundColor(std::nullopt);
    label->setShadowOffset({0, 1});
    label->setTextColor(primary);
    label->setHighlightedTextColor(selected);
    label->setNumberOfLines(1);
    label->setMinimumFontSize(9);
    return label;
}

// Any mode but 0 is the look of stored numbers: no result line and a larger expression. The sizes
// 18 and 16 must agree with those in heightForRowAtIndexPath(), or rows get the wrong height. A
// new layout is needed because the expression's height depends on the mode.
void UIHistoryTableViewCell::setMode(int mode) {
    mode_ = mode;
    resultLabel_->setHidden(mode != 0);
    expressionLabel_->setFont(ui::Font::system(mode != 0 ? 18 : 16));
    setNeedsLayout();
}

// Changes the picture and the cell's own flag only; the tick that counts is the one in
// m_pArrSelStatus.
void UIHistoryTableViewCell::setCheck(bool checked) {
    checked_ = checked;
    btnCheck_->setImage(resourceImage(checked ? "images/history/tickRandom.png" : "images/history/tick-box.png"),
                        ui::kControlStateNormal);
}

void UIHistoryTableViewCell::pressCheck() {
    if (delegate_) delegate_->historyTableViewCellDidPressCheckButton(*this);
}

void UIHistoryTableViewCell::layoutSubviews() {
    // The base class goes first, so that the content view's bounds read below are current.
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const double x0 = b.x(), w = b.width(), h = b.height();
    // Two one-point lines, one above the other, form the row's lower edge.
    m_pLblLine1->setFrame(ui::Rect(2, h - 1, w - 3, 1));
    m_pLblLine2->setFrame(ui::Rect(2, h - 2, w - 3, 1));
    timestampLabel_->setFrame(ui::Rect(x0 + 5, 1, 150, 12));
    // The whole 160-point strip takes the touch; the 34-point box sits left.
    btnCheck_->setFrame(ui::Rect(x0, 3, 160, h));
    // The insets leave a square of 34 points: 160 - 10 - 116 across, and h less the two equal
    // margins down. For a row of 61 points both margins are 13.5.
    const double top = (h - 34) / 2;
    btnCheck_->setContentEdgeInsets({top, 10, h - (top + 34), 116});
    // Starts below the time stamp and keeps 44 points free on the left for the box and 10 on the
    // right. With a result line the label is 20 points shorter. The 54 points taken from the width
    // are the same as in heightForRowAtIndexPath().
    expressionLabel_->setFrame(ui::Rect(x0 + 44, 13, w - x0 - 54, mode_ != 0 ? h - 13 : h - 33));
    resultLabel_->setFrame(ui::Rect(x0 + 44, h - 22, w - x0 - 54, 20));
}

// ---------------------------------------------------------------- screen

UIHistoryCalcViewController::UIHistoryCalcViewController() = default;

// Builds the view for a width of 320 points, with only the height taken from the screen. The
// mode's titles are not set here but in setSizeView().
void UIHistoryCalcViewController::loadView() {
    const double H = ui::Screen::main().bounds().height();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, H));
    root->setBackgroundColor(kScreenGrey);
    m_pHeaderBar = std::make_shared<ui::QMHeaderBar>(ui::Rect(0, 0, 320, 44), 1);
    m_pHeaderBar->setM_pImgPath("images/history/navigatorBar.png");
    m_pHeaderBar->configRightItemWithImage(resourceImage("images/history/icon_close.png"), ui::Image(), this,
                                           [this](ui::Control&, const ui::Event*) { onClose(); });
    // The cross is a picture: the button is named for what it does.
    ui::SetAccessibilityName(*m_pHeaderBar->rightItem(), "Close");
    auto paper = std::make_shared<ui::ImageView>(resourceImage("images/history/paper.png"));
    paper->setFrame(ui::Rect(0, 44, 320, 11));
    // The table runs from 49 to H - 39, so it reaches under the paper strip at the top and 4
    // points under the bottom bar.
    m_pTableView = std::make_shared<ui::TableView>(ui::Rect(0, 49, 320, H - 88), ui::TableViewStyle::Plain);
    m_pTableView->setBackgroundColor(kScreenGrey);
    m_pTableView->setSeparatorColor(ui::Color::clear());
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    m_pBottomView = std::make_shared<ui::ImageView>(resourceImage("images/history/bottom_bar.png"));
    m_pBottomView->setFrame(ui::Rect(0, H - 43, 320, 43));
    // An image view ignores touches unless told otherwise, and the buttons inside it would then
    // get none.
    m_pBottomView->setUserInteractionEnabled(true);
    m_pArrBtnView.clear();
    for (int tag : {kLeftButton, kMiddleButton, kRightButton}) {
        auto b = ui::Button::create(ui::ButtonType::Custom);
        b->setTag(tag);
        b->setBackgroundColor(std::nullopt);
        b->titleLabel()->setFont(ui::Font::boldSystem(tag == kMiddleButton ? 15 : 14.3));
        b->titleLabel()->setShadowOffset({0, 1});
        b->setTitleColor(ui::Color::rgb255(136, 145, 158), ui::kControlStateNormal);
        b->setTitleShadowColor(ui::Color::whiteColor(), ui::kControlStateNormal);
        b->setShowsTouchWhenHighlighted(true);
        // The button passes on its tag alone; what it does is decided at the press from the mode,
        // so the targets need no change when the mode does.
        b->addTarget(this, [this, tag](ui::Control&, const ui::Event*) { onClickItem(tag); },
                     ui::kControlEventTouchUpInside);
        m_pBottomView->addSubview(b);
        m_pArrBtnView.push_back(b);
    }
    for (int i = 0; i < 2; ++i) {
        auto line = std::make_shared<ui::ImageView>(resourceImage("images/history/line_bar.png"));
        m_pBottomView->addSubview(line);
        m_pArrBtnView.push_back(line);
    }
    // An empty list to send from says what is missing, in its place.
    emptyListHint_ = std::make_shared<ui::Label>(ui::Rect(20, 74, 280, 120));
    emptyListHint_->setTextAlignment(ui::TextAlignment::Center);
    emptyListHint_->setNumberOfLines(0);
    emptyListHint_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    emptyListHint_->setFont(ui::Font::system(16));
    emptyListHint_->setTextColor(ui::Color::rgb255(90, 90, 90));
    emptyListHint_->setBackgroundColor(std::nullopt);
    emptyListHint_->setOpaque(false);
    emptyListHint_->setHidden(true);
    // Later views lie on top: the paper strip, the header and the bottom bar must follow the table
    // to cover its edges.
    root->addSubview(m_pTableView);
    root->addSubview(emptyListHint_);
    root->addSubview(paper);
    root->addSubview(m_pHeaderBar);
    root->addSubview(m_pBottomView);
    setView(root);
    layoutBottomBar();
}

// Places the bar's buttons and dividing lines for the current mode, so it has to run again after
// each change of m_iMode.
void UIHistoryCalcViewController::layoutBottomBar() {
    // Before loadView() has filled the array there is nothing to place.
    if (m_pArrBtnView.size() < 5) return;
    // A third is 106 points, so the three buttons take 318 of the 320.
    const double W = 320, third = std::floor(W / 3), h = 43 - 5;
    const bool select = m_iMode == kSelectMemory || m_iMode == kSelectHistory;
    // The cast holds for indexes 0 to 2 only; 3 and 4 are image views.
    auto button = [this](int i) { return static_cast<ui::Button*>(m_pArrBtnView[static_cast<size_t>(i)].get()); };
    if (select) {
        button(0)->setFrame(ui::Rect(0, 0, W / 2, h));
        button(1)->setFrame(ui::Rect(W / 2, 0, W / 2, h));
        // Choosing rows needs two buttons, so the third shrinks to nothing and loses its title,
        // and the second dividing line goes to x = 330, beyond the bar's right end.
        button(2)->setFrame(ui::Rect(0, 0, 0, 0));
        button(2)->setTitle("", ui::kControlStateNormal);
        m_pArrBtnView[3]->setFrame(ui::Rect(W / 2 - 1, 8, 2, 20));
        m_pArrBtnView[4]->setFrame(ui::Rect(W + 10, 8, 2, 20));
    } else {
        for (int i = 0; i < 3; ++i) button(i)->setFrame(ui::Rect(i * third, 0, third, h));
        m_pArrBtnView[3]->setFrame(ui::Rect(third - 1, 8, 2, 20));
        m_pArrBtnView[4]->setFrame(ui::Rect(2 * third - 1, 8, 2, 20));
    }
}

// Switches the screen to a mode: titles, bar and hint. A mode without an entry in the table leaves
// everything as it was. The rows and their ticks are not touched.
void UIHistoryCalcViewController::setSizeView(int mode) {
    struct Button {
        LanguageText text;
        const char* english;
    };
    struct Look {
        int mode;
        const char* titleKey;
        const char* title;
        Button b1, b2, b3;
    };
    static constexpr Button kEdit{{"kEdit", "More"}, "Edit"}, kDelete{{"kDelete", "More"}, "Delete"},
        kAction{{"kAction", "UILED"}, "Action"}, kSend{{"kSend", "UILED"}, "Send"}, kNone{{nullptr, nullptr}, ""};
    static const Look kLooks[] = {
        {kHistory, "kHistory", "History", kEdit, kDelete, {{"kClearAll", "UILED"}, "Clear all"}},
        {kMemory, "kUILED_ExtendedMemory", "Extended Memory", kEdit, kDelete, {{"kStore", "UILED"}, "Store"}},
        {kSelectMemory, "kUILEDMod_SelectMemory", "Select Memory To Send", kAction, kSend, kNone},
        {kSelectHistory, "kUILEDMod_SelectHistory", "Select History To Send", kAction, kSend, kNone},
    };
    const Look* look = nullptr;
    for (const Look& l : kLooks)
        if (l.mode == mode) look = &l;
    if (!look) return;
    // Set before view() is called, since loading the view lays out the bar by this mode.
    m_iMode = mode;
    // Asks for the view so that it is loaded, and the header and the buttons exist, before their
    // titles are set.
    view();
    setTitleView(text(look->titleKey, "UILED", look->title));
    const Button* buttons[] = {&look->b1, &look->b2, &look->b3};
    for (int i = 0; i < 3; ++i) {
        const Button& b = *buttons[i];
        // The empty button has no key, so it gets an empty title without a look-up.
        const std::string title = b.text.key ? text(b.text.key, b.text.module, b.english) : std::string();
        static_cast<ui::Button*>(m_pArrBtnView[static_cast<size_t>(i)].get())->setTitle(title, ui::kControlStateNormal);
    }
    // Editing survives between openings; the first button says so.
    if (m_bModeEdit && (mode == kHistory || mode == kMemory))
        bottomButton(kLeftButton)->setTitle(text("kDone", "More", "Done"), ui::kControlStateNormal);
    layoutBottomBar();
    showEmptyListHint();
}

void UIHistoryCalcViewController::setTitleView(const std::string& title) {
    // The header bar is made in loadView(), so the view must be there first.
    view();
    m_pHeaderBar->configTitleViewWithText(title);
    // In the face of the rest of the interface, which can show the chosen
    // language's letters.
    if (ui::Label* label = m_pHeaderBar->titleLabel()) label->setFont(InterfaceFont);
}

// Replaces all rows and resets the ticks, so choices made before are lost. Records obtained
// earlier from record() point into the old rows and must not be used after this.
void UIHistoryCalcViewController::setArrContent(foundation::Array rows) {
    m_pArrContent = std::move(rows);
    const bool all = m_iMode == kSelectMemory || m_iMode == kSelectHistory;
    // In the modes for sending, all rows start ticked; in the others none does, so that Delete
    // begins with nothing chosen.
    m_pArrSelStatus.assign(m_pArrContent.size(), all);
    // The rows may arrive before the view is loaded; the table then asks for them once it exists.
    if (m_pTableView) m_pTableView->reloadData();
    showEmptyListHint();
}

// The hint shows only for an empty list and a mode in the table. It must be called after a change
// of either, as setSizeView() and setArrContent() do.
void UIHistoryCalcViewController::showEmptyListHint() {
    if (!emptyListHint_) return;
    static const struct {
        int mode;
        LanguageText text;
        const char* english;
    } kHints[] = {
        {kHistory, {"kNoHistoryHint", "UILED"},
         "No calculations yet: each calculation you finish with = is listed here."},
        {kMemory, {"kNoMemoryHint", "UILED"},
         "No numbers stored yet: tap Store to keep the number on the display here."},
        {kSelectMemory, {"kUILEDMod_NoMemoryToSend", "UILED"},
         "There is no memory to send. The numbers you store in Extended Memory are listed here."},
        {kSelectHistory, {"kUILEDMod_NoHistoryToSend", "UILED"},
         "There is no history to send. The calculations you make are listed here."},
    };
    for (const auto& hint : kHints)
        if (hint.mode == m_iMode && m_pArrContent.empty()) {
            emptyListHint_->setText(text(hint.text.key, hint.text.module, hint.english));
            emptyListHint_->setHidden(false);
            return;
        }
    emptyListHint_->setHidden(true);
}

// Finds a button by its tag. The buttons stand before the dividing lines in the array, so a line
// with an equal default tag is not reached first. Before the view is loaded the result is null.
ui::Button* UIHistoryCalcViewController::bottomButton(int tag) const {
    for (const auto& v : m_pArrBtnView)
        if (v->tag() == tag) return static_cast<ui::Button*>(v.get());
    return nullptr;
}

// The common way out for the cross, the Escape key and the sheet's choices that put a value into
// the calculator.
void UIHistoryCalcViewController::onClose() {
    // The pages come back first when they were let go while this screen
    // covered them.
    if (auto* window = ui::Window::keyWindow(); window && window->rootViewController() &&
                                                !window->rootViewController()->isViewLoaded())
        LEDHostHooks::restorePagesNow();
    dismissModalViewController(true);
}

bool UIHistoryCalcViewController::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Escape && key.modifiers == 0) {
        // While the sheet is open Escape is left unhandled here, so that it does not close the
        // whole screen beneath the sheet.
        if (sheet_ && sheet_->isVisible()) return false;
        onClose();
        return true;
    }
    return ui::ViewController::keyDown(key);
}

// Null for a row outside the list, so callers test the result in place of the index. The pointer
// belongs to m_pArrContent and lasts as long as its present rows.
const foundation::Dictionary* UIHistoryCalcViewController::record(int row) const {
    if (row < 0 || row >= static_cast<int>(m_pArrContent.size())) return nullptr;
    return m_pArrContent.at(static_cast<size_t>(row)).asDictionary();
}

// The expression in the form handed back for further calculation: without the closing " =" and
// without the separators of the mode it was stored with.
std::string UIHistoryCalcViewController::plainExpression(int row) const {
    const auto* r = record(row);
    if (!r) return {};
    return stringByRemovingSeperator(withoutTrailingEquals(r->getString("DictHistoryItem_Expression")),
                                     static_cast<int>(r->getInt("DictHistoryItem_OutputMode", 1)));
}

void UIHistoryCalcViewController::copyShown(int row, bool result) const {
    const auto* r = record(row);
    if (!r) return;
    // As the row shows it (its result fitted to the display's length), by
    // the rule of every copy.
    const std::string shown =
        result ? fittedResult(*r, shownResultLength()) : withoutTrailingEquals(r->getString("DictHistoryItem_Expression"));
    const int base = static_cast<int>(r->getInt("DictHistoryItem_BaseDigit", SettingCode::kBaseDecimal));
    // Any base other than these three counts as decimal, also when the record names none.
    const int radix = base == SettingCode::kBaseHexadecimal ? 16
                      : base == SettingCode::kBaseOctal     ? 8
                      : base == SettingCode::kBaseBinary    ? 2
                                                            : 10;
    CopyShownText(shown, static_cast<int>(r->getInt("DictHistoryItem_OutputMode", 1)), radix);
}

// The stored result in full, not fitted to the display, so a result used again keeps digits that
// the row and a copy leave out.
std::string UIHistoryCalcViewController::plainResult(int row) const {
    const auto* r = record(row);
    if (!r) return {};
    return stringByRemovingSeperator(r->getString("DictHistoryItem_Result"),
                                     static_cast<int>(r->getInt("DictHistoryItem_OutputMode", 1)));
}

namespace {

// The time stamps in the words and order of the pack's language ("01.01.2020,
// 00:00" in German); made again when the language changed.
const foundation::DateFormatter& stampFormatter() {
    static std::optional<foundation::DateFormatter> formatter;
    static std::string made;
    const foundation::Locale locale = DateWordsLocale();
    // Made on first use and again when the locale's identifier differs from the one it was made
    // with; scrolling through many rows otherwise shares one formatter.
    if (!formatter || made != locale.identifier()) {
        formatter = foundation::DateFormatter::withStyles(foundation::DateStyle::Medium, foundation::DateStyle::Short,
                                                          locale);
        made = locale.identifier();
    }
    return *formatter;
}

}  // namespace

std::shared_ptr<ui::TableViewCell> UIHistoryCalcViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    // A cell taken from the queue still shows its former row, so everything that depends on the
    // row or the mode is set anew below, empty texts included.
    std::shared_ptr<UIHistoryTableViewCell> cell =
        std::dynamic_pointer_cast<UIHistoryTableViewCell>(table.dequeueReusableCellWithIdentifier("101"));
    if (!cell) cell = std::make_shared<UIHistoryTableViewCell>("101");
    cell->setDelegate(this);
    cell->setMode(m_iMode == kMemory || m_iMode == kSelectMemory ? 1 : 0);
    const auto* r = record(path.row);
    // Stays empty for a record without a date, which also clears the stamp of a reused cell.
    std::string stamp;
    if (r)
        if (const auto* date = r->get("DictHistoryItem_TimeStamp").asDate()) {
            stamp = stampFormatter().format(*date);
        }
    cell->timestampLabel()->setText(stamp);
    cell->expressionLabel()->setText(r ? r->getString("DictHistoryItem_Expression") : std::string());
    cell->resultLabel()->setText(r ? fittedResult(*r, shownResultLength()) : std::string());
    // A row without an entry in the ticks is shown as not ticked.
    cell->setCheck(path.row < static_cast<int>(m_pArrSelStatus.size()) && m_pArrSelStatus[static_cast<size_t>(path.row)]);
    // A row's press opens its sheet in the history and the memory (in the
    // modes that choose rows to send, it ticks the row).
    ui::MarkOpensOnLongPress(*cell, m_iMode == kHistory || m_iMode == kMemory);
    return cell;
}

std::optional<double> UIHistoryCalcViewController::heightForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
    const bool historyLook = m_iMode == kHistory || m_iMode == kSelectHistory;
    const bool memoryLook = m_iMode == kMemory || m_iMode == kSelectMemory;
    // A mode outside the four gets a plain fixed height.
    if (!historyLook && !memoryLook) return 44;
    const auto* r = record(path.row);
    const std::string expression = r ? r->getString("DictHistoryItem_Expression") : std::string();
    // The same sizes as in the cell's setMode(), the larger one for stored numbers.
    const ui::Font font = ui::Font::system(historyLook ? 16 : 18);
    // Laid out as the cell's expression label lays it out (54 points of the
    // row's width go to the box and the margins), breaking where it breaks:
    // every line it needs has its room.
    const double width = std::max(1.0, table.bounds().width() - 54);
    // An empty expression is measured as one space, so that it still has the height of a line.
    const double h = gfx::layoutText(gfx::defaultTextMetrics(), expression.empty() ? " " : expression, font,
                                     ui::Size(width, 0), gfx::LineBreakMode::WordWrap)
                         .size.height;
    // Text 40 points high gives a history row of floor(40 + 45) = 85 points, the addition leaving
    // room for the stamp and the result. The total is whole, so the next line amounts to a least
    // height of 61: text of 15 points gives 60 and becomes 61.
    const double total = std::floor(h + (historyLook ? 45 : 11));
    return total <= 60 ? 61 : total;
}

void UIHistoryCalcViewController::touchRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_pArrContent.size())) return;
    // Kept because the sheet answers later, through actionSheetChoice(), and does not tell which
    // row it was opened for.
    m_nsSelIdx = row;
    if (m_iMode == kHistory || m_iMode == kMemory) {
        openActionSheet();
    } else if (m_iMode == kSelectMemory || m_iMode == kSelectHistory) {
        // In the modes for sending, a tap anywhere on the row flips its tick; the reload brings
        // the change to the cell.
        m_pArrSelStatus[static_cast<size_t>(row)] = !m_pArrSelStatus[static_cast<size_t>(row)];
        m_pTableView->reloadData();
    }
}

void UIHistoryCalcViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    touchRow(path.row);
    // Takes the highlight off again: a row's choice is shown by its tick, not by the table's
    // selection.
    table.deselectRowAtIndexPath(path, true);
}

void UIHistoryCalcViewController::historyTableViewCellDidPressCheckButton(UIHistoryTableViewCell& cell) {
    // A cell does not know its row, and reuse and moves change it, so the table is asked at the
    // moment of the press.
    const auto path = m_pTableView->indexPathForCell(&cell);
    if (!path || path->row < 0 || path->row >= static_cast<int>(m_pArrSelStatus.size())) return;
    const size_t row = static_cast<size_t>(path->row);
    m_pArrSelStatus[row] = !m_pArrSelStatus[row];
    // Only this cell has changed, so it is set directly and the table is not reloaded.
    cell.setCheck(m_pArrSelStatus[row]);
}

void UIHistoryCalcViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                     const ui::IndexPath& path) {
    // Rows can be deleted in the two browsing modes only. The row itself stays until the delegate
    // hands over the new list.
    if (style != ui::TableViewCellEditingStyle::Delete || m_iMode == kSelectMemory || m_iMode == kSelectHistory) return;
    if (delegate_) delegate_->didDeleteCellAtIndex(path.row);
}

void UIHistoryCalcViewController::moveRowAtIndexPath(ui::TableView&, const ui::IndexPath& from, const ui::IndexPath& to) {
    // Only reported: neither the rows nor their ticks are reordered here, so the delegate has to
    // bring the list in line.
    if (delegate_) delegate_->didChangeCellPossitionFromIndex(from.row, to.row);
}

// ---------------------------------------------------------------- sheets

void UIHistoryCalcViewController::openActionSheet() {
    // The order of the titles is a contract with actionSheetChoice(), which knows a choice by its
    // position alone: in the history 4 is Delete, in the memory it is 2. Change both together.
    std::vector<std::string> titles;
    if (m_iMode == kHistory)
        titles = {text("kUILEDView_UseExpression", "UILED", "Use Expression"), text("kUILEDView_UseResult", "UILED", "Use Result"),
                  text("kUILEDView_Copyexpression", "UILED", "Copy expression"), text("kUILEDView_Copyresult", "UILED", "Copy Result"),
                  text("kDelete", "More", "Delete")};
    else if (m_iMode == kMemory)
        titles = {text("kUILEDView_UseMemory", "UILED", "Use Memory"), text("kUILEDView_CopyMemory", "UILED", "Copy Memory"),
                  text("kDelete", "More", "Delete")};
    else
        titles = {text("kSelectall", "More", "Select all"), text("kDeselectall", "More", "Deselect all")};
    // Held as a member, so that keyDown() can tell whether the sheet is open.
    sheet_ = std::make_shared<ui::ActionSheet>("", this, text("kCancel", "More", "Cancel"), std::nullopt, titles);
    if (auto* window = ui::Window::keyWindow()) sheet_->showInView(*window);
    else if (view()->window()) sheet_->showInView(*view()->window());
}

void UIHistoryCalcViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (index == sheet.cancelButtonIndex()) return;
    // The sheet numbers all its buttons; the subtraction gives the position in the list of titles.
    // If the titles begin at button 1, button 3 is choice 2.
    actionSheetChoice(index - sheet.firstOtherButtonIndex());
}

// Carries out a choice from the sheet for the row last tapped. Choices that use a value close the
// screen after the delegate has been told; copying and deleting leave it open.
void UIHistoryCalcViewController::actionSheetChoice(int index) {
    const int row = m_nsSelIdx;
    if (m_iMode == kHistory) {
        switch (index) {
            case 0:
                if (delegate_) delegate_->modeTableSelectionChanged(plainExpression(row), row);
                onClose();
                break;
            case 1:
                // Hands over the result's text alone, while the expression above goes together
                // with its row.
                if (delegate_) delegate_->didPushStringToLedView(plainResult(row));
                onClose();
                break;
            case 2: copyShown(row, false); break;
            case 3: copyShown(row, true); break;
            case 4:
                if (delegate_) delegate_->didDeleteCellAtIndex(row);
                break;
            default: break;
        }
    } else if (m_iMode == kMemory) {
        switch (index) {
            case 0:
                if (delegate_) delegate_->modeTableSelectionChanged(plainExpression(row), row);
                onClose();
                break;
            // A stored number is kept as the record's expression, so copying it takes the
            // expression and not the result.
            case 1: copyShown(row, false); break;
            case 2:
                if (delegate_) delegate_->didDeleteCellAtIndex(row);
                break;
            default: break;
        }
    } else if (m_iMode == kSelectMemory || m_iMode == kSelectHistory) {
        if (index != 0 && index != 1) return;
        // Choice 0 ticks every row and choice 1 clears them all.
        std::fill(m_pArrSelStatus.begin(), m_pArrSelStatus.end(), index == 0);
        m_pTableView->reloadData();
    }
}

// ---------------------------------------------------------------- bottom bar

void UIHistoryCalcViewController::onClickItem(int tag) {
    // One button has different jobs: the left edits or opens the sheet, the middle deletes or
    // sends, the right stores or clears. In the modes for sending the right one has no job.
    const bool listMode = m_iMode == kHistory || m_iMode == kMemory;
    const bool selectMode = m_iMode == kSelectMemory || m_iMode == kSelectHistory;
    if (tag == kLeftButton && listMode) pressEdit();
    else if (tag == kLeftButton && selectMode) openActionSheet();
    else if (tag == kMiddleButton && listMode) pressDelete();
    else if (tag == kMiddleButton && selectMode) sendMemoryHistory();
    else if (tag == kRightButton && m_iMode == kMemory) storeMemory();
    else if (tag == kRightButton && m_iMode == kHistory) clearHistory();
}

void UIHistoryCalcViewController::pressEdit() {
    m_bModeEdit = !m_bModeEdit;
    // The title names what the next press does: "Done" while editing, "Edit" otherwise.
    bottomButton(kLeftButton)->setTitle(m_bModeEdit ? text("kDone", "More", "Done") : text("kEdit", "More", "Edit"),
                                        ui::kControlStateNormal);
    m_pTableView->setEditing(m_bModeEdit, true);
}

void UIHistoryCalcViewController::pressDelete() {
    // The indexes rise and all refer to the list as it is now. With rows 1 and 3 ticked, removing
    // row 1 first would move the other to 2, so the delegate has to allow for the shift. Nothing
    // is sent when no row is ticked.
    std::vector<int> ticked;
    for (size_t i = 0; i < m_pArrSelStatus.size(); ++i)
        if (m_pArrSelStatus[i]) ticked.push_back(static_cast<int>(i));
    if (ticked.empty() || !delegate_) return;
    delegate_->didDeleteCellsAtIndexes(ticked);
}

void UIHistoryCalcViewController::storeMemory() {
    // The same message and number as a confirmed clearing of the history. This one comes only in
    // the memory mode and the other from the history mode, so the mode tells them apart.
    if (delegate_) delegate_->didSelectButtonIndex(0);
}

void UIHistoryCalcViewController::clearHistory() {
    // Only asks; the clearing is passed on from the alert's answer below.
    alert_ = std::make_shared<ui::AlertView>(text("kHistory", "UILED", "History"),
                                             text("kUILEDMode_Alert_doyou", "UILED", "Do you want to clear history?"),
                                             this, text("kNo", "More", "No"),
                                             std::vector<std::string>{text("kYes", "More", "Yes")});
    alert_->show();
}

void UIHistoryCalcViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The alert has two buttons, so any answer other than the cancel button is "Yes".
    if (index == alert.cancelButtonIndex()) return;
    if (delegate_) delegate_->didSelectButtonIndex(0);
}

// Collects a text for each ticked row in list order. The expression keeps its closing sign here,
// so "1+2 =" and "3" become "1+2 =3".
void UIHistoryCalcViewController::sendMemoryHistory() {
    std::vector<std::string> texts;
    for (size_t i = 0; i < m_pArrSelStatus.size(); ++i) {
        if (!m_pArrSelStatus[i]) continue;
        const auto* r = record(static_cast<int>(i));
        if (!r) continue;
        // As the row shows it: the result fitted to the display's length.
        texts.push_back(r->getString("DictHistoryItem_Expression") + fittedResult(*r, shownResultLength()));
    }
    // Called with an empty list too when no row is ticked, unlike pressDelete(), so the delegate
    // must be ready for that.
    if (delegate_) delegate_->didClickSendMail(texts);
}
