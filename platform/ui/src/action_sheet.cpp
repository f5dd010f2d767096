/*
 * Shows a sheet of choices that slides up from the bottom of a window, on a dimming cover, and
 * reports the outcome to a delegate. The button views are made on showing, and plan works out the
 * geometry that sizeThatFits and layoutSubviews share, so both must use the same height limit. A
 * press runs through pressButtonAtIndex, dismiss and finishDismiss, and the delegate hears of the
 * click, the coming dismissal and its end in that order. The visible_ and dismissing_ flags keep a
 * sheet from being shown or closed twice.
 */
#include "ui/action_sheet.h"

#include <algorithm>
#include <cmath>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "overlay_panels.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scroll_view.h"
#include "ui/window.h"

namespace ui {

namespace {
constexpr double kSideMargin = 20;
constexpr double kTopPadding = 16;
constexpr double kBottomPadding = 18;
constexpr double kTitleGap = 12;
constexpr double kButtonGap = 8;
// Added to the button gap, so at full size 8 + 10 = 18 points part the cancel button from the last
// choice.
constexpr double kCancelGap = 10;
// Used both to draw the title and to measure it in plan; two different fonts would make the
// planned height wrong.
const Font kTitleFont = Font::system(13);

// Plain pointers that own nothing: the constructor adds a sheet and the destructor removes it,
// which lets a dying delegate find the sheets that still point to it.
std::vector<ActionSheet*>& liveSheets() {
    static std::vector<ActionSheet*> sheets;
    return sheets;
}

panels::ShownPanels& shownSheets() {
    static panels::ShownPanels sheets;
    return sheets;
}

// The choices' list: a drag that starts on a button scrolls it, as in a table.
class ChoiceList : public ScrollView {
public:
    using ScrollView::ScrollView;
    bool touchesShouldCancelInContentView(View*) override { return true; }
};

}  // namespace

ActionSheetDelegate::~ActionSheetDelegate() {
    for (ActionSheet* sheet : liveSheets())
        if (sheet->delegate_ == this) sheet->delegate_ = nullptr;
}

// Fixes the indices: destructive first, then the others, cancel last. With a destructive button,
// two others and cancel, these are 0, 1 and 2, and 3. The button views stay null until
// buildButtons.
ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Rect(0, 0, 320, 100)), title_(std::move(title)), delegate_(delegate) {
    liveSheets().push_back(this);
    setOpaque(false);
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        buttons_.push_back({std::move(*destructiveButtonTitle), nullptr});
    }
    for (auto& t : otherButtonTitles) buttons_.push_back({std::move(t), nullptr});
    if (cancelButtonTitle) {
        cancelIndex_ = numberOfButtons();
        buttons_.push_back({std::move(*cancelButtonTitle), nullptr});
    }
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setOpaque(false);
    titleLabel_->setFont(kTitleFont);
    titleLabel_->setTextColor(Color::white(0.95));
    titleLabel_->setShadowColor(Color(0, 0, 0, 0.5));
    titleLabel_->setShadowOffset({0, -1});
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    titleLabel_->setText(title_);
    addSubview(titleLabel_);
    list_ = std::make_shared<ChoiceList>();
    list_->setBackgroundColor(std::nullopt);
    list_->setOpaque(false);
    list_->setShowsHorizontalScrollIndicator(false);
    list_->setIndicatorStyle(ScrollIndicatorStyle::White);
    addSubview(list_);
}

