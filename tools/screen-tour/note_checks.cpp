#include "note_checks.h"

#include <algorithm>
#include <functional>

#include "drawn_checks.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "host/script_runner.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "ui/pasteboard.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/typing_note.h"
#include "ui/window.h"

namespace tour {

namespace {

// A view's frame in window points, cut by every ancestor that clips.
ui::Rect partInSight(const ui::View& v) {
    ui::Rect r = v.convertRect(v.bounds(), nullptr);
    for (const ui::View* a = v.superview(); a; a = a->superview()) {
        if (!a->clipsToBounds()) continue;
        const ui::Rect c = a->convertRect(a->bounds(), nullptr);
        const double x0 = std::max(r.minX(), c.minX()), y0 = std::max(r.minY(), c.minY());
        const double x1 = std::min(r.maxX(), c.maxX()), y1 = std::min(r.maxY(), c.maxY());
        r = ui::Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
    }
    return r;
}

bool showsToTheEye(const ui::View& v) { return !v.isHidden() && v.alpha() >= 0.05; }

// The notes on screen. A note on a screen that another screen laid over
// the whole window hides (an alert's dimming, a pop-over's catcher of
// touches) is not on the screen in front: the user answers that first.
std::vector<const ui::TypingNote*> shownNotes(const ui::View& root) {
    std::vector<const ui::TypingNote*> notes;
    std::function<void(const ui::View&)> find = [&](const ui::View& v) {
        if (!showsToTheEye(v)) return;
        if (const auto* note = dynamic_cast<const ui::TypingNote*>(&v)) notes.push_back(note);
        for (const auto& sub : v.subviews()) find(*sub);
    };
    const auto& screens = root.subviews();
    for (size_t i = 0; i < screens.size(); ++i) {
        const bool behind = std::any_of(screens.begin() + static_cast<long>(i) + 1, screens.end(), [&](const auto& later) {
            return showsToTheEye(*later) && later->isUserInteractionEnabled() && later->frame().contains(root.bounds());
        });
        if (!behind) find(*screens[i]);
    }
    return notes;
}

}  // namespace

bool TakesTaps(const ui::View& v) {
    if (!v.isUserInteractionEnabled()) return false;
    if (v.actsAsControl()) return true;
    // What a finger works whatever the view says of itself: an input line
    // (a tap picks it and places the caret), a row of a list that takes
    // taps on its rows.
    if (dynamic_cast<const MyLedViewLite*>(&v)) return true;
    const auto* row = dynamic_cast<const ui::TableViewCell*>(&v);
    return row && row->tableView() && row->tableView()->allowsSelection();
}

std::vector<Finding> TapsThroughNotes(ui::Window& window) {
    std::vector<Finding> out;
    for (const ui::TypingNote* note : shownNotes(window)) {
        const ui::Rect at = partInSight(*note);
        if (at.width() < 2 || at.height() < 2) continue;
        for (const ui::Point p : {at.center(), ui::Point(at.minX() + 1, at.minY() + 1), ui::Point(at.maxX() - 1, at.minY() + 1),
                                  ui::Point(at.minX() + 1, at.maxY() - 1), ui::Point(at.maxX() - 1, at.maxY() - 1)}) {
            const ui::View* hit = window.hitTest(p);
            bool onNote = false;
            for (const ui::View* v = hit; v && !onNote; v = v->superview()) onNote = v == note;
            if (!onNote)
                out.push_back({FindingKind::NotePassesTap, hit ? FindingViewName(*hit) : "-",
                               "a tap at " + FindingFigure(p.x) + "," + FindingFigure(p.y) +
                                   " on the refusal line reaches it"});
        }
    }
    return out;
}

std::vector<Finding> NotesUnreadable(const ui::View& root) {
    std::vector<Finding> out;
    const double screenWidth = root.bounds().width();
    for (const ui::TypingNote* note : shownNotes(root)) {
        const ui::Rect frame = note->convertRect(note->bounds(), nullptr);
        const ui::Rect at = partInSight(*note);
        if (at.width() < frame.width() - 0.5 || at.height() < frame.height() - 0.5)
            out.push_back({FindingKind::NoteUnreadable, FindingViewName(*note),
                           "only " + FindingFigure(at.width()) + " x " + FindingFigure(at.height()) + " of its " +
                               FindingFigure(frame.width()) + " x " + FindingFigure(frame.height()) +
                               " points are in sight"});
        if (const std::string shortBy = LinesShort(*note); !shortBy.empty())
            out.push_back({FindingKind::NoteUnreadable, FindingViewName(*note), shortBy});
        // A word alone on a line of a sentence, where the screen had room
        // to set the note wider (it would take fewer lines across the
        // screen): the column beside what it keeps clear of reads a word a
        // line.
        const std::string& text = note->text();
        const std::vector<std::string>& lines = note->displayLayout().block.lines;
        const double margins = frame.width() - note->displayLayout().textRect.width();
        const size_t acrossTheScreen = gfx::layoutText(gfx::defaultTextMetrics(), text, note->font(),
                                                       ui::Size(std::max(1.0, screenWidth - margins), 0),
                                                       gfx::LineBreakMode::WordWrap, 0)
                                           .lines.size();
        if (acrossTheScreen >= lines.size()) continue;
        // The lines of each sentence (a line of the text) in turn: a word
        // alone on a line that is not its sentence's last.
        std::vector<std::string> sentences;
        for (size_t from = 0;;) {
            const size_t to = text.find('\n', from);
            sentences.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
            if (to == std::string::npos) break;
            from = to + 1;
        }
        size_t sentence = 0;
        std::string laid;  // the words of the sentence laid so far
        const auto squash = [](const std::string& t) {
            std::string out;
            for (char c : t)
                if (c != ' ' && c != '-') out += c;
            return out;
        };
        for (const std::string& line : lines) {
            const size_t a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
            if (a == std::string::npos || sentence >= sentences.size()) continue;
            const std::string words = line.substr(a, b - a + 1);
            laid += words;
            const bool last = squash(laid).size() >= squash(sentences[sentence]).size();
            if (words.find(' ') == std::string::npos && !last) {
                out.push_back({FindingKind::NoteUnreadable, FindingViewName(*note),
                               "sets \"" + words + "\" alone on a line, " + FindingFigure(frame.width()) +
                                   " points wide on a screen of " + FindingFigure(screenWidth) + " (" +
                                   std::to_string(lines.size()) + " lines where " + std::to_string(acrossTheScreen) +
                                   " would do)"});
                break;
            }
            if (last) {
                ++sentence;
                laid.clear();
            }
        }
    }
    return out;
}

std::vector<Finding> CheckShownNotes(ui::Window& window) {
    std::vector<Finding> out = NotesOverControls(window);
    for (Finding& f : TapsThroughNotes(window)) out.push_back(std::move(f));
    for (Finding& f : NotesUnreadable(window)) out.push_back(std::move(f));
    return out;
}

std::string ShownNoteText(const ui::View& root) {
    const std::vector<const ui::TypingNote*> notes = shownNotes(root);
    return notes.empty() ? std::string() : notes.front()->text();
}

std::vector<Finding> CheckRefusalNote(host::HeadlessHost& host, const std::function<void()>& settle) {
    host.typeText(kKeyNoScreenTakes);
    settle();
    host.window().renderFrame();
    return CheckShownNotes(host.window());
}

namespace {

// One key event a character, the clock moving on a little after each.
void typeOneByOne(host::HeadlessHost& host, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        host.typeText(text.substr(i, n));
        host.advance(0.02);
        i += n;
    }
}

// The longest input a page takes is 512 characters: a digit more than that
// reaches every limit a field or an input has.
constexpr int kMostDigits = 520;
// Keys typed between two looks at the screen; keys that changed nothing
// over that many go nowhere, and the typing stops.
constexpr int kDigitsBetweenLooks = 16;

void typeUntilFull(host::HeadlessHost& host, const std::function<void()>& settle) {
    std::string before = host::DescribeViewTree(host.window());
    for (int typed = 1; typed <= kMostDigits; ++typed) {
        host.typeText("7");
        host.advance(0.02);
        if (!ShownNoteText(host.window()).empty()) break;
        if (typed % kDigitsBetweenLooks) continue;
        const std::string now = host::DescribeViewTree(host.window());
        if (now == before) break;
        before = now;
    }
    settle();
}

}  // namespace

