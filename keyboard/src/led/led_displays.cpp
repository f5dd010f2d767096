#include "keyboard/led/led_displays.h"

#include "keyboard/led/function_help_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

#include "foundation/image.h"
#include "foundation/notification_center.h"
#include "graphics/text_metrics.h"
#include "keyboard/led/led_number_fit.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_view.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "ui/event.h"
#include "ui/image_view.h"
#include "ui/image_loading.h"
#include "ui/long_press_mark.h"

namespace {

bool isDigitItem(const std::string& item) { return item.size() == 1 && item[0] >= '0' && item[0] <= '9'; }

// A decimal or group mark between digits: the point, the comma, the
// apostrophe, a blank, the no-break and narrow no-break spaces.
bool isMarkItem(const std::string& item) {
    return item == "," || item == "." || item == "'" || item == " " || item == "\u00A0" || item == "\u202F";
}

// May a line of the display end between `left` and `right` (as they read,
// left to right)? Not inside a number: a digit stays with the digit or
// mark after it, so a number breaks only after one of its marks, between
// whole groups of digits.
bool breaksBetween(const std::string& left, const std::string& right) {
    return !(isDigitItem(left) && (isDigitItem(right) || isMarkItem(right)));
}

constexpr double kLineWidth = 304;
// Tags of a line row's parts.
constexpr int kLineViewTag = 1011;
constexpr int kSeparatorTag = 6123;
constexpr double kHoldSeconds = 0.4;

double textWidth(std::string_view text, const ui::Font& font) {
    return gfx::defaultTextMetrics().measureLine(text, font).width;
}
double textHeight(std::string_view text, const ui::Font& font) {
    return gfx::defaultTextMetrics().measureLine(text, font).height;
}

ui::Color skinColor(const char* key, int r, int g, int b) {
    return GetSkinColor(SkinDictionary, key, ui::Color::rgb255(r, g, b));
}

// The skin's line under each display row, loaded once per skin folder.
ui::Image separatorImage() {
    static std::map<std::string, ui::Image> cache;
    const std::string folder = SkinDictionary ? SkinDictionary->getString(SKIN_PATH_KEY) : std::string();
    auto it = cache.find(folder);
    if (it != cache.end()) return it->second;
    ui::Image image = ui::imageFrom(foundation::Image::imageWithPath(folder + "/led_seperate_line.png"));
    cache[folder] = image;
    return image;
}

bool isOperatorSign(char32_t c) { return c == U'\u2212' || c == U'\u00D7' || c == U'\u00F7'; }

bool isIndexItem(const std::string& item) {
    return item.size() == 1 && ((item[0] >= '0' && item[0] <= '9') || item[0] == '.');
}

ui::Color colorOfClass(LEDCharClass c, bool standardLine) {
    const char* prefix = standardLine ? "LEDStandardLine_colorExpItem_" : "LEDExpressionLine_colorExpItem_";
    std::string key(prefix);
    switch (c) {
        case LEDCharClass::Function: return skinColor((key + "Function").c_str(), 128, 0, 0);
        case LEDCharClass::Sign: return skinColor((key + "Sign").c_str(), 144, 25, 28);
        case LEDCharClass::Number: return skinColor((key + "Number").c_str(), 40, 40, 40);
        case LEDCharClass::Operator: return skinColor((key + "Operator").c_str(), 0, 80, 160);
        case LEDCharClass::Parenthese: return skinColor((key + "Parenthese").c_str(), 128, 0, 0);
    }
    return ui::Color::black();
}

// Draws items character by character in the classes' colours, each
// character centred in its own advance; root indices take the sign colour
// and the caret item is painted white on the caret block.
void drawItems(gfx::Context& ctx, const std::vector<std::string>& items, const std::vector<ui::Rect>& rects,
               const ui::Font& font, int caretItem, bool standardLine,
               std::optional<ui::Color> oneColour = std::nullopt) {
    std::vector<bool> rootIndex(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] != kSignRoot && items[i] != std::string(kSignRoot) + "(") continue;
        for (size_t j = i; j-- > 0 && isIndexItem(items[j]);) rootIndex[j] = true;
    }
    const ui::Color caretColor = skinColor("LEDExpressionLine_colorExpItem_Caret", 128, 0, 255);
    for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        const ui::Rect& r = rects[i];
        const bool caret = static_cast<int>(i) == caretItem;
        if (caret) {
            ctx.setFillColor(caretColor);
            ctx.fillRect(items[i] == " " ? ui::Rect(r.x(), r.y(), 4, r.height()) : r);
        }
        double x = std::trunc(r.x());
        for (char32_t c : ToUtf32(items[i])) {
            const std::string ch = ToUtf8(std::u32string(1, c));
            const double w = textWidth(ch, font);
            ui::Color color = oneColour ? *oneColour : colorOfClass(LEDClassOf(c, standardLine), standardLine);
            if (rootIndex[i] && !oneColour) color = colorOfClass(LEDCharClass::Sign, standardLine);
            if (caret) color = ui::Color::whiteColor();
            ctx.setFillColor(color);
            const double h = textHeight(ch, font);
            ctx.drawText(ch, {x, std::trunc(r.y() + (r.height() - h) / 2)}, font);
            x = std::trunc(x + w);
        }
    }
}

std::vector<ui::Rect> layoutItems(const std::vector<std::string>& items, const ui::Font& font, double lineWidth,
                                  double lineHeight, bool left) {
    std::vector<ui::Rect> rects;
    double x = 0;
    for (const auto& item : items) {
        const ui::Size s = gfx::defaultTextMetrics().measureLine(item, font);
        rects.emplace_back(x, (lineHeight - s.height) / 2, s.width, s.height);
        x += s.width;
    }
    if (!left) {
        // Flush right: the items end at the line's right edge.
        for (auto& r : rects) r = r.offsetBy(lineWidth - x, 0);
    }
    return rects;
}