ActionSheet::~ActionSheet() {
    auto& live = liveSheets();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void ActionSheet::setTitle(std::string title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void ActionSheet::setActionSheetStyle(ActionSheetStyle style) {
    style_ = style;
    setNeedsDisplay();
}

// The new button takes the next index, even after cancel, so indices already given out stay valid;
// displayOrder still puts cancel last. A sheet not yet shown gets the view in showInView.
int ActionSheet::addButtonWithTitle(std::string title) {
    buttons_.push_back({std::move(title), nullptr});
    if (visible_) buildButtons();
    return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[index].title : std::string();
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    return -1;
}

View* ActionSheet::buttonView(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[index].view.get() : nullptr;
}

// A cancel button that stands alone is laid out in the list like a choice.
bool ActionSheet::isSeparateCancel(int index) const {
    return index == cancelIndex_ && numberOfButtons() > 1;
}

std::vector<int> ActionSheet::displayOrder() const {
    std::vector<int> order;
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) order.push_back(i);
    if (cancelIndex_ >= 0) order.push_back(cancelIndex_);
    return order;
}

void ActionSheet::buildButtons() {
    panels::makeMissingButtons(*this, buttons_, [this](int i) {
        return i == cancelIndex_        ? panels::ButtonKind::SheetCancel
               : i == destructiveIndex_ ? panels::ButtonKind::SheetDestructive
                                        : panels::ButtonKind::SheetNormal;
    });
    // The choices stand in the list, the separate cancel button under it.
    for (int i = 0; i < numberOfButtons(); ++i)
        if (!isSeparateCancel(i)) list_->addSubview(buttons_[i].view);
    setNeedsLayout();
}

// Tries layouts in turn until one fits the limit: full size in one column, two columns on a wide
// sheet, smaller buttons and gaps, and at last a scrolling list. Two columns, once chosen, are
// kept for the later steps.
ActionSheet::Plan ActionSheet::plan(double width, double limit) const {
    constexpr double kTwoColumnWidth = 400;   // a landscape window
    constexpr double kSmallestButton = 32;
    constexpr double kSmallestGap = 4;
    Plan p;
    p.gap = kButtonGap;
    if (!title_.empty())
        p.titleHeight = std::ceil(gfx::measureText(gfx::defaultTextMetrics(), title_, kTitleFont,
                                                   Size(width - 2 * kSideMargin, 1e6), LineBreakMode::WordWrap)
                                      .height);
    const int n = numberOfButtons();
    const bool separateCancel = cancelIndex_ >= 0 && n > 1;
    const int choices = separateCancel ? n - 1 : n;
    const double titleBlock = title_.empty() ? 0 : p.titleHeight + kTitleGap;
    // Works out the heights from the current columns, button height and gap, so it must run again
    // after a change to one of them. Rows round up: 5 choices in 2 columns give (5 + 1) / 2 = 3.
    const auto measure = [&] {
        const int choiceRows = (choices + p.columns - 1) / p.columns;
        p.listContentHeight = choiceRows * p.buttonHeight + std::max(0, choiceRows - 1) * p.gap;
        p.listHeight = p.listContentHeight;
        // Shrinks in step with the gap: at a gap of 4 it is 10 * 4 / 8 = 5.
        p.cancelGap = separateCancel ? kCancelGap * p.gap / kButtonGap : 0;
        p.cancelBlock = separateCancel ? (choices > 0 ? p.gap : 0) + p.cancelGap + p.buttonHeight : 0;
        p.height = kTopPadding + titleBlock + p.listHeight + p.cancelBlock + kBottomPadding;
        return p.height <= limit;
    };
    if (measure()) return p;
    if (width >= kTwoColumnWidth && choices > 1 && choicesFitColumnsOf(width, 2)) {
        p.columns = 2;
        if (measure()) return p;
    }
    // Shrink buttons and gaps together to what the limit leaves.
    const int rows = (choices + p.columns - 1) / p.columns + (separateCancel ? 1 : 0);
    const double fixed = kTopPadding + (title_.empty() ? 0 : p.titleHeight + kTitleGap) + kBottomPadding;
    const double natural = rows * kButtonHeight + std::max(0, rows - 1) * kButtonGap + (separateCancel ? kCancelGap : 0);
    // The lower bound also catches a limit smaller than the fixed parts, where the quotient is
    // negative.
    const double scale = std::clamp((limit - fixed) / natural, kSmallestButton / kButtonHeight, 1.0);
    p.buttonHeight = std::floor(kButtonHeight * scale);
    p.gap = std::max(kSmallestGap, std::floor(kButtonGap * scale));
    if (measure()) return p;
    // Still too many: the choices scroll in what is left between the title
    // and the cancel button, which stay in place.
    p.scrolls = true;
    // The list keeps at least one button height, even if the sheet then exceeds the limit. With a
    // limit of 320, no title and a cancel block of 41 it gets 320 - 16 - 41 - 18 = 245.
    // listContentHeight keeps its full value, and the difference is what scrolls.
    p.listHeight = std::max(p.buttonHeight, limit - (kTopPadding + titleBlock + p.cancelBlock + kBottomPadding));
    p.height = kTopPadding + titleBlock + p.listHeight + p.cancelBlock + kBottomPadding;
    return p;
}

// Whether every choice's title shows whole on one line in `columns` columns:
// a long value ("1st ionization energy: 1086.5 kJ/mol") shortened in the
// middle is no choice at all, so such a sheet keeps one column (which
// scrolls when it must).
bool ActionSheet::choicesFitColumnsOf(double width, int columns) const {
    // At a width of 480 two columns are (480 - 40 - 8) / 2 = 216 wide. The full gap is used
    // because plan asks this before it shrinks anything.
    const double columnWidth = (width - 2 * kSideMargin - (columns - 1) * kButtonGap) / columns;
    for (int i = 0; i < numberOfButtons(); ++i) {
        // The separate cancel button spans the whole row in either layout, so its title does not
        // matter here.
        if (isSeparateCancel(i)) continue;
        const panels::ButtonKind kind =
            i == destructiveIndex_ ? panels::ButtonKind::SheetDestructive : panels::ButtonKind::SheetNormal;
        const double titleWidth = gfx::measureText(gfx::defaultTextMetrics(), buttons_[i].title, panels::titleFont(kind),
                                                   Size(1e6, 1e6), LineBreakMode::Clip)
                                      .width;
        if (titleWidth > columnWidth - 2 * panels::kTitleSideMargin) return false;
    }
    return true;
}

// A width of 0 or less counts as 320, a height of 0 or less as no limit.
Size ActionSheet::sizeThatFits(Size size) const {
    const double width = size.width > 0 ? size.width : 320;
    const double limit = size.height > 0 ? size.height : 1e9;
    return {width, plan(width, limit).height};
}

void ActionSheet::layoutSubviews() {
    Rect b = bounds();
    // The limit is the window height that showInView also gave to sizeThatFits, so the plan agrees
    // with the frame chosen there.
    const Plan p = plan(b.width(), heightLimit_);
    const double inner = b.width() - 2 * kSideMargin;
    double y = kTopPadding;
    if (!title_.empty()) {
        titleLabel_->setHidden(false);
        titleLabel_->setFrame(Rect(kSideMargin, y, inner, p.titleHeight));
        y += p.titleHeight + kTitleGap;
    } else {
        titleLabel_->setHidden(true);
    }
    // The list runs the full width and its buttons carry the side margin. Their frames are in list
    // coordinates, while the cancel button's is in the sheet's.
    list_->setFrame(Rect(0, y, b.width(), p.listHeight));
    list_->setContentSize(Size(b.width(), p.listContentHeight));
    list_->setScrollEnabled(p.scrolls);
    list_->setShowsVerticalScrollIndicator(p.scrolls);
    // An offset left over from a layout that scrolled would hide the first rows.
    if (!p.scrolls) list_->setContentOffset(Point(0, 0));
    const double columnWidth = (inner - (p.columns - 1) * p.gap) / p.columns;
    int slot = 0;
    for (int i : displayOrder()) {
        if (!buttons_[i].view) continue;
        if (isSeparateCancel(i)) {
            buttons_[i].view->setFrame(
                Rect(kSideMargin, y + p.listHeight + p.cancelBlock - p.buttonHeight, inner, p.buttonHeight));
            continue;
        }
        // Filled row by row: slot 3 in 2 columns is row 1, column 1. The separate cancel button
        // takes no slot.
        const int row = slot / p.columns, column = slot % p.columns;
        ++slot;
        buttons_[i].view->setFrame(Rect(kSideMargin + column * (columnWidth + p.gap), row * (p.buttonHeight + p.gap),
                                        columnWidth, p.buttonHeight));
    }
}

void ActionSheet::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    switch (style_) {
        case ActionSheetStyle::BlackOpaque:
            ctx.setFillColor(Color::black());
            ctx.fillRect(b);
            break;
        case ActionSheetStyle::BlackTranslucent:
            ctx.setFillColor(Color(0, 0, 0, 0.8));
            ctx.fillRect(b);
            break;
        case ActionSheetStyle::Automatic:
        case ActionSheetStyle::Default:
            ctx.drawLinearGradient(Gradient::evenly({Color(0.45, 0.5, 0.59, 0.96), Color(0.25, 0.29, 0.37, 0.96)}),
                                   {0, b.y()}, {0, b.maxY()});
            break;
    }
    ctx.setFillColor(Color::black());
    ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
    ctx.setFillColor(Color(1, 1, 1, 0.35));
    ctx.fillRect(Rect(b.x(), b.y() + 1, b.width(), 1));
}

