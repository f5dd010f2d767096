/*
 * Shows and edits a wrapped, scrolling text. The text is UTF-8, while selections and line ranges
 * count characters; each laid-out line also stores its byte range, so slicing it needs no walk
 * from the start. User edits pass through one method that asks the delegate, changes the text,
 * lays it out again and reports the change; a second path changes the text silently and wraps only
 * the touched paragraphs. Caret, hit testing and drawing all read the same lines, which must match
 * the text by then.
 */
#include "ui/text_view.h"

#include <algorithm>
#include <cmath>

#include "foundation/notification_center.h"
#include "graphics/text_metrics.h"
#include "text_editing.h"
#include "ui/keyboard.h"
#include "ui/pasteboard.h"
#include "ui/window.h"

namespace ui {

namespace {
constexpr double kCaretBlink = 0.5;
const Color kViewCaret = Color::rgb255(66, 107, 242);
const Color kViewSelection = Color::rgb255(180, 205, 242);
}  // namespace

// The laid-out text. It covers only the visible part of the content (its
// bounds are content coordinates), so a text of many thousand lines costs a
// picture the size of the view, not of the whole text.
class TextView::TextContent : public View {
public:
    explicit TextContent(TextView& owner) : owner_(owner) {
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    void draw(gfx::Context& ctx, const Rect& dirty) override {
        if (!superview()) return;  // the text view went away
        owner_.drawContent(ctx, dirty);
    }

private:
    // A bare reference: the text view holds this view by shared pointer, so this view can outlive
    // it, hence the superview check in draw.
    TextView& owner_;
};

TextView::TextView(const Rect& frame) : ScrollView(frame), wrapCache_(std::make_unique<text_editing::WrapCache>()) {
    setBackgroundColor(Color::whiteColor());
    setAlwaysBounceVertical(true);
    content_ = std::make_shared<TextContent>(*this);
    addSubview(content_);
    relayout();
}

// The blink callback holds a bare this, so it has to stop with the view.
TextView::~TextView() { stopBlinking(); }

void TextView::setDelegate(TextViewDelegate* delegate) {
    textDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// ---------------------------------------------------------------- properties

void TextView::setText(std::string text) {
    text_ = std::move(text);
    // The length is counted from text_ itself, since lines_ describes the old text until relayout.
    selection_ = {gfx::utf8Length(text_), 0};
    relayout();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    // The cached paragraphs were wrapped in the old font.
    wrapCache_->paragraphs.clear();
    relayout();
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    content_->setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    // Alignment only shifts lines sideways, and lineLeft works that out while drawing, so nothing
    // is wrapped again.
    content_->setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && isFirstResponder()) resignFirstResponder();
}

// The laid-out lines end where the text does (replaceText keeps them so):
// the caret and the selection ask at every key, and a long text would be
// counted again each time.
size_t TextView::length() const { return lines_.empty() ? gfx::utf8Length(text_) : lines_.back().end; }

// Does not tell the delegate; keyDown, touchesEnded and selectAll do that themselves.
void TextView::setSelectedRange(TextRange range) {
    selection_ = text_editing::clamp(range, length());
    content_->setNeedsDisplay();
}

// ---------------------------------------------------------------- layout

double TextView::lineHeight() const { return std::ceil(gfx::defaultTextMetrics().fontMetrics(font_).lineHeight); }

void TextView::relayout() {
    Rect b = bounds();
    double width = std::max(1.0, b.width() - 2 * kPadding);
    std::vector<text_editing::Line> wrapped =
        text_editing::wrap(gfx::defaultTextMetrics(), text_, font_, width, wrapCache_.get());
    lines_.clear();
    lines_.reserve(wrapped.size());
    // One walk through the text gives every line its bytes (the lines come
    // in order).
    size_t character = 0, byte = 0;
    // Walks on from the last answer, so indices must never decrease between calls. In "aé", a
    // newline and "b", the second line starts at character 3 but byte 4, as é takes two bytes.
    auto byteOf = [&](size_t index) {
        while (character < index && byte < text_.size()) {
            ++byte;
            while (byte < text_.size() && (static_cast<unsigned char>(text_[byte]) & 0xC0) == 0x80) ++byte;
            ++character;
        }
        return byte;
    };
    for (auto& l : wrapped) {
        const size_t startByte = byteOf(l.start);
        lines_.push_back({l.start, l.end, startByte, byteOf(l.end)});
    }
    double height = std::max(b.height(), std::ceil(lines_.size() * lineHeight() + 2 * kPadding));
    setContentSize({b.width(), height});
    placeContent();
    content_->setNeedsDisplay();
}

// The frame follows the scroll offset, and equal bounds let drawing use content coordinates
// unchanged: scrolled to 300 in a view 200 high, both cover y from 300 to 500.
void TextView::placeContent() {
    const Rect b = bounds();
    const Rect visible(0, b.y(), b.width(), b.height());
    if (content_->frame() == visible && content_->bounds() == visible) return;
    content_->setFrame(visible);
    content_->setBounds(visible);
    content_->setNeedsDisplay();
}

void TextView::contentOffsetDidChange() {
    ScrollView::contentOffsetDidChange();
    placeContent();
}

void TextView::boundsSizeDidChange(Size oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    // A new width changes the wrapping, and a view taller than its content needs a larger content
    // size; otherwise moving the visible part is enough.
    if (oldSize.width != bounds().width() || contentSize().height < bounds().height()) relayout();
    else placeContent();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (content_->frame().width() != bounds().width()) relayout();
}

std::string_view TextView::lineText(const LineInfo& l, size_t to) const {
    to = std::clamp(to, l.start, l.end);
    // Lines are laid out again after every change of the text; the clamp
    // only guards a stale line from reading past the end.
    const size_t from = std::min(l.startByte, text_.size());
    const std::string_view line(text_.data() + from, std::min(l.endByte, text_.size()) - from);
    return line.substr(0, gfx::utf8Offset(line, to - l.start));
}

size_t TextView::lineContaining(size_t index) const {
    // The last line that starts at or before the index.
    auto after = std::upper_bound(lines_.begin(), lines_.end(), index,
                                  [](size_t i, const LineInfo& l) { return i < l.start; });
    return after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin()) - 1;
}

// Neither asks nor tells the delegate, and spares wrapping the rest of a long text. The selection
// is only clamped, not moved along with the text.
void TextView::replaceText(TextRange range, std::string_view replacement) {
    // With nothing laid out to build on, the whole text is set anew. setText sends the caret to
    // the end, so the old selection is put back.
    if (lines_.empty() || text_.empty()) {
        std::string text = text_;
        text_editing::replace(text, text_editing::clamp(range, length()), std::string(replacement));
        const TextRange kept = selection_;
        setText(std::move(text));
        selection_ = text_editing::clamp(kept, length());
        return;
    }
    const size_t total = lines_.back().end;
    range = text_editing::clamp(range, total);
    // The paragraphs the change touches: from the start of the one holding
    // the range's start to the end of the one holding its end.
    size_t first = lineContaining(range.location);
    while (first > 0 && text_[lines_[first].startByte - 1] != '\n') --first;
    // A change can shift the breaks through the rest of its paragraph, so the span runs on until a
    // line ends at a newline or at the end of the text.
    size_t last = lineContaining(range.end());
    while (last + 1 < lines_.size() && lines_[last].endByte < text_.size() && text_[lines_[last].endByte] != '\n')
        ++last;
    const size_t spanStart = lines_[first].startByte, spanEnd = lines_[last].endByte;
    const size_t fromByte = lines_[first].startByte +
                            gfx::utf8Offset(std::string_view(text_).substr(spanStart), range.location - lines_[first].start);
    const size_t toByte =
        fromByte + gfx::utf8Offset(std::string_view(text_).substr(fromByte), range.length);
    text_.replace(fromByte, toByte - fromByte, replacement);
    // Bytes and characters shift by different amounts: replacing "é" with "abc" adds one byte (3 -
    // 2) but two characters (3 - 1). Signed, because a change can also shorten the text.
    const long byteDelta = static_cast<long>(replacement.size()) - static_cast<long>(toByte - fromByte);
    const long charDelta = static_cast<long>(gfx::utf8Length(replacement)) - static_cast<long>(range.length);
    // Lay out the span again and put its lines in place of the old ones.
    const std::string span = text_.substr(spanStart, static_cast<size_t>(static_cast<long>(spanEnd) + byteDelta) - spanStart);
    const double width = std::max(1.0, bounds().width() - 2 * kPadding);
    const std::vector<text_editing::Line> wrapped =
        text_editing::wrap(gfx::defaultTextMetrics(), span, font_, width, nullptr);
    std::vector<LineInfo> fresh;
    fresh.reserve(wrapped.size());
    // wrap counts from the start of the span; base and spanStart turn its characters and bytes
    // into positions in the whole text.
    const size_t base = lines_[first].start;
    size_t character = 0, byte = 0;
    auto byteOf = [&](size_t index) {
        while (character < index && byte < span.size()) {
            ++byte;
            while (byte < span.size() && (static_cast<unsigned char>(span[byte]) & 0xC0) == 0x80) ++byte;
            ++character;
        }
        return byte;
    };
    for (const auto& l : wrapped) {
        const size_t startByte = byteOf(l.start);
        fresh.push_back({base + l.start, base + l.end, spanStart + startByte, spanStart + byteOf(l.end)});
    }
    // Lines after the span keep their breaks and only slide. This goes before the erase, while
    // last still fits the old numbering.
    for (size_t i = last + 1; i < lines_.size(); ++i) {
        LineInfo& l = lines_[i];
        l.start = static_cast<size_t>(static_cast<long>(l.start) + charDelta);
        l.end = static_cast<size_t>(static_cast<long>(l.end) + charDelta);
        l.startByte = static_cast<size_t>(static_cast<long>(l.startByte) + byteDelta);
        l.endByte = static_cast<size_t>(static_cast<long>(l.endByte) + byteDelta);
    }
    lines_.erase(lines_.begin() + static_cast<long>(first), lines_.begin() + static_cast<long>(last) + 1);
    lines_.insert(lines_.begin() + static_cast<long>(first), fresh.begin(), fresh.end());
    selection_ = text_editing::clamp(selection_, lines_.back().end);
    const Rect b = bounds();
    setContentSize({b.width(), std::max(b.height(), std::ceil(lines_.size() * lineHeight() + 2 * kPadding))});
    placeContent();
    content_->setNeedsDisplay();
}

double TextView::xOf(size_t line, size_t index) const {
    return gfx::defaultTextMetrics().measureLine(lineText(lines_[line], index), font_).width;
}

double TextView::lineLeft(size_t line) const {
    double width = bounds().width() - 2 * kPadding;
    double w = xOf(line, lines_[line].end);
    switch (alignment_) {
        case TextAlignment::Center:
            return kPadding + std::max(0.0, (width - w) / 2);
        case TextAlignment::Right:
            return kPadding + std::max(0.0, width - w);
        case TextAlignment::Left:
            break;
    }
    return kPadding;
}

Rect TextView::caretRect() const {
    size_t line = text_editing::lineOf(lines_, selection_.location);
    double x = lineLeft(line) + xOf(line, selection_.location);
    return Rect(std::round(x), kPadding + line * lineHeight(), 2, lineHeight());
}

// Points above or below the text fall on the first or last line, so at least one line must be laid
// out. Within a line the nearest character boundary wins: with boundaries at 0, 10 and 20, x = 4
// gives the line's start (4 < 5) and x = 12 the next index (12 < 15).
size_t TextView::indexAt(Point p) const {
    double lh = lineHeight();
    long line = static_cast<long>(std::floor((p.y - kPadding) / lh));
    line = std::clamp(line, 0L, static_cast<long>(lines_.size()) - 1);
    const LineInfo& l = lines_[line];
    double x = p.x - lineLeft(line);
    double previous = 0;
    for (size_t i = l.start + 1; i <= l.end; ++i) {
        double w = xOf(line, i);
        if (x < (previous + w) / 2) return i - 1;
        previous = w;
    }
    return l.end;
}

void TextView::scrollRangeToVisible(TextRange range) {
    // caretRect reads selection_, so the range's start stands in for it briefly. Only that start
    // is brought into view, not the range's end.
    TextRange saved = selection_;
    selection_ = text_editing::clamp({range.location, 0}, length());
    Rect caret = caretRect();
    selection_ = saved;
    scrollRectToVisible(caret.insetBy(0, -kPadding / 2), false);
}

// ---------------------------------------------------------------- drawing

void TextView::drawContent(gfx::Context& ctx, const Rect& dirty) {
    double lh = lineHeight();
    size_t first = static_cast<size_t>(std::max(0.0, std::floor((dirty.y() - kPadding) / lh)));
    size_t last = static_cast<size_t>(std::max(0.0, std::ceil((dirty.maxY() - kPadding) / lh)));
    for (size_t i = first; i < lines_.size() && i <= last; ++i) {
        const LineInfo& l = lines_[i];
        double y = kPadding + i * lh;
        double left = lineLeft(i);
        if (editing_ && selection_.length > 0) {
            size_t a = std::max(l.start, selection_.location), b = std::min(l.end, selection_.end());
            bool runsOn = selection_.end() > l.end && i + 1 < lines_.size();
            if (a < b || (a == b && runsOn && a >= l.start && selection_.location <= l.end)) {
                double x0 = left + xOf(i, a), x1 = left + xOf(i, b) + (runsOn ? 4 : 0);
                ctx.setFillColor(kViewSelection);
                ctx.fillRect(Rect(x0, y, x1 - x0, lh));
            }
        }
        ctx.setFillColor(textColor_);
        ctx.drawText(lineText(l, l.end), Point(left, y), font_);
    }
    if (editing_ && caretOn_ && selection_.length == 0) {
        ctx.setFillColor(kViewCaret);
        ctx.fillRect(caretRect());
    }
}

// ---------------------------------------------------------------- editing

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!editable_ || !window()) return false;
    // A delegate callback may drop the last outside reference to this view; this one keeps it
    // alive until the method returns.
    auto keep = weak_from_this().lock();
    if (textDelegate_ && !textDelegate_->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    editing_ = true;
    Keyboard::inputDidBegin(*this, *this);
    startBlinking();
    content_->setNeedsDisplay();
    if (textDelegate_) textDelegate_->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return ScrollView::resignFirstResponder();
    auto keep = weak_from_this().lock();
    if (textDelegate_ && !textDelegate_->textViewShouldEndEditing(*this)) return false;
    if (!ScrollView::resignFirstResponder()) return false;
    endEditing();
    return true;
}