void drawSeparator(gfx::Context& ctx, double y, double width) {
    const ui::Image line = separatorImage();
    if (line) ctx.drawImage(line, ui::Rect(2, y - 2, width - 4, 2));
}

ui::Point touchPoint(const ui::TouchList& touches, const ui::View* view) {
    return touches.empty() ? ui::Point{} : touches.front()->locationInView(view);
}


// A table of LED rows: clear, without its own separators, and handing a
// touch to a row at once (a drag that scrolls takes it back, which cancels
// the row's hold). Its rows show values, as the display does: a tap picks
// none (a hold opens a row's menu), so they are no control a note must
// keep clear of.
std::shared_ptr<ui::TableView> newLEDTable(const ui::Rect& frame, double rowHeight, ui::TableViewDataSource* source,
                                           ui::TableViewDelegate* delegate) {
    auto table = std::make_shared<ui::TableView>(frame);
    table->setRowHeight(rowHeight);
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsHorizontalScrollIndicator(false);
    table->setDelaysContentTouches(false);
    table->setScrollsToTop(false);
    table->setAllowsSelection(false);
    table->setDataSource(source);
    table->setDelegate(delegate);
    return table;
}

// A clear row without highlight.
std::shared_ptr<ui::TableViewCell> newLEDCell() {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "1");
    cell->setBackgroundColor(std::nullopt);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// The skin's separator line over the row's other parts (added last).
void addRowSeparator(ui::TableViewCell& cell, int separatorTag) {
    auto separator = std::make_shared<ui::ImageView>();
    separator->setTag(separatorTag);
    separator->setBackgroundColor(std::nullopt);
    separator->setOpaque(false);
    cell.contentView()->addSubview(separator);
}

// The separator along the row's bottom edge, in the current skin.
void placeRowSeparator(ui::TableViewCell& cell, int separatorTag, double width, double rowHeight, bool hidden) {
    if (auto* separator = dynamic_cast<ui::ImageView*>(cell.contentView()->viewWithTag(separatorTag))) {
        separator->setFrame(ui::Rect(2, rowHeight - 2, width - 4, 2));
        separator->setImage(separatorImage());
        separator->setHidden(hidden);
    }
}

}  // namespace

ui::Font LEDFont(double size) { return ui::Font::named(kLEDFontFamily, size); }

LEDCharClass LEDClassOf(char32_t c, bool standardLine) {
    if ((c >= U'0' && c <= U'9') || c == U'.' || c == U',') return LEDCharClass::Number;
    if (c == U' ') return standardLine ? LEDCharClass::Function : LEDCharClass::Number;
    if (c == U'-') return LEDCharClass::Sign;
    if (c == U'+' || isOperatorSign(c)) return LEDCharClass::Operator;
    if (c == U'(' || c == U')' || (!standardLine && c == U';')) return LEDCharClass::Parenthese;
    return LEDCharClass::Function;
}

// ---------------------------------------------------------------- hold

void PostTapAndHoldLED() {
    foundation::NotificationCenter::defaultCenter().post(kNotifyTapAndHoldLED, nullptr,
                                                          {{"ModuleId", CurrentModuleId}});
}

void LEDHoldTimer::begin(const ui::Touch& touch, ui::Point p) {
    cancel();
    start_ = p;
    if (touch.isSecondaryClick()) {
        touch.takeAsHold();
        PostTapAndHoldLED();
        return;
    }
    timer_ = foundation::RunLoop::main().addTimer(kHoldSeconds, [this] {
        timer_.reset();
        PostTapAndHoldLED();
    });
}

void LEDHoldTimer::move(ui::Point p) {
    if (!timer_) return;
    const int dx = static_cast<int>(p.x - start_.x), dy = static_cast<int>(p.y - start_.y);
    if (std::abs(dx) > 4 || std::abs(dy) > 4) cancel();
}

void LEDHoldTimer::cancel() {
    if (timer_) foundation::RunLoop::main().cancelTimer(*timer_);
    timer_.reset();
}

// ---------------------------------------------------------------- expression lines

UILEDExpressionLineView::UILEDExpressionLineView(UILEDExpressionView* owner) : owner_(owner) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    ui::MarkOpensOnLongPress(*this);  // the copy and paste menu
}

void UILEDExpressionLineView::updateWithData(std::vector<std::string> items, int caretInLine, bool leftAligned,
                                             ui::Font font, ui::Font operatorFont) {
    items_ = std::move(items);
    caretInLine_ = caretInLine;
    leftAligned_ = leftAligned;
    font_ = font;
    operatorFont_ = operatorFont;
    setNeedsDisplay();
}

std::string UILEDExpressionLineView::accessibilityValue() const {
    std::string out;
    for (const auto& item : items_) out += item;
    while (!out.empty() && out.back() == ' ') out.pop_back();  // the caret's blank cell
    return out;
}

std::vector<ui::Rect> UILEDExpressionLineView::itemRects() const {
    return layoutItems(items_, font_, bounds().width(), bounds().height(), leftAligned_);
}

void UILEDExpressionLineView::draw(gfx::Context& ctx, const ui::Rect&) {
    drawItems(ctx, items_, itemRects(), font_, caretInLine_, false);
}

void UILEDExpressionLineView::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    ExpressionTouchedFlag = true;
    hold_.begin(*touches.front(), touchPoint(touches, this));
}