// ---------------------------------------------------------------- showing

void ActionSheet::showInView(View& view) {
    Window* w = view.window();
    std::shared_ptr<View> self = weak_from_this().lock();
    // The sheet has left its window without a finished dismissal, so the old state is dropped and
    // it can be shown again.
    if (visible_ && !window()) visible_ = dismissing_ = false;
    if (visible_ || !w || !self) return;
    buildButtons();
    Rect b = w->bounds();
    heightLimit_ = b.height();
    Size s = sizeThatFits({b.width(), b.height()});
    auto cover = std::make_shared<panels::DimmingView>(b, panels::DimmingView::Look::Flat);
    overlay_ = cover;
    Rect shown(0, b.height() - s.height, b.width(), s.height);
    View::performWithoutAnimation([&] {
        setFrame(shown);
        // Keeps the sheet at the bottom edge and as wide as the cover when the cover changes size.
        setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin);
        cover->addSubview(self);
        w->addSubview(cover);
    });
    shownSheets().push_back(self);
    visible_ = true;
    dismissing_ = false;
    // Laid out at its final place before the slide, so the buttons have their frames and just ride
    // along with the sheet.
    layoutSubviews();
    // A list that scrolls says so at once.
    if (list_->isScrollEnabled()) list_->flashScrollIndicators();
    // The sheet already stands in its end state, so without animation nothing is left to do.
    if (!View::areAnimationsEnabled()) return;
    View* overlay = cover.get();
    View::performWithoutAnimation([&] {
        overlay->setAlpha(0);
        setFrame(shown.offsetBy(0, s.height));
    });
    View::animate(kSlideDuration, [this, overlay, shown] {
        overlay->setAlpha(1);
        setFrame(shown);
    });
}