const std::vector<NoteKind>& NoteKinds() {
    static const std::vector<NoteKind> kinds = {
        {"a key no screen takes",
         [](host::HeadlessHost& host, const std::function<void()>& settle) {
             typeOneByOne(host, kKeyNoScreenTakes);
             settle();
         }},
        // The layout after a taken digit (an amount, an answer) is another
        // than a fresh screen's.
        {"a letter after a digit",
         [](host::HeadlessHost& host, const std::function<void()>& settle) {
             typeOneByOne(host, "4x");
             settle();
         }},
        {"Escape",
         [](host::HeadlessHost& host, const std::function<void()>& settle) {
             host.pressKey(ui::Key::Escape);
             settle();
         }},
        {"Backspace with nothing to take back",
         [](host::HeadlessHost& host, const std::function<void()>& settle) {
             host.pressKey(ui::Key::Backspace);
             settle();
         }},
        {"digits until full", typeUntilFull},
        {"a paste of no number",
         [](host::HeadlessHost& host, const std::function<void()>& settle) {
             ui::Pasteboard::general().setString("x y");
             host.pressKey(ui::Key::Paste);
             settle();
         }},
    };
    return kinds;
}

std::vector<Finding> NotesOverControls(const ui::View& root) {
    const std::vector<const ui::TypingNote*> notes = shownNotes(root);
    std::vector<Finding> out;
    for (const ui::TypingNote* note : notes) {
        const ui::Rect at = partInSight(*note);
        // The screen it lies on (the window's view that holds it): what a
        // screen in front of others covers is out of sight anyway.
        const ui::View* screen = note;
        while (screen->superview() && screen->superview() != &root) screen = screen->superview();
        std::function<void(const ui::View&)> walk = [&](const ui::View& v) {
            if (!showsToTheEye(v) || &v == note) return;
            const bool pressable = TakesTaps(v);
            // A caption counts by its words: what the user reads beside a box.
            const auto* caption = ui::IsCaption(v) ? static_cast<const ui::Label*>(&v) : nullptr;
            if (pressable || caption) {
                ui::Rect r = partInSight(v);
                if (caption) r = r.intersection(caption->convertRect(caption->wordsFrame(), nullptr));
                const double w = std::min(r.maxX(), at.maxX()) - std::max(r.minX(), at.minX());
                const double h = std::min(r.maxY(), at.maxY()) - std::max(r.minY(), at.minY());
                if (r.width() > 0.5 && r.height() > 0.5 && w > 0.5 && h > 0.5)
                    out.push_back({FindingKind::NoteOverControl, FindingViewName(v),
                                   "the refusal line covers " + FindingFigure(w) + " x " + FindingFigure(h) +
                                       " points of it"});
                return;
            }
            // A panel in front of its siblings (the tip's tax dialog) hides
            // what lies wholly under it.
            const auto& subs = v.subviews();
            for (size_t i = 0; i < subs.size(); ++i) {
                const bool underAPanel = std::any_of(subs.begin() + static_cast<long>(i) + 1, subs.end(), [&](const auto& later) {
                    return showsToTheEye(*later) && later->isUserInteractionEnabled() && !later->subviews().empty() &&
                           later.get() != note && later->frame().contains(subs[i]->frame());
                });
                if (!underAPanel) walk(*subs[i]);
            }
        };
        walk(*screen);
    }
    return out;
}

}  // namespace tour