void UILEDExpressionLineView::touchesMoved(const ui::TouchList& touches, const ui::Event&) {
    hold_.move(touchPoint(touches, this));
}

void UILEDExpressionLineView::touchesCancelled(const ui::TouchList&, const ui::Event&) { hold_.cancel(); }

void UILEDExpressionLineView::touchesEnded(const ui::TouchList& touches, const ui::Event&) {
    hold_.cancel();
    const ui::Point p = touchPoint(touches, this);
    const auto rects = itemRects();
    int position = -1;
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(p)) position = static_cast<int>(i);
    if (position < 0) {
        if (rects.empty()) position = 0;
        else position = p.x <= rects.front().x() ? 0 : static_cast<int>(rects.size()) - 1;
    }
    owner_->lineTouched(lineIndex, position);
}

// ---------------------------------------------------------------- expression display

UILEDExpressionView::UILEDExpressionView(const ui::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    const bool tall = UILEDView::IsTallScreen();
    currFont_ = LEDFont(tall ? 35 : 30);
    currOperatorFont_ = currFont_;
    rowHeight_ = std::floor(frame.height() / 2);
    visualHelpView_ = std::make_shared<UIVisualFunctionHelpView>();
    visualHelpView_->setHidden(true);
    addSubview(visualHelpView_);
    tableViewLines_ = newLEDTable(ui::Rect(0, 0, frame.width(), rowHeight_), rowHeight_, this, this);
    tableViewLines_->setScrollEnabled(false);
    addSubview(tableViewLines_);
    updateExpression({});
}

UILEDExpressionView::~UILEDExpressionView() {
    tableViewLines_->setDataSource(nullptr);
    tableViewLines_->setDelegate(nullptr);
}

void UILEDExpressionView::updateExpression(const std::vector<std::string>& items) {
    expression_ = items;
    expression_.push_back(" ");
    std::vector<std::string> order = expression_;
    if (!usingLeftAlignment_) std::reverse(order.begin(), order.end());

    const bool tall = UILEDView::IsTallScreen();
    const double sizes[3] = {tall ? 35.0 : 30.0, tall ? 30.0 : 25.0, tall ? 25.0 : 20.0};
    // The first size at which the whole expression fits one line, else the
    // smallest. Only the items of the first line are measured: a long
    // expression must not be laid out once per line it fills.
    auto fitsOneLine = [&](const ui::Font& font) {
        double w = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const double iw = textWidth(order[i], font);
            w += iw;
            if (w > kLineWidth && w > iw) return false;  // an item wider than a line stands alone
        }
        return true;
    };
    ui::Font chosen = LEDFont(sizes[2]);
    for (int f = 0; f < 3; ++f) {
        if (fitsOneLine(LEDFont(sizes[f]))) {
            chosen = LEDFont(sizes[f]);
            break;
        }
    }
    currFont_ = chosen;
    currOperatorFont_ = chosen;

    // Fill the lines. Each distinct item is measured once: an expression of
    // thousands of digits has a dozen different items.
    std::unordered_map<std::string_view, double> measured;
    lines_.assign(1, {});
    double w = 0;
    const int caretAt = carretIndex_ + carretIndexDelta_;
    // A line that would end inside a number ends instead after the last
    // place in it where the number may break (a group's mark, the end of
    // an item), carrying the digits after it to the next line; a run of
    // digits longer than a line breaks where the line is full.
    const auto widthOf = [&](const std::string& item) {
        auto [known, fresh] = measured.try_emplace(item, 0.0);
        if (fresh) known->second = textWidth(item, chosen);
        return known->second;
    };
    const auto mayBreak = [&](const std::string& before, const std::string& after) {
        return usingLeftAlignment_ ? breaksBetween(before, after) : breaksBetween(after, before);
    };
    for (size_t o = 0; o < order.size(); ++o) {
        const double iw = widthOf(order[o]);
        std::vector<std::string>& line = lines_.back();
        if (w + iw > kLineWidth && !line.empty()) {
            size_t cut = line.size();
            if (!mayBreak(line.back(), order[o])) {
                cut = line.size() - 1;
                while (cut > 0 && !mayBreak(line[cut - 1], line[cut])) --cut;
                if (cut == 0) cut = line.size();
            }
            std::vector<std::string> carried(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
            line.resize(cut);
            lines_.push_back(std::move(carried));
            w = 0;
            for (const std::string& item : lines_.back()) w += widthOf(item);
        }
        w += iw;
        lines_.back().push_back(order[o]);
    }
    if (!usingLeftAlignment_) {
        for (auto& line : lines_) std::reverse(line.begin(), line.end());
        std::reverse(lines_.begin(), lines_.end());
    }
    // Find the caret by walking the lines in order.
    int running = 0;
    lineIndexHasCarret_ = static_cast<int>(lines_.size()) - 1;
    carretIndexInLine_ = static_cast<int>(lines_.back().size()) - 1;
    for (size_t l = 0; l < lines_.size(); ++l) {
        const int n = static_cast<int>(lines_[l].size());
        if (caretAt >= running && caretAt < running + n) {
            lineIndexHasCarret_ = static_cast<int>(l);
            carretIndexInLine_ = caretAt - running;
            break;
        }
        running += n;
    }
    placeTableAndResult();
    tableViewLines_->reloadData();
    // Keep the caret in sight: a caret above the last two lines brings its
    // line to the top, otherwise the last line sits at the bottom.
    const int n = static_cast<int>(lines_.size());
    if (n > 2) {
        const bool high = lineIndexHasCarret_ < n - 2;
        restingOffset_ = (high ? lineIndexHasCarret_ : n - 2) * rowHeight_;
        tableViewLines_->scrollToRowAtIndexPath({0, high ? lineIndexHasCarret_ : n - 1},
                                                high ? ui::TableViewScrollPosition::Top
                                                     : ui::TableViewScrollPosition::Bottom,
                                                true);
    } else {
        restingOffset_ = 0;
        tableViewLines_->setContentOffset({0, 0});
    }
    followCaret();
}

