#include "note_checks.h"

#include <algorithm>
#include <functional>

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

std::vector<const ui::TypingNote*> shownNotes(const ui::View& root) {
    std::vector<const ui::TypingNote*> notes;
    std::function<void(const ui::View&)> find = [&](const ui::View& v) {
        if (!showsToTheEye(v)) return;
        if (const auto* note = dynamic_cast<const ui::TypingNote*>(&v)) notes.push_back(note);
        for (const auto& sub : v.subviews()) find(*sub);
    };
    find(root);
    return notes;
}

}  // namespace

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

std::vector<Finding> CheckRefusalNote(host::HeadlessHost& host, const std::function<void()>& settle) {
    host.typeText(kKeyNoScreenTakes);
    settle();
    host.window().renderFrame();
    std::vector<Finding> out = NotesOverControls(host.window());
    for (Finding& f : TapsThroughNotes(host.window())) out.push_back(std::move(f));
    return out;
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
            const bool pressable = v.actsAsControl() && v.isUserInteractionEnabled();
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