void TextView::endEditing() {
    // resignFirstResponder and willMoveToWindow can both get here for one session; the flag makes
    // the second call do nothing, so the delegate hears of the end once.
    if (!editing_) return;
    editing_ = false;
    stopBlinking();
    Keyboard::inputDidEnd(*this);
    content_->setNeedsDisplay();
    if (textDelegate_) textDelegate_->textViewDidEndEditing(*this);
}

void TextView::willMoveToWindow(Window* newWindow) {
    ScrollView::willMoveToWindow(newWindow);
    if (!newWindow && editing_) {
        // This may already end editing through resignFirstResponder; if the delegate refuses
        // there, the call below ends it anyway.
        if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
        endEditing();
    }
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    if (!editable_) return false;
    range = text_editing::clamp(range, length());
    auto keep = weak_from_this().lock();
    if (textDelegate_ && !textDelegate_->shouldChangeTextInRange(*this, range, replacement)) return false;
    text_editing::replace(text_, range, replacement);
    // The caret lands after the new text: replacing characters 2 to 5 with "abcd" puts it at 6.
    // relayout has to come before caretRect, which looks the position up in the new lines.
    selection_ = {range.location + gfx::utf8Length(replacement), 0};
    caretOn_ = true;
    relayout();
    scrollRectToVisible(caretRect().insetBy(0, -kPadding / 2), false);
    if (editing_) Keyboard::inputDidChange(*this, *this);
    if (textDelegate_) {
        textDelegate_->textViewDidChange(*this);
        textDelegate_->textViewDidChangeSelection(*this);
    }
    foundation::NotificationCenter::defaultCenter().post(UITextViewTextDidChangeNotification, this);
    return true;
}