ui::Rect UILEDExpressionView::resultFrame() const {
    const int shown = std::min(static_cast<int>(lines_.size()), 2);
    return ui::Rect(4, shown * rowHeight_, kResultWidth, rowHeight_);
}

// With n lines and height H: n <= 2 gives rows of H / (n + 1) and the table
// n of them; from three lines on rows of H / 3, two shown, and scrolling.
void UILEDExpressionView::placeTableAndResult() {
    const int n = static_cast<int>(lines_.size());
    const double H = bounds().height();
    rowHeight_ = n <= 2 ? std::floor(H / (n + 1)) : std::floor(H / 3);
    const int shown = std::min(n, 2);
    const ui::Rect table = tableViewLines_->frame();
    tableViewLines_->setFrame(ui::Rect(table.x(), 0, table.width(), shown * rowHeight_));
    tableViewLines_->setRowHeight(rowHeight_);
    tableViewLines_->setScrollEnabled(n > 2);
    setNeedsDisplay();
}

int UILEDExpressionView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(lines_.size()); }

std::shared_ptr<ui::TableViewCell> UILEDExpressionView::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("1");
    if (!cell) {
        cell = newLEDCell();
        auto line = std::make_shared<UILEDExpressionLineView>(this);
        line->setTag(kLineViewTag);
        line->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
        cell->contentView()->addSubview(line);
        addRowSeparator(*cell, kSeparatorTag);
    }
    cell->setFrame(ui::Rect(0, cell->frame().y(), table.bounds().width(), rowHeight_));
    configureCell(*cell, path.row);
    return cell;
}

void UILEDExpressionView::configureCell(ui::TableViewCell& cell, int line) {
    placeRowSeparator(cell, kSeparatorTag, tableViewLines_->bounds().width(), rowHeight_, false);
    auto* view = dynamic_cast<UILEDExpressionLineView*>(cell.contentView()->viewWithTag(kLineViewTag));
    if (!view || line < 0 || line >= static_cast<int>(lines_.size())) return;
    view->lineIndex = line;
    view->setFrame(ui::Rect(6, 0, kLineWidth, rowHeight_));
    view->updateWithData(lines_[static_cast<size_t>(line)], line == lineIndexHasCarret_ ? carretIndexInLine_ : -1,
                         usingLeftAlignment_, currFont_, currOperatorFont_);
}

void UILEDExpressionView::refreshVisibleLines() {
    for (const auto& path : tableViewLines_->indexPathsForVisibleRows())
        if (auto* cell = tableViewLines_->cellForRowAtIndexPath(path)) configureCell(*cell, path.row);
}

UILEDExpressionLineView* UILEDExpressionView::lineViewForLine(int line) const {
    auto* cell = tableViewLines_->cellForRowAtIndexPath({0, line});
    return cell ? dynamic_cast<UILEDExpressionLineView*>(cell->contentView()->viewWithTag(kLineViewTag)) : nullptr;
}

int UILEDExpressionView::firstVisibleLine() const {
    if (rowHeight_ <= 0) return 0;
    return static_cast<int>(std::floor(tableViewLines_->contentOffset().y / rowHeight_ + 0.5));
}

// A drag or a wheel turn comes to rest on whole rows: the row that shows
// most at the top goes to the top.
void UILEDExpressionView::snapToWholeRow() {
    const int n = static_cast<int>(lines_.size());
    const int top = std::clamp(firstVisibleLine(), 0, std::max(0, n - 2));
    restingOffset_ = top * rowHeight_;
    tableViewLines_->setContentOffset({0, restingOffset_}, true);
    // The pop-up stays with the caret only while the caret's line is shown.
    if (lineIndexHasCarret_ >= top && lineIndexHasCarret_ < top + 2) followCaret();
    else closeVisualFunctionHelp();
}

void UILEDExpressionView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) snapToWholeRow();
}

void UILEDExpressionView::scrollViewDidEndDecelerating(ui::ScrollView&) { snapToWholeRow(); }

void UILEDExpressionView::followCaret() {
    if (SettingsDictionary && SettingsDictionary->getBool(kSetting_EnableVisualFunctionHelp, true))
        showVisualFunctionHelp();
}

void UILEDExpressionView::showVisualFunctionHelp() {
    if (!visualHelpView_ || expression_.size() <= 1) return;  // only the caret slot
    const int n = static_cast<int>(lines_.size());
    if (lineIndexHasCarret_ < 0 || lineIndexHasCarret_ >= n) return;
    std::string text;
    for (int l = 0; l <= lineIndexHasCarret_; ++l) {
        const auto& line = lines_[static_cast<size_t>(l)];
        const int end = l == lineIndexHasCarret_ ? carretIndexInLine_ + 1 : static_cast<int>(line.size());
        for (int i = 0; i < end && i < static_cast<int>(line.size()); ++i) text += line[static_cast<size_t>(i)];
    }
    // The point under the caret item (its bottom left), where the line will
    // rest once the table has scrolled there.
    const auto& line = lines_[static_cast<size_t>(lineIndexHasCarret_)];
    const auto rects = layoutItems(line, currFont_, kLineWidth, rowHeight_, usingLeftAlignment_);
    if (carretIndexInLine_ < 0 || carretIndexInLine_ >= static_cast<int>(rects.size())) {
        closeVisualFunctionHelp();
        return;
    }
    const ui::Rect item = rects[static_cast<size_t>(carretIndexInLine_)];
    const ui::Point caret{tableViewLines_->frame().x() + 6 + item.x(),
                          tableViewLines_->frame().y() + lineIndexHasCarret_ * rowHeight_ - restingOffset_ + item.maxY()};
    UIVisualFunctionHelpView* help = visualHelpView_.get();
    ui::View::animate(0.3, [help, text, caret] { help->show(text, caret); });
    bringSubviewToFront(help);
}

