// The line over a pad that says why a typed key was not taken. A refusal
// holds back the keys typed after it until the user takes it back
// (Backspace), clears (Escape) or taps the pad, so that what follows a
// refused key is never read as if it had not been typed; a note says why a
// key that was taken changed nothing, and holds nothing back.
//
//   auto line = std::make_shared<ui::TypingNote>();
//   line->placeAbove(*pad);
//   line->refuse("\u201Cs\u201D is no key of this page", "Backspace takes it back");
//   if (line->isHolding()) ...;   // the next typed key is refused too
//   line->end();                   // Backspace, Escape, a tap
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/label.h"

namespace ui {

class ScrollView;

// A caption: a label whose words have a letter in them (the words beside a
// box, a row's name, a screen's title). A note keeps clear of captions; a
// label of figures alone shows a value, which a note may cover for a while.
bool IsCaption(const View& view);

class TypingNote : public Label {
public:
    TypingNote();

    // Shows `reason` with `goOn` (how to go on) under it; later keys are held.
    void refuse(const std::string& reason, const std::string& goOn);
    // Shows `text` until the next key; nothing is held.
    void note(const std::string& text);
    bool isHolding() const { return !reason_.empty(); }
    bool isNoting() const { return noting_; }
    const std::string& reason() const { return reason_; }
    // A note goes (a refusal stays).
    void endNote();
    // Whatever shows goes, and the held keys are let go.
    void end();
    // Laid just above `pad`, in front of what its parent shows there, as
    // tall as its words need and clear of every control that takes taps, of
    // every caption and of the top bar (the way back): the keys stay
    // pressable while it shows (a tap on the pad is one way to go on).
    // `typedInto`, when given, is the field the keys type into, which it
    // leaves in sight too. `yields`, when given, is a label of the page
    // whose place the words may take where nothing else is free, as they
    // take a top bar's title's (a page's answer on a page too full for
    // both). Placed again each time it shows, as its words change.
    void placeAbove(View& pad, const View* typedInto = nullptr, Label* yields = nullptr);
    // Laid above the row these views of one parent make (a page's tab
    // buttons, where it has no pad), as above a pad. `title`, when given, is
    // the page's title in a header of its own (no top bar): where nothing
    // else is free, the words take its place beside the header's controls,
    // as they take a top bar's title's.
    void placeAbove(const std::vector<std::shared_ptr<View>>& row, Label* title = nullptr);

    // What the words need at a width: their height, and whether they read
    // there (see ReadsWhole).
    struct WordsAt {
        double height = 0;
        bool readsWhole = true;
    };
    // The frame in `parent` that the note takes above `padFrame`, clear of
    // `keepClear` (in the parent's points): its bottom on the pad's top
    // when that is clear; else raised over what it would cover, as long as
    // it stays in the parent; else narrowed, beside what it would cover, to
    // the widest clear part of the pad's top, where its words still read;
    // else on a top bar's title, beside the bar's controls (`bars` and
    // `barControls` are among `keepClear` too), where they read. None when
    // no clear place is left: the page then gives the note room (place()).
    static std::optional<Rect> placeFor(const Rect& padFrame, const std::function<WordsAt(double width)>& wordsAt,
                                        const std::vector<Rect>& keepClear, const std::vector<Rect>& bars = {},
                                        const std::vector<Rect>& barControls = {});
    // `text` in `font` set `width` wide, with the room a note leaves around
    // its words (a panel's refusal line too).
    static WordsAt WordsAtWidth(const std::string& text, const Font& font, double width);
    // Do the lines `text` was laid out in read: no word stands alone on a
    // line before its sentence ends (a sentence is a line of the text). A
    // column a word or two wide reads a word a line.
    static bool ReadsWhole(const std::vector<std::string>& lines, const std::string& text);

    // Touches on the note end there.
    void touchesBegan(const TouchList&, const Event&) override {}
    void touchesMoved(const TouchList&, const Event&) override {}
    void touchesEnded(const TouchList&, const Event&) override {}
    void touchesCancelled(const TouchList&, const Event&) override {}

    // The dump names it by its class; its words are its label.
    std::string accessibilityLabel() const override { return text(); }

    void willMoveToWindow(Window* newWindow) override;

    // What the note keeps clear of in a parent, in its points: every shown
    // control that takes taps, every caption's words, every top bar (the
    // title and the way back), the field typed into; each top bar goes to
    // `bars` too, its controls to `barControls` and its titles to
    // `barTitles` (where nothing else is free, the note takes a bar's
    // title's place beside its controls); and the outermost lists and other
    // scrolling views, which may end above the note where no place is clear.
    struct Kept {
        std::vector<Rect> clear, bars, barControls;
        std::vector<Label*> barTitles;
        std::vector<ScrollView*> scrolling;
    };

private:
    Kept keptFor(View& parent, const View& pad) const;
    // The band just above the pad, the lists under it ending above it; none
    // when that leaves it over something still. The lists get their frames
    // back when the note goes or is placed again.
    std::optional<Rect> makeRoom(View& parent, const View& pad, const Rect& band, const Kept& kept);
    void giveBackRoom();
    // The place of the label the page named (`yields`), the parent's width
    // across from its top, where that is clear of all but its words; the
    // label then goes among `kept.barTitles`, hidden while the words show.
    std::optional<Rect> placeOfYielding(View& parent, const Rect& onThePad, Kept& kept,
                                        const std::function<WordsAt(double)>& wordsAt) const;
    struct Room {
        std::weak_ptr<View> view;
        Rect original, given;
    };
    std::vector<Room> room_;

    void show(const std::string& text);
    void place();
    // The bar titles whose place the words took show again.
    void giveBackTitles();
    std::vector<std::weak_ptr<View>> hiddenTitles_;

    // The pad, or the views of the row, it lies above.
    std::vector<std::weak_ptr<View>> pad_;
    std::weak_ptr<const View> typedInto_;
    std::weak_ptr<Label> title_;
    std::weak_ptr<Label> yields_;

    std::string reason_;
    bool noting_ = false;
};

}  // namespace ui