void TextView::insertText(std::string_view text) {
    if (text.empty()) return;
    replace(selection_, std::string(text));
}

void TextView::deleteBackward() {
    if (auto gone = text_editing::backwardDeletion(selection_)) replace(*gone, "");
}

// Keeps the caret's x and aims at the middle of the target line, so that indexAt cannot slip to a
// neighbour. The x comes from the caret's present place each time; no earlier column is
// remembered.
void TextView::moveVertically(int delta) {
    size_t line = text_editing::lineOf(lines_, selection_.location);
    long target = static_cast<long>(line) + delta;
    if (target < 0) {
        setSelectedRange({0, 0});
        return;
    }
    if (target >= static_cast<long>(lines_.size())) {
        setSelectedRange({length(), 0});
        return;
    }
    double x = lineLeft(line) + xOf(line, selection_.location);
    setSelectedRange({indexAt(Point(x, kPadding + (target + 0.5) * lineHeight())), 0});
}

bool TextView::keyDown(const KeyPress& key) {
    if (!editing_) return ScrollView::keyDown(key);
    // Up and Down have already set the selection; they pass it again for the scrolling and the
    // delegate call.
    auto moved = [&](TextRange r) {
        setSelectedRange(r);
        caretOn_ = true;
        scrollRectToVisible(caretRect(), false);
        if (textDelegate_) textDelegate_->textViewDidChangeSelection(*this);
        return true;
    };
    switch (key.key) {
        case Key::Return:
            insertText("\n");
            return true;
        case Key::Left:
            return moved(text_editing::caretLeft(selection_));
        case Key::Right:
            return moved(text_editing::caretRight(selection_, length()));
        case Key::Up:
            moveVertically(-1);
            return moved(selection_);
        case Key::Down:
            moveVertically(1);
            return moved(selection_);
        case Key::Home:
            return moved({0, 0});
        case Key::End:
            return moved({length(), 0});
        case Key::Delete:
            if (auto gone = text_editing::forwardDeletion(selection_, length())) replace(*gone, "");
            return true;
        default:
            return text_editing::editMenuKey(*this, key.key) || ScrollView::keyDown(key);
    }
}