void UILEDExpressionView::closeVisualFunctionHelp() {
    if (visualHelpView_) visualHelpView_->hide();
}

namespace {

// The expression index of a place in the display's lines: the items before
// it, less the trailing caret slot and the group separators.
int expressionIndexAt(const std::vector<std::vector<std::string>>& lines, int lineIndex, int position) {
    const int mode = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
    const std::string separator = mode == 0 ? "." : mode == 2 ? " " : ",";
    int count = 0;
    for (int l = 0; l < static_cast<int>(lines.size()) && l <= lineIndex; ++l) {
        const auto& line = lines[static_cast<size_t>(l)];
        const int end = l == lineIndex ? position : static_cast<int>(line.size());
        for (int i = 0; i < end && i < static_cast<int>(line.size()); ++i) {
            const bool trailing = l == static_cast<int>(lines.size()) - 1 && i == static_cast<int>(line.size()) - 1;
            if (line[static_cast<size_t>(i)] != separator && !trailing) ++count;
        }
    }
    return count;
}

}  // namespace

int UILEDExpressionView::getIndexCaret() {
    carretIndex_ = expressionIndexAt(lines_, lineIndexHasCarret_, carretIndexInLine_);
    return carretIndex_;
}

std::optional<int> UILEDExpressionView::indexOnLineFromCaret(int step) const {
    const int target = lineIndexHasCarret_ + step;
    if (target < 0 || target >= static_cast<int>(lines_.size())) return std::nullopt;
    const int size = static_cast<int>(lines_[static_cast<size_t>(target)].size());
    return expressionIndexAt(lines_, target, std::clamp(carretIndexInLine_, 0, std::max(0, size - 1)));
}

void UILEDExpressionView::lineTouched(int line, int position) {
    lineIndexHasCarret_ = line;
    carretIndexInLine_ = position;
    getIndexCaret();
    restingOffset_ = tableViewLines_->contentOffset().y;
    refreshVisibleLines();
    followCaret();
    if (onCaretMoved) onCaretMoved();
}

void UILEDExpressionView::updateResult(const std::string& text) {
    strCurResult_ = text;
    if (text.find_first_not_of(" \t\n") == std::string::npos) {
        resultShown_.clear();
        resultIsMessage_ = false;
    } else if (IsResultText(text)) {
        resultShown_ = "= " + text;
        resultIsMessage_ = false;
    } else {
        resultShown_ = text;
        resultIsMessage_ = true;
    }
    setNeedsDisplay();
}

void UILEDExpressionView::updateSkin() {
    if (visualHelpView_) visualHelpView_->setNeedsDisplay();
    refreshVisibleLines();
    followCaret();
    updateResult(strCurResult_);
}

std::string UILEDExpressionView::accessibilityLabel() const {
    std::string out;
    for (const auto& line : lines_) {
        if (!out.empty()) out += "\n";
        for (const auto& item : line) out += item;
        // The blank cell the caret stands in at the end is not text.
        while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    return out;
}

void UILEDExpressionView::draw(gfx::Context& ctx, const ui::Rect&) {
    if (resultShown_.empty()) return;
    const ui::Rect frame = resultFrame();
    ui::Font font = currFont_;
    while (font.size > 10 && textWidth(resultShown_, font) > frame.width()) font = font.withSize(font.size - 1);
    std::vector<std::string> lines{resultShown_};
    if (!resultIsMessage_ && textWidth(resultShown_, font) > frame.width()) lines = wrappedResult(frame, &font);
    ctx.setFillColor(resultIsMessage_ ? skinColor("LEDExpression_colorResultErr", 128, 0, 0)
                                      : skinColor("LEDExpression_ColorResult", 0, 80, 160));
    ctx.save();
    ctx.clipToRect(frame);
    const double lineHeight = textHeight("0", font);
    double y = frame.y() + std::max(0.0, (frame.height() - lineHeight * static_cast<double>(lines.size())) / 2);
    for (const std::string& line : lines) {
        const ui::Size s = gfx::defaultTextMetrics().measureLine(line, font);
        ctx.drawText(line, {frame.maxX() - s.width, lines.size() == 1 ? frame.y() + (frame.height() - s.height) / 2 : y},
                     font);
        y += lineHeight;
    }
    ctx.restore();
}

std::vector<std::string> UILEDExpressionView::wrappedResult(const ui::Rect& frame, ui::Font* font) const {
    // A word's digits (64 in binary) do not fit the line even in small
    // type: they go on as many lines as the row holds, cut from the end so
    // that each line but the first is full, in lines of whole groups of four
    // (a binary word's nibbles), at the largest size that lets them fit.
    std::vector<std::string> lines;
    for (double size = currFont_.size; size >= 8; size -= 1) {
        *font = currFont_.withSize(size);
        double widest = 1;
        for (char c : resultShown_) widest = std::max(widest, textWidth(std::string(1, c), *font));
        size_t perLine = static_cast<size_t>(frame.width() / widest);
        if (perLine >= 8) perLine -= perLine % 4;
        if (perLine < 1) continue;
        lines.clear();
        for (size_t end = resultShown_.size(); end > 0;) {
            const size_t begin = end > perLine ? end - perLine : 0;
            lines.insert(lines.begin(), resultShown_.substr(begin, end - begin));
            end = begin;
        }
        if (textHeight("0", *font) * static_cast<double>(lines.size()) <= frame.height()) break;
    }
    return lines;
}

void UILEDExpressionView::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    resultHold_.cancel();
    const ui::Point p = touchPoint(touches, this);
    if (resultFrame().contains(p)) resultHold_.begin(*touches.front(), p);
}

