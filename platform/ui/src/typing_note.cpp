#include "ui/typing_note.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "foundation/utf8.h"
#include "graphics/text_layout.h"
#include "ui/navigation_bar.h"
#include "ui/scroll_view.h"

namespace ui {

namespace {

// Room around the words, so that they never touch the note's edges.
constexpr double kInsetX = 6;
constexpr double kInsetY = 4;

using Kept = TypingNote::Kept;

// The part of `r` inside `clip`; empty when they do not meet.
Rect clipped(const Rect& r, const std::optional<Rect>& clip) {
    if (!clip) return r;
    const double x0 = std::max(r.minX(), clip->minX()), y0 = std::max(r.minY(), clip->minY());
    const double x1 = std::min(r.maxX(), clip->maxX()), y1 = std::min(r.maxY(), clip->maxY());
    return Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
}

// What the note keeps clear of under `root` (TypingNote::Kept), as
// rectangles in `root`'s points; but not `skip` (the note itself) nor `pad`
// (its keys lie below the note anyway). `clip` is what the clipping
// ancestors below `root` leave in sight: a row scrolled out of a list is
// nothing to keep clear of.
void keptUnder(const View& root, View& view, const View* skip, const View* pad, Kept& out, bool inBar = false,
               std::optional<Rect> clip = std::nullopt) {
    if (&view == skip || &view == pad || view.isHidden() || view.alpha() < 0.05) return;
    const auto keep = [&](std::vector<Rect>& into, const Rect& r) {
        const Rect shown = clipped(r, clip);
        if (shown.width() > 0 && shown.height() > 0) into.push_back(shown);
    };
    if (&view != &root && IsCaption(view)) {
        // A caption shows whether or not it takes taps.
        auto& label = static_cast<Label&>(view);
        if (inBar) out.barTitles.push_back(&label);
        else keep(out.clear, label.convertRect(label.wordsFrame(), &root));
        return;
    }
    if (!view.isUserInteractionEnabled()) return;
    const Rect at = view.convertRect(view.bounds(), &root);
    if (&view != &root && view.actsAsControl()) {
        keep(out.clear, at);
        if (inBar) keep(out.barControls, at);
        return;
    }
    const bool bar = &view != &root && dynamic_cast<const NavigationBar*>(&view);
    if (bar) {
        keep(out.clear, at);
        keep(out.bars, at);
    }
    if (auto* list = dynamic_cast<ScrollView*>(&view); list && &view != &root && !inBar) {
        const bool inOne = std::any_of(out.scrolling.begin(), out.scrolling.end(),
                                       [&](const ScrollView* outer) { return view.isDescendantOf(outer); });
        if (!inOne) out.scrolling.push_back(list);
    }
    if (view.clipsToBounds()) clip = clipped(at, clip);
    for (const auto& sub : view.subviews()) keptUnder(root, *sub, skip, pad, out, inBar || bar, clip);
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
    giveBackRoom();
}

void TypingNote::end() {
    noting_ = false;
    reason_.clear();
    setHidden(true);
    giveBackTitles();
    giveBackRoom();
}

void TypingNote::giveBackTitles() {
    for (const auto& weak : hiddenTitles_)
        if (auto title = weak.lock()) title->setHidden(false);
    hiddenTitles_.clear();
}

void TypingNote::willMoveToWindow(Window* newWindow) {
    if (!newWindow) {
        giveBackTitles();
        giveBackRoom();
    }
    Label::willMoveToWindow(newWindow);
}

std::optional<Rect> TypingNote::placeFor(const Rect& padFrame, const std::function<WordsAt(double)>& wordsAt,
                                        const std::vector<Rect>& keepClear, const std::vector<Rect>& bars,
                                        const std::vector<Rect>& barControls) {
    const auto clear = [&](const Rect& frame) {
        return frame.minY() >= 0 &&
               std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& c) { return overlaps(frame, c); });
    };
    const double height = wordsAt(padFrame.width()).height;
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
    // would lie on leave free, the note as tall as its words need there,
    // as long as they still read there (a column of a word a line does not).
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
        const WordsAt narrow = wordsAt(bestWidth);
        const Rect narrowed(bestFrom, padFrame.minY() - narrow.height, bestWidth, narrow.height);
        if (narrow.readsWhole && clear(narrowed)) return narrowed;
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
        const WordsAt onBar = wordsAt(freeWidth);
        if (!onBar.readsWhole) continue;
        const Rect onTheBar(freeFrom, bar.minY(), freeWidth, onBar.height);
        const bool clearOfAllButBars = std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& c) {
            return std::find(bars.begin(), bars.end(), c) == bars.end() && overlaps(onTheBar, c);
        });
        if (clearOfAllButBars) return onTheBar;
    }
    return std::nullopt;
}

