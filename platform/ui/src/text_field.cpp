/*
 * Shows and edits one line of text, with an optional border, placeholder, clear button and right
 * view. Typing, deleting, cutting and pasting all meet in replace, which asks the delegate,
 * changes the text, moves the caret and then reports the change. Gaining first responder status
 * starts the keyboard session and the caret timer, and endEditing undoes both. Selections count
 * characters, not bytes. layoutSubviews places the side views and then works out scroll_ from the
 * room left for text; textOrigin turns that scroll into the position that drawing and tapping
 * share.
 */
#include "ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "foundation/notification_center.h"
#include "graphics/bitmap.h"
#include "graphics/text_metrics.h"
#include "text_editing.h"
#include "ui/button.h"
#include "ui/keyboard.h"
#include "ui/pasteboard.h"
#include "ui/window.h"

namespace ui {

namespace {
constexpr double kBorderInset = 7;
constexpr double kClearSize = 19;
// Extra width of the button's frame beyond its image; textRect keeps the same amount free of text.
constexpr double kClearGap = 4;
const Color kCaret = Color::rgb255(66, 107, 242);
const Color kSelection = Color::rgb255(180, 205, 242);
const Color kPlaceholder = Color::white(0.7);

// Draws a grey disc with a white cross the first time each state is asked for, then returns the
// stored image. The cross runs from 6 to 13 on both axes, which is 9.5 less and plus 3.5.
Image clearButtonImage(bool pressed) {
    static Image images[2];
    Image& image = images[pressed ? 1 : 0];
    if (!image.isNull()) return image;
    gfx::Bitmap bitmap({kClearSize, kClearSize}, 2);
    {
        // The inner block ends the context's life before the image is taken from the bitmap.
        gfx::Context ctx(bitmap);
        ctx.setFillColor(pressed ? Color::white(0.45) : Color::white(0.7));
        ctx.fillEllipseInRect(Rect(1, 1, kClearSize - 2, kClearSize - 2));
        ctx.setStrokeColor(Color::whiteColor());
        ctx.setLineWidth(2);
        ctx.setLineCap(gfx::LineCap::Round);
        double c = kClearSize / 2, d = 3.5;
        ctx.strokeLine({c - d, c - d}, {c + d, c + d});
        ctx.strokeLine({c - d, c + d}, {c + d, c - d});
    }
    image = bitmap.image();
    return image;
}

}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {
    // Rounded corners and the None style leave parts of the bounds unpainted, so what lies behind
    // must show through.
    setOpaque(false);
    setContentVerticalAlignment(ContentVerticalAlignment::Top);
}

// A tick finds a dead owner and returns, but that does not end the repeating timer, so it is
// cancelled here.
TextField::~TextField() { stopBlinking(); }

// ---------------------------------------------------------------- properties

void TextField::setText(std::string text) {
    // Text set by code asks no delegate and posts no change notification, unlike an edit through
    // replace. The caret goes to the end.
    text_ = std::move(text);
    selection_ = {length(), 0};
    scroll_ = 0;
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

size_t TextField::length() const { return gfx::utf8Length(text_); }

void TextField::setSelectedRange(TextRange range) {
    // Clamping keeps the selection inside the text, where xOfIndex and the editing calls turn it
    // into byte offsets.
    selection_ = text_editing::clamp(range, length());
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setBackgroundImage(const Image& image) {
    background_ = image;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    // The new view is not attached here; layoutSubviews adds it once its mode says it should show.
    rightView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

// The answer can change with editing_, which is why starting and ending editing both ask for
// layout.
bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never:
            return false;
        case TextFieldViewMode::WhileEditing:
            return editing_;
        case TextFieldViewMode::UnlessEditing:
            return !editing_;
        case TextFieldViewMode::Always:
            return true;
    }
    return false;
}

// The button is kept after it leaves the field, so having one is not enough: it counts only while
// attached and visible. textRect uses this to decide whether to reserve room.
View* TextField::clearButton() const {
    return clearButton_ && clearButton_->superview() == this && !clearButton_->isHidden() ? clearButton_.get()
                                                                                           : nullptr;
}

// ---------------------------------------------------------------- editing

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!isEnabled() || !window()) return false;
    // Delegate code may drop the last outside reference to the field; this one keeps it alive
    // until the method returns.
    auto keep = weak_from_this().lock();
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    editing_ = true;
    // This clearing does not ask textFieldShouldClear and posts no change notification.
    if (clearsOnBeginEditing_) text_.clear();
    selection_ = {length(), 0};
    Keyboard::inputDidBegin(*this, *this);
    startBlinking();
    setNeedsDisplay();
    setNeedsLayout();
    // The delegate is told last, when text, selection, keyboard and caret timer are all set up.
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return Control::resignFirstResponder();
    auto keep = weak_from_this().lock();
    // A refusal leaves the field first responder with nothing changed, because the base class has
    // not been called yet.
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
    if (!Control::resignFirstResponder()) return false;
    endEditing();
    return true;
}