void UILEDExpressionView::touchesMoved(const ui::TouchList& touches, const ui::Event&) {
    const ui::Point p = touchPoint(touches, this);
    if (!resultFrame().contains(p)) resultHold_.cancel();
    resultHold_.move(p);
}

void UILEDExpressionView::touchesEnded(const ui::TouchList&, const ui::Event&) { resultHold_.cancel(); }

// ---------------------------------------------------------------- standard display

UILEDStandardView::UILEDStandardView(const ui::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    ui::MarkOpensOnLongPress(*this);  // the copy and paste menu
    currFontStandard_ = LEDFont(UILEDView::IsTallScreen() ? 35 : 30);
}

void UILEDStandardView::updateMessage(const std::string& message) {
    updateExpression(SplitCharacters(message));
    isMessage_ = true;
}

void UILEDStandardView::updateExpression(const std::vector<std::string>& items) {
    expression_ = items;
    isMessage_ = false;
    // The LED view fits its numbers to the line at the readable size.
    const std::vector<double> sizes = UILEDView::IsTallScreen()
                                          ? std::vector<double>{35, 30, 25, 20, kLEDReadableFontSize}
                                          : std::vector<double>{30, 25, 20, kLEDReadableFontSize};
    currFontStandard_ = LEDFont(sizes.back());
    perLine_ = 0;
    for (double size : sizes) {
        double w = 0;
        bool fits = !items.empty();
        for (const auto& item : items) {
            w += textWidth(item, LEDFont(size));
            if (w > kLineWidth) {
                fits = false;
                break;
            }
        }
        if (fits) {
            currFontStandard_ = LEDFont(size);
            setNeedsDisplay();
            return;
        }
    }
    wrapLongNumber(sizes);
    setNeedsDisplay();
}

void UILEDStandardView::wrapLongNumber(const std::vector<double>& sizes) {
    // A word's digits (64 of them in binary) can be longer than the line at
    // the readable size: they go on as many lines as the display holds, the
    // last one full, rather than lose their first digits at the left edge.
    // Lines of whole groups of four keep a binary word's nibbles together.
    const double height = std::trunc(2 * bounds().height() / 3);
    std::vector<double> tried = sizes;
    for (double smaller : {16.0, 14.0, 12.0}) tried.push_back(smaller);
    for (double size : tried) {
        const ui::Font font = LEDFont(size);
        double widest = 1;
        for (const auto& item : expression_) widest = std::max(widest, textWidth(item, font));
        int perLine = static_cast<int>(kLineWidth / widest);
        if (perLine >= 8) perLine -= perLine % 4;
        if (perLine < 1) continue;
        const int lines = (static_cast<int>(expression_.size()) + perLine - 1) / perLine;
        currFontStandard_ = font;
        perLine_ = perLine;
        if (lines * textHeight("0", font) <= height) return;
    }
}

void UILEDStandardView::updateOperator(const std::string& text) {
    operator_ = text;
    setNeedsDisplay();
}

void UILEDStandardView::updateNumParenthesesLeft(int count) {
    parentheses_ = count > 0 ? "(=" + std::to_string(count) : std::string();
    setNeedsDisplay();
}

std::string UILEDStandardView::accessibilityLabel() const {
    // The open brackets and the operator waiting, read with the number they
    // wait on ("36 −"): the sign alone would be taken for the pad's key of
    // that face by whoever finds a control by what it says.
    if (parentheses_.empty() && operator_.empty()) return {};
    std::string label = parentheses_.empty() ? numberText() : parentheses_ + " " + numberText();
    return operator_.empty() ? label : label + " " + operator_;
}

std::string UILEDStandardView::numberText() const {
    std::string s;
    for (const auto& item : expression_) s += item;
    return s;
}