TypingNote::WordsAt TypingNote::WordsAtWidth(const std::string& text, const Font& font, double width) {
    const std::string& words = text.empty() ? std::string(" ") : text;
    const gfx::TextBlock block = gfx::layoutText(gfx::defaultTextMetrics(), words, font,
                                                 Size(std::max(1.0, width - 2 * kInsetX), 0), LineBreakMode::WordWrap);
    return WordsAt{std::ceil(block.lines.size() * block.lineHeight + 2 * kInsetY), ReadsWhole(block.lines, words)};
}

bool TypingNote::ReadsWhole(const std::vector<std::string>& lines, const std::string& text) {
    // Each line's place in its sentence: a sentence is a line of the text
    // (the reason, how to go on), which the layout breaks further.
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
        if (a == std::string::npos) continue;
        std::string words = line.substr(a, b - a + 1);
        size_t found = text.find(words, at);
        // A word the layout broke with a hyphen of its own.
        if (found == std::string::npos && words.back() == '-') found = text.find(words.erase(words.size() - 1), at);
        if (found == std::string::npos) continue;
        at = found + words.size();
        const size_t next = text.find_first_not_of(' ', at);
        const bool endsSentence = next == std::string::npos || text[next] == '\n';
        if (words.find(' ') == std::string::npos && !endsSentence) return false;
    }
    return true;
}

void TypingNote::placeAbove(View& pad, const View* typedInto, Label* yields) {
    pad_ = {std::static_pointer_cast<View>(pad.shared_from_this())};
    typedInto_ = typedInto ? typedInto->weak_from_this() : std::weak_ptr<const View>();
    title_.reset();
    yields_ = yields ? std::static_pointer_cast<Label>(yields->shared_from_this()) : std::weak_ptr<Label>();
    View* parent = pad.superview() ? pad.superview() : &pad;
    if (superview() != parent) parent->addSubview(shared_from_this());
    place();
}

void TypingNote::placeAbove(const std::vector<std::shared_ptr<View>>& row, Label* title) {
    if (row.empty() || !row.front() || !row.front()->superview()) return;
    pad_.assign(row.begin(), row.end());
    typedInto_.reset();
    title_ = title ? std::static_pointer_cast<Label>(title->shared_from_this()) : std::weak_ptr<Label>();
    yields_.reset();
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
        kept.scrolling.insert(kept.scrolling.end(), own.scrolling.begin(), own.scrolling.end());
    }
    return kept;
}

}  // namespace

