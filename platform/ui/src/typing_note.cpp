#include "ui/typing_note.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "graphics/text_layout.h"
#include "ui/control.h"

namespace ui {

namespace {

// Room around the words, so that they never touch the note's edges.
constexpr double kInsetX = 6;
constexpr double kInsetY = 4;

// Every shown control under `root` that takes taps, but those of `skip`
// (the note itself) and of `pad` (its keys lie below the note anyway), as
// rectangles in `root`'s points.
void controlsUnder(const View& root, const View& view, const View* skip, const View* pad, std::vector<Rect>& out) {
    if (&view == skip || &view == pad || view.isHidden() || view.alpha() < 0.05 || !view.isUserInteractionEnabled())
        return;
    if (&view != &root && dynamic_cast<const Control*>(&view)) {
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

Rect TypingNote::placeFor(const Rect& padFrame, double height, const std::vector<Rect>& controls) {
    Rect frame(padFrame.x(), padFrame.minY() - height, padFrame.width(), height);
    // Each control it would lie on raises it above that control; a control
    // is passed at most once, so this ends.
    for (size_t moves = 0; moves <= controls.size(); ++moves) {
        const auto hit = std::find_if(controls.begin(), controls.end(), [&](const Rect& c) { return overlaps(frame, c); });
        if (hit == controls.end()) break;
        frame = Rect(frame.x(), hit->minY() - height, frame.width(), height);
    }
    if (frame.minY() < 0) frame = Rect(frame.x(), 0, frame.width(), height);
    return frame;
}

void TypingNote::placeAbove(View& pad) {
    pad_ = std::static_pointer_cast<View>(pad.shared_from_this());
    View* parent = pad.superview() ? pad.superview() : &pad;
    if (superview() != parent) parent->addSubview(shared_from_this());
    place();
}

void TypingNote::place() {
    auto pad = pad_.lock();
    View* parent = superview();
    if (!pad || !parent) return;
    const Rect padFrame = parent == pad.get() ? Rect(0, 0, pad->bounds().width(), 0) : pad->frame();
    // As tall as the words need at the pad's width: every line of the
    // reason and of how to go on shows whole.
    const gfx::TextBlock block = gfx::layoutText(gfx::defaultTextMetrics(), text().empty() ? " " : text(), font(),
                                                 Size(std::max(1.0, padFrame.width() - 2 * kInsetX), 0),
                                                 LineBreakMode::WordWrap);
    const double height = std::ceil(block.lines.size() * block.lineHeight + 2 * kInsetY);
    std::vector<Rect> controls;
    controlsUnder(*parent, *parent, this, pad.get(), controls);
    setFrame(placeFor(padFrame, height, controls));
    parent->bringSubviewToFront(this);
}

void TypingNote::show(const std::string& text) {
    setText(text);
    place();
    setHidden(false);
}

}  // namespace ui