void TextField::endEditing() {
    // Editing can be ended by resigning or by leaving the window. This check, with the flag
    // cleared before anything else runs, lets the delegate hear of each end once.
    if (!editing_) return;
    editing_ = false;
    stopBlinking();
    scroll_ = 0;
    selection_ = {length(), 0};
    Keyboard::inputDidEnd(*this);
    setNeedsDisplay();
    setNeedsLayout();
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
}

void TextField::willMoveToWindow(Window* newWindow) {
    Control::willMoveToWindow(newWindow);
    // Leaving the window ends editing, whatever the delegate would say.
    if (!newWindow && editing_) {
        if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
        // Returns at once if giving up first responder has already ended the editing.
        endEditing();
    }
}

bool TextField::replace(TextRange range, const std::string& replacement) {
    // Clamped before the delegate is asked, so it judges the same range that is then replaced.
    range = text_editing::clamp(range, length());
    auto keep = weak_from_this().lock();
    if (delegate_ && !delegate_->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    text_editing::replace(text_, range, replacement);
    // The caret lands behind the new text: replacing {2, 3} with "ab" gives {4, 0}.
    selection_ = {range.location + gfx::utf8Length(replacement), 0};
    setNeedsDisplay();
    setNeedsLayout();
    // Text and selection must both be up to date by now, since the keyboard is handed the field
    // itself.
    textDidChangeByUser();
    return true;
}

void TextField::textDidChangeByUser() {
    // clearText can also run while the field is not being edited, and then there is no keyboard
    // session to inform.
    if (editing_) Keyboard::inputDidChange(*this, *this);
    foundation::NotificationCenter::defaultCenter().post(UITextFieldTextDidChangeNotification, this);
}

void TextField::insertText(std::string_view text) {
    // Without the empty check, inserting nothing would delete the selection.
    if (!editing_ || text.empty()) return;
    replace(selection_, std::string(text));
    // Shows the caret straight after a key press, even if the blink had just turned it off.
    caretOn_ = true;
}

void TextField::deleteBackward() {
    if (!editing_) return;
    if (auto gone = text_editing::backwardDeletion(selection_)) replace(*gone, "");
    caretOn_ = true;
}

bool TextField::keyDown(const KeyPress& key) {
    // Keys reach the text only during editing; otherwise the base class handles them.
    if (!editing_) return Control::keyDown(key);
    size_t len = length();
    switch (key.key) {
        case Key::Left:
            setSelectedRange(text_editing::caretLeft(selection_));
            return true;
        case Key::Right:
            setSelectedRange(text_editing::caretRight(selection_, len));
            return true;
        case Key::Home:
        // With a single line, Up and Down have nowhere else to go and act as Home and End.
        case Key::Up:
            setSelectedRange({0, 0});
            return true;
        case Key::End:
        case Key::Down:
            setSelectedRange({len, 0});
            return true;
        case Key::Delete:
            if (auto gone = text_editing::forwardDeletion(selection_, len)) replace(*gone, "");
            return true;
        case Key::Return:
            // The key still counts as handled, so an empty field swallows Return without telling
            // the delegate.
            if (traits_.enablesReturnKeyAutomatically && text_.empty()) return true;
            if (delegate_) delegate_->textFieldShouldReturn(*this);
            return true;
        default:
            // Copy, cut, paste and select all come back as calls on this object; whatever is left
            // goes to the base class.
            return text_editing::editMenuKey(*this, key.key) || Control::keyDown(key);
    }
}

void TextField::copy() { text_editing::copySelection(text_, selection_); }

void TextField::cut() {
    if (selection_.length == 0) return;
    // Copying must come first, while the selection still exists. If the delegate refuses the
    // removal, the copy stays on the pasteboard.
    copy();
    replace(selection_, "");
}

void TextField::paste() {
    std::optional<std::string> text = Pasteboard::general().string();
    if (!text || !editing_) return;
    // The whole text arrives as one replacement of the selection.
    replace(selection_, *text);
}

void TextField::selectAll() {
    selection_ = {0, length()};
    setNeedsDisplay();
}

void TextField::clearText() {
    if (text_.empty()) return;
    auto keep = weak_from_this().lock();
    // Clearing has its own question to the delegate and does not pass through replace, so
    // shouldChangeCharactersInRange is not asked.
    if (delegate_ && !delegate_->textFieldShouldClear(*this)) return;
    text_.clear();
    selection_ = {0, 0};
    scroll_ = 0;
    setNeedsDisplay();
    setNeedsLayout();
    textDidChangeByUser();
}

// ---------------------------------------------------------------- caret

void TextField::startBlinking() {
    // Stopping first means there are never two timers toggling the same flag; the start then turns
    // the caret on again.
    stopBlinking();
    // The lambda's plain this is reached only after the timer has found the weak owner alive. A
    // field not held by a shared_ptr gets a steady caret and no timer.
    blink_ = text_editing::startCaretBlink(weak_from_this(), caretOn_, kCaretBlink, [this] { setNeedsDisplay(); });
}

void TextField::stopBlinking() { text_editing::stopCaretBlink(blink_, caretOn_); }

// ---------------------------------------------------------------- geometry

Rect TextField::textRect(const Rect& b) const {
    double left = borderStyle_ == TextBorderStyle::None && background_.isNull() ? 0 : kBorderInset;
    double right = left;
    if (clearButton()) right += kClearSize + kClearGap;
    if (rightView_ && rightView_->superview() == this) right += rightView_->frame().width();
    return Rect(b.x() + left, b.y(), std::max(0.0, b.width() - left - right), b.height());
}

// Measured from the start of the text, without alignment or scroll; callers add textOrigin to get
// a position in the field.
double TextField::xOfIndex(size_t index) const {
    std::string prefix = text_.substr(0, gfx::utf8Offset(text_, index));
    return gfx::defaultTextMetrics().measureLine(prefix, font_).width;
}

size_t TextField::indexAtX(double x) const {
    size_t len = length();
    double previous = 0;
    for (size_t i = 1; i <= len; ++i) {
        double w = xOfIndex(i);
        // The border between two caret places is the middle of the character. With edges at 0, 10
        // and 18, an x of 4 gives 0, 12 gives 1 and 15 gives 2.
        if (x < (previous + w) / 2) return i - 1;
        previous = w;
    }
    return len;
}

// Where the text's first character starts. In a rect at 7 that is 100 wide, a text 60 wide starts
// at 27 centred and at 47 right-aligned. Right-aligned text that is too wide scrolls as
// left-aligned text does, while centred text is pinned to the left edge.
double TextField::textOrigin(const Rect& r, double textWidth) const {
    switch (alignment_) {
        case TextAlignment::Center:
            return r.x() + std::max(0.0, (r.width() - textWidth) / 2);
        case TextAlignment::Right:
            return textWidth > r.width() ? r.x() - scroll_ : r.maxX() - textWidth;
        case TextAlignment::Left:
            break;
    }
    return r.x() - scroll_;
}

Point TextField::caretPosition() const {
    Rect r = textRect(bounds());
    double w = gfx::defaultTextMetrics().measureLine(text_, font_).width;
    return {textOrigin(r, w) + xOfIndex(selection_.location), r.y()};
}

void TextField::layoutSubviews() {
    Rect b = bounds();
    // The right limit for the clear button; a right view, placed first, moves it inwards.
    double right = b.maxX() - (borderStyle_ == TextBorderStyle::None ? 0 : kBorderInset / 2);
    bool showRight = rightView_ && shows(rightViewMode_);
    if (showRight) {
        if (rightView_->superview() != this) addSubview(rightView_);
        Size s = rightView_->frame().size;
        rightView_->setFrame(Rect(b.maxX() - s.width, std::round(b.y() + (b.height() - s.height) / 2), s.width, s.height));
        right = rightView_->frame().x() - 2;
    } else if (rightView_ && rightView_->superview() == this) {
        rightView_->removeFromSuperview();
    }
    bool showClear = !text_.empty() && shows(clearButtonMode_);
    if (showClear && !clearButton_) {
        clearButton_ = Button::create(ButtonType::Custom);
        clearButton_->setImage(clearButtonImage(false), kControlStateNormal);
        clearButton_->setImage(clearButtonImage(true), kControlStateHighlighted);
        // A separate pressed image is supplied above, so the button need not alter the normal one.
        clearButton_->setAdjustsImageWhenHighlighted(false);
        // A strong pointer would make a cycle, with the field holding the button and the button
        // holding its handler.
        std::weak_ptr<View> weak = weak_from_this();
        clearButton_->addTarget(this, [weak](Control&, const Event*) {
            if (auto field = std::dynamic_pointer_cast<TextField>(weak.lock())) field->clearText();
        }, kControlEventTouchUpInside);
    }
    if (clearButton_) {
        if (showClear && clearButton_->superview() != this) addSubview(clearButton_);
        if (!showClear && clearButton_->superview() == this) clearButton_->removeFromSuperview();
        // The frame is 23 wide. In a bordered field 200 wide with no right view, right is 196.5
        // and the button spans 175.5 to 198.5, clear of the text, which ends at 170.
        clearButton_->setFrame(Rect(right - kClearSize - kClearGap / 2, std::round(b.y() + (b.height() - kClearSize) / 2),
                                    kClearSize + kClearGap, kClearSize));
    }
    // Keep the caret in sight in a long text.
    Rect r = textRect(b);
    double width = gfx::defaultTextMetrics().measureLine(text_, font_).width;
    if (!editing_ || width <= r.width() || alignment_ == TextAlignment::Center) {
        scroll_ = 0;
    } else {
        double caret = xOfIndex(selection_.location);
        // Scrolls just far enough, leaving 2 for the caret's own width. With 100 visible and the
        // caret at 150, scroll_ becomes 52 and the caret shows at 98.
        if (caret - scroll_ > r.width() - 2) scroll_ = caret - r.width() + 2;
        if (caret - scroll_ < 0) scroll_ = caret;
        // After a deletion the old scroll may be too large; a text 180 wide in 100 allows 82 at
        // most.
        scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, width - r.width() + 2));
    }
    setNeedsDisplay();
}