bool ActionSheet::pressButtonAtIndex(int index) {
    if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return false;
    // Keeps the sheet alive if the delegate lets go of it during a call.
    auto keep = weak_from_this().lock();
    if (delegate_) delegate_->clickedButtonAtIndex(*this, index);
    // If the delegate has dismissed the sheet in the call above and it is closing or closed, this
    // does nothing, and the dismissal is not reported again.
    dismiss(index, true, true);
    return true;
}

// Skips the clicked call and does not check the index, which goes to the delegate as given.
void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) { dismiss(index, animated, false); }

void ActionSheet::dismiss(int index, bool animated, bool) {
    if (!visible_ || dismissing_) return;
    // Set before the delegate is called, so a second dismissal from inside that call is ignored.
    dismissing_ = true;
    auto keep = weak_from_this().lock();
    if (delegate_) delegate_->willDismissWithButtonIndex(*this, index);
    if (!animated || !window() || !View::areAnimationsEnabled()) {
        finishDismiss(index);
        return;
    }
    std::weak_ptr<View> weak = keep;
    std::shared_ptr<View> cover = overlay_.lock();
    if (!cover) {
        finishDismiss(index);
        return;
    }
    View* overlay = cover.get();
    Rect away = frame().offsetBy(0, frame().height());
    // The completion holds the sheet weakly, so it does not keep it alive, and it finishes the
    // dismissal whether or not the slide ran to its end.
    View::animate(kSlideDuration, [this, overlay, away] {
        overlay->setAlpha(0);
        setFrame(away);
    }, [weak, index](bool) {
        if (auto self = std::dynamic_pointer_cast<ActionSheet>(weak.lock())) self->finishDismiss(index);
    });
}

void ActionSheet::finishDismiss(int index) {
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    // The state is reset before the last delegate call, so the delegate may show the sheet again
    // from there.
    visible_ = false;
    dismissing_ = false;
    if (auto cover = overlay_.lock()) cover->removeFromSuperview();
    removeFromSuperview();
    overlay_.reset();
    panels::forgetShown(shownSheets(), this);
    if (delegate_) delegate_->didDismissWithButtonIndex(*this, index);
}

// A sheet that is sliding away is still in shownSheets but no longer counts.
ActionSheet* ActionSheet::visibleSheet() {
    return panels::frontmost<ActionSheet>(shownSheets(),
                                          [](const ActionSheet& s) { return s.visible_ && !s.dismissing_; });
}

}  // namespace ui
