#include "ui/typing_note.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "graphics/text_layout.h"
#include "ui/control.h"
#include "ui/navigation_bar.h"

namespace ui {

namespace {

// Room around the words, so that they never touch the note's edges.
constexpr double kInsetX = 6;
constexpr double kInsetY = 4;

// Every shown control under `root` that takes taps, and every top bar
// (the title and the way back), but those of `skip` (the note itself) and
// of `pad` (its keys lie below the note anyway), as rectangles in `root`'s
// points.
void controlsUnder(const View& root, const View& view, const View* skip, const View* pad, std::vector<Rect>& out) {
    if (&view == skip || &view == pad || view.isHidden() || view.alpha() < 0.05 || !view.isUserInteractionEnabled())
        return;
    if (&view != &root && (dynamic_cast<const Control*>(&view) || dynamic_cast<const NavigationBar*>(&view))) {
        out.push_back(view.convertRect(view.bounds(), &root));
        return;
    }
    for (const auto& sub : view.subviews()) controlsUnder(root, *sub, skip, pad, out);
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() - 0.5 && b.minX() < a.maxX() - 0.5 && a.minY() < b.maxY() - 0.5 &&
           b.minY() < a.maxY() - 0.5;
}

}  // namespace

TypingNote::TypingNote() {
    // It takes no touches: what lies under it still works.
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::rgb255(120, 40, 0));
    setTextColor(Color::whiteColor());
    setFont(Font::boldSystem(12));
    setNumberOfLines(0);
    setLineBreakMode(LineBreakMode::WordWrap);
    setTextAlignment(TextAlignment::Center);
    setHidden(true);
}

void TypingNote::refuse(const std::string& reason, const std::string& goOn) {
    noting_ = false;
    reason_ = reason;
    show(goOn.empty() ? reason : reason + "\n" + goOn);
}

void TypingNote::note(const std::string& text) {
    if (isHolding()) return;
    noting_ = true;
    show(text);
}

void TypingNote::endNote() {
    if (!noting_) return;
    noting_ = false;
    setHidden(true);
}

void TypingNote::end() {
    noting_ = false;
    reason_.clear();
    setHidden(true);
}

Rect TypingNote::placeFor(const Rect& padFrame, const std::function<double(double)>& heightFor,
                          const std::vector<Rect>& keepClear) {
    const auto clear = [&](const Rect& frame) {
        return frame.minY() >= 0 &&
               std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& c) { return overlaps(frame, c); });
    };
    const double height = heightFor(padFrame.width());
    const Rect onThePad(padFrame.x(), padFrame.minY() - height, padFrame.width(), height);
    if (clear(onThePad)) return onThePad;
    // Raised: each rectangle it would lie on raises it above that one; one
    // is passed at most once, so this ends.
    Rect raised = onThePad;
    for (size_t moves = 0; moves <= keepClear.size() && raised.minY() >= 0; ++moves) {
        const auto hit = std::find_if(keepClear.begin(), keepClear.end(), [&](const Rect& c) { return overlaps(raised, c); });
        if (hit == keepClear.end()) break;
        raised = Rect(raised.x(), hit->minY() - height, raised.width(), height);
    }
    if (clear(raised)) return raised;
    // Narrowed: the widest stretch of the pad's top that the rectangles it
    // would lie on leave free, the note as tall as its words need there.
    std::vector<std::pair<double, double>> taken;
    for (const Rect& c : keepClear)
        if (overlaps(onThePad, c)) taken.emplace_back(c.minX(), c.maxX());
    std::sort(taken.begin(), taken.end());
    double from = padFrame.minX(), bestFrom = 0, bestWidth = 0;
    const auto stretch = [&](double to) {
        if (to - from > bestWidth) bestFrom = from, bestWidth = to - from;
    };
    for (const auto& [left, right] : taken) {
        stretch(std::min(left, padFrame.maxX()));
        from = std::max(from, right);
    }
    stretch(padFrame.maxX());
    if (bestWidth > 0) {
        const double narrowHeight = heightFor(bestWidth);
        const Rect narrowed(bestFrom, padFrame.minY() - narrowHeight, bestWidth, narrowHeight);
        if (clear(narrowed)) return narrowed;
    }
    return onThePad;
}

void TypingNote::placeAbove(View& pad, const View* typedInto) {
    pad_ = {std::static_pointer_cast<View>(pad.shared_from_this())};
    typedInto_ = typedInto ? typedInto->weak_from_this() : std::weak_ptr<const View>();
    View* parent = pad.superview() ? pad.superview() : &pad;
    if (superview() != parent) parent->addSubview(shared_from_this());
    place();
}

void TypingNote::placeAbove(const std::vector<std::shared_ptr<View>>& row) {
    if (row.empty() || !row.front() || !row.front()->superview()) return;
    pad_.assign(row.begin(), row.end());
    typedInto_.reset();
    if (superview() != row.front()->superview()) row.front()->superview()->addSubview(shared_from_this());
    place();
}

void TypingNote::place() {
    auto pad = pad_.empty() ? nullptr : pad_.front().lock();
    View* parent = superview();
    if (!pad || !parent) return;
    Rect padFrame = parent == pad.get() ? Rect(0, 0, pad->bounds().width(), 0) : pad->frame();
    for (const auto& weak : pad_)
        if (auto other = weak.lock(); other && other != pad && other->superview() == parent)
            padFrame = padFrame.unionWith(other->frame());
    // As tall as the words need at its width: every line of the reason and
    // of how to go on shows whole.
    const auto heightFor = [this](double width) {
        const gfx::TextBlock block = gfx::layoutText(gfx::defaultTextMetrics(), text().empty() ? " " : text(), font(),
                                                     Size(std::max(1.0, width - 2 * kInsetX), 0),
                                                     LineBreakMode::WordWrap);
        return std::ceil(block.lines.size() * block.lineHeight + 2 * kInsetY);
    };
    std::vector<Rect> keepClear;
    controlsUnder(*parent, *parent, this, pad.get(), keepClear);
    if (auto field = typedInto_.lock(); field && field->window() && !field->isHidden())
        keepClear.push_back(field->convertRect(field->bounds(), parent));
    setFrame(placeFor(padFrame, heightFor, keepClear));
    parent->bringSubviewToFront(this);
}

void TypingNote::show(const std::string& text) {
    setText(text);
    place();
    setHidden(false);
}

}  // namespace ui