// ---------------------------------------------------------------- drawing

void TextField::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    // A background image takes the place of the border style altogether.
    if (!background_.isNull()) {
        ctx.drawImage(background_, b);
    } else {
        switch (borderStyle_) {
            case TextBorderStyle::RoundedRect: {
                // A stroke is centred on its path, so moving in by half keeps the 1-wide border
                // inside the bounds.
                Rect box = b.insetBy(0.5, 0.5);
                ctx.setFillColor(Color::whiteColor());
                ctx.addRoundedRect(box, 7);
                ctx.fillPath();
                ctx.save();
                ctx.beginPath();
                ctx.addRoundedRect(box, 7);
                ctx.clip();
                // A soft shadow inside the top edge.
                ctx.drawLinearGradient(Gradient::evenly({Color(0, 0, 0, 0.14), Color(0, 0, 0, 0)}), {0, box.y()},
                                       {0, box.y() + 4}, false, false);
                // Lifts the clip before the border is drawn, which would otherwise lose its outer
                // half.
                ctx.restore();
                ctx.setStrokeColor(Color::white(0.55));
                ctx.setLineWidth(1);
                ctx.addRoundedRect(box, 7);
                ctx.strokePath();
                break;
            }
            case TextBorderStyle::Bezel:
                ctx.setFillColor(Color::whiteColor());
                ctx.fillRect(b);
                ctx.setFillColor(Color::white(0.35));
                ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
                ctx.fillRect(Rect(b.x(), b.y(), 1, b.height()));
                ctx.setFillColor(Color::white(0.7));
                ctx.fillRect(Rect(b.x(), b.maxY() - 1, b.width(), 1));
                ctx.fillRect(Rect(b.maxX() - 1, b.y(), 1, b.height()));
                break;
            case TextBorderStyle::Line:
                ctx.setStrokeColor(Color::black());
                ctx.setLineWidth(1);
                ctx.strokeRect(b.insetBy(0.5, 0.5));
                break;
            case TextBorderStyle::None:
                break;
        }
    }

    Rect r = textRect(b);
    double lineHeight = std::ceil(gfx::defaultTextMetrics().fontMetrics(font_).lineHeight);
    double y = r.y();
    // Rounded fields centre their text whatever alignment is set. A height of 31 with a line of 18
    // puts it round(6.5) = 7 down.
    ContentVerticalAlignment v = borderStyle_ == TextBorderStyle::RoundedRect ? ContentVerticalAlignment::Center
                                                                              : contentVerticalAlignment();
    if (v == ContentVerticalAlignment::Center || v == ContentVerticalAlignment::Fill)
        y = r.y() + std::round((r.height() - lineHeight) / 2);
    else if (v == ContentVerticalAlignment::Bottom)
        y = r.maxY() - lineHeight;

    ctx.save();
    // Scrolled text starts left of the rect and may run past its right edge, so it must be cut to
    // the visible part.
    ctx.clipToRect(r);
    bool empty = text_.empty();
    const std::string& shown = empty ? placeholder_ : text_;
    double width = gfx::defaultTextMetrics().measureLine(shown, font_).width;
    // The placeholder is aligned here because scroll_ belongs to the real text.
    double x = empty ? (alignment_ == TextAlignment::Left     ? r.x()
                        : alignment_ == TextAlignment::Center ? r.x() + (r.width() - width) / 2
                                                              : r.maxX() - width)
                     : textOrigin(r, width);
    // Filled before the text is drawn, so that the characters lie on top of the highlight.
    if (editing_ && selection_.length > 0 && !empty) {
        double x0 = x + xOfIndex(selection_.location), x1 = x + xOfIndex(selection_.end());
        ctx.setFillColor(kSelection);
        ctx.fillRect(Rect(x0, y, x1 - x0, lineHeight));
    }
    ctx.setFillColor(empty ? kPlaceholder : textColor_);
    // During editing the whole text is drawn from its scrolled start and clipped; at rest, text
    // that is too wide is shortened at its tail.
    if (editing_ || width <= r.width())
        ctx.drawText(shown, Point(x, y), font_);
    else
        ctx.drawText(shown, Point(r.x(), y), r.width(), font_, LineBreakMode::TailTruncation);
    if (editing_ && caretOn_ && selection_.length == 0) {
        // With no text the caret follows the alignment instead of the placeholder's width; the 2
        // taken off at the right keeps it inside the clip.
        double cx = (empty ? (alignment_ == TextAlignment::Left     ? r.x()
                              : alignment_ == TextAlignment::Center ? r.midX()
                                                                    : r.maxX() - 2)
                           : x + xOfIndex(selection_.location));
        ctx.setFillColor(kCaret);
        ctx.fillRect(Rect(std::round(cx), y - 1, 2, lineHeight + 2));
    }
    ctx.restore();
}

// ---------------------------------------------------------------- touches

void TextField::touchesEnded(const TouchList& touches, const Event& event) {
    auto keep = weak_from_this().lock();
    // Read before the base class handles the end of the touch, which may reset both states.
    bool tracked = isTracking() || isHighlighted();
    Point p = touches.front()->locationInView(this);
    Control::touchesEnded(touches, event);
    if (!tracked || !isEnabled() || !bounds().contains(p)) return;
    if (!editing_) {
        // The first tap only starts editing, with the caret at the end rather than under the
        // finger.
        becomeFirstResponder();
        return;
    }
    // A tap while editing puts the caret there.
    Rect r = textRect(bounds());
    double width = gfx::defaultTextMetrics().measureLine(text_, font_).width;
    // Taking off the origin removes alignment and scroll, giving the distance from the text's
    // start that indexAtX expects.
    setSelectedRange({indexAtX(p.x - textOrigin(r, width)), 0});
    caretOn_ = true;
}

}  // namespace ui
