#include "ui/typing_note.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "foundation/utf8.h"
#include "graphics/text_layout.h"
#include "ui/navigation_bar.h"

namespace ui {

namespace {

// Room around the words, so that they never touch the note's edges.
constexpr double kInsetX = 6;
constexpr double kInsetY = 4;

// What the note keeps clear of under `root`, as rectangles in `root`'s
// points: every shown control that takes taps, every caption (the words a
// label shows, as the words beside a box), and every top bar (the title and
// the way back); but not `skip` (the note itself) nor `pad` (its keys lie
// below the note anyway). Each top bar goes to `bars` too, its controls to
// `barControls` and its titles to `barTitles`: where nothing else is free,
// the note takes a bar's title's place beside its controls.
struct Kept {
    std::vector<Rect> clear, bars, barControls;
    std::vector<Label*> barTitles;
};

void keptUnder(const View& root, View& view, const View* skip, const View* pad, Kept& out, bool inBar = false) {
    if (&view == skip || &view == pad || view.isHidden() || view.alpha() < 0.05) return;
    if (&view != &root && IsCaption(view)) {
        // A caption shows whether or not it takes taps.
        auto& label = static_cast<Label&>(view);
        if (inBar) out.barTitles.push_back(&label);
        else out.clear.push_back(label.convertRect(label.wordsFrame(), &root));
        return;
    }
    if (!view.isUserInteractionEnabled()) return;
    const Rect at = view.convertRect(view.bounds(), &root);
    if (&view != &root && view.actsAsControl()) {
        out.clear.push_back(at);
        if (inBar) out.barControls.push_back(at);
        return;
    }
    const bool bar = &view != &root && dynamic_cast<const NavigationBar*>(&view);
    if (bar) {
        out.clear.push_back(at);
        out.bars.push_back(at);
    }
    for (const auto& sub : view.subviews()) keptUnder(root, *sub, skip, pad, out, inBar || bar);
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() - 0.5 && b.minX() < a.maxX() - 0.5 && a.minY() < b.maxY() - 0.5 &&
           b.minY() < a.maxY() - 0.5;
}

}  // namespace

bool IsCaption(const View& view) {
    const auto* label = dynamic_cast<const Label*>(&view);
    if (!label || dynamic_cast<const TypingNote*>(&view)) return false;
    // A letter, of any script: beyond ASCII every character but the signs
    // and blanks a number is written with (the minus, the times and division
    // signs, the spaces that group digits).
    static constexpr char32_t kNumberSigns[] = {U'\u2212', U'\u00D7', U'\u00F7', U'\u00B7', U'\u00A0', U'\u202F', U'\u2009'};
    const std::string& text = label->text();
    for (size_t at = 0; at < text.size();) {
        const char32_t c = foundation::decodeUtf8At(text, at);
        if (c < 0x80 ? std::isalpha(static_cast<int>(c)) != 0
                     : std::find(std::begin(kNumberSigns), std::end(kNumberSigns), c) == std::end(kNumberSigns))
            return true;
    }
    return false;
}

TypingNote::TypingNote() {
    // It takes the touches on it: a tap on the words never reaches what
    // lies under them (it lies over no control, but a tap aimed at its
    // edge must not press one).
    setUserInteractionEnabled(true);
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
    giveBackTitles();
}

void TypingNote::end() {
    noting_ = false;
    reason_.clear();
    setHidden(true);
    giveBackTitles();
}

void TypingNote::giveBackTitles() {
    for (const auto& weak : hiddenTitles_)
        if (auto title = weak.lock()) title->setHidden(false);
    hiddenTitles_.clear();
}

void TypingNote::willMoveToWindow(Window* newWindow) {
    if (!newWindow) giveBackTitles();
    Label::willMoveToWindow(newWindow);
}

Rect TypingNote::placeFor(const Rect& padFrame, const std::function<double(double)>& heightFor,
                          const std::vector<Rect>& keepClear, const std::vector<Rect>& bars,
                          const std::vector<Rect>& barControls) {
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
    // On a top bar's title: the widest stretch of the bar its controls (the
    // way back) leave free, from the bar's top down as far as the words
    // need, clear of everything but the bar itself.
    for (const Rect& bar : bars) {
        std::vector<std::pair<double, double>> held;
        for (const Rect& c : barControls)
            if (overlaps(bar, c)) held.emplace_back(c.minX(), c.maxX());
        std::sort(held.begin(), held.end());
        double start = bar.minX(), freeFrom = 0, freeWidth = 0;
        const auto free = [&](double to) {
            if (to - start > freeWidth) freeFrom = start, freeWidth = to - start;
        };
        for (const auto& [left, right] : held) {
            free(std::min(left, bar.maxX()));
            start = std::max(start, right);
        }
        free(bar.maxX());
        if (freeWidth <= 0) continue;
        const Rect onTheBar(freeFrom, bar.minY(), freeWidth, heightFor(freeWidth));
        const bool clearOfAllButBars = std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& c) {
            return std::find(bars.begin(), bars.end(), c) == bars.end() && overlaps(onTheBar, c);
        });
        if (clearOfAllButBars) return onTheBar;
    }
    return onThePad;
}