void UILEDStandardView::draw(gfx::Context& ctx, const ui::Rect&) {
    const double W = bounds().width(), H = bounds().height();
    const double lineHeight = std::trunc(2 * H / 3);
    ctx.save();
    ctx.clipToRect({6, 0, kLineWidth, lineHeight});
    // One line, or the lines of a wrapped number, each flush right, the last
    // one full, the block centred in the number's space.
    const int count = static_cast<int>(expression_.size());
    const int perLine = perLine_ > 0 ? perLine_ : std::max(count, 1);
    const int lines = std::max(1, (count + perLine - 1) / perLine);
    const double rowHeight = perLine_ > 0 ? textHeight("0", currFontStandard_) : lineHeight;
    const double top = std::max(0.0, std::trunc((lineHeight - lines * rowHeight) / 2));
    for (int line = 0; line < lines; ++line) {
        const int end = count - (lines - 1 - line) * perLine;
        const int begin = std::max(0, end - perLine);
        const std::vector<std::string> items(expression_.begin() + begin, expression_.begin() + end);
        const auto rects = layoutItems(items, currFontStandard_, kLineWidth, rowHeight, false);
        std::vector<ui::Rect> shifted;
        for (const auto& r : rects) shifted.push_back(r.offsetBy(6, top + line * rowHeight));
        // A message is words: one colour, the one the result line gives messages.
        drawItems(ctx, items, shifted, currFontStandard_, -1, true,
                  isMessage_ ? std::optional(skinColor("LEDExpression_colorResultErr", 128, 0, 0)) : std::nullopt);
    }
    ctx.restore();
    drawSeparator(ctx, lineHeight, W);
    const ui::Font small = LEDFont(20);
    if (!operator_.empty()) {
        ui::Font f = small;
        while (f.size > 10 && textWidth(operator_, f) > W - 20) f = f.withSize(f.size - 1);
        const ui::Size s = gfx::defaultTextMetrics().measureLine(operator_, f);
        // The skin's colours: fixed ones vanished on the dark displays.
        ctx.setFillColor(skinColor("LEDStandardLine_colorExpItem_Operator", 0, 80, 160));
        ctx.drawText(operator_, {W - 10 - s.width, lineHeight + (H - lineHeight - s.height) / 2}, f);
    }
    if (!parentheses_.empty()) {
        const ui::Size s = gfx::defaultTextMetrics().measureLine(parentheses_, small);
        ctx.setFillColor(skinColor("LEDStandardLine_colorExpItem_Parenthese", 128, 0, 0));
        ctx.drawText(parentheses_, {W - 260 + (160 - s.width) / 2, lineHeight + (H - lineHeight - s.height) / 2},
                     small);
    }
}

// Only the number's line takes a hold, not the operator and bracket labels
// under it.
void UILEDStandardView::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    const ui::Point p = touchPoint(touches, this);
    hold_.cancel();
    if (ui::Rect(6, 0, kLineWidth, std::trunc(2 * bounds().height() / 3)).contains(p))
        hold_.begin(*touches.front(), p);
}
void UILEDStandardView::touchesMoved(const ui::TouchList& touches, const ui::Event&) {
    hold_.move(touchPoint(touches, this));
}
void UILEDStandardView::touchesEnded(const ui::TouchList&, const ui::Event&) { hold_.cancel(); }
void UILEDStandardView::touchesCancelled(const ui::TouchList&, const ui::Event&) { hold_.cancel(); }

// ---------------------------------------------------------------- RPN display

namespace {

// Tags of an RPN row's parts.
constexpr int kIndexLabelTag = 1011;
constexpr int kValueLabelTag = 1012;
constexpr int kRowSeparatorTag = 3000;

double rpnRowHeight(double viewHeight) { return std::floor((viewHeight - 1) / 3); }

}  // namespace

LabelRPNMode::LabelRPNMode() {
    setUserInteractionEnabled(true);
    ui::MarkOpensOnLongPress(*this);  // the copy and paste menu
}

void LabelRPNMode::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    hold_.begin(*touches.front(), touchPoint(touches, this));
}
void LabelRPNMode::touchesMoved(const ui::TouchList& touches, const ui::Event&) { hold_.move(touchPoint(touches, this)); }
void LabelRPNMode::touchesEnded(const ui::TouchList& touches, const ui::Event& event) {
    hold_.cancel();
    ui::Label::touchesEnded(touches, event);
}
void LabelRPNMode::touchesCancelled(const ui::TouchList&, const ui::Event&) { hold_.cancel(); }

UILEDRPNView::UILEDRPNView(const ui::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    const double H = frame.height(), h = rpnRowHeight(H);
    tableViewRpnMode_ = newLEDTable(ui::Rect(0, H - 3 * h - 1, frame.width(), 3 * h), h, this, this);
    addSubview(tableViewRpnMode_);
}

UILEDRPNView::~UILEDRPNView() {
    tableViewRpnMode_->setDataSource(nullptr);
    tableViewRpnMode_->setDelegate(nullptr);
}

void UILEDRPNView::updateRPNStack(bool isAddedInputTopToStack) {
    bIsAddedInputTopToStack_ = isAddedInputTopToStack;
    stackRPN_.clear();
    if (calcCore_ && SettingsDictionary) {
        const auto& s = *SettingsDictionary;
        const int fix = static_cast<int>(s.getInt(kSetting_DecimalDigitsInFix, 4));
        const int notation = static_cast<int>(
            s.getInt(curModule_ == kLEDBasic ? kSetting_NotationBasic : kSetting_Notation, 135));
        const int denominator = static_cast<int>(s.getInt(kSetting_FractionDenominator, 2));
        const int maxLength = static_cast<int>(s.getInt(kSetting_MaxLengthOfScientificResult, 20));
        const int mode = static_cast<int>(s.getInt(kSetting_OutputMode, 1));
        char** texts = nullptr;
        const int n = calcCore_->GetStackTexts(&texts, 148, 143, fix, notation, denominator);
        for (int i = 0; i < n; ++i) {
            if (!texts || !texts[i]) continue;
            std::string text = texts[i];
            // Fixed decimals stay; a mantissa before an exponent loses its zeros.
            // A fraction's text is no decimal: its blank and "/" are not to be
            // grouped over, as the other input modes show it.
            const bool grouped = notation != 138;
            if (!text.empty() && (notation != 137 || text.find_first_of("eE") != std::string::npos))
                text = LEDFitResultText(text, maxLength, kValueWidth, [mode, grouped](const std::string& t) {
                    return grouped ? stringByAddingSeperator(t, mode, 148) : t;
                });
            stackRPN_.push_back(text);
            std::free(texts[i]);
        }
        std::free(texts);
    }
    inputRowShown_ = !isAddedInputTopToStack && !sCurInputTopStack_.empty();
    if (inputRowShown_) stackRPN_.push_back(sCurInputTopStack_);
    while (stackRPN_.size() < 3) stackRPN_.insert(stackRPN_.begin(), std::string());
    tableViewRpnMode_->reloadData();
    tableViewRpnMode_->scrollToRowAtIndexPath({0, getCountStack() - 1}, ui::TableViewScrollPosition::Bottom, true);
}