void TypingNote::place() {
    auto pad = pad_.empty() ? nullptr : pad_.front().lock();
    View* parent = superview();
    if (!pad || !parent) return;
    // As tall as the words need at its width: every line of the reason and
    // of how to go on shows whole; and whether they read there.
    const auto wordsAt = [this](double width) { return WordsAtWidth(text(), font(), width); };
    giveBackTitles();
    giveBackRoom();
    // In the pad's parent, or, where the words reach past it or find no
    // place there, in the first ancestor that holds them whole: a tap lands
    // only on a view inside what holds it, and what the words lie over is
    // that ancestor's.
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
        kept = keptFor(*parent, *pad);
        std::optional<Rect> found = placeFor(padFrame, wordsAt, kept.clear, kept.bars, kept.barControls);
        const double height = wordsAt(padFrame.width()).height;
        const Rect onThePad(padFrame.x(), padFrame.minY() - height, padFrame.width(), height);
        // Where no place is clear, a list under the band above the pad ends
        // above it, as a list ends above a keyboard: its rows scroll; else
        // the label the page named gives the words its place.
        if (!found) found = makeRoom(*parent, *pad, onThePad, kept);
        if (!found) found = placeOfYielding(*parent, onThePad, kept, wordsAt);
        View* up = parent->superview();
        const bool top = !up || dynamic_cast<Window*>(up);
        if (found && (parent->bounds().contains(*found) || top)) {
            at = *found;
            break;
        }
        if (top) {
            // No clear place anywhere: just above the pad, over what lies
            // there (the tour finds such a page, which must give room).
            at = onThePad;
            break;
        }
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

Kept TypingNote::keptFor(View& parent, const View& pad) const {
    Kept kept = keptIn(parent, this, &pad);
    if (auto field = typedInto_.lock(); field && field->window() && !field->isHidden())
        kept.clear.push_back(field->convertRect(field->bounds(), &parent));
    if (auto title = title_.lock(); title && !title->isHidden() && title->superview() == &parent) {
        // The header the title stands in, the parent's width across, is
        // a top bar to the note: its controls stay clear, the title's
        // words are the note's to take.
        const Rect at = title->frame();
        const Rect header(parent.bounds().minX(), at.minY(), parent.bounds().width(), at.height());
        std::erase_if(kept.clear, [&](const Rect& r) { return at.contains(r); });
        for (const Rect& r : kept.clear)
            if (overlaps(header, r)) kept.barControls.push_back(r);
        kept.bars.push_back(header);
        kept.barTitles.push_back(title.get());
    }
    return kept;
}

std::optional<Rect> TypingNote::makeRoom(View& parent, const View& pad, const Rect& band, const Kept& kept) {
    if (band.minY() < 0 || band.height() <= 0) return std::nullopt;
    // The lists the band lies on that can end above it with some height left.
    for (ScrollView* list : kept.scrolling) {
        const Rect at = list->convertRect(list->bounds(), &parent);
        if (!overlaps(at, band) || at.minY() >= band.minY() - 1) continue;
        const Rect frame = list->frame();
        const Rect shorter(frame.x(), frame.y(), frame.width(), frame.height() - (at.maxY() - band.minY()));
        list->setFrame(shorter);
        list->layoutIfNeeded();
        room_.push_back({std::static_pointer_cast<View>(list->shared_from_this()), frame, shorter});
    }
    if (room_.empty()) return std::nullopt;
    const Kept now = keptFor(parent, pad);
    if (std::any_of(now.clear.begin(), now.clear.end(), [&](const Rect& c) { return overlaps(band, c); })) {
        giveBackRoom();
        return std::nullopt;
    }
    // The field typed into stays in sight in its list.
    if (auto field = typedInto_.lock())
        for (const Room& given : room_)
            if (auto* list = dynamic_cast<ScrollView*>(given.view.lock().get()); list && field->isDescendantOf(list))
                list->scrollRectToVisible(field->convertRect(field->bounds(), list), false);
    return band;
}

std::optional<Rect> TypingNote::placeOfYielding(View& parent, const Rect& onThePad, Kept& kept,
                                                const std::function<WordsAt(double)>& wordsAt) const {
    auto label = yields_.lock();
    if (!label || label->isHidden() || !label->isDescendantOf(&parent)) return std::nullopt;
    // The parent's width across from the label's top, clear of all but the
    // label's own words, and above the pad.
    const Rect at = label->convertRect(label->bounds(), &parent);
    const double width = parent.bounds().width();
    const Rect band(parent.bounds().minX(), at.minY(), width, wordsAt(width).height);
    const Rect words = label->convertRect(label->wordsFrame(), &parent);
    const bool clear = band.maxY() <= onThePad.maxY() + 0.5 &&
                       std::none_of(kept.clear.begin(), kept.clear.end(),
                                    [&](const Rect& c) { return c != words && overlaps(band, c); });
    if (!clear) return std::nullopt;
    kept.barTitles.push_back(label.get());  // hidden while the words show
    return band;
}

void TypingNote::giveBackRoom() {
    // A list the page laid out anew meanwhile keeps the page's frame.
    for (const Room& given : room_)
        if (auto view = given.view.lock(); view && view->frame() == given.given) view->setFrame(given.original);
    room_.clear();
}

void TypingNote::show(const std::string& text) {
    setText(text);
    place();
    setHidden(false);
}

}  // namespace ui