void TypingNote::placeAbove(View& pad, const View* typedInto) {
    pad_ = {std::static_pointer_cast<View>(pad.shared_from_this())};
    typedInto_ = typedInto ? typedInto->weak_from_this() : std::weak_ptr<const View>();
    title_.reset();
    View* parent = pad.superview() ? pad.superview() : &pad;
    if (superview() != parent) parent->addSubview(shared_from_this());
    place();
}

void TypingNote::placeAbove(const std::vector<std::shared_ptr<View>>& row, Label* title) {
    if (row.empty() || !row.front() || !row.front()->superview()) return;
    pad_.assign(row.begin(), row.end());
    typedInto_.reset();
    title_ = title ? std::static_pointer_cast<Label>(title->shared_from_this()) : std::weak_ptr<Label>();
    if (superview() != row.front()->superview()) row.front()->superview()->addSubview(shared_from_this());
    place();
}

namespace {

// What the note keeps clear of in `parent`. A panel the parent shows over
// others (the tip's tax dialog) hides what lies under it: that is nothing
// the note could cover.
Kept keptIn(View& parent, const View* note, const View* pad) {
    Kept kept;
    const auto& children = parent.subviews();
    for (size_t i = 0; i < children.size(); ++i) {
        Kept own;
        keptUnder(parent, *children[i], note, pad, own);
        const auto underAPanel = [&](const Rect& r) {
            for (size_t j = i + 1; j < children.size(); ++j) {
                const View& later = *children[j];
                if (&later != note && &later != pad && !later.isHidden() && later.isUserInteractionEnabled() &&
                    !later.subviews().empty() && later.frame().contains(r))
                    return true;
            }
            return false;
        };
        std::erase_if(own.clear, underAPanel);
        kept.clear.insert(kept.clear.end(), own.clear.begin(), own.clear.end());
        kept.bars.insert(kept.bars.end(), own.bars.begin(), own.bars.end());
        kept.barControls.insert(kept.barControls.end(), own.barControls.begin(), own.barControls.end());
        kept.barTitles.insert(kept.barTitles.end(), own.barTitles.begin(), own.barTitles.end());
    }
    return kept;
}

}  // namespace

void TypingNote::place() {
    auto pad = pad_.empty() ? nullptr : pad_.front().lock();
    View* parent = superview();
    if (!pad || !parent) return;
    // As tall as the words need at its width: every line of the reason and
    // of how to go on shows whole.
    const auto heightFor = [this](double width) {
        const gfx::TextBlock block = gfx::layoutText(gfx::defaultTextMetrics(), text().empty() ? " " : text(), font(),
                                                     Size(std::max(1.0, width - 2 * kInsetX), 0),
                                                     LineBreakMode::WordWrap);
        return std::ceil(block.lines.size() * block.lineHeight + 2 * kInsetY);
    };
    giveBackTitles();
    // In the pad's parent, or, where the words reach past it, in the first
    // ancestor that holds them whole: a tap lands only on a view inside
    // what holds it, and what the words lie over is that ancestor's.
    Kept kept;
    Rect at;
    for (;;) {
        Rect padFrame = parent == pad.get() ? Rect(0, 0, pad->bounds().width(), 0)
                                            : pad->convertRect(pad->bounds(), parent);
        for (const auto& weak : pad_)
            if (auto other = weak.lock(); other && other != pad && other->superview())
                padFrame = padFrame.unionWith(other->convertRect(other->bounds(), parent));
        // No wider than what holds it: a pad a few points past the screen's
        // edge (the data editor's) leaves its words on the screen.
        const double left = std::max(padFrame.minX(), parent->bounds().minX());
        const double right = std::min(padFrame.maxX(), parent->bounds().maxX());
        if (right > left) padFrame = Rect(left, padFrame.y(), right - left, padFrame.height());
        kept = keptIn(*parent, this, pad.get());
        if (auto field = typedInto_.lock(); field && field->window() && !field->isHidden())
            kept.clear.push_back(field->convertRect(field->bounds(), parent));
        if (auto title = title_.lock(); title && title->superview() == parent && !title->isHidden()) {
            // The header the title stands in, the parent's width across, is
            // a top bar to the note: its controls stay clear, the title's
            // words are the note's to take.
            const Rect at = title->frame();
            const Rect header(parent->bounds().minX(), at.minY(), parent->bounds().width(), at.height());
            std::erase_if(kept.clear, [&](const Rect& r) { return at.contains(r); });
            for (const Rect& r : kept.clear)
                if (overlaps(header, r)) kept.barControls.push_back(r);
            kept.bars.push_back(header);
            kept.barTitles.push_back(title.get());
        }
        at = placeFor(padFrame, heightFor, kept.clear, kept.bars, kept.barControls);
        View* up = parent->superview();
        if (parent->bounds().contains(at) || !up || dynamic_cast<Window*>(up)) break;
        parent = up;
    }
    if (superview() != parent) parent->addSubview(shared_from_this());
    setFrame(at);
    // On a bar the words take its title's place while they show.
    for (Label* title : kept.barTitles)
        if (overlaps(title->convertRect(title->bounds(), parent), at)) {
            title->setHidden(true);
            hiddenTitles_.push_back(std::static_pointer_cast<View>(title->shared_from_this()));
        }
    parent->bringSubviewToFront(this);
}

void TypingNote::show(const std::string& text) {
    setText(text);
    place();
    setHidden(false);
}

}  // namespace ui