void UILEDRPNView::updateRPNInput(const std::string& input, bool isAddedInputTopToStack) {
    bIsAddedInputTopToStack_ = isAddedInputTopToStack;
    if (isAddedInputTopToStack) return;
    const int mode = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
    sCurInputTopStack_ = input.empty() ? input : stringByAddingSeperator(input, mode, 148);
    if (stackRPN_.empty()) return;
    if (inputRowShown_ != !sCurInputTopStack_.empty()) {
        // The line's row comes or goes: the rows are laid out again.
        updateRPNStack(false);
        return;
    }
    if (!inputRowShown_) return;
    stackRPN_.back() = sCurInputTopStack_;
    const ui::IndexPath last{0, getCountStack() - 1};
    tableViewRpnMode_->reloadRowsAtIndexPaths({last}, ui::TableViewRowAnimation::None);
    tableViewRpnMode_->scrollToRowAtIndexPath(last, ui::TableViewScrollPosition::Middle, false);
}

std::string UILEDRPNView::getTopStack() const { return stackRPN_.empty() ? std::string() : stackRPN_.back(); }

std::vector<std::string> UILEDRPNView::getTwoTopstack() const {
    std::vector<std::string> two;
    if (!stackRPN_.empty()) two.push_back(stackRPN_.back());
    if (stackRPN_.size() > 1) two.push_back(stackRPN_[stackRPN_.size() - 2]);
    return two;
}

std::string UILEDRPNView::accessibilityValue() const {
    std::string out;
    const size_t n = stackRPN_.size();
    for (size_t i = 0; i < n; ++i) {
        if (stackRPN_[i].empty()) continue;  // the input row before anything is typed
        if (!out.empty()) out += "\n";
        out += std::to_string(n - i) + ": " + stackRPN_[i];
    }
    return out;
}

std::vector<std::string> UILEDRPNView::visibleRows() const {
    const size_t n = stackRPN_.size();
    return std::vector<std::string>(stackRPN_.begin() + static_cast<long>(n > 3 ? n - 3 : 0), stackRPN_.end());
}

void UILEDRPNView::updateSkin() { tableViewRpnMode_->reloadData(); }

int UILEDRPNView::numberOfRowsInSection(ui::TableView&, int) { return getCountStack(); }

std::shared_ptr<ui::TableViewCell> UILEDRPNView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const double h = table.rowHeight();
    auto cell = table.dequeueReusableCellWithIdentifier("1");
    if (!cell) {
        cell = newLEDCell();
        cell->setClipsToBounds(true);
        auto index = std::make_shared<LabelRPNMode>();
        index->setTag(kIndexLabelTag);
        index->setTextAlignment(ui::TextAlignment::Center);
        index->setFont(LEDFont(18));
        index->setShadowOffset({0, 1});
        index->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
        cell->contentView()->addSubview(index);
        auto value = std::make_shared<LabelRPNMode>();
        value->setTag(kValueLabelTag);
        value->setBackgroundColor(std::nullopt);
        value->setOpaque(false);
        value->setTextAlignment(ui::TextAlignment::Right);
        value->setFont(LEDFont(UILEDView::IsTallScreen() ? 25 : 20));
        value->setAdjustsFontSizeToFitWidth(true);
        value->setMinimumFontSize(kLEDReadableFontSize);
        value->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
        cell->contentView()->addSubview(value);
        addRowSeparator(*cell, kRowSeparatorTag);
    }
    cell->setFrame(ui::Rect(0, cell->frame().y(), table.bounds().width(), h));
    const int n = getCountStack(), r = path.row;
    ui::Color indexText, indexShadow;
    GetSkinColors(SkinDictionary, "LEDRPN_IndexRowOfStackText", ui::Color::rgb255(128, 128, 128),
                  ui::Color::whiteColor(), &indexText, &indexShadow);
    if (auto* index = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kIndexLabelTag))) {
        index->setFrame(ui::Rect(2, 0, 35, h));
        index->setText(std::to_string(n - r));  // the bottom row is 1
        index->setBackgroundColor(
            GetSkinColor(SkinDictionary, "LEDRPN_IndexRowOfStackBgr", ui::Color::rgb255(245, 247, 225, 0.85)));
        index->setTextColor(indexText);
        index->setShadowColor(indexShadow);
    }
    if (auto* value = dynamic_cast<LabelRPNMode*>(cell->contentView()->viewWithTag(kValueLabelTag))) {
        value->setFrame(ui::Rect(40, 0, kValueWidth, h));
        value->setText(r >= 0 && r < n ? stackRPN_[static_cast<size_t>(r)] : std::string());
        value->setSpoken(value->text().empty() ? std::string() : std::to_string(n - r) + ": " + value->text());
        value->setTextColor(skinColor("LEDRPN_TextRowOfStack", 40, 40, 40));
        // The number being typed shows its end, where the digits go in
        // ("…7890123"); entered numbers keep their start.
        const bool typing = r == n - 1 && !bIsAddedInputTopToStack_;
        value->setLineBreakMode(typing ? ui::LineBreakMode::HeadTruncation : ui::LineBreakMode::TailTruncation);
    }
    placeRowSeparator(*cell, kRowSeparatorTag, table.bounds().width(), h, r == n - 1);
    return cell;
}