void TextView::copy() { text_editing::copySelection(text_, selection_); }

void TextView::cut() {
    if (selection_.length == 0 || !editable_) return;
    // The copy comes first, since replace collapses the selection. If the delegate refuses the
    // removal, the pasteboard still has the copy.
    copy();
    replace(selection_, "");
}

void TextView::paste() {
    std::optional<std::string> text = Pasteboard::general().string();
    if (!text) return;
    replace(selection_, *text);
}

void TextView::selectAll() {
    setSelectedRange({0, length()});
    if (textDelegate_) textDelegate_->textViewDidChangeSelection(*this);
}

// ---------------------------------------------------------------- caret and touches

void TextView::startBlinking() {
    stopBlinking();
    blink_ = text_editing::startCaretBlink(weak_from_this(), caretOn_, kCaretBlink,
                                           [this] { content_->setNeedsDisplayInRect(caretRect().insetBy(-1, -1)); });
}

void TextView::stopBlinking() { text_editing::stopCaretBlink(blink_, caretOn_); }

void TextView::touchesEnded(const TouchList& touches, const Event& event) {
    auto keep = weak_from_this().lock();
    // Read before the scroll view and the start of editing, as either may move the content. The
    // content view's own coordinates are those indexAt expects.
    Point p = touches.front()->locationInView(content_.get());
    ScrollView::touchesEnded(touches, event);
    if (!editable_) return;
    if (!editing_ && !becomeFirstResponder()) return;
    setSelectedRange({indexAt(p), 0});
    caretOn_ = true;
    if (textDelegate_) textDelegate_->textViewDidChangeSelection(*this);
}

}  // namespace ui
